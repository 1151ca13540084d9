// The engine of the revision VORNIC_BENCH_BASELINE names, under the names
// bench/baselinenames.h gives it.
#pragma once

#include <cstdint>

double baselineEvaluate(const char* text);
const char* baselineErrorText();
int baselineSetAngleMode(std::uint8_t mode);
void baselineSetDecimalPoint(char c);
