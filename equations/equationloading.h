// The loading step of the library's set-up: the equations of every equation
// file of the current directory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "equationfile.h"

// The pattern of the equation files, matched without regard to case.
inline constexpr const char* equationFilePattern = "*.EQN";

// How much of the equation files start-up reads in all: well above what the
// window handles at ease, far below what would keep it from appearing.
struct LoadBound {
    std::size_t bytes;
    std::size_t equations;
};
inline constexpr LoadBound startupLoadBound{std::size_t(16) << 20, 250'000};

// One equation file as loading found it.
struct LoadedFile {
    std::string name;
    // Its rows may be edited and the save may write it: it has no read-only
    // attribute, and the reader took it whole and to its end.
    bool writable = false;
    // Not read to its end: past the bound.
    bool cut = false;
    // Its bytes were not what a save could write again (a NUL byte, a line
    // longer than a piece).
    bool kept = false;
    bool readOnly = false;
    std::size_t size = 0;
    std::size_t hash = 0;
};

// Reads every regular file of the current directory that matches
// equationFilePattern, in the order of the search (the byte order of the
// names), and calls add once for each of its lines, in their order (handing
// the line over), with the
// file's bare name and whether the file is writable (it is not when it lacks
// every write permission bit or the user may not write it, nor when the
// reader did not take it whole). A file that cannot be read contributes
// nothing; nothing is reported.
void loadEquationFiles(
    const std::function<void(EquationLine&& line, const char* fileName, bool writable)>& add);

// The same within a bound: the files read beyond it give no more lines, and
// those left unread none; both are not writable. Returns what was found of
// each file read or left unread.
std::vector<LoadedFile> loadEquationFiles(
    const LoadBound& bound,
    const std::function<void(EquationLine&& line, const char* fileName, bool writable)>& add);
