#include "mathcalls.h"

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace engine::math {

namespace {

// The trigonometric functions cannot reduce an argument of this magnitude.
constexpr long double reductionLimit = 0x1p63L;

// exp, sinh and cosh overflow the extended range from about 11356.5 on; up to
// this magnitude they stay far inside it, intermediate results included.
constexpr long double hyperbolicLimit = 11000.0L;

// A power whose result lies between 2^-powerExponentLimit and
// 2^powerExponentLimit cannot overflow the extended range (2^16384) nor
// underflow into its subnormals (2^-16382).
constexpr std::int64_t powerExponentLimit = 16000;

// Whole powers computed as integers: |base| up to 2^20, exponent 0 to 64,
// when the exact power fits 64 bits. Every such power is a whole number that
// the extended format holds exactly, which is what the library returns too.
constexpr std::uint64_t exactBaseLimit = std::uint64_t{1} << 20;
constexpr std::uint64_t exactExponentLimit = 64;

// The library's result, mapped to the reports the engine relies on: a NaN
// is a domain error, a result beyond the double range a range error.
long double checked(long double result, int& report)
{
    report = 0;
    if (std::isnan(result)) {
        report = EDOM;
        return 0.0L;
    }
    if (std::fabs(result) > DBL_MAX) {
        report = ERANGE;
        return std::copysign(static_cast<long double>(HUGE_VAL), result);
    }
    return result;
}

// Runs a library call with the floating-point traps held off, for arguments at
// which the call could raise a trapping exception; the status flags are as
// before afterwards.
template <typename Call>
long double held(Call call)
{
    std::fenv_t saved;
    std::feholdexcept(&saved);
    int report = 0;
    const long double result = checked(call(), report);
    std::fesetenv(&saved);
    errno = report;
    return result;
}

#if defined(__x86_64__) || defined(__i386__)

// Holding the traps off changes the exception masks of the x87 unit twice,
// which costs more than most calls themselves. Where the argument cannot
// raise a trapping exception the call runs as it is, and only the status
// flags it sets (inexact, underflow, denormal) are put back as they were, in
// both units.
constexpr std::uint16_t x87Flags = 0x3F;
constexpr std::uint32_t sseFlags = 0x3F;

struct StatusFlags {
    std::uint16_t x87;
    std::uint32_t sse;
};

inline StatusFlags readStatusFlags()
{
    StatusFlags flags;
    // The memory clobbers keep the library call on its side of the reads.
    asm volatile("fnstsw %0" : "=m"(flags.x87) : : "memory");
    asm volatile("stmxcsr %0" : "=m"(flags.sse) : : "memory");
    return flags;
}

// The x87 environment image of fnstenv and fldenv (32-bit protected mode).
struct X87Environment {
    std::uint32_t control;
    std::uint32_t status;
    std::uint32_t rest[5];
};

void restoreStatusFlags(const StatusFlags& before)
{
    const StatusFlags now = readStatusFlags();
    if (((now.x87 ^ before.x87) & x87Flags) != 0) {
        // The status word is written only through an environment; fldenv
        // puts back the masks that fnstenv set aside.
        X87Environment environment;
        asm volatile("fnstenv %0" : "=m"(environment) : : "memory");
        environment.status =
            (environment.status & ~std::uint32_t{x87Flags}) | (before.x87 & x87Flags);
        asm volatile("fldenv %0" : : "m"(environment) : "memory");
    }
    if (((now.sse ^ before.sse) & sseFlags) != 0) {
        const std::uint32_t csr = (now.sse & ~sseFlags) | (before.sse & sseFlags);
        asm volatile("ldmxcsr %0" : : "m"(csr) : "memory");
    }
}

template <typename Call>
long double unheld(Call call)
{
    const StatusFlags before = readStatusFlags();
    int report = 0;
    const long double result = checked(call(), report);
    restoreStatusFlags(before);
    errno = report;
    return result;
}

#else

template <typename Call>
long double unheld(Call call)
{
    return held(call);
}

#endif

long double domainError()
{
    errno = EDOM;
    return 0.0L;
}

long double rangeError()
{
    errno = ERANGE;
    return 0.0L;
}

template <typename Call>
long double trigonometric(long double radians, Call call)
{
    if (!(std::fabs(radians) < reductionLimit)) {
        return rangeError();
    }
    return unheld([=] { return call(radians); });
}

template <typename Call>
long double hyperbolic(long double x, Call call)
{
    if (std::fabs(x) <= hyperbolicLimit) {
        return unheld([=] { return call(x); });
    }
    return held([=] { return call(x); });
}

// The bits of an extended value: the 64-bit significand with its explicit
// leading bit, and the binary exponent, |x| = significand * 2^(exponent - 63).
struct ExtendedBits {
    std::uint64_t significand;
    int exponent;
};

ExtendedBits bitsOf(long double x)
{
    unsigned char bytes[sizeof x];
    std::memcpy(bytes, &x, sizeof x);
    ExtendedBits bits;
    std::memcpy(&bits.significand, bytes, sizeof bits.significand);
    bits.exponent = ((bytes[9] & 0x7F) << 8 | bytes[8]) - 16383;
    return bits;
}

// The binary exponent of a finite, non-zero value: |x| lies in [2^e, 2^(e+1)).
// A subnormal gives the smallest exponent of the format, which no power below
// lets through unheld.
int binaryExponent(long double x)
{
    return bitsOf(x).exponent;
}

// Whether x is a whole number below 2^63 in magnitude; `whole` is then |x|.
// Read off the bits: converting a value that is not whole to an integer would
// raise the inexact flag.
bool wholeMagnitude(long double x, std::uint64_t& whole)
{
    const ExtendedBits bits = bitsOf(x);
    if (bits.significand == 0) {
        whole = 0;
        return true;
    }
    if (bits.exponent < 0 || bits.exponent > 62) {
        return false;
    }
    const int fraction = 63 - bits.exponent;
    if ((bits.significand & ((std::uint64_t{1} << fraction) - 1)) != 0) {
        return false;
    }
    whole = bits.significand >> fraction;
    return true;
}

// Whether the exact power fits 64 bits; `magnitude` is then |base|^exponent.
bool exactPower(long double base, long double exponent, std::uint64_t& magnitude)
{
    std::uint64_t factor = 0;
    std::uint64_t e = 0;
    if (!wholeMagnitude(base, factor) || factor > exactBaseLimit || !wholeMagnitude(exponent, e) ||
        e > exactExponentLimit || (std::signbit(exponent) && e != 0)) {
        return false;
    }
    std::uint64_t product = 1;
    if (factor <= 1) {
        product = e == 0 ? 1 : factor;
    } else {
        for (std::uint64_t i = 0; i < e; ++i) {
            if (__builtin_mul_overflow(product, factor, &product)) {
                return false;
            }
        }
    }
    magnitude = product;
    return true;
}

// Whether the power stays inside the extended range: log2 |result| lies
// within exponent times [e, e+1) for the base's binary exponent e. Tested on
// the bits, with |exponent| taken as the next power of two above it: any
// arithmetic here would raise the inexact flag.
bool powerInRange(long double base, long double exponent)
{
    if (base == 0.0L || !std::isfinite(base) || !std::isfinite(exponent)) {
        return false;
    }
    const ExtendedBits exponentBits = bitsOf(exponent);
    if (exponentBits.significand == 0) {
        return true;
    }
    const int e = binaryExponent(base);
    const std::int64_t widest = e < 0 ? -static_cast<std::int64_t>(e) : e + 1;
    // |exponent| < 2^shift.
    const int shift = exponentBits.exponent + 1;
    if (shift >= 14) {
        return false;
    }
    if (shift >= 0) {
        return (widest << shift) <= powerExponentLimit;
    }
    return -shift >= 40 || widest <= (powerExponentLimit << -shift);
}

}  // namespace

long double power(long double base, long double exponent)
{
    if ((base == 0.0L && exponent <= 0.0L) || (base < 0.0L && exponent != std::trunc(exponent))) {
        return domainError();
    }
    std::uint64_t magnitude = 0;
    if (exactPower(base, exponent, magnitude)) {
        errno = 0;
        const long double result = static_cast<long double>(magnitude);
        std::uint64_t whole = 0;
        wholeMagnitude(exponent, whole);
        return (whole & 1) != 0 && std::signbit(base) ? -result : result;
    }
    if (powerInRange(base, exponent)) {
        return unheld([=] { return std::pow(base, exponent); });
    }
    return held([=] { return std::pow(base, exponent); });
}

long double sine(long double radians)
{
    return trigonometric(radians, [](long double x) { return std::sin(x); });
}

long double cosine(long double radians)
{
    return trigonometric(radians, [](long double x) { return std::cos(x); });
}

long double tangent(long double radians)
{
    return trigonometric(radians, [](long double x) { return std::tan(x); });
}

long double arcTangent2(long double y, long double x)
{
    if (y == 0.0L && x == 0.0L) {
        return domainError();
    }
    if (std::isfinite(y) && std::isfinite(x)) {
        return unheld([=] { return std::atan2(y, x); });
    }
    return held([=] { return std::atan2(y, x); });
}

long double hyperbolicSine(long double x)
{
    return hyperbolic(x, [](long double v) { return std::sinh(v); });
}

long double hyperbolicCosine(long double x)
{
    return hyperbolic(x, [](long double v) { return std::cosh(v); });
}

long double hyperbolicTangent(long double x)
{
    if (std::isfinite(x)) {
        return unheld([=] { return std::tanh(x); });
    }
    return held([=] { return std::tanh(x); });
}

long double exponential(long double x)
{
    return hyperbolic(x, [](long double v) { return std::exp(v); });
}

}  // namespace engine::math
