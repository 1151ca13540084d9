// The three keypad layouts. The expression field (row 2, columns 2 to 12)
// and the Eqns key (row 2, column 13) never move; the layouts arrange the
// keys in the area of columns 2 to 13 and rows 4 to 13.
#include <iterator>
#include <span>

#include "calcwindow.h"
#include "keys.h"
#include "pm/win.h"

namespace {

// One window's place in the keypad: its first cell and the columns it spans. The height is always
// one row.
struct Placement {
    unsigned long id;  // 1: the edit-key panel
    unsigned long column, row, columns;
};

constexpr unsigned long editKeyPanelId = 1;

// clang-format off
const Placement sciCells[] = {
    {editKeyPanelId, 2, 4, 12},
    {259, 2, 6, 1}, {264, 3, 6, 1}, {269, 4, 6, 1}, {274, 5, 6, 1},
    {279, 7, 6, 1}, {291, 8, 6, 1}, {292, 9, 6, 1}, {293, 10, 6, 1}, {298, 12, 6, 2},
    {260, 2, 7, 1}, {265, 3, 7, 1}, {270, 4, 7, 1}, {275, 5, 7, 1},
    {287, 7, 7, 1}, {288, 8, 7, 1}, {289, 9, 7, 1}, {294, 10, 7, 1}, {299, 12, 7, 2},
    {261, 2, 8, 1}, {266, 3, 8, 1}, {271, 4, 8, 1}, {276, 5, 8, 1},
    {284, 7, 8, 1}, {285, 8, 8, 1}, {286, 9, 8, 1}, {295, 10, 8, 1}, {300, 12, 8, 2},
    {262, 2, 9, 1}, {267, 3, 9, 1}, {272, 4, 9, 1}, {277, 5, 9, 1},
    {281, 7, 9, 1}, {282, 8, 9, 1}, {283, 9, 9, 1}, {296, 10, 9, 1}, {301, 12, 9, 2},
    {263, 2, 10, 1}, {268, 3, 10, 1}, {273, 4, 10, 1}, {278, 5, 10, 1},
    {280, 7, 10, 2},                  {290, 9, 10, 1}, {297, 10, 10, 1}, {302, 12, 10, 2},
};

// The digit block of sci, with the precision key where pi stands there.
const Placement baseCells[] = {
    {261, 7, 6, 1}, {291, 8, 6, 1}, {292, 9, 6, 1}, {293, 10, 6, 1}, {298, 12, 6, 2},
    {287, 7, 7, 1}, {288, 8, 7, 1}, {289, 9, 7, 1}, {294, 10, 7, 1}, {299, 12, 7, 2},
    {284, 7, 8, 1}, {285, 8, 8, 1}, {286, 9, 8, 1}, {295, 10, 8, 1}, {300, 12, 8, 2},
    {281, 7, 9, 1}, {282, 8, 9, 1}, {283, 9, 9, 1}, {296, 10, 9, 1}, {301, 12, 9, 2},
    {280, 7, 10, 2},                {290, 9, 10, 1}, {297, 10, 10, 1}, {302, 12, 10, 2},
};
// clang-format on

struct LayoutSizes {
    std::span<const Placement> cells;
    // Rows 4 to this one are emptied before the new cells are placed.
    unsigned long lastClearedRow;
    // Only the two columns are tested for -1; the row heights are passed on as they stand, so each
    // layout has to give both.
    long column6, column11, row5, row11;  // -1: unchanged
    // The key whose minimum size key 261 takes over, a neighbour in the same column: 262 below it
    // in sci, 287 below it in base.
    unsigned long precisionKeyLike;       // 0: unchanged
};

// Indexed by layout: 1 sci, 2 base, 3 mini.
const LayoutSizes layouts[] = {
    {},
    {sciCells, 13, 4, 4, 4, 4, 262},
    {baseCells, 10, 0, 4, 0, 4, 287},
    {{}, 10, -1, -1, 0, 0, 0},
};

}  // namespace

void CalcWindow::showSciLayout()
{
    applyLayout(1);
}
void CalcWindow::showBaseLayout()
{
    applyLayout(2);
}
void CalcWindow::showMiniLayout()
{
    applyLayout(3);
}

// Switches the keypad to another layout, 1 to 3; asking for the current one does nothing. The old
// cells are emptied before the new ones are filled, because the same key windows are reused at
// other places, and the frame is fitted last, once the cells and sizes that determine its size are
// set.
void CalcWindow::applyLayout(std::uint8_t next)
{
    if (layout == next)
        return;
    const LayoutSizes& sizes = layouts[next];

    for (unsigned long column = 2; column <= 13; ++column) {
        for (unsigned long row = 4; row <= sizes.lastClearedRow; ++row) {
            if (IWindow* window = keypad->windowInCell(column, row)) {
                // Taking a window out of its cell does not replace hiding it: a key the next
                // layout does not use must not stay visible.
                window->hide();
                keypad->removeFromCell(column, row);
            }
        }
    }

    // Only mini gives the field its full minimum width. The other layouts ask for just 10, so the
    // field does not force the columns wider than the keys need.
    entry->setMinimumSize(next == 3 ? entrySize : ISize(10, entrySize.height()));

    if (sizes.precisionKeyLike)
        textKey(261)->setMinimumSize(textKey(sizes.precisionKeyLike)->minimumSize());

    for (const Placement& cell : sizes.cells) {
        IWindow* window = cell.id == editKeyPanelId ? static_cast<IWindow*>(editKeyPanel)
                                                    : static_cast<IWindow*>(textKey(cell.id));
        keypad->addToCell(window, cell.column, cell.row, cell.columns, 1);
    }

    if (sizes.column6 >= 0)
        keypad->setColumnWidth(6, sizes.column6);
    if (sizes.column11 >= 0)
        keypad->setColumnWidth(11, sizes.column11);
    keypad->setRowHeight(5, sizes.row5);
    keypad->setRowHeight(11, sizes.row11);

    // Placed windows are still hidden from the clearing above and are shown here, once all have
    // their cells. Mini places none, so it skips this and the removed keys stay hidden.
    if (!sizes.cells.empty()) {
        for (unsigned long column = 2; column <= 13; ++column)
            for (unsigned long row = 4; row <= 13; ++row)
                if (IWindow* window = keypad->windowInCell(column, row))
                    window->show();
    }

    entry->setFocus();

    IRectangle frame = frameRectFor(IRectangle(IPoint(0, 0), keypad->minimumSize()));
    // Without SWP_MOVE the zero position is ignored: the frame changes its size but stays where it
    // stands.
    WinSetWindowPos(handle(), nullptr, 0, 0, frame.width(), frame.height(),
                    SWP_SIZE | SWP_NOADJUST);
    layout = next;
}
