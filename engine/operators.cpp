// The operators between two operands, with the guards that keep every result
// below the value limit: the traps for overflow and invalid operations stay
// enabled while the calculator runs, so nothing is computed before its guard
// has passed. Intermediate results are extended precision, rounded to double
// when stored.
#include <cerrno>
#include <cmath>
#include <cstdint>

#include "internal.h"
#include "mathcalls.h"

namespace engine {

namespace {

using Wide = long double;

constexpr Wide limit = valueLimit;
// 170! is about 7.26e306, still below the value limit.
constexpr double factorialLimit = 170.0;

void guardedSum(Wide l, Wide r, Token& right)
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

// A product too small to keep is flushed to +0.0 instead of underflowing.
// The bounds |M / l| > |r| and |1 / (M l)| < |r| are tested on the product
// itself, which extended precision holds without overflow or underflow; the
// outcome differs only within a rounding step of a bound.
void guardedProduct(Wide l, Wide r, Token& right)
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
void guardedQuotient(Wide l, Wide r, Token& right)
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

// The operations take the operands as doubles and compute in extended
// precision inside: an extended value passed to a function goes through
// memory.
void add(double l, double r, Token& right)
{
    guardedSum(l, r, right);
}
// l - r is the guarded sum of l and -r: the negation is exact, and the
// bounds M + r and -M + r of the difference are the sum's M - (-r) and
// -M - (-r).
void subtract(double l, double r, Token& right)
{
    guardedSum(l, -static_cast<Wide>(r), right);
}
void multiply(double l, double r, Token& right)
{
    guardedProduct(l, r, right);
}
void divide(double l, double r, Token& right)
{
    guardedQuotient(l, r, right);
}

void power(double l, double r, Token& right)
{
    reportedPower(l, r, errorPowerDomain, errorPowerRange, right);
}

// x√y is the x-th root of y.
void root(double l, double r, Token& right)
{
    if (l == 0) {
        raiseError(errorZeroRoot);
    } else {
        reportedPower(r, 1 / static_cast<Wide>(l), errorRootDomain, errorRootRange, right);
    }
}

// The right operand is the dummy that follows "\xFD".
void square(double l, double, Token& right)
{
    reportedPower(l, 2.0L, errorSquareDomain, errorSquareRange, right);
}

// The right operand is the dummy that follows "!".
void factorialOf(double l, double, Token& right)
{
    if (std::fabs(l) > factorialLimit) {
        raiseError(errorFactorial);
    } else {
        right.value = factorial(l);
    }
}

// Quiet comparisons: an unordered pair gives false, never a trap.
void less(double l, double r, Token& right)
{
    right.value = truth(std::isless(l, r));
}
void greater(double l, double r, Token& right)
{
    right.value = truth(std::isgreater(l, r));
}
void equal(double l, double r, Token& right)
{
    right.value = truth(l == r);
}
void notEqual(double l, double r, Token& right)
{
    right.value = truth(!(l == r));
}
void greaterEqual(double l, double r, Token& right)
{
    right.value = truth(std::isgreaterequal(l, r));
}
void lessEqual(double l, double r, Token& right)
{
    right.value = truth(std::islessequal(l, r));
}

// ";", "~" and ")": the right value passes on; the left one is dropped.
void passOn(double, double, Token&) {}

// The operators between two operands, each with its operation on the left
// and right values; the operation writes the result into the right token.
struct OperatorOperation {
    OperatorCode op;
    void (*apply)(double l, double r, Token& right);
};

// clang-format off
const OperatorOperation operationTable[] = {
    {opPower,        power},
    {opRoot,         root},
    {opFactorial,    factorialOf},
    {opSquare,       square},
    {opLess,         less},
    {opGreater,      greater},
    {opMultiply,     multiply},
    {opDivide,       divide},
    {opAdd,          add},
    {opSubtract,     subtract},
    {opSeparator,    passOn},
    {opEnd,          passOn},
    {opClose,        passOn},
    {opEqual,        equal},
    {opNotEqual,     notEqual},
    {opGreaterEqual, greaterEqual},
    {opLessEqual,    lessEqual},
};
// clang-format on

// The operations by operator code; the codes without one are the function
// keywords and IF, THEN and ELSE.
class OperationIndex {
public:
    OperationIndex()
    {
        for (const OperatorOperation& entry : operationTable) {
            operations_[entry.op] = entry.apply;
        }
    }
    auto find(std::uint8_t op) const { return operations_[op]; }

private:
    void (*operations_[256])(double, double, Token&) = {};
};

const OperationIndex operationIndex;

}  // namespace

void applyOperator(Cursor& cursor, const Token& left, Token& right)
{
    if (const auto apply = operationIndex.find(left.op)) {
        apply(left.value, right.value, right);
    } else {
        applyFunction(cursor, left, right);
    }
}

}  // namespace engine
