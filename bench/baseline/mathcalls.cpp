/*
 * Runs power, trigonometric, hyperbolic and exponential functions on long double and turns each
 * outcome into a value plus an errno report. Arguments a function cannot take are turned away
 * first, with 0 as the value. The others go through one wrapper that judges the result itself, not
 * the errno the library left. Every call overwrites errno, so a caller has to read it before
 * making the next one.
 */
#include "mathcalls.h"

#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <cmath>

namespace engine::math {

namespace {

// The trigonometric functions cannot reduce an argument of this magnitude.
constexpr long double reductionLimit = 0x1p63L;

// Runs a library call with the floating-point traps held off, and turns a
// result beyond the double range into a range report.
template <typename Call>
long double reported(Call call)
{
    std::fenv_t saved;
    std::feholdexcept(&saved);
    long double result = call();
    int report = 0;
    if (std::isnan(result)) {
        report = EDOM;
        result = 0.0L;
    } else if (std::fabs(result) > DBL_MAX) {
        // Where long double is wider than double, exp(1000) is still finite here, yet it exceeds
        // DBL_MAX and becomes HUGE_VAL.
        report = ERANGE;
        result = std::copysign(static_cast<long double>(HUGE_VAL), result);
    }
    // Restoring this way drops the exception flags the call raised instead of raising them again;
    // errno is written last so that nothing from the library survives.
    std::fesetenv(&saved);
    errno = report;
    return result;
}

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
    // Written as a negated "less than" so that NaN is refused too.
    if (!(std::fabs(radians) < reductionLimit)) {
        return rangeError();
    }
    return reported([=] { return call(radians); });
}

}  // namespace

long double power(long double base, long double exponent)
{
    // (-2)^3 passes because trunc(3) equals 3; (-8)^0.5 is refused.
    if ((base == 0.0L && exponent <= 0.0L) || (base < 0.0L && exponent != std::trunc(exponent))) {
        return domainError();
    }
    return reported([=] { return std::pow(base, exponent); });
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
    return reported([=] { return std::atan2(y, x); });
}

long double hyperbolicSine(long double x)
{
    return reported([=] { return std::sinh(x); });
}

long double hyperbolicCosine(long double x)
{
    return reported([=] { return std::cosh(x); });
}

long double hyperbolicTangent(long double x)
{
    return reported([=] { return std::tanh(x); });
}

long double exponential(long double x)
{
    return reported([=] { return std::exp(x); });
}

}  // namespace engine::math
