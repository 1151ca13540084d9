/*
 * Starts a detached thread that runs the given function, with the window services initialised
 * before it and ended after it when asked.
 */
#include "ui/ithread.h"

#include <thread>

#include "os/fpu.h"
#include "pm/win.h"
#include "pm/window_p.h"

IThread::IThread(void (*function)(), bool autoInitPM)
{
    // Runs on the calling thread, before the new one exists.
    pm::ensureApplication();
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
