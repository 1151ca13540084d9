// INTEGRATE(min;max;steps;eqn), the trapezoidal rule over A, and
// DERIV(value;eqn), the central difference at A = value.
#include "enginetest.h"

namespace {

class CalculusTest : public EngineTest {};

TEST_F(CalculusTest, Integrate)
{
    const Case cases[] = {
        {"INTEGRATE(0;1;10;A)", 0.5, 0, 1e-12},
        {"INTEGRATE(1;0;10;A)", 0.5, 0, 1e-12},  // the bounds are ordered
        {"integrate(0;1;10;a)", 0.5, 0, 1e-12},
        {"INTEGRATE(0;1;100;A*A)", 0.33335, 0, 1e-12},
        {"INTEGRATE(0;1;10;A*A)", 0.335, 0, 1e-12},
        {"INTEGRATE(0;2;1;3)", 6, 0, 1e-12},
        {"INTEGRATE(-1;1;4;A*A*A)", 0, 0, 1e-12},
        {"INTEGRATE(1;2;10;1/A)", 0.6937714031754, 0, 1e-12},
        // A fractional number of steps integrates only over the whole steps
        // that fit below steps - 1/2.
        {"INTEGRATE(0;1;2.5;1)", 0.8, 0, 1e-12},
        // The value is an operand: a sign before it and an operator after it.
        {"2*INTEGRATE(0;1;10;A)+1", 2, 0, 1e-12},
        {"-INTEGRATE(0;1;10;A)", -0.5, 0, 1e-12},
        {"INTEGRATE(0;1;10;A)*4", 2, 0, 1e-12},
        {"INTEGRATE(0;1;10;A)\xFD", 0.25, 0, 1e-12},
        // Bounds and steps are expressions.
        {"INTEGRATE(2-2;3/3;5*2;A)", 0.5, 0, 1e-12},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// The integrand is read again for every point; "²" and "!" read a dummy operand
// without changing the text, so each reading gives the same function.
TEST_F(CalculusTest, IntegrandIsTheSameAtEveryReading)
{
    const double squared = evaluate("INTEGRATE(0;1;10;A\xFD)");
    const double product = evaluate("INTEGRATE(0;1;10;A*A)");
    ASSERT_NE(squared, HUGE_VAL) << errorText();
    EXPECT_EQ(squared, product);
    const Case cases[] = {
        {"INTEGRATE(0;1;4;A!)", 1, 0, 1e-12},
        {"INTEGRATE(0;2;4;A!)", 2.5, 0, 1e-12},
        {"INTEGRATE(0;1;4;A\xFD+A!)", 1.34375, 0, 1e-12},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(CalculusTest, NestedIntegrate)
{
    const Case cases[] = {
        {"INTEGRATE(0;1;2;INTEGRATE(0;1;2;A*B))", 0.25, 0, 1e-12},
        // After the inner INTEGRATE, A is the outer variable again.
        {"INTEGRATE(0;1;2;INTEGRATE(0;1;2;B)+A)", 1, 0, 1e-12},
        // The inner bounds read the outer variable as A.
        {"INTEGRATE(1;2;2;INTEGRATE(0;A;2;1))", 1.5, 0, 1e-12},
        {"INTEGRATE(0;1;2;INTEGRATE(0;1;2;INTEGRATE(0;1;2;C)))", 0.5, 0, 1e-12},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(CalculusTest, Deriv)
{
    const Case cases[] = {
        {"DERIV(3;A\xFD)", 6, 0, 1e-6},
        {"DERIV(2;A^3)", 12, 0, 1e-6},
        {"DERIV(-2;A*A*A)", 12, 0, 1e-6},
        {"DERIV(0;A)", 1, 0, 1e-12},  // the step is 1e-6 when value/1e6 is 0
        {"DERIV(0;A*A)", 0, 0, 1e-12},
        {"DERIV(1;LN A)", 1, 0, 1e-6},
        {"deriv(5;7)", 0, 0},
        {"DERIV(2-1;3*A)+1", 4, 0, 1e-6},
        {"-DERIV(1;A)", -1, 0, 1e-9},
        {"DERIV(0;SQRT A)", 0, 25},  // read at -1e-6
        {"DERIV(0;1/A)", 0, 4},      // read at the point itself to find the end
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(CalculusTest, Mixed)
{
    const Case cases[] = {
        {"INTEGRATE(0;2;4;DERIV(1;A*A)+A)", 6, 0, 1e-6},
        {"DERIV(1;INTEGRATE(0;1;2;A)*A)", 0.5, 0, 1e-6},
        // INTEGRATE's bounds see only enclosing INTEGRATE levels, not DERIV's point.
        {"DERIV(1;INTEGRATE(0;A;10;1))", 0, 28},
        // DERIV's value sees no variable at all.
        {"INTEGRATE(0;1;2;DERIV(A;A))", 0, 28},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(CalculusTest, Errors)
{
    const Case cases[] = {
        {"INTEGRATE(0;1;10)", 0, 29},
        {"INTEGRATE(0;1)", 0, 29},
        {"INTEGRATE(0)", 0, 29},
        {"INTEGRATE(0;1;10;A;5)", 0, 29},
        {"DERIV(1)", 0, 29},
        {"DERIV(1;A;2)", 0, 29},
        // Letters: only A inside one level; DERIV's value names no variable.
        {"INTEGRATE(0;1;10;B)", 0, 28},
        {"INTEGRATE(A;1;10;A)", 0, 28},
        {"DERIV(A;A)", 0, 28},
        {"DERIV(2;B)", 0, 28},
        // An error in an argument or in a reading of the function is the result.
        {"INTEGRATE(1/0;1;10;A)", 0, 4},
        {"INTEGRATE(0;1;10;1/A)", 0, 4},
        {"INTEGRATE(-1;1;2;LN(A+1))", 0, 21},
        {"INTEGRATE(0;1;10;LN 0;5)", 0, 21},  // the error comes before the count
        {"DERIV(1/0;A)", 0, 4},
        {"INTEGRATE(0;1;10;A", 0, 28},
        {"INTEGRATE(0;1;10;)", 0, 28},
        // After a failure the variable context is the top level's again.
        {"INTEGRATE(0;1;10;1/A)+A", 0, 4},
    };
    for (const Case& c : cases) {
        check(c);
    }
    check({"A", 0, 28});
    check({"INTEGRATE(0;1;10;A)", 0.5, 0, 1e-12});
}

}  // namespace
