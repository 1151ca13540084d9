// The engine as it stood before its speed work (bench/baseline), under the
// names it is built with there.
#pragma once

#include <cstdint>

double baselineEvaluate(const char* text);
const char* baselineErrorText();
int baselineSetAngleMode(std::uint8_t mode);
void baselineSetDecimalPoint(char c);
