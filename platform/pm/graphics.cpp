// Colours, fonts, drawing on presentation spaces, and bitmaps.
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>
#include <cstring>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/frame_p.h"
#include "pm/gpi.h"
#include "pm/graphics_p.h"
#include "pm/resource.h"
#include "pm/toolkit.h"
#include "pm/window_p.h"

namespace {

// Draws for the window services on a Qt painter and looks up the fonts, colours and images this
// needs. A drawing call finds its painter and surface height in the presentation space, which also
// carries the current point and colour from GpiMove and GpiSetColor to GpiLine; fills and text
// take their colour as an argument instead. WinBeginPaint lends the space of the paint in
// progress, so drawing through it has to happen while the frame is painting. Bitmaps live apart
// from any space, from GpiLoadBitmap until GpiDeleteBitmap.
struct ColorEntry {
    LONG index;
    QRgb rgb;
};

// The standard colour table.
const ColorEntry colorTable[] = {
    {CLR_WHITE, 0xFFFFFF},    {CLR_BLACK, 0x000000},    {CLR_BACKGROUND, 0xCCCCCC},
    {CLR_BLUE, 0x0000FF},     {CLR_RED, 0xFF0000},      {CLR_PINK, 0xFF00FF},
    {CLR_GREEN, 0x00FF00},    {CLR_CYAN, 0x00FFFF},     {CLR_YELLOW, 0xFFFF00},
    {CLR_NEUTRAL, 0x000000},  {CLR_DARKGRAY, 0x808080}, {CLR_DARKBLUE, 0x000080},
    {CLR_DARKRED, 0x800000},  {CLR_DARKPINK, 0x800080}, {CLR_DARKGREEN, 0x008000},
    {CLR_DARKCYAN, 0x008080}, {CLR_BROWN, 0x808000},    {CLR_PALEGRAY, 0xCCCCCC},
};

// The first row with the id wins, and an unknown id gives a null image. ARGB32 holds colours
// rather than palette indexes, so DBM_INVERT can later complement the colours themselves.
QImage imageOf(std::span<const BitmapResource> table, ULONG id)
{
    for (const BitmapResource& row : table)
        if (row.id == id)
            return QImage(row.xpm).convertToFormat(QImage::Format_ARGB32);
    return QImage();
}

}  // namespace

namespace pm {

QColor colorOf(LONG index)
{
    // The table's values have a zero alpha byte; this QColor constructor ignores it, so the
    // colours come out opaque. An index outside the table draws black.
    for (const ColorEntry& entry : colorTable)
        if (entry.index == index)
            return QColor(entry.rgb);
    return QColor(Qt::black);
}

QFont defaultFont()
{
    // One font everywhere, so that sizes are the same on every display.
    QFont font(QStringLiteral("DejaVu Sans"));
    // Pixels, not points: a point size would change with the display's resolution.
    font.setPixelSize(12);
    return font;
}

QImage bitmapResource(ULONG id)
{
    ToolkitFloatingPoint toolkit;
    return imageOf(resourceScript().bitmaps, id);
}

QImage pointerResource(ULONG id)
{
    ToolkitFloatingPoint toolkit;
    return imageOf(resourceScript().pointers, id);
}

// The painter is borrowed and must outlive the space.
PaintingSpace::PaintingSpace(QPainter* painter, int height)
    : space_(std::make_unique<PresentationSpace>(painter, height))
{
}

// Defined here, where PresentationSpace is a complete type and can be deleted.
PaintingSpace::~PaintingSpace() = default;

}  // namespace pm

BOOL GpiSetColor(HPS hps, LONG color)
{
    if (!hps)
        return false;
    // The index is not checked here; colorOf resolves it when a line is drawn.
    hps->color = color;
    return true;
}

BOOL GpiMove(HPS hps, const POINTL* point)
{
    if (!hps || !point)
        return false;
    hps->current = *point;
    return true;
}

LONG GpiLine(HPS hps, const POINTL* point)
{
    if (!hps || !point)
        return 0;
    ToolkitFloatingPoint toolkit;
    QPainter& painter = *hps->painter;
    QColor color = pm::colorOf(hps->color);
    POINTL from = hps->current, to = *point;
    if (from.y == to.y || from.x == to.x) {
        // Straight lines as areas, both end points included.
        LONG left = std::min(from.x, to.x), right = std::max(from.x, to.x);
        LONG bottom = std::min(from.y, to.y), top = std::max(from.y, to.y);
        // toQt leaves out the right and top edges, hence the + 1. At height 100 a line from (2,5)
        // to (6,5) fills QRect(2, 94, 5, 1): columns 2 to 6 of row 94. Equal end points fill one
        // pixel.
        painter.fillRect(hps->toQt(RECTL{left, bottom, right + 1, top + 1}), color);
    } else {
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing, false);
        // Width 0 is Qt's cosmetic pen, one pixel wide under any scaling of the painter.
        painter.setPen(QPen(color, 0));
        painter.drawLine(hps->toQt(from), hps->toQt(to));
        painter.drawPoint(hps->toQt(to));
        painter.restore();
    }
    // The next GpiLine starts here, so successive calls draw connected lines.
    hps->current = to;
    return 1;
}

BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color)
{
    if (!hps || !rect)
        return false;
    ToolkitFloatingPoint toolkit;
    hps->painter->fillRect(hps->toQt(*rect), pm::colorOf(color));
    return true;
}

LONG WinDrawText(HPS hps, LONG count, const char* text, RECTL* rect, LONG foreground, LONG,
                 ULONG flags)
{
    if (!hps || !text || !rect)
        return 0;
    ToolkitFloatingPoint toolkit;
    // Only a negative count looks for the NUL; otherwise the caller must supply at least count
    // readable bytes.
    std::string_view bytes(text, count < 0 ? std::strlen(text) : std::size_t(count));
    QString unicode = QString::fromStdString(cp437ToUtf8(bytes));
    int alignment = Qt::TextSingleLine;
    // DT_CENTER wins over DT_RIGHT when both are set; without either the text starts at the left.
    alignment |= (flags & DT_CENTER)  ? Qt::AlignHCenter
                 : (flags & DT_RIGHT) ? Qt::AlignRight
                                      : Qt::AlignLeft;
    alignment |= (flags & DT_VCENTER) ? Qt::AlignVCenter : Qt::AlignTop;
    QPainter& painter = *hps->painter;
    painter.save();
    // Text as the window system draws it: crisp, without smoothing.
    QFont font = painter.font();
    font.setStyleStrategy(QFont::NoAntialias);
    painter.setFont(font);
    painter.setPen(pm::colorOf(foreground));
    painter.drawText(hps->toQt(*rect), alignment, unicode);
    painter.restore();
    // Counts code page 437 bytes, not the characters or bytes of the converted text.
    return LONG(bytes.size());
}

BOOL WinDrawBitmap(HPS hps, HBITMAP bitmap, const RECTL* source, const void* destination, LONG,
                   LONG, ULONG flags)
{
    if (!hps || !bitmap || source || !destination)
        return false;
    ToolkitFloatingPoint toolkit;
    // QImage shares its pixels until one copy changes, so inverting this copy leaves the bitmap
    // itself as it was.
    QImage image = bitmap->image;
    if (flags & DBM_INVERT)
        image.invertPixels(QImage::InvertRgb);
    QPainter& painter = *hps->painter;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The flag also decides the type behind destination: a RECTL with DBM_STRETCH, a POINTL
    // without it.
    if (flags & DBM_STRETCH) {
        painter.drawImage(hps->toQt(*static_cast<const RECTL*>(destination)), image);
    } else {
        const POINTL& at = *static_cast<const POINTL*>(destination);
        // The point is the image's lower-left corner, while Qt wants the upper-left. With height
        // 100, y 10 and an image 20 high, the top row is 70 and the bottom row 89.
        painter.drawImage(QPoint(int(at.x), int(hps->height - at.y - image.height())), image);
    }
    painter.restore();
    return true;
}

HBITMAP GpiLoadBitmap(HPS, HMODULE, ULONG id, LONG width, LONG height)
{
    pm::ensureApplication();
    QImage image = pm::bitmapResource(id);
    if (image.isNull())
        return nullptr;
    ToolkitFloatingPoint toolkit;
    // A width or height of zero or less keeps the resource's own size; otherwise the image is
    // stretched to fit, without keeping its proportions.
    if (width > 0 && height > 0 && (image.width() != width || image.height() != height))
        image = image.scaled(int(width), int(height));
    // The caller owns the record and frees it with GpiDeleteBitmap.
    return new BitmapRecord{image};
}

BOOL GpiDeleteBitmap(HBITMAP bitmap)
{
    delete bitmap;
    return bitmap != nullptr;
}

BOOL GpiQueryBitmapParameters(HBITMAP bitmap, BITMAPINFOHEADER2* info)
{
    if (!bitmap || !info)
        return false;
    info->cbFix = sizeof(BITMAPINFOHEADER2);
    info->cx = ULONG(bitmap->image.width());
    info->cy = ULONG(bitmap->image.height());
    info->cPlanes = 1;
    info->cBitCount = USHORT(bitmap->image.depth());
    return true;
}

LONG GpiQueryRGBColor(HPS, ULONG, LONG index)
{
    // rgb() sets the alpha byte, so red arrives as 0xFFFF0000 and leaves as 0xFF0000.
    return LONG(pm::colorOf(index).rgb() & 0xFFFFFF);
}

BOOL WinQueryTextSize(HWND hwnd, const char* text, LONG* cx, LONG* cy)
{
    pm::ensureApplication();
    ToolkitFloatingPoint toolkit;
    QWidget* widget = pm::widgetOf(hwnd);
    QFont font = widget ? widget->font() : pm::defaultFont();
    QString unicode = QString::fromStdString(cp437ToUtf8(text ? text : ""));
    // Measured on one line, as WinDrawText draws it.
    QSize box = QFontMetrics(font).size(Qt::TextSingleLine, unicode);
    if (cx)
        *cx = box.width();
    if (cy)
        *cy = box.height();
    return true;
}

HPS WinBeginPaint(HWND hwnd, HPS, RECTL* update)
{
    if (!hwnd || hwnd->destroyed || !hwnd->frame || !hwnd->frame->painting)
        return nullptr;
    // The whole window is reported, not just the part that changed.
    if (update)
        *update = RECTL{0, 0, hwnd->cx, hwnd->cy};
    return hwnd->frame->painting;
}

BOOL WinEndPaint(HPS hps)
{
    // Nothing to release: WinBeginPaint only lent the space.
    return hps != nullptr;
}

BOOL WinDrawBorder(HPS hps, const RECTL* rect, LONG, LONG, LONG, LONG, ULONG flags)
{
    if (!hps || !rect || !(flags & DB_DLGBORDER))
        return false;
    ToolkitFloatingPoint toolkit;
    pm::drawDialogBorder(*hps->painter, hps->toQt(*rect));
    return true;
}
