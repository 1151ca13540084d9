// The engine's own bounds: text and number length, nesting, argument lists,
// the work of one evaluation, and the guarded sums of INTEGRATE and DERIV.
#include <cstdint>
#include <string>

#include "enginetest.h"
#include "internal.h"

namespace {

class LimitsTest : public EngineTest {};

std::string repeat(const std::string& piece, int times)
{
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

// "1;2;...;count"
std::string argumentList(int count)
{
    std::string text = "1";
    for (int i = 2; i <= count; ++i) {
        text += ";" + std::to_string(i);
    }
    return text;
}

TEST_F(LimitsTest, TextLength)
{
    const std::string longest = "1" + repeat("+1", 16383);
    ASSERT_EQ(longest.size(), 32767u);
    check(longest, 16384, 0, 0, "a text of 32767 characters");
    check(longest + "0", 0, 28, 0, "a text of 32768 characters");
    // Nothing of a text that is too long is evaluated.
    check("1/0" + repeat("+0", 20000), 0, 28, 0, "1/0 in a text of 40003 characters");
}

TEST_F(LimitsTest, NumberLength)
{
    check(repeat("0", 2046) + "1", 1, 0, 0, "a number of 2047 digits");
    check(repeat("0", 2047) + "1", 0, 3, 0, "a number of 2048 digits");
    check("1." + repeat("0", 2046), 0, 3, 0, "a number of 2048 characters with its point");
    // The exponent is part of the number.
    check(repeat("0", 2043) + "1E+1", 10, 0, 0, "a number of 2047 characters with an exponent");
    check(repeat("0", 2044) + "1E+1", 0, 3, 0, "a number of 2048 characters with an exponent");
}

TEST_F(LimitsTest, Subnormals)
{
    const Case cases[] = {
        {"1E-320", 1e-320, 0},
        {"1E-400", 0, 0},
        {"1E400", 0, 3},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(LimitsTest, OperandNesting)
{
    check(repeat("(", 2000) + "1" + repeat(")", 2000), 1, 0, 0, "2000 nested parentheses");
    check(repeat("(", 5000) + "1" + repeat(")", 5000), 0, 28, 0, "5000 nested parentheses");
    check(repeat("ABS ", 2000) + "1", 1, 0, 0, "2000 nested prefix functions");
    check(repeat("ABS ", 5000) + "1", 0, 28, 0, "5000 nested prefix functions");
}

TEST_F(LimitsTest, NestedEvaluations)
{
    addEquation("REC", 1, "REC(A)");
    addEquation("Z", 0, "Z+1");
    check({"REC(1)", 0, 28});
    check({"Z", 0, 28});
    check(repeat("IF(0)THEN 0 ELSE ", 200) + "1", 1, 0, 0, "200 IFs nested in their ELSE");
    check(repeat("IF(0)THEN 0 ELSE ", 300) + "1", 0, 28, 0, "300 IFs nested in their ELSE");
}

// Equations QAA, QAB, ... each call the next with A+1; the last returns A.
void addChain(int length)
{
    auto name = [](int i) { return std::string("Q") + char('A' + i / 26) + char('A' + i % 26); };
    for (int i = 0; i < length; ++i) {
        const std::string body = i + 1 < length ? name(i + 1) + "(A+1)" : "A";
        addEquation(name(i).c_str(), 1, body.c_str());
    }
}

TEST_F(LimitsTest, ChainOfEquations)
{
    addChain(100);
    check({"QAA(0)", 99, 0});
    clearEquations();
    addChain(300);
    check({"QAA(0)", 0, 28});
}

TEST_F(LimitsTest, ArgumentCount)
{
    addEquation("W", 256, "A+Z");
    addEquation("X", 257, "A");
    addEquation("Y", 300, "A");
    check("W(" + argumentList(256) + ")", 27, 0, 0, "256 arguments");
    check("X(" + argumentList(257) + ")", 0, 29, 0, "257 arguments");
    check("Y(" + argumentList(300) + ")", 0, 29, 0, "300 arguments");
}

TEST_F(LimitsTest, EmptyAbbreviationNeverMatches)
{
    addEquation("", 0, "5");
    addEquation("", 1, "A*7");
    const Case cases[] = {
        {"(2)", 2, 0}, {"3", 3, 0}, {"2(3)", 6, 0}, {"PI", 3.141592653589793, 0}, {"X", 0, 28},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(LimitsTest, Atan2EvalNeedsTwoVariables)
{
    addEquation("ONE", 1, "ATAN2EVAL(0)");
    addEquation("TWO", 2, "ATAN2EVAL(0)");
    const Case cases[] = {
        {"ATAN2EVAL 0", 0, 29},
        {"ONE(1)", 0, 29},
        {"DERIV(1;ATAN2EVAL 0)", 0, 29},
        {"INTEGRATE(0;1;2;ATAN2EVAL 0)", 0, 29},
        {"TWO(1;1)", 45, 0, 1e-13},
        // Two INTEGRATE levels give it A (inner) and B (outer): the mean of
        // atan2 over the corners of [1;2]x[1;2] is 45 degrees.
        {"INTEGRATE(1;2;1;INTEGRATE(1;2;1;ATAN2EVAL 0))", 45, 0, 1e-12},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(LimitsTest, IntegrateWithoutIntegrationIsZero)
{
    const Case cases[] = {
        {"INTEGRATE(1;1;10;A+5)", 0, 0},
        {"INTEGRATE(0;5E-9;10;A+5)", 0, 0},
        {"INTEGRATE(0;1;0.5;A+5)", 0, 0},
        {"INTEGRATE(0;1;0;A+5)", 0, 0},
        {"INTEGRATE(0;1;-3;A+5)", 0, 0},
        {"INTEGRATE(1;1;10;A+5;7)", 0, 0},
        {"INTEGRATE(0;1;0.5;A+5;7)", 0, 0},
        {"2+INTEGRATE(1;1;10;A+5)", 2, 0},
        // Just above the smallest interval an integration is made.
        {"INTEGRATE(0;2E-8;1;A+5)", 1e-7, 0, 1e-12},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(LimitsTest, IntegrateSteps)
{
    const Case cases[] = {
        {"INTEGRATE(0;1;1E6;A)", 0.5, 0, 1e-9},
        // Two readings of an interval for ten million readings in all.
        {"INTEGRATE(0;1;5E6+1;A)", 0, 3},
        {"INTEGRATE(0;1;1E8;A)", 0, 3},
        // Within the step count, but three operands a reading spend the budget.
        {"INTEGRATE(0;1;4E6;A*A*A)", 0, 3},
        // A step too small to move x on: refused at once instead of looping forever.
        {"INTEGRATE(1E10;1E10+1E-5;1E6;A)", 0, 3},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(LimitsTest, WorkOfOneEvaluationIsBounded)
{
    check({"INTEGRATE(0;1;1E3;INTEGRATE(0;1;1E3;A*B))", 0.25, 0, 1e-6});
    check({"INTEGRATE(0;1;1E4;INTEGRATE(0;1;1E4;A))", 0, 3});
    // Equations that call themselves twice double the work at every level.
    addEquation("TWICE", 1, "IF(A>0)THEN TWICE(A-1)+TWICE(A-1) ELSE 1");
    check({"TWICE(10)", 1024, 0});
    check({"TWICE(40)", 0, 3});
}

// Readings whose time grows with what they read spend the budget by it: a
// long number by its length, a factorial by its factors, an IF by the text it
// searches, an equation lookup by the length of name it follows. Each text
// that runs out here would otherwise keep the engine busy for seconds; the
// same form with fewer steps still evaluates.
TEST_F(LimitsTest, ReadingsSpendTheBudgetByWhatTheyRead)
{
    addEquation((repeat("A", 40) + "X").c_str(), 1, "1");
    addEquation("E", 26, repeat("A", 1000).c_str());
    const std::string call = "E(" + repeat("1;", 25) + "1)";
    const std::string longNumber = "1." + repeat("0", 1997) + "1";
    const std::string nearHalfway = "9007199254740993." + repeat("0", 1980) + "1";
    const std::string search = "IF(0)THEN" + repeat("EL", 900) + " ELSE 2~A";
    struct Costly {
        std::string text;
        const char* label;
        double value;
        int error;
    };
    const Costly cases[] = {
        {"INTEGRATE(0;1;1200000;170!/170!)", "factorials of 170", 0, 3},
        {"INTEGRATE(0;1;1600000;170!/170!)", "factorials of 170, more steps", 0, 3},
        {"INTEGRATE(0;1;1000;170!/170!)", "factorials of 170, few steps", 1, 0},
        {"INTEGRATE(0;1;2400000;" + longNumber + ")", "a number of 2000 digits", 0, 3},
        {"INTEGRATE(0;1;4900000;" + nearHalfway + ")", "2000 digits above a halfway point", 0, 3},
        {"INTEGRATE(0;1;1000;" + nearHalfway + ")", "the same, few steps", 9007199254740994.0, 0},
        {"INTEGRATE(0;1;500000;" + search + ")", "an IF searching 1800 characters", 0, 3},
        {"INTEGRATE(0;1;1000;" + search + ")", "the same, few steps", 0.5, 0},
        {"INTEGRATE(0;1;4000;" + call + ")", "lookups following names of 40 letters", 0, 3},
        {"INTEGRATE(0;1;10;" + call + ")", "the same, few steps", 1, 0},
    };
    for (const Costly& c : cases) {
        check(c.text, c.value, c.error, c.value * 1e-9, c.label);
        if (c.error == 3) {
            EXPECT_GT(engine::workSpent, engine::workBudget) << c.label;
        }
    }
}

// In a table too large for the processor's caches every character a lookup
// follows may be a trip to memory. A body of random letters that an equation
// of 26 variables multiplies out, and a name for every 7 letters of it that
// ends in a "Z" the body never holds: each lookup in the body follows 7
// characters and finds nothing.
TEST_F(LimitsTest, LookupsInALargeTableSpendTheBudgetByEveryCharacter)
{
    std::uint32_t seed = 12345;
    std::string body;
    for (int i = 0; i < 32767; ++i) {
        seed = seed * 1103515245u + 12345u;
        const char c = static_cast<char>('A' + (seed >> 16) % 25);
        body += c == 'I' ? 'B' : c;
    }
    for (std::size_t i = 0; i + 7 <= body.size(); ++i) {
        addEquation((body.substr(i, 7) + "Z").c_str(), 1, "1");
    }
    addEquation("E", 26, body.c_str());
    const std::string call = "E(" + repeat("1;", 25) + "1)";
    const double value = evaluate(call.c_str());
    ASSERT_NE(value, HUGE_VAL) << errorText();
    check("INTEGRATE(0;1;2;" + call + ")", value, 0, 1e-9, "two steps");
    check("INTEGRATE(0;1;100;" + call + ")", 0, 3, 0, "a hundred steps");
    EXPECT_GT(engine::workSpent, engine::workBudget);
}

TEST_F(LimitsTest, IntegrateNesting)
{
    const std::string open = "INTEGRATE(0;1;0.5;";
    check(repeat(open, 256) + "1" + repeat(")", 256), 0, 0, 0, "256 nested INTEGRATEs");
    check(repeat(open, 257) + "1" + repeat(")", 257), 0, 28, 0, "257 nested INTEGRATEs");
}

// Sums and quotients outside the double range are numeric overflows; results
// inside it but above 2e307 fail as operands.
TEST_F(LimitsTest, OverflowInIntegrateAndDeriv)
{
    const Case cases[] = {
        {"INTEGRATE(0;1;2;-EXP 709.7)", 0, 1},  // f1 + f2
        {"INTEGRATE(0;1;2;-EXP 709)", 0, 1},    // the running sum
        {"INTEGRATE(0;100;1;-EXP 708)", 0, 1},  // (h/2) * sum
        {"INTEGRATE(0;4;1;-EXP 708)", 0, 3},    // -1.2e308
        {"DERIV(0;(A>0)*1E307)", 0, 1},         // 5e312
        {"DERIV(0;(A>0)*1E302)", 0, 3},         // 5e307
        {"DERIV(0;(A>0)*1E300)", 5e305, 0, 1e291},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

}  // namespace
