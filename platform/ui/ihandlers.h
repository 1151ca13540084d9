// The command and keyboard handlers and their events.
#pragma once

#include "pm/keys.h"
#include "ui/iwindow.h"

class ICommandEvent : public IEvent {
public:
    explicit ICommandEvent(const IEvent& event) : IEvent(event) {}
    unsigned long commandId() const { return parameter1().number1(); }
    unsigned short source() const { return parameter2().number1(); }
};

// Serves WM_COMMAND: command() answers true for a command it handled.
class ICommandHandler : public IHandler {
public:
    bool dispatchEvent(IEvent& event) override;

protected:
    virtual bool command(ICommandEvent& event) = 0;
};

class IKeyboardEvent : public IEvent {
public:
    explicit IKeyboardEvent(const IEvent& event) : IEvent(event) {}
    unsigned short flags() const { return parameter1().number1(); }
    bool isCharacter() const { return flags() & KC_CHAR; }
    bool isVirtual() const { return flags() & KC_VIRTUALKEY; }
    bool isUpTransition() const { return flags() & KC_KEYUP; }
    bool isShiftDown() const { return flags() & KC_SHIFT; }
    bool isCtrlDown() const { return flags() & KC_CTRL; }
    bool isAltDown() const { return flags() & KC_ALT; }
    unsigned char repeatCount() const { return (parameter1().asUnsignedLong() >> 16) & 0xFF; }
    unsigned char scanCode() const { return (parameter1().asUnsignedLong() >> 24) & 0xFF; }
    char character() const { return char(parameter2().number1() & 0xFF); }
    unsigned short virtualKey() const { return parameter2().number2(); }
};

// Serves WM_CHAR of key presses. Keys that carry a character go to
// characterKey(), except Esc, Tab, Backspace, Enter and Newline, which go
// to virtualKey() as every other virtual key does; releases go nowhere.
// A key pressed with Ctrl is a control key, not a typed character: it goes
// to virtualKey() when it is a virtual key and to neither otherwise.
class IKeyboardHandler : public IHandler {
public:
    bool dispatchEvent(IEvent& event) override;

protected:
    virtual bool characterKey(IKeyboardEvent&) { return false; }
    virtual bool virtualKey(IKeyboardEvent&) { return false; }
};
