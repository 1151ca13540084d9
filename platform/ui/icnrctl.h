// The container classes of the UI class library: the container control in
// its details view, its objects, its columns, and the comparer and filter
// that sort and filter it.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

#include "pm/container.h"
#include "ui/istring.h"
#include "ui/iwindow.h"

class ICnrCtl;

// An object of a container. It lives inside the container's own record:
// objects are made with new, which allocates through newRecord, and freed
// with delete, through deleteRecord; the destructor takes the object out of
// the container that holds it. A new object is read-only until told
// otherwise.
class ICnrObj {
public:
    explicit ICnrObj(const IString& iconText = IString());
    ICnrObj(const ICnrObj&) = delete;
    ICnrObj& operator=(const ICnrObj&) = delete;
    virtual ~ICnrObj();

    static void* operator new(std::size_t size) { return newRecord(size); }
    static void operator delete(void* object) { deleteRecord(object); }
    static void* newRecord(std::size_t size);
    static void deleteRecord(void* object);

    const IString& iconText() const { return iconText_; }
    ICnrObj& setIconText(const IString& text);

    // While read-only, the container refuses to edit the object in place.
    // A change redraws the object's row.
    bool isReadOnly() const;
    ICnrObj& setReadOnly(bool readOnly = true);

    // The user opened the object: a double-click or Enter on its row.
    virtual void recordOpened(ICnrCtl* container);

    RECORDCORE* record() const;
    static ICnrObj* objectOf(const RECORDCORE* record);
    void redraw();

private:
    friend class ICnrCtl;
    // The object's place in the order a keyed sort found.
    std::size_t sortRank_ = 0;
    IString iconText_;
};

// Orders two objects: negative when the first belongs before the second, 0
// when they are equal in every key, positive otherwise.
class CompareFn {
public:
    virtual ~CompareFn() = default;
    virtual int compare(ICnrObj* first, ICnrObj* second) const = 0;
    // A comparer may give each object a key whose bytes, compared as
    // unsigned values, order the objects as compare does, equal keys for
    // the objects it takes as equal; a sort then makes each object's key
    // once instead of reaching into the objects at every comparison. False
    // (and the key left alone): no keys.
    virtual bool sortKey(ICnrObj* object, std::string& key) const;
};

// Decides whether an object is shown.
class FilterFn {
public:
    virtual ~FilterFn() = default;
    virtual bool accepts(ICnrObj* object) const = 0;
};

// A column of the details view: where its text is in the object, the
// styles of its heading and its data, and its heading text.
class IContainerColumn {
public:
    static constexpr unsigned long defaultHeadingStyle =
        CFA_STRING | CFA_LEFT | CFA_VCENTER | CFA_FITITLEREADONLY;
    static constexpr unsigned long defaultDataStyle = CFA_STRING | CFA_LEFT | CFA_VCENTER;
    enum IconText { isIconViewText };

    // The column of the objects' icon text.
    explicit IContainerColumn(IconText, unsigned long headingStyle = defaultHeadingStyle,
                              unsigned long dataStyle = defaultDataStyle);
    // The column of a text member of the objects' class.
    template <class Object>
    explicit IContainerColumn(IString Object::*member,
                              unsigned long headingStyle = defaultHeadingStyle,
                              unsigned long dataStyle = defaultDataStyle)
        : IContainerColumn(
              [member](ICnrObj* object) -> IString& {
                  return static_cast<Object*>(object)->*member;
              },
              headingStyle, dataStyle)
    {
    }
    IContainerColumn(const IContainerColumn&) = delete;
    IContainerColumn& operator=(const IContainerColumn&) = delete;

    IContainerColumn& setHeadingText(const char* text);
    IString headingText() const { return IString(field_.title); }
    // Lets the user edit the column's cells in place.
    IContainerColumn& enableDataUpdate(bool enable = true);
    bool isDataUpdateEnabled() const { return field_.editable; }
    unsigned long headingStyle() const { return field_.flTitle; }
    unsigned long dataStyle() const { return field_.flData; }

    // The column's text of an object.
    IString textOf(ICnrObj* object) const;
    const FIELDINFO* fieldInfo() const { return &field_; }

private:
    IContainerColumn(std::function<IString&(ICnrObj*)> member, unsigned long headingStyle,
                     unsigned long dataStyle);
    static std::string cellText(const FIELDINFO* field, const RECORDCORE* record);
    static void setCellText(const FIELDINFO* field, RECORDCORE* record, const char* text);
    std::function<IString&(ICnrObj*)> member_;  // empty: the icon text
    FIELDINFO field_;
};

// A container control: a details view of objects in rows, one column each
// IContainerColumn added.
class ICnrCtl : public IWindow {
public:
    // The container of a dialog: the item with the id.
    ICnrCtl(unsigned long id, IWindow* dialog);
    ~ICnrCtl() override;

    // Adds the object after the others (the parent object is not
    // supported: there are no trees here).
    ICnrCtl& addObject(const ICnrObj* object, ICnrObj* parent = nullptr);
    // Takes the object out; it is not destroyed.
    ICnrCtl& removeObject(ICnrObj* object, bool fromAllContainers = true);
    // Adds the column after the one given, or after every other.
    ICnrCtl& addColumn(const IContainerColumn* column, const IContainerColumn* after = nullptr);
    ICnrCtl& setContainerAttributes(unsigned long add, unsigned long remove = 0);
    ICnrCtl& showDetailsView();
    ICnrCtl& setFont(const char* name, unsigned long points);

    ICnrCtl& sort(const CompareFn& compare);
    // Shows every object again, or only those the filter accepts.
    ICnrCtl& filter();
    ICnrCtl& filter(const FilterFn& accepts);
    ICnrCtl& refresh();

    // Opens the in-place editor on the object's cell of the column; a
    // read-only object is not edited.
    ICnrCtl& editObject(ICnrObj* object, IContainerColumn* column);
    ICnrCtl& closeEdit();
    // The object being edited in place, or null.
    ICnrObj* editedObject() const;

    // Every object, shown or not, in container order.
    std::vector<ICnrObj*> objects() const;
    // The selected object, or null.
    ICnrObj* selectedObject() const;
    ICnrCtl& setSelected(ICnrObj* object, bool selected = true);
    bool isShown(const ICnrObj* object) const;
    ICnrCtl& scrollToObject(const ICnrObj* object);

private:
    // Orders two records by the places a keyed sort gave their objects.
    static int compareRanks(const RECORDCORE* first, const RECORDCORE* second, void*);
};
