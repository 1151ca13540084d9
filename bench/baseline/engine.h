// The expression engine: turns an expression text into a double.
//
// Every function here runs on the user-interface thread only. Failure is
// reported through the engine's error code and the sentinel HUGE_VAL, never by
// an exception.
#pragma once

#include <cstdint>

// 0 degrees, 1 radians, 2 grads.
using AngleMode = std::uint8_t;
// 0 for no error, 1 and 3 to 29 for the errors of evaluation.
using ErrorCode = std::uint8_t;

// Evaluates a NUL-terminated expression text (code page 437). Returns the
// value, or HUGE_VAL with the error code set; a successful evaluation never
// yields HUGE_VAL.
double evaluate(const char* text);

// The message for the error code of the last evaluation; owned by the engine
// for the whole run. An unknown code gives a fixed fallback text.
const char* errorText();

// Returns 0 when the mode (0, 1 or 2) was taken, 1 when it was refused.
int setAngleMode(AngleMode mode);

// The character numbers use as their decimal point ("." by default).
void setDecimalPoint(char c);

// Index 0 is the only cell: returns 0 when stored, 1 for any other index.
int storeMemory(std::int16_t index, double value);
// Returns the cell's value, or HUGE_VAL for any index but 0.
double recallMemory(std::int16_t index);

// Adds a user equation; both texts are copied. Equations with a longer
// abbreviation are tried first; of equal ones, the one added first wins.
void addEquation(const char* abbreviation, long variableCount, const char* body);
// Removes every user equation.
void clearEquations();
