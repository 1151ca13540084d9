/*
 * Reads and changes menus by sending messages to the window in menu_, which each derived class
 * sets in its constructor. ISystemMenu only borrows the frame's menu window, whereas IPopUpMenu
 * loads one from a template, binds itself to it and destroys it at the end.
 */
#include "ui/imenu.h"

#include <string>

#include "pm/win.h"
#include "ui/icontrols.h"
#include "ui/iexception.h"

IMenuItem IMenu::menuItem(unsigned long id) const
{
    // The 1 beside the id extends the search to submenus, here and in the other calls that find an
    // item by id.
    MENUITEM item{};
    if (!LONGFROMMR(WinSendMsg(menu_, MM_QUERYITEM, MPFROM2SHORT(USHORT(id), 1), MPFROMP(&item))))
        return IMenuItem(0, 0);
    // The text needs a query of its own, which fills this string through its address; setText()
    // then copies it into the item.
    std::string text;
    WinSendMsg(menu_, MM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(id), 1), MPFROMP(&text));
    return IMenuItem(item.id, item.afStyle, item.afAttribute).setText(text.c_str());
}

IMenu& IMenu::addAsLast(const IMenuItem& item)
{
    // MIT_END as the position puts the item after the existing ones.
    MENUITEM row{SHORT(MIT_END), item.style(), item.attribute(), USHORT(item.id()), nullptr};
    WinSendMsg(menu_, MM_INSERTITEM, MPFROMP(&row), MPFROMP(item.text().c_str()));
    return *this;
}

IMenu& IMenu::enableItem(unsigned long id, bool enable)
{
    // The first value is the mask of bits to change and the second their new state, so enabling
    // clears MIA_DISABLED and leaves a check mark alone.
    WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(USHORT(id), 1),
               MPFROM2SHORT(MIA_DISABLED, enable ? 0 : MIA_DISABLED));
    return *this;
}

bool IMenu::isItemEnabled(unsigned long id) const
{
    return !LONGFROMMR(WinSendMsg(menu_, MM_QUERYITEMATTR, MPFROM2SHORT(USHORT(id), 1),
                                  MPFROMSHORT(MIA_DISABLED)));
}

IMenu& IMenu::checkItem(unsigned long id, bool check)
{
    // Here the bit has the positive sense, so it is set for true, the reverse of enableItem().
    WinSendMsg(menu_, MM_SETITEMATTR, MPFROM2SHORT(USHORT(id), 1),
               MPFROM2SHORT(MIA_CHECKED, check ? MIA_CHECKED : 0));
    return *this;
}

unsigned long IMenu::numberOfItems() const
{
    return LONGFROMMR(WinSendMsg(menu_, MM_QUERYITEMCOUNT, nullptr, nullptr));
}

unsigned long IMenu::itemIdAt(unsigned long position) const
{
    return LONGFROMMR(
        WinSendMsg(menu_, MM_ITEMIDFROMPOSITION, MPFROMSHORT(USHORT(position)), nullptr));
}

// A null frame leaves menu_ null.
ISystemMenu::ISystemMenu(IWindow* frame)
{
    // A view: the menu window stays the frame's, without a window object.
    menu_ = frame ? WinWindowFromID(frame->handle(), FID_SYSMENU) : nullptr;
}

// Nothing is destroyed here, since the menu window belongs to the frame.
ISystemMenu::~ISystemMenu() = default;

ISystemMenu& ISystemMenu::addAsLast(const IMenuItem& item, unsigned long)
{
    IMenu::addAsLast(item);
    return *this;
}

IPopUpMenu::IPopUpMenu(const IResourceId& menuId, IWindow* owner) : owner_(owner)
{
    HWND menu = WinLoadMenu(owner ? owner->handle() : nullptr, 0, menuId.id());
    if (!menu)
        throw IAccessError("menu resource " + std::to_string(menuId.id()) + " not found");
    // The IMenu methods work through menu_, while handle() serves showing and destroying; both
    // must name the same window.
    menu_ = menu;
    startHandlingEventsFor(menu);
}

IPopUpMenu::~IPopUpMenu()
{
    // Taken before detaching, because the window is destroyed by it afterwards.
    HWND menu = handle();
    if (stopHandlingEvents())
        WinDestroyWindow(menu);
}

// A caller must not use the object after this call if it is marked for automatic deletion.
void IPopUpMenu::show(const IPoint& position)
{
    HWND owner = owner_ ? owner_->handle() : nullptr;
    WinPopupMenu(owner, owner, handle(), position.x(), position.y(), 0, 0);
    // Once closed, a menu marked for automatic deletion goes with its window.
    if (isAutoDeleteObject())
        WinDestroyWindow(handle());
}
