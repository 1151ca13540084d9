// The equations of the equation files of the current directory, read at
// start-up.
#include <sys/stat.h>

#include <string>

#include <gtest/gtest.h>

#include "currentdirectory.h"
#include "equationloading.h"
#include "tempdir.h"
#include "unprivileged.h"

namespace {

// What the loading step hands on, one line per equation:
// file|writable|abbreviation|count|equation.
std::string loaded()
{
    std::string result;
    loadEquationFiles([&](const EquationLine& line, const char* fileName, bool writable) {
        result += std::string(fileName) + "|" + (writable ? "w" : "r") + "|" + line.abbreviation +
                  "|" + std::to_string(line.variableCount) + "|" + line.equation + "\n";
    });
    return result;
}

class EquationLoadingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir.write("a.eqn", "AREA 2 A*B\r\n\nHYP(a;b)\t2\tSQRT(A^2+B^2)\r\n");
        dir.write("B.EQN", "RO 1 A+1\n", 0444);
        dir.write(".eqn", "XXX 1 a\n");
        dir.write("empty.eqn", "\n  \n");
        dir.write("notes.txt", "N 1 A\n");
        dir.write("a.eqn.bak", "OLD 1 A\n");
        mkdir((dir / "d.eqn").c_str(), 0755);
        dir.write("d.eqn/inside.eqn", "IN 1 A\n");
    }

    TempDir dir;
};

TEST_F(EquationLoadingTest, EveryLineOfEveryEquationFileInSearchOrder)
{
    CurrentDirectory here(dir.path());
    EXPECT_EQ(loaded(),
              ".eqn|w|XXX|1|a\n"
              "B.EQN|r|RO|1|A+1\n"
              "a.eqn|w|AREA|2|A*B\n"
              "a.eqn|w|HYP(a;b)|2|SQRT(A^2+B^2)\n");
}

// A file the user may not read is left out; one he may not write gives
// read-only lines, also where it has a write permission bit.
TEST_F(EquationLoadingTest, UnreadableFilesAreSkippedAndUnwritableOnesReadOnly)
{
    dir.write("closed.eqn", "C 1 A\n", 0200);
    dir.write("theirs.eqn", "T 1 A\n", 0464);
    const std::string asUser = runUnprivileged([&] {
        CurrentDirectory here(dir.path());
        return loaded();
    });
    // The other files belong to the tests' user: writable for that user
    // unless it is root and the child another user.
    const std::string own = runningAsRoot() ? "r" : "w";
    EXPECT_EQ(asUser, ".eqn|" + own + "|XXX|1|a\n" + "B.EQN|r|RO|1|A+1\n" + "a.eqn|" + own +
                          "|AREA|2|A*B\n" + "a.eqn|" + own + "|HYP(a;b)|2|SQRT(A^2+B^2)\n" +
                          "theirs.eqn|r|T|1|A\n");
}

TEST(EquationLoading, NoEquationFilesGiveNothing)
{
    TempDir dir;
    dir.write("user.txt", "U 1 A\n");
    CurrentDirectory here(dir.path());
    EXPECT_EQ(loaded(), "");
}

}  // namespace
