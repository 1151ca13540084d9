// How the keypad keys draw themselves, pixel for pixel.
#include "keys.h"

#include <QAbstractButton>
#include <QPainter>
#include <map>
#include <set>
#include <utility>

#include "calctest.h"
#include "pm/resource.h"
#include "pm/toolkit.h"
#include "ui/icanvas.h"
#include "ui/iframe.h"
#include "uitest.h"

namespace {

using Pixels = std::map<std::pair<int, int>, QRgb>;

// The colours carry no alpha byte and are compared as they stand with what uitest::pixel returns;
// a raw QImage::pixel value has to be masked with 0xFFFFFF first.
constexpr QRgb white = 0xFFFFFF, darkGray = 0x808080, paleGray = 0xCCCCCC, black = 0x000000;
// Magenta is none of the drawing colours, so a pixel that was never painted can be told from a
// painted one.
constexpr QRgb untouched = 0xFF00FF;

// Both ends belong to the line, and y counts up from the bottom row, so {1, 0, 39, 0} is the
// bottom edge from x 1 to x 39.
struct Line {
    int x1, y1, x2, y2;
};

// The bevel of a 40 by 28 key as the key's drawing rules give it.
const Line shadowLines[] = {{1, 0, 39, 0}, {39, 0, 39, 27}, {2, 1, 39, 1}, {38, 1, 38, 26}};
// The two sets meet without sharing a pixel: at the top right (38, 27) is light and (39, 27)
// shadow, at the bottom left (0, 0) is light and (1, 0) shadow.
const Line lightLines[] = {{0, 27, 38, 27}, {0, 0, 0, 27}, {1, 26, 37, 26}, {1, 1, 1, 27}};

// Fills the caller's map instead of returning one because ASSERT_TRUE can only stand in a void
// function. A failure leaves this function only; the caller goes on with the next line.
void addLine(Pixels& pixels, const Line& line, QRgb color)
{
    // The ends may come in either order. A slanted line would fill its whole bounding rectangle,
    // so lines must be horizontal or vertical.
    for (int x = std::min(line.x1, line.x2); x <= std::max(line.x1, line.x2); ++x)
        for (int y = std::min(line.y1, line.y2); y <= std::max(line.y1, line.y2); ++y) {
            // emplace keeps an entry that is already there, so where two lines of one set cross,
            // as at (39, 0), the second finds its own colour and passes.
            auto [at, fresh] = pixels.emplace(std::make_pair(x, y), color);
            // No pixel of the bevel is drawn in both colours.
            ASSERT_TRUE(fresh || at->second == color) << x << "," << y;
        }
}

// Pressing swaps the two colours and leaves the geometry alone. The map fits a key of 40 by 28
// only.
Pixels expectedBevel(bool pressed)
{
    Pixels pixels;
    for (const Line& line : shadowLines)
        addLine(pixels, line, pressed ? white : darkGray);
    for (const Line& line : lightLines)
        addLine(pixels, line, pressed ? darkGray : white);
    return pixels;
}

struct BevelCase {
    const char* name;
    ULONG state;
    bool drawnPressed;
    RECTL inner;
};

// The inner rectangle is given as left, bottom, right, top; pressed, it lies one pixel further
// right and down. The third case shows that the state counts as a whole: BDS_HILITED with another
// bit set draws a released key.
const BevelCase bevelCases[] = {
    {"released", 0, false, {2, 2, 37, 25}},
    {"pressed", BDS_HILITED, true, {3, 1, 38, 24}},
    {"pressed with another state bit", BDS_HILITED | 0x0001, false, {2, 2, 37, 25}},
};

TEST(KeyBevel, DrawsTheTwoPixelBevelAndReturnsTheInnerRectangle)
{
    pm::ensureApplication();
    for (const BevelCase& c : bevelCases) {
        SCOPED_TRACE(c.name);
        ToolkitFloatingPoint toolkit;
        QImage image(40, 28, QImage::Format_RGB32);
        image.fill(untouched);
        RECTL inner;
        {
            // The block ends the painting before the pixels are read. Its objects go in reverse
            // order, the painter last.
            QPainter painter(&image);
            pm::PaintingSpace space(&painter, image.height());
            ProgramFloatingPoint program;
            inner = drawKeyBevel(space.handle(), c.state, RECTL{0, 0, 40, 28});
        }
        EXPECT_EQ(inner.xLeft, c.inner.xLeft);
        EXPECT_EQ(inner.yBottom, c.inner.yBottom);
        EXPECT_EQ(inner.xRight, c.inner.xRight);
        EXPECT_EQ(inner.yTop, c.inner.yTop);
        // Pixels outside the map must still be magenta, which also proves that drawKeyBevel does
        // not fill the inside.
        Pixels expected = expectedBevel(c.drawnPressed);
        for (int x = 0; x < 40; ++x)
            for (int y = 0; y < 28; ++y) {
                auto at = expected.find({x, y});
                QRgb want = at == expected.end() ? untouched : at->second;
                ASSERT_EQ(uitest::pixel(image, x, y), want) << "pixel " << x << "," << y;
            }
    }
}

// Gives each test a frame with a canvas as its client. The keys are locals of the test body, so
// they are gone before TearDown deletes the canvas they stand on.
class KeyTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The key size is static and would otherwise carry over from a test that changed it.
        calctest::resetKeySizes();
        frame = new IFrameWindow(900, nullptr, nullptr, IRectangle(10, 10, 300, 200), 0, 0, "keys");
        canvas = new ICanvas(5, frame, frame);
        frame->setClient(canvas);
    }
    void TearDown() override
    {
        delete canvas;
        delete frame;
    }

    static void setPressed(IWindow* key, bool pressed)
    {
        ToolkitFloatingPoint toolkit;
        // setDown changes the look without emitting a click. The cast is unchecked, so the window
        // must be one whose widget is a button.
        static_cast<QAbstractButton*>(pm::widgetOf(key->handle()))->setDown(pressed);
    }

    // The pixels of one colour inside the rectangle, by window-system
    // coordinates.
    static std::set<std::pair<int, int>> pixelsOf(const QImage& image, QRgb color, RECTL area)
    {
        std::set<std::pair<int, int>> found;
        // The right and top edges are excluded: {2, 2, 38, 26} covers x 2 to 37 and y 2 to 25.
        for (int x = area.xLeft; x < area.xRight; ++x)
            for (int y = area.yBottom; y < area.yTop; ++y)
                if (uitest::pixel(image, x, y) == color)
                    found.insert({x, y});
        return found;
    }

    IFrameWindow* frame = nullptr;
    ICanvas* canvas = nullptr;
};

TEST_F(KeyTest, TextKeyPaintsFaceBevelAndEngravedLabel)
{
    TextKey key(259, canvas);
    EXPECT_EQ(key.text(), "deg");
    // The minimum is measured from "fixed " and not from the key's own label.
    EXPECT_EQ(key.minimumSize(), key.displaySize("fixed "));
    key.sizeTo(ISize(40, 28));

    QImage released = uitest::grab(key.handle());
    Pixels bevel = expectedBevel(false);
    for (const auto& [at, color] : bevel)
        ASSERT_EQ(uitest::pixel(released, at.first, at.second), color)
            << at.first << "," << at.second;
    RECTL inner{2, 2, 38, 26};
    auto blackReleased = pixelsOf(released, black, inner);
    // Without a black pixel the loop below would pass without checking anything.
    ASSERT_FALSE(blackReleased.empty());
    // The white copy stands 1 pixel right of and below the black label.
    for (auto [x, y] : blackReleased) {
        // Black is accepted too, as the label itself can cover its highlight there.
        QRgb below = uitest::pixel(released, x + 1, y - 1);
        EXPECT_TRUE(below == white || below == black) << x << "," << y;
    }
    EXPECT_FALSE(pixelsOf(released, white, inner).empty());
    // Nothing but the face, the label and its highlight inside the bevel.
    for (int x = 2; x < 38; ++x)
        for (int y = 2; y < 26; ++y) {
            QRgb color = uitest::pixel(released, x, y);
            ASSERT_TRUE(color == paleGray || color == white || color == black) << x << "," << y;
        }

    setPressed(&key, true);
    QImage pressed = uitest::grab(key.handle());
    for (const auto& [at, color] : expectedBevel(true))
        ASSERT_EQ(uitest::pixel(pressed, at.first, at.second), color)
            << at.first << "," << at.second;
    std::set<std::pair<int, int>> moved;
    for (auto [x, y] : blackReleased)
        moved.insert({x + 1, y - 1});
    // The area is wider than the released one, since a label pixel at x 37 or y 2 moves to x 38 or
    // y 1. The bevel has no black, so only the label is found.
    EXPECT_EQ(pixelsOf(pressed, black, RECTL{2, 0, 40, 28}), moved);
}

TEST_F(KeyTest, TextKeyInALargerCellUsesItsWholeSize)
{
    TextKey key(297, canvas);
    key.sizeTo(ISize(60, 40));
    QImage image = uitest::grab(key.handle());
    EXPECT_EQ(uitest::pixel(image, 59, 0), darkGray);
    // The shadow runs up the whole right column, so the top corner is gray while its neighbour at
    // x 58 is white.
    EXPECT_EQ(uitest::pixel(image, 59, 39), darkGray);
    EXPECT_EQ(uitest::pixel(image, 0, 39), white);
    EXPECT_EQ(uitest::pixel(image, 58, 39), white);
    // The label is centred over the whole face.
    auto labelPixels = pixelsOf(image, black, RECTL{2, 2, 58, 38});
    ASSERT_FALSE(labelPixels.empty());
    // Both start at the far side, so the first pixel found replaces them.
    int left = 60, right = 0;
    for (auto [x, y] : labelPixels) {
        left = std::min(left, x);
        right = std::max(right, x);
    }
    // The middle of columns 0 to 59 is 29.5; a label from 20 to 37 gives 28.5 and passes.
    EXPECT_NEAR((left + right) / 2.0, 29.5, 3.0);
}

TEST_F(KeyTest, ChangedLabelIsPaintedAtTheOldSize)
{
    TextKey key(259, canvas);
    ISize minimum = key.minimumSize();
    key.sizeTo(minimum);
    QImage before = uitest::grab(key.handle());
    key.setText("rad");
    QImage after = uitest::grab(key.handle());
    EXPECT_EQ(key.minimumSize(), minimum);
    EXPECT_NE(before, after);
}

// An unknown id gives a null image, which the caller's size check catches. With RGB32,
// invertPixels works on colours and not on palette indexes.
QImage bitmapImage(ULONG id)
{
    for (const BitmapResource& row : programResources().bitmaps)
        if (row.id == id)
            return QImage(row.xpm).convertToFormat(QImage::Format_RGB32);
    return QImage();
}

TEST_F(KeyTest, BitmapKeyDrawsItsBitmapInsideTheBevel)
{
    BitmapKey key(308, canvas);
    EXPECT_EQ(key.text(), "CUT");
    // The bitmap's 24 pixels plus a bevel of 2 on each side make 28.
    EXPECT_EQ(key.minimumSize(), ISize(28, 28));
    // In a larger cell only the minimum size is painted, at the lower left.
    key.sizeTo(ISize(40, 36));
    QImage bitmap = bitmapImage(308);
    ASSERT_EQ(bitmap.size(), QSize(24, 24));

    struct Case {
        bool pressed;
        int left, bottom;
    };
    for (Case c : {Case{false, 2, 2}, Case{true, 3, 1}}) {
        SCOPED_TRACE(c.pressed ? "pressed" : "released");
        setPressed(&key, c.pressed);
        QImage image = uitest::grab(key.handle());
        // Inverting this copy leaves the bitmap as it was for the other case.
        QImage expected = bitmap;
        if (c.pressed)
            expected.invertPixels();
        // The image counts rows from the top, the window from the bottom, so y 0 is compared with
        // bitmap row 23.
        for (int x = 0; x < 24; ++x)
            for (int y = 0; y < 24; ++y)
                ASSERT_EQ(uitest::pixel(image, c.left + x, c.bottom + y),
                          expected.pixel(x, 23 - y) & 0xFFFFFF)
                    << x << "," << y;
        // The bevel's corners at the minimum size, 28 by 28.
        EXPECT_EQ(uitest::pixel(image, 27, 0), c.pressed ? white : darkGray);
        EXPECT_EQ(uitest::pixel(image, 0, 27), c.pressed ? darkGray : white);
    }
}

// A key takes its size when it is made: 16 plus twice the bevel of 2 gives 20, and the later
// change to 24 does not reach it.
TEST_F(KeyTest, KeySizeInForceAtCreationSizesTheKey)
{
    BitmapKey::setKeySize(ISize(16, 16));
    BitmapKey key(320, canvas);
    EXPECT_EQ(key.minimumSize(), ISize(20, 20));
    BitmapKey::setKeySize(ISize(24, 24));
    EXPECT_EQ(key.minimumSize(), ISize(20, 20));
}

}  // namespace
