#include "ui/iwindow.h"

#include <algorithm>
#include <utility>

#include "pm/win.h"

// A command that a window's own processing passes on (a canvas hands the
// commands of its children that no handler took to its owner) travels one
// way, and an object that handles events for several windows on that way
// (the frame handler that is also the command handler of the frame's
// client) is offered it once: its first answer stands.
struct IWindow::CommandRoute {
    MPARAM mp1, mp2;
    std::vector<const void*> declined;  // the objects whose command function said no
};

namespace {

// The route of the command that a window's own processing is passing on
// now, and the route of the command whose handlers run now. While a
// handler runs, a command it sends itself starts a route of its own.
thread_local IWindow::CommandRoute* passingOn = nullptr;
thread_local IWindow::CommandRoute* offering = nullptr;

class RouteScope {
public:
    RouteScope(IWindow::CommandRoute* passing, IWindow::CommandRoute* offered)
        : passing_(std::exchange(passingOn, passing)), offered_(std::exchange(offering, offered))
    {
    }
    ~RouteScope()
    {
        passingOn = passing_;
        offering = offered_;
    }
    RouteScope(const RouteScope&) = delete;
    RouteScope& operator=(const RouteScope&) = delete;

private:
    IWindow::CommandRoute* passing_;
    IWindow::CommandRoute* offered_;
};

}  // namespace

bool IHandler::offerCommand(const IHandler& handler, const std::function<bool()>& command)
{
    IWindow::CommandRoute* route = offering;
    const void* object = dynamic_cast<const void*>(&handler);
    if (route &&
        std::find(route->declined.begin(), route->declined.end(), object) != route->declined.end())
        return false;
    bool handled;
    {
        RouteScope ownRoutes(nullptr, nullptr);
        handled = command();
    }
    if (!handled && route)
        route->declined.push_back(object);
    return handled;
}

IHandler::~IHandler()
{
    // stopHandlingEventsFor() erases from windows_, so the loop walks a copy; a window attached
    // twice is in it twice and is detached twice.
    for (IWindow* window : std::vector<IWindow*>(windows_))
        stopHandlingEventsFor(window);
}

IHandler& IHandler::handleEventsFor(IWindow* window)
{
    if (!window)
        return *this;
    window->handlers_.push_back(this);
    windows_.push_back(window);
    return *this;
}

IHandler& IHandler::stopHandlingEventsFor(IWindow* window)
{
    if (!window)
        return *this;
    auto& handlers = window->handlers_;
    // The newest attachment goes first: from A, B, A the last A is removed and A, B stay. A
    // reverse iterator's base() lies one past its element, hence the std::next().
    auto at = std::find(handlers.rbegin(), handlers.rend(), this);
    if (at != handlers.rend())
        handlers.erase(std::next(at).base());
    auto mine = std::find(windows_.begin(), windows_.end(), window);
    if (mine != windows_.end())
        windows_.erase(mine);
    return *this;
}

IWindow::~IWindow()
{
    for (IHandler* handler : std::vector<IHandler*>(handlers_))
        handler->stopHandlingEventsFor(this);
    stopHandlingEvents();
}

bool IWindow::isValid() const
{
    return WinIsWindow(0, handle_);
}

unsigned long IWindow::id() const
{
    return WinQueryWindowId(handle_);
}

IWindow* IWindow::windowWithHandle(HWND handle)
{
    return static_cast<IWindow*>(WinQueryWindowPtr(handle, QWL_USER));
}

IWindow& IWindow::startHandlingEventsFor(HWND handle)
{
    handle_ = handle;
    if (WinIsWindow(0, handle)) {
        WinSetWindowPtr(handle, QWL_USER, this);
        saved_ = WinSubclassWindow(handle, dispatcher);
    }
    return *this;
}

bool IWindow::stopHandlingEvents()
{
    if (!isValid() || windowWithHandle(handle_) != this)
        return false;
    WinSetWindowPtr(handle_, QWL_USER, nullptr);
    WinSubclassWindow(handle_, saved_);
    return true;
}

MRESULT IWindow::dispatcher(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    IWindow* window = windowWithHandle(hwnd);
    if (!window)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    return window->dispatch(msg, mp1, mp2);
}

MRESULT IWindow::dispatch(ULONG msg, MPARAM mp1, MPARAM mp2)
{
    // A handler may delete this object or destroy the window: what the
    // rest needs is taken first, and the window is asked again after them.
    HWND hwnd = handle_;
    PFNWP saved = saved_;
    IEvent event(hwnd, msg, mp1, mp2);
    CommandRoute own{mp1, mp2, {}};
    CommandRoute* route = nullptr;
    if (msg == WM_COMMAND)
        route = passingOn && passingOn->mp1 == mp1 && passingOn->mp2 == mp2 ? passingOn : &own;
    RouteScope handlersRun(nullptr, route);
    if (msg == WM_CONTROL) {
        if (dispatchToControl(event))
            return event.result();
        if (!WinIsWindow(0, hwnd))
            return nullptr;
    }
    if (dispatchToHandlers(event))
        return event.result();
    if (!WinIsWindow(0, hwnd))
        return nullptr;
    const bool mine = windowWithHandle(hwnd) == this;
    MRESULT result;
    {
        RouteScope ownProcessing(route, nullptr);
        result = saved(hwnd, msg, mp1, mp2);
    }
    if (!mine)
        return result;
    if (msg == WM_DESTROY) {
        // The window goes: the object forgets it, and goes with it when it
        // is marked for automatic deletion.
        stopHandlingEvents();
        if (autoDelete_)
            delete this;
        return result;
    }
    if (msg == WM_SIZE && windowWithHandle(hwnd) == this)
        layoutChildren();
    return result;
}

IWindow& IWindow::enableUpdate(bool enable)
{
    WinEnableWindowUpdate(handle_, enable);
    return *this;
}

bool IWindow::isUpdateEnabled() const
{
    return WinIsWindowUpdateEnabled(handle_);
}

IWindow& IWindow::setText(const char* text)
{
    WinSetWindowText(handle_, text);
    return *this;
}

IString IWindow::text() const
{
    return IString(WinQueryWindowText(handle_));
}

IWindow& IWindow::show(bool visible)
{
    WinShowWindow(handle_, visible);
    return *this;
}

bool IWindow::isVisible() const
{
    return WinIsWindowVisible(handle_);
}

IWindow& IWindow::setFocus()
{
    WinSetFocus(HWND_DESKTOP, handle_);
    return *this;
}

bool IWindow::hasFocus() const
{
    return isValid() && WinQueryFocus(HWND_DESKTOP) == handle_;
}

IPoint IWindow::position() const
{
    SWP swp{};
    WinQueryWindowPos(handle_, &swp);
    return IPoint(swp.x, swp.y);
}

ISize IWindow::size() const
{
    SWP swp{};
    WinQueryWindowPos(handle_, &swp);
    return ISize(swp.cx, swp.cy);
}

IRectangle IWindow::rect() const
{
    return IRectangle(position(), size());
}

IWindow& IWindow::moveTo(const IPoint& position)
{
    // Without SWP_SIZE the zero width and height are ignored.
    WinSetWindowPos(handle_, nullptr, position.x(), position.y(), 0, 0, SWP_MOVE);
    return *this;
}

IWindow& IWindow::sizeTo(const ISize& size)
{
    WinSetWindowPos(handle_, nullptr, 0, 0, size.width(), size.height(), SWP_SIZE);
    return *this;
}

IWindow& IWindow::moveSizeTo(const IRectangle& rectangle)
{
    WinSetWindowPos(handle_, nullptr, rectangle.left(), rectangle.bottom(), rectangle.width(),
                    rectangle.height(), SWP_MOVE | SWP_SIZE);
    return *this;
}

ISize IWindow::minimumSize() const
{
    return minimumSet_ ? minimum_ : calcMinimumSize();
}

IWindow& IWindow::setMinimumSize(const ISize& size)
{
    minimum_ = size;
    // The flag lets even 0 by 0 count as a minimum that was set.
    minimumSet_ = true;
    return *this;
}

ISize IWindow::calcMinimumSize() const
{
    return size();
}

IWindow& IWindow::setAutoDeleteObject(bool autoDelete)
{
    autoDelete_ = autoDelete;
    return *this;
}

bool IWindow::dispatchToControl(IEvent& event)
{
    // A notification reaches the handlers of the control it names first,
    // when the control is one this window owns.
    HWND child = WinWindowFromID(handle_, SHORT1FROMMP(event.parameter1().asPointer()));
    IWindow* control = windowWithHandle(child);
    return control && control != this && WinQueryWindow(child, QW_OWNER) == handle_ &&
           control->dispatchToHandlers(event);
}

bool IWindow::dispatchToHandlers(IEvent& event)
{
    // A handler may detach itself or others while it runs: walk a copy.
    std::vector<IHandler*> handlers(handlers_.rbegin(), handlers_.rend());
    for (IHandler* handler : handlers) {
        // A handler detached by an earlier one is skipped, its pointer compared but not followed;
        // one attached during the walk waits for the next event.
        if (std::find(handlers_.begin(), handlers_.end(), handler) == handlers_.end())
            continue;
        if (handler->dispatchEvent(event))
            return true;
    }
    return false;
}
