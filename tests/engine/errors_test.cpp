// The error messages, the angle mode and the memory register.
#include <cmath>

#include "enginetest.h"

namespace {

// Runs before anything has changed the engine (each test is its own process
// under CTest, and this one comes first in the program).
class StartUpStateTest : public TrappingTest {};

TEST_F(StartUpStateTest, EngineStartsEmpty)
{
    EXPECT_STREQ(errorText(), "No Errors");
    EXPECT_EQ(recallMemory(0), 0.0);
    EXPECT_EQ(evaluate("SIN 90"), 1.0);     // degrees
    EXPECT_EQ(evaluate("1.5"), 1.5);        // "." is the decimal point
    EXPECT_EQ(evaluate("F(2)"), HUGE_VAL);  // no equations
    EXPECT_STREQ(errorText(), expectedErrorText(28));
}

class ErrorsTest : public EngineTest {};

// One evaluation that raises each code that an expression can reach; the
// message must match byte for byte.
TEST_F(ErrorsTest, EveryReachableCodeHasItsMessage)
{
    addEquation("ATAN2", 2, "ATAN2EVAL(0)");
    struct Raise {
        int code;
        const char* text;
    };
    const Raise raises[] = {
        {1, "1E307+1E307"},
        {3, "2E307"},
        {4, "1/0"},
        {5, "0^0"},
        {6, "10^400"},
        {7,
         "0\xFB"
         "5"},
        {8, "3\xFB-8"},
        {9,
         "0.001\xFB"
         "10"},
        {10, "171!"},
        {11, "SIN 1E21"},
        {12, "COS 1E21"},
        {13, "TAN 1E21"},
        {14, "ASIN 1.5"},
        {15, "ACOS 2"},
        {16, "ATAN2(0;0)"},
        {17, "SINH 711"},
        {18, "COSH 711"},
        {20, "EXP 710"},
        {21, "LN 0"},
        {22, "LN -1"},
        {23, "LOG 0"},
        {24, "LOG -1"},
        {25, "SQRT -4"},
        {27, "1E200\xFD"},
        {28, "2=2"},
        {29, "ATAN2(1)"},
    };
    for (const Raise& r : raises) {
        EXPECT_EQ(evaluate(r.text), HUGE_VAL) << r.text;
        EXPECT_STREQ(errorText(), expectedErrorText(r.code)) << r.text;
    }
}

TEST_F(ErrorsTest, NoErrorAfterSuccess)
{
    EXPECT_EQ(evaluate("1/0"), HUGE_VAL);
    EXPECT_STREQ(errorText(), expectedErrorText(4));
    // Reading the message does not clear the code.
    EXPECT_STREQ(errorText(), expectedErrorText(4));
    EXPECT_EQ(evaluate("1+1"), 2);
    EXPECT_STREQ(errorText(), "No Errors");
}

TEST_F(ErrorsTest, FirstErrorIsReported)
{
    const Case cases[] = {
        {"1/0*10^400", 0, 4}, {"10^400*(1/0)", 0, 6}, {"1/0+LN 0", 0, 4},
        {"LN 0+1/0", 0, 21},  {"(10^400)+1/0", 0, 6}, {"2E307+1/0", 0, 3},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(ErrorsTest, AngleModeIsTakenOrRefused)
{
    EXPECT_EQ(setAngleMode(3), 1);
    EXPECT_EQ(evaluate("SIN 90"), 1.0);  // still degrees
    EXPECT_EQ(setAngleMode(255), 1);
    EXPECT_EQ(evaluate("SIN 90"), 1.0);

    EXPECT_EQ(setAngleMode(1), 0);
    EXPECT_NEAR(evaluate("SIN 90"), 0.8939966636005579, 1e-15);
    // A refused mode leaves radians in force, it does not return to degrees.
    EXPECT_EQ(setAngleMode(3), 1);
    EXPECT_NEAR(evaluate("SIN 90"), 0.8939966636005579, 1e-15);

    EXPECT_EQ(setAngleMode(2), 0);
    EXPECT_EQ(evaluate("SIN 100"), 1.0);
    EXPECT_EQ(setAngleMode(0), 0);
    EXPECT_EQ(evaluate("SIN 30"), 0.5);
}

TEST_F(ErrorsTest, MemoryRegister)
{
    EXPECT_EQ(storeMemory(0, 5.0), 0);
    EXPECT_EQ(recallMemory(0), 5.0);
    EXPECT_EQ(storeMemory(1, 7.0), 1);
    EXPECT_EQ(storeMemory(-1, 7.0), 1);
    EXPECT_EQ(storeMemory(32767, 7.0), 1);
    EXPECT_EQ(recallMemory(0), 5.0);
    EXPECT_EQ(recallMemory(-1), HUGE_VAL);
    EXPECT_EQ(recallMemory(1), HUGE_VAL);
    EXPECT_EQ(recallMemory(-32768), HUGE_VAL);
    EXPECT_EQ(storeMemory(0, -2.5e-300), 0);
    EXPECT_EQ(recallMemory(0), -2.5e-300);
    // No expression reads or changes the register.
    EXPECT_EQ(evaluate("2*3"), 6);
    EXPECT_EQ(recallMemory(0), -2.5e-300);
}

}  // namespace
