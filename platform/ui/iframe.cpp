/*
 * Builds frame windows and turns their close and command messages into handler calls. The client,
 * the extensions and the added system menu items live in the FrameData attached to the window, not
 * in IFrameWindow, so they are reached through the handle. Changing the client or adding an
 * extension must be followed by frameGeometryChanged(). Minimizing and closing are sent as
 * WM_SYSCOMMAND messages rather than carried out here.
 */
#include "ui/iframe.h"

#include <QIcon>
#include <QPixmap>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/frame_p.h"
#include "pm/graphics_p.h"
#include "pm/win.h"
#include "pm/window_p.h"

IFrameWindow::IFrameWindow(unsigned long id, IWindow* parent, IWindow*, const IRectangle& initial,
                           unsigned long frameFlags, unsigned long frameStyle, const char* title)
{
    // The owner argument is ignored, and the window is created without one.
    HWND hwnd = pm::createWindow(WindowClass::frame, parent ? parent->handle() : nullptr, nullptr,
                                 id, 0, title);
    // Attached before events are handled and the window is sized, because methods such as client()
    // use the frame data without checking that it exists.
    hwnd->frame = new FrameData;
    hwnd->frame->frameFlags = frameFlags;
    hwnd->frame->frameStyle = frameStyle;
    startHandlingEventsFor(hwnd);
    {
        ToolkitFloatingPoint toolkit;
        hwnd->widget->setWindowTitle(QString::fromStdString(cp437ToUtf8(title ? title : "")));
        if (frameStyle & FS_ICON) {
            QImage icon = pm::pointerResource(id);
            // A missing icon resource is no error; the window icon is simply not set.
            if (!icon.isNull())
                hwnd->widget->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
        }
    }
    moveSizeTo(initial);
}

IFrameWindow::~IFrameWindow() = default;

IFrameWindow& IFrameWindow::setClient(IWindow* client)
{
    if (!isValid())
        return *this;
    // A null client detaches the current one.
    handle()->frame->client = client ? client->handle() : nullptr;
    pm::frameGeometryChanged(handle());
    return *this;
}

IWindow* IFrameWindow::client() const
{
    return isValid() ? IWindow::windowWithHandle(handle()->frame->client) : nullptr;
}

IRectangle IFrameWindow::frameRectFor(const IRectangle& clientRect) const
{
    // Without a valid window, the dialog border and the standard title bar height are used
    // instead. With a border of 4 and a title of 20, a client from (10, 10) to (110, 60) needs a
    // frame from (6, 6) to (114, 84).
    const long border = isValid() ? pm::borderOf(handle()) : pm::dialogBorderWidth;
    const long title = isValid() ? pm::titleOf(handle()) : pm::titleBarHeight();
    return IRectangle(clientRect.left() - border, clientRect.bottom() - border,
                      clientRect.right() + border, clientRect.top() + title + border);
}

IFrameWindow& IFrameWindow::addExtension(IWindow* extension, Location location, unsigned long width,
                                         SeparatorType separator)
{
    if (!isValid() || !extension)
        return *this;
    handle()->frame->extensions.push_back(pm::Extension{
        extension->handle(), location == leftOfTitleBar, long(width), separator != none});
    // Done before show(), so that the frame has taken the extension into account when it appears.
    pm::frameGeometryChanged(handle());
    extension->show();
    return *this;
}

bool IFrameWindow::isMinimized() const
{
    return isValid() && pm::isMinimized(handle());
}

IFrameWindow& IFrameWindow::minimize()
{
    WinSendMsg(handle(), WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE), MPFROM2SHORT(CMDSRC_OTHER, 0));
    return *this;
}

IFrameWindow& IFrameWindow::close()
{
    WinSendMsg(handle(), WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE), MPFROM2SHORT(CMDSRC_OTHER, 0));
    return *this;
}

bool IFrameHandler::dispatchEvent(IEvent& event)
{
    switch (event.eventId()) {
        case WM_CLOSE: {
            // The typed event is a copy, so a result set by the handler must be carried back to
            // the original, even when the handler returns false.
            IFrameEvent frameEvent(event);
            bool handled = closed(frameEvent);
            event.setResult(frameEvent.result());
            return handled;
        }
        case WM_COMMAND: {
            ICommandEvent commandEvent(event);
            bool handled = command(commandEvent);
            event.setResult(commandEvent.result());
            return handled;
        }
        default:
            return false;
    }
}

bool IFrameHandler::closed(IFrameEvent&)
{
    // Not handled: the frame's own processing closes it.
    return false;
}

ISystemMenu& ISystemMenu::addAsLast(const IMenuItem& item, unsigned long)
{
    // The submenu id is ignored and the item goes at the end of the system menu's own list.
    // Without a valid frame the call does nothing.
    if (frame_ && frame_->isValid())
        frame_->handle()->frame->systemMenu.push_back(
            pm::SystemMenuItem{item.id(), item.style(), item.text()});
    return *this;
}
