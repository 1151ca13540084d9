// Canvases: windows that hold and arrange other windows. A canvas passes
// the commands and notifications of its children that none of its handlers
// took on to its owner.
#pragma once

#include <map>
#include <vector>

#include "ui/icontrols.h"
#include "ui/iwindow.h"

class ICanvas : public IWindow {
public:
    enum ColorArea { background };
    ICanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& initial = {});
    ICanvas& setColor(ColorArea area, const IColor& color);
};

// Its windows side by side in one row, at their minimum sizes, with the pad
// between them and the margin around them.
class ISetCanvas : public ICanvas {
public:
    ISetCanvas(unsigned long id, IWindow* parent, IWindow* owner, const IRectangle& initial = {});
    ISetCanvas& setPad(const ISize& pad);
    ISetCanvas& setMargin(const ISize& margin);
    void layoutChildren() override;

protected:
    ISize calcMinimumSize() const override;

private:
    std::vector<IWindow*> shown() const;
    ISize pad_{6, 6};
    ISize margin_{6, 6};
};

// A grid of cells counted from 1, columns from the left and rows from the
// top. A column is as wide as its width given or as the widest minimum
// width of the windows that occupy it alone, whichever is larger; a column
// that holds nothing and was given no width takes the class-wide default
// cell width. A window spanning several columns that needs more than their
// sum widens the first of them (the first expandable one, if any) by the
// difference. Rows likewise. Room beyond the minimum size goes to the
// expandable columns and rows in equal shares.
class IMultiCellCanvas : public ICanvas {
public:
    IMultiCellCanvas(unsigned long id, IWindow* parent, IWindow* owner,
                     const IRectangle& initial = {});

    IMultiCellCanvas& addToCell(IWindow* window, unsigned long column, unsigned long row,
                                unsigned long columnRange = 1, unsigned long rowRange = 1);
    // The window whose cell starts at the column and row; null if none.
    IWindow* windowInCell(unsigned long column, unsigned long row) const;
    IWindow* removeFromCell(unsigned long column, unsigned long row);
    IMultiCellCanvas& setColumnWidth(unsigned long column, unsigned long width,
                                     bool expandable = false);
    IMultiCellCanvas& setRowHeight(unsigned long row, unsigned long height,
                                   bool expandable = false);
    // The width and height a column and a row have at the minimum size.
    long columnWidth(unsigned long column) const;
    long rowHeight(unsigned long row) const;

    static void setDefaultCell(const ISize& size);

    void layoutChildren() override;

protected:
    ISize calcMinimumSize() const override;

private:
    struct Cell {
        IWindow* window;
        unsigned long column, row, columns, rows;
    };
    struct Track {
        long size = 0;
        bool given = false;
        bool expandable = false;
    };
    // The sizes of columns 1..n (index 0 unused) at the minimum size.
    std::vector<long> trackSizes(bool columns) const;
    std::vector<Cell> cells_;
    std::map<unsigned long, Track> columns_, rows_;
};
