// The main window's keyboard as the layer delivers it: a key pressed with
// Ctrl is no typed character, so a shown result keeps its text and the
// field does its own copying and pasting; a command that nothing takes
// reaches the command function once, whichever way it comes; the system
// menu's Move moves the window by the arrow keys; a key typed after a click
// comes after the click's command.
#include "calctest.h"
#include "keys.h"
#include "ui/imenu.h"

namespace {

using calctest::CalcTest;

TEST_F(CalcTest, KeysWithCtrlKeepAShownResultAndDoTheFieldsOwnWork)
{
    struct Case {
        const char* name;
        int qtKey;
        const char* text;       // what the display server puts in the event
        bool selectAll;         // the whole result selected first
        const char* field;      // "=" for the result unchanged, "=12" for it with "12" after it
        const char* clipboard;  // "=" for the result
    };
    const Case cases[] = {
        {"Ctrl+C", Qt::Key_C, "\x03", true, "=", "="},
        {"Ctrl+Insert", Qt::Key_Insert, "", true, "=", "="},
        {"Ctrl+X", Qt::Key_X, "\x18", true, "", "="},
        {"Ctrl+V", Qt::Key_V, "\x16", false, "=12", "12"},
        {"Ctrl+A", Qt::Key_A, "\x01", false, "=", "12"},
        {"Ctrl+Q", Qt::Key_Q, "\x11", false, "=", "12"},
        {"Ctrl+1", Qt::Key_1, "1", false, "=", "12"},
        {"Ctrl+Shift+Z", Qt::Key_Z, "\x1A", false, "=", "12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        calculate("355/113");
        const std::string result = text();
        ASSERT_EQ(window->showingResult, 1);
        ASSERT_NE(result, "");
        setClipboard("12");
        if (c.selectAll)
            select(0, int(result.size()));
        else
            setCursor(int(result.size()));
        Qt::KeyboardModifiers modifiers = Qt::ControlModifier;
        if (std::string(c.name).find("Shift") != std::string::npos)
            modifiers |= Qt::ShiftModifier;
        key(c.qtKey, modifiers, c.text);
        auto expand = [&](const char* pattern) {
            std::string expanded = pattern;
            return expanded.empty() || expanded[0] != '=' ? expanded : result + expanded.substr(1);
        };
        EXPECT_EQ(text(), expand(c.field));
        EXPECT_EQ(clipboard(), expand(c.clipboard));
        if (std::string(c.name) != "Ctrl+X") {
            EXPECT_EQ(window->showingResult, 1) << "the result is still shown";
        }
    }
    // A character typed without Ctrl still replaces the result.
    calculate("355/113");
    type("7");
    EXPECT_EQ(text(), "7");
    EXPECT_EQ(window->showingResult, 0);
}

// A command that no entry of the command table takes is offered to the
// command function once: from a key of the keypad (up to the frame and not
// down again), from a key of the edit-key panel (passed on to the keypad),
// and at the frame (an accelerator or menu item, passed down to the
// keypad).
TEST_F(CalcTest, ACommandNothingTakesReachesTheCommandFunctionOnce)
{
    HWND editPanel = WinQueryWindow(window->editKeys[0]->handle(), QW_OWNER);
    ASSERT_NE(editPanel, window->keypad->handle());
    struct Case {
        const char* path;
        HWND to;
        unsigned long id;
    };
    const Case cases[] = {
        {"the keypad", window->keypad->handle(), 990},
        {"the edit-key panel", editPanel, 991},
        {"the frame", window->handle(), 992},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        {
            ProgramFloatingPoint program;
            WinSendMsg(c.to, WM_COMMAND, MPFROMSHORT(USHORT(c.id)),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, 1));
        }
        EXPECT_EQ(window->commands[c.id], 1);
        EXPECT_FALSE(window->answers[c.id]);
    }
    // A key's click, posted to its canvas, and a command the table takes.
    uitest::click(window->textKey(287)->handle());
    uitest::processEvents();
    EXPECT_EQ(window->commands[287], 1);
    EXPECT_EQ(text(), "7");
}

// A click on a key posts its command; a key typed right after the click,
// handed over by the toolkit before that command came through, still comes
// after it, as the window system's queue hands posted messages out first.
TEST_F(CalcTest, AKeyTypedRightAfterAClickComesAfterTheClicksCommand)
{
    press(298);
    uitest::click(window->textKey(287)->handle());
    type("2");
    uitest::processEvents();
    EXPECT_EQ(text(), "72");
    EXPECT_EQ(window->commands[287], 1);
}

// The frame has a dialog border and no sizing border: its system menu
// offers Move, and Move moves it by the arrow keys until Enter leaves it
// there or Esc puts it back.
TEST_F(CalcTest, TheSystemMenusMoveMovesTheWindowByTheArrowKeys)
{
    ISystemMenu systemMenu(window);
    EXPECT_TRUE(systemMenu.isItemEnabled(SC_MOVE));
    EXPECT_TRUE(systemMenu.isItemEnabled(SC_CLOSE));
    EXPECT_TRUE(systemMenu.isItemEnabled(SC_MINIMIZE));

    auto frameKey = [&](int qtKey) {
        ToolkitFloatingPoint toolkit;
        // The frame holds the keyboard while it is moved.
        QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
        QApplication::sendEvent(pm::widgetOf(window->handle()), &press);
    };
    auto move = [&] {
        ProgramFloatingPoint program;
        WinSendMsg(window->handle(), WM_SYSCOMMAND, MPFROMSHORT(SC_MOVE),
                   MPFROM2SHORT(CMDSRC_MENU, 0));
    };
    const IPoint start = window->position();
    move();
    frameKey(Qt::Key_Right);
    frameKey(Qt::Key_Right);
    frameKey(Qt::Key_Up);
    const IPoint moved = window->position();
    EXPECT_GT(moved.x(), start.x());
    EXPECT_GT(moved.y(), start.y()) << "up is up, from the lower-left corner";
    EXPECT_EQ(moved.x() - start.x(), 2 * (moved.y() - start.y())) << "one step a key";
    frameKey(Qt::Key_Return);
    EXPECT_EQ(window->position(), moved);
    EXPECT_TRUE(window->commands.empty()) << "the keys of a move are no commands";
    frameKey(Qt::Key_Left);
    EXPECT_EQ(window->position(), moved) << "the move has ended";
    EXPECT_EQ(window->commands[312], 1) << "the arrow key is the cursor key again";

    window->commands.clear();
    move();
    frameKey(Qt::Key_Down);
    frameKey(Qt::Key_Left);
    EXPECT_NE(window->position(), moved);
    frameKey(Qt::Key_Escape);
    EXPECT_EQ(window->position(), moved) << "Esc puts the window back";
    EXPECT_TRUE(window->commands.empty()) << "the keys of a move are no commands";
}

}  // namespace
