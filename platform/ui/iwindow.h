// Windows, events and handlers of the UI class library.
#pragma once

#include <functional>
#include <vector>

#include "pm/pmdefs.h"
#include "ui/igeometry.h"
#include "ui/istring.h"

class IWindow;

// One message parameter, seen as two 16-bit numbers or as a whole.
class IEventParameter {
public:
    IEventParameter(MPARAM value = nullptr) : value_(value) {}
    unsigned short number1() const { return SHORT1FROMMP(value_); }
    unsigned short number2() const { return SHORT2FROMMP(value_); }
    unsigned long asUnsignedLong() const { return LONGFROMMP(value_); }
    MPARAM asPointer() const { return value_; }
    operator MPARAM() const { return value_; }

private:
    MPARAM value_;
};
using IEventParameter1 = IEventParameter;
using IEventParameter2 = IEventParameter;

class IEvent {
public:
    IEvent(HWND handle, unsigned long eventId, MPARAM mp1, MPARAM mp2)
        : handle_(handle), eventId_(eventId), mp1_(mp1), mp2_(mp2)
    {
    }
    virtual ~IEvent() = default;

    HWND handle() const { return handle_; }
    unsigned long eventId() const { return eventId_; }
    IEventParameter1 parameter1() const { return mp1_; }
    IEventParameter2 parameter2() const { return mp2_; }
    MRESULT result() const { return result_; }
    IEvent& setResult(MRESULT result)
    {
        result_ = result;
        return *this;
    }
    IEvent& setResult(unsigned long result) { return setResult(MRFROMLONG(result)); }

private:
    HWND handle_;
    unsigned long eventId_;
    MPARAM mp1_, mp2_;
    MRESULT result_ = nullptr;
};

// Sees the messages of the windows it is attached to before their own
// processing, and answers true for a message it has handled.
class IHandler {
public:
    IHandler() = default;
    IHandler(const IHandler&) = delete;
    IHandler& operator=(const IHandler&) = delete;
    virtual ~IHandler();

    virtual IHandler& handleEventsFor(IWindow* window);
    virtual IHandler& stopHandlingEventsFor(IWindow* window);
    virtual bool dispatchEvent(IEvent& event) = 0;

protected:
    // Offers the command event to the object's command function unless the
    // object has already declined that command on its way from window to
    // window; true when the function took it.
    static bool offerCommand(const IHandler& handler, const std::function<bool()>& command);

private:
    std::vector<IWindow*> windows_;
};

class IWindow {
public:
    IWindow() = default;
    IWindow(const IWindow&) = delete;
    IWindow& operator=(const IWindow&) = delete;
    virtual ~IWindow();

    HWND handle() const { return handle_; }
    bool isValid() const;
    unsigned long id() const;
    static IWindow* windowWithHandle(HWND handle);

    IWindow& setText(const char* text);
    // Switches the window's drawing off, and on again, which draws it anew.
    IWindow& disableUpdate() { return enableUpdate(false); }
    IWindow& enableUpdate(bool enable = true);
    bool isUpdateEnabled() const;
    IString text() const;
    IWindow& show(bool visible = true);
    IWindow& hide() { return show(false); }
    bool isVisible() const;
    IWindow& setFocus();
    bool hasFocus() const;

    IPoint position() const;
    ISize size() const;
    IRectangle rect() const;
    IWindow& moveTo(const IPoint& position);
    IWindow& sizeTo(const ISize& size);
    IWindow& moveSizeTo(const IRectangle& rectangle);

    // The size a canvas gives the window at least: the size set, else the
    // size the window's class computes.
    ISize minimumSize() const;
    IWindow& setMinimumSize(const ISize& size);

    // An object so marked is deleted when its window is destroyed.
    IWindow& setAutoDeleteObject(bool autoDelete = true);
    bool isAutoDeleteObject() const { return autoDelete_; }

    // Runs the attached handlers on an event, the most recently attached
    // first; true when one of them handled it.
    bool dispatchToHandlers(IEvent& event);
    // The way a command takes while windows pass it on, and the objects
    // that have declined it on that way.
    struct CommandRoute;
    // Called when the window's size has changed (WM_SIZE).
    virtual void layoutChildren() {}

protected:
    // Runs the handlers of the owned control that a WM_CONTROL names.
    bool dispatchToControl(IEvent& event);
    // Makes this object the window object of a window: keeps it in the
    // window's QWL_USER word and subclasses the window with the dispatcher,
    // so that the window's messages reach this object's handlers.
    IWindow& startHandlingEventsFor(HWND handle);
    // Gives the window its own procedure back and forgets this object;
    // false when the object was not attached to a window (any more).
    bool stopHandlingEvents();
    virtual ISize calcMinimumSize() const;

private:
    friend class IHandler;
    // The procedure of every window that has a window object.
    static MRESULT dispatcher(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
    MRESULT dispatch(ULONG msg, MPARAM mp1, MPARAM mp2);
    HWND handle_ = nullptr;
    PFNWP saved_ = nullptr;  // the window's procedure before it was subclassed
    std::vector<IHandler*> handlers_;
    ISize minimum_;
    bool minimumSet_ = false;
    bool autoDelete_ = false;
};
