// The math calls against the library called with the traps held off, the way
// every call was made before the engine learned where no trap can fire: over
// millions of arguments, with the traps on, each call must give the same
// result bits, the same errno and leave the status flags of both units as
// they were. A range chosen too wide ends the test with SIGFPE; a flag not
// put back, or a whole power computed differently, fails it.
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>

#include "expressiongenerator.h"
#include "fptraps.h"
#include "mathcalls.h"

namespace {

namespace math = engine::math;

#if defined(__x86_64__) || defined(__i386__)

struct Flags {
    std::uint16_t x87;
    std::uint32_t sse;
};

Flags readFlags()
{
    Flags flags;
    asm volatile("fnstsw %0" : "=m"(flags.x87) : : "memory");
    asm volatile("stmxcsr %0" : "=m"(flags.sse) : : "memory");
    flags.x87 &= 0x3F;
    flags.sse &= 0x3F;
    return flags;
}

// Sets the exception flags of both units without touching the masks.
void writeFlags(std::uint16_t x87, std::uint32_t sse)
{
    std::uint32_t environment[7];
    asm volatile("fnstenv %0" : "=m"(environment) : : "memory");
    environment[1] = (environment[1] & ~0xFFu) | x87;
    asm volatile("fldenv %0" : : "m"(environment) : "memory");
    std::uint32_t csr;
    asm volatile("stmxcsr %0" : "=m"(csr) : : "memory");
    csr = (csr & ~0x3Fu) | sse;
    asm volatile("ldmxcsr %0" : : "m"(csr) : "memory");
}

// The flags a calculation may have left before a call: none, inexact in one
// unit or the other, underflow and denormal too. No trapping flag can be set
// while the traps are on.
struct FlagState {
    std::uint16_t x87;
    std::uint32_t sse;
};
constexpr FlagState flagStates[] = {
    {0x00, 0x00}, {0x20, 0x00}, {0x00, 0x20}, {0x32, 0x30}, {0x30, 0x22}, {0x22, 0x00},
};

// A library call with the traps held off and its result mapped to the reports,
// as every call was made before.
template <typename Call>
long double held(Call call)
{
    std::fenv_t saved;
    std::feholdexcept(&saved);
    long double result = call();
    int report = 0;
    if (std::isnan(result)) {
        report = EDOM;
        result = 0.0L;
    } else if (std::fabs(result) > DBL_MAX) {
        report = ERANGE;
        result = std::copysign(static_cast<long double>(HUGE_VAL), result);
    }
    std::fesetenv(&saved);
    errno = report;
    return result;
}

struct Outcome {
    unsigned char bits[10];
    int error;
    Flags flags;

    bool operator==(const Outcome& o) const
    {
        return std::memcmp(bits, o.bits, sizeof bits) == 0 && error == o.error &&
               flags.x87 == o.flags.x87 && flags.sse == o.flags.sse;
    }
};

template <typename Call>
Outcome outcomeOf(Call call)
{
    errno = 0;
    const long double result = call();
    Outcome o;
    o.error = errno;
    o.flags = readFlags();
    std::memcpy(o.bits, &result, sizeof o.bits);
    return o;
}

std::string describe(const Outcome& o)
{
    long double value;
    std::memcpy(&value, o.bits, sizeof o.bits);
    std::ostringstream s;
    s.precision(21);
    s << value << " errno " << o.error << " x87 flags " << o.flags.x87 << " sse flags "
      << o.flags.sse;
    return s.str();
}

// Random arguments: a sign, a binary exponent in [low, high) and 64 random
// bits of significand.
class Arguments {
public:
    explicit Arguments(std::uint64_t seed) : random_(seed) {}

    long double scaled(int low, int high, bool negativeToo = true)
    {
        const std::uint64_t bits = random_.next() | 0x8000000000000000ull;
        long double x = std::ldexp(static_cast<long double>(bits), -63);
        x = std::ldexp(x, low + random_.below(high - low));
        return negativeToo && random_.chance(50) ? -x : x;
    }
    long double uniform(long double low, long double high)
    {
        const long double unit = static_cast<long double>(random_.next() >> 11) * 0x1p-53L;
        return low + (high - low) * unit;
    }
    // A double, as operands are before they are widened.
    long double asDouble(long double x) { return static_cast<double>(x); }
    int below(int n) { return random_.below(n); }
    bool chance(int percent) { return random_.chance(percent); }

private:
    FixedRandom random_;
};

class MathCallsTest : public TrappingTest {
protected:
    // Compares `call` with `reference` for `count` arguments from `next`,
    // each started from one of the flag states.
    template <typename Next, typename Call, typename Reference>
    void sweep(const char* name, int count, Next next, Call call, Reference reference)
    {
        int mismatches = 0;
        for (int i = 0; i < count; ++i) {
            // Making the argument raises flags of its own: the state is set
            // after it, before each of the two calls.
            const auto argument = next(i);
            const FlagState& state = flagStates[(i / 7) % std::size(flagStates)];
            writeFlags(state.x87, state.sse);
            const Outcome expected = outcomeOf([&] { return reference(argument); });
            writeFlags(state.x87, state.sse);
            const Outcome got = outcomeOf([&] { return call(argument); });
            if (!(got == expected) && ++mismatches <= 10) {
                ADD_FAILURE() << name << " case " << i << ": " << argumentText(argument)
                              << "\n  held:   " << describe(expected)
                              << "\n  unheld: " << describe(got);
            }
        }
        writeFlags(0, 0);
        EXPECT_EQ(mismatches, 0) << name;
    }

    static std::string argumentText(long double x)
    {
        std::ostringstream s;
        s.precision(21);
        s << x;
        return s.str();
    }
    template <typename Pair>
    static std::string argumentText(const Pair& p)
    {
        return argumentText(p.first) + ", " + argumentText(p.second);
    }
};

using Pair = std::pair<long double, long double>;

constexpr long double reductionLimit = 0x1p63L;

// Angles as the engine hands them over: any magnitude up to the reduction
// limit, degrees and grads converted, near the multiples of a right angle,
// small whole numbers, and beyond the limit.
long double angle(Arguments& a, int i)
{
    constexpr long double pi = 3.141592653589793L;
    switch (i % 6) {
        case 0:
            return a.scaled(-1080, 63);
        case 1:
            return a.asDouble(a.scaled(-30, 70)) * pi / 180;
        case 2:
            return a.asDouble(a.scaled(-30, 70)) * pi / 200;
        case 3:
            return (a.below(2000001) - 1000000) * (pi / 2) + a.scaled(-70, -20);
        case 4:
            return a.uniform(-10, 10);
        default:
            return a.scaled(60, 66);
    }
}

template <typename Library>
auto trigonometricReference(Library library)
{
    return [library](long double x) {
        if (!(std::fabs(x) < reductionLimit)) {
            errno = ERANGE;
            return 0.0L;
        }
        return held([&] { return library(x); });
    };
}

TEST_F(MathCallsTest, Sine)
{
    Arguments a(1);
    sweep(
        "sine", 1500000, [&](int i) { return angle(a, i); }, math::sine,
        trigonometricReference([](long double x) { return std::sin(x); }));
}

TEST_F(MathCallsTest, Cosine)
{
    Arguments a(2);
    sweep(
        "cosine", 1500000, [&](int i) { return angle(a, i); }, math::cosine,
        trigonometricReference([](long double x) { return std::cos(x); }));
}

TEST_F(MathCallsTest, Tangent)
{
    Arguments a(3);
    sweep(
        "tangent", 1500000, [&](int i) { return angle(a, i); }, math::tangent,
        trigonometricReference([](long double x) { return std::tan(x); }));
}

// Arguments of exp, sinh and cosh: tiny to beyond the overflow of the double
// and of the extended range, and densely around the unheld bound.
long double growing(Arguments& a, int i)
{
    switch (i % 5) {
        case 0:
            return a.asDouble(a.scaled(-1074, 14));
        case 1:
            return a.scaled(-80, 14);
        case 2:
            return a.uniform(-11000, 11000);
        case 3:
            return a.uniform(-800, 800);
        default:
            return (a.chance(50) ? -1 : 1) * a.uniform(10990, 11400);
    }
}

TEST_F(MathCallsTest, Exponential)
{
    Arguments a(4);
    sweep(
        "exp", 1500000, [&](int i) { return growing(a, i); }, math::exponential,
        [](long double x) { return held([&] { return std::exp(x); }); });
}

TEST_F(MathCallsTest, HyperbolicSineAndCosine)
{
    Arguments a(5);
    sweep(
        "sinh", 1000000, [&](int i) { return growing(a, i); }, math::hyperbolicSine,
        [](long double x) { return held([&] { return std::sinh(x); }); });
    sweep(
        "cosh", 1000000, [&](int i) { return growing(a, i); }, math::hyperbolicCosine,
        [](long double x) { return held([&] { return std::cosh(x); }); });
}

TEST_F(MathCallsTest, HyperbolicTangent)
{
    Arguments a(6);
    sweep(
        "tanh", 1000000,
        [&](int i) { return i % 2 == 0 ? a.asDouble(a.scaled(-1074, 1024)) : a.scaled(-80, 8); },
        math::hyperbolicTangent, [](long double x) { return held([&] { return std::tanh(x); }); });
}

TEST_F(MathCallsTest, ArcTangent2)
{
    Arguments a(7);
    sweep(
        "atan2", 1000000,
        [&](int i) {
            // Either value may be zero, not both: that is a domain error
            // before any call.
            Pair p{a.asDouble(a.scaled(-1074, 1024)), a.asDouble(a.scaled(-1074, 1024))};
            if (i % 7 == 0) {
                p.first = 0.0L;
            } else if (i % 7 == 1) {
                p.second = i % 2 == 0 ? 0.0L : -0.0L;
            } else if (i % 7 == 2) {
                p = {a.uniform(-3, 3), a.uniform(-3, 3)};
            }
            return p;
        },
        [](const Pair& p) { return math::arcTangent2(p.first, p.second); },
        [](const Pair& p) { return held([&] { return std::atan2(p.first, p.second); }); });
}

long double powerReference(long double base, long double exponent)
{
    if ((base == 0.0L && exponent <= 0.0L) || (base < 0.0L && exponent != std::trunc(exponent))) {
        errno = EDOM;
        return 0.0L;
    }
    return held([&] { return std::pow(base, exponent); });
}

// Bases over the whole double range, exponents whole, half, fractional and
// huge; the results run from far below the double range to far above the
// extended one.
Pair powerArguments(Arguments& a, int i)
{
    const long double base = a.asDouble(a.scaled(-1074, 1024, i % 3 == 0));
    switch (i % 6) {
        case 0:
            return {base, static_cast<long double>(a.below(4001) - 2000)};
        case 1:
            return {base, a.asDouble(a.scaled(-60, 15))};
        case 2:
            return {a.asDouble(a.scaled(-8, 8)), a.asDouble(a.scaled(-10, 15))};
        case 3:
            return {a.asDouble(a.scaled(-1074, 20)), (a.below(129) - 64) / 2.0L};
        case 4:
            // Roots: the exponent is 1 / x in extended precision.
            return {base, 1 / a.asDouble(a.scaled(-20, 20))};
        default:
            return {a.asDouble(a.scaled(-3, 1)), a.asDouble(a.scaled(0, 40))};
    }
}

TEST_F(MathCallsTest, Power)
{
    Arguments a(8);
    sweep(
        "pow", 3000000, [&](int i) { return powerArguments(a, i); },
        [](const Pair& p) { return math::power(p.first, p.second); },
        [](const Pair& p) { return powerReference(p.first, p.second); });
}

// Every whole base up to 2^20 in magnitude with every exponent from 0 to 64
// whose power fits 64 bits, and the first exponent that does not fit, whose
// power goes to the library again.
TEST_F(MathCallsTest, WholePowersBitForBit)
{
    int mismatches = 0;
    long cases = 0;
    auto compare = [&](long double base, long double exponent) {
        const FlagState& state = flagStates[cases++ % std::size(flagStates)];
        writeFlags(state.x87, state.sse);
        const Outcome expected = outcomeOf([&] { return powerReference(base, exponent); });
        writeFlags(state.x87, state.sse);
        const Outcome got = outcomeOf([&] { return math::power(base, exponent); });
        if (!(got == expected) && ++mismatches <= 10) {
            ADD_FAILURE() << "pow(" << static_cast<double>(base) << ", "
                          << static_cast<double>(exponent) << ")\n  held:  " << describe(expected)
                          << "\n  exact: " << describe(got);
        }
    };
    for (long b = 0; b <= (1L << 20); ++b) {
        unsigned __int128 power = 1;
        for (int e = 0; e <= 64; ++e) {
            if (e > 0) {
                power *= static_cast<unsigned>(b);
            }
            compare(static_cast<long double>(b), e);
            compare(-static_cast<long double>(b), e);
            if (power > UINT64_MAX) {
                break;
            }
        }
    }
    writeFlags(0, 0);
    // 2^20 + 1 bases of either sign, -0 among them, each with its exponents.
    EXPECT_GT(cases, 8500000);
    EXPECT_EQ(mismatches, 0);
}

#endif

}  // namespace
