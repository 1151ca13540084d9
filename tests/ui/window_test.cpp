// The main window as the program builds it: its keys, layouts, title bar,
// help and the settings it keeps in the user profile.
#include "calcwindow.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <fstream>

#include "calctest.h"
#include "keys.h"
#include "keyshelp.h"
#include "numberformat.h"
#include "pm/toolkit.h"
#include "ui/iprofile.h"
#include "uitest.h"

namespace {

const char missingHelp[] = "Help File 'QZ.HLP' was not found, help will not be available";

using calctest::CountingWindow;

// GoogleTest builds a new fixture for each test, so each one gets its own sandbox, message watcher
// and window pointer. The helpers below expect a fixed order: store settings or change directory
// first, then open, then look, then close before reading the profile back.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The class-level key sizes as the process starts with them.
        calctest::resetKeySizes();
        // This has to come before the window is built, because the help library is looked up
        // relative to the current directory. A test that wants it missing moves on to an empty
        // directory before it calls open().
        sandbox.enterSourceTree();
    }
    // Covers tests that closed the window as well as those that left it open, since close() keeps
    // the object. A test that deletes the window itself must reset the pointer or open another
    // one, or it would be deleted twice here.
    void TearDown() override { delete window; }

    // Overwrites the pointer without deleting what it held, so a second call in one test needs a
    // delete first. Pending events are run before returning, so that callers see the window after
    // its queued work.
    CountingWindow& open()
    {
        window = new CountingWindow;
        uitest::processEvents();
        return *window;
    }
    // Closes the window but keeps the C++ object, which lets a test still ask it questions such as
    // isValid().
    void close()
    {
        window->close();
        uitest::processEvents();
    }

    // Settings take effect only when written before open(). Pass zero as 0L or a long variable: a
    // plain literal 0 converts equally well to the pointer overload, and the call would not
    // compile.
    static void store(const char* key, long value)
    {
        IProfile::userProfile().setDefaultApplicationName("Vornpad").addOrReplaceElementWithKey(
            key, value);
    }
    static void store(const char* key, const char* text)
    {
        IProfile::userProfile().setDefaultApplicationName("Vornpad").addOrReplaceElementWithKey(
            key, IString(text));
    }

    // Expected sizes are built from this measurement instead of fixed pixel numbers, so they
    // follow whatever font the test machine uses.
    static ISize probe(const char* text)
    {
        // Measured the way a key measures its sizing text.
        IEntryField field(999, nullptr, nullptr);
        return field.displaySize(text);
    }

    HWND frame() const { return window->handle(); }
    IRectangle frameRect() const { return window->rect(); }
    IWindow* child(HWND parent, unsigned long id) const
    {
        return IWindow::windowWithHandle(WinWindowFromID(parent, id));
    }

    // Members are destroyed after TearDown has run, so the sandbox and the message watcher outlive
    // the window.
    uitest::Sandbox sandbox;
    uitest::MessageBoxWatcher messages;
    CountingWindow* window = nullptr;
};

TEST_F(WindowTest, BuildsTheSciWindowShowingZero)
{
    CalcWindow& w = open();
    EXPECT_TRUE(messages.boxes.empty());
    EXPECT_EQ(WinQueryWindowText(frame()), "Vornic");
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.layout, 1);
    EXPECT_EQ(w.showingResult, 1);
    EXPECT_EQ(w.entry->text(), "0.");
    EXPECT_EQ(w.entry->alignment(), IEntryField::right);
    EXPECT_EQ(w.entry->limit(), 2048u);
    EXPECT_TRUE(w.entry->hasFocus());
    EXPECT_EQ(TextKey::sizingText, "fixed ");

    int textKeys = 0;
    for (TextKey* key : w.textKeys) {
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(key->isVisible()) << key->id();
        ++textKeys;
    }
    EXPECT_EQ(textKeys, 44);
    int bitmapKeys = 0;
    // An edit key's index is its id less 308, so 315 is at index 7. The range holds 11 ids;
    // without 311 ten remain, and the equations key, kept outside this array, brings the total
    // back to 11.
    for (unsigned long id = 308; id <= 318; ++id) {
        if (id == 311)
            continue;
        ASSERT_NE(w.editKeys[id - 308], nullptr) << id;
        EXPECT_TRUE(w.editKeys[id - 308]->isVisible()) << id;
        ++bitmapKeys;
    }
    EXPECT_TRUE(w.equationsKey->isVisible());
    EXPECT_EQ(bitmapKeys + 1, 11);

    // Code page 437 labels reach the toolkit as the characters they are.
    struct Label {
        unsigned long id;
        const char* unicode;
    };
    // toStdString() yields UTF-8, so these literals match only while the source is compiled as
    // UTF-8.
    const Label labels[] = {{279, "π"}, {277, "√"}, {278, "x²"}, {299, "x»M"}, {271, "3√"}};
    ToolkitFloatingPoint toolkit;
    for (const Label& label : labels) {
        // The cast is unchecked and relies on a text key's widget being a button.
        auto* button = static_cast<QAbstractButton*>(pm::widgetOf(w.textKey(label.id)->handle()));
        EXPECT_EQ(button->text().toStdString(), label.unicode) << label.id;
    }
}

TEST_F(WindowTest, WithoutTheHelpLibraryTellsOnceAndWorksOn)
{
    sandbox.enterEmptyDirectory();
    CalcWindow& w = open();
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, missingHelp);
    EXPECT_EQ(messages.boxes[0].caption, "Vornic");
    EXPECT_EQ(w.layout, 1);
    EXPECT_TRUE(w.isVisible());
    bool about = false;
    ISystemMenu systemMenu(&w);
    // The entry is searched for by id and text at any position, so reordering the system menu does
    // not break the test.
    for (unsigned long at = 0; at < systemMenu.numberOfItems(); ++at) {
        IMenuItem item = systemMenu.menuItem(systemMenu.itemIdAt(at));
        about |= item.id() == 257 && item.text() == "About QZ ...";
    }
    EXPECT_TRUE(about);
    // The help window object exists and is registered globally even when its library was not
    // found.
    EXPECT_EQ(mainHelpWindow, w.helpWindow);
}

TEST_F(WindowTest, KeysHelpIsPanel4051OfTheHelpLibrary)
{
    CalcWindow& w = open();
    EXPECT_EQ(LONGFROMMR(WinSendMsg(frame(), HM_QUERY_KEYS_HELP, nullptr, nullptr)), 4051u);
    // The panel is reached a second way here: first the frame answered the system's query, now the
    // help window is asked directly. Both must agree on the number.
    w.helpWindow->show(IHelpWindow::keys);
    EXPECT_EQ(w.helpWindow->shownPanel(), 4051u);
    EXPECT_EQ(w.helpWindow->title(), "Vornic");
}

// The keypad's sizes by its rules: margins of 4, the function columns as
// wide as "fixed ", the digit columns as " 888 ", gaps of 4, the memory keys
// over columns 12 and 13 of which 13 holds the 28-pixel Eqns key.
struct Expected {
    long sciWidth, sciHeight, baseWidth, baseHeight;
};

// For example, with fixed at 50x20 and digit at 40x22, column 12 is 22 wide and a key row 22 high.
// The sci keypad is then 4+200+4+160+4+22+28+4 = 426 by 4+28+4+28+4+110+4 = 182, and the base
// keypad 222 by 150.
Expected expectedSizes(ISize fixed, ISize digit)
{
    const long margin = 4, gap = 4, eqns = 28;
    // Column 13 keeps its 28 pixels even if "fixed " is narrower than that; column 12 then shrinks
    // to 0 instead of going negative.
    long column12 = std::max(0L, fixed.width() - eqns);
    long keyRow = std::max(fixed.height(), digit.height());
    Expected e;
    e.sciWidth =
        margin + 4 * fixed.width() + gap + 4 * digit.width() + gap + column12 + eqns + margin;
    e.sciHeight = margin + eqns + margin + 28 + gap + 5 * keyRow + gap;
    e.baseWidth = margin + 4 * digit.width() + gap + column12 + eqns + margin;
    e.baseHeight = margin + eqns + margin + 5 * keyRow + gap;
    return e;
}

TEST_F(WindowTest, LayoutsFitTheFrameToTheKeypadAndKeepTheLowerLeftCorner)
{
    CalcWindow& w = open();
    Expected e = expectedSizes(probe("fixed "), probe(" 888 "));
    long title = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    long border = pm::dialogBorderWidth;
    IPoint corner = w.position();
    EXPECT_EQ(corner, IPoint(10, 10));

    EXPECT_EQ(w.keypad->minimumSize(), ISize(e.sciWidth, e.sciHeight));
    // The border counts on both sides, the title bar once and only in the height.
    EXPECT_EQ(w.size(), ISize(e.sciWidth + 2 * border, e.sciHeight + 2 * border + title));
    EXPECT_EQ(w.entrySize, ISize(e.sciWidth - 4 - 28 - 4, 28));

    w.showBaseLayout();
    EXPECT_EQ(w.layout, 2);
    EXPECT_EQ(w.keypad->minimumSize(), ISize(e.baseWidth, e.baseHeight));
    EXPECT_EQ(w.size(), ISize(e.baseWidth + 2 * border, e.baseHeight + 2 * border + title));
    // Presentation Manager coordinates start at the lower left, so an unchanged position means the
    // window grows and shrinks at its top and right edges.
    EXPECT_EQ(w.position(), corner);
    EXPECT_TRUE(w.entry->hasFocus());
    // The precision key stands where pi stood, as large as the "7" key; the
    // digit block begins 4 pixels from the left and under the field.
    EXPECT_EQ(w.keypad->windowInCell(7, 6), w.textKey(261));
    EXPECT_EQ(w.textKey(261)->minimumSize(), w.textKey(287)->minimumSize());
    IRectangle seven = w.textKey(287)->rect();
    EXPECT_EQ(seven.left(), 4);
    // With y counted upwards, the key's top lies below the upper margin, the 28-pixel field and
    // one more margin: 150 - 36 = 114 in a base keypad 150 high.
    EXPECT_EQ(w.textKey(261)->rect().top(), e.baseHeight - 4 - 28 - 4);
    for (unsigned long id : {259ul, 260ul, 262ul, 270ul, 278ul, 279ul})
        EXPECT_FALSE(w.textKey(id)->isVisible()) << id;
    EXPECT_FALSE(w.editKeyPanel->isVisible());
    EXPECT_TRUE(w.textKey(297)->isVisible());

    w.showMiniLayout();
    EXPECT_EQ(w.layout, 3);
    EXPECT_EQ(w.keypad->minimumSize(), ISize(e.sciWidth, 4 + 28 + 4));
    // The field keeps the size it had in the sci layout, which is why the mini keypad is as wide
    // as the sci one.
    EXPECT_EQ(w.entry->size(), w.entrySize);
    EXPECT_EQ(w.position(), corner);
    for (TextKey* key : w.textKeys)
        EXPECT_FALSE(key->isVisible()) << key->id();
    EXPECT_TRUE(w.equationsKey->isVisible());

    // Going from mini to base is a different path from sci to base: keys hidden by mini must come
    // back, while the sci-only ones must stay hidden.
    w.showBaseLayout();
    EXPECT_TRUE(w.textKey(297)->isVisible());
    EXPECT_FALSE(w.textKey(259)->isVisible());
    EXPECT_FALSE(w.editKeyPanel->isVisible());

    w.showSciLayout();
    EXPECT_EQ(w.size(), ISize(e.sciWidth + 2 * border, e.sciHeight + 2 * border + title));
    EXPECT_EQ(w.keypad->windowInCell(2, 8), w.textKey(261));
    EXPECT_EQ(w.textKey(261)->minimumSize(), w.textKey(262)->minimumSize());
    EXPECT_TRUE(w.editKeyPanel->isVisible());
    EXPECT_EQ(w.position(), corner);
}

TEST_F(WindowTest, AskingForTheLayoutShownChangesNothing)
{
    CalcWindow& w = open();
    ISize size = w.size();
    // The hidden key serves as a marker. Laying out the keypad again would show it, so its staying
    // hidden proves that the call returned without doing any work.
    w.textKey(297)->hide();
    w.showSciLayout();
    EXPECT_EQ(w.size(), size);
    EXPECT_FALSE(w.textKey(297)->isVisible());
}

TEST_F(WindowTest, ModeKeysSitInTheTitleBarAndSwitchTheLayoutOnce)
{
    CountingWindow& w = open();
    long h = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    IWindow* modeKeys = child(frame(), 2);
    ASSERT_NE(modeKeys, nullptr);
    EXPECT_EQ(modeKeys->size(), ISize(3 * h, h));
    // At the right end of the title bar, right before the minimise button.
    EXPECT_EQ(modeKeys->position().x() + 3 * h, w.size().width() - pm::dialogBorderWidth - h);
    EXPECT_EQ(modeKeys->position().y(), w.size().height() - pm::dialogBorderWidth - h);
    // Ids from left to right; the index times h gives each key's x within its parent.
    const unsigned long order[] = {320, 321, 319};
    for (int i = 0; i < 3; ++i) {
        IWindow* key = child(modeKeys->handle(), order[i]);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->minimumSize(), ISize(h, h));
        EXPECT_EQ(key->position(), IPoint(i * h, 0));
    }

    IWindow* strip = child(frame(), 3);
    ASSERT_NE(strip, nullptr);
    EXPECT_EQ(strip->size(), ISize(45, h));
    IWindow* ornament = child(strip->handle(), 28000);
    ASSERT_NE(ornament, nullptr);
    EXPECT_EQ(ornament->size(), ISize(43, 19));
    // Centred by integer division, so an odd remainder is dropped: a title bar of 24 gives (24 -
    // 19) / 2 = 2.
    EXPECT_EQ(ornament->position(), IPoint(1, (h - 19) / 2));
    QImage stripImage = uitest::grab(strip->handle());
    EXPECT_EQ(uitest::pixel(stripImage, 44, h - 1), 0x000000u);

    IRectangle before = w.rect();
    uitest::click(child(modeKeys->handle(), 321)->handle());
    uitest::processEvents();
    // Exactly one command per click; a second one would go unnoticed in the layout, because asking
    // for the current layout changes nothing.
    EXPECT_EQ(w.commands[321], 1);
    EXPECT_EQ(w.layout, 2);
    EXPECT_EQ(w.position(), before.bottomLeft());
    uitest::click(child(modeKeys->handle(), 319)->handle());
    uitest::processEvents();
    EXPECT_EQ(w.layout, 3);
    // The mode keys belong to the frame and not to the keypad, so the mini layout leaves them in
    // place as the way back.
    EXPECT_TRUE(child(modeKeys->handle(), 320)->isVisible());
}

TEST_F(WindowTest, ClickingAKeyLeavesTheFocusInTheExpressionField)
{
    CalcWindow& w = open();
    ASSERT_TRUE(w.entry->hasFocus());
    // Three kinds of target are clicked: a text key, a bitmap key and the bare keypad between
    // them.
    uitest::click(w.textKey(287)->handle());
    uitest::click(w.editKeys[315 - 308]->handle());
    uitest::click(w.keypad->handle());
    uitest::processEvents();
    EXPECT_TRUE(w.entry->hasFocus());
}

TEST_F(WindowTest, EditKeysAndTextKeysReachTheCommandFunctionOnce)
{
    CountingWindow& w = open();
    uitest::click(w.editKeys[315 - 308]->handle());
    uitest::click(w.textKey(287)->handle());
    uitest::processEvents();
    EXPECT_EQ(w.commands[315], 1);
    EXPECT_EQ(w.commands[287], 1);
    // The digit replaces the "0." shown at the start, because that counts as a result and not as
    // typed input.
    EXPECT_EQ(w.entry->text(), "7");
}

TEST_F(WindowTest, ClosedWhileMinimisedSavesTheNormalPosition)
{
    // Values other than the default of 10 are used, so that a fallback to the default cannot pass
    // for the right position.
    store("x", 120);
    store("y", 80);
    CalcWindow& w = open();
    w.minimize();
    uitest::processEvents();
    ASSERT_TRUE(w.isMinimized());
    EXPECT_TRUE(WinQueryWindowULong(w.handle(), QWL_STYLE) & WS_MINIMIZED);
    close();
    IProfile profile = IProfile::userProfile();
    profile.setDefaultApplicationName("Vornpad");
    EXPECT_EQ(profile.integerWithKey("x"), 120);
    EXPECT_EQ(profile.integerWithKey("y"), 80);
}

TEST_F(WindowTest, FirstRunOpensAtTenTenAndSavesItsSettingsOnClose)
{
    CalcWindow& w = open();
    EXPECT_EQ(w.position(), IPoint(10, 10));
    close();
    EXPECT_FALSE(w.isValid());
    // The profile is read only after closing, which is when the settings are written.
    IProfile profile = IProfile::userProfile();
    ASSERT_TRUE(profile.containsApplication("Vornpad"));
    profile.setDefaultApplicationName("Vornpad");
    EXPECT_EQ(profile.integerWithKey("x"), 10);
    EXPECT_EQ(profile.integerWithKey("y"), 10);
    EXPECT_EQ(profile.elementWithKey("view"), "sci");
    EXPECT_FALSE(profile.containsKeyName("filter"));
}

struct RestoreCase {
    const char* name;
    long x, y;
    const char* view;
    // Since -1 is a marker here, a row cannot expect a real x of -1.
    long wantX, wantY;  // -1: flush with the desktop's right edge
    std::uint8_t wantLayout;
};

// Both the wrongly cased and the unknown layout name fall back to sci, layout 1. In the last row,
// a desktop 1920 wide and a window 426 wide would give x = 1494.
const RestoreCase restoreCases[] = {
    {"negative x raised to 0", -50, 20, "sci", 0, 20, 1},
    {"base", 100, 200, "base", 100, 200, 2},
    {"mini", 30, 40, "mini", 30, 40, 3},
    {"names compare with case", 10, 10, "Base", 10, 10, 1},
    {"unknown layout", 10, 10, "wide", 10, 10, 1},
    {"past the right edge", 100000, 10, "sci", -1, 10, 1},
};

TEST_F(WindowTest, RestoresPositionAndLayoutFromTheProfile)
{
    for (const RestoreCase& c : restoreCases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once per test and not once per row, so the loop has to restore the shared key
        // sizes itself.
        calctest::resetKeySizes();
        // All three keys are written for each row, since closing the previous window saved its own
        // values over them.
        store("x", c.x);
        store("y", c.y);
        store("view", c.view);
        CalcWindow& w = open();
        EXPECT_EQ(w.layout, c.wantLayout);
        long desktop = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        long x = c.wantX < 0 ? desktop - w.size().width() : c.wantX;
        EXPECT_EQ(w.position(), IPoint(x, c.wantY));
        close();
        delete window;
        // Without this, TearDown would delete the last row's window a second time.
        window = nullptr;
    }
}

TEST_F(WindowTest, MiniLayoutSurvivesARestartAtTheSamePlace)
{
    store("x", 50);
    store("y", 60);
    CalcWindow& first = open();
    first.showMiniLayout();
    // Copied by value, because the first window is gone by the time the sizes are compared.
    ISize mini = first.size();
    close();
    delete window;
    // The key sizes outlive the window within one process; resetting them imitates a real restart.
    calctest::resetKeySizes();
    CalcWindow& second = open();
    EXPECT_EQ(second.layout, 3);
    EXPECT_EQ(second.size(), mini);
    EXPECT_EQ(second.position(), IPoint(50, 60));
}

TEST_F(WindowTest, AProfileValueOfAnotherLengthLeavesTheDefault)
{
    // A text is stored where a long is expected. The fallback works per value: x returns to 10
    // while the valid y of 33 is still used.
    store("x", "12");
    store("y", 33);
    CalcWindow& w = open();
    EXPECT_EQ(w.position(), IPoint(10, 33));
}

TEST_F(WindowTest, ADamagedProfileNeverStopsTheCalculator)
{
    {
        // The enclosing block ends the stream's life, so the bytes are on disk before the window
        // reads the profile.
        std::ofstream damaged(sandbox.dir() / "user.ini", std::ios::binary);
        damaged << "\x01\x02 not a profile [[[ x=\xFF\n";
    }
    CalcWindow& w = open();
    EXPECT_EQ(w.position(), IPoint(10, 10));
    EXPECT_EQ(w.layout, 1);
    close();
    IProfile profile = IProfile::userProfile();
    // Closing must leave a readable profile behind, although the one found at the start was not.
    ASSERT_TRUE(profile.containsApplication("Vornpad"));
}

}  // namespace
