// The program's entry: its name and resources, code page, history seed, the
// main window, the floating-point environment, and the message loop until
// the window closes.
#include "calcwindow.h"
#include "history.h"
#include "ids.h"
#include "os/codepage.h"
#include "os/fpu.h"
#include "os/programname.h"
#include "resources.h"
#include "ui/iapplication.h"

namespace {
constexpr unsigned short underflowMask = 0x10;
}

int main(int, char**, char**)
{
    setProgramName("vornic");
    setResourceScript(programResources());
    if (DosSetProcessCp(437) != 0)
        codePageFailed = 1;

    seedHistory();

    {
        CalcWindow window(mainWindowId);
        // Underflows give denormal or zero results from here on; the other
        // traps stay.
        loadFpControlWord(queryFpControlWord() | underflowMask);
        currentApplication().run();
    }
    return 0;
}
