// What the program relies on of the window layer: message delivery through
// handlers, commands passed on by canvases, the grid canvas's sizing,
// automatic deletion, text sizes and code page 437 texts.
#include <QLineEdit>

#include "layertest.h"
#include "pm/keys.h"
#include "ui/icanvas.h"
#include "ui/iframe.h"
#include "ui/ihandlers.h"

namespace {

// Records the events it sees and answers as told.
class Recorder : public IHandler {
public:
    // The log is kept by reference, so several recorders can write into one vector and the test
    // sees the order in which they were called. The vector must outlive them, hence the tests
    // declare it first.
    Recorder(std::vector<std::string>& log, std::string name, bool handles)
        : log_(log), name_(std::move(name)), handles_(handles)
    {
    }
    bool dispatchEvent(IEvent& event) override
    {
        // Answering false leaves paint, size and other messages to the window's normal treatment
        // and keeps them out of the expected logs.
        if (event.eventId() != WM_COMMAND)
            return false;
        // The entry joins the recorder's name and the command id, so MPFROMSHORT(7) seen by
        // "first" gives "first:7".
        log_.push_back(name_ + ":" + std::to_string(event.parameter1().number1()));
        return handles_;
    }

private:
    std::vector<std::string>& log_;
    std::string name_;
    bool handles_;
};

// Gives each test a frame of its own to serve as parent and owner. Windows local to a test body
// are destroyed before TearDown deletes the frame they hang on.
class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The default cell is a static setting shared by the grid canvases. With zero here, an
        // empty track counts for nothing, which the grid test needs for its column 4.
        IMultiCellCanvas::setDefaultCell(ISize(0, 0));
        // Both flag arguments are 0, so this frame has neither title bar nor border. The last test
        // relies on that when it expects client and frame rectangles to be equal.
        frame = new IFrameWindow(901, nullptr, nullptr, IRectangle(0, 0, 200, 100), 0, 0, "test");
    }
    void TearDown() override { delete frame; }
    IFrameWindow* frame = nullptr;
};

TEST_F(PlatformTest, HandlersSeeMessagesMostRecentFirstUntilOneHandlesIt)
{
    ICanvas canvas(10, frame, frame);
    std::vector<std::string> log;
    // Only "second" lets a command go on. What the log holds after each send thus shows both the
    // calling order and where the chain stopped.
    Recorder first(log, "first", true), second(log, "second", false), third(log, "third", true);
    first.handleEventsFor(&canvas);
    second.handleEventsFor(&canvas);
    WinSendMsg(canvas.handle(), WM_COMMAND, MPFROMSHORT(7), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"second:7", "first:7"}));
    log.clear();
    third.handleEventsFor(&canvas);
    WinSendMsg(canvas.handle(), WM_COMMAND, MPFROMSHORT(8), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"third:8"}));
    log.clear();
    // With "third" gone the two earlier handlers must come back in their former order, so its
    // removal may not disturb the rest of the chain.
    third.stopHandlingEventsFor(&canvas);
    WinSendMsg(canvas.handle(), WM_COMMAND, MPFROMSHORT(9), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"second:9", "first:9"}));
}

TEST_F(PlatformTest, CanvasesPassCommandsUpButNeverBackToTheFrame)
{
    // frame -> client canvas -> inner canvas, each with a recorder that lets
    // commands go on.
    ICanvas client(11, frame, frame);
    // Owning the canvas is not enough for the way down: the frame passes commands to the window
    // set here as its client.
    frame->setClient(&client);
    ICanvas inner(12, &client, &client);
    std::vector<std::string> log;
    Recorder atFrame(log, "frame", false), atClient(log, "client", false),
        atInner(log, "inner", false);
    atFrame.handleEventsFor(frame);
    atClient.handleEventsFor(&client);
    atInner.handleEventsFor(&inner);

    WinSendMsg(inner.handle(), WM_COMMAND, MPFROMSHORT(5), nullptr);
    // Up to the frame, which passes it down to its client once; the client
    // does not send it back.
    EXPECT_EQ(log, (std::vector<std::string>{"inner:5", "client:5", "frame:5", "client:5"}));

    log.clear();
    // Started at the frame, the command goes down one step only. The inner canvas is not asked,
    // because commands travel from a window to its owner and not to its children.
    WinSendMsg(frame->handle(), WM_COMMAND, MPFROMSHORT(6), nullptr);
    EXPECT_EQ(log, (std::vector<std::string>{"frame:6", "client:6"}));
}

TEST_F(PlatformTest, AButtonClickPostsItsIdToItsOwner)
{
    ICanvas owner(13, frame, frame);
    std::vector<std::string> log;
    Recorder recorder(log, "owner", true);
    recorder.handleEventsFor(&owner);
    // The canvas is both parent and owner of the button. The id 321 comes back as the command's
    // first number, which the recorder logs.
    HWND button = WinCreateWindow(owner.handle(), WC_BUTTON, "b", WS_VISIBLE | BS_USERBUTTON, 0, 0,
                                  20, 20, owner.handle(), nullptr, 321, nullptr, nullptr);
    uitest::click(button);
    EXPECT_TRUE(log.empty()) << "the command is posted, not sent";
    uitest::processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"owner:321"}));
}

// A window with a fixed minimum size.
class Block : public ICanvas {
public:
    // The parent is also made the owner. The minimum size is what the grid and set canvases read
    // when they work out their layout.
    Block(IWindow* parent, ISize size) : ICanvas(0, parent, parent) { setMinimumSize(size); }
};

TEST_F(PlatformTest, GridCanvasSizesItsColumnsAndRowsByItsRules)
{
    IMultiCellCanvas grid(14, frame, frame);
    Block a(&grid, ISize(30, 10)), b(&grid, ISize(20, 25)), wide(&grid, ISize(100, 5)),
        tall(&grid, ISize(5, 60));
    grid.addToCell(&a, 2, 1);
    grid.addToCell(&b, 3, 1);
    // Spans columns 2 to 4 (30 + 20 + 0): the first column takes the 50 it lacks.
    grid.addToCell(&wide, 2, 2, 3, 1);
    // Spans rows 1 to 2 (25 + 5), the second one expandable, which then takes
    // the 30 it lacks.
    grid.addToCell(&tall, 5, 1, 1, 2);
    grid.setRowHeight(2, 0, true);
    grid.setColumnWidth(1, 4);
    grid.setColumnWidth(6, 0);

    // One index serves for a column and a row at once: {2, 80, 35} says that column 2 is 80 wide
    // and row 2 is 35 high.
    struct Track {
        unsigned long at;
        long column, row;
    };
    // Column 2 is 30 from a plus the 50 missing for wide, so 80. Row 1 is 25, the higher of a and
    // b, and row 2 is 5 plus the 30 missing for tall, so 35. Columns 1 and 6 have the widths set
    // by hand.
    const Track tracks[] = {{1, 4, 25}, {2, 80, 35}, {3, 20, 0}, {4, 0, 0}, {5, 5, 0}, {6, 0, 0}};
    for (const Track& t : tracks) {
        EXPECT_EQ(grid.columnWidth(t.at), t.column) << "column " << t.at;
        EXPECT_EQ(grid.rowHeight(t.at), t.row) << "row " << t.at;
    }
    EXPECT_EQ(grid.minimumSize(), ISize(4 + 80 + 20 + 0 + 5 + 0, 25 + 35));

    // The windows fill their cells; rows count from the top.
    grid.sizeTo(grid.minimumSize());
    // Coordinates start at the bottom left. Of the 60 in height, row 2 takes 0 to 35 and row 1 the
    // 25 above it, while column 2 runs from 4 to 84.
    EXPECT_EQ(a.rect(), IRectangle(4, 35, 84, 60));
    EXPECT_EQ(wide.rect(), IRectangle(4, 0, 104, 35));
    // Room beyond the minimum goes to the expandable row.
    grid.sizeTo(ISize(109, 80));
    // The height grew from 60 to 80, and the whole 20 went to row 2: 35 + 20 = 55.
    EXPECT_EQ(wide.rect(), IRectangle(4, 0, 104, 55));

    EXPECT_EQ(grid.windowInCell(2, 2), &wide);
    // A spanning window is found only in the cell it was added to, not in the others it covers.
    EXPECT_EQ(grid.windowInCell(3, 2), nullptr);
    EXPECT_EQ(grid.removeFromCell(2, 2), &wide);
    // Without wide nothing stretches column 2 any more, so it falls back to the 30 that a needs.
    EXPECT_EQ(grid.columnWidth(2), 30);
}

TEST_F(PlatformTest, SetCanvasLaysItsWindowsSideBySide)
{
    ISetCanvas set(15, frame, frame);
    // Pad and margin would add to both the minimum size and the positions. At zero, three blocks
    // of 20 give exactly 60 by 20.
    set.setPad(ISize(0, 0)).setMargin(ISize(0, 0));
    Block a(&set, ISize(20, 20)), b(&set, ISize(20, 20)), c(&set, ISize(20, 20));
    EXPECT_EQ(set.minimumSize(), ISize(60, 20));
    set.sizeTo(ISize(60, 20));
    EXPECT_EQ(a.position(), IPoint(0, 0));
    EXPECT_EQ(b.position(), IPoint(20, 0));
    EXPECT_EQ(c.position(), IPoint(40, 0));
}

TEST_F(PlatformTest, ObjectsMarkedForAutomaticDeletionGoWithTheirWindow)
{
    // A local class cannot use an automatic variable of the enclosing function, so the counter has
    // to be static.
    static int deleted = 0;
    struct Tracked : ICanvas {
        explicit Tracked(IWindow* parent) : ICanvas(16, parent, parent) {}
        ~Tracked() override { ++deleted; }
    };
    // This object must come from the heap, since the layer deletes it along with its window. The
    // one on the stack may not be marked: it only loses its window and is destroyed at the end of
    // the test.
    auto* marked = new Tracked(frame);
    marked->setAutoDeleteObject();
    Tracked kept(frame);
    WinDestroyWindow(frame->handle());
    EXPECT_EQ(deleted, 1);
    EXPECT_FALSE(kept.isValid());
}

TEST_F(PlatformTest, DisplaySizeIsTheTextBoxPlusFive)
{
    IEntryField field(17, frame, frame);
    ISize empty = field.displaySize("");
    ISize text = field.displaySize(" 888 ");
    ToolkitFloatingPoint toolkit;
    QFontMetrics metrics(pm::widgetOf(field.handle())->font());
    // The blanks at both ends count towards the width. An empty text has no width but still the
    // full line height.
    EXPECT_EQ(text, ISize(metrics.horizontalAdvance(" 888 ") + 5, metrics.height() + 5));
    EXPECT_EQ(empty, ISize(5, metrics.height() + 5));
}

TEST_F(PlatformTest, WindowTextsAreCodePage437)
{
    IEntryField field(18, frame, frame);
    // The literal is split because 8 is a hex digit and would otherwise be read as part of the
    // escape before it.
    field.setText(
        "3\xFB"
        "8+x\xFD-\xE3");
    ToolkitFloatingPoint toolkit;
    auto* edit = static_cast<QLineEdit*>(pm::widgetOf(field.handle()));
    EXPECT_EQ(edit->text().toStdString(), "3√8+x²-π");
    // The way back: text set through Qt as Unicode must be returned by the field as single code
    // page bytes.
    edit->setText(QString::fromUtf8("2√π²"));
    EXPECT_EQ(field.text(), "2\xFB\xE3\xFD");
}

// Characters typed into a field reach its keyboard handlers first.
class Typist : public IKeyboardHandler {
public:
    std::string seen;
    bool swallow = false;

protected:
    // The answer decides whether the key goes on: true ends its way here, false lets the field
    // insert the character.
    bool characterKey(IKeyboardEvent& event) override
    {
        seen += event.character();
        return swallow;
    }
};

TEST_F(PlatformTest, TypedCharactersPassTheKeyboardHandlerBeforeTheField)
{
    IEntryField field(19, frame, frame);
    Typist typist;
    typist.handleEventsFor(&field);
    for (char c : std::string("12\xFB")) {
        MPARAM mp1 = MPFROMLONG(KC_CHAR | (1ul << 16));
        // The character sits in the low half of the second parameter and the virtual key in the
        // high half. UCHAR keeps a byte such as 0xFB from being sign-extended into 0xFFFB.
        WinSendMsg(field.handle(), WM_CHAR, mp1, MPFROM2SHORT(UCHAR(c), 0));
    }
    EXPECT_EQ(typist.seen, "12\xFB");
    EXPECT_EQ(field.text(), "12\xFB");
    typist.swallow = true;
    // The handler still records the 9, but as it now answers true the field's text stays as it
    // was.
    WinSendMsg(field.handle(), WM_CHAR, MPFROMLONG(KC_CHAR | (1ul << 16)), MPFROM2SHORT('9', 0));
    EXPECT_EQ(field.text(), "12\xFB");
    // A virtual key without a character is no character key.
    WinSendMsg(field.handle(), WM_CHAR, MPFROMLONG(KC_VIRTUALKEY), MPFROM2SHORT(0, VK_LEFT));
    EXPECT_EQ(typist.seen,
              "12\xFB"
              "9");
}

TEST_F(PlatformTest, FrameRectHoldsTheClientBelowTheTitleBar)
{
    long title = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    long border = WinQuerySysValue(HWND_DESKTOP, SV_CXDLGFRAME);
    EXPECT_GE(title, 18);
    IFrameWindow titled(902, nullptr, nullptr, IRectangle(), FCF_TITLEBAR | FCF_SYSMENU,
                        FS_DLGBORDER, "titled");
    IRectangle rect = titled.frameRectFor(IRectangle(0, 0, 100, 50));
    // The frame rectangle is the client's grown by the border on each side. The title bar adds to
    // the top edge only, because y counts upwards.
    EXPECT_EQ(rect, IRectangle(-border, -border, 100 + border, 50 + title + border));
    ICanvas client(20, &titled, &titled);
    titled.setClient(&client);
    titled.moveSizeTo(IRectangle(IPoint(5, 5), rect.size()));
    // The client's position is relative to the frame, so moving the frame to (5, 5) does not show
    // here.
    EXPECT_EQ(client.rect(), IRectangle(border, border, border + 100, border + 50));
    // Without title bar and border the client is the whole frame.
    EXPECT_EQ(frame->frameRectFor(IRectangle(0, 0, 100, 50)), IRectangle(0, 0, 100, 50));
}

}  // namespace
