// Menus of the class library: menu items, the frame's system menu and
// pop-up menus loaded from menu templates.
#pragma once

#include <string>

#include "ui/igeometry.h"
#include "ui/iwindow.h"

class IResourceId;

class IMenuItem {
public:
    explicit IMenuItem(unsigned long id, unsigned short style = MIS_TEXT,
                       unsigned short attribute = 0)
        : id_(id), style_(style), attribute_(attribute)
    {
    }
    IMenuItem& setText(const char* text)
    {
        text_ = text ? text : "";
        return *this;
    }
    unsigned long id() const { return id_; }
    unsigned short style() const { return style_; }
    unsigned short attribute() const { return attribute_; }
    const std::string& text() const { return text_; }

    IMenuItem& setDisabled(bool disabled = true) { return setAttribute(MIA_DISABLED, disabled); }
    bool isDisabled() const { return attribute_ & MIA_DISABLED; }
    IMenuItem& setChecked(bool checked = true) { return setAttribute(MIA_CHECKED, checked); }
    bool isChecked() const { return attribute_ & MIA_CHECKED; }

private:
    IMenuItem& setAttribute(unsigned short bit, bool on)
    {
        attribute_ = on ? (attribute_ | bit) : (attribute_ & ~bit);
        return *this;
    }
    unsigned long id_;
    unsigned short style_;
    unsigned short attribute_;
    std::string text_;
};

// A menu window: its items by id, in its submenus too.
class IMenu : public IWindow {
public:
    // The item with the id as the menu holds it; an item with id 0 and no
    // text when there is none.
    IMenuItem menuItem(unsigned long id) const;
    IMenu& addAsLast(const IMenuItem& item);
    IMenu& enableItem(unsigned long id, bool enable = true);
    IMenu& disableItem(unsigned long id) { return enableItem(id, false); }
    bool isItemEnabled(unsigned long id) const;
    IMenu& checkItem(unsigned long id, bool check = true);
    // The number of items of the menu itself, and the id at a position from 0.
    unsigned long numberOfItems() const;
    unsigned long itemIdAt(unsigned long position) const;

protected:
    IMenu() = default;
    HWND menu_ = nullptr;
};

// A view of a frame's system menu, not its window object; the items added
// stay with the frame.
class ISystemMenu : public IMenu {
public:
    explicit ISystemMenu(IWindow* frame);
    ~ISystemMenu() override;
    ISystemMenu& addAsLast(const IMenuItem& item, unsigned long intoSubmenuId = SC_SYSMENU);
};

// A pop-up menu from a menu template, owned by a window, which receives the
// command chosen. Marked for automatic deletion, the object goes once the
// menu has been shown and closed.
class IPopUpMenu : public IMenu {
public:
    // A missing template throws IAccessError.
    IPopUpMenu(const IResourceId& menuId, IWindow* owner);
    ~IPopUpMenu() override;
    // Shows the menu at the point, relative to its owner, until the user
    // chooses an item or closes it.
    void show(const IPoint& position);

private:
    IWindow* owner_;
};
