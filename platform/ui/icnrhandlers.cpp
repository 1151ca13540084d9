/*
 * Turns a container's WM_CONTROL notifications into typed events and virtual calls. Each
 * dispatchEvent tests the notification code, wraps the event, and returns what its virtual method
 * answers, or false for other events. The event classes read the notification's data through the
 * second parameter and convert its record to an object.
 */
#include "ui/icnrhandlers.h"

#include "pm/win.h"

// The first parameter's low number is the container's id, looked up among the children of the
// event's window. The result is null if no ICnrCtl stands for that window.
ICnrCtl* ICnrEvent::container() const
{
    return dynamic_cast<ICnrCtl*>(
        IWindow::windowWithHandle(WinWindowFromID(handle(), parameter1().number1())));
}

namespace {

// Also demands a non-null second parameter, which is why the handlers and event classes read
// through it without a test of their own.
bool isNotification(const IEvent& event, USHORT code)
{
    return event.eventId() == WM_CONTROL && event.parameter1().number2() == code &&
           event.parameter2().asPointer();
}

}  // namespace

bool ICnrHandler::dispatchEvent(IEvent& event)
{
    if (!isNotification(event, CN_ENTER))
        return false;
    ICnrEvent cnrEvent(event);
    auto* data = static_cast<const NOTIFYRECORDENTER*>(event.parameter2().asPointer());
    return enter(cnrEvent, data->pRecord ? ICnrObj::objectOf(data->pRecord) : nullptr);
}

bool ICnrHandler::enter(ICnrEvent& event, ICnrObj* object)
{
    if (!object)
        return false;
    // The event counts as handled even if the object's recordOpened does nothing.
    object->recordOpened(event.container());
    return true;
}

namespace {

const CNREDITDATA* editData(const IEvent& event)
{
    return static_cast<const CNREDITDATA*>(event.parameter2().asPointer());
}

}  // namespace

ICnrObj* ICnrEditEvent::object() const
{
    const CNREDITDATA* data = editData(*this);
    return data->pRecord ? ICnrObj::objectOf(data->pRecord) : nullptr;
}

const FIELDINFO* ICnrEditEvent::column() const
{
    return editData(*this)->pFieldInfo;
}

HWND ICnrEditEvent::editWindow() const
{
    return editData(*this)->hwndEdit;
}

ICnrEditHandler::~ICnrEditHandler()
{
    delete editor_;
}

// Takes effect when the next edit starts. The handler stays the caller's and is not deleted here.
ICnrEditHandler& ICnrEditHandler::setMLEHandler(IKeyboardHandler* handler)
{
    keyHandler_ = handler;
    return *this;
}

bool ICnrEditHandler::dispatchEvent(IEvent& event)
{
    if (isNotification(event, CN_BEGINEDIT)) {
        ICnrEditEvent editEvent(event);
        return editStarted(editEvent);
    }
    if (isNotification(event, CN_ENDEDIT)) {
        ICnrEditEvent editEvent(event);
        return editEnded(editEvent);
    }
    return false;
}

bool ICnrEditHandler::editStarted(ICnrEditEvent& event)
{
    // Drops an editor left from an edit whose end was not seen; deleting null does nothing.
    delete editor_;
    editor_ = new IMultiLineEdit(event.editWindow());
    if (keyHandler_)
        keyHandler_->handleEventsFor(editor_);
    return false;
}

bool ICnrEditHandler::editEnded(ICnrEditEvent&)
{
    // Detaches while the editor object still exists. An override of this method has to call it, or
    // the editor outlives its edit.
    if (editor_ && keyHandler_)
        keyHandler_->stopHandlingEventsFor(editor_);
    delete editor_;
    editor_ = nullptr;
    return false;
}

ICnrObj* ICnrMenuEvent::object() const
{
    auto* data = static_cast<const CNRCONTEXT*>(parameter2().asPointer());
    return data->pRecord ? ICnrObj::objectOf(data->pRecord) : nullptr;
}

IPoint ICnrMenuEvent::mousePosition() const
{
    auto* data = static_cast<const CNRCONTEXT*>(parameter2().asPointer());
    return IPoint(data->pointer.x, data->pointer.y);
}

bool ICnrMenuHandler::dispatchEvent(IEvent& event)
{
    if (!isNotification(event, CN_CONTEXTMENU))
        return false;
    ICnrMenuEvent menuEvent(event);
    bool handled = makePopUpMenu(menuEvent);
    // The menu event is a copy, so a result set on it has to be carried back to the original.
    event.setResult(menuEvent.result());
    return handled;
}
