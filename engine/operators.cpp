// The operators between two operands, with the guards that keep every result
// below the value limit: the traps for overflow and invalid operations stay
// enabled while the calculator runs, so nothing is computed before its guard
// has passed. Intermediate results are extended precision, rounded to double
// when stored.
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>

#include "arithmetic.h"
#include "internal.h"
#include "mathcalls.h"

namespace engine {

namespace {

// 170! is about 7.26e306, still below the value limit.
constexpr double factorialLimit = 170.0;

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
// `factors` counts the multiplications.
double factorial(double value, long& factors)
{
    Wide x = value;
    Wide product = 1;
    if (x < 0) {
        product = -1;
        x = -x;
    }
    factors = 0;
    while (x > 1) {
        product *= x;
        x -= 1;
        ++factors;
    }
    return static_cast<double>(product);
}

double truth(bool holds)
{
    return holds ? 1.0 : 0.0;
}

// Each operation takes the left token and the right one, whose value it
// replaces by the result.
void power(const Token& left, Token& right)
{
    const double l = left.value;
    const double r = right.value;
    reportedPower(l, r, errorPowerDomain, errorPowerRange, right);
}

// x√y is the x-th root of y.
void root(const Token& left, Token& right)
{
    const double l = left.value;
    const double r = right.value;
    if (l == 0) {
        raiseError(errorZeroRoot);
    } else {
        reportedPower(r, 1 / static_cast<Wide>(l), errorRootDomain, errorRootRange, right);
    }
}

// The right operand is the dummy that follows "\xFD".
void square(const Token& left, Token& right)
{
    const double l = left.value;
    reportedPower(l, 2.0L, errorSquareDomain, errorSquareRange, right);
}

// The right operand is the dummy that follows "!".
void factorialOf(const Token& left, Token& right)
{
    const double l = left.value;
    if (std::fabs(l) > factorialLimit) {
        raiseError(errorFactorial);
        return;
    }
    // Up to 170 multiplications: the work counts them.
    long factors = 0;
    const double product = factorial(l, factors);
    if (spendWork(factors / factorsPerUnit)) {
        right.value = product;
    }
}

// Quiet comparisons: an unordered pair gives false, never a trap.
void less(const Token& left, Token& right)
{
    const double l = left.value;
    const double r = right.value;
    right.value = truth(std::isless(l, r));
}
void greater(const Token& left, Token& right)
{
    const double l = left.value;
    const double r = right.value;
    right.value = truth(std::isgreater(l, r));
}
void equal(const Token& left, Token& right)
{
    const double l = left.value;
    const double r = right.value;
    right.value = truth(l == r);
}
void notEqual(const Token& left, Token& right)
{
    const double l = left.value;
    const double r = right.value;
    right.value = truth(!(l == r));
}
void greaterEqual(const Token& left, Token& right)
{
    const double l = left.value;
    const double r = right.value;
    right.value = truth(std::isgreaterequal(l, r));
}
void lessEqual(const Token& left, Token& right)
{
    const double l = left.value;
    const double r = right.value;
    right.value = truth(std::islessequal(l, r));
}

// ";", "~" and ")": the right value passes on; the left one is dropped.
void passOn(const Token&, Token&) {}

// The operators between two operands that go through the table, each with its
// operation on the left and right values; the operation writes the result
// into the right token. The four arithmetic ones are applied by
// applyOperator itself.
struct OperatorOperation {
    OperatorCode op;
    void (*apply)(const Token& left, Token& right);
};

// clang-format off
const OperatorOperation operationTable[] = {
    {opPower,        power},
    {opRoot,         root},
    {opFactorial,    factorialOf},
    {opSquare,       square},
    {opLess,         less},
    {opGreater,      greater},
    {opSeparator,    passOn},
    {opEnd,          passOn},
    {opClose,        passOn},
    {opEqual,        equal},
    {opNotEqual,     notEqual},
    {opGreaterEqual, greaterEqual},
    {opLessEqual,    lessEqual},
};
// clang-format on

// The operations by operator code; the codes without one are the four
// arithmetic operators, the function keywords and IF, THEN and ELSE.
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
    void (*operations_[256])(const Token&, Token&) = {};
};

const OperationIndex operationIndex;

}  // namespace

void applyTableOperator(Cursor& cursor, const Token& left, Token& right)
{
    if (const auto apply = operationIndex.find(left.op)) {
        apply(left, right);
    } else {
        applyFunction(cursor, left, right);
    }
}

}  // namespace engine
