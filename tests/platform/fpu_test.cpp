// The program computes with invalid operation, division by zero and
// overflow trapping; the toolkit never does.
#include "os/fpu.h"

#include <gtest/gtest.h>

#include <fenv.h>
#include <csignal>
#include <thread>

// In the sanitizer build: the division test needs the signal itself, which
// AddressSanitizer would otherwise take first and report as its own error.
extern "C" const char* __asan_default_options()
{
    return "handle_sigfpe=0";
}

namespace {

// Checks which floating-point traps are on at the start, inside nested toolkit and program
// sections, and after a change of the control word. The section objects switch the traps when
// constructed and put the previous state back when their scope ends.
constexpr int programTraps = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

TEST(FloatingPoint, TheProcessStartsWithTheProgramsTrapsOn)
{
    EXPECT_EQ(queryFpControlWord(), 0x0322);
    EXPECT_EQ(fegetexcept(), programTraps | FE_UNDERFLOW);
}

TEST(FloatingPoint, ToolkitSectionsHoldEveryTrapOffAndNest)
{
    {
        ToolkitFloatingPoint toolkit;
        EXPECT_EQ(fegetexcept(), 0);
        {
            ProgramFloatingPoint program;
            EXPECT_EQ(fegetexcept(), programTraps | FE_UNDERFLOW);
            ToolkitFloatingPoint inner;
            EXPECT_EQ(fegetexcept(), 0);
        }
        EXPECT_EQ(fegetexcept(), 0);
        volatile double zero = 0.0;
        volatile double infinite = 1.0 / zero;  // no trap while the toolkit runs
        EXPECT_TRUE(infinite > 1e308);
    }
    EXPECT_EQ(fegetexcept(), programTraps | FE_UNDERFLOW);
}

TEST(FloatingPoint, MaskingUnderflowKeepsTheOtherTraps)
{
    loadFpControlWord(queryFpControlWord() | 0x10);
    EXPECT_EQ(queryFpControlWord(), 0x0332);
    EXPECT_EQ(fegetexcept(), programTraps);
    // Volatile keeps the compiler from working out the product beforehand.
    volatile double tiny = 1e-300;
    volatile double underflow = tiny * tiny;
    EXPECT_EQ(underflow, 0.0);
    // The control word outlives the test, so it is put back for those that follow in this process.
    loadFpControlWord(0x0322);
}

// The word belongs to the thread: the user-interface thread masks
// underflow once the window is built, while the splash thread, started
// before, runs on with the start-up word.
TEST(FloatingPoint, AWordLoadedOnOneThreadLeavesTheOthersTheirs)
{
    loadFpControlWord(0x0332);
    unsigned short started = 0, loadedThere = 0;
    int trapsThere = 0;
    std::thread other([&] {
        started = queryFpControlWord();
        ProgramFloatingPoint program;
        trapsThere = fegetexcept();
        loadFpControlWord(0x033F);
        loadedThere = queryFpControlWord();
    });
    other.join();
    EXPECT_EQ(started, 0x0322) << "a new thread starts with the start-up word";
    EXPECT_EQ(trapsThere, programTraps | FE_UNDERFLOW);
    EXPECT_EQ(loadedThere, 0x033F);
    EXPECT_EQ(queryFpControlWord(), 0x0332) << "this thread's word, as it loaded it";
    EXPECT_EQ(fegetexcept(), programTraps);
    loadFpControlWord(0x0322);
}

TEST(FloatingPoint, ADivisionByZeroEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The exit with 0 is reached only if the division does not trap, and then fails the test.
    EXPECT_EXIT(
        {
            volatile double zero = 0.0;
            volatile double result = 1.0 / zero;
            (void)result;
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGFPE), "");
}

}  // namespace
