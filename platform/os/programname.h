// The name of the program the layer runs: handed once at its start, before
// the first window or profile, and the name the layer gives the process and
// the place and the files of its profiles from then on.
#pragma once

#include <string>
#include <string_view>

// The name as the executable has it, in lower case ("abacus"). The name of
// a program that hands none is "program".
void setProgramName(std::string_view name);
const std::string& programName();
