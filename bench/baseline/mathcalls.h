// The math library as the engine relies on it. Each call leaves its report in
// errno: EDOM for a domain error, ERANGE for a result beyond the double range
// (the result is then HUGE_VAL with the result's sign), 0 otherwise; an
// underflow is no report. No call ever raises a floating-point trap, so the
// results always convert to double without one.
#pragma once

namespace engine::math {

// A domain error for 0 to a power of 0 or less and for a negative base with
// an exponent that is not whole.
long double power(long double base, long double exponent);

// A range error from 2^63 radians on, where the argument cannot be reduced.
long double sine(long double radians);
long double cosine(long double radians);
long double tangent(long double radians);

// A domain error when both arguments are zero.
long double arcTangent2(long double y, long double x);

long double hyperbolicSine(long double x);
long double hyperbolicCosine(long double x);
long double hyperbolicTangent(long double x);
long double exponential(long double x);

}  // namespace engine::math
