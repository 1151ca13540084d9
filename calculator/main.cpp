// The program's entry: code page, history seed, the main window, the
// floating-point environment, and the message loop until the window closes.
#include <cstdlib>
#include <cstring>

#include "calcwindow.h"
#include "history.h"
#include "os/codepage.h"
#include "os/fpu.h"
#include "ui/iapplication.h"

namespace {
constexpr unsigned short underflowMask = 0x10;
}

int main(int, char**, char**)
{
    if (DosSetProcessCp(437) != 0)
        codePageFailed = 1;

    expressionHistory = static_cast<char**>(std::malloc(sizeof(char*)));
    expressionHistory[0] = static_cast<char*>(std::malloc(3));
    std::memcpy(expressionHistory[0], "0.", 3);
    historyCount = 1;
    historyIndex = 0;

    {
        CalcWindow window(256);
        // Underflows give denormal or zero results from here on; the other
        // traps stay.
        loadFpControlWord(queryFpControlWord() | underflowMask);
        currentApplication().run();
    }
    return 0;
}
