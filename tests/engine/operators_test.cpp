// The operators between operands: the guarded arithmetic, power, root, square,
// factorial and the comparisons. The traps are on, so an operation that is not
// guarded before it is computed ends the test with SIGFPE.
#include <cmath>
#include <numbers>

#include "enginetest.h"

namespace {

class OperatorsTest : public EngineTest {};

TEST_F(OperatorsTest, AdditionAndSubtraction)
{
    const Case cases[] = {
        {"2+3", 5, 0},
        {"2-3", -1, 0},
        // A sum or difference must stay below 2e307 in magnitude.
        {"1E307+1E307", 0, 1},
        {"1E307+9E306", 1.9e307, 0, 1e292},
        {"-1E307-1E307", 0, 1},
        {"-1E307+(-1E307)", 0, 1},
        {"1E307-(-1E307)", 0, 1},
        {"1E307-(-9E306)", 1.9e307, 0, 1e292},
        // Signs that cannot make the result grow are not guarded.
        {"1E307+(-1E307)", 0, 0},
        {"-1E307+1E307", 0, 0},
        {"1E307-1E307", 0, 0},
        {"1-1E307", -1e307 + 1, 0},
        // A function's result may reach the bound; the guard meets it as an operand.
        {"-EXP 709-EXP 709", 0, 1},
        {"1-EXP 709", -std::exp(709.0), 0, 1e294},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(OperatorsTest, Multiplication)
{
    const Case cases[] = {
        {"6*7", 42, 0},
        {"1E200*1E200", 0, 1},
        {"-1E200*1E200", 0, 1},
        {"3E153*1E154", 0, 1},
        {"1E153*1E154", 1e307, 0, 1e292},
        // Products too small to keep become +0.0, no error.
        {"1E-200*1E-200", 0, 0},
        {"1E-305*0.001", 0, 0},
        {"1E-300*1E-5", 1e-305, 0, 1e-319},
        {"1E-320*1", 0, 0},
        {"0*5", 0, 0},
        {"0.1*EXP 709", 0.1 * std::exp(709.0), 0, 1e294},
        {"EXP 709*0.1", 0.1 * std::exp(709.0), 0, 1e294},
        {"EXP 709*1", 0, 1},
        {"0.5*EXP 709", 0, 1},  // the product is fine, the first operand's addition to 0 is not
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(OperatorsTest, Division)
{
    const Case cases[] = {
        {"7/2", 3.5, 0},       {"1/0", 0, 4},
        {"1/-0", 0, 4},        {"0/0", 0, 4},
        {"5/1E-307", 0, 1},    {"1/1E-307", 1e307, 0, 1e292},
        {"1E-300/1E10", 0, 0}, {"0/5", 0, 0},
        {"1/EXP 709", 0, 0},   {"EXP 709/10", std::exp(709.0) / 10, 0, 1e294},
        {"EXP 709/0.5", 0, 1},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(OperatorsTest, Power)
{
    const Case cases[] = {
        {"2^10", 1024, 0},  {"2^0.5", std::numbers::sqrt2, 0, 1e-15},
        {"0^0", 0, 5},      {"0^-1", 0, 5},
        {"(-8)^0.5", 0, 5}, {"-8^0.5", 0, 5},  // the sign belongs to the operand
        {"(-2)^3", -8, 0},  {"10^400", 0, 6},
        {"10^-400", 0, 0},  {"0^2", 0, 0},
        {"4^-0.5", 0.5, 0},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// x√y and x RT y: the x-th root of y.
TEST_F(OperatorsTest, Root)
{
    const Case cases[] = {
        {"3\xFB"
         "8",
         2, 0},
        {"2RT9", 3, 0},
        {"2RT 9", 3, 0},
        {"0.5\xFB"
         "3",
         9, 0, 1e-14},
        {"-2\xFB"
         "4",
         0.5, 0, 1e-16},
        {"2\xFB"
         "0",
         0, 0},
        {"0\xFB"
         "5",
         0, 7},
        {"2\xFB-4", 0, 8},
        {"3\xFB-8", 0, 8},
        {"-2\xFB"
         "0",
         0, 8},
        {"0.001\xFB"
         "10",
         0, 9},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(OperatorsTest, Square)
{
    const Case cases[] = {
        {"3\xFD", 9, 0},      {"-3\xFD", 9, 0},     {"0.5\xFD", 0.25, 0},
        {"1E200\xFD", 0, 27}, {"1E-200\xFD", 0, 0},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(OperatorsTest, Factorial)
{
    const Case cases[] = {
        {"5!", 120, 0},
        {"0!", 1, 0},
        {"1!", 1, 0},
        {"4.5!", 59.0625, 0},
        {"0.5!", 1, 0},
        {"-3!", -6, 0},
        {"20!", 2432902008176640000.0, 0},
        {"170!", 7.257415615307999e306, 0, 1e295},
        {"171!", 0, 10},
        {"-171!", 0, 10},
        {"170.5!", 0, 10},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(OperatorsTest, Comparisons)
{
    const Case cases[] = {
        {"3<4", 1, 0},  {"4<3", 0, 0},  {"4<4", 0, 0},   {"3>4", 0, 0},
        {"4>3", 1, 0},  {"4>4", 0, 0},  {"4<=4", 1, 0},  {"5<=4", 0, 0},
        {"4>=4", 1, 0}, {"3>=4", 0, 0}, {"2==2", 1, 0},  {"2==3", 0, 0},
        {"4!=4", 0, 0}, {"3!=4", 1, 0}, {"0==-0", 1, 0}, {"-1<0", 1, 0},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

}  // namespace
