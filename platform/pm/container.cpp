// Container windows: a details view of records on a tree view without
// branches. The container keeps every record in its order; the view shows
// the records the filter left, as last published to it, and the in-place
// editor is a multi-line edit window of its own over the edited cell.
#include "pm/container.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <algorithm>

#include "os/fpu.h"
#include "pm/container_p.h"
#include "pm/controls_p.h"
#include "pm/keys.h"
#include "pm/win.h"

namespace {

// The cast is unchecked, so the handle must be that of a container window. containerCellRect,
// which other code can call with some other window, uses dynamic_cast instead.
ContainerView* viewOf(HWND hwnd)
{
    return static_cast<ContainerView*>(pm::widgetOf(hwnd));
}

// Ends the edit in place, if there is one, and answers whether there was. The order matters: store
// the text, clear the view's edit state, notify the owner, destroy the editor, then refresh the
// row.
bool closeEdit(HWND hwnd, ContainerView* view)
{
    if (!view->editWindow)
        return false;
    // A copy of the edit state, because the view's own fields are cleared before the owner is
    // notified and the record is needed again afterwards.
    CNREDITDATA data{hwnd, view->editRecord, view->editField, view->editWindow};
    // The text goes into the record before anyone hears of the end.
    std::string text = WinQueryWindowText(view->editWindow);
    // A column without a setText function drops the edited text.
    if (view->editField->setText)
        view->editField->setText(view->editField, view->editRecord, text.c_str());
    HWND editWindow = view->editWindow;
    // Cleared before the notification, so that an owner that sends CM_CLOSEEDIT while handling it
    // finds no edit open and the end is not reported twice.
    view->editRecord = nullptr;
    view->editField = nullptr;
    view->editWindow = nullptr;
    {
        ProgramFloatingPoint program;
        view->notify(CN_ENDEDIT, &data);
    }
    // The editor is destroyed only now, so that the hwndEdit handed to the owner still names a
    // window while CN_ENDEDIT is handled.
    WinDestroyWindow(editWindow);
    // The row is looked up after the notification, since the owner may have removed or filtered
    // the record by then; a negative row means there is nothing to redraw.
    if (int row = view->model.rowOf(data.pRecord); row >= 0) {
        view->model.rowChanged(row);
        view->fitColumns();
    }
    view->setFocus(Qt::OtherFocusReason);
    return true;
}

// Opens the editor over a cell and tells the owner. False when the cell can't be edited, isn't
// shown or the editor can't be created.
bool openEdit(HWND hwnd, ContainerView* view, PRECORDCORE record, const FIELDINFO* field)
{
    // The record, the column's editable flag and the column's data attributes must all allow the
    // edit. A RECORDCORE starts out with CRA_RECORDREADONLY, so a record can be edited only after
    // its owner clears that bit.
    if (!record || !field || record->hwndContainer != hwnd ||
        (record->flRecordAttr & CRA_RECORDREADONLY) || !field->editable ||
        (field->flData & CFA_FIREADONLY))
        return false;
    // One editor at a time: the earlier edit is stored and reported first, and it stays closed
    // even if this one then fails to open.
    closeEdit(hwnd, view);
    view->publishIfStale();
    RECTL cell;
    // This also scrolls the cell into view, so the rectangle is the one after scrolling. It fails
    // for a record that the filter hides.
    if (!containerCellRect(hwnd, record, field, &cell))
        return false;
    std::string text = field->text ? field->text(field, record) : std::string();
    HWND editWindow = WinCreateWindow(
        hwnd, WC_MLE, text.c_str(), WS_VISIBLE, cell.xLeft, cell.yBottom, cell.xRight - cell.xLeft,
        cell.yTop - cell.yBottom, hwnd, nullptr, CID_MLE, nullptr, nullptr);
    if (!editWindow)
        return false;
    // A row lower than a line of the editor's text gets an editor that
    // rises above it, so that the text is never cut.
    if (LONG height = pm::mleLineHeight(editWindow); height > cell.yTop - cell.yBottom)
        WinSetWindowPos(editWindow, nullptr, 0, 0, cell.xRight - cell.xLeft, height, SWP_SIZE);
    // Recorded before the focus moves and the owner is notified, so that CM_QUERYEDITRECORD
    // already answers this record from within their handlers.
    view->editRecord = record;
    view->editField = field;
    view->editWindow = editWindow;
    WinSetFocus(HWND_DESKTOP, editWindow);
    CNREDITDATA data{hwnd, record, field, editWindow};
    ProgramFloatingPoint program;
    view->notify(CN_BEGINEDIT, &data);
    return true;
}

// Makes the view show the records after a change of their order or of what
// the filter hides. A hidden view catches up when it is shown or asked.
void republish(ContainerView* view, bool changed)
{
    // An earlier stale mark is kept even when this call changed nothing; otherwise a change made
    // while the view was hidden would be lost.
    if (!view->isVisible())
        view->model.stale = view->model.stale || changed;
    else if (changed || view->model.stale)
        view->publish();
}

// Refilters every record with the function, or shows them all without one.
MRESULT filter(ContainerView* view, PFNFILTER accepts, void* user)
{
    bool changed = false;
    // Goes through all records, including those hidden by an earlier filter, so each call replaces
    // the previous filter and does not narrow it.
    for (PRECORDCORE record : view->model.records) {
        bool shown = true;
        if (accepts) {
            ProgramFloatingPoint program;
            shown = accepts(record, user);
        }
        const ULONG attributes =
            shown ? record->flRecordAttr & ~CRA_FILTERED : record->flRecordAttr | CRA_FILTERED;
        // Only a record whose CRA_FILTERED bit flips counts as a change; a filter that gives the
        // same result as the last one does not make the view publish again.
        changed = changed || attributes != record->flRecordAttr;
        record->flRecordAttr = attributes;
    }
    republish(view, changed);
    return MRFROMLONG(1);
}

// A stable sort that merges the runs already in order: a sorted container
// costs one comparison per record, one made of k runs about log2(k) per
// record. False when the order was already right.
template <typename Less>
bool mergeRuns(std::vector<PRECORDCORE>& records, Less less)
{
    std::vector<std::size_t> starts;
    // A run ends only where a record is strictly less than the one before it; equal neighbours
    // stay in one run. For 3 5 2 4 1 the starts are 0, 2 and 4.
    for (std::size_t i = 0; i < records.size(); ++i)
        if (i == 0 || less(records[i], records[i - 1]))
            starts.push_back(i);
    if (starts.size() <= 1)
        return false;
    // The end of the records closes the list, so run k spans starts[k] to starts[k + 1] and two
    // entries mean a single run. The example becomes 0 2 4 5.
    starts.push_back(records.size());
    std::vector<PRECORDCORE> buffer(records.size());
    std::vector<PRECORDCORE>* from = &records;
    std::vector<PRECORDCORE>* to = &buffer;
    // Each pass merges neighbouring runs in pairs, about halving their number. The example goes
    // from 3 5 | 2 4 | 1 to 2 3 4 5 | 1 and then to 1 2 3 4 5. On a tie std::merge takes from the
    // first run, which keeps the sort stable.
    while (starts.size() > 2) {
        std::vector<std::size_t> merged;
        std::size_t i = 0;
        for (; i + 2 < starts.size(); i += 2) {
            std::merge(from->begin() + std::ptrdiff_t(starts[i]),
                       from->begin() + std::ptrdiff_t(starts[i + 1]),
                       from->begin() + std::ptrdiff_t(starts[i + 1]),
                       from->begin() + std::ptrdiff_t(starts[i + 2]),
                       to->begin() + std::ptrdiff_t(starts[i]), less);
            merged.push_back(starts[i]);
        }
        // With an odd number of runs the last has no partner. It must still be copied, because the
        // next pass reads from the other vector.
        if (i + 1 < starts.size()) {
            std::copy(from->begin() + std::ptrdiff_t(starts[i]),
                      from->begin() + std::ptrdiff_t(starts[i + 1]),
                      to->begin() + std::ptrdiff_t(starts[i]));
            merged.push_back(starts[i]);
        }
        merged.push_back(records.size());
        starts = std::move(merged);
        std::swap(from, to);
    }
    // After an odd number of passes the sorted order is in the buffer; after an even number it is
    // back in the records already.
    if (from != &records)
        records.swap(buffer);
    return true;
}

MRESULT sort(ContainerView* view, PFNCOMPARE compare, void* user)
{
    if (!compare)
        return MRFROMLONG(1);
    bool changed = false;
    {
        // The comparison is the program's code and runs in its floating-point environment. The
        // block ends that before republish reaches Qt.
        ProgramFloatingPoint program;
        changed = mergeRuns(view->model.records, [&](const RECORDCORE* a, const RECORDCORE* b) {
            return compare(a, b, user) < 0;
        });
    }
    republish(view, changed);
    return MRFROMLONG(1);
}

// Puts the item right after the one given, or last for none or one not there.
template <typename Item>
void insertAfter(std::vector<Item>& items, Item item, Item after)
{
    auto at = after ? std::find(items.begin(), items.end(), after) : items.end();
    // vector::insert puts the item before the position given, so a found item has to be stepped
    // over; the end must not be.
    if (at != items.end())
        ++at;
    items.insert(at, item);
}

MRESULT insertRecord(HWND hwnd, ContainerView* view, PRECORDCORE record, PRECORDCORE after)
{
    ContainerModel& model = view->model;
    // A set hwndContainer marks a record as taken: it can be in one container at a time and has to
    // be removed before it is inserted again.
    if (!record || record->hwndContainer)
        return nullptr;
    insertAfter(model.records, record, after);
    record->hwndContainer = hwnd;
    // Marks left from an earlier stay are cleared. The new record is therefore shown even if a
    // filter was applied before, until the next CM_FILTER judges it.
    record->flRecordAttr &= ~(CRA_FILTERED | CRA_SELECTED);
    // A hidden view catches up when it is shown or asked.
    if (view->isVisible())
        view->publish();
    else
        model.stale = true;
    return MRFROMLONG(1);
}

MRESULT removeRecord(HWND hwnd, ContainerView* view, PRECORDCORE record)
{
    ContainerModel& model = view->model;
    // Searched among all records and not the rows, so that a filtered record can be removed too.
    auto at = std::find(model.records.begin(), model.records.end(), record);
    if (at == model.records.end())
        return nullptr;
    // The edit ends while the record is still in the container, so its text is stored and the
    // owner hears of it before the record goes.
    if (view->editRecord == record)
        closeEdit(hwnd, view);
    model.records.erase(at);
    record->hwndContainer = nullptr;
    // A record that is filtered, or not yet published by a hidden view, has no row to take out.
    if (int row = model.rowOf(record); row >= 0) {
        // Set only for the time the row is being removed, and reset at once since the record
        // belongs to the caller again.
        model.leaving = record;
        model.removeRow(row);
        model.leaving = nullptr;
    }
    return MRFROMLONG(1);
}

MRESULT insertColumn(ContainerView* view, const FIELDINFO* field, const FIELDINFO* after)
{
    ContainerModel& model = view->model;
    if (!field)
        return nullptr;
    insertAfter(model.fields, field, after);
    // Unlike a record, a new column is published at once, even in a hidden view.
    model.resetColumns();
    view->publish();
    return MRFROMLONG(1);
}

MRESULT setAttributes(ContainerView* view, ULONG added, ULONG removed)
{
    // Removal comes last, so a bit given in both sets ends up off. With 0x8008 set, removing
    // 0x8000 leaves 0x0008 and hides the headings.
    view->attributes = (view->attributes | added) & ~removed;
    view->header()->setVisible(view->attributes & CA_DETAILSVIEWTITLES);
    return MRFROMLONG(1);
}

MRESULT invalidate(ContainerView* view, PRECORDCORE record)
{
    if (!record) {
        view->publish();
        view->viewport()->update();
    } else if (int row = view->model.rowOf(record); row >= 0) {
        // The caller has changed the record's contents: its row is redrawn and the columns are
        // fitted again, as the new text may have another width. A record without a row needs
        // neither, and the answer is still 1.
        view->model.rowChanged(row);
        view->fitColumns();
    }
    return MRFROMLONG(1);
}

// Counts and copies every record in the container's order, the filtered ones included. With a null
// vector only the count is answered.
MRESULT queryRecords(ContainerView* view, std::vector<PRECORDCORE>* all)
{
    if (all)
        *all = view->model.records;
    return MRFROMLONG(ULONG(view->model.records.size()));
}

MRESULT querySelection(ContainerView* view)
{
    view->publishIfStale();
    return MPFROMP(view->selectedRecord());
}

MRESULT setEmphasis(ContainerView* view, PRECORDCORE record, bool selected)
{
    // A record inserted while the view was hidden gets its row here; without this the lookup below
    // would miss it.
    view->publishIfStale();
    int row = view->model.rowOf(record);
    if (row < 0)
        return nullptr;
    QModelIndex index = view->model.index(row, 0);
    // Selecting a record drops the selection of all others, while deselecting touches this row
    // alone.
    auto flags = selected ? QItemSelectionModel::ClearAndSelect : QItemSelectionModel::Deselect;
    view->selectionModel()->select(index, flags | QItemSelectionModel::Rows);
    // Moves the cursor along with the selection; NoUpdate keeps this second step from altering
    // what was just selected.
    if (selected)
        view->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    return MRFROMLONG(1);
}

MRESULT scrollToRecord(ContainerView* view, PRECORDCORE record)
{
    view->publishIfStale();
    int row = view->model.rowOf(record);
    if (row < 0)
        return nullptr;
    view->scrollTo(view->model.index(row, 0));
    return MRFROMLONG(1);
}

MRESULT isRecordShown(ContainerView* view, PRECORDCORE record)
{
    view->publishIfStale();
    return MRFROMLONG(view->model.rowOf(record) >= 0);
}

// "points.name"; "Helv" is the sans-serif face.
MRESULT setFont(ContainerView* view, const char* description)
{
    std::string font = description ? description : "";
    // "8.Helv" splits into size 8 and the name "Helv". A description without a dot answers null
    // and leaves the font as it is.
    auto dot = font.find('.');
    if (dot == std::string::npos)
        return nullptr;
    QFont qfont = pm::defaultFont();
    std::string name = font.substr(dot + 1);
    qfont.setFamily(name == "Helv" ? QStringLiteral("Helvetica") : QString::fromStdString(name));
    qfont.setStyleHint(QFont::SansSerif);
    // atoi yields 0 for text that is no number, and Qt wants a point size above zero, so the
    // smallest size used is 1.
    qfont.setPointSize(std::max(1, std::atoi(font.substr(0, dot).c_str())));
    view->setFont(qfont);
    view->fitColumns();
    return MRFROMLONG(1);
}

// The records and columns are the caller's: nothing of them is used once
// the window goes.
void forgetRecords(ContainerView* view)
{
    // An edit still open is dropped here, with no text stored and no CN_ENDEDIT sent, unlike in
    // closeEdit.
    view->editRecord = nullptr;
    view->editField = nullptr;
    view->editWindow = nullptr;
    // With the mark cleared, a record that outlives the window can be inserted into another
    // container.
    for (PRECORDCORE each : view->model.records)
        each->hwndContainer = nullptr;
    view->model.clear();
}

// What reaches no Qt code runs as it is called, without the toolkit's
// floating-point environment: a record added to a hidden view, and the
// questions the records answer. False for a message that needs the toolkit.
bool answerWithoutToolkit(HWND hwnd, ContainerView* view, ULONG msg, MPARAM mp1, MPARAM mp2,
                          MRESULT* result)
{
    switch (msg) {
        case CM_INSERTRECORD:
            // In a visible view the insertion publishes and so reaches Qt; in a hidden one it only
            // changes the list and sets the stale mark.
            if (view->isVisible())
                return false;
            *result = insertRecord(hwnd, view, static_cast<PRECORDCORE>(PVOIDFROMMP(mp1)),
                                   static_cast<PRECORDCORE>(PVOIDFROMMP(mp2)));
            return true;
        case CM_QUERYEDITRECORD:
            *result = MPFROMP(view->editRecord);
            return true;
        case CM_QUERYRECORDS:
            *result = queryRecords(view, static_cast<std::vector<PRECORDCORE>*>(PVOIDFROMMP(mp1)));
            return true;
        default:
            return false;
    }
}

// Answers every message but WM_CHAR. Messages that need no Qt are tried first; the rest run with
// the traps held off, and filter, sort and the edit notifications switch back to the program's
// environment around its callbacks.
MRESULT containerMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    ContainerView* view = viewOf(hwnd);
    MRESULT answer = nullptr;
    if (answerWithoutToolkit(hwnd, view, msg, mp1, mp2, &answer))
        return answer;
    // Meaningful only for the messages whose first parameter is a record; the other cases read mp1
    // again as what it is for them.
    auto* record = static_cast<PRECORDCORE>(PVOIDFROMMP(mp1));
    ToolkitFloatingPoint toolkit;
    switch (msg) {
        case CM_INSERTRECORD:
            return insertRecord(hwnd, view, record, static_cast<PRECORDCORE>(PVOIDFROMMP(mp2)));
        case CM_REMOVERECORD:
            return removeRecord(hwnd, view, record);
        case CM_INSERTDETAILFIELDINFO:
            return insertColumn(view, static_cast<const FIELDINFO*>(PVOIDFROMMP(mp1)),
                                static_cast<const FIELDINFO*>(PVOIDFROMMP(mp2)));
        case CM_SETCNRINFO:
            return setAttributes(view, LONGFROMMP(mp1), LONGFROMMP(mp2));
        case CM_SORTRECORD:
            return sort(view, reinterpret_cast<PFNCOMPARE>(PVOIDFROMMP(mp1)), PVOIDFROMMP(mp2));
        case CM_FILTER:
            return filter(view, reinterpret_cast<PFNFILTER>(PVOIDFROMMP(mp1)), PVOIDFROMMP(mp2));
        case CM_INVALIDATERECORD:
            return invalidate(view, record);
        case CM_OPENEDIT:
            return MRFROMLONG(
                openEdit(hwnd, view, record, static_cast<const FIELDINFO*>(PVOIDFROMMP(mp2))));
        case CM_CLOSEEDIT:
            return MRFROMLONG(closeEdit(hwnd, view));
        case CM_QUERYRECORDEMPHASIS:
            return querySelection(view);
        case CM_SETRECORDEMPHASIS:
            return setEmphasis(view, record, LONGFROMMP(mp2));
        case CM_SCROLLTORECORD:
            return scrollToRecord(view, record);
        case CM_QUERYRECORDSHOWN:
            return isRecordShown(view, record);
        case CM_SETFONT:
            return setFont(view, static_cast<const char*>(mp1));
        case WM_DESTROY:
            // The records are let go before the default handling, which the message still needs
            // and gets by falling through.
            forgetRecords(view);
            [[fallthrough]];
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// Enter opens the record with the cursor.
MRESULT openCursorRecord(HWND hwnd, ContainerView* view)
{
    PRECORDCORE record;
    {
        // Covers only the question to the view. The block ends before the notification, so the
        // owner's handler doesn't run in the toolkit's environment because of it.
        ToolkitFloatingPoint toolkit;
        record = view->cursorRecord();
    }
    // With no record under the cursor the owner hears nothing, but the key still counts as
    // handled.
    if (record) {
        NOTIFYRECORDENTER enter{hwnd, record};
        view->notify(CN_ENTER, &enter);
    }
    return MRFROMLONG(1);
}

MRESULT requestMenuFromKeyboard(ContainerView* view)
{
    ToolkitFloatingPoint toolkit;
    view->requestMenuFromKeyboard();
    return MRFROMLONG(1);
}

// A key the container's handlers let through: Enter opens the record with
// the cursor, Shift+F10 asks for the pop-up menu, every other key moves
// through the rows.
MRESULT containerCharacter(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    ContainerView* view = viewOf(hwnd);
    USHORT flags = SHORT1FROMMP(mp1);
    // Keys act when pressed; the release is reported as handled so that it goes no further.
    if (flags & KC_KEYUP)
        return MRFROMLONG(1);
    // The upper half of mp2 is a virtual key only when KC_VIRTUALKEY is set; 0 stands for none and
    // matches neither test below.
    USHORT virtualKey = (flags & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    if (virtualKey == VK_ENTER || virtualKey == VK_NEWLINE)
        return openCursorRecord(hwnd, view);
    // Shift must be the only modifier: Ctrl+Shift+F10 goes on to the view like other keys.
    if (virtualKey == VK_F10 && (flags & (KC_SHIFT | KC_CTRL | KC_ALT)) == KC_SHIFT)
        return requestMenuFromKeyboard(view);
    if (const QKeyEvent* delivered = pm::deliveredKey(mp1, mp2)) {
        ToolkitFloatingPoint toolkit;
        auto* key = const_cast<QKeyEvent*>(delivered);
        view->toolkitKeyPress(key);
        // A key the view did not accept is answered with 0, that is, as not handled.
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
    // Keys are kept out of containerMessage, which would hold the traps off for the whole call,
    // including the owner's handling of CN_ENTER.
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
    // A column's place among the fields is also its column number in the model.
    auto at = std::find(view->model.fields.begin(), view->model.fields.end(), field);
    if (row < 0 || at == view->model.fields.end())
        return false;
    QModelIndex index = view->model.index(row, int(at - view->model.fields.begin()));
    // Scrolling has to come before the rectangle is read, as it moves the cell. Asking for a
    // cell's rectangle can thus change what the view shows.
    view->scrollTo(index);
    QRect cell = view->visualRect(index);
    // From the viewport's coordinates to the view's, which include the headings. Qt counts y from
    // the top and the result from the bottom: in a view 200 high, a cell at top 30 and 20 high
    // gets yBottom 150 and yTop 170.
    cell.moveTopLeft(view->viewport()->mapTo(view, cell.topLeft()));
    *rect = RECTL{cell.left(), view->height() - (cell.top() + cell.height()),
                  cell.left() + cell.width(), view->height() - cell.top()};
    return true;
}
