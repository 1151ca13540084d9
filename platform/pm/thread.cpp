// The anchor blocks of threads: the user-interface thread has 1, every other
// thread that initialises the window services one of its own.
#include <QCoreApplication>
#include <QThread>
#include <atomic>

#include "pm/win.h"
#include "pm/window_p.h"

namespace {

std::atomic<HAB> nextAnchorBlock{2};
thread_local HAB threadAnchorBlock = 0;

}  // namespace

namespace pm {

bool onUserInterfaceThread()
{
    QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

}  // namespace pm

HAB WinInitialize(ULONG)
{
    // The first call, on the user-interface thread, starts the toolkit.
    if (!QCoreApplication::instance())
        pm::ensureApplication();
    if (!threadAnchorBlock)
        threadAnchorBlock = pm::onUserInterfaceThread() ? 1 : nextAnchorBlock++;
    return threadAnchorBlock;
}

BOOL WinTerminate(HAB hab)
{
    if (hab != threadAnchorBlock)
        return false;
    threadAnchorBlock = 0;
    return true;
}
