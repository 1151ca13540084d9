// A fixture whose tests run with the invalid-operation, division-by-zero and
// overflow traps enabled, as the calculator runs: a computation the engine
// failed to guard kills the test with SIGFPE instead of passing silently.
#pragma once

#include <cfenv>

#include <gtest/gtest.h>

class TrappingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::feclearexcept(FE_ALL_EXCEPT);
        feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    }
    void TearDown() override
    {
        fedisableexcept(FE_ALL_EXCEPT);
        std::feclearexcept(FE_ALL_EXCEPT);
    }
};
