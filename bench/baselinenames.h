// Included before every source of the engine of an earlier revision, which
// the build takes from the repository's history when VORNIC_BENCH_BASELINE
// names it, so that the benchmark times it unchanged beside the current engine
// in one run. Its names are changed here so that both link into one program.
// The standard headers come first, untouched by the names.
#pragma once

#include <locale.h>
#include <algorithm>
#include <cerrno>
#include <cfenv>
#include <cfloat>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#define engine baselineEngine
#define evaluate baselineEvaluate
#define errorText baselineErrorText
#define setAngleMode baselineSetAngleMode
#define setDecimalPoint baselineSetDecimalPoint
#define storeMemory baselineStoreMemory
#define recallMemory baselineRecallMemory
#define addEquation baselineAddEquation
#define clearEquations baselineClearEquations
