// The engine's tests: a fixture that starts every test from the engine's
// start-up state with the floating-point traps on, and the check of one
// evaluation against its expected value or error.
#pragma once

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine.h"
#include "errortexts.h"
#include "fptraps.h"

// One expression and what it must give: the value when error is 0, else the
// error code (the result is then HUGE_VAL and errorText() the code's message).
// A tolerance of 0 asks for the exact value.
struct Case {
    const char* text;
    double value;
    int error;
    double tolerance = 0.0;
};

class EngineTest : public TrappingTest {
protected:
    void SetUp() override
    {
        TrappingTest::SetUp();
        setAngleMode(0);
        setDecimalPoint('.');
        clearEquations();
        storeMemory(0, 0.0);
    }
};

// Evaluates text and checks the outcome; label names the case in a failure
// message (long generated texts pass a short description instead).
inline void checkEvaluation(const char* text, double value, int error, double tolerance,
                            const std::string& label)
{
    const double got = evaluate(text);
    if (error != 0) {
        EXPECT_EQ(got, HUGE_VAL) << label << ": expected error " << error;
        EXPECT_STREQ(errorText(), expectedErrorText(error)) << label;
        return;
    }
    // A NaN must never come out; classify it before any comparison can trap.
    ASSERT_FALSE(std::isnan(got)) << label;
    ASSERT_NE(got, HUGE_VAL) << label << ": failed with \"" << errorText() << "\"";
    EXPECT_STREQ(errorText(), expectedErrorText(0)) << label;
    if (tolerance == 0.0) {
        EXPECT_EQ(got, value) << label;
    } else {
        EXPECT_NEAR(got, value, tolerance) << label;
    }
}

inline void check(const Case& c)
{
    checkEvaluation(c.text, c.value, c.error, c.tolerance, c.text);
}

inline void check(const std::string& text, double value, int error, double tolerance,
                  const std::string& label)
{
    checkEvaluation(text.c_str(), value, error, tolerance, label);
}
