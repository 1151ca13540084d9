// The product logo shown by the About box and the start-up splash: a full,
// opaque 8-bit picture of 289 by 191 pixels.
#include <QImage>

#include <cstdio>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "bitmaps/logo.xpm"

namespace {

const int logoWidth = 289;
const int logoHeight = 191;

// The window system draws the dialog border over this many outer pixels.
const int borderWidth = 3;

QImage loadLogo()
{
    return QImage(logo_xpm);
}

std::map<QRgb, int> colourCounts(const QImage& image)
{
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return counts;
}

TEST(Logo, ParsesAtItsSize)
{
    QImage image = loadLogo();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.width(), logoWidth);
    EXPECT_EQ(image.height(), logoHeight);
}

// The reader ignores strings after the last row, so a header that disagrees
// with the array would go unnoticed by parsing alone.
TEST(Logo, HeaderMatchesTheArray)
{
    int width = 0, height = 0, colours = 0, charsPerPixel = 0;
    ASSERT_EQ(std::sscanf(logo_xpm[0], "%d %d %d %d", &width, &height, &colours, &charsPerPixel), 4)
        << logo_xpm[0];
    EXPECT_EQ(width, logoWidth);
    EXPECT_EQ(height, logoHeight);
    EXPECT_GE(colours, 1);
    EXPECT_LE(colours, 256) << "more colours than an 8-bit colour table holds";
    EXPECT_EQ(std::size(logo_xpm), static_cast<std::size_t>(1 + colours + height));
    for (int row = 0; row < height; ++row) {
        const char* text = logo_xpm[1 + colours + row];
        EXPECT_EQ(std::char_traits<char>::length(text),
                  static_cast<std::size_t>(width * charsPerPixel))
            << "row " << row;
    }
}

TEST(Logo, EveryPixelIsOpaque)
{
    QImage image = loadLogo();
    ASSERT_FALSE(image.isNull());
    int transparent = 0, firstX = -1, firstY = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qAlpha(image.pixel(x, y)) != 255 && transparent++ == 0) {
                firstX = x;
                firstY = y;
            }
        }
    }
    EXPECT_EQ(transparent, 0) << "first at (" << firstX << ", " << firstY << ")";
}

TEST(Logo, UsesAnEightBitPaletteWithRoomForShading)
{
    QImage image = loadLogo();
    ASSERT_FALSE(image.isNull());
    std::size_t used = colourCounts(image).size();
    EXPECT_LE(used, 256u);
    EXPECT_GE(used, 8u) << "too few colours for gradients and shading";
}

// A flat or mostly blank picture: one colour over half the area.
TEST(Logo, NoColourCoversHalfThePicture)
{
    QImage image = loadLogo();
    ASSERT_FALSE(image.isNull());
    const int area = image.width() * image.height();
    for (const auto& [colour, count] : colourCounts(image))
        EXPECT_LE(count * 2, area) << "colour #" << std::hex << colour << std::dec << " covers "
                                   << count << " of " << area << " pixels";
}

// The picture's content lies inside, clear of the border: the centre shows
// colours that the outer ring never uses.
TEST(Logo, CentreDiffersFromTheBorder)
{
    QImage image = loadLogo();
    ASSERT_FALSE(image.isNull());
    const int w = image.width(), h = image.height();
    std::set<QRgb> ring;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x < borderWidth || y < borderWidth || x >= w - borderWidth || y >= h - borderWidth)
                ring.insert(image.pixel(x, y));
    std::set<QRgb> centreOnly;
    for (int y = h / 3; y < 2 * h / 3; ++y)
        for (int x = w / 3; x < 2 * w / 3; ++x)
            if (ring.count(image.pixel(x, y)) == 0)
                centreOnly.insert(image.pixel(x, y));
    EXPECT_GE(centreOnly.size(), 8u) << "the centre looks like the border";
}

}  // namespace
