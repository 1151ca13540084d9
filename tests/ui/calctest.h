// The calculator window driven as the user drives it: commands sent as key
// clicks send them, keys typed into the expression field, and the
// process-wide state of the window (history, display settings, angle mode,
// memory) put back as the program starts with it before each window.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "calcwindow.h"
#include "engine.h"
#include "history.h"
#include "keys.h"
#include "numberformat.h"
#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/keys.h"
#include "pm/toolkit.h"
#include "pm/win.h"
#include "uitest.h"

namespace calctest {

// The control word the process starts with, and the one the entry function
// loads once the window is built (underflow no longer traps).
constexpr unsigned short startupControlWord = 0x0322;
constexpr unsigned short runningControlWord = 0x0332;

// The class-level key sizes as the process starts with them.
inline void resetKeySizes()
{
    BitmapKey::setKeySize(initialKeySize);
    TextKey::setSizingText(initialSizingText);
}

inline std::vector<std::string> historyItems()
{
    return std::vector<std::string>(expressionHistory, expressionHistory + historyCount);
}

// Counts the commands that reach the window, by id, and keeps what the
// command function answered the last time.
class CountingWindow : public CalcWindow {
public:
    CountingWindow() : CalcWindow(mainWindowId) {}
    std::map<unsigned long, int> commands;
    std::map<unsigned long, bool> answers;

protected:
    bool command(ICommandEvent& event) override
    {
        ++commands[event.commandId()];
        bool handled = CalcWindow::command(event);
        answers[event.commandId()] = handled;
        return handled;
    }
};

// Sees the messages of a window before it does and lets them all pass.
class MessageSpy : public IHandler {
public:
    struct Message {
        ULONG msg;
        ULONG mp1, mp2;
    };
    explicit MessageSpy(IWindow* window) { handleEventsFor(window); }
    std::vector<Message> of(ULONG msg) const
    {
        std::vector<Message> found;
        for (const Message& m : seen)
            if (m.msg == msg)
                found.push_back(m);
        return found;
    }
    bool dispatchEvent(IEvent& event) override
    {
        seen.push_back({event.eventId(), ULONG(event.parameter1().asUnsignedLong()),
                        ULONG(event.parameter2().asUnsignedLong())});
        return false;
    }
    std::vector<Message> seen;
};

class CalcTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sandbox.enterSourceTree();
        open();
    }
    void TearDown() override
    {
        closeDialogs();
        delete window;
        window = nullptr;
        loadFpControlWord(startupControlWord);
    }

    // A fresh window on the state the process starts with.
    CountingWindow& open()
    {
        closeDialogs();
        delete window;
        loadFpControlWord(startupControlWord);
        resetKeySizes();
        seedHistory();
        exponentDisplay = 0;
        displayPrecision = -1;
        setAngleMode(0);
        storeMemory(0, 0.0);
        window = new CountingWindow;
        uitest::processEvents();
        // The arc and hyp modifiers live as long as the process: a window
        // opened after another clears what that one left pending (a
        // trigonometric key always does) and shows 0 again as at start.
        static int windowsOpened = 0;
        if (windowsOpened++ > 0) {
            press(266);
            window->showValue(0.0);
            window->setResultShown(1);
        }
        window->commands.clear();
        window->answers.clear();
        loadFpControlWord(runningControlWord);
        return *window;
    }

    // The command as a click on its key sends it.
    void press(unsigned long id)
    {
        ProgramFloatingPoint program;
        WinSendMsg(window->keypad->handle(), WM_COMMAND, MPFROMSHORT(USHORT(id)),
                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, 1));
    }
    void press(std::initializer_list<unsigned long> ids)
    {
        for (unsigned long id : ids)
            press(id);
    }

    // A key event as the display server delivers it to the expression field.
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
             const char* unicode = nullptr, QEvent::Type type = QEvent::KeyPress)
    {
        ToolkitFloatingPoint toolkit;
        QKeyEvent event(type, qtKey, modifiers, unicode ? QString::fromUtf8(unicode) : QString());
        QApplication::sendEvent(pm::widgetOf(window->entry->handle()), &event);
    }

    // Types code page 437 text on the keyboard, a key per character.
    void type(const char* text)
    {
        for (const char* at = text; *at; ++at) {
            auto byte = static_cast<unsigned char>(*at);
            int qtKey = byte < 128 ? std::toupper(byte) : int(Qt::Key_unknown);
            key(qtKey, Qt::NoModifier, cp437ToUtf8(std::string(1, *at)).c_str());
        }
    }

    // Clears the field, types the expression and asks for its value.
    void calculate(const char* expression)
    {
        press(298);
        type(expression);
        press(297);
    }

    std::string text() const { return window->entry->text().str(); }
    IEntryField::Alignment alignment() const { return window->entry->alignment(); }
    std::string label(unsigned long id) const
    {
        return WinQueryWindowText(WinWindowFromID(window->keypad->handle(), id));
    }

    QLineEdit* lineEdit() const
    {
        return static_cast<QLineEdit*>(pm::widgetOf(window->entry->handle()));
    }
    int cursor() const
    {
        ToolkitFloatingPoint toolkit;
        return lineEdit()->cursorPosition();
    }
    void setCursor(int position)
    {
        ToolkitFloatingPoint toolkit;
        lineEdit()->deselect();
        lineEdit()->setCursorPosition(position);
    }
    void select(int start, int length)
    {
        ToolkitFloatingPoint toolkit;
        lineEdit()->setSelection(start, length);
    }

    // The clipboard's text, as UTF-8.
    static std::string clipboard()
    {
        ToolkitFloatingPoint toolkit;
        return QApplication::clipboard()->text().toStdString();
    }
    static void setClipboard(const char* utf8)
    {
        ToolkitFloatingPoint toolkit;
        QApplication::clipboard()->setText(QString::fromUtf8(utf8));
    }

    // The splash and any other dialog still open.
    static void closeDialogs()
    {
        for (HWND dialog : uitest::openDialogs())
            WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), nullptr);
        uitest::processEvents();
    }

    uitest::Sandbox sandbox;
    uitest::MessageBoxWatcher messages;
    CountingWindow* window = nullptr;
};

}  // namespace calctest
