/*
 * Sorts raw events for the command and keyboard handlers, which answer false for whatever they do
 * not serve.
 */
#include "ui/ihandlers.h"

bool ICommandHandler::dispatchEvent(IEvent& event)
{
    if (event.eventId() != WM_COMMAND)
        return false;
    ICommandEvent command(event);
    bool handled = offerCommand(*this, [&] { return this->command(command); });
    // The handler worked on a copy; an unhandled command leaves the original event's result
    // untouched.
    if (handled)
        event.setResult(command.result());
    return handled;
}

bool IKeyboardHandler::dispatchEvent(IEvent& event)
{
    if (event.eventId() != WM_CHAR)
        return false;
    IKeyboardEvent key(event);
    if (key.isUpTransition())
        return false;
    if (key.isVirtual()) {
        // These keys can carry a character as well, so they must be picked out before the
        // character test.
        switch (key.virtualKey()) {
            case VK_ESC:
            case VK_TAB:
            case VK_BACKSPACE:
            case VK_ENTER:
            case VK_NEWLINE:
                return virtualKey(key);
            default:
                break;
        }
    }
    // Ctrl+A flagged only as a character fails both this test and the next, and ends unhandled.
    if (key.isCharacter() && !key.isCtrlDown())
        return characterKey(key);
    if (key.isVirtual())
        return virtualKey(key);
    return false;
}
