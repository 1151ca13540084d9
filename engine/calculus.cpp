// INTEGRATE(min;max;steps;eqn) by the trapezoidal rule and DERIV(value;eqn)
// by a central difference. The function is not stored anywhere: its text is
// read again for every point, with the variable A set to that point.
#include <cfloat>
#include <cmath>

#include "internal.h"

namespace engine {

namespace {

using Wide = long double;

// One integration variable per active INTEGRATE level; entry 0 is the
// innermost level's, so inside an integrand A is its own variable and B the
// next enclosing one's.
constexpr int maxIntegrationDepth = 256;
double integrationStack[maxIntegrationDepth];
int integrationDepth = 0;

constexpr double smallestInterval = 1e-8;
// Each interval reads the integrand twice, so more intervals than this would
// spend the evaluation's whole budget: such a step count is refused at once.
constexpr double maxIntegrationSteps = workBudget / 2;
constexpr double derivativeDivisor = 1e6;
constexpr double smallestDerivativeStep = 1e-6;

bool fitsDouble(Wide x)
{
    return std::fabs(x) <= DBL_MAX;
}

// Every enclosing level keeps its variable in the same place relative to the
// top, so it finds it again after an inner INTEGRATE has ended.
bool push(double x)
{
    if (integrationDepth == maxIntegrationDepth) {
        raiseError(errorSyntax);
        return false;
    }
    for (int k = integrationDepth; k > 0; --k) {
        integrationStack[k] = integrationStack[k - 1];
    }
    integrationStack[0] = x;
    ++integrationDepth;
    return true;
}

void pop()
{
    for (int k = 0; k + 1 < integrationDepth; ++k) {
        integrationStack[k] = integrationStack[k + 1];
    }
    --integrationDepth;
}

// Reads the function text from its start to its closing ")".
double readFunction(Cursor& cursor, const char* start)
{
    cursor = Cursor{start, false};
    return readChain(cursor, false).value;
}

// The integrand is read twice for every interval; nothing is reused between
// neighbouring intervals.
double sumTrapezoids(Cursor& cursor, const char* integrand, double min, double max, double steps)
{
    const Wide lo = std::fmin(min, max);
    const Wide hi = std::fmax(min, max);
    const Wide width = (hi - lo) / steps;
    if (!fitsDouble(width)) {
        raiseError(errorOverflow);
        return 0.0;
    }
    const double h = static_cast<double>(width);
    const Wide end = hi - h / 2.0L;
    double x = static_cast<double>(lo);
    double sum = 0.0;
    while (x < end) {
        // x advances by repeated addition; a step too small to move it would
        // never end the loop.
        const Wide next = x + static_cast<Wide>(h);
        const double nextX = static_cast<double>(next);
        if (nextX == x) {
            raiseError(errorInvalidNumber);
            return 0.0;
        }
        integrationStack[0] = x;
        const double f1 = readFunction(cursor, integrand);
        if (lastError != errorNone) {
            return 0.0;
        }
        integrationStack[0] = nextX;
        const double f2 = readFunction(cursor, integrand);
        if (lastError != errorNone) {
            return 0.0;
        }
        const Wide total = (static_cast<Wide>(f1) + f2) + sum;
        if (!fitsDouble(total)) {
            raiseError(errorOverflow);
            return 0.0;
        }
        sum = static_cast<double>(total);
        x = nextX;
    }
    const Wide area = (h / 2.0L) * sum;
    if (!fitsDouble(area)) {
        raiseError(errorOverflow);
        return 0.0;
    }
    return static_cast<double>(area);
}

double centralDifference(Cursor& cursor, const char* function, double v, double& point)
{
    double h = static_cast<double>(static_cast<Wide>(v) / derivativeDivisor);
    if (h == 0) {
        h = smallestDerivativeStep;
    }
    const Wide below = static_cast<Wide>(v) - h;
    const Wide above = static_cast<Wide>(v) + h;
    if (!fitsDouble(below) || !fitsDouble(above)) {
        raiseError(errorOverflow);
        return 0.0;
    }
    point = static_cast<double>(below);
    const double f1 = readFunction(cursor, function);
    if (lastError != errorNone) {
        return 0.0;
    }
    point = static_cast<double>(above);
    const double f2 = readFunction(cursor, function);
    if (lastError != errorNone) {
        return 0.0;
    }
    const Wide slope = (static_cast<Wide>(f2) - f1) / (static_cast<Wide>(h) + h);
    if (!fitsDouble(slope)) {
        raiseError(errorOverflow);
        return 0.0;
    }
    return static_cast<double>(slope);
}

// Over an interval shorter than the smallest, or with less than one step, no
// integration is made.
bool makesNoIntegration(double min, double max, double steps)
{
    return std::fabs(static_cast<Wide>(min) - max) < smallestInterval || steps < 1;
}

// The integral once the arguments are read: four of them integrate, and where
// no integration is made it is 0, which is tested before the number of
// arguments beyond four.
double integral(Cursor& cursor, int count, const char* integrand, double min, double max,
                double steps)
{
    if (count < 4) {
        raiseError(errorParameterCount);
        return 0.0;
    }
    if (makesNoIntegration(min, max, steps)) {
        return 0.0;
    }
    if (count > 4) {
        raiseError(errorParameterCount);
        return 0.0;
    }
    if (steps > maxIntegrationSteps) {
        raiseError(errorInvalidNumber);
        return 0.0;
    }
    return sumTrapezoids(cursor, integrand, min, max, steps);
}

// The end of both forms, once their arguments are read: the token's value is
// what `value` computes, unless an error is set already. The readings of the
// function move the cursor; the form ends behind the ")" of its last
// argument, and the token carries that ")".
template <typename Value>
void endForm(Cursor& cursor, Token& token, Value value)
{
    const char* const formEnd = cursor.at;
    token.value = lastError == errorNone ? value() : 0.0;
    cursor = Cursor{formEnd, false};
    setOperator(token, opClose, 5);
}

}  // namespace

bool integrate(Cursor& cursor, Token& token)
{
    constexpr long nameLength = sizeof integrateName - 1;
    if (!beginsWithName(cursor.at, integrateName, nameLength)) {
        return false;
    }
    cursor.at += nameLength;
    ContextKeeper keeper;
    // The bounds and the step count see the enclosing levels' variables only.
    currentVariables = integrationStack;
    currentVariableCount = integrationDepth;

    double min = 0.0;
    double max = 0.0;
    double steps = 0.0;
    const char* integrand = nullptr;
    bool pushed = false;
    const int count = readArguments(cursor, [&](int number, const char* start, Token argument) {
        if (number == 1) {
            min = argument.value;
        } else if (number == 2) {
            max = argument.value;
        } else if (number == 3) {
            steps = argument.value;
            if (argument.op == opSeparator) {
                if (!push(min)) {
                    return false;
                }
                pushed = true;
                currentVariableCount = integrationDepth;
            }
        } else if (number == 4) {
            // This first reading, with A at min, only finds the integrand's end.
            integrand = start;
        }
        return true;
    });
    endForm(cursor, token, [&] { return integral(cursor, count, integrand, min, max, steps); });
    if (pushed) {
        pop();
    }
    return true;
}

bool derivative(Cursor& cursor, Token& token)
{
    constexpr long nameLength = sizeof derivativeName - 1;
    if (!beginsWithName(cursor.at, derivativeName, nameLength)) {
        return false;
    }
    cursor.at += nameLength;
    ContextKeeper keeper;
    double point = 0.0;
    // The first argument sees no variables at all; from then on A is the point.
    currentVariables = &point;
    currentVariableCount = 0;

    double v = 0.0;
    const char* function = nullptr;
    const int count = readArguments(cursor, [&](int number, const char* start, Token argument) {
        if (number == 1) {
            v = argument.value;
            point = v;
            currentVariableCount = 1;
        } else if (number == 2) {
            function = start;
        }
        return true;
    });
    endForm(cursor, token, [&] {
        if (count != 2) {
            raiseError(errorParameterCount);
            return 0.0;
        }
        return centralDifference(cursor, function, v, point);
    });
    return true;
}

}  // namespace engine
