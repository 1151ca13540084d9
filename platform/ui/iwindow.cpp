/*
 * Ties window objects to window handles and runs handlers on their events. A window and its
 * handlers hold unowned pointers to each other, entered and removed in pairs by handleEventsFor()
 * and stopHandlingEventsFor(), and both destructors detach what is left. The handle points back to
 * its window object, which is how windowWithHandle() finds it.
 */
#include "ui/iwindow.h"

#include <algorithm>

#include "os/fpu.h"
#include "pm/win.h"
#include "pm/window_p.h"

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
    // A window that another object has taken over is left alone. The back pointer is cleared
    // before a frame is destroyed, so that messages sent meanwhile do not find an object being
    // torn down.
    if (handle_ && !handle_->destroyed && handle_->object == this) {
        handle_->object = nullptr;
        if (handle_->windowClass == WindowClass::frame)
            WinDestroyWindow(handle_);
    }
}

bool IWindow::isValid() const
{
    return handle_ && !handle_->destroyed;
}

unsigned long IWindow::id() const
{
    return handle_ ? handle_->id : 0;
}

IWindow* IWindow::windowWithHandle(HWND handle)
{
    return handle && !handle->destroyed ? handle->object : nullptr;
}

IWindow& IWindow::startHandlingEventsFor(HWND handle)
{
    handle_ = handle;
    if (handle)
        handle->object = this;
    return *this;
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
