/*
 * Canvases that place their child windows themselves. The set canvas lines up its visible children
 * in one row; the multi-cell canvas keeps a list of cells and works out column and row sizes from
 * the windows' minimum sizes, the sizes given and a default for empty tracks. Each setter that
 * affects the arrangement lays the children out again at once. Both layouts count from the top,
 * while window positions count from the bottom, so the vertical position is turned round just
 * before a window is placed.
 */
#include "ui/icanvas.h"

#include <algorithm>

#include "pm/win.h"

namespace {

// Shared by all multi-cell canvases and read whenever track sizes are computed, so a new value
// shows at a canvas's next layout.
ISize defaultCellSize{10, 10};

HWND createCanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& initial)
{
    return WinCreateWindow(parent ? parent->handle() : nullptr, WC_CANVAS, "", WS_VISIBLE,
                           initial.left(), initial.bottom(), initial.width(), initial.height(),
                           owner ? owner->handle() : nullptr, nullptr, id, nullptr, nullptr);
}

}  // namespace

ICanvas::ICanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& initial)
{
    startHandlingEventsFor(createCanvas(id, parent, owner, initial));
}

ICanvas& ICanvas::setColor(ColorArea, const IColor& color)
{
    // One byte per colour from red down to blue: red 255, green 128 and blue 0 give 0xFF8000.
    ULONG rgb = ULONG(color.redMix()) << 16 | ULONG(color.greenMix()) << 8 | color.blueMix();
    WinSetPresParam(handle(), PP_BACKGROUNDCOLOR, rgb);
    return *this;
}

ISetCanvas::ISetCanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& initial)
    : ICanvas(id, parent, owner, initial)
{
}

ISetCanvas& ISetCanvas::setPad(const ISize& pad)
{
    pad_ = pad;
    layoutChildren();
    return *this;
}

ISetCanvas& ISetCanvas::setMargin(const ISize& margin)
{
    margin_ = margin;
    layoutChildren();
    return *this;
}

// Follows the stacking order from the top, which thereby decides the order from left to right.
// Children without an IWindow are left out. The test reads the child's own style bit, so children
// count even while the canvas itself is hidden.
std::vector<IWindow*> ISetCanvas::shown() const
{
    std::vector<IWindow*> windows;
    if (!isValid())
        return windows;
    for (HWND child = WinQueryWindow(handle(), QW_TOP); child;
         child = WinQueryWindow(child, QW_NEXT))
        if (IWindow* window = windowWithHandle(child);
            window && (WinQueryWindowULong(child, QWL_STYLE) & WS_VISIBLE))
            windows.push_back(window);
    return windows;
}

// Windows of 30 by 20 and 50 by 12 with a pad of 5 and margins of 10 need 30 + 50 + 5 + 20 = 105
// across and 20 + 20 = 40 down.
ISize ISetCanvas::calcMinimumSize() const
{
    long width = 0, height = 0;
    std::vector<IWindow*> windows = shown();
    for (IWindow* window : windows) {
        ISize minimum = window->minimumSize();
        width += minimum.width();
        height = std::max(height, minimum.height());
    }
    // Pads stand only between windows. The test also keeps the unsigned size() - 1 from wrapping
    // around when there are none.
    if (windows.size() > 1)
        width += pad_.width() * long(windows.size() - 1);
    return ISize(width + 2 * margin_.width(), height + 2 * margin_.height());
}

void ISetCanvas::layoutChildren()
{
    // From the left, each window at its minimum size, top-aligned.
    long x = margin_.width();
    long height = size().height();
    for (IWindow* window : shown()) {
        ISize minimum = window->minimumSize();
        // In a canvas 100 high with a margin of 10, a window 20 high gets its lower edge at 70, so
        // its top is 10 below the canvas's top.
        WinSetWindowPos(window->handle(), nullptr, x, height - margin_.height() - minimum.height(),
                        minimum.width(), minimum.height(), SWP_MOVE | SWP_SIZE);
        x += minimum.width() + pad_.width();
    }
}

IMultiCellCanvas::IMultiCellCanvas(unsigned long id, IWindow* parent, IWindow* owner,
                                   const IRectangle& initial)
    : ICanvas(id, parent, owner, initial)
{
}

void IMultiCellCanvas::setDefaultCell(const ISize& size)
{
    defaultCellSize = size;
}
IMultiCellCanvas& IMultiCellCanvas::addToCell(IWindow* window, unsigned long column,
                                              unsigned long row, unsigned long columnRange,
                                              unsigned long rowRange)
{
    // Columns and rows count from 1; a call with 0 or without a window changes nothing.
    if (!window || column < 1 || row < 1)
        return *this;
    // A window has one cell at most, so adding it again moves it.
    cells_.erase(std::remove_if(cells_.begin(), cells_.end(),
                                [window](const Cell& cell) { return cell.window == window; }),
                 cells_.end());
    // A range of 0 becomes 1, so that the last track of a cell is never before its first.
    cells_.push_back(
        Cell{window, column, row, std::max(columnRange, 1ul), std::max(rowRange, 1ul)});
    layoutChildren();
    return *this;
}

// Only the cell where a window starts counts: one spanning columns 2 and 3 is found at 2, not at
// 3.
IWindow* IMultiCellCanvas::windowInCell(unsigned long column, unsigned long row) const
{
    for (const Cell& cell : cells_)
        if (cell.column == column && cell.row == row)
            return cell.window;
    return nullptr;
}

// Only the cell is forgotten; the window is neither hidden nor destroyed here and goes back to the
// caller.
IWindow* IMultiCellCanvas::removeFromCell(unsigned long column, unsigned long row)
{
    for (auto at = cells_.begin(); at != cells_.end(); ++at) {
        if (at->column != column || at->row != row)
            continue;
        IWindow* window = at->window;
        cells_.erase(at);
        layoutChildren();
        return window;
    }
    return nullptr;
}

// The width is a lower limit: a wider window in the column still widens it.
IMultiCellCanvas& IMultiCellCanvas::setColumnWidth(unsigned long column, unsigned long width,
                                                   bool expandable)
{
    columns_[column] = Track{long(width), true, expandable};
    layoutChildren();
    return *this;
}

IMultiCellCanvas& IMultiCellCanvas::setRowHeight(unsigned long row, unsigned long height,
                                                 bool expandable)
{
    rows_[row] = Track{long(height), true, expandable};
    layoutChildren();
    return *this;
}

// Gives the minimum size of each column or row, by one calculation for both directions. Tracks
// count from 1, so entry 0 exists but stays 0. Single-track windows and given sizes come first,
// because spanning windows ask only for what those leave short.
std::vector<long> IMultiCellCanvas::trackSizes(bool columns) const
{
    const auto& tracks = columns ? columns_ : rows_;
    auto start = [columns](const Cell& cell) { return columns ? cell.column : cell.row; };
    auto span = [columns](const Cell& cell) { return columns ? cell.columns : cell.rows; };
    auto extent = [columns](const ISize& size) { return columns ? size.width() : size.height(); };

    // The map is ordered, so its last key is the highest track set. A cell at column 2 spanning 3
    // raises the count to 4.
    unsigned long count = tracks.empty() ? 0 : tracks.rbegin()->first;
    for (const Cell& cell : cells_)
        count = std::max(count, start(cell) + span(cell) - 1);
    std::vector<long> sizes(count + 1, 0);
    std::vector<bool> occupied(count + 1, false);
    for (const Cell& cell : cells_) {
        if (span(cell) != 1)
            continue;
        unsigned long at = start(cell);
        sizes[at] = std::max(sizes[at], extent(cell.window->minimumSize()));
        // Kept apart from the size, so that a track whose window needs 0 is not given the default
        // size.
        occupied[at] = true;
    }
    long fallback = extent(defaultCellSize);
    for (unsigned long at = 1; at <= count; ++at) {
        auto given = tracks.find(at);
        if (given != tracks.end())
            sizes[at] = std::max(sizes[at], given->second.size);
        else if (!occupied[at])
            sizes[at] = fallback;
    }
    // Spanning windows, the narrower spans first, widen the first track of
    // their span (the first expandable one, if any) by what they lack.
    std::vector<const Cell*> spanning;
    for (const Cell& cell : cells_)
        if (span(cell) > 1)
            spanning.push_back(&cell);
    // A stable sort keeps windows of equal span in the order they were added, which makes the
    // result repeatable.
    std::stable_sort(spanning.begin(), spanning.end(),
                     [&](const Cell* a, const Cell* b) { return span(*a) < span(*b); });
    for (const Cell* cell : spanning) {
        unsigned long first = start(*cell), last = first + span(*cell) - 1;
        long sum = 0;
        unsigned long widened = first;
        bool foundExpandable = false;
        for (unsigned long at = first; at <= last; ++at) {
            sum += sizes[at];
            auto given = tracks.find(at);
            if (!foundExpandable && given != tracks.end() && given->second.expandable) {
                widened = at;
                foundExpandable = true;
            }
        }
        long need = extent(cell->window->minimumSize());
        // Tracks of 30 and 20 under a window needing 80 lack 30: they become 60 and 20, or 30 and
        // 50 when only the second is expandable.
        if (need > sum)
            sizes[widened] += need - sum;
    }
    return sizes;
}

// This is the minimum width, without the extra room that layoutChildren hands out; a column beyond
// the last gives 0.
long IMultiCellCanvas::columnWidth(unsigned long column) const
{
    std::vector<long> sizes = trackSizes(true);
    return column < sizes.size() ? sizes[column] : 0;
}

long IMultiCellCanvas::rowHeight(unsigned long row) const
{
    std::vector<long> sizes = trackSizes(false);
    return row < sizes.size() ? sizes[row] : 0;
}

ISize IMultiCellCanvas::calcMinimumSize() const
{
    long width = 0, height = 0;
    for (long size : trackSizes(true))
        width += size;
    for (long size : trackSizes(false))
        height += size;
    return ISize(width, height);
}

void IMultiCellCanvas::layoutChildren()
{
    if (!isValid())
        return;
    std::vector<long> widths = trackSizes(true), heights = trackSizes(false);
    // Room beyond the minimum goes to the expandable tracks in equal shares,
    // the remainder to the last of them.
    auto spread = [](std::vector<long>& sizes, const std::map<unsigned long, Track>& tracks,
                     long room) {
        std::vector<unsigned long> expandable;
        for (const auto& [at, track] : tracks)
            if (track.expandable && at < sizes.size())
                expandable.push_back(at);
        long total = 0;
        for (long size : sizes)
            total += size;
        long extra = room - total;
        // Tracks never shrink: in a canvas that is too small, windows reach past its edge.
        if (extra <= 0 || expandable.empty())
            return;
        // With 15 to spare and two expandable tracks, each gets 7 and the last one the remaining 1
        // as well.
        long share = extra / long(expandable.size());
        for (unsigned long at : expandable)
            sizes[at] += share;
        sizes[expandable.back()] += extra - share * long(expandable.size());
    };
    ISize current = size();
    spread(widths, columns_, current.width());
    spread(heights, rows_, current.height());
    // The distance from the first track to the start of the given one. For widths 30, 20 and 40,
    // track 3 starts at 50; the difference of two such offsets is the size of a span.
    auto offset = [](const std::vector<long>& sizes, unsigned long upTo) {
        long sum = 0;
        for (unsigned long at = 1; at < upTo && at < sizes.size(); ++at)
            sum += sizes[at];
        return sum;
    };
    // Each window fills its whole cell, even beyond its minimum size. With a canvas 100 high, a
    // top of 30 and a height of 20 put the lower edge at 50.
    for (const Cell& cell : cells_) {
        long x = offset(widths, cell.column);
        long top = offset(heights, cell.row);
        long width = offset(widths, cell.column + cell.columns) - x;
        long height = offset(heights, cell.row + cell.rows) - top;
        WinSetWindowPos(cell.window->handle(), nullptr, x, current.height() - top - height, width,
                        height, SWP_MOVE | SWP_SIZE);
    }
}
