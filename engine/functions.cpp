// The function keywords, which apply to the one operand that follows them and
// carry the sign written before them, and IF ... THEN ... ELSE.
#include <cerrno>
#include <cmath>
#include <cstdint>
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

// Whether the text begins with the four letters of `word`; stops at the NUL.
bool beginsWithWord(const char* text, const char (&word)[5])
{
    return text[0] == word[0] && text[1] == word[1] && text[2] == word[2] && text[3] == word[3];
}

// What an IF finds after its condition: the first THEN, the first ELSE and
// the first end marker, each null where the text has none (a THEN is looked
// for only before the ELSE, where a branch can use it). `searched` is the
// number of characters read for the three, `skipped` the part of them after
// the ELSE, where only the end marker was looked for.
struct IfParts {
    const char* thenAt = nullptr;
    const char* elseAt = nullptr;
    const char* endAt = nullptr;
    std::size_t searched = 0;
    std::size_t skipped = 0;
};

// One pass up to the ELSE, then on to the end marker if it comes later. Its
// time grows with the text only, whatever the text holds.
IfParts findIfParts(const char* from)
{
    IfParts parts;
    const char* p = from;
    for (; *p != '\0'; ++p) {
        if (*p == '~') {
            if (parts.endAt == nullptr) {
                parts.endAt = p;
            }
        } else if (parts.thenAt == nullptr && beginsWithWord(p, "THEN")) {
            parts.thenAt = p;
        } else if (beginsWithWord(p, "ELSE")) {
            parts.elseAt = p;
            break;
        }
    }
    parts.searched = static_cast<std::size_t>(p - from);
    if (parts.elseAt != nullptr && parts.thenAt != nullptr && parts.endAt == nullptr) {
        parts.endAt = std::strchr(parts.elseAt, '~');
        const char* const end =
            parts.endAt != nullptr ? parts.endAt : parts.elseAt + std::strlen(parts.elseAt);
        parts.skipped = static_cast<std::size_t>(end - parts.elseAt);
    }
    return parts;
}

// The search is work beyond its first characters, since an integrand may read
// an IF again and again; the end marker alone is looked for much faster.
long searchWork(const IfParts& parts)
{
    long units = static_cast<long>(parts.skipped) / skippedCharactersPerUnit;
    if (parts.searched > freeSearchLength) {
        units += static_cast<long>(parts.searched - freeSearchLength) / searchCharactersPerUnit;
    }
    return units;
}

// The cursor stands right after the condition. The branch chosen is evaluated
// on its own, and the cursor then jumps to the end marker: an IF ends the
// text it stands in.
void ifThenElse(Cursor& cursor, Token& right)
{
    const IfParts parts = findIfParts(cursor.at);
    if (!spendWork(searchWork(parts))) {
        return;
    }
    if (parts.elseAt == nullptr || parts.thenAt == nullptr || parts.endAt == nullptr) {
        raiseError(errorSyntax);
        return;
    }
    if (right.value != 0) {
        right.value = evaluateSpan(cursor.at, static_cast<std::size_t>(parts.elseAt - cursor.at));
    } else {
        right.value = evaluateSpan(parts.elseAt, std::strlen(parts.elseAt));
    }
    cursor.at = parts.endAt;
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

// What a function keyword's operand must be before the call; a guard that
// fails sets its error and no call is made.
enum class Guard : std::uint8_t {
    none,
    // -1 to 1 (ASIN, ACOS): `error` outside, and for an unordered operand.
    unitInterval,
    // Above 0 (LN, LOG): `error` for 0, `negativeError` below it.
    positive,
    // 0 or above (SQRT): `error` below it, and for an unordered operand.
    notNegative,
};

// One function keyword: the call, the guard of its operand, whether the
// operand is an angle (converted to radians before the call) and the result
// one (converted back to the angle mode), and the error that the call's range
// report becomes (none where the report is not tested). The result is
// multiplied by the sign written before the keyword.
struct FunctionEntry {
    OperatorCode op;
    Wide (*call)(Wide);
    Guard guard;
    ErrorCode error;
    ErrorCode negativeError;
    bool angleIn;
    bool angleOut;
    ErrorCode rangeError;
};

// clang-format off
const FunctionEntry functionTable[] = {
    {opSin,   math::sine,                         Guard::none,         errorNone,         errorNone,        true,  false, errorSinRange},
    {opCos,   math::cosine,                       Guard::none,         errorNone,         errorNone,        true,  false, errorCosRange},
    {opTan,   math::tangent,                      Guard::none,         errorNone,         errorNone,        true,  false, errorTanRange},
    {opAsin,  [](Wide x) { return std::asin(x); }, Guard::unitInterval, errorAsinRange,    errorNone,        false, true,  errorNone},
    {opAcos,  [](Wide x) { return std::acos(x); }, Guard::unitInterval, errorAcosRange,    errorNone,        false, true,  errorNone},
    {opAtan,  [](Wide x) { return std::atan(x); }, Guard::none,         errorNone,         errorNone,        false, true,  errorNone},
    {opSinh,  math::hyperbolicSine,               Guard::none,         errorNone,         errorNone,        false, false, errorSinhRange},
    {opCosh,  math::hyperbolicCosine,             Guard::none,         errorNone,         errorNone,        false, false, errorCoshRange},
    {opTanh,  math::hyperbolicTangent,            Guard::none,         errorNone,         errorNone,        false, false, errorTanhRange},
    {opExp,   math::exponential,                  Guard::none,         errorNone,         errorNone,        false, false, errorExpRange},
    {opLn,    [](Wide x) { return std::log(x); },  Guard::positive,     errorLnZero,       errorLnNegative,  false, false, errorNone},
    {opLog,   [](Wide x) { return std::log10(x); }, Guard::positive,    errorLogZero,      errorLogNegative, false, false, errorNone},
    {opSqrt,  [](Wide x) { return std::sqrt(x); }, Guard::notNegative,  errorSqrtNegative, errorNone,        false, false, errorNone},
    {opAbs,   [](Wide x) { return std::fabs(x); }, Guard::none,         errorNone,         errorNone,        false, false, errorNone},
};
// clang-format on

// The rows by operator code, for the codes of function keywords.
class FunctionIndex {
public:
    FunctionIndex()
    {
        for (const FunctionEntry& entry : functionTable) {
            rows_[entry.op] = &entry;
        }
    }
    const FunctionEntry* find(std::uint8_t op) const { return op <= opAbs ? rows_[op] : nullptr; }

private:
    const FunctionEntry* rows_[opAbs + 1] = {};
};

const FunctionIndex functionIndex;

// Whether the guard lets the operand through; when not, its error is set.
bool passes(const FunctionEntry& entry, Wide r)
{
    switch (entry.guard) {
        case Guard::none:
            return true;
        case Guard::unitInterval:
            if (std::isless(r, -1.0L) || std::isgreater(r, 1.0L) || std::isunordered(r, r)) {
                raiseError(entry.error);
                return false;
            }
            return true;
        case Guard::positive:
            if (r == 0) {
                raiseError(entry.error);
                return false;
            }
            if (r < 0) {
                raiseError(entry.negativeError);
                return false;
            }
            return true;
        case Guard::notNegative:
            if (!std::isgreaterequal(r, 0.0L)) {
                raiseError(entry.error);
                return false;
            }
            return true;
    }
    return true;
}

void applyEntry(const FunctionEntry& entry, Wide sign, Token& right)
{
    const Wide r = right.value;
    if (!passes(entry, r)) {
        return;
    }
    Wide result = entry.call(entry.angleIn ? toRadians(r) : r);
    if (entry.rangeError != errorNone && errno == ERANGE) {
        raiseError(entry.rangeError);
    }
    if (entry.angleOut) {
        result = fromRadians(result);
    }
    right.value = static_cast<double>(result * sign);
}

}  // namespace

void applyFunction(Cursor& cursor, const Token& left, Token& right)
{
    if (left.op <= opAbs && !spendWork(functionWork)) {
        return;
    }
    if (const FunctionEntry* entry = functionIndex.find(left.op)) {
        applyEntry(*entry, left.value, right);
    } else if (left.op == opAtan2Eval) {
        atan2Eval(left.value, right);
    } else if (left.op == opIf) {
        // The sign before IF is ignored.
        ifThenElse(cursor, right);
    }
    // THEN and ELSE are identities: a branch's value is that of the
    // expression after it.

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
