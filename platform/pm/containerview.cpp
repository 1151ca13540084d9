// The details view of a container: rows of records in columns as wide as
// their texts, the selection's colour on the selected row only, the cursor
// as a dotted frame, source emphasis while a pop-up menu is up, and the
// pointer and keyboard turned into the container's notifications.
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <algorithm>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/container_p.h"
#include "pm/controls_p.h"
#include "pm/win.h"

namespace {

// Cells drawn without the toolkit's focus and hover marks: the view draws
// its cursor itself.
class CellDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        // The base fills the state from the view's option, so the two bits can only be cleared
        // after it has run; before it they would be set again.
        QStyledItemDelegate::initStyleOption(option, index);
        option->state &= ~(QStyle::State_HasFocus | QStyle::State_MouseOver);
    }
};

}  // namespace

int ContainerModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat table: a valid parent is a record, and records have no children.
    // Answering the record count for one would make the tree nest the whole list under each row.
    return parent.isValid() ? 0 : int(published.size());
}

int ContainerModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(fields.size());
}

QVariant ContainerModel::data(const QModelIndex& index, int role) const
{
    // The casts to an unsigned type let one comparison per axis cover both ends, since a negative
    // row or column becomes a huge number.
    if (!index.isValid() || std::size_t(index.row()) >= published.size() ||
        std::size_t(index.column()) >= fields.size())
        return {};
    if (role == Qt::DisplayRole) {
        // A column without a text function shows empty cells. The comparison with the leaving
        // record looks at the address alone, so it holds even when that object is gone; calling
        // the text function would read it.
        const FIELDINFO* field = fields[std::size_t(index.column())];
        if (!field->text || published[std::size_t(index.row())] == leaving)
            return {};
        return QString::fromStdString(
            cp437ToUtf8(field->text(field, published[std::size_t(index.row())])));
    }
    if (role == Qt::TextAlignmentRole)
        return QVariant(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

QVariant ContainerModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The view asks for many roles; only the display text of a column is answered, and the rest
    // get an empty value that leaves the toolkit's defaults.
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
        std::size_t(section) >= fields.size())
        return {};
    return QString::fromStdString(cp437ToUtf8(fields[std::size_t(section)]->title));
}

// The filter flag is read here and nowhere else in the model, so a changed flag shows only after
// another reset. With records A, B and C and B filtered, the published rows are A and C, and C is
// row 1.
void ContainerModel::reset()
{
    beginResetModel();
    published.clear();
    for (PRECORDCORE record : records)
        if (!(record->flRecordAttr & CRA_FILTERED))
            published.push_back(record);
    endResetModel();
    stale = false;
}

// The fields are changed by the caller; the empty reset only makes the view ask again for columns
// and headings. Like any model reset it drops the selection and the cursor.
void ContainerModel::resetColumns()
{
    beginResetModel();
    endResetModel();
}

void ContainerModel::clear()
{
    beginResetModel();
    records.clear();
    published.clear();
    fields.clear();
    endResetModel();
}

// The row must be a valid one of the published list. Only that list shrinks: a record still in the
// container's own list comes back with the next reset. The erase has to stand between the two
// calls, which let the view adjust its selection and cursor.
void ContainerModel::removeRow(int row)
{
    beginRemoveRows(QModelIndex(), row, row);
    published.erase(published.begin() + row);
    endRemoveRows();
}

// Covers the whole row, from column 0 to the last; three fields give columns 0 to 2. The lower
// bound keeps the last column from becoming -1 when there are no fields.
void ContainerModel::rowChanged(int row)
{
    emit dataChanged(index(row, 0), index(row, std::max(int(fields.size()) - 1, 0)));
}

// Compares addresses without reading the record. A filtered or unknown record gives -1, which
// callers must test before they use the row.
int ContainerModel::rowOf(const RECORDCORE* record) const
{
    auto at = std::find(published.begin(), published.end(), record);
    return at == published.end() ? -1 : int(at - published.begin());
}

ContainerView::ContainerView(HWND hwnd, QWidget* parent) : QTreeView(parent), hwnd(hwnd)
{
    // This also creates the selection model that the other methods use without testing for null.
    setModel(&model);
    setItemDelegate(new CellDelegate(this));
    setRootIsDecorated(false);
    setItemsExpandable(false);
    // The tree measures one row and takes its height for all, which spares it measuring every
    // record.
    setUniformRowHeights(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The toolkit's own stretching would compete with fitColumns, which works out the last
    // column's width itself.
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->hide();
}

void ContainerView::publish()
{
    // Both records are taken as pointers before the reset, because the reset invalidates every
    // index and renumbers the rows. A record that was row 5 may be row 3 afterwards.
    PRECORDCORE selected = selectedRecord();
    PRECORDCORE current = recordAt(currentIndex());
    model.reset();
    restore(selected, current);
    fitColumns();
}

void ContainerView::publishIfStale()
{
    if (model.stale)
        publish();
}

void ContainerView::restore(PRECORDCORE selected, PRECORDCORE current)
{
    // NoUpdate moves the cursor without selecting its row, so cursor and selection can come back
    // on different records. A record no longer shown is skipped, which leaves no cursor or no
    // selection.
    if (int row = current ? model.rowOf(current) : -1; row >= 0)
        selectionModel()->setCurrentIndex(model.index(row, 0), QItemSelectionModel::NoUpdate);
    if (int row = selected ? model.rowOf(selected) : -1; row >= 0)
        selectionModel()->select(model.index(row, 0),
                                 QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

PRECORDCORE ContainerView::recordAt(const QModelIndex& index) const
{
    if (!index.isValid() || std::size_t(index.row()) >= model.published.size())
        return nullptr;
    return model.published[std::size_t(index.row())];
}

PRECORDCORE ContainerView::selectedRecord() const
{
    // Single selection means at most one row here, so the first is the whole answer.
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? nullptr : recordAt(rows.front());
}

PRECORDCORE ContainerView::cursorRecord() const
{
    PRECORDCORE record = recordAt(currentIndex());
    return record ? record : selectedRecord();
}

void ContainerView::notify(USHORT code, const void* data)
{
    // The first parameter packs the container's window id in the low word and the notification
    // code in the high word. The callers in this class pass the address of a local structure, so a
    // receiver must not keep the pointer.
    pm::sendFromToolkit(WinQueryWindow(hwnd, QW_OWNER), WM_CONTROL,
                        MPFROM2SHORT(USHORT(WinQueryWindowId(hwnd)), code), MPFROMP(data));
}

void ContainerView::fitColumns()
{
    const int columns = int(model.fields.size());
    if (!columns)
        return;
    // The width taken by the columns so far. In a viewport 300 wide, columns needing 80, 90 and 60
    // become 80, 90 and 130; with 200, 150 and 60 the remainder is negative, the last stays 60 and
    // the view scrolls.
    int used = 0;
    for (int i = 0; i < columns; ++i) {
        resizeColumnToContents(i);
        // The headings count when they are hidden too: showing them must
        // not cut them.
        int width = std::max(columnWidth(i), header()->sectionSizeHint(i));
        if (i + 1 == columns)
            width = std::max(width, viewport()->width() - used);
        setColumnWidth(i, width);
        used += width;
    }
}

void ContainerView::keyPressEvent(QKeyEvent* event)
{
    // A key that became a message is not passed to the base here, even if nobody acted on it;
    // toolkitKeyPress is the way to hand it to the tree afterwards.
    if (!pm::deliverKey(hwnd, event, false))
        QTreeView::keyPressEvent(event);
}

void ContainerView::mousePressEvent(QMouseEvent* event)
{
    // The right button asks for the pop-up menu and leaves the selection
    // and the cursor where they are.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mousePressEvent(event);
}

void ContainerView::mouseReleaseEvent(QMouseEvent* event)
{
    // The base did not see the press of this button, so it is not shown the release either.
    if (event->button() == Qt::RightButton) {
        event->accept();
        return;
    }
    QTreeView::mouseReleaseEvent(event);
}

void ContainerView::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A left double-click on a record goes to the owner alone. Other buttons, and clicks on the
    // blank area below the rows, keep the toolkit's handling.
    PRECORDCORE record = recordAt(indexAt(event->position().toPoint()));
    if (event->button() != Qt::LeftButton || !record) {
        QTreeView::mouseDoubleClickEvent(event);
        return;
    }
    NOTIFYRECORDENTER enter{hwnd, record};
    notify(CN_ENTER, &enter);
}

void ContainerView::contextMenuEvent(QContextMenuEvent* event)
{
    if (event->reason() == QContextMenuEvent::Keyboard) {
        requestMenuFromKeyboard();
        return;
    }
    // Two coordinate systems are needed: the record is looked up in viewport coordinates, while
    // the request is placed relative to the whole container. A point outside the viewport, such as
    // on a scroll bar, names no record.
    QPoint inView = viewport()->mapFromGlobal(event->globalPos());
    PRECORDCORE record = viewport()->rect().contains(inView) ? recordAt(indexAt(inView)) : nullptr;
    requestMenu(record, mapFromGlobal(event->globalPos()));
}

void ContainerView::requestMenuFromKeyboard()
{
    // Stale rows are published first, so that the cursor's record is looked up among the rows
    // being shown.
    publishIfStale();
    PRECORDCORE record = cursorRecord();
    QPoint at = viewport()->geometry().center();
    if (int row = record ? model.rowOf(record) : -1; row >= 0) {
        QModelIndex index = model.index(row, 0);
        // Scrolling must come before visualRect, whose answer depends on the scroll position.
        scrollTo(index);
        at = viewport()->mapTo(this, visualRect(index).center());
    }
    requestMenu(record, at);
}

void ContainerView::requestMenu(PRECORDCORE record, QPoint inContainer)
{
    // The editor is remembered before the owner is told, since the owner may end the edit or start
    // another; only the same window, still open, gets the focus back.
    HWND editor = editWindow;
    // The owner may destroy the container while it handles the request. The guarded pointer then
    // turns null, and no member may be touched after that.
    QPointer<ContainerView> alive(this);
    sourceRecord_ = record;
    sourceIsContainer_ = !record;
    viewport()->update();
    // The y coordinate is turned to count from the bottom edge: in a container 200 high, a point
    // 10 below the top becomes 189.
    CNRCONTEXT context{hwnd, record, POINTL{inContainer.x(), height() - 1 - inContainer.y()}};
    notify(CN_CONTEXTMENU, &context);
    if (!alive)
        return;
    sourceRecord_ = nullptr;
    sourceIsContainer_ = false;
    viewport()->update();
    // An edit the request left open keeps the keyboard: the pointer's
    // click must not hand it to the rows.
    if (editor && editWindow == editor)
        WinSetFocus(HWND_DESKTOP, editor);
}

void ContainerView::showEvent(QShowEvent* event)
{
    // Rows are brought up to date before the first paint. The widths are fitted again after the
    // base has run, because rows that were not stale skipped the fitting in publish.
    publishIfStale();
    QTreeView::showEvent(event);
    fitColumns();
}

void ContainerView::resizeEvent(QResizeEvent* event)
{
    QTreeView::resizeEvent(event);
    fitColumns();
}

void ContainerView::paintEvent(QPaintEvent* event)
{
    // The rows are painted first, so the outline of a request for the whole container lies on top
    // of them.
    QTreeView::paintEvent(event);
    if (!sourceIsContainer_)
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(pm::colorOf(CLR_BLACK), 1, Qt::DashLine));
    painter.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
}

// The cursor's frame runs across the whole row, so the rows it leaves and
// enters are drawn again whole, not only the cells the view would redraw.
void ContainerView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    QTreeView::currentChanged(current, previous);
    for (const QModelIndex& index : {previous, current}) {
        if (!index.isValid())
            continue;
        const QRect cell = visualRect(index);
        viewport()->update(QRect(0, cell.top(), viewport()->width(), cell.height()));
    }
}

void ContainerView::drawRow(QPainter* painter, const QStyleOptionViewItem& option,
                            const QModelIndex& index) const
{
    QTreeView::drawRow(painter, option, index);
    const RECORDCORE* record = recordAt(index);
    // The cursor shows only while the view has the focus; source emphasis shows regardless.
    bool cursor = hasFocus() && index.row() == currentIndex().row();
    if (!cursor && (!record || record != sourceRecord_))
        return;
    // The frame covers the full scrolled width: scrolled right by 40 it starts at -40, so its left
    // edge moves out of sight with the cells.
    QRect row(-horizontalOffset(), option.rect.top(),
              std::max(header()->length(), viewport()->width()), option.rect.height());
    painter->save();
    painter->setBrush(Qt::NoBrush);
    if (record && record == sourceRecord_) {
        // Source emphasis: a dashed outline around the row.
        painter->setPen(QPen(pm::colorOf(CLR_BLACK), 1, Qt::DashLine));
        painter->drawRect(row.adjusted(0, 0, -1, -1));
    }
    if (cursor) {
        painter->setPen(QPen(pm::colorOf(CLR_BLACK), 1, Qt::DotLine));
        // One pixel inside the dashed outline, so that both can be seen on one row. For a row 100
        // wide the outline spans pixels 0 to 99 and this frame 1 to 98.
        painter->drawRect(row.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}
