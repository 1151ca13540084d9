/*
 * Keeps one string for the whole process, "program" until a caller replaces it.
 */
#include "os/programname.h"

namespace {

std::string& name()
{
    static std::string named = "program";
    return named;
}

}  // namespace

void setProgramName(std::string_view program)
{
    name() = program;
}

const std::string& programName()
{
    return name();
}
