// Reading an expression: characters, numbers, operator priorities, signs, the
// dummy operand of "!" and "²", groups, separators and the end marker.
#include <cerrno>
#include <cmath>
#include <numbers>

#include "enginetest.h"

namespace {

using std::numbers::pi;

class EvaluatorTest : public EngineTest {};

TEST_F(EvaluatorTest, Characters)
{
    const Case cases[] = {
        {"", 0, 28},
        {"   ", 0, 28},
        {"2 3", 23, 0},
        {"1 000 000", 1e6, 0},
        {"S I N 30", 0.5, 0},
        {"pi", pi, 0},
        {"PI", pi, 0},
        {"\xE3", pi, 0},
        {"\x14", pi, 0},
        {"sin 30", 0.5, 0},
        // A character that is not allowed stops the evaluation before anything is
        // computed, so the division by zero is never reached.
        {"2#3", 0, 28},
        {"1/0#", 0, 28},
        {"2\x82", 0, 28},  // an accented letter is not upper-cased into A to Z
        {"2\t3", 0, 28},   // only the blank is dropped
        {"2,5", 0, 28},    // "," is no character of an expression while "." is the point
        {"X", 0, 28},
        {"2X", 0, 28},
        {"PIX", 0, 28},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(EvaluatorTest, Numbers)
{
    const Case cases[] = {
        {"1.5E-3", 1.5e-3, 0},
        {".5", 0.5, 0},
        {"1.", 1, 0},
        {"1.E+8", 1e8, 0},
        {".", 0, 0},
        {"1.2.3", 0.36, 0, 1e-15},
        {"1E3", 1000, 0},
        {"1e3", 1000, 0},
        {"1E+3", 1000, 0},
        {"25E-1", 2.5, 0},
        {"1E307", 1e307, 0},
        {"2E307", 0, 3},
        {"1.9999E307", 1.9999e307, 0},
        {"1E400", 0, 3},
        {"1E-400", 0, 0},
        // An "E" that no sign or digit follows ends the number.
        {"2EXP 1", 2 * std::numbers::e, 0, 1e-15},
        {"1E", 0, 28},
        {"0.1", 0.1, 0},
        {"123456789012345678", 123456789012345678.0, 0},
        // Whole numbers of 19 digits and more: the longer ones do not fit 64 bits
        // and must not wrap around.
        {"1234567890123456789", 1234567890123456789.0, 0},
        {"9999999999999999999", 9999999999999999999.0, 0},
        {"18446744073709551617", 18446744073709551617.0, 0},
        {"00000000000000000000001", 1, 0},
        {"12345678901234567890.5", 12345678901234567890.5, 0},
        {"7E2+1", 701, 0},
        {"3.+1", 4, 0},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// Each math call sees only its own report: neither an earlier caller nor the
// conversion of a number (which underflows here) leaves one behind.
TEST_F(EvaluatorTest, MathCallsSeeOnlyTheirOwnReport)
{
    errno = ERANGE;
    check({"2^2", 4, 0});
    errno = EDOM;
    check(
        {"3\xFB"
         "8",
         2, 0});
    const Case cases[] = {
        {"2^1E-400", 1, 0},   {"2^1E-320", 1, 0},    {"SIN 1E-400", 0, 0},
        {"EXP 1E-320", 1, 0}, {"10^-400+2^2", 4, 0}, {"EXP -800+2^2", 4, 0},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(EvaluatorTest, PrioritiesAndAssociativity)
{
    const Case cases[] = {
        {"2^3^2", 64, 0},
        {"8-3-2", 3, 0},
        {"8/2/2", 2, 0},
        {"12/3*2", 8, 0},
        {"2+3*4", 14, 0},
        {"(2+3)*4", 20, 0},
        {"2*3^2", 18, 0},
        {"1+2<4", 2, 0},
        {"2*3<7", 1, 0},
        {"2+3==5", 2, 0},
        {"2*3==6", 1, 0},
        {"1<2<3", 1, 0},
        {"3>2>1", 0, 0},
        {"SIN 30+1", 1.5, 0},
        {"SIN 30*2", 1, 0},
        {"SIN 2^3", std::pow(std::sin(2 * pi / 180), 3), 0, 1e-18},
        {"\xFB"
         "4^3",
         8, 0},
        {"SQRT SQRT 16", 2, 0},
        {"2SIN 30", 1, 0},
        {"SIN30", 0.5, 0},
        // Adjacent operands multiply, as tightly as "/".
        {"2PI", 2 * pi, 0},
        {"1/2PI", pi / 2, 0},
        {"PI2", 2 * pi, 0},
        {"(2)(3)", 6, 0},
        {"2(3)", 6, 0},
        {"2(3)4", 24, 0},
        {"6/2(3)", 9, 0},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(EvaluatorTest, Signs)
{
    const Case cases[] = {
        {"-2^2", 4, 0},    {"0-2^2", -4, 0}, {"--3", 0, 28},       {"+-3", 0, 28},  {"-+3", 0, 28},
        {"2--3", 5, 0},    {"2*-3", -6, 0},  {"2^-1", 0.5, 0},     {"+3", 3, 0},    {"-3", -3, 0},
        {"-(2+3)", -5, 0}, {"-PI", -pi, 0},  {"-SIN 30", -0.5, 0}, {"2*/3", 0, 28}, {"2+", 0, 28},
        {"2-", 0, 28},     {"*2", 0, 28},    {"=", 0, 28},         {"2=2", 0, 28},  {"2==2", 1, 0},
        {"SIN", 0, 28},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// "!" and "²" take a dummy right operand read as if the operator were the digit
// "1", so digits, a point and an exponent that follow it belong to the dummy.
TEST_F(EvaluatorTest, DummyOperandOfFactorialAndSquare)
{
    const Case cases[] = {
        {"5!", 120, 0},
        {"5!3", 120, 0},
        {"3!.5", 6, 0},
        {"3\xFD"
         "2",
         9, 0},
        {"3\xFD", 9, 0},
        {"3\xFD+1", 10, 0},
        {"2\xFD\xFD", 16, 0},
        {"5!(2)", 240, 0},
        {"5!-3", 117, 0},
        {"5!=3", 1, 0},
        {"3!!", 720, 0},
        {"2+3!", 8, 0},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(EvaluatorTest, GroupsSeparatorsAndEndMarker)
{
    const Case cases[] = {
        {"((2))", 2, 0},
        {"(2", 0, 28},
        {"(2+3", 0, 28},
        {"2)", 0, 28},
        {")", 0, 28},
        {"()", 0, 28},
        {"2)3", 3, 0},
        {"2;3", 3, 0},
        {"(1;2)", 2, 0},
        {"(1;2)*5", 10, 0},
        {"2~3", 2, 0},
        {"2~", 2, 0},
        {"2~)", 2, 0},
        {"(2~3)", 3, 0},
        {"~", 0, 28},
        // The first error is the one reported, inside a group as outside.
        {"(10^400)", 0, 6},
        {"10^400", 0, 6},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(EvaluatorTest, NationalDecimalPoint)
{
    setDecimalPoint(',');
    const Case cases[] = {
        {"1,5", 1.5, 0}, {",5", 0.5, 0}, {"1,5E2", 150, 0},  {"1,2,3", 0.36, 0, 1e-15},
        {"1.5", 0, 28},  {"2;3", 3, 0},  {"-1,25*4", -5, 0},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(EvaluatorTest, ErrorDoesNotOutliveItsEvaluation)
{
    EXPECT_EQ(evaluate("1/0"), HUGE_VAL);
    EXPECT_EQ(evaluate("2+2"), 4);
    EXPECT_STREQ(errorText(), expectedErrorText(0));
}

}  // namespace
