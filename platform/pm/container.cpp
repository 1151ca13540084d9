// Container windows: a details view of records on a tree view without
// branches. The container keeps every record in its order; the view shows
// the records the filter left, as last published to it, and the in-place
// editor is a multi-line edit window of its own over the edited cell.
#include "pm/container.h"

#include <QAbstractTableModel>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeView>
#include <algorithm>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/controls_p.h"
#include "pm/keys.h"
#include "pm/win.h"

namespace {

class ContainerModel : public QAbstractTableModel {
public:
    std::vector<PRECORDCORE> records;    // container order, hidden ones too
    std::vector<PRECORDCORE> published;  // what the view shows
    std::vector<const FIELDINFO*> fields;
    bool stale = false;
    // A record on its way out, whose object may be gone already: the view
    // is not shown its texts.
    const RECORDCORE* leaving = nullptr;

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(published.size());
    }
    int columnCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : int(fields.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || std::size_t(index.row()) >= published.size() ||
            std::size_t(index.column()) >= fields.size())
            return {};
        if (role == Qt::DisplayRole) {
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
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 ||
            std::size_t(section) >= fields.size())
            return {};
        return QString::fromStdString(cp437ToUtf8(fields[std::size_t(section)]->title));
    }
    void reset()
    {
        beginResetModel();
        published.clear();
        for (PRECORDCORE record : records)
            if (!(record->flRecordAttr & CRA_FILTERED))
                published.push_back(record);
        endResetModel();
        stale = false;
    }
    void resetColumns()
    {
        beginResetModel();
        endResetModel();
    }
    void clear()
    {
        beginResetModel();
        records.clear();
        published.clear();
        fields.clear();
        endResetModel();
    }
    void removeRow(int row)
    {
        beginRemoveRows(QModelIndex(), row, row);
        published.erase(published.begin() + row);
        endRemoveRows();
    }
    int rowOf(const RECORDCORE* record) const
    {
        auto at = std::find(published.begin(), published.end(), record);
        return at == published.end() ? -1 : int(at - published.begin());
    }
};

class ContainerView : public QTreeView {
public:
    ContainerView(HWND hwnd, QWidget* parent) : QTreeView(parent), hwnd(hwnd)
    {
        setModel(&model);
        setRootIsDecorated(false);
        setItemsExpandable(false);
        setUniformRowHeights(true);
        setAllColumnsShowFocus(true);
        setSelectionBehavior(QAbstractItemView::SelectRows);
        setSelectionMode(QAbstractItemView::SingleSelection);
        setEditTriggers(QAbstractItemView::NoEditTriggers);
        setFocusPolicy(Qt::StrongFocus);
        header()->setStretchLastSection(true);
        header()->setSectionsMovable(false);
        header()->hide();
    }

    HWND hwnd;
    ContainerModel model;
    ULONG attributes = 0;
    // The edit in progress: its record, column and window.
    PRECORDCORE editRecord = nullptr;
    const FIELDINFO* editField = nullptr;
    HWND editWindow = nullptr;

    // Makes the view show what the container holds, keeping the selected
    // record selected when it is still shown.
    void publish()
    {
        PRECORDCORE selected = selectedRecord();
        PRECORDCORE current = recordAt(currentIndex());
        model.reset();
        restore(selected, current);
    }
    void publishIfStale()
    {
        if (model.stale)
            publish();
    }
    void restore(PRECORDCORE selected, PRECORDCORE current)
    {
        if (int row = current ? model.rowOf(current) : -1; row >= 0)
            selectionModel()->setCurrentIndex(model.index(row, 0), QItemSelectionModel::NoUpdate);
        if (int row = selected ? model.rowOf(selected) : -1; row >= 0)
            selectionModel()->select(model.index(row, 0), QItemSelectionModel::ClearAndSelect |
                                                              QItemSelectionModel::Rows);
    }
    PRECORDCORE recordAt(const QModelIndex& index) const
    {
        if (!index.isValid() || std::size_t(index.row()) >= model.published.size())
            return nullptr;
        return model.published[std::size_t(index.row())];
    }
    PRECORDCORE selectedRecord() const
    {
        const QModelIndexList rows = selectionModel()->selectedRows();
        return rows.isEmpty() ? nullptr : recordAt(rows.front());
    }
    void notify(USHORT code, const void* data)
    {
        pm::sendFromToolkit(WinQueryWindow(hwnd, QW_OWNER), WM_CONTROL,
                            MPFROM2SHORT(USHORT(WinQueryWindowId(hwnd)), code), MPFROMP(data));
    }
    void toolkitKeyPress(QKeyEvent* event) { QTreeView::keyPressEvent(event); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!pm::deliverKey(hwnd, event, false))
            QTreeView::keyPressEvent(event);
    }
    void mouseDoubleClickEvent(QMouseEvent* event) override
    {
        PRECORDCORE record = recordAt(indexAt(event->position().toPoint()));
        if (event->button() != Qt::LeftButton || !record) {
            QTreeView::mouseDoubleClickEvent(event);
            return;
        }
        NOTIFYRECORDENTER enter{hwnd, record};
        notify(CN_ENTER, &enter);
    }
    void contextMenuEvent(QContextMenuEvent* event) override
    {
        QPoint inView = viewport()->mapFromGlobal(event->globalPos());
        PRECORDCORE record =
            viewport()->rect().contains(inView) ? recordAt(indexAt(inView)) : nullptr;
        QPoint at = mapFromGlobal(event->globalPos());
        CNRCONTEXT context{hwnd, record, POINTL{at.x(), height() - 1 - at.y()}};
        notify(CN_CONTEXTMENU, &context);
    }
    void showEvent(QShowEvent* event) override
    {
        publishIfStale();
        // The columns share the width once: a quarter each, the last the
        // rest.
        if (!columnsSized_ && model.fields.size() > 1) {
            columnsSized_ = true;
            int width = (viewport()->width() - verticalScrollBar()->sizeHint().width()) /
                        int(model.fields.size());
            for (int i = 0; i + 1 < int(model.fields.size()); ++i)
                header()->resizeSection(i, width);
        }
        QTreeView::showEvent(event);
    }

private:
    bool columnsSized_ = false;
};

ContainerView* viewOf(HWND hwnd)
{
    return static_cast<ContainerView*>(pm::widgetOf(hwnd));
}

bool closeEdit(HWND hwnd, ContainerView* view)
{
    if (!view->editWindow)
        return false;
    CNREDITDATA data{hwnd, view->editRecord, view->editField, view->editWindow};
    // The text goes into the record before anyone hears of the end.
    std::string text = WinQueryWindowText(view->editWindow);
    if (view->editField->setText)
        view->editField->setText(view->editField, view->editRecord, text.c_str());
    HWND editWindow = view->editWindow;
    view->editRecord = nullptr;
    view->editField = nullptr;
    view->editWindow = nullptr;
    {
        ProgramFloatingPoint program;
        view->notify(CN_ENDEDIT, &data);
    }
    WinDestroyWindow(editWindow);
    if (int row = view->model.rowOf(data.pRecord); row >= 0)
        emit view->model.dataChanged(view->model.index(row, 0),
                                     view->model.index(row, int(view->model.fields.size()) - 1));
    view->setFocus(Qt::OtherFocusReason);
    return true;
}

bool openEdit(HWND hwnd, ContainerView* view, PRECORDCORE record, const FIELDINFO* field)
{
    if (!record || !field || record->hwndContainer != hwnd ||
        (record->flRecordAttr & CRA_RECORDREADONLY) || !field->editable ||
        (field->flData & CFA_FIREADONLY))
        return false;
    closeEdit(hwnd, view);
    view->publishIfStale();
    RECTL cell;
    if (!containerCellRect(hwnd, record, field, &cell))
        return false;
    std::string text = field->text ? field->text(field, record) : std::string();
    HWND editWindow = WinCreateWindow(
        hwnd, WC_MLE, text.c_str(), WS_VISIBLE, cell.xLeft, cell.yBottom, cell.xRight - cell.xLeft,
        cell.yTop - cell.yBottom, hwnd, nullptr, CID_MLE, nullptr, nullptr);
    if (!editWindow)
        return false;
    view->editRecord = record;
    view->editField = field;
    view->editWindow = editWindow;
    WinSetFocus(HWND_DESKTOP, editWindow);
    CNREDITDATA data{hwnd, record, field, editWindow};
    ProgramFloatingPoint program;
    view->notify(CN_BEGINEDIT, &data);
    return true;
}

// Refilters every record with the function, or shows them all without one.
void filter(ContainerView* view, PFNFILTER accepts, void* user)
{
    for (PRECORDCORE record : view->model.records) {
        bool shown = true;
        if (accepts) {
            ProgramFloatingPoint program;
            shown = accepts(record, user);
        }
        record->flRecordAttr =
            shown ? record->flRecordAttr & ~CRA_FILTERED : record->flRecordAttr | CRA_FILTERED;
    }
    view->publish();
}

void sort(ContainerView* view, PFNCOMPARE compare, void* user)
{
    if (!compare)
        return;
    {
        ProgramFloatingPoint program;
        std::stable_sort(
            view->model.records.begin(), view->model.records.end(),
            [&](const RECORDCORE* a, const RECORDCORE* b) { return compare(a, b, user) < 0; });
    }
    view->publish();
}

MRESULT containerMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    ContainerView* view = viewOf(hwnd);
    ContainerModel& model = view->model;
    auto* record = static_cast<PRECORDCORE>(PVOIDFROMMP(mp1));
    ToolkitFloatingPoint toolkit;
    switch (msg) {
        case CM_INSERTRECORD: {
            if (!record || record->hwndContainer)
                return nullptr;
            auto* after = static_cast<PRECORDCORE>(PVOIDFROMMP(mp2));
            auto at = after ? std::find(model.records.begin(), model.records.end(), after)
                            : model.records.end();
            if (at != model.records.end())
                ++at;
            model.records.insert(at, record);
            record->hwndContainer = hwnd;
            record->flRecordAttr &= ~(CRA_FILTERED | CRA_SELECTED);
            // A hidden view catches up when it is shown or asked.
            if (view->isVisible())
                view->publish();
            else
                model.stale = true;
            return MRFROMLONG(1);
        }
        case CM_REMOVERECORD: {
            auto at = std::find(model.records.begin(), model.records.end(), record);
            if (at == model.records.end())
                return nullptr;
            if (view->editRecord == record)
                closeEdit(hwnd, view);
            model.records.erase(at);
            record->hwndContainer = nullptr;
            int row = model.rowOf(record);
            if (row >= 0) {
                model.leaving = record;
                model.removeRow(row);
                model.leaving = nullptr;
            }
            return MRFROMLONG(1);
        }
        case CM_INSERTDETAILFIELDINFO: {
            const auto* field = static_cast<const FIELDINFO*>(PVOIDFROMMP(mp1));
            const auto* after = static_cast<const FIELDINFO*>(PVOIDFROMMP(mp2));
            if (!field)
                return nullptr;
            auto at = after ? std::find(model.fields.begin(), model.fields.end(), after)
                            : model.fields.end();
            if (at != model.fields.end())
                ++at;
            model.fields.insert(at, field);
            model.resetColumns();
            view->publish();
            return MRFROMLONG(1);
        }
        case CM_SETCNRINFO:
            view->attributes = (view->attributes | LONGFROMMP(mp1)) & ~LONGFROMMP(mp2);
            view->header()->setVisible(view->attributes & CA_DETAILSVIEWTITLES);
            return MRFROMLONG(1);
        case CM_SORTRECORD:
            sort(view, reinterpret_cast<PFNCOMPARE>(PVOIDFROMMP(mp1)), PVOIDFROMMP(mp2));
            return MRFROMLONG(1);
        case CM_FILTER:
            filter(view, reinterpret_cast<PFNFILTER>(PVOIDFROMMP(mp1)), PVOIDFROMMP(mp2));
            return MRFROMLONG(1);
        case CM_INVALIDATERECORD:
            if (!record) {
                view->publish();
                view->viewport()->update();
            } else if (int row = model.rowOf(record); row >= 0) {
                emit model.dataChanged(model.index(row, 0),
                                       model.index(row, std::max(int(model.fields.size()) - 1, 0)));
            }
            return MRFROMLONG(1);
        case CM_OPENEDIT:
            return MRFROMLONG(
                openEdit(hwnd, view, record, static_cast<const FIELDINFO*>(PVOIDFROMMP(mp2))));
        case CM_CLOSEEDIT:
            return MRFROMLONG(closeEdit(hwnd, view));
        case CM_QUERYEDITRECORD:
            return MPFROMP(view->editRecord);
        case CM_QUERYRECORDS:
            if (auto* all = static_cast<std::vector<PRECORDCORE>*>(PVOIDFROMMP(mp1)))
                *all = model.records;
            return MRFROMLONG(ULONG(model.records.size()));
        case CM_QUERYRECORDEMPHASIS:
            view->publishIfStale();
            return MPFROMP(view->selectedRecord());
        case CM_SETRECORDEMPHASIS: {
            view->publishIfStale();
            int row = model.rowOf(record);
            if (row < 0)
                return nullptr;
            auto flags = LONGFROMMP(mp2) ? QItemSelectionModel::ClearAndSelect
                                         : QItemSelectionModel::Deselect;
            view->selectionModel()->select(model.index(row, 0), flags | QItemSelectionModel::Rows);
            if (LONGFROMMP(mp2))
                view->selectionModel()->setCurrentIndex(model.index(row, 0),
                                                        QItemSelectionModel::NoUpdate);
            return MRFROMLONG(1);
        }
        case CM_SCROLLTORECORD: {
            view->publishIfStale();
            int row = model.rowOf(record);
            if (row < 0)
                return nullptr;
            view->scrollTo(model.index(row, 0));
            return MRFROMLONG(1);
        }
        case CM_QUERYRECORDSHOWN:
            view->publishIfStale();
            return MRFROMLONG(model.rowOf(record) >= 0);
        case CM_SETFONT: {
            // "points.name"; "Helv" is the sans-serif face.
            std::string font = mp1 ? static_cast<const char*>(mp1) : "";
            auto dot = font.find('.');
            if (dot == std::string::npos)
                return nullptr;
            QFont qfont = pm::defaultFont();
            std::string name = font.substr(dot + 1);
            qfont.setFamily(name == "Helv" ? QStringLiteral("Helvetica")
                                           : QString::fromStdString(name));
            qfont.setStyleHint(QFont::SansSerif);
            qfont.setPointSize(std::max(1, std::atoi(font.substr(0, dot).c_str())));
            view->setFont(qfont);
            return MRFROMLONG(1);
        }
        case WM_DESTROY:
            // The records and columns are the caller's: nothing of them is
            // used once the window goes.
            if (view->editWindow) {
                view->editRecord = nullptr;
                view->editField = nullptr;
                view->editWindow = nullptr;
            }
            for (PRECORDCORE each : model.records)
                each->hwndContainer = nullptr;
            model.clear();
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// A key the container's handlers let through: Enter opens the record under
// the cursor, every other key moves through the rows.
MRESULT containerCharacter(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    ContainerView* view = viewOf(hwnd);
    USHORT flags = SHORT1FROMMP(mp1);
    if (flags & KC_KEYUP)
        return MRFROMLONG(1);
    USHORT virtualKey = SHORT2FROMMP(mp2);
    if ((flags & KC_VIRTUALKEY) && (virtualKey == VK_ENTER || virtualKey == VK_NEWLINE)) {
        PRECORDCORE record;
        {
            ToolkitFloatingPoint toolkit;
            record = view->recordAt(view->currentIndex());
            if (!record)
                record = view->selectedRecord();
        }
        if (record) {
            NOTIFYRECORDENTER enter{hwnd, record};
            view->notify(CN_ENTER, &enter);
        }
        return MRFROMLONG(1);
    }
    if (const QKeyEvent* delivered = pm::deliveredKey(mp1, mp2)) {
        ToolkitFloatingPoint toolkit;
        auto* key = const_cast<QKeyEvent*>(delivered);
        view->toolkitKeyPress(key);
        return MRFROMLONG(key->isAccepted());
    }
    return nullptr;
}

}  // namespace

namespace pm {

QWidget* makeContainer(HWND hwnd, QWidget* parent, const void*)
{
    return new ContainerView(hwnd, parent);
}

MRESULT containerProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CHAR)
        return containerCharacter(hwnd, mp1, mp2);
    return containerMessage(hwnd, msg, mp1, mp2);
}

}  // namespace pm

bool containerCellRect(HWND container, const RECORDCORE* record, const FIELDINFO* field,
                       RECTL* rect)
{
    auto* view = dynamic_cast<ContainerView*>(pm::widgetOf(container));
    if (!view || !rect)
        return false;
    ToolkitFloatingPoint toolkit;
    view->publishIfStale();
    int row = view->model.rowOf(record);
    auto at = std::find(view->model.fields.begin(), view->model.fields.end(), field);
    if (row < 0 || at == view->model.fields.end())
        return false;
    QModelIndex index = view->model.index(row, int(at - view->model.fields.begin()));
    view->scrollTo(index);
    QRect cell = view->visualRect(index);
    cell.moveTopLeft(view->viewport()->mapTo(view, cell.topLeft()));
    *rect = RECTL{cell.left(), view->height() - (cell.top() + cell.height()),
                  cell.left() + cell.width(), view->height() - cell.top()};
    return true;
}
