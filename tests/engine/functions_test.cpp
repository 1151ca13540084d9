// The function keywords in the three angle modes, and IF ... THEN ... ELSE.
#include <cmath>
#include <numbers>

#include "enginetest.h"

namespace {

using std::numbers::pi;

// Tests that call ATAN2 must run addAtan2() first, because that name is an equation and not a
// keyword.
class FunctionsTest : public EngineTest {
protected:
    // The two-value arc tangent as the equation library hands it over.
    void addAtan2() { addEquation("ATAN2", 2, "ATAN2EVAL(0)"); }
};

// No angle mode is set here, so these cases rely on the fixture starting in degrees.
TEST_F(FunctionsTest, TrigonometryInDegrees)
{
    // SIN 180 and COS 90 are not zero because a double holds pi slightly too small, and the
    // remainder shows. TAN 90 is the reciprocal of that remainder, 1/6.12e-17 = 1.63e16, hence its
    // wide absolute tolerance.
    const Case cases[] = {
        // Computed in extended precision and rounded once, these are exact.
        {"SIN 30", 0.5, 0},
        {"-SIN 30", -0.5, 0},
        {"SIN 90", 1, 0},
        {"ASIN 1", 90, 0},
        {"ACOS -1", 180, 0},
        {"ATAN 1", 45, 0},
        {"ACOS 1", 0, 0},
        {"COS 0", 1, 0},
        {"SIN 180", 1.2246467991473532e-16, 0, 1e-20},
        {"COS 90", 6.123233995736766e-17, 0, 1e-20},
        {"TAN 90", 1.633123935319537e16, 0, 1e12},
        {"COS 60", 0.5, 0, 1e-15},
        {"TAN 45", 1, 0, 1e-15},
        {"ASIN 0.5", 30, 0, 1e-13},
        {"ASIN -1", -90, 0, 1e-13},
        {"ACOS 0", 90, 0, 1e-13},
        {"ATAN -1", -45, 0, 1e-13},
        {"ATAN 1E300", 90, 0, 1e-13},
        {"ASIN 1.5", 0, 14},
        {"ASIN -1.0001", 0, 14},
        {"ACOS 2", 0, 15},
        {"ACOS -2", 0, 15},
        {"SIN 1E21", 0, 11},
        {"-SIN 1E21", 0, 11},
        {"COS 1E21", 0, 12},
        {"TAN 1E21", 0, 13},
        {"SIN 5.5E20", 0, 11},  // 9.6e18 radians
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// SIN 90 tells the modes apart: it is 0.894 for 90 radians but 1 for 90 degrees. The refused 1E19
// lies just above 2^63, about 9.22e18.
TEST_F(FunctionsTest, TrigonometryInRadians)
{
    // An assertion rather than an expectation, because in the wrong mode every case below would
    // fail for a misleading reason.
    ASSERT_EQ(setAngleMode(1), 0);
    const Case cases[] = {
        {"SIN 1", 0.8414709848078965, 0, 1e-15},
        {"SIN 90", 0.8939966636005579, 0, 1e-15},
        {"COS PI", -1, 0, 1e-15},
        {"ASIN 1", pi / 2, 0, 1e-15},
        {"ATAN 1", pi / 4, 0, 1e-15},
        {"ACOS -1", pi, 0, 1e-15},
        {"SIN 1E19", 0, 11},
        {"COS -1E19", 0, 12},
        {"TAN 1E19", 0, 13},
        {"ASIN 2", 0, 14},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// Mode 2 counts 200 units to a half turn, so a right angle is 100 and the arc tangent of 1 is 50.
TEST_F(FunctionsTest, TrigonometryInGrads)
{
    ASSERT_EQ(setAngleMode(2), 0);
    const Case cases[] = {
        {"SIN 100", 1, 0},        {"ASIN 1", 100, 0},        {"COS 200", -1, 0, 1e-15},
        {"ATAN 1", 50, 0, 1e-13}, {"ACOS 0", 100, 0, 1e-13}, {"SIN 6E20", 0, 11},  // 9.4e18 radians
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// An argument is refused only from 2^63 radians on, whatever unit it is given in.
TEST_F(FunctionsTest, LargeAnglesBelowTheReductionLimit)
{
    // There is no expected value, since the test only asks that the angle is accepted and the
    // result is plausible.
    struct Angle {
        AngleMode mode;
        const char* text;
    };
    // Each angle stays a little under 2^63 radians: 5E20 degrees are 8.7e18 and 5.5E20 grads are
    // 8.6e18. The same 5.5E20 in degrees is refused in TrigonometryInDegrees.
    const Angle angles[] = {
        {0, "SIN 5E20"}, {0, "COS 5E20"}, {1, "SIN 9E18"}, {1, "TAN 9E18"}, {2, "SIN 5.5E20"},
    };
    for (const Angle& a : angles) {
        ASSERT_EQ(setAngleMode(a.mode), 0);
        // A failed evaluation returns HUGE_VAL, so that value has to be ruled out before the
        // result is used as a number.
        const double value = evaluate(a.text);
        ASSERT_NE(value, HUGE_VAL) << a.text << " in mode " << int(a.mode) << ": " << errorText();
        // The first letter singles out TAN, whose values are not limited to the range from -1 to
        // 1.
        if (a.text[0] != 'T') {
            EXPECT_LE(std::fabs(value), 1.0) << a.text;
        }
    }
}

// The limit lies between 710 and 711: half of e^710 is 1.1e308 and still fits a double, while half
// of e^711 is 3.0e308 and does not. TANH levels off at 1 instead, so large arguments are no error.
TEST_F(FunctionsTest, Hyperbolic)
{
    const Case cases[] = {
        {"SINH 0", 0, 0},
        {"COSH 0", 1, 0},
        {"SINH 1", 1.1752011936438014, 0, 1e-15},
        {"-SINH 1", -1.1752011936438014, 0, 1e-15},
        {"COSH 1", 1.5430806348152437, 0, 1e-15},
        {"TANH 0.5", 0.46211715726000974, 0, 1e-16},
        {"TANH 1000", 1, 0},
        {"TANH -1000", -1, 0},
        {"-SINH 710", -1.1169973830808557e308, 0, 1e295},
        {"SINH 711", 0, 17},
        {"SINH -711", 0, 17},
        {"COSH 711", 0, 18},
        {"COSH -711", 0, 18},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// Two different limits are met here. EXP 710 exceeds the double range and fails in the function
// itself with 20, while EXP 709 is 8.2e307 and fails only afterwards with 1. Scaled by 0.1 it
// passes. For LN and LOG a negative zero counts as zero, not as a negative number.
TEST_F(FunctionsTest, ExponentialAndLogarithms)
{
    const Case cases[] = {
        {"EXP 0", 1, 0},
        {"EXP 1", std::numbers::e, 0, 1e-15},
        {"EXP -800", 0, 0},
        {"EXP 710", 0, 20},
        // A result above 2e307 fails where it is added to the chain's neutral 0.
        {"EXP 709", 0, 1},
        {"-EXP 709", -8.218407461554972e307, 0, 1e294},
        {"0.1*EXP 709", 8.218407461554972e306, 0, 1e293},
        {"LN 1", 0, 0},
        {"LN 2", std::numbers::ln2, 0, 1e-16},
        {"LN EXP 2", 2, 0, 1e-15},
        {"LN 0", 0, 21},
        {"LN -0", 0, 21},
        {"LN -1", 0, 22},
        {"LOG 1", 0, 0},
        {"LOG 1000", 3, 0, 1e-15},
        {"LOG 0.01", -2, 0, 1e-15},
        {"LOG 0", 0, 23},
        {"LOG -0", 0, 23},
        {"LOG -1", 0, 24},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(FunctionsTest, RootAndAbsoluteValue)
{
    // The literal is split after \xFB where a digit follows, because a hexadecimal escape would
    // otherwise take the 9 as part of itself. Before "-" no split is needed.
    const Case cases[] = {
        {"\xFB"
         "9",
         3, 0},
        {"RT 9", 3, 0},
        {"RT9", 3, 0},
        {"SQRT 9", 3, 0},
        {"SQRT(9)", 3, 0},
        {"-\xFB"
         "9",
         -3, 0},
        {"SQRT 0", 0, 0},
        {"SQRT -0", 0, 0},
        {"SQRT 2", std::numbers::sqrt2, 0, 1e-16},
        {"SQRT -4", 0, 25},
        {"\xFB-4", 0, 25},
        {"RT -4", 0, 25},
        {"ABS -3", 3, 0},
        {"ABS 3", 3, 0},
        {"-ABS 3", -3, 0},
        {"ABS(2-5)", 3, 0},
        // THEN and ELSE pass their operand on and ignore the sign.
        {"THEN 5", 5, 0},
        {"-ELSE 5", 5, 0},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// Any condition other than zero selects THEN, so 0.5 does and -0 does not. A sign before IF is
// dropped, but a factor applies to the whole branch: 2*IF(0)THEN 1 ELSE 3+4 is 2*7 = 14. An IF
// inside a THEN branch fails because the outer IF claims the first ELSE, leaving the inner one
// without any.
TEST_F(FunctionsTest, IfThenElse)
{
    const Case cases[] = {
        {"IF(1>2)THEN 5 ELSE 6", 6, 0},
        {"IF(2>1)THEN 5 ELSE 6", 5, 0},
        {"IF(1)THEN5ELSE6", 5, 0},
        {"IF(0.5)THEN 1 ELSE 2", 1, 0},
        {"IF(-0)THEN 1 ELSE 2", 2, 0},
        {"-IF(1)THEN 2 ELSE 3", 2, 0},
        {"IF(2>1)THEN 2*3 ELSE 4", 6, 0},
        // IF ends the text it stands in: what follows ELSE belongs to its branch.
        {"2*IF(0)THEN 1 ELSE 3+4", 14, 0},
        {"IF(1)THEN 2 ELSE 4+5", 2, 0},
        {"IF(0)THEN 2 ELSE 4+5", 9, 0},
        {"3+IF(2>1)THEN 2 ELSE 4", 5, 0},
        {"(IF(1)THEN 2 ELSE 3)", 0, 28},
        {"IF(0)THEN 1 ELSE IF(1)THEN 2 ELSE 3", 2, 0},
        {"IF(1)THEN IF(0)THEN 5 ELSE 6 ELSE 7", 0, 28},
        {"IF(1)THEN 5", 0, 28},
        {"IF(1)ELSE 5 THEN 6", 0, 28},
        {"IF(0)ELSE 5", 0, 28},
        // The first ELSE, THEN and end marker after the condition, whatever
        // their order otherwise, and also inside longer names.
        {"IF(1)THEN 2~ELSE 3", 2, 0},
        {"IF(0)THEN 2~ELSE 3", 3, 0},
        {"IF(0)THEN~ELSE 3", 3, 0},
        {"IF(1)THEN 2 ELSE 3~4", 2, 0},
        {"IF(1)THEN 2 ELSEWHERE", 2, 0},
        {"IF(1)THEN 2 ELS ELSE 3", 2, 0},
        // Only the branch taken is evaluated, and its error is the IF's.
        {"IF(1/0)THEN 1 ELSE 2", 0, 4},
        {"IF(1)THEN 1/0 ELSE 2", 0, 4},
        {"IF(0)THEN 1/0 ELSE 2", 2, 0},
        {"IF(0)THEN 1 ELSE LN 0", 0, 21},
        {"IF(1)THEN 1 ELSE LN 0", 1, 0},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// The first argument is the ordinate and the second the abscissa: (1;-1) gives 135, where the
// reverse order would give -45. Both being zero is an error of its own, and a wrong number of
// arguments is 29.
TEST_F(FunctionsTest, ArcTangentOfTwoValues)
{
    addAtan2();
    const Case degrees[] = {
        {"ATAN2(1;1)", 45, 0, 1e-13},
        {"ATAN2(1;-1)", 135, 0, 1e-13},
        {"ATAN2(-1;-1)", -135, 0, 1e-13},
        {"ATAN2(0;-1)", 180, 0, 1e-13},
        {"ATAN2(0;1)", 0, 0},
        {"-ATAN2(1;1)", -45, 0, 1e-13},
        {"ATAN2(0;0)", 0, 16},
        {"ATAN2(1)", 0, 29},
        {"ATAN2(1;2;3)", 0, 29},
    };
    for (const Case& c : degrees) {
        check(c);
    }
    // The equation added above stays in place while the mode changes, so the same call is read in
    // each unit: ATAN2(1;1) is 45 degrees and 50 grads.
    ASSERT_EQ(setAngleMode(1), 0);
    check({"ATAN2(1;0)", pi / 2, 0, 1e-15});
    ASSERT_EQ(setAngleMode(2), 0);
    check({"ATAN2(1;1)", 50, 0, 1e-13});
}

}  // namespace
