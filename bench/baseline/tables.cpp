#include "tables.h"

#include "internal.h"

namespace engine {

// clang-format off

// Searched from the last row to the first, so that "!=", "<=" and ">=" are
// found before "!", "<" and ">".
const OperatorEntry operatorTable[operatorCount] = {
    {"^",    1, opPower,        2},
    {"!",    1, opFactorial,    2},
    {"!=",   2, opNotEqual,     3},
    {"<",    1, opLess,         3},
    {"<=",   2, opLessEqual,    3},
    {">",    1, opGreater,      3},
    {">=",   2, opGreaterEqual, 3},
    {"*",    1, opMultiply,     3},
    {"/",    1, opDivide,       3},
    {"+",    1, opAdd,          4},
    {"-",    1, opSubtract,     4},
    {"~",    1, opEnd,          5},
    {"==",   2, opEqual,        3},
    {")",    1, opClose,        5},
    {";",    1, opSeparator,    5},
    {"\xFD", 1, opSquare,       2},
    {"\xFB", 1, opRoot,         2},
    {"RT",   2, opRoot,         2},
};

// Searched from the last row to the first, so that "ATAN2EVAL" is found before
// "ATAN", and "COSH", "SINH" and "TANH" before "COS", "SIN" and "TAN".
const KeywordEntry keywordTable[keywordCount] = {
    {"\xFB",      1, opSqrt,      1},
    {"IF",        2, opIf,        1},
    {"RT",        2, opSqrt,      1},
    {"LN",        2, opLn,        1},
    {"ABS",       3, opAbs,       1},
    {"COS",       3, opCos,       1},
    {"EXP",       3, opExp,       1},
    {"LOG",       3, opLog,       1},
    {"SIN",       3, opSin,       1},
    {"TAN",       3, opTan,       1},
    {"ACOS",      4, opAcos,      1},
    {"ASIN",      4, opAsin,      1},
    {"ATAN",      4, opAtan,      1},
    {"COSH",      4, opCosh,      1},
    {"ELSE",      4, opElse,      1},
    {"SINH",      4, opSinh,      1},
    {"SQRT",      4, opSqrt,      1},
    {"TANH",      4, opTanh,      1},
    {"THEN",      4, opThen,      1},
    {"ATAN2EVAL", 9, opAtan2Eval, 1},
};

// Searched from the last row to the first. There is no constant for e.
const ConstantEntry constantTable[constantCount] = {
    {"\x14", 1, pi},
    {"\xE3", 1, pi},
    {"PI",   2, pi},
};

// clang-format on

}  // namespace engine
