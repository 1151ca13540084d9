// The bitmaps and the icon: every picture is a readable XPM of its size, in
// the 16 colours of the standard colour table, on the ground it is drawn for.
#include <QColor>
#include <QImage>
#include <QString>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tables.h"

// The suite is named after the file, so that ctest -R bitmaps finds it.
namespace {

enum class Ground { paleGray, transparent };

struct Picture {
    unsigned long id;
    const char* what;
    int width;
    int height;
    Ground ground;
};

// The bitmap table in id order: the edit keys, 311 (no key, but a bitmap),
// the title-bar mode keys, "Eqns" and the title-bar badge.
const Picture bitmapPictures[] = {
    {308, "CUT", 24, 24, Ground::paleGray},  {309, "COPY", 24, 24, Ground::paleGray},
    {310, "PST", 24, 24, Ground::paleGray},  {311, "OOPS", 24, 24, Ground::paleGray},
    {312, "LEFT", 24, 24, Ground::paleGray}, {313, "RGHT", 24, 24, Ground::paleGray},
    {314, "INS", 24, 24, Ground::paleGray},  {315, "DEL", 24, 24, Ground::paleGray},
    {316, "HELP", 24, 24, Ground::paleGray}, {317, "UP", 24, 24, Ground::paleGray},
    {318, "DOWN", 24, 24, Ground::paleGray}, {319, "Mini", 14, 14, Ground::paleGray},
    {320, "Sci", 14, 14, Ground::paleGray},  {321, "Base", 14, 14, Ground::paleGray},
    {322, "Eqns", 24, 24, Ground::paleGray}, {28000, "ornament", 43, 19, Ground::paleGray},
};

const Picture pointerPictures[] = {
    {256, "icon", 32, 32, Ground::transparent},
};

// The mode keys are stretched to the title bar's height, so their strokes
// must be at least 2 pixels wide to stay even.
const unsigned long stretchedIds[] = {319, 320, 321};

const QRgb paleGray = qRgb(0xCC, 0xCC, 0xCC);

// The standard colour table, every entry opaque.
const std::set<QRgb> standardColours = {
    qRgb(0xFF, 0xFF, 0xFF), qRgb(0x00, 0x00, 0x00), qRgb(0x00, 0x00, 0xFF), qRgb(0xFF, 0x00, 0x00),
    qRgb(0xFF, 0x00, 0xFF), qRgb(0x00, 0xFF, 0x00), qRgb(0x00, 0xFF, 0xFF), qRgb(0xFF, 0xFF, 0x00),
    qRgb(0x80, 0x80, 0x80), qRgb(0x00, 0x00, 0x80), qRgb(0x80, 0x00, 0x00), qRgb(0x80, 0x00, 0x80),
    qRgb(0x00, 0x80, 0x00), qRgb(0x00, 0x80, 0x80), qRgb(0x80, 0x80, 0x00), paleGray,
};

struct Row {
    const Picture& picture;
    std::span<const BitmapResource> table;
};

std::vector<Row> allRows()
{
    std::vector<Row> rows;
    for (const Picture& p : bitmapPictures)
        rows.push_back({p, bitmapResources});
    for (const Picture& p : pointerPictures)
        rows.push_back({p, pointerResources});
    return rows;
}

const char* const* findXpm(std::span<const BitmapResource> table, unsigned long id)
{
    auto row = std::find_if(table.begin(), table.end(),
                            [id](const BitmapResource& r) { return r.id == id; });
    return row == table.end() ? nullptr : row->xpm;
}

QImage load(const Row& row)
{
    const char* const* xpm = findXpm(row.table, row.picture.id);
    return xpm ? QImage(xpm) : QImage();
}

std::string describe(QRgb c)
{
    return QColor::fromRgba(c).name(QColor::HexArgb).toStdString();
}

std::vector<unsigned long> idsOf(std::span<const BitmapResource> table)
{
    std::vector<unsigned long> ids;
    for (const BitmapResource& r : table)
        ids.push_back(r.id);
    return ids;
}

template <std::size_t N>
std::vector<unsigned long> idsOf(const Picture (&pictures)[N])
{
    std::vector<unsigned long> ids;
    for (const Picture& p : pictures)
        ids.push_back(p.id);
    return ids;
}

TEST(bitmaps, TablesHoldEveryPictureOnceInIdOrder)
{
    // Equality with the expected lists, which are strictly increasing, also
    // rules out duplicates, gaps and strays.
    // The product logo has its own tests and its own palette.
    constexpr unsigned long logo = 27527;
    std::vector<unsigned long> ids = idsOf(bitmapResources);
    EXPECT_EQ(std::count(ids.begin(), ids.end(), logo), 1);
    ids.erase(std::remove(ids.begin(), ids.end(), logo), ids.end());
    EXPECT_EQ(ids, idsOf(bitmapPictures));
    EXPECT_EQ(idsOf(pointerResources), idsOf(pointerPictures));
    for (const BitmapResource& r : bitmapResources)
        EXPECT_NE(r.xpm, nullptr) << r.id;
    for (const BitmapResource& r : pointerResources)
        EXPECT_NE(r.xpm, nullptr) << r.id;
}

TEST(bitmaps, EveryPictureParsesAtItsSize)
{
    for (const Row& row : allRows()) {
        const Picture& p = row.picture;
        SCOPED_TRACE(std::to_string(p.id) + " " + p.what);
        QImage image = load(row);
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.width(), p.width);
        EXPECT_EQ(image.height(), p.height);
    }
}

TEST(bitmaps, EveryPictureUsesOnlyTheStandardColours)
{
    for (const Row& row : allRows()) {
        const Picture& p = row.picture;
        SCOPED_TRACE(std::to_string(p.id) + " " + p.what);
        QImage image = load(row);
        ASSERT_FALSE(image.isNull());
        std::set<QRgb> strays;
        int firstX = -1, firstY = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                QRgb c = image.pixel(x, y);
                bool allowed = standardColours.count(c) != 0 ||
                               (p.ground == Ground::transparent && qAlpha(c) == 0);
                if (!allowed && strays.insert(c).second && firstX < 0) {
                    firstX = x;
                    firstY = y;
                }
            }
        }
        std::string list;
        for (QRgb c : strays)
            list += describe(c) + " ";
        EXPECT_TRUE(strays.empty()) << "colours outside the table: " << list << "first at ("
                                    << firstX << ", " << firstY << ")";
    }
}

TEST(bitmaps, EveryPictureHasItsGroundInTheCorners)
{
    for (const Row& row : allRows()) {
        const Picture& p = row.picture;
        SCOPED_TRACE(std::to_string(p.id) + " " + p.what);
        QImage image = load(row);
        ASSERT_FALSE(image.isNull());
        const int right = image.width() - 1, bottom = image.height() - 1;
        const int corners[4][2] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}};
        for (const auto& corner : corners) {
            QRgb c = image.pixel(corner[0], corner[1]);
            if (p.ground == Ground::paleGray) {
                EXPECT_EQ(c, paleGray)
                    << "corner (" << corner[0] << ", " << corner[1] << ") is " << describe(c);
            } else {
                EXPECT_EQ(qAlpha(c), 0)
                    << "corner (" << corner[0] << ", " << corner[1] << ") is " << describe(c);
            }
        }
    }
}

// A stroke at least 2 pixels wide, straight or diagonal, puts every one of
// its pixels into some 2 x 2 square of which at least 3 pixels are inked; a
// 1-pixel line, in any direction, never fills more than 2.
TEST(bitmaps, StretchedPicturesHaveNoHairlines)
{
    for (unsigned long id : stretchedIds) {
        SCOPED_TRACE(id);
        const char* const* xpm = findXpm(bitmapResources, id);
        ASSERT_NE(xpm, nullptr);
        QImage image(xpm);
        ASSERT_FALSE(image.isNull());
        auto inked = [&](int x, int y) {
            return x >= 0 && y >= 0 && x < image.width() && y < image.height() &&
                   image.pixel(x, y) != paleGray;
        };
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (!inked(x, y))
                    continue;
                bool thick = false;
                for (int dy = -1; dy <= 0 && !thick; ++dy) {
                    for (int dx = -1; dx <= 0 && !thick; ++dx) {
                        int count = inked(x + dx, y + dy) + inked(x + dx + 1, y + dy) +
                                    inked(x + dx, y + dy + 1) + inked(x + dx + 1, y + dy + 1);
                        thick = count >= 3;
                    }
                }
                EXPECT_TRUE(thick) << "hairline pixel at (" << x << ", " << y << ")";
            }
        }
    }
}

}  // namespace
