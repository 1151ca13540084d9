// The evaluator: the working copy of a text, the readers of numbers, keywords,
// constants, variables and operators, and the operator-precedence loop.
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "arithmetic.h"
#include "internal.h"
#include "tables.h"

namespace engine {

ErrorCode lastError = errorNone;
long workSpent = 0;
char decimalPoint = '.';

namespace {

// Text positions are 16-bit numbers, so a longer text is refused as invalid
// input before anything is read.
constexpr std::size_t maxTextLength = 32767;
// Every pending operator, group and prefix function adds a level of
// recursion, and so does every nested evaluation (IF branches, equation
// bodies): both are bounded, and a self-calling equation ends with the
// syntax error.
constexpr int maxOperandDepth = 4096;
constexpr int maxEvaluateDepth = 256;
// Short texts, the usual case, are copied on the stack.
constexpr std::size_t inlineCopySize = 256;

const FirstCharacterIndex operatorIndex(operatorTable);
const FirstCharacterIndex keywordIndex(keywordTable);
const FirstCharacterIndex constantIndex(constantTable);

// The operator that each character begins, where that character alone
// decides it; the others ("!", "<", ">", "=", "R") are searched in the table,
// and a character that begins no operator is the implicit multiplication.
class OperatorStarts {
public:
    enum Kind : std::uint8_t { implicitMultiplication, single, search };
    struct Start {
        Kind kind;
        std::uint8_t op;
        std::int16_t priority;
    };

    OperatorStarts()
    {
        for (int c = 0; c < 256; ++c) {
            const FirstCharacterIndex::Rows& rows = operatorIndex.rowsFor(static_cast<char>(c));
            if (rows.count == 0) {
                continue;
            }
            const OperatorEntry& entry = operatorTable[rows.row[0]];
            if (rows.count == 1 && entry.length == 1) {
                starts_[c] = {single, entry.op, entry.priority};
            } else {
                starts_[c].kind = search;
            }
        }
    }

    const Start& at(char c) const { return starts_[static_cast<unsigned char>(c)]; }

private:
    Start starts_[256] = {};
};

const OperatorStarts operatorStarts;

// What the working copy makes of each byte of a text, for the decimal point
// in force: the upper-cased character, kept when it is allowed or is the
// decimal point, dropped when it is a blank, refused otherwise. It also marks
// the characters that begin a number.
class CopyTable {
public:
    struct Entry {
        char copied;
        bool kept;
        bool refused;
        bool beginsNumber;
    };

    const Entry& operator[](char c) const { return entries_[static_cast<unsigned char>(c)]; }

    // Rebuilt when the decimal point has changed since the last evaluation.
    void follow(char point)
    {
        if (built_ && point == point_) {
            return;
        }
        for (int b = 0; b < 256; ++b) {
            const char c = upperCase(static_cast<char>(b));
            // A NUL decimal point would take the end of the text for a number.
            const bool isPoint = c != '\0' && c == point;
            Entry& entry = entries_[b];
            entry.copied = c;
            entry.kept = isAllowedCharacter(static_cast<unsigned char>(c)) || isPoint;
            entry.refused = !entry.kept && c != ' ';
            entry.beginsNumber =
                (b >= '0' && b <= '9') || (b != 0 && static_cast<char>(b) == point);
        }
        point_ = point;
        built_ = true;
    }

private:
    Entry entries_[256] = {};
    char point_ = '\0';
    bool built_ = false;
};

CopyTable copyTable;

int operandDepth = 0;
int evaluateDepth = 0;
// The lowest stack position the current evaluation may reach.
std::uintptr_t stackLimit = 0;

// The position of the calling function's frame on the stack. A local
// variable's address would not do: a sanitizer may keep locals elsewhere.
[[gnu::always_inline]] inline std::uintptr_t stackPosition()
{
    return reinterpret_cast<std::uintptr_t>(__builtin_frame_address(0));
}

// Compares `length` characters without reading past the text's end. The
// first character is the one the rows were picked by.
bool restMatches(const char* text, const char* name, int length)
{
    for (int i = 1; i < length; ++i) {
        if (text[i] != name[i]) {
            return false;
        }
    }
    return true;
}

class DepthGuard {
public:
    explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
    ~DepthGuard() { --depth_; }
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;

private:
    int& depth_;
};

// The number reader: the digits, the decimal point, the digits, then "E" with
// a sign or a digit and the exponent's digits. A whole number of up to 19
// digits, the usual operand, is converted on the way: 64 bits hold it, and
// its conversion to double rounds once, as the text conversion does.
[[gnu::always_inline]] inline bool scanNumber(Cursor& cursor, double& value)
{
    const char* const start = cursor.at;
    // A dummy operand stands on its "!" or "\xFD", never on a digit.
    const bool dummy = cursor.dummyOperand;
    std::uint64_t whole = 0;
    if (isDigit(*start)) {
        whole = static_cast<std::uint64_t>(*start - '0');
    } else if (dummy) {
        // The operator's character reads as the digit 1.
        whole = 1;
        cursor.dummyOperand = false;
    } else if (copyTable[*start].beginsNumber) {
        // The decimal point, which the copy table marks with the digits.
        scanLongNumber(cursor, start, start, false, value);
        return true;
    } else {
        return false;
    }
    const char* p = start + 1;
    while (isDigit(*p)) {
        whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
        ++p;
    }
    const std::ptrdiff_t digits = p - start;
    if (digits > wholeDigits || isDecimalPoint(*p) || beginsExponent(p)) {
        scanLongNumber(cursor, start, p, dummy, value);
        return true;
    }
    // Below 10^18 the number converts as a signed one, which is quicker.
    value = digits < wholeDigits ? static_cast<double>(static_cast<std::int64_t>(whole))
                                 : static_cast<double>(whole);
    cursor.at = p;
    return true;
}

bool scanFunction(Cursor& cursor, Token& token)
{
    const FirstCharacterIndex::Rows& rows = keywordIndex.rowsFor(*cursor.at);
    if (rows.count == 0 || !rows.mayMatch(cursor.at[1])) {
        return false;
    }
    for (int i = 0; i < rows.count; ++i) {
        const KeywordEntry& keyword = keywordTable[rows.row[i]];
        if (restMatches(cursor.at, keyword.name, keyword.length)) {
            setOperator(token, keyword.op, keyword.priority);
            cursor.at += keyword.length;
            return true;
        }
    }
    return false;
}

// The letter of index 0 ("A"), 1 ("B"), ... names a variable when its index
// is below the count of the current context; at the top level the count is
// 0, and a letter alone is no operand there.
[[gnu::always_inline]] inline bool readVariable(Cursor& cursor, unsigned index, Token& token)
{
    if (index >= static_cast<unsigned>(currentVariableCount)) {
        return false;
    }
    token.value = currentVariables[index];
    ++cursor.at;
    return true;
}

bool scanVariable(Cursor& cursor, Token& token)
{
    const unsigned index = static_cast<unsigned char>(*cursor.at) - unsigned{'A'};
    return index < 26 && readVariable(cursor, index, token);
}

// Named constants, the zero-argument equation the lookup found, and
// variables, the first that matches.
bool scanValue(Cursor& cursor, Token& token, const EquationEntry* equation)
{
    const FirstCharacterIndex::Rows& rows = constantIndex.rowsFor(*cursor.at);
    for (int i = 0; i < rows.count; ++i) {
        const ConstantEntry& constant = constantTable[rows.row[i]];
        if (restMatches(cursor.at, constant.name, constant.length)) {
            token.value = constant.value;
            cursor.at += constant.length;
            return true;
        }
    }
    if (equation != nullptr) {
        equationValue(cursor, token, *equation);
        return true;
    }
    return scanVariable(cursor, token);
}

}  // namespace

namespace {

// The operators that begin with "!", "<", ">", "=" or "R", searched in the
// table, and the implicit multiplication.
[[gnu::noinline]] void scanSearchedOperator(Cursor& cursor, Token& token)
{
    const FirstCharacterIndex::Rows& rows = operatorIndex.rowsFor(*cursor.at);
    for (int i = 0; i < rows.count; ++i) {
        const OperatorEntry& entry = operatorTable[rows.row[i]];
        if (restMatches(cursor.at, entry.name, entry.length)) {
            setOperator(token, entry.op, entry.priority);
            if (entry.op == opFactorial || entry.op == opSquare) {
                // The operator's character stays to be read as its dummy
                // right operand; the text itself is never changed, so a text
                // read again gives the same result.
                cursor.dummyOperand = true;
            } else {
                cursor.at += entry.length;
            }
            return;
        }
    }
    // Adjacent operands multiply; the cursor stays.
    setOperator(token, opMultiply, 3);
}

// The operators that their first character alone decides are read here,
// inline in the reader.
[[gnu::always_inline]] inline void scanOperatorInline(Cursor& cursor, Token& token)
{
    const OperatorStarts::Start& start = operatorStarts.at(*cursor.at);
    if (start.kind == OperatorStarts::single) {
        setOperator(token, start.op, start.priority);
        if (start.op == opSquare) {
            // "\xFD" stays to be read as its dummy right operand.
            cursor.dummyOperand = true;
        } else {
            ++cursor.at;
        }
        return;
    }
    if (start.kind == OperatorStarts::implicitMultiplication) {
        setOperator(token, opMultiply, 3);
        return;
    }
    scanSearchedOperator(cursor, token);
}

}  // namespace

void scanOperator(Cursor& cursor, Token& token)
{
    scanOperatorInline(cursor, token);
}

Token readChain(Cursor& cursor, bool stopAtSeparator)
{
    Token token = neutralToken;
    do {
        token = evaluateOperand(cursor, token);
    } while (lastError == errorNone && token.op != opClose &&
             !(stopAtSeparator && token.op == opSeparator));
    return token;
}

namespace {

enum class Operand { value, function, none };

// The letters that begin no INTEGRATE, DERIV or constant: one of them is a
// variable unless it begins a keyword or an equation call.
class VariableLetters {
public:
    VariableLetters()
    {
        for (char c = 'A'; c <= 'Z'; ++c) {
            letters_[static_cast<unsigned char>(c)] = c != integrateName[0] &&
                                                      c != derivativeName[0] &&
                                                      constantIndex.rowsFor(c).count == 0;
        }
    }
    bool contains(char c) const { return letters_[static_cast<unsigned char>(c)]; }

private:
    bool letters_[256] = {};
};

const VariableLetters variableLetters;

// The readers of the other operands, out of the reader's way: INTEGRATE,
// DERIV, equation calls, function keywords, constants and equation values,
// then a group in parentheses.
[[gnu::noinline]] Operand readOtherOperand(Cursor& cursor, Token& token)
{
    const char c = *cursor.at;
    if (c == integrateName[0] && integrate(cursor, token)) {
        return Operand::value;
    }
    if (c == derivativeName[0] && derivative(cursor, token)) {
        return Operand::value;
    }
    const EquationRows equations =
        mayBeginEquation(cursor.at) ? findEquations(cursor.at) : EquationRows{};
    if (equations.call != nullptr) {
        callEquation(cursor, token, *equations.call);
        return Operand::value;
    }
    if (scanFunction(cursor, token)) {
        return Operand::function;
    }
    if (scanValue(cursor, token, equations.value)) {
        return Operand::value;
    }
    if (c == '(') {
        ++cursor.at;
        token = readChain(cursor, false);
        return Operand::value;
    }
    return Operand::none;
}

// The operand readers in their order of precedence: the first that takes the
// text reads the operand. Each is tried only where its form can begin. An
// operator follows a value; a prefix function takes the next operand instead.
Operand readOperand(Cursor& cursor, Token& token)
{
    if (scanNumber(cursor, token.value)) {
        return Operand::value;
    }
    // A variable, the usual letter, found without trying the other readers:
    // no keyword can begin with its two characters and no equation call.
    const char c = *cursor.at;
    if (variableLetters.contains(c) && !keywordIndex.rowsFor(c).mayMatchAny(cursor.at[1]) &&
        !mayBeginEquation(cursor.at)) {
        return readVariable(cursor, static_cast<unsigned>(c - 'A'), token) ? Operand::value
                                                                           : Operand::none;
    }
    return readOtherOperand(cursor, token);
}

// Each level of the recursion is bounded in depth and in stack, and spends a
// unit of work; past a bound nothing more is read.
[[gnu::always_inline]] inline bool mayReadOperand()
{
    if (operandDepth > maxOperandDepth || stackPosition() < stackLimit) {
        raiseError(errorSyntax);
        return false;
    }
    return spendWork(1);
}

// At most one sign stands before an operand; whether it is "-".
[[gnu::always_inline]] inline bool readSign(Cursor& cursor)
{
    if (*cursor.at == '-') {
        ++cursor.at;
        return true;
    }
    if (*cursor.at == '+') {
        ++cursor.at;
    }
    return false;
}

// The operand with its sign, and the operator that follows a value. A prefix
// function carries its sign and takes the next operand instead.
[[gnu::always_inline]] inline void readSignedOperand(Cursor& cursor, bool negative, Token& token)
{
    switch (readOperand(cursor, token)) {
        case Operand::value:
            if (lastError == errorNone) {
                // Negated: the product by -1 for every number, and a NaN
                // is refused by the operand check whatever its sign.
                if (negative) {
                    token.value = -token.value;
                }
                scanOperatorInline(cursor, token);
            }
            break;
        case Operand::function:
            token.value = negative ? -1.0 : 1.0;
            break;
        case Operand::none:
            raiseError(errorSyntax);
            token.value = 0.0;
            break;
    }
}

// An operand that is not a number or not below the limit, compared quietly,
// is an invalid input; an error already set stays.
[[gnu::always_inline]] inline void checkOperand(const Token& token)
{
    if (lastError == errorNone && !std::isless(std::fabs(token.value), valueLimit)) {
        lastError = errorInvalidNumber;
    }
}

}  // namespace

// One step of the operator-precedence evaluation: an operand and the operator
// after it, every tighter operator completed first, then the left token's
// operator applied.
Token evaluateOperand(Cursor& cursor, Token left)
{
    DepthGuard depth(operandDepth);
    Token token{0.0, opEnd, 5};
    if (!mayReadOperand()) {
        return token;
    }
    readSignedOperand(cursor, readSign(cursor), token);
    checkOperand(token);
    // A tighter operator, or a prefix function still waiting for its
    // operand, is completed first; equal priorities associate to the left.
    while (lastError == errorNone && (left.priority > token.priority || token.priority == 1)) {
        token = evaluateOperand(cursor, token);
    }
    if (lastError == errorNone) {
        applyOperator(cursor, left, token);
    }
    return token;
}

double evaluateSpan(const char* text, std::size_t length)
{
    // The budget is the top-level evaluation's; a nested one also spends it
    // on copying its text.
    if (evaluateDepth == 0) {
        workSpent = 0;
        stackLimit = lowestStackPosition(stackPosition());
    }
    lastError = errorNone;
    errno = 0;
    if (length > maxTextLength || evaluateDepth >= maxEvaluateDepth) {
        lastError = errorSyntax;
        return HUGE_VAL;
    }
    if (!spendWork(1 + static_cast<long>(length / 8))) {
        return HUGE_VAL;
    }
    DepthGuard depth(evaluateDepth);

    char inlineCopy[inlineCopySize];
    std::unique_ptr<char[]> heapCopy;
    char* copy = inlineCopy;
    if (length + 2 > inlineCopySize) {
        heapCopy.reset(new char[length + 2]);
        copy = heapCopy.get();
    }

    // The copy holds the allowed characters, upper-cased, without blanks; any
    // other character is a syntax error, and nothing is evaluated then.
    copyTable.follow(decimalPoint);
    std::size_t used = 0;
    bool refused = false;
#pragma GCC unroll 4
    for (std::size_t i = 0; i < length; ++i) {
        const CopyTable::Entry& entry = copyTable[text[i]];
        copy[used] = entry.copied;
        used += entry.kept;
        refused |= entry.refused;
    }
    if (refused) {
        raiseError(errorSyntax);
    }
    if (used == 0 || copy[used - 1] != '~') {
        copy[used++] = '~';
    }
    copy[used] = '\0';

    Token left = neutralToken;
    Cursor cursor{copy, false};
    while (lastError == errorNone && left.op != opEnd) {
        left = evaluateOperand(cursor, left);
    }
    return lastError != errorNone ? HUGE_VAL : left.value;
}

}  // namespace engine

double evaluate(const char* text)
{
    return engine::evaluateSpan(text, std::strlen(text));
}

void setDecimalPoint(char c)
{
    engine::decimalPoint = c;
}
