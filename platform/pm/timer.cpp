// Timers: each delivers WM_TIMER with its id to its window.
#include <QTimer>
#include <map>

#include "os/fpu.h"
#include "pm/win.h"
#include "pm/window_p.h"

namespace {

std::map<std::pair<HWND, ULONG>, QTimer*>& timers()
{
    static std::map<std::pair<HWND, ULONG>, QTimer*> all;
    return all;
}

}  // namespace

ULONG WinStartTimer(HAB, HWND hwnd, ULONG id, ULONG milliseconds)
{
    if (!hwnd || hwnd->destroyed)
        return 0;
    ToolkitFloatingPoint toolkit;
    // The look-up adds a null entry for a new pair of window and id. A known pair gets its own
    // timer back, so starting it again restarts it with the new period instead of adding a second
    // one.
    QTimer*& timer = timers()[{hwnd, id}];
    if (!timer) {
        timer = new QTimer(hwnd->widget);
        // To the millisecond: a ten-second box stays ten seconds.
        timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(timer, &QTimer::timeout, timer, [hwnd, id] {
            pm::sendFromToolkit(hwnd, WM_TIMER, MPFROMSHORT(USHORT(id)), nullptr);
        });
        // The timer is a child of the window's widget and is deleted with it; this then drops its
        // entry, so the map keeps no pointer to a deleted timer.
        QObject::connect(timer, &QObject::destroyed, [hwnd, id] { timers().erase({hwnd, id}); });
    }
    timer->start(int(milliseconds));
    return id;
}

BOOL WinStopTimer(HAB, HWND hwnd, ULONG id)
{
    auto at = timers().find({hwnd, id});
    if (at == timers().end())
        return false;
    ToolkitFloatingPoint toolkit;
    QTimer* timer = at->second;
    timers().erase(at);
    timer->stop();
    timer->deleteLater();
    return true;
}

// An entry whose timer is not running answers 0, as a missing entry does.
ULONG timerPeriod(HWND hwnd, ULONG id)
{
    auto at = timers().find({hwnd, id});
    return at == timers().end() || !at->second->isActive() ? 0 : ULONG(at->second->interval());
}
