// The handlers of a container's notifications: a record opened, an edit in
// place begun and ended, a pop-up menu requested. Attached to the container
// itself, they see its notifications to its owner.
#pragma once

#include "ui/icnrctl.h"
#include "ui/ihandlers.h"
#include "ui/imle.h"

class ICnrEvent : public IEvent {
public:
    explicit ICnrEvent(const IEvent& event) : IEvent(event) {}
    unsigned short notificationId() const { return parameter1().number2(); }
    ICnrCtl* container() const;
};

// Opened objects are told so (ICnrObj::recordOpened).
class ICnrHandler : public IHandler {
public:
    bool dispatchEvent(IEvent& event) override;

protected:
    virtual bool enter(ICnrEvent& event, ICnrObj* object);
};

class ICnrEditEvent : public ICnrEvent {
public:
    explicit ICnrEditEvent(const IEvent& event) : ICnrEvent(event) {}
    ICnrObj* object() const;
    const FIELDINFO* column() const;
    HWND editWindow() const;
};

// While an edit is open, the key handler given is attached to the editor,
// an IMultiLineEdit; at the end it is detached and the editor's object goes.
class ICnrEditHandler : public IHandler {
public:
    ICnrEditHandler() = default;
    ~ICnrEditHandler() override;
    bool dispatchEvent(IEvent& event) override;
    ICnrEditHandler& setMLEHandler(IKeyboardHandler* handler);
    IMultiLineEdit* editor() const { return editor_; }

protected:
    virtual bool editStarted(ICnrEditEvent& event);
    // The edited text is in the object's field already.
    virtual bool editEnded(ICnrEditEvent& event);

private:
    IKeyboardHandler* keyHandler_ = nullptr;
    IMultiLineEdit* editor_ = nullptr;
};

class ICnrMenuEvent : public ICnrEvent {
public:
    explicit ICnrMenuEvent(const IEvent& event) : ICnrEvent(event) {}
    // The object under the pointer, or null on empty space.
    ICnrObj* object() const;
    // Where the pointer was, in the container's coordinates.
    IPoint mousePosition() const;
};

class ICnrMenuHandler : public IHandler {
public:
    bool dispatchEvent(IEvent& event) override;

protected:
    virtual bool makePopUpMenu(ICnrMenuEvent&) { return false; }
};
