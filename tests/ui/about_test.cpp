// The About box: the logo alone, centred, shown for ten seconds at start-up
// and from the system menu until it is closed.
#include "about.h"

#include <QKeyEvent>
#include <QTimer>

#include "calctest.h"
#include "calcwindow.h"
#include "keys.h"
#include "uitest.h"

namespace {

// The size the box must have: centred() derives the expected position from it, and the splash's
// image must match it exactly.
constexpr long logoWidth = 289, logoHeight = 191;

using uitest::openDialogs;

// Sends the key press straight to the window's widget, whichever widget has the focus; no release
// follows.
void press(HWND hwnd, int key)
{
    ToolkitFloatingPoint toolkit;
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(pm::widgetOf(hwnd), &down);
}

class AboutTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Key sizes are class-level and outlive a window, so they are put back before the next one
        // is built.
        calctest::resetKeySizes();
        sandbox.enterSourceTree();
        aboutShownBefore = 0;  // as at the start of the process
        // The flag above must be cleared before this, as the splash test expects to read 1 after
        // the window is up. The wait below stops at the first dialog or after 50 rounds, and
        // reports nothing if none came.
        window = new CalcWindow(mainWindowId);
        // The splash comes up once the user-interface thread takes events.
        for (int i = 0; i < 50 && openDialogs().empty(); ++i)
            uitest::processEvents();
    }
    void TearDown() override
    {
        for (HWND dialog : openDialogs())
            WinSendMsg(dialog, WM_COMMAND, MPFROMSHORT(DID_OK), nullptr);
        // Runs what closing the dialogs left pending while the window still exists.
        uitest::processEvents();
        delete window;
    }

    // Sends the About command; the box is modal, so what closes it is
    // scheduled before.
    void openAboutAndThen(std::function<void(HWND)> action)
    {
        // Tells the new box from a splash that is still open: the callback picks the dialog
        // missing from this list.
        std::vector<HWND> before = openDialogs();
        ToolkitFloatingPoint toolkit;
        QTimer::singleShot(50, [this, action, before] {
            std::vector<HWND> dialogs = openDialogs();
            HWND about = nullptr;
            for (HWND dialog : dialogs)
                if (std::find(before.begin(), before.end(), dialog) == before.end())
                    about = dialog;
            // A failure returns from the callback alone: the action never runs, seen keeps its old
            // value, and the box stays until the five-second timer.
            ASSERT_NE(about, nullptr);
            seen = about;
            {
                ToolkitFloatingPoint toolkit;
                pm::widgetOf(about)->grab();  // paints, which places the box
            }
            // Measured before the action, which closes the box.
            placed = uitest::placement(about);
            timerOfAbout = timerPeriod(about, splashTimerId);
            dialogsWhileOpen = dialogs.size();
            action(about);
        });
        // Should the box not close, the test fails instead of waiting for ever.
        QTimer::singleShot(5000, [] {
            // Dismisses every open dialog, the splash included.
            for (HWND dialog : openDialogs())
                WinDismissDlg(dialog, 0);
        });
        ProgramFloatingPoint program;
        // Returns only once the box is closed, so the callback's results are ready for the caller.
        WinSendMsg(window->handle(), WM_COMMAND, MPFROMSHORT(aboutCommandId),
                   MPFROM2SHORT(CMDSRC_MENU, 0));
    }

    // Halves are cut off: on a 1024 by 768 screen the corner is at (735 / 2, 577 / 2) = (367,
    // 288).
    IRectangle centred() const
    {
        long width = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        long height = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        IPoint at((width - logoWidth) / 2, (height - logoHeight) / 2);
        return IRectangle(at, ISize(logoWidth, logoHeight));
    }

    uitest::Sandbox sandbox;
    uitest::MessageBoxWatcher messages;
    CalcWindow* window = nullptr;
    // From here on, the fields are filled by openAboutAndThen while the box is up and read by the
    // tests after it has closed.
    HWND seen = nullptr;
    IRectangle placed;
    ULONG timerOfAbout = 0;
    std::size_t dialogsWhileOpen = 0;
};

TEST_F(AboutTest, SplashIsCentredTimedAndLeavesTheKeyboardToTheWindow)
{
    std::vector<HWND> dialogs = openDialogs();
    ASSERT_EQ(dialogs.size(), 1u);
    HWND splash = dialogs[0];
    // Grabbed before the placement is checked, because painting places the box.
    QImage image = uitest::grab(splash);
    EXPECT_EQ(uitest::placement(splash), centred());
    EXPECT_EQ(timerPeriod(splash, splashTimerId), splashMilliseconds);
    EXPECT_EQ(aboutShownBefore, 1);
    EXPECT_EQ(image.size(), QSize(logoWidth, logoHeight));
    uitest::processEvents();
    EXPECT_TRUE(window->entry->hasFocus());

    // The timer's message closes it.
    WinSendMsg(splash, WM_TIMER, MPFROMSHORT(splashTimerId), nullptr);
    uitest::processEvents();
    EXPECT_TRUE(openDialogs().empty());
    // A period of 0 means that no such timer is running.
    EXPECT_EQ(timerPeriod(splash, splashTimerId), 0u);
}

TEST_F(AboutTest, AClickOnTheSplashClosesIt)
{
    ASSERT_EQ(openDialogs().size(), 1u);
    uitest::click(openDialogs()[0]);
    uitest::processEvents();
    EXPECT_TRUE(openDialogs().empty());
}

TEST_F(AboutTest, MenuAboutBoxHasNoTimerAndClosesOnEnterEscOrClick)
{
    // The splash goes first, as after its ten seconds.
    WinSendMsg(openDialogs()[0], WM_TIMER, MPFROMSHORT(splashTimerId), nullptr);
    uitest::processEvents();
    ASSERT_TRUE(openDialogs().empty());

    struct Closing {
        const char* name;
        std::function<void(HWND)> close;
    };
    const Closing closings[] = {
        {"Enter", [](HWND about) { press(about, Qt::Key_Return); }},
        {"Esc", [](HWND about) { press(about, Qt::Key_Escape); }},
        {"click", [](HWND about) { uitest::click(about); }},
    };
    for (const Closing& c : closings) {
        SCOPED_TRACE(c.name);
        // Cleared each round, so that a box that never appears can't pass on the previous round's
        // handle.
        seen = nullptr;
        openAboutAndThen(c.close);
        EXPECT_NE(seen, nullptr);
        EXPECT_EQ(placed, centred());
        EXPECT_EQ(timerOfAbout, 0u);
        EXPECT_TRUE(openDialogs().empty());
    }
}

TEST_F(AboutTest, AboutBoxAndSplashCanBeOpenAtOnce)
{
    ASSERT_EQ(openDialogs().size(), 1u);
    HWND splash = openDialogs()[0];
    openAboutAndThen([](HWND about) { press(about, Qt::Key_Escape); });
    // The splash and the About box, counted before Esc was sent.
    EXPECT_EQ(dialogsWhileOpen, 2u);
    EXPECT_NE(seen, splash);
    // The splash stays, with its timer.
    ASSERT_EQ(openDialogs().size(), 1u);
    EXPECT_EQ(openDialogs()[0], splash);
    EXPECT_EQ(timerPeriod(splash, splashTimerId), splashMilliseconds);
}

}  // namespace
