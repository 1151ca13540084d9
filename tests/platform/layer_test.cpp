// The window services and the class library: window procedures and window
// words, what a window is told when its size changes and when it goes, the
// dispatcher that attaches the class library, dialogs as objects, menus
// from templates and accelerator tables.
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "layertest.h"
#include "ui/iaccelerator.h"
#include "ui/icanvas.h"
#include "ui/iexception.h"
#include "ui/iframe.h"
#include "ui/ihandlers.h"
#include "ui/imenu.h"

namespace {

struct Message {
    HWND hwnd;
    ULONG msg;
    ULONG mp1, mp2;
    // Whether the window still existed when the message arrived. It is taken down at that moment,
    // since a test looks at it only after the window has gone.
    bool alive;
};

// A window procedure gets no pointer of the test's own, so the record is a global, emptied before
// each test.
std::vector<Message> seen;
// The procedure that spy hands on to. One variable serves every window under watch, so those
// watched together must have had the same procedure, as canvases of one class do. It has to be set
// before the first message reaches spy.
PFNWP savedProcedure = nullptr;

// Records every message, then lets the window's own procedure have it.
MRESULT spy(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    seen.push_back({hwnd, msg, LONGFROMMP(mp1), LONGFROMMP(mp2), bool(WinIsWindow(0, hwnd))});
    return savedProcedure(hwnd, msg, mp1, mp2);
}

// Copies the messages of one kind in the order of their arrival, which the tests on order rely on.
std::vector<Message> messagesOf(ULONG msg)
{
    std::vector<Message> found;
    for (const Message& m : seen)
        if (m.msg == msg)
            found.push_back(m);
    return found;
}

// The parent is made the owner as well, so the window's notifications and its place in the tree
// lead to the same window.
HWND canvas(HWND parent, ULONG id, LONG cx = 20, LONG cy = 20)
{
    return WinCreateWindow(parent, WC_CANVAS, "", WS_VISIBLE, 0, 0, cx, cy, parent, nullptr, id,
                           nullptr, nullptr);
}

class LayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        seen.clear();
        frame = new IFrameWindow(900, nullptr, nullptr, IRectangle(0, 0, 200, 100), 0, 0, "layer");
    }
    void TearDown() override
    {
        // A test that stopped early may have left dialogs open. They are dismissed before the
        // frame goes, since it may be their owner, and so that the next test starts without them.
        for (HWND dialog : uitest::openDialogs())
            WinDismissDlg(dialog, 0);
        delete frame;
    }
    IFrameWindow* frame = nullptr;
};

TEST_F(LayerTest, ASubclassedWindowSeesItsMessagesFirstAndHandsThemOn)
{
    HWND hwnd = canvas(frame->handle(), 1);
    savedProcedure = WinSubclassWindow(hwnd, spy);
    ASSERT_NE(savedProcedure, nullptr);
    EXPECT_TRUE(WinSetWindowText(hwnd, "text"));
    EXPECT_EQ(WinQueryWindowText(hwnd), "text");
    // Setting and querying the text both travel as messages, one each, so the spy sees them
    // although the test only calls functions.
    ASSERT_EQ(messagesOf(WM_SETWINDOWPARAMS).size(), 1u);
    EXPECT_EQ(messagesOf(WM_QUERYWINDOWPARAMS).size(), 1u);
    // Given back its procedure, the window is not seen any more.
    EXPECT_EQ(WinSubclassWindow(hwnd, savedProcedure), spy);
    WinSetWindowText(hwnd, "again");
    // Still the one message from before: the second text was set without passing through spy.
    EXPECT_EQ(messagesOf(WM_SETWINDOWPARAMS).size(), 1u);
    EXPECT_EQ(WinQueryWindowText(hwnd), "again");
}

TEST_F(LayerTest, TheUserWindowWordKeepsItsPointerUntilTheWindowGoes)
{
    HWND hwnd = canvas(frame->handle(), 2);
    // Only the address matters; the window stores the pointer and the value behind it is not used.
    int mine = 0;
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), nullptr);
    EXPECT_TRUE(WinSetWindowPtr(hwnd, QWL_USER, &mine));
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), &mine);
    EXPECT_FALSE(WinSetWindowPtr(hwnd, QWL_STYLE, &mine)) << "only QWL_USER holds a pointer";
    WinDestroyWindow(hwnd);
    // A query for a window that has gone gives null, not the old pointer.
    EXPECT_EQ(WinQueryWindowPtr(hwnd, QWL_USER), nullptr);
    EXPECT_FALSE(WinIsWindow(0, hwnd));
}

TEST_F(LayerTest, WmDestroyReachesTheWindowThenItsChildrenWhileTheyExist)
{
    HWND outer = canvas(frame->handle(), 3, 60, 60);
    HWND inner = canvas(outer, 4);
    HWND innermost = canvas(inner, 5);
    // All three are canvases, so every round stores the same former procedure.
    for (HWND hwnd : {outer, inner, innermost})
        savedProcedure = WinSubclassWindow(hwnd, spy);
    WinDestroyWindow(outer);
    std::vector<Message> destroyed = messagesOf(WM_DESTROY);
    ASSERT_EQ(destroyed.size(), 3u);
    EXPECT_EQ(destroyed[0].hwnd, outer);
    EXPECT_EQ(destroyed[1].hwnd, inner);
    EXPECT_EQ(destroyed[2].hwnd, innermost);
    // The flag was recorded when each message arrived, so it shows that children too still existed
    // when told, although their parent had been told before them.
    for (const Message& m : destroyed)
        EXPECT_TRUE(m.alive);
    for (HWND hwnd : {outer, inner, innermost})
        EXPECT_FALSE(WinIsWindow(0, hwnd));
    EXPECT_EQ(WinWindowFromID(frame->handle(), 3), nullptr);
}

TEST_F(LayerTest, WmSizeComesWithEachChangeOfSizeAndNotWithAMove)
{
    HWND hwnd = canvas(frame->handle(), 6, 20, 10);
    savedProcedure = WinSubclassWindow(hwnd, spy);
    struct Step {
        const char* name;
        LONG x, y, cx, cy;
        ULONG flags;
        std::size_t sizes;  // WM_SIZE seen so far
    };
    // The last column counts from the start of the test: asking for 30 by 12 twice leaves it at 1.
    // The move gives a size of 0 by 0, which is ignored because its flags lack SWP_SIZE.
    const Step steps[] = {
        {"a move", 5, 5, 0, 0, SWP_MOVE, 0},
        {"a new size", 0, 0, 30, 12, SWP_SIZE, 1},
        {"the same size again", 0, 0, 30, 12, SWP_SIZE, 1},
        {"move and size", 1, 1, 31, 12, SWP_MOVE | SWP_SIZE, 2},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        WinSetWindowPos(hwnd, nullptr, step.x, step.y, step.cx, step.cy, step.flags);
        EXPECT_EQ(messagesOf(WM_SIZE).size(), step.sizes);
    }
    std::vector<Message> sizes = messagesOf(WM_SIZE);
    ASSERT_EQ(sizes.size(), 2u);
    // The old size, then the new one, each as (cx, cy).
    EXPECT_EQ(sizes[0].mp1, ULONG(20 | 10 << 16));
    // The width is in the low 16 bits and the height in the high 16. The first old size, 20 by 10,
    // is 20 + 10 * 65536 = 655380, and the new one, 30 by 12, is 786462.
    EXPECT_EQ(sizes[0].mp2, ULONG(30 | 12 << 16));
    EXPECT_EQ(sizes[1].mp1, ULONG(30 | 12 << 16));
    EXPECT_EQ(sizes[1].mp2, ULONG(31 | 12 << 16));
}

// Answers WM_CONTROL when told to, and logs it.
class ControlLog : public IHandler {
public:
    ControlLog(std::vector<std::string>& log, std::string name, bool handles)
        : log_(log), name_(std::move(name)), handles_(handles)
    {
    }
    // Returning true ends the handling of the event, false passes it on to the next handler.
    // Events other than WM_CONTROL are passed on without being logged.
    bool dispatchEvent(IEvent& event) override
    {
        if (event.eventId() != WM_CONTROL)
            return false;
        log_.push_back(name_);
        return handles_;
    }

private:
    // All handlers of a test write to the same list, so it shows the order in which they were
    // reached. It belongs to the test and must outlive them.
    std::vector<std::string>& log_;
    std::string name_;
    bool handles_;
};

TEST_F(LayerTest, ANotificationReachesTheHandlersOfTheControlItNamesFirst)
{
    ICanvas owner(10, frame, frame);
    ICanvas control(11, &owner, &owner);
    ICanvas foreign(12, &owner, frame);  // a child of the owner, owned by another
    std::vector<std::string> log;
    ControlLog atOwner(log, "owner", true), atControl(log, "control", false),
        atForeign(log, "foreign", true);
    atOwner.handleEventsFor(&owner);
    atControl.handleEventsFor(&control);
    atForeign.handleEventsFor(&foreign);

    struct Case {
        const char* name;
        USHORT id;
        std::vector<std::string> log;
    };
    const Case cases[] = {
        {"the control's handlers, then the owner's", 11, {"control", "owner"}},
        {"a child the window does not own", 12, {"owner"}},
        {"no such child", 13, {"owner"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        log.clear();
        // The notification is sent to the owner and names the control only by the id in the first
        // parameter. For 11 the control's handler logs and returns false, so the owner's follows.
        // For 12 the child exists but has another owner, so its handler is passed over.
        WinSendMsg(owner.handle(), WM_CONTROL, MPFROM2SHORT(c.id, BN_PAINT), nullptr);
        EXPECT_EQ(log, c.log);
    }
}

TEST_F(LayerTest, AWindowObjectAndItsWindowLetGoOfEachOther)
{
    // The window goes first: the object forgets it.
    ICanvas kept(14, frame, frame);
    // Kept aside because the object gives up its handle once the window is destroyed.
    HWND keptHandle = kept.handle();
    EXPECT_EQ(IWindow::windowWithHandle(keptHandle), &kept);
    WinDestroyWindow(keptHandle);
    EXPECT_FALSE(kept.isValid());
    EXPECT_EQ(IWindow::windowWithHandle(keptHandle), nullptr);

    // The object goes first: the window works on with its own procedure.
    auto* early = new ICanvas(15, frame, frame);
    HWND earlyHandle = early->handle();
    delete early;
    EXPECT_TRUE(WinIsWindow(0, earlyHandle));
    EXPECT_EQ(IWindow::windowWithHandle(earlyHandle), nullptr);
    // Setting the text is a message, so it shows that the window has a working procedure again and
    // no longer calls into the deleted object.
    EXPECT_TRUE(WinSetWindowText(earlyHandle, "still"));
    EXPECT_EQ(WinQueryWindowText(earlyHandle), "still");
}

// A dialog object whose commands are logged and left to the dialog.
class Dialog : public IFrameWindow, public ICommandHandler {
public:
    explicit Dialog(IWindow* owner) : IFrameWindow(layertest::dialogId, nullptr, owner)
    {
        ICommandHandler::handleEventsFor(this);
    }
    // The handler base is destroyed before the window base, so it must be detached first.
    // Otherwise the window could still pass commands to a handler that has gone.
    ~Dialog() override { ICommandHandler::stopHandlingEventsFor(this); }
    std::vector<unsigned long> commands;

protected:
    bool command(ICommandEvent& event) override
    {
        commands.push_back(event.commandId());
        // False leaves the command to the dialog's own handling, which dismisses it with the
        // command's id as the result.
        return false;
    }
};

TEST_F(LayerTest, ADialogObjectIsLoadedShownDismissedAndShownAgain)
{
    Dialog dialog(frame);
    ASSERT_TRUE(dialog.isValid());
    EXPECT_FALSE(dialog.isVisible()) << "loaded invisible";
    EXPECT_EQ(WinQueryWindow(dialog.handle(), QW_OWNER), frame->handle());
    EXPECT_EQ(WinQueryWindowText(WinWindowFromID(dialog.handle(), DID_CANCEL)), "Cancel");

    struct Showing {
        const char* name;
        std::function<void(Dialog&)> end;
        unsigned long result;
    };
    const Showing showings[] = {
        {"dismissed with a value", [](Dialog& d) { d.dismiss(7); }, 7},
        {"a button's command, left to the dialog",
         [](Dialog& d) {
             WinSendMsg(d.handle(), WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                        MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
         },
         DID_CANCEL},
        {"closed", [](Dialog& d) { WinSendMsg(d.handle(), WM_CLOSE, nullptr, nullptr); },
         DID_CANCEL},
    };
    for (const Showing& showing : showings) {
        SCOPED_TRACE(showing.name);
        bool visibleWhileShown = false;
        // The ending has to be arranged beforehand, because showModally returns only after the
        // dialog has been dismissed.
        uitest::whileShown([&] {
            visibleWhileShown = dialog.isVisible();
            showing.end(dialog);
        });
        EXPECT_EQ(dialog.showModally(), showing.result);
        EXPECT_TRUE(visibleWhileShown);
        // Dismissing hides the dialog; its window and object live on.
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_TRUE(dialog.isValid());
    }
    // The first showing was dismissed directly and sent no command. The button and the closing
    // each gave one, so closing a dialog also arrives as DID_CANCEL.
    EXPECT_EQ(dialog.commands, (std::vector<unsigned long>{DID_CANCEL, DID_CANCEL}));
}

TEST_F(LayerTest, DestroyingADialogIsAStepOfItsOwn)
{
    // Declared outside the block, so that the window can still be asked about after its object has
    // gone.
    HWND hwnd;
    {
        Dialog dialog(frame);
        hwnd = dialog.handle();
        uitest::whileShown([&] { dialog.dismiss(1); });
        dialog.showModally();
        EXPECT_TRUE(WinIsWindow(0, hwnd));
    }
    EXPECT_FALSE(WinIsWindow(0, hwnd));
}

TEST_F(LayerTest, AMissingDialogMenuOrAcceleratorTableThrows)
{
    EXPECT_THROW(IFrameWindow(IResourceId(1), nullptr, frame), IAccessError);
    EXPECT_THROW(IPopUpMenu(IResourceId(1), frame), IAccessError);
    EXPECT_THROW(IAccelerator(IResourceId(1), frame), IAccessError);
    // The window service itself reports a missing template with a null handle; the exceptions come
    // from the classes above it.
    EXPECT_EQ(WinLoadDlg(HWND_DESKTOP, nullptr, nullptr, 0, 1, nullptr), nullptr);
}

// What the dialog procedure got with WM_INITDLG. It is a global because the procedure is a plain
// function without data of its own.
void* initParameters = nullptr;

// Dismisses the dialog while it is being initialised.
MRESULT dismissAtOnce(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_INITDLG) {
        initParameters = PVOIDFROMMP(mp2);
        WinDismissDlg(hwnd, 5);
        return nullptr;
    }
    return WinDefDlgProc(hwnd, msg, mp1, mp2);
}

TEST_F(LayerTest, ADialogDismissedWhileItIsInitialisedIsNotRun)
{
    int parameters = 0;
    HWND hwnd = WinLoadDlg(HWND_DESKTOP, frame->handle(), dismissAtOnce, 0, layertest::dialogId,
                           &parameters);
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(initParameters, &parameters);
    uitest::whileShown([] {});
    // The result given during initialisation is kept, so this returns 5 at once. The window
    // outlives the call and has to be destroyed separately.
    EXPECT_EQ(WinProcessDlg(hwnd), 5u);
    EXPECT_TRUE(WinIsWindow(0, hwnd));
    EXPECT_TRUE(WinDestroyWindow(hwnd));
    // WinDlgBox does the three steps at once.
    initParameters = nullptr;
    EXPECT_EQ(WinDlgBox(HWND_DESKTOP, frame->handle(), dismissAtOnce, 0, layertest::dialogId,
                        &parameters),
              5u);
    EXPECT_EQ(initParameters, &parameters);
    EXPECT_TRUE(uitest::openDialogs().empty());
}

TEST_F(LayerTest, WindowUpdatingSwitchesOffAndOn)
{
    ICanvas area(17, frame, frame);
    EXPECT_TRUE(area.isUpdateEnabled());
    area.disableUpdate();
    EXPECT_FALSE(area.isUpdateEnabled());
    // The switch has to reach the Qt widget as well, not just the object's own answer.
    EXPECT_FALSE(pm::widgetOf(area.handle())->updatesEnabled());
    area.enableUpdate();
    EXPECT_TRUE(area.isUpdateEnabled());
}

// Logs the commands and system commands that reach a window.
class CommandLog : public IHandler {
public:
    std::vector<std::pair<ULONG, unsigned long>> seen;
    bool dispatchEvent(IEvent& event) override
    {
        if (event.eventId() == WM_COMMAND || event.eventId() == WM_SYSCOMMAND)
            seen.push_back({event.eventId(), event.parameter1().number1()});
        // Commands count as handled here, so they have no further effect: choosing Close is logged
        // but does not close the frame.
        return event.eventId() == WM_COMMAND || event.eventId() == WM_SYSCOMMAND;
    }
};

void pressKey(HWND hwnd, int key, const char* text = nullptr)
{
    // Qt code runs below, so the floating-point traps are held off until the function returns. The
    // event is sent and not posted, so its effects are there when the call ends.
    ToolkitFloatingPoint toolkit;
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier,
                    text ? QString::fromLatin1(text) : QString());
    QApplication::sendEvent(pm::widgetOf(hwnd), &event);
}

TEST_F(LayerTest, AnAcceleratorTableTurnsTheFramesKeysIntoCommands)
{
    IEntryField field(18, frame, frame);
    CommandLog log;
    log.handleEventsFor(frame);
    pressKey(field.handle(), Qt::Key_F1);
    EXPECT_TRUE(log.seen.empty()) << "no table yet";
    IAccelerator accelerators(IResourceId(layertest::acceleratorsId), frame);
    EXPECT_EQ(WinQueryAccelTable(0, frame->handle()), accelerators.handle());
    pressKey(field.handle(), Qt::Key_F1);
    pressKey(field.handle(), Qt::Key_Q, "q");
    pressKey(field.handle(), Qt::Key_W, "w");
    // F1 gave 316 and Q gave 317. W is not in the table, so it makes no command and goes on to the
    // field as text.
    EXPECT_EQ(log.seen,
              (std::vector<std::pair<ULONG, unsigned long>>{{WM_COMMAND, 316}, {WM_COMMAND, 317}}));
    EXPECT_EQ(field.text(), "w") << "a key of the table does not reach the field";
}

// Chooses the action with the text in the pop-up menu on the screen, or
// closes the menu when the text is null; records the menu's actions.
struct MenuChoice {
    struct Action {
        std::string text;
        bool enabled, checked;
    };
    std::vector<Action> actions;
    // Call this before showing the menu, since the call that shows it waits until it closes, and
    // the timer fires in the meantime. The timer uses this object and the text by pointer, so both
    // must live until then.
    void chooseLater(const char* text)
    {
        ToolkitFloatingPoint toolkit;
        QTimer::singleShot(20, [this, text] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* chosen = nullptr;
            for (QAction* action : menu->actions()) {
                // The state is copied before anything is chosen, because the actions may go with
                // the menu.
                actions.push_back(
                    {action->text().toStdString(), action->isEnabled(), action->isChecked()});
                // The whole text has to match, including the "&" of a mnemonic and a tab with the
                // shortcut. A text that is not found leaves nothing chosen, and the menu is closed
                // with Escape.
                if (text && action->text() == QString::fromLatin1(text))
                    chosen = action;
            }
            if (chosen)
                menu->setActiveAction(chosen);
            QKeyEvent key(QEvent::KeyPress, chosen ? Qt::Key_Return : Qt::Key_Escape,
                          Qt::NoModifier);
            QApplication::sendEvent(menu, &key);
        });
    }
    // The pointer is into the recorded list and holds only until that list changes; null means
    // there is no action with that text.
    const Action* find(const std::string& text) const
    {
        for (const Action& action : actions)
            if (action.text == text)
                return &action;
        return nullptr;
    }
};

TEST_F(LayerTest, APopUpMenuFromItsTemplateSendsTheChosenCommandToItsOwner)
{
    ICanvas owner(19, frame, frame);
    CommandLog log;
    log.handleEventsFor(&owner);
    IPopUpMenu menu(IResourceId(layertest::menuId), &owner);
    EXPECT_EQ(menu.numberOfItems(), 5u);
    EXPECT_EQ(menu.itemIdAt(1), 99u);
    EXPECT_EQ(menu.menuItem(66).text(), "second") << "items of submenus are found too";
    EXPECT_TRUE(menu.isItemEnabled(64));
    // Each call returns the menu, so changes can be chained. They are made before the menu is
    // shown and must appear in the actions recorded from the screen.
    menu.disableItem(99).disableItem(64).checkItem(69);
    EXPECT_FALSE(menu.isItemEnabled(99));
    EXPECT_TRUE(menu.menuItem(64).isDisabled());
    EXPECT_TRUE(menu.menuItem(69).isChecked());

    MenuChoice choice;
    choice.chooseLater("add");
    menu.show(IPoint(5, 5));
    // The chosen command may still be waiting in the queue when show returns, so events are
    // processed before the log is checked.
    uitest::processEvents();
    ASSERT_EQ(choice.actions.size(), 5u);
    struct Expected {
        const char* text;
        bool enabled, checked;
    };
    const Expected expected[] = {
        {"add", true, false},
        {"edit", false, false},
        {"delete", false, false},
        {"filter", true, true},
    };
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.text);
        const MenuChoice::Action* action = choice.find(e.text);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(action->enabled, e.enabled);
        EXPECT_EQ(action->checked, e.checked);
    }
    EXPECT_EQ(log.seen, (std::vector<std::pair<ULONG, unsigned long>>{{WM_COMMAND, 63}}));
}

TEST_F(LayerTest, APopUpMenuMarkedForAutomaticDeletionGoesOnceClosed)
{
    // Static because the member functions of a local class cannot use the ordinary local variables
    // around it.
    static int deleted = 0;
    struct Tracked : IPopUpMenu {
        explicit Tracked(IWindow* owner) : IPopUpMenu(IResourceId(layertest::menuId), owner) {}
        ~Tracked() override { ++deleted; }
    };
    auto* menu = new Tracked(frame);
    // Taken now, because the menu object must not be touched after show: it has deleted itself by
    // then.
    HWND hwnd = menu->handle();
    menu->setAutoDeleteObject();
    MenuChoice choice;
    choice.chooseLater(nullptr);
    menu->show(IPoint(0, 0));
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(WinIsWindow(0, hwnd));
}

TEST_F(LayerTest, TheSystemMenuIsBuiltLikeAnyMenuAndTheProgramAppendsToIt)
{
    struct Case {
        const char* name;
        ULONG frameFlags;
        bool minimizeEnabled;
    };
    const Case cases[] = {
        {"with a minimise button", FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON, true},
        {"without one", FCF_TITLEBAR | FCF_SYSMENU, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        IFrameWindow titled(903, nullptr, nullptr, IRectangle(0, 0, 200, 100), c.frameFlags,
                            FS_DLGBORDER, "titled");
        ISystemMenu systemMenu(&titled);
        ASSERT_EQ(systemMenu.numberOfItems(), 4u);
        // Whether the item can be chosen follows from the frame's flags: the item is there in both
        // cases but enabled only with FCF_MINBUTTON.
        EXPECT_EQ(systemMenu.isItemEnabled(SC_MINIMIZE), c.minimizeEnabled);
        EXPECT_TRUE(systemMenu.isItemEnabled(SC_CLOSE));
        EXPECT_FALSE(systemMenu.isItemEnabled(SC_RESTORE));
        systemMenu.addAsLast(IMenuItem(0, MIS_SEPARATOR));
        systemMenu.addAsLast(IMenuItem(257, MIS_TEXT).setText("About"));
        systemMenu.addAsLast(IMenuItem(258, MIS_TEXT).setText("Later").setDisabled());
        // The separator counts as an item too, so the four that were there become seven.
        EXPECT_EQ(systemMenu.numberOfItems(), 7u);
        EXPECT_EQ(systemMenu.menuItem(257).text(), "About");
        EXPECT_TRUE(systemMenu.menuItem(258).isDisabled());

        CommandLog log;
        log.handleEventsFor(&titled);
        HWND menu = WinWindowFromID(titled.handle(), FID_SYSMENU);
        struct Choice {
            const char* text;
            std::pair<ULONG, unsigned long> sent;
        };
        // An appended item arrives as WM_COMMAND with its own id, while the menu's own Close
        // arrives as WM_SYSCOMMAND. The text of Close includes its mnemonic and shortcut, since
        // the whole text is compared.
        const Choice choices[] = {
            {"About", {WM_COMMAND, 257}},
            {"&Close\tAlt+F4", {WM_SYSCOMMAND, SC_CLOSE}},
        };
        for (const Choice& chosen : choices) {
            MenuChoice choice;
            choice.chooseLater(chosen.text);
            WinPopupMenu(titled.handle(), titled.handle(), menu, 10, 10, 0, 0);
            uitest::processEvents();
            ASSERT_FALSE(log.seen.empty()) << chosen.text;
            // The log runs on over both choices, so only its last entry belongs to this one.
            EXPECT_EQ(log.seen.back(), chosen.sent) << chosen.text;
            const MenuChoice::Action* later = choice.find("Later");
            ASSERT_NE(later, nullptr);
            EXPECT_FALSE(later->enabled);
        }
        // The log is declared after the frame and so is destroyed first. It is detached here,
        // while both exist, so that the frame's end sends nothing to it.
        log.stopHandlingEventsFor(&titled);
    }
}

}  // namespace
