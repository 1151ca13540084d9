/*
 * Keeps each container object directly behind its RECORDCORE in one allocation, so that a record
 * and its object are found from each other by adding or subtracting a fixed head size. The
 * control's methods turn objects into records, send them to the window in CM_ messages, and turn
 * the records that come back into objects again. Columns work the other way round: the container
 * calls the static functions in their FIELDINFO, which reach the column through its user pointer
 * and the object through the record. Sorting and filtering pass the comparer or filter along in
 * the same manner.
 */
#include "ui/icnrctl.h"

#include <algorithm>
#include <new>
#include <numeric>
#include <string>

#include "pm/win.h"
#include "ui/iexception.h"

namespace {

// The record's head, sized so that the object after it is aligned as new
// aligns.
constexpr std::size_t headSize = (sizeof(RECORDCORE) + alignof(std::max_align_t) - 1) /
                                 alignof(std::max_align_t) * alignof(std::max_align_t);

}  // namespace

// Allocates head and object together and returns the address behind the head, where new then
// constructs the object. With a head of 40 bytes and an alignment of 16, for example, the object
// would start 48 bytes into the block. The head is constructed first, so constructors of derived
// classes can already call setReadOnly or setIconText, which read it.
void* ICnrObj::newRecord(std::size_t size)
{
    auto* block = static_cast<char*>(::operator new(headSize + size));
    new (block) RECORDCORE;
    return block + headSize;
}

// Runs after the object's destructor, which still needs the head to find its container; that is
// why the head is destroyed here and not there. The address to free is the start of the block, not
// the object's own.
void ICnrObj::deleteRecord(void* object)
{
    // Stepping back from null would give a bogus block address.
    if (!object)
        return;
    char* block = static_cast<char*>(object) - headSize;
    reinterpret_cast<RECORDCORE*>(block)->~RECORDCORE();
    ::operator delete(block);
}

ICnrObj::ICnrObj(const IString& iconText) : iconText_(iconText) {}

ICnrObj::~ICnrObj()
{
    // A container handle in the head means that a container still lists the record, so it has to
    // be taken out before its memory is freed.
    if (HWND container = record()->hwndContainer)
        WinSendMsg(container, CM_REMOVERECORD, MPFROMP(record()), nullptr);
}

// Valid only for an object made with new, since one on the stack or inside another object has no
// head before it. ICnrObj must also lie at the very start of a derived object, because the
// distance is measured from this.
RECORDCORE* ICnrObj::record() const
{
    return reinterpret_cast<RECORDCORE*>(const_cast<char*>(reinterpret_cast<const char*>(this)) -
                                         headSize);
}

// The inverse of record(). A null record would come out as a non-null pointer, so callers test for
// null first.
ICnrObj* ICnrObj::objectOf(const RECORDCORE* record)
{
    return reinterpret_cast<ICnrObj*>(const_cast<char*>(reinterpret_cast<const char*>(record)) +
                                      headSize);
}

ICnrObj& ICnrObj::setIconText(const IString& text)
{
    iconText_ = text;
    redraw();
    return *this;
}

bool ICnrObj::isReadOnly() const
{
    return record()->flRecordAttr & CRA_RECORDREADONLY;
}

ICnrObj& ICnrObj::setReadOnly(bool readOnly)
{
    RECORDCORE* head = record();
    bool was = head->flRecordAttr & CRA_RECORDREADONLY;
    // Sets or clears the one attribute bit and leaves the others in the record as they are.
    head->flRecordAttr = readOnly ? head->flRecordAttr | CRA_RECORDREADONLY
                                  : head->flRecordAttr & ~CRA_RECORDREADONLY;
    if (was != readOnly)
        redraw();
    return *this;
}

void ICnrObj::recordOpened(ICnrCtl*) {}

void ICnrObj::redraw()
{
    // An object not yet in a container has no window to tell, so its setters can be used freely
    // before addObject.
    if (HWND container = record()->hwndContainer)
        WinSendMsg(container, CM_INVALIDATERECORD, MPFROMP(record()), nullptr);
}

// Passes on an empty function, which textOf and setCellText take as the sign to use the icon text.
IContainerColumn::IContainerColumn(IconText, unsigned long headingStyle, unsigned long dataStyle)
    : IContainerColumn(std::function<IString&(ICnrObj*)>(), headingStyle, dataStyle)
{
}

IContainerColumn::IContainerColumn(std::function<IString&(ICnrObj*)> member,
                                   unsigned long headingStyle, unsigned long dataStyle)
    : member_(std::move(member))
{
    field_.flTitle = headingStyle;
    field_.flData = dataStyle;
    field_.text = cellText;
    field_.setText = setCellText;
    // The callbacks are static and get the column back from here. The column must therefore stay
    // alive, at the same address, for as long as a container may call them.
    field_.user = this;
}

IContainerColumn& IContainerColumn::setHeadingText(const char* text)
{
    field_.title = text ? text : "";
    return *this;
}

IContainerColumn& IContainerColumn::enableDataUpdate(bool enable)
{
    field_.editable = enable;
    return *this;
}

IString IContainerColumn::textOf(ICnrObj* object) const
{
    if (!object)
        return IString();
    return member_ ? member_(object) : object->iconText();
}

std::string IContainerColumn::cellText(const FIELDINFO* field, const RECORDCORE* record)
{
    auto* column = static_cast<const IContainerColumn*>(field->user);
    return column->textOf(ICnrObj::objectOf(record)).str();
}

// Stores an edited text. A member is written straight through the reference that member_ returns,
// with no redraw requested here, while the icon text goes through setIconText, which requests one.
void IContainerColumn::setCellText(const FIELDINFO* field, RECORDCORE* record, const char* text)
{
    auto* column = static_cast<const IContainerColumn*>(field->user);
    ICnrObj* object = ICnrObj::objectOf(record);
    if (column->member_)
        column->member_(object) = IString(text);
    else
        object->setIconText(IString(text));
}

// Wraps a container window that the dialog already has, creating none. A null dialog and an
// unknown id both end in IAccessError, before any event handling is started.
ICnrCtl::ICnrCtl(unsigned long id, IWindow* dialog)
{
    HWND hwnd = dialog ? WinWindowFromID(dialog->handle(), id) : nullptr;
    if (!hwnd)
        throw IAccessError("container " + std::to_string(id) + " not found");
    startHandlingEventsFor(hwnd);
}

ICnrCtl::~ICnrCtl() = default;

ICnrCtl& ICnrCtl::addObject(const ICnrObj* object, ICnrObj*)
{
    if (object)
        WinSendMsg(handle(), CM_INSERTRECORD, MPFROMP(object->record()), nullptr);
    return *this;
}

ICnrCtl& ICnrCtl::removeObject(ICnrObj* object, bool)
{
    if (object)
        WinSendMsg(handle(), CM_REMOVERECORD, MPFROMP(object->record()), nullptr);
    return *this;
}

ICnrCtl& ICnrCtl::addColumn(const IContainerColumn* column, const IContainerColumn* after)
{
    if (column)
        WinSendMsg(handle(), CM_INSERTDETAILFIELDINFO, MPFROMP(column->fieldInfo()),
                   MPFROMP(after ? after->fieldInfo() : nullptr));
    return *this;
}

ICnrCtl& ICnrCtl::setContainerAttributes(unsigned long add, unsigned long remove)
{
    WinSendMsg(handle(), CM_SETCNRINFO, MPFROMLONG(add), MPFROMLONG(remove));
    return *this;
}

ICnrCtl& ICnrCtl::showDetailsView()
{
    return setContainerAttributes(CV_DETAIL);
}

ICnrCtl& ICnrCtl::setFont(const char* name, unsigned long points)
{
    // The size comes before the name: 8 and "Helv" give "8.Helv". The string is local, which is
    // enough because WinSendMsg returns after the message has been processed.
    std::string font = std::to_string(points) + "." + (name ? name : "");
    WinSendMsg(handle(), CM_SETFONT, MPFROMP(font.c_str()), nullptr);
    return *this;
}

namespace {

// The user pointer is the one sort passes with CM_SORTRECORD. It must have been a CompareFn
// pointer before it became void*, since a pointer to a derived comparer need not have the same
// address.
int compareObjects(const RECORDCORE* first, const RECORDCORE* second, void* user)
{
    return static_cast<const CompareFn*>(user)->compare(ICnrObj::objectOf(first),
                                                        ICnrObj::objectOf(second));
}

bool acceptObject(const RECORDCORE* record, void* user)
{
    return static_cast<const FilterFn*>(user)->accepts(ICnrObj::objectOf(record));
}

}  // namespace

int ICnrCtl::compareRanks(const RECORDCORE* first, const RECORDCORE* second, void*)
{
    // Ranks are compared, not subtracted, as the difference of two unsigned values would wrap
    // instead of going negative.
    const std::size_t a = ICnrObj::objectOf(first)->sortRank_;
    const std::size_t b = ICnrObj::objectOf(second)->sortRank_;
    return a < b ? -1 : a > b ? 1 : 0;
}

bool CompareFn::sortKey(ICnrObj*, std::string&) const
{
    return false;
}

// Objects already in order cost one comparison each. Otherwise, with keys,
// the order is found on the keys side by side, and the container is then
// sorted by each object's place in it, a comparison that reaches no further
// than the object's head.
ICnrCtl& ICnrCtl::sort(const CompareFn& compare)
{
    std::vector<ICnrObj*> all = objects();
    // Equal neighbours count as ordered, so they keep their places. An empty container or one with
    // a single object also ends here, without a message.
    if (std::is_sorted(all.begin(), all.end(),
                       [&](ICnrObj* a, ICnrObj* b) { return compare.compare(a, b) < 0; }))
        return *this;
    std::string key;
    // The first object serves as the probe for whether the comparer has keys, and its key is kept.
    // The answers for the remaining objects are not looked at, so a comparer must give keys for
    // all objects or for none.
    if (!all.empty() && compare.sortKey(all.front(), key)) {
        std::vector<std::string> keys(all.size());
        keys.front() = std::move(key);
        for (std::size_t i = 1; i < all.size(); ++i)
            compare.sortKey(all[i], keys[i]);
        std::vector<std::size_t> order(all.size());
        std::iota(order.begin(), order.end(), std::size_t(0));
        // Sorts positions, not keys. Keys "c", "a", "b" give the order 1, 2, 0, so the objects at
        // 1, 2 and 0 get the ranks 0, 1 and 2. Equal keys keep their present order and still get
        // different ranks, which leaves the container no ties to settle.
        std::stable_sort(order.begin(), order.end(),
                         [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        for (std::size_t rank = 0; rank < order.size(); ++rank)
            all[order[rank]]->sortRank_ = rank;
        WinSendMsg(handle(), CM_SORTRECORD, MPFROMP(reinterpret_cast<void*>(compareRanks)),
                   nullptr);
        return *this;
    }
    WinSendMsg(handle(), CM_SORTRECORD, MPFROMP(reinterpret_cast<void*>(compareObjects)),
               MPFROMP(&compare));
    return *this;
}

// Sends no filter function, unlike the overload below, which sends acceptObject with the filter as
// its user pointer.
ICnrCtl& ICnrCtl::filter()
{
    WinSendMsg(handle(), CM_FILTER, nullptr, nullptr);
    return *this;
}

ICnrCtl& ICnrCtl::filter(const FilterFn& accepts)
{
    WinSendMsg(handle(), CM_FILTER, MPFROMP(reinterpret_cast<void*>(acceptObject)),
               MPFROMP(&accepts));
    return *this;
}

// Names no record, where ICnrObj::redraw names its own.
ICnrCtl& ICnrCtl::refresh()
{
    WinSendMsg(handle(), CM_INVALIDATERECORD, nullptr, nullptr);
    return *this;
}

ICnrCtl& ICnrCtl::editObject(ICnrObj* object, IContainerColumn* column)
{
    if (object && column)
        WinSendMsg(handle(), CM_OPENEDIT, MPFROMP(object->record()), MPFROMP(column->fieldInfo()));
    return *this;
}

ICnrCtl& ICnrCtl::closeEdit()
{
    WinSendMsg(handle(), CM_CLOSEEDIT, nullptr, nullptr);
    return *this;
}

ICnrObj* ICnrCtl::editedObject() const
{
    auto* record =
        static_cast<RECORDCORE*>(WinSendMsg(handle(), CM_QUERYEDITRECORD, nullptr, nullptr));
    return record ? ICnrObj::objectOf(record) : nullptr;
}

std::vector<ICnrObj*> ICnrCtl::objects() const
{
    std::vector<PRECORDCORE> records;
    // The container fills the local vector through this pointer, and the list is complete when the
    // call returns.
    WinSendMsg(handle(), CM_QUERYRECORDS, MPFROMP(&records), nullptr);
    std::vector<ICnrObj*> all;
    all.reserve(records.size());
    for (PRECORDCORE record : records)
        all.push_back(ICnrObj::objectOf(record));
    return all;
}

ICnrObj* ICnrCtl::selectedObject() const
{
    auto* record =
        static_cast<RECORDCORE*>(WinSendMsg(handle(), CM_QUERYRECORDEMPHASIS, nullptr, nullptr));
    // With nothing selected the record is null and must not reach objectOf.
    return record ? ICnrObj::objectOf(record) : nullptr;
}

ICnrCtl& ICnrCtl::setSelected(ICnrObj* object, bool selected)
{
    if (object)
        WinSendMsg(handle(), CM_SETRECORDEMPHASIS, MPFROMP(object->record()), MPFROMLONG(selected));
    return *this;
}

// A null object counts as not shown, and the window is not asked.
bool ICnrCtl::isShown(const ICnrObj* object) const
{
    return object && LONGFROMMR(WinSendMsg(handle(), CM_QUERYRECORDSHOWN, MPFROMP(object->record()),
                                           nullptr));
}

ICnrCtl& ICnrCtl::scrollToObject(const ICnrObj* object)
{
    if (object)
        WinSendMsg(handle(), CM_SCROLLTORECORD, MPFROMP(object->record()), nullptr);
    return *this;
}
