// What the parts of the engine share with each other; nothing here is meant
// for the other subsystems, which include engine.h only.
#pragma once

#include "engine.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace engine {

enum OperatorCode : std::uint8_t {
    opSin = 0,
    opCos = 1,
    opTan = 2,
    opAsin = 3,
    opAcos = 4,
    opAtan = 5,
    opAtan2Eval = 6,
    opSinh = 7,
    opCosh = 8,
    opTanh = 9,
    opExp = 11,
    opLn = 12,
    opLog = 13,
    opSqrt = 14,
    opAbs = 15,
    opPower = 16,
    opRoot = 17,
    opFactorial = 18,
    opSquare = 19,
    opLess = 20,
    opGreater = 21,
    opMultiply = 22,
    opDivide = 23,
    opAdd = 24,
    opSubtract = 25,
    opSeparator = 26,
    opEnd = 27,
    opClose = 28,
    opIf = 29,
    opThen = 30,
    opElse = 31,
    opEqual = 32,
    opNotEqual = 33,
    opGreaterEqual = 34,
    opLessEqual = 35,
};

// One operand on its way through the evaluation: its value (for a function
// keyword, the sign written before it), the operator that follows it and that
// operator's binding priority (1 binds tightest, 5 loosest).
struct Token {
    double value;
    std::uint8_t op;
    std::int16_t priority;
};

// Sets the operator that follows the token's operand. The token is passed on
// whole, its operator and priority read together: written together here,
// they are read back without waiting for two separate writes to land.
inline void setOperator(Token& token, std::uint8_t op, std::int16_t priority)
{
    static_assert(std::endian::native == std::endian::little && sizeof(Token) == 16 &&
                  offsetof(Token, op) == 8 && offsetof(Token, priority) == 10);
    const std::uint64_t half = op | std::uint64_t{static_cast<std::uint16_t>(priority)} << 16;
    std::memcpy(reinterpret_cast<unsigned char*>(&token) + offsetof(Token, op), &half, sizeof half);
}

// Every chain of operands starts from this token: the whole expression, each
// group and each argument.
inline constexpr Token neutralToken{0.0, opAdd, 4};

// The read position in an evaluation's working copy. After "!" and "\xFD" the
// operator's own character stands for the dummy operand "1" that the next
// operand read takes; `dummyOperand` says that it is pending.
struct Cursor {
    const char* at;
    bool dummyOperand;
};

// Operands and growing results stay below this magnitude.
inline constexpr double valueLimit = 2e307;

// The letters A, B, ... of the current context.
extern double* currentVariables;
extern int currentVariableCount;

// Puts the variable context back, pointer and count together, on every way
// out of a scope that replaces it.
class ContextKeeper {
public:
    ContextKeeper() : variables_(currentVariables), count_(currentVariableCount) {}
    ~ContextKeeper()
    {
        currentVariables = variables_;
        currentVariableCount = count_;
    }
    ContextKeeper(const ContextKeeper&) = delete;
    ContextKeeper& operator=(const ContextKeeper&) = delete;

private:
    double* variables_;
    int count_;
};

extern ErrorCode lastError;
extern AngleMode angleMode;
extern char decimalPoint;

// The error codes the engine raises.
enum : ErrorCode {
    errorNone = 0,
    errorOverflow = 1,
    errorInvalidNumber = 3,
    errorDivideByZero = 4,
    errorPowerDomain = 5,
    errorPowerRange = 6,
    errorZeroRoot = 7,
    errorRootDomain = 8,
    errorRootRange = 9,
    errorFactorial = 10,
    errorSinRange = 11,
    errorCosRange = 12,
    errorTanRange = 13,
    errorAsinRange = 14,
    errorAcosRange = 15,
    errorAtan2Domain = 16,
    errorSinhRange = 17,
    errorCoshRange = 18,
    errorTanhRange = 19,
    errorExpRange = 20,
    errorLnZero = 21,
    errorLnNegative = 22,
    errorLogZero = 23,
    errorLogNegative = 24,
    errorSqrtNegative = 25,
    errorSquareDomain = 26,
    errorSquareRange = 27,
    errorSyntax = 28,
    errorParameterCount = 29,
};

// Sets the error unless one is set already: the first error of an evaluation
// is the one reported.
inline void raiseError(ErrorCode code)
{
    if (lastError == errorNone) {
        lastError = code;
    }
}

// The work one top-level evaluation may do: about a second at most. Nested
// INTEGRATEs and equations that call themselves twice grow without bound
// otherwise, and the window would hang. A unit is about the time of an
// operand reading, which spends one; a call of the math library counts as
// several, and every reading whose time grows with its input spends by its
// size: a long number by its characters, a factorial by its factors, an IF by
// the text it searches, an equation lookup by the length of name it follows,
// a nested evaluation by the text it copies. Spending the budget is an
// out-of-range input.
inline constexpr long workBudget = 10'000'000;
inline constexpr long powerWork = 32;
inline constexpr long functionWork = 8;
// A number longer than the whole numbers converted as they are read (19
// digits): a unit for every this many of its characters.
inline constexpr long numberCharactersPerUnit = 8;
// A unit for every this many factors of a factorial.
inline constexpr long factorsPerUnit = 8;
// An IF's search of the text after it: a unit for every this many
// characters beyond the first `freeSearchLength`, and for every
// `skippedCharactersPerUnit` after its ELSE where only its end is looked for.
inline constexpr std::size_t freeSearchLength = 128;
inline constexpr long searchCharactersPerUnit = 16;
inline constexpr long skippedCharactersPerUnit = 256;
// An equation lookup: in a table of up to `smallTableNodes` characters of
// names (counting a beginning shared by several names once), a unit for
// every `nameCharactersPerUnit` characters it follows beyond the first
// `freeNameLength`; in a larger table, `largeTableWork` units for every
// character.
inline constexpr std::size_t smallTableNodes = 512;
inline constexpr long freeNameLength = 6;
inline constexpr long nameCharactersPerUnit = 2;
inline constexpr long largeTableWork = 2;
extern long workSpent;

inline bool spendWork(long units)
{
    workSpent += units;
    if (workSpent > workBudget) {
        raiseError(errorInvalidNumber);
        return false;
    }
    return true;
}

// The depths of operands and of nested evaluations bound the recursion, but
// the stack a level takes depends on what it nests and on how the engine was
// built. So an evaluation that entered the stack at `entry` goes no lower
// than the position returned here: 6 MiB below its entry, and never into the
// last 256 KiB of the calling thread's stack. Running past it is the syntax
// error of the other depth bounds.
std::uintptr_t lowestStackPosition(std::uintptr_t entry);

// Evaluates `length` characters from `text` as a complete, nested or
// top-level, evaluation.
double evaluateSpan(const char* text, std::size_t length);

inline bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

inline bool isDecimalPoint(char c)
{
    // A NUL decimal point would take the end of the text for a number.
    return c != '\0' && c == decimalPoint;
}

// Whether an exponent begins here: "E" with a sign or a digit after it.
inline bool beginsExponent(const char* p)
{
    return *p == 'E' && (p[1] == '-' || p[1] == '+' || isDigit(p[1]));
}

// A whole number of up to this many digits is converted as it is read.
inline constexpr std::ptrdiff_t wholeDigits = 19;

// The rest of a number that the reader does not convert on the way (numbers.cpp).
[[gnu::noinline]] void scanLongNumber(Cursor& cursor, const char* start, const char* p, bool dummy,
                                      double& value);

Token evaluateOperand(Cursor& cursor, Token left);
void scanOperator(Cursor& cursor, Token& token);

// Reads one chain of operands from the neutral token until ")" or, when
// `stopAtSeparator`, ";" ends it, or an error is set.
Token readChain(Cursor& cursor, bool stopAtSeparator);

// Reads an argument list up to its ")". Each argument, once read, goes to
// take(number, start, argument), counting from 1, with the position where it
// started; reading stops early when take answers false or an error is set.
// Returns the number of arguments read.
template <typename Take>
int readArguments(Cursor& cursor, Take take)
{
    int count = 0;
    for (;;) {
        const char* const start = cursor.at;
        const Token argument = readChain(cursor, true);
        if (lastError != errorNone) {
            return count;
        }
        ++count;
        if (!take(count, start, argument) || argument.op == opClose) {
            return count;
        }
    }
}

// The operators but the four arithmetic ones, which applyOperator
// (arithmetic.h) computes itself: the operation table's, then the function
// keywords and IF, THEN and ELSE.
void applyTableOperator(Cursor& cursor, const Token& left, Token& right);
void applyFunction(Cursor& cursor, const Token& left, Token& right);

// The user equations (equations.cpp). Where a text may begin an equation,
// one lookup finds the row that a call with arguments takes (an abbreviation
// with variables and a "(" after it) and the row of a zero-argument equation,
// each the longest that begins the text, null where there is none; it spends
// work by the length of the names it follows. Only an upper-cased text that
// begins with a one-character abbreviation, or with the first two characters
// of a longer one, can begin an equation: most letters are turned away here,
// without a lookup, however many equations there are.
struct EquationEntry;
struct EquationRows {
    const EquationEntry* call = nullptr;
    const EquationEntry* value = nullptr;
};
EquationRows findEquations(const char* text);
// The call's arguments and its body's value; the cursor moves past its ")".
void callEquation(Cursor& cursor, Token& token, const EquationEntry& row);
// The body's value with the caller's variables; the cursor moves past the
// abbreviation.
void equationValue(Cursor& cursor, Token& token, const EquationEntry& row);
extern bool equationInitials[256];
extern std::uint64_t equationPairs[256 * 256 / 64];
inline bool mayBeginEquation(const char* text)
{
    const auto first = static_cast<unsigned char>(text[0]);
    if (!equationInitials[first]) {
        return false;
    }
    const std::size_t pair = std::size_t{first} * 256 + static_cast<unsigned char>(text[1]);
    return (equationPairs[pair / 64] >> (pair % 64) & 1) != 0;
}

// The readers of INTEGRATE(min;max;steps;eqn) and DERIV(value;eqn).
inline constexpr char integrateName[] = "INTEGRATE(";
inline constexpr char derivativeName[] = "DERIV(";
bool integrate(Cursor& cursor, Token& token);
bool derivative(Cursor& cursor, Token& token);

inline char upperCase(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the text begins with the first `length` characters of `name`,
// letters compared without regard to case; never reads past the text's end.
inline bool beginsWithName(const char* text, const char* name, long length)
{
    for (long i = 0; i < length; ++i) {
        if (upperCase(text[i]) != upperCase(name[i])) {
            return false;
        }
    }
    return true;
}

}  // namespace engine
