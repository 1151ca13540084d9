// The layer's controls as the platform's: push buttons drawn with a bevel,
// pressed, focused and default; the system menu's Move; and a command that
// an object handling events for a frame and for its client is offered once
// on its way.
#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>

#include "layertest.h"
#include "pm/gpi.h"
#include "ui/icanvas.h"
#include "ui/iframe.h"
#include "ui/ihandlers.h"
#include "ui/imenu.h"

namespace {

// Takes every command and keeps its id.
class CommandLog : public IHandler {
public:
    std::vector<unsigned long> seen;
    // Events other than commands are declined and go on their way. A command is reported as
    // handled, so it goes no further than the window this log is attached to.
    bool dispatchEvent(IEvent& event) override
    {
        if (event.eventId() != WM_COMMAND)
            return false;
        // The first number of the first parameter is the command's id, which for a button is the
        // id of its window.
        seen.push_back(event.parameter1().number1());
        return true;
    }
};

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new IFrameWindow(905, nullptr, nullptr, IRectangle(0, 0, 200, 100), 0, 0, "c");
        frame->show();
        uitest::processEvents();
    }
    void TearDown() override { delete frame; }
    // The frame is parent and owner alike, so the button's command arrives at the frame, with the
    // id 40. Each button gets the same place and size; the pixel numbers in the tests rely on 60
    // by 24.
    HWND button(ULONG style, const char* text = "Go")
    {
        return WinCreateWindow(frame->handle(), WC_BUTTON, text, WS_VISIBLE | style, 10, 10, 60, 24,
                               frame->handle(), nullptr, 40, nullptr, nullptr);
    }
    static QAbstractButton* widget(HWND hwnd)
    {
        // The cast is unchecked, so only the handle of a button may be passed.
        return static_cast<QAbstractButton*>(pm::widgetOf(hwnd));
    }
    IFrameWindow* frame = nullptr;
};

// Gives the colour without an alpha part, matching at(), which strips it from the pixel. Comparing
// a raw pixel with this value would fail on the alpha bits.
QRgb rgb(LONG colour)
{
    return QRgb(GpiQueryRGBColor(nullptr, 0, colour));
}

// The pixel in Qt's orientation, row 0 at the top.
QRgb at(const QImage& image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

TEST_F(ControlsTest, APushButtonIsARaisedBevelThatSinksWhileHeld)
{
    HWND plain = button(BS_PUSHBUTTON);
    QImage up = uitest::grab(plain);
    const int w = up.width(), h = up.height();
    // The table below is worked out from the size, and other tests use fixed columns such as 58,
    // so a wrong size ends the test here.
    ASSERT_EQ(w, 60);
    ASSERT_EQ(h, 24);
    struct Pixel {
        const char* where;
        int x, y;
        LONG up, down;
    };
    // For 60 by 24 the light edges lie at row 1 and column 1 and the shadows at row 22 and column
    // 58. Held down, the light edges turn dark and the shadows take the face's colour, while the
    // outline and the face stay.
    const Pixel pixels[] = {
        {"outline, top left", 0, 0, CLR_BLACK, CLR_BLACK},
        {"outline, bottom right", w - 1, h - 1, CLR_BLACK, CLR_BLACK},
        {"light edge, top", w / 2, 1, CLR_WHITE, CLR_DARKGRAY},
        {"light edge, left", 1, h / 2, CLR_WHITE, CLR_DARKGRAY},
        {"shadow, bottom", w / 2, h - 2, CLR_DARKGRAY, CLR_PALEGRAY},
        {"shadow, right", w - 2, h / 2, CLR_DARKGRAY, CLR_PALEGRAY},
        {"face", 4, 4, CLR_PALEGRAY, CLR_PALEGRAY},
    };
    {
        ToolkitFloatingPoint toolkit;
        // Sets the pressed look directly, without a mouse event, so no click and no command come
        // of it.
        widget(plain)->setDown(true);
    }
    QImage down = uitest::grab(plain);
    for (const Pixel& p : pixels) {
        EXPECT_EQ(at(up, p.x, p.y), rgb(p.up)) << p.where;
        EXPECT_EQ(at(down, p.x, p.y), rgb(p.down)) << p.where << ", held down";
    }
}

TEST_F(ControlsTest, TheDefaultButtonHasTheHeavierOutline)
{
    QImage plain = uitest::grab(button(BS_PUSHBUTTON));
    QImage heavy = uitest::grab(button(BS_PUSHBUTTON | BS_DEFAULT));
    EXPECT_EQ(at(plain, 1, 12), rgb(CLR_WHITE));
    // The default button's outline is two pixels wide: columns 0 and 1 on the left, 58 and 59 on
    // the right. Its white edge therefore starts at column 2, where the plain button has it at
    // column 1.
    EXPECT_EQ(at(heavy, 1, 12), rgb(CLR_BLACK));
    EXPECT_EQ(at(heavy, 58, 12), rgb(CLR_BLACK));
    EXPECT_EQ(at(heavy, 2, 12), rgb(CLR_WHITE)) << "the bevel inside the outline";
}

TEST_F(ControlsTest, TheFocusIsADottedFrameAndAnOwnerDrawnButtonTakesNone)
{
    HWND plain = button(BS_PUSHBUTTON | WS_TABSTOP);
    HWND owned = button(BS_USERBUTTON | WS_TABSTOP);
    // Taken before the focus is set, as the picture that the later one is compared with.
    QImage without = uitest::grab(plain);
    ToolkitFloatingPoint toolkit;
    EXPECT_EQ(widget(plain)->focusPolicy(), Qt::TabFocus) << "Tab reaches it, a click does not";
    EXPECT_EQ(widget(owned)->focusPolicy(), Qt::NoFocus);
    WinSetFocus(HWND_DESKTOP, plain);
    // Without the focus the two pictures would be the same and the counts below would say nothing
    // about the frame.
    ASSERT_TRUE(widget(plain)->hasFocus());
    QImage with = uitest::grab(plain);
    int changed = 0, notBlack = 0;
    for (int y = 0; y < with.height(); ++y)
        for (int x = 0; x < with.width(); ++x)
            if (at(with, x, y) != at(without, x, y)) {
                ++changed;
                // Adds 1 for a changed pixel that is not black. Pixels between the dots do not
                // change and so are not counted at all.
                notBlack += at(with, x, y) != rgb(CLR_BLACK);
            }
    // At least nine pixels must change, so a few stray ones do not pass for a frame.
    EXPECT_GT(changed, 8) << "no focus frame";
    EXPECT_EQ(notBlack, 0) << "the frame is drawn in black dots over the face";
}

TEST_F(ControlsTest, SpaceOrEnterPushesTheButtonWithTheFocus)
{
    HWND plain = button(BS_PUSHBUTTON | WS_TABSTOP);
    CommandLog log;
    log.handleEventsFor(frame);
    {
        ToolkitFloatingPoint toolkit;
        WinSetFocus(HWND_DESKTOP, plain);
        // Space works in two steps: the press holds the button down and the release pushes it.
        // Enter further down pushes with the press alone, so no release is sent for it.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(widget(plain), &press);
        EXPECT_TRUE(widget(plain)->isDown()) << "held down while the key is";
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, " ");
        QApplication::sendEvent(widget(plain), &release);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(widget(plain), &enter);
    }
    // The log is read only after waiting events have been handled, so that commands still in the
    // queue have arrived.
    uitest::processEvents();
    // The button's id twice, once for Space and once for Enter.
    EXPECT_EQ(log.seen, (std::vector<unsigned long>{40, 40}));
    // The log is a local and is gone before TearDown deletes the frame, so it must be detached
    // first.
    log.stopHandlingEventsFor(frame);
}

TEST_F(ControlsTest, AButtonOfNoSizeDrawsNothing)
{
    // The About box keeps its default button so, out of sight.
    HWND hidden =
        WinCreateWindow(frame->handle(), WC_BUTTON, "OK", WS_VISIBLE | BS_PUSHBUTTON | BS_DEFAULT,
                        10, 10, 0, 0, frame->handle(), nullptr, 41, nullptr, nullptr);
    // The whole frame is compared, because a button of no size has no picture of its own in which
    // stray drawing would show.
    QImage before = uitest::grab(frame->handle());
    ToolkitFloatingPoint toolkit;
    widget(hidden)->repaint();
    EXPECT_EQ(widget(hidden)->size(), QSize(0, 0));
    EXPECT_EQ(uitest::grab(frame->handle()), before);
}

TEST_F(ControlsTest, TheSystemMenuOffersMoveAndMoveFollowsTheArrowKeys)
{
    IFrameWindow titled(906, nullptr, nullptr, IRectangle(100, 100, 300, 200),
                        FCF_TITLEBAR | FCF_SYSMENU | FCF_MINBUTTON, FS_DLGBORDER, "titled");
    titled.show();
    ISystemMenu systemMenu(&titled);
    EXPECT_TRUE(systemMenu.isItemEnabled(SC_MOVE));
    const IPoint start = titled.position();

    // Chosen from the menu on the screen, as the user chooses it.
    bool enabled = false;
    {
        ToolkitFloatingPoint toolkit;
        // Set before the menu opens, so that it fires while the menu is on the screen. If no menu
        // is found, the assertion leaves just this function; enabled then stays false and the
        // check after the menu fails as well.
        QTimer::singleShot(20, [&enabled] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions())
                if (action->text() == "&Move") {
                    enabled = action->isEnabled();
                    // Enter chooses the active entry, so Move has to be made active before the key
                    // is sent.
                    menu->setActiveAction(action);
                }
            QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
            QApplication::sendEvent(menu, &enter);
        });
    }
    WinPopupMenu(titled.handle(), titled.handle(), WinWindowFromID(titled.handle(), FID_SYSMENU),
                 10, 10, 0, 0);
    uitest::processEvents();
    EXPECT_TRUE(enabled);
    QWidget* frameWidget = pm::widgetOf(titled.handle());
    // Choosing Move does not move the window yet; it starts a state in which the frame takes the
    // arrow keys.
    EXPECT_TRUE(pm::isMovingByKeys(titled.handle()));
    {
        ToolkitFloatingPoint toolkit;
        // Left and Down each move the window and Return ends the moving, which is why the state is
        // asked for again after the loop.
        for (int key : {Qt::Key_Left, Qt::Key_Down, Qt::Key_Return}) {
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QApplication::sendEvent(frameWidget, &press);
        }
    }
    EXPECT_FALSE(pm::isMovingByKeys(titled.handle()));
    EXPECT_LT(titled.position().x(), start.x());
    EXPECT_LT(titled.position().y(), start.y()) << "down is down, from the lower-left corner";
}

// Both a frame handler and a command handler, as a main window is: one
// command function for commands at the frame and at its client.
class FrameAndClientHandler : public IFrameHandler, public ICommandHandler {
public:
    int offered = 0;
    // With 0 it takes none of the commands sent here, whose ids are 7 and 8, and each goes on
    // along its way.
    unsigned long taken = 0;  // the command it takes
protected:
    bool command(ICommandEvent& event) override
    {
        ++offered;
        return event.commandId() == taken;
    }
};

TEST_F(ControlsTest, AnObjectHandlingAFrameAndItsClientIsOfferedACommandOnce)
{
    ICanvas client(11, frame, frame);
    frame->setClient(&client);
    // A command sent to inner passes inner, client and frame in turn. The handler sits on the last
    // two, so without the rule under test it would be offered the command twice.
    ICanvas inner(12, &client, &client);
    FrameAndClientHandler handler;
    // One object is attached to two windows through two different bases, so the calls name the
    // base.
    handler.IFrameHandler::handleEventsFor(frame);
    handler.ICommandHandler::handleEventsFor(&client);
    struct Case {
        const char* from;
        HWND to;
        unsigned long taken;
        int offered;
    };
    // With taken 0 the command travels on to the end; with 7 it stops at the window where it is
    // offered. The count must be 1 both ways.
    const Case cases[] = {
        {"a child of the client", inner.handle(), 0, 1},
        {"the client", client.handle(), 0, 1},
        {"the frame", frame->handle(), 0, 1},
        {"the frame, taken there", frame->handle(), 7, 1},
        {"the client, taken there", client.handle(), 7, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        handler.offered = 0;
        handler.taken = c.taken;
        // Sending returns after the message has been handled, so the count can be read at once.
        WinSendMsg(c.to, WM_COMMAND, MPFROMSHORT(7), nullptr);
        EXPECT_EQ(handler.offered, c.offered);
    }
    // A command the handler sends while it runs is a command of its own.
    struct Resender : public ICommandHandler {
        HWND to = nullptr;
        int seen = 0;
        bool command(ICommandEvent& event) override
        {
            // Only the first command seen is sent on, so the handler cannot keep answering its own
            // command. The sending is nested: the second command runs to its end before this
            // function returns.
            if (++seen == 1)
                WinSendMsg(to, WM_COMMAND, MPFROMSHORT(USHORT(event.commandId())), nullptr);
            // The first command is not taken and goes on to the client after the nested one is
            // done.
            return false;
        }
    } resender;
    resender.to = frame->handle();
    resender.handleEventsFor(&inner);
    handler.offered = 0;
    handler.taken = 0;
    WinSendMsg(inner.handle(), WM_COMMAND, MPFROMSHORT(8), nullptr);
    // The nested command 8 reaches the handler at the frame, the outer one then at the client,
    // which makes 2. Both have the same id, so the offers have to be kept apart by command and not
    // by number.
    EXPECT_EQ(handler.offered, 2) << "once for each of the two commands";
    // The handlers are locals and are destroyed before the canvases and the frame, so they are
    // detached while all of them still exist.
    resender.stopHandlingEventsFor(&inner);
    handler.IFrameHandler::stopHandlingEventsFor(frame);
    handler.ICommandHandler::stopHandlingEventsFor(&client);
}

}  // namespace
