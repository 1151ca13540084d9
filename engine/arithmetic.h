// The guarded sum, product and quotient: each result stays below the value
// limit, and nothing is computed before its guard has passed, the traps for
// overflow and invalid operations being enabled while the calculator runs.
// Intermediate results are extended precision, rounded to double when
// stored. Inline here, with the dispatch of every operator, so that the
// reader applies the common operators without a call.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "internal.h"

namespace engine {

using Wide = long double;

inline constexpr Wide wideLimit = valueLimit;

// The operands come as doubles: their signs and magnitudes are tested as
// doubles, and only the bounds and the results are computed in extended
// precision, each exactly where it was always computed, so that the status
// flags they raise stay the same.
// Whether the exponent field of a double is that of a normal number: 0 is
// the field of zeros and subnormals, 0x7FF that of the values beyond the
// finite ones.
inline bool isNormalField(unsigned field)
{
    return field - 1 < 0x7FE;
}

// The extended sum rounded to double. Where the extended sum is exact, with a
// zero operand (as every chain's first sum has) or normal exponents within 10
// of each other (at most 53 + 10 + 1 bits), rounding it to double is rounding
// the exact sum once, which the double sum does without the trip through the
// extended unit and memory; the inexact flag is raised in the same cases.
inline double sumOf(double l, double r)
{
    const std::uint64_t lBits = std::bit_cast<std::uint64_t>(l);
    const std::uint64_t rBits = std::bit_cast<std::uint64_t>(r);
    // Without their signs, zeros are the only doubles whose bits are all 0.
    if ((lBits << 1) == 0 || (rBits << 1) == 0) {
        return l + r;
    }
    const unsigned a = static_cast<unsigned>(lBits >> 52) & 0x7FF;
    const unsigned b = static_cast<unsigned>(rBits >> 52) & 0x7FF;
    if (isNormalField(a) && isNormalField(b) && a - b + 10 <= 20) {
        return l + r;
    }
    return static_cast<double>(static_cast<Wide>(l) + r);
}

[[gnu::always_inline]] inline void guardedSum(double l, double r, Token& right)
{
    if ((l >= 0 && r <= 0) || (l < 0 && r > 0)) {
        right.value = sumOf(l, r);
    } else if (l >= 0) {
        if (l < wideLimit - r) {
            right.value = sumOf(l, r);
        } else {
            raiseError(errorOverflow);
        }
    } else if (l > -wideLimit - r) {
        right.value = sumOf(l, r);
    } else {
        raiseError(errorOverflow);
    }
}

// A product too small to keep is flushed to +0.0 instead of underflowing.
// The bounds |M / l| > |r| and |1 / (M l)| < |r| are tested on the product
// itself, which extended precision holds without overflow or underflow; the
// outcome differs only within a rounding step of a bound.
inline void guardedProduct(double l, double r, Token& right)
{
    const Wide product = static_cast<Wide>(l) * r;
    if (std::fabs(l) >= 1) {
        if (std::fabs(product) < wideLimit) {
            right.value = static_cast<double>(product);
        } else {
            raiseError(errorOverflow);
        }
    } else if (l == 0) {
        right.value = 0.0;
    } else if (std::fabs(product) > 1 / wideLimit) {
        right.value = static_cast<double>(product);
    } else {
        right.value = 0.0;
    }
}

// A quotient too small to keep is flushed to +0.0 instead of underflowing.
inline void guardedQuotient(double l, double r, Token& right)
{
    if (r == 0) {
        raiseError(errorDivideByZero);
    } else if (std::fabs(r) < 1) {
        if (std::fabs(r) * wideLimit > std::fabs(l)) {
            right.value = static_cast<double>(static_cast<Wide>(l) / r);
        } else {
            raiseError(errorOverflow);
        }
    } else if (std::fabs(r) / wideLimit < std::fabs(l)) {
        right.value = static_cast<double>(static_cast<Wide>(l) / r);
    } else {
        right.value = 0.0;
    }
}

// Applies the left token's operator to the left value and the right token's,
// whose value becomes the result. The four arithmetic operators are computed
// here; l - r is the guarded sum of l and -r, the negation being exact and the
// bounds M + r and -M + r of the difference the sum's M - (-r) and -M - (-r).
// Every other operator goes through the operation table.
[[gnu::always_inline]] inline void applyOperator(Cursor& cursor, const Token& left, Token& right)
{
    switch (left.op) {
        case opAdd:
            guardedSum(left.value, right.value, right);
            break;
        case opSubtract:
            guardedSum(left.value, -right.value, right);
            break;
        case opMultiply:
            guardedProduct(left.value, right.value, right);
            break;
        case opDivide:
            guardedQuotient(left.value, right.value, right);
            break;
        default:
            applyTableOperator(cursor, left, right);
            break;
    }
}

}  // namespace engine
