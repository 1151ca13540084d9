// Deep nesting of every kind (equation calls, groups, IF branches, INTEGRATE
// and DERIV) ends in a value or in the syntax error, never by exhausting the
// stack. Each evaluation runs in a child process, on a thread with a stack of
// a given size, so that a crash fails the case instead of ending the tests.
#include <pthread.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "enginetest.h"

namespace {

std::string repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

std::string nest(const std::string& open, int times, const std::string& inner,
                 const std::string& close = ")")
{
    return repeat(open, times) + inner + repeat(close, times);
}

constexpr std::size_t mebibyte = std::size_t{1} << 20;

// What an evaluation gave in the child: its value and message, or that the
// child did not finish (a crash, or no report).
struct Outcome {
    bool finished = false;
    double value = 0.0;
    std::string message;
};

struct Evaluation {
    const char* text;
    double value;
    std::string message;
};

void* evaluateOnThread(void* argument)
{
    auto* evaluation = static_cast<Evaluation*>(argument);
    evaluation->value = evaluate(evaluation->text);
    evaluation->message = errorText();
    return nullptr;
}

// The child writes the value's bytes, then the message, into a pipe and
// exits at once: nothing of the test runner's own state runs in it.
Outcome evaluateInChild(const std::string& text, std::size_t stackSize)
{
    int channel[2];
    if (pipe(channel) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        Evaluation evaluation{text.c_str(), 0.0, {}};
        pthread_attr_t attributes;
        pthread_t thread;
        if (pthread_attr_init(&attributes) != 0 ||
            pthread_attr_setstacksize(&attributes, stackSize) != 0 ||
            pthread_create(&thread, &attributes, evaluateOnThread, &evaluation) != 0 ||
            pthread_join(thread, nullptr) != 0) {
            _exit(2);
        }
        std::string report(sizeof evaluation.value, '\0');
        std::memcpy(report.data(), &evaluation.value, sizeof evaluation.value);
        report += evaluation.message;
        const bool written =
            write(channel[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        _exit(written ? 0 : 3);
    }
    close(channel[1]);
    std::string report;
    char buffer[4096];
    ssize_t got;
    while ((got = read(channel[0], buffer, sizeof buffer)) > 0) {
        report.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        ADD_FAILURE() << "fork or wait failed";
        return {};
    }
    Outcome outcome;
    outcome.finished =
        WIFEXITED(status) && WEXITSTATUS(status) == 0 && report.size() >= sizeof outcome.value;
    if (outcome.finished) {
        std::memcpy(&outcome.value, report.data(), sizeof outcome.value);
        outcome.message = report.substr(sizeof outcome.value);
    } else if (WIFSIGNALED(status)) {
        outcome.message = "ended by signal " + std::to_string(WTERMSIG(status));
    }
    return outcome;
}

struct NestingCase {
    const char* label;
    std::string text;
    std::size_t stackSize;
    double value;
    int error;
    double tolerance = 0.0;
};

class NestingTest : public EngineTest {
protected:
    void SetUp() override
    {
        EngineTest::SetUp();
        addEquation("F", 1, "A");
        addEquation("G", 3, "A+B+C");
        // Self-calling and mutually calling equations, with bodies that nest.
        const std::string deepBody = nest("F(", 15, "E(A)");
        addEquation("E", 1, deepBody.c_str());
        addEquation("P", 1, "Q(A)+1");
        addEquation("Q", 1, "IF(A)THEN P(A) ELSE 0");
        addEquation("R", 2, "INTEGRATE(0;1;1;R(A;A))");
        addEquation("D", 1, "DERIV(1;D(A))");
        addEquation("K", 0, "(((K)))");
    }

    void check(const NestingCase& c)
    {
        SCOPED_TRACE(std::string(c.label) + " (" + std::to_string(c.text.size()) +
                     " characters, a stack of " + std::to_string(c.stackSize / 1024) + " KiB)");
        const Outcome outcome = evaluateInChild(c.text, c.stackSize);
        ASSERT_TRUE(outcome.finished) << outcome.message;
        if (c.error != 0) {
            EXPECT_EQ(outcome.value, HUGE_VAL) << "expected error " << c.error;
            EXPECT_EQ(outcome.message, expectedErrorText(c.error));
            return;
        }
        EXPECT_EQ(outcome.message, expectedErrorText(0));
        if (c.tolerance == 0.0) {
            EXPECT_EQ(outcome.value, c.value);
        } else {
            EXPECT_NEAR(outcome.value, c.value, c.tolerance);
        }
    }
};

// On the 8 MiB stack of the user-interface thread, every nesting within the
// depth bounds gives its value, and every deeper one the syntax error.
TEST_F(NestingTest, EveryKindOfNestingOnAnEightMebibyteStack)
{
    const std::size_t stack = 8 * mebibyte;
    const NestingCase cases[] = {
        {"3800 nested calls", nest("F(", 3800, "1"), stack, 1, 0},
        {"4000 nested calls", nest("F(", 4000, "1"), stack, 1, 0},
        {"5000 nested calls", nest("F(", 5000, "1"), stack, 0, 28},
        {"10000 nested calls", nest("F(", 10000, "1"), stack, 0, 28},
        {"3800 nested calls of three arguments", nest("G(1;1;", 3800, "1"), stack, 7601, 0},
        {"5000 nested calls of three arguments", nest("G(1;1;", 5000, "1"), stack, 0, 28},
        {"calls nested in the last of three arguments and in the first",
         nest("G(", 1900, "1", ";1;1)") + "+" + nest("G(1;1;", 1900, "1"), stack, 7602, 0},
        {"4000 nested groups", nest("(", 4000, "1"), stack, 1, 0},
        {"groups and calls in turn", nest("(F(", 2000, "1", "))"), stack, 1, 0},
        {"groups and calls in turn, too deep", nest("(F(", 2500, "1", "))"), stack, 0, 28},
        {"2000 pending powers", nest("1^(", 2000, "2"), stack, 1, 0},
        {"calls nested in 100 IF branches",
         repeat("IF(0)THEN 0 ELSE ", 100) + nest("F(", 3700, "1"), stack, 1, 0},
        {"too many calls nested in 100 IF branches",
         repeat("IF(0)THEN 0 ELSE ", 100) + nest("F(", 3900, "1"), stack, 0, 28},
        {"an integrand of nested calls", "INTEGRATE(0;1;1;" + nest("F(", 3800, "A") + ")", stack,
         0.5, 0},
        {"256 nested INTEGRATEs around nested calls",
         nest("INTEGRATE(0;1;0.5;", 256, nest("F(", 3000, "1")), stack, 0, 0},
        {"a derivative of nested calls", "DERIV(3;" + nest("F(", 3800, "A\xFD") + ")", stack, 6, 0,
         1e-6},
        {"3600 nested DERIVs spend the work budget", nest("DERIV(1;", 3600, "A"), stack, 0, 3},
        {"an equation whose body nests and calls itself", "E(1)", stack, 0, 28},
        {"the same inside 3000 nested calls", nest("F(", 3000, "E(1)"), stack, 0, 28},
        {"two equations calling each other through IF", "P(1)", stack, 0, 28},
        {"an equation calling itself in its integrand", "R(1;2)", stack, 0, 28},
        {"an equation calling itself in its derivative", "D(1)", stack, 0, 28},
        {"an equation without variables in its own groups", "K", stack, 0, 28},
    };
    for (const NestingCase& c : cases) {
        check(c);
    }
}

// A thread with a smaller stack gets a smaller bound: deep nesting ends in
// the syntax error there too, and ordinary texts still evaluate.
TEST_F(NestingTest, ASmallerStackBoundsTheNestingSooner)
{
    const std::size_t stack = mebibyte / 2;
    const NestingCase cases[] = {
        {"2+3*4", "2+3*4", stack, 14, 0},
        {"100 nested calls", nest("F(", 100, "1"), stack, 1, 0},
        {"3800 nested calls", nest("F(", 3800, "1"), stack, 0, 28},
        {"4000 nested groups", nest("(", 4000, "1"), stack, 0, 28},
        {"an integrand of nested calls", "INTEGRATE(0;1;1;" + nest("F(", 3800, "A") + ")", stack, 0,
         28},
        {"a self-calling equation", "E(1)", stack, 0, 28},
    };
    for (const NestingCase& c : cases) {
        check(c);
    }
}

}  // namespace
