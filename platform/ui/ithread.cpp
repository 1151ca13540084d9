#include "ui/ithread.h"

#include <thread>

#include "os/fpu.h"
#include "pm/win.h"

IThread::IThread(void (*function)(), bool autoInitPM)
{
    // The user-interface thread's own anchor block, and the window
    // services with it, exist before the thread asks for a dialog.
    WinInitialize(0);
    std::thread([function, autoInitPM] {
        // The thread's body is the program's own code.
        ProgramFloatingPoint program;
        if (autoInitPM)
            ICurrentThread::initializePM();
        function();
        if (autoInitPM)
            ICurrentThread::terminatePM();
    }).detach();
}

HAB ICurrentThread::initializePM()
{
    return WinInitialize(0);
}

void ICurrentThread::terminatePM()
{
    WinTerminate(WinInitialize(0));
}
