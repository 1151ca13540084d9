/*
 * Wraps frame windows of the presentation manager. A constructor creates or loads the window and
 * then binds the object to it with startHandlingEventsFor(), and the other methods reach the frame
 * through that handle, mostly by sending it messages, so the frame itself holds the state. In the
 * other direction the handler turns WM_CLOSE and WM_COMMAND into calls of closed() and command()
 * and carries their results back to the event.
 */
#include "ui/iframe.h"

#include <string>

#include "pm/win.h"
#include "ui/icontrols.h"
#include "ui/iexception.h"

IFrameWindow::IFrameWindow(unsigned long id, IWindow* parent, IWindow* owner,
                           const IRectangle& initial, unsigned long frameFlags,
                           unsigned long frameStyle, const char* title)
{
    // The id is cut to 16 bits here, while the window itself gets the full value below.
    FRAMECDATA data{sizeof(FRAMECDATA), frameFlags, 0, USHORT(id)};
    HWND hwnd =
        WinCreateWindow(parent ? parent->handle() : nullptr, WC_FRAME, title, frameStyle, 0, 0, 0,
                        0, owner ? owner->handle() : nullptr, nullptr, id, &data, nullptr);
    // The window was created at 0,0 without a size, so the object must have its handle before the
    // rectangle can be applied.
    startHandlingEventsFor(hwnd);
    moveSizeTo(initial);
}

IFrameWindow::IFrameWindow(const IResourceId& dialogId, IWindow* parent, IWindow* owner)
{
    HWND hwnd = WinLoadDlg(parent ? parent->handle() : nullptr, owner ? owner->handle() : nullptr,
                           nullptr, 0, dialogId.id(), nullptr);
    // Checked before binding, so that no object is ever attached to a null handle.
    if (!hwnd)
        throw IAccessError("dialog template " + std::to_string(dialogId.id()) + " not found");
    startHandlingEventsFor(hwnd);
}

IFrameWindow::~IFrameWindow()
{
    // The handle is taken first because it is still needed after the object has been detached. The
    // window is destroyed only when stopHandlingEvents() answers true.
    HWND hwnd = handle();
    if (stopHandlingEvents())
        WinDestroyWindow(hwnd);
}

unsigned long IFrameWindow::showModally()
{
    return WinProcessDlg(handle());
}

IFrameWindow& IFrameWindow::dismiss(unsigned long result)
{
    WinDismissDlg(handle(), result);
    return *this;
}

IFrameWindow& IFrameWindow::setClient(IWindow* client)
{
    // A null client is passed on as a null window handle.
    WinSendMsg(handle(), WM_FRAMESETCLIENT, MPFROMP(client ? client->handle() : nullptr), nullptr);
    return *this;
}

IWindow* IFrameWindow::client() const
{
    return IWindow::windowWithHandle(
        static_cast<HWND>(WinSendMsg(handle(), WM_FRAMEQUERYCLIENT, nullptr, nullptr)));
}

IRectangle IFrameWindow::frameRectFor(const IRectangle& clientRect) const
{
    // RECTL takes left, bottom, right, top in that order, and the call writes the frame's
    // rectangle back over the same structure.
    RECTL rect{clientRect.left(), clientRect.bottom(), clientRect.right(), clientRect.top()};
    WinCalcFrameRect(isValid() ? handle() : nullptr, &rect, true);
    return IRectangle(rect.xLeft, rect.yBottom, rect.xRight, rect.yTop);
}

IFrameWindow& IFrameWindow::addExtension(IWindow* extension, Location location, unsigned long width,
                                         SeparatorType separator)
{
    // Without a frame window or an extension the call does nothing and reports nothing.
    if (!isValid() || !extension)
        return *this;
    // The row can live on the stack because WinSendMsg returns only after the frame has processed
    // the message.
    FRAMEEXTENSION row{extension->handle(), location == leftOfTitleBar, long(width),
                       separator != none};
    WinSendMsg(handle(), WM_FRAMEADDEXTENSION, MPFROMP(&row), nullptr);
    extension->show();
    return *this;
}

bool IFrameWindow::isMinimized() const
{
    // Read from the window's style at each call, so it also reflects a minimizing done by the
    // user.
    return WinQueryWindowULong(handle(), QWL_STYLE) & WS_MINIMIZED;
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
            // The typed event is a copy, so its result has to be copied back, and this is done
            // whether or not closed() handled it.
            IFrameEvent frameEvent(event);
            bool handled = closed(frameEvent);
            event.setResult(frameEvent.result());
            return handled;
        }
        case WM_COMMAND: {
            ICommandEvent commandEvent(event);
            bool handled = offerCommand(*this, [&] { return command(commandEvent); });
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
