#include "os/fpu.h"

#include <fenv.h>

namespace {

// The control word that the run-time start-up loads.
constexpr unsigned short startupControlWord = 0x0322;

// The control word belongs to the thread: every thread starts with the
// start-up word, and a change applies to the thread that makes it. (The
// splash thread reads its own while the user-interface thread changes
// its.)
thread_local unsigned short programWord = startupControlWord;

thread_local bool programRunning = false;

int trapsOf(unsigned short word)
{
    int traps = 0;
    if (!(word & 0x01))
        traps |= FE_INVALID;
    if (!(word & 0x04))
        traps |= FE_DIVBYZERO;
    if (!(word & 0x08))
        traps |= FE_OVERFLOW;
    if (!(word & 0x10))
        traps |= FE_UNDERFLOW;
    return traps;
}

void enterProgram()
{
    feclearexcept(FE_ALL_EXCEPT);
    fedisableexcept(FE_ALL_EXCEPT);
    feenableexcept(trapsOf(programWord));
    programRunning = true;
}

void enterToolkit()
{
    fedisableexcept(FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
    programRunning = false;
}

// The program's code begins with the entry function: its environment is in
// force from the start of the process on the first thread.
struct StartUp {
    StartUp() { enterProgram(); }
} startUp;

}  // namespace

unsigned short queryFpControlWord()
{
    return programWord;
}

void loadFpControlWord(unsigned short word)
{
    programWord = word;
    if (programRunning)
        enterProgram();
}

ProgramFloatingPoint::ProgramFloatingPoint() : entered_(!programRunning)
{
    if (entered_)
        enterProgram();
}

ProgramFloatingPoint::~ProgramFloatingPoint()
{
    if (entered_)
        enterToolkit();
}

ToolkitFloatingPoint::ToolkitFloatingPoint() : entered_(programRunning)
{
    if (entered_)
        enterToolkit();
}

ToolkitFloatingPoint::~ToolkitFloatingPoint()
{
    if (entered_)
        enterProgram();
}
