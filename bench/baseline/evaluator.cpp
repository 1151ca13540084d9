// The evaluator: the working copy of a text, the readers of numbers, keywords,
// constants, variables and operators, and the operator-precedence loop.
#include <locale.h>
#include <cerrno>
#include <cfenv>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>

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
// The number reader collects at most this many characters; a longer number
// is an invalid numeric input.
constexpr std::size_t maxNumberLength = 2047;
// Every pending operator, group and prefix function adds a level of
// recursion, and so does every nested evaluation (IF branches, equation
// bodies): both are bounded so that no input exhausts the stack. A
// self-calling equation ends with the syntax error.
constexpr int maxOperandDepth = 4096;
constexpr int maxEvaluateDepth = 256;
// Short texts, the usual case, are copied on the stack.
constexpr std::size_t inlineCopySize = 256;

const FirstCharacterIndex operatorIndex(operatorTable);
const FirstCharacterIndex keywordIndex(keywordTable);
const FirstCharacterIndex constantIndex(constantTable);

int operandDepth = 0;
int evaluateDepth = 0;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isDecimalPoint(char c)
{
    // A NUL decimal point would take the end of the text for a number.
    return c != '\0' && c == decimalPoint;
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

// Only the rare out-of-range numbers get here: they convert to 0 or to
// HUGE_VAL, which the operand check refuses. The conversion's overflow must
// not trap, and its report must not stay in errno.
double convertOutOfRange(const char* number)
{
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const int savedErrno = errno;
    std::fenv_t saved;
    std::feholdexcept(&saved);
    const double value = strtod_l(number, nullptr, cLocale);
    std::fesetenv(&saved);
    errno = savedErrno;
    return value;
}

// Turns the characters of a number into the nearest double: `pointAt` is
// where the decimal point stands, if anywhere, and a dummy operand's first
// character reads as "1". The conversion leaves errno alone, so that the math
// reports are the only ones there. Kept out of the reader, whose frame then
// stays small however deep the evaluation recurses.
[[gnu::noinline]] double convertNumber(const char* start, std::size_t length, const char* pointAt,
                                       bool dummy)
{
    char number[maxNumberLength + 1];
    for (std::size_t i = 0; i < length; ++i) {
        number[i] = start + i == pointAt ? '.' : start[i];
    }
    if (dummy) {
        number[0] = '1';
    }
    double value = 0.0;
    const auto [end, error] = std::from_chars(number, number + length, value);
    (void)end;
    if (error == std::errc::result_out_of_range) {
        number[length] = '\0';
        return convertOutOfRange(number);
    }
    // A lone decimal point, with or without an exponent, has no digits: 0.
    return error == std::errc() ? value : 0.0;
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

bool scanNumber(Cursor& cursor, double& value)
{
    const char* const start = cursor.at;
    const bool dummy = cursor.dummyOperand;
    if (!dummy && !isDigit(*start) && !isDecimalPoint(*start)) {
        return false;
    }
    // The digits, the decimal point, the digits, then "E" with a sign or a
    // digit and the exponent's digits. A whole number of up to 19 digits, the
    // usual case, is converted on the way.
    const char* p = start;
    std::uint64_t whole = 0;
    int digits = 0;
    if (dummy) {
        // The "!" or "\xFD" at the cursor reads as the digit 1.
        whole = 1;
        digits = 1;
        ++p;
        cursor.dummyOperand = false;
    }
    while (isDigit(*p)) {
        whole = whole * 10 + static_cast<std::uint64_t>(*p - '0');
        ++digits;
        ++p;
    }
    const char* pointAt = nullptr;
    if (isDecimalPoint(*p)) {
        pointAt = p++;
        while (isDigit(*p)) {
            ++p;
        }
    }
    bool exponent = false;
    if (*p == 'E' && (p[1] == '-' || p[1] == '+' || isDigit(p[1]))) {
        exponent = true;
        p += 2;
        while (isDigit(*p)) {
            ++p;
        }
    }
    cursor.at = p;

    if (pointAt == nullptr && !exponent && digits <= 19) {
        value = static_cast<double>(whole);
        return true;
    }
    const std::size_t length = static_cast<std::size_t>(p - start);
    if (length > maxNumberLength) {
        raiseError(errorInvalidNumber);
        value = 0.0;
        return true;
    }
    value = convertNumber(start, length, pointAt, dummy);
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
            token.op = keyword.op;
            token.priority = keyword.priority;
            cursor.at += keyword.length;
            return true;
        }
    }
    return false;
}

bool scanValue(Cursor& cursor, Token& token)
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
    if (mayBeginEquation(*cursor.at) && scanEquationValue(cursor, token)) {
        return true;
    }
    const char letter = *cursor.at;
    if (letter >= 'A' && letter <= 'Z' && letter - 'A' < currentVariableCount) {
        token.value = currentVariables[letter - 'A'];
        ++cursor.at;
        return true;
    }
    return false;
}

}  // namespace

void scanOperator(Cursor& cursor, Token& token)
{
    const FirstCharacterIndex::Rows& rows = operatorIndex.rowsFor(*cursor.at);
    for (int i = 0; i < rows.count; ++i) {
        const OperatorEntry& entry = operatorTable[rows.row[i]];
        if (restMatches(cursor.at, entry.name, entry.length)) {
            token.op = entry.op;
            token.priority = entry.priority;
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
    token.op = opMultiply;
    token.priority = 3;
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

Token evaluateOperand(Cursor& cursor, Token left)
{
    DepthGuard depth(operandDepth);
    Token token{0.0, opEnd, 5};
    if (operandDepth > maxOperandDepth) {
        raiseError(errorSyntax);
        return token;
    }
    if (!spendWork(1)) {
        return token;
    }

    double sign = 1.0;
    if (*cursor.at == '-') {
        sign = -1.0;
        ++cursor.at;
    } else if (*cursor.at == '+') {
        ++cursor.at;
    }

    // The readers in their order of precedence; each is tried only where its
    // form can begin.
    const char c = *cursor.at;
    bool operatorFollows = true;
    if (cursor.dummyOperand || isDigit(c) || isDecimalPoint(c)) {
        scanNumber(cursor, token.value);
    } else if (c == integrateName[0] && integrate(cursor, token)) {
    } else if (c == derivativeName[0] && derivative(cursor, token)) {
    } else if (mayBeginEquation(c) && callEquation(cursor, token)) {
    } else if (scanFunction(cursor, token)) {
        // A prefix function carries its sign and takes the next operand.
        token.value = sign;
        operatorFollows = false;
    } else if (scanValue(cursor, token)) {
    } else if (c == '(') {
        ++cursor.at;
        token = readChain(cursor, false);
    } else {
        raiseError(errorSyntax);
        token.value = 0.0;
        operatorFollows = false;
    }

    if (operatorFollows && lastError == errorNone) {
        token.value *= sign;
        scanOperator(cursor, token);
    }
    if (lastError == errorNone &&
        (std::isnan(token.value) || !(std::fabs(token.value) < valueLimit))) {
        lastError = errorInvalidNumber;
    }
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
    std::size_t used = 0;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = upperCase(text[i]);
        if (isAllowedCharacter(static_cast<unsigned char>(c)) || isDecimalPoint(c)) {
            copy[used++] = c;
        } else if (c != ' ') {
            raiseError(errorSyntax);
        }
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
