// The operators between two operands, with the guards that keep every result
// below the value limit: the traps for overflow and invalid operations stay
// enabled while the calculator runs, so nothing is computed before its guard
// has passed. Intermediate results are extended precision, rounded to double
// when stored.
#include <cerrno>
#include <cmath>

#include "internal.h"
#include "mathcalls.h"

namespace engine {

namespace {

using Wide = long double;

constexpr Wide limit = valueLimit;
// 170! is about 7.26e306, still below the value limit.
constexpr double factorialLimit = 170.0;

void add(Wide l, Wide r, Token& right)
{
    if ((l >= 0 && r <= 0) || (l < 0 && r > 0)) {
        right.value = static_cast<double>(l + r);
    } else if (l >= 0) {
        if (l < limit - r) {
            right.value = static_cast<double>(l + r);
        } else {
            raiseError(errorOverflow);
        }
    } else if (l > -limit - r) {
        right.value = static_cast<double>(l + r);
    } else {
        raiseError(errorOverflow);
    }
}

void subtract(Wide l, Wide r, Token& right)
{
    if ((l >= 0 && r >= 0) || (l < 0 && r < 0)) {
        right.value = static_cast<double>(l - r);
    } else if (l >= 0) {
        if (l < limit + r) {
            right.value = static_cast<double>(l - r);
        } else {
            raiseError(errorOverflow);
        }
    } else if (l > -limit + r) {
        right.value = static_cast<double>(l - r);
    } else {
        raiseError(errorOverflow);
    }
}

// A product too small to keep is flushed to +0.0 instead of underflowing.
// The bounds |M / l| > |r| and |1 / (M l)| < |r| are tested on the product
// itself, which extended precision holds without overflow or underflow; the
// outcome differs only within a rounding step of a bound.
void multiply(Wide l, Wide r, Token& right)
{
    const Wide product = l * r;
    if (std::fabs(l) >= 1) {
        if (std::fabs(product) < limit) {
            right.value = static_cast<double>(product);
        } else {
            raiseError(errorOverflow);
        }
    } else if (l == 0) {
        right.value = 0.0;
    } else if (std::fabs(product) > 1 / limit) {
        right.value = static_cast<double>(product);
    } else {
        right.value = 0.0;
    }
}

// A quotient too small to keep is flushed to +0.0 instead of underflowing.
void divide(Wide l, Wide r, Token& right)
{
    if (r == 0) {
        raiseError(errorDivideByZero);
    } else if (std::fabs(r) < 1) {
        if (std::fabs(r) * limit > std::fabs(l)) {
            right.value = static_cast<double>(l / r);
        } else {
            raiseError(errorOverflow);
        }
    } else if (std::fabs(r) / limit < std::fabs(l)) {
        right.value = static_cast<double>(l / r);
    } else {
        right.value = 0.0;
    }
}

// The library's result is kept also when it reported a failure; its report
// does not outlive the operation.
void reportedPower(Wide base, Wide exponent, ErrorCode domain, ErrorCode range, Token& right)
{
    if (!spendWork(powerWork)) {
        return;
    }
    const Wide result = math::power(base, exponent);
    if (errno == EDOM) {
        raiseError(domain);
    } else if (errno == ERANGE) {
        raiseError(range);
    }
    errno = 0;
    right.value = static_cast<double>(result);
}

// x(x-1)(x-2)... down to the last factor above 1; a negative x gives -(|x|!).
double factorial(double value)
{
    Wide x = value;
    Wide product = 1;
    if (x < 0) {
        product = -1;
        x = -x;
    }
    while (x > 1) {
        product *= x;
        x -= 1;
    }
    return static_cast<double>(product);
}

double truth(bool holds)
{
    return holds ? 1.0 : 0.0;
}

}  // namespace

void applyOperator(Cursor& cursor, const Token& left, Token& right)
{
    const double l = left.value;
    const double r = right.value;
    switch (left.op) {
        case opPower:
            reportedPower(l, r, errorPowerDomain, errorPowerRange, right);
            break;
        case opRoot:
            if (l == 0) {
                raiseError(errorZeroRoot);
            } else {
                reportedPower(r, 1 / static_cast<Wide>(l), errorRootDomain, errorRootRange, right);
            }
            break;
        case opSquare:
            // The right operand is the dummy that follows "\xFD".
            reportedPower(l, 2.0L, errorSquareDomain, errorSquareRange, right);
            break;
        case opFactorial:
            // The right operand is the dummy that follows "!".
            if (std::fabs(l) > factorialLimit) {
                raiseError(errorFactorial);
            } else {
                right.value = factorial(l);
            }
            break;
        // Quiet comparisons: an unordered pair gives false, never a trap.
        case opLess:
            right.value = truth(std::isless(l, r));
            break;
        case opGreater:
            right.value = truth(std::isgreater(l, r));
            break;
        case opEqual:
            right.value = truth(l == r);
            break;
        case opNotEqual:
            right.value = truth(!(l == r));
            break;
        case opGreaterEqual:
            right.value = truth(std::isgreaterequal(l, r));
            break;
        case opLessEqual:
            right.value = truth(std::islessequal(l, r));
            break;
        case opMultiply:
            multiply(l, r, right);
            break;
        case opDivide:
            divide(l, r, right);
            break;
        case opAdd:
            add(l, r, right);
            break;
        case opSubtract:
            subtract(l, r, right);
            break;
        case opSeparator:
        case opEnd:
        case opClose:
            // The right value passes on; the left one is dropped.
            break;
        default:
            applyFunction(cursor, left, right);
            break;
    }
}

}  // namespace engine
