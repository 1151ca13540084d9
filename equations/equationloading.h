// The loading step of the library's set-up: the equations of every equation
// file of the current directory.
#pragma once

#include <functional>

#include "equationfile.h"

// The pattern of the equation files, matched without regard to case.
inline constexpr const char* equationFilePattern = "*.EQN";

// Reads every regular file of the current directory that matches
// equationFilePattern, in the order of the search (the byte order of the
// names), and calls add once for each of its lines, in their order, with the
// file's bare name and whether the file is writable (it is not when it lacks
// every write permission bit or the user may not write it). A file that
// cannot be read contributes nothing; nothing is reported.
void loadEquationFiles(
    const std::function<void(const EquationLine& line, const char* fileName, bool writable)>& add);
