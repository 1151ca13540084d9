// The function keywords, which apply to the one operand that follows them and
// carry the sign written before them, and IF ... THEN ... ELSE.
#include <cerrno>
#include <cmath>
#include <cstring>

#include "internal.h"
#include "mathcalls.h"
#include "tables.h"

namespace engine {

AngleMode angleMode = 0;

namespace {

using Wide = long double;

enum : AngleMode { degrees = 0, radians = 1, grads = 2 };

// Multiplied first, then divided, in extended precision: SIN 30 in degrees is
// then exactly 0.5.
Wide toRadians(Wide x)
{
    switch (angleMode) {
        case degrees:
            return x * pi / 180;
        case grads:
            return x * pi / 200;
        default:
            return x;
    }
}

Wide fromRadians(Wide x)
{
    switch (angleMode) {
        case degrees:
            return x * 180 / pi;
        case grads:
            return x * 200 / pi;
        default:
            return x;
    }
}

// A reported function: the range report, when tested, becomes `rangeCode`.
void store(Wide result, Wide sign, ErrorCode rangeCode, Token& right)
{
    if (rangeCode != errorNone && errno == ERANGE) {
        raiseError(rangeCode);
    }
    right.value = static_cast<double>(result * sign);
}

// The cursor stands right after the condition. The branch chosen is evaluated
// on its own, and the cursor then jumps to the end marker: an IF ends the
// text it stands in.
void ifThenElse(Cursor& cursor, Token& right)
{
    const char* elseAt = std::strstr(cursor.at, "ELSE");
    const char* thenAt = std::strstr(cursor.at, "THEN");
    const char* endAt = std::strchr(cursor.at, '~');
    if (elseAt == nullptr || thenAt == nullptr || endAt == nullptr || elseAt < thenAt) {
        raiseError(errorSyntax);
        return;
    }
    if (right.value != 0) {
        right.value = evaluateSpan(cursor.at, static_cast<std::size_t>(elseAt - cursor.at));
    } else {
        right.value = evaluateSpan(elseAt, std::strlen(elseAt));
    }
    cursor.at = endAt;
    cursor.dummyOperand = false;
    scanOperator(cursor, right);
}

void atan2Eval(Wide sign, Token& right)
{
    // Typed where fewer than two variables exist, it reads nothing beyond the
    // context and reports the wrong number of parameters.
    if (currentVariableCount < 2) {
        raiseError(errorParameterCount);
        return;
    }
    const Wide angle = math::arcTangent2(currentVariables[0], currentVariables[1]);
    if (errno == EDOM) {
        raiseError(errorAtan2Domain);
        return;
    }
    right.value = static_cast<double>(fromRadians(angle) * sign);
}

// ASIN and ACOS take only -1 to 1.
template <typename Arc>
void arcFunction(Arc arc, Wide r, Wide sign, ErrorCode rangeCode, Token& right)
{
    if (std::isless(r, -1.0L) || std::isgreater(r, 1.0L) || std::isunordered(r, r)) {
        raiseError(rangeCode);
    } else {
        store(fromRadians(arc(r)), sign, errorNone, right);
    }
}

// LN and LOG take only positive values.
template <typename Logarithm>
void logarithm(Logarithm log, Wide r, Wide sign, ErrorCode zeroCode, ErrorCode negativeCode,
               Token& right)
{
    if (r == 0) {
        raiseError(zeroCode);
    } else if (r < 0) {
        raiseError(negativeCode);
    } else {
        store(log(r), sign, errorNone, right);
    }
}

}  // namespace

void applyFunction(Cursor& cursor, const Token& left, Token& right)
{
    if (left.op <= opAbs && !spendWork(functionWork)) {
        return;
    }
    const Wide s = left.value;
    const Wide r = right.value;
    switch (left.op) {
        case opSin:
            store(math::sine(toRadians(r)), s, errorSinRange, right);
            break;
        case opCos:
            store(math::cosine(toRadians(r)), s, errorCosRange, right);
            break;
        case opTan:
            store(math::tangent(toRadians(r)), s, errorTanRange, right);
            break;
        case opAsin:
            arcFunction([](Wide x) { return std::asin(x); }, r, s, errorAsinRange, right);
            break;
        case opAcos:
            arcFunction([](Wide x) { return std::acos(x); }, r, s, errorAcosRange, right);
            break;
        case opAtan:
            store(fromRadians(std::atan(r)), s, errorNone, right);
            break;
        case opAtan2Eval:
            atan2Eval(s, right);
            break;
        case opSinh:
            store(math::hyperbolicSine(r), s, errorSinhRange, right);
            break;
        case opCosh:
            store(math::hyperbolicCosine(r), s, errorCoshRange, right);
            break;
        case opTanh:
            store(math::hyperbolicTangent(r), s, errorTanhRange, right);
            break;
        case opExp:
            store(math::exponential(r), s, errorExpRange, right);
            break;
        case opLn:
            logarithm([](Wide x) { return std::log(x); }, r, s, errorLnZero, errorLnNegative,
                      right);
            break;
        case opLog:
            logarithm([](Wide x) { return std::log10(x); }, r, s, errorLogZero, errorLogNegative,
                      right);
            break;
        case opSqrt:
            if (!std::isgreaterequal(r, 0.0L)) {
                raiseError(errorSqrtNegative);
            } else {
                store(std::sqrt(r), s, errorNone, right);
            }
            break;
        case opAbs:
            store(std::fabs(r), s, errorNone, right);
            break;
        case opIf:
            // The sign before IF is ignored.
            ifThenElse(cursor, right);
            break;
        case opThen:
        case opElse:
            // Identities: a branch's value is that of the expression after it.
            break;
        default:
            break;
    }
    // A report of the math library does not outlive its operation.
    errno = 0;
}

}  // namespace engine

int setAngleMode(AngleMode mode)
{
    if (mode > 2) {
        return 1;
    }
    engine::angleMode = mode;
    return 0;
}
