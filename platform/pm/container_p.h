// The Qt side of container windows: the records as a table model and the
// details view that shows them, with the in-place edit it holds. Private
// to the window services.
#pragma once

#include <QAbstractTableModel>
#include <QTreeView>
#include <vector>

#include "pm/container.h"
#include "pm/window_p.h"

class ContainerModel : public QAbstractTableModel {
public:
    std::vector<PRECORDCORE> records;    // container order, hidden ones too
    std::vector<PRECORDCORE> published;  // what the view shows
    std::vector<const FIELDINFO*> fields;
    bool stale = false;
    // A record on its way out, whose object may be gone already: the view
    // is not shown its texts.
    const RECORDCORE* leaving = nullptr;

    int rowCount(const QModelIndex& parent) const override;
    int columnCount(const QModelIndex& parent) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    // Shows the records the filter left, in container order.
    void reset();
    void resetColumns();
    void clear();
    void removeRow(int row);
    void rowChanged(int row);
    int rowOf(const RECORDCORE* record) const;
};

class ContainerView : public QTreeView {
public:
    ContainerView(HWND hwnd, QWidget* parent);

    HWND hwnd;
    ContainerModel model;
    ULONG attributes = 0;
    // The edit in progress: its record, column and window.
    PRECORDCORE editRecord = nullptr;
    const FIELDINFO* editField = nullptr;
    HWND editWindow = nullptr;

    // Makes the view show what the container holds, keeping the selected
    // record selected and the cursor on its record when they are still
    // shown.
    void publish();
    void publishIfStale();
    PRECORDCORE recordAt(const QModelIndex& index) const;
    PRECORDCORE selectedRecord() const;
    // The record with the cursor, else the selected one.
    PRECORDCORE cursorRecord() const;
    void notify(USHORT code, const void* data);
    void toolkitKeyPress(QKeyEvent* event) { QTreeView::keyPressEvent(event); }
    // Every column as wide as its widest heading or cell; the last one
    // takes what is left of the width, and a horizontal scroll bar shows
    // what does not fit.
    void fitColumns();
    // A pop-up menu request from the keyboard names the record with the
    // cursor, at its place; without one it names none.
    void requestMenuFromKeyboard();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                 const QModelIndex& index) const override;

private:
    void restore(PRECORDCORE selected, PRECORDCORE current);
    // Tells the owner of a pop-up menu request, the record (or the whole
    // container) drawn with source emphasis while the menu is up.
    void requestMenu(PRECORDCORE record, QPoint inContainer);
    const RECORDCORE* sourceRecord_ = nullptr;
    bool sourceIsContainer_ = false;
};
