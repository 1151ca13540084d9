// Menu windows: the items of a menu, built from menu templates, and shown
// as a Qt menu whose chosen item is sent to the menu's owner.
#include <QMenu>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/controls_p.h"
#include "pm/menu_p.h"
#include "pm/win.h"

namespace {

// The entry with the id in the menu or, when asked, in its submenus.
MenuData::Entry* findEntry(HWND menu, USHORT id, bool inSubmenus)
{
    // Checked on each level of the search, so a submenu window that is gone is passed over.
    if (!WinIsWindow(0, menu) || !menu->menu)
        return nullptr;
    for (MenuData::Entry& entry : menu->menu->entries) {
        // A separator never matches, even when its id equals the one sought.
        if (entry.item.id == id && !(entry.item.afStyle & MIS_SEPARATOR))
            return &entry;
        if (inSubmenus && entry.item.hwndSubMenu)
            if (MenuData::Entry* found = findEntry(entry.item.hwndSubMenu, id, true))
                return found;
    }
    return nullptr;
}

// The menu's items as actions of a Qt menu; an action's data is the item's
// id, with bit 32 set for a system command.
void fill(QMenu& qmenu, HWND menu)
{
    for (const MenuData::Entry& entry : menu->menu->entries) {
        const MENUITEM& item = entry.item;
        if (item.afStyle & MIS_SEPARATOR) {
            qmenu.addSeparator();
            continue;
        }
        QString text = QString::fromStdString(cp437ToUtf8(entry.text));
        QAction* action;
        // An item styled as a submenu but without a submenu window becomes an ordinary, selectable
        // item.
        if ((item.afStyle & MIS_SUBMENU) && item.hwndSubMenu) {
            QMenu* submenu = qmenu.addMenu(text);
            fill(*submenu, item.hwndSubMenu);
            // This action gets no data, which is how runMenu tells it from a command.
            action = submenu->menuAction();
        } else {
            action = qmenu.addAction(text);
            ulong system = (item.afStyle & MIS_SYSCOMMAND) ? 1 : 0;
            // Item ids are 16 bits wide, so bit 32 is free: id 5 is stored as 5, or as 0x100000005
            // for a system command.
            action->setData(QVariant::fromValue(qulonglong(item.id) | (qulonglong(system) << 32)));
        }
        action->setEnabled(!(item.afAttribute & MIA_DISABLED));
        if (item.afAttribute & MIA_CHECKED) {
            // Qt ignores setChecked on an action that is not checkable, so this comes first.
            action->setCheckable(true);
            action->setChecked(true);
        }
    }
}

MRESULT insertItem(HWND hwnd, const MENUITEM* item, const char* text)
{
    auto& entries = hwnd->menu->entries;
    if (!item)
        return MRFROMLONG(ULONG(-1));
    // Item and text are both copied, so the caller may pass temporaries, as menuFromTemplate does.
    MenuData::Entry entry{*item, text ? text : ""};
    // A negative position, or one past the end, appends. With three entries, position 1 moves the
    // old second entry back, and 7 is stored at 3. The index used is returned; 0 is a valid one,
    // so a missing item reports -1.
    std::size_t at = item->iPosition < 0 || std::size_t(item->iPosition) > entries.size()
                         ? entries.size()
                         : std::size_t(item->iPosition);
    entries.insert(entries.begin() + long(at), entry);
    return MRFROMLONG(ULONG(at));
}

MRESULT itemIdAt(HWND hwnd, std::size_t at)
{
    const auto& entries = hwnd->menu->entries;
    return MRFROMLONG(at < entries.size() ? entries[at].item.id : MIT_END);
}

MRESULT queryItemText(HWND hwnd, USHORT id, std::string* text)
{
    // Submenus are always searched here, while queryItem and setItemAttribute leave that to the
    // sender.
    MenuData::Entry* entry = findEntry(hwnd, id, true);
    if (!entry || !text)
        return nullptr;
    *text = entry->text;
    // An empty text also returns 0, the same as an item not found.
    return MRFROMLONG(ULONG(entry->text.size()));
}

MRESULT queryItem(HWND hwnd, USHORT id, bool inSubmenus, MENUITEM* item)
{
    MenuData::Entry* entry = findEntry(hwnd, id, inSubmenus);
    if (!entry || !item)
        return nullptr;
    *item = entry->item;
    return MRFROMLONG(1);
}

MRESULT setItemAttribute(HWND hwnd, USHORT id, bool inSubmenus, USHORT mask, USHORT value)
{
    MenuData::Entry* entry = findEntry(hwnd, id, inSubmenus);
    if (!entry)
        return nullptr;
    // Only bits in the mask change: attribute 5 with mask 4 and value 0 becomes 1.
    entry->item.afAttribute = USHORT((entry->item.afAttribute & ~mask) | (value & mask));
    return MRFROMLONG(1);
}

}  // namespace

namespace pm {

QWidget* makeMenu(HWND hwnd, QWidget* parent, const void*)
{
    hwnd->menu = new MenuData;
    // A bare widget stands for the window; what the user sees is the QMenu that runMenu builds
    // from the entries.
    return new QWidget(parent);
}

MRESULT menuProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case MM_INSERTITEM:
            return insertItem(hwnd, static_cast<const MENUITEM*>(PVOIDFROMMP(mp1)),
                              static_cast<const char*>(mp2));
        case MM_QUERYITEMCOUNT:
            return MRFROMLONG(ULONG(hwnd->menu->entries.size()));
        case MM_ITEMIDFROMPOSITION:
            return itemIdAt(hwnd, SHORT1FROMMP(mp1));
        case MM_QUERYITEMTEXT:
            return queryItemText(hwnd, SHORT1FROMMP(mp1), static_cast<std::string*>(mp2));
        case MM_QUERYITEM:
            // The low half of the first parameter is the id; a nonzero high half extends the
            // search to submenus.
            return queryItem(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1),
                             static_cast<MENUITEM*>(mp2));
        case MM_SETITEMATTR:
            return setItemAttribute(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1), SHORT1FROMMP(mp2),
                                    SHORT2FROMMP(mp2));
        case MM_QUERYITEMATTR: {
            MenuData::Entry* entry = findEntry(hwnd, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
            // Zero means either that the bits are clear or that there is no such item.
            return MRFROMLONG(entry ? entry->item.afAttribute & SHORT1FROMMP(mp2) : 0);
        }
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

HWND menuFromTemplate(HWND parent, HWND owner, ULONG id, std::span<const MenuTemplateItem> rows)
{
    HWND menu =
        WinCreateWindow(parent, WC_MENU, "", 0, 0, 0, 0, 0, owner, nullptr, id, nullptr, nullptr);
    for (const MenuTemplateItem& row : rows) {
        MENUITEM item{SHORT(MIT_END), row.style, row.attribute, row.id, nullptr};
        // Built before the insertion, because the entry keeps a copy of the item, handle included.
        // The submenu is a child of this menu but has the same owner as the top one.
        if (row.style & MIS_SUBMENU)
            item.hwndSubMenu = menuFromTemplate(menu, owner, row.id, row.submenu);
        WinSendMsg(menu, MM_INSERTITEM, MPFROMP(&item), MPFROMP(row.text ? row.text : ""));
    }
    return menu;
}

void runMenu(HWND menu, QPoint global, QWidget* parent)
{
    if (!WinIsWindow(0, menu) || !menu->menu)
        return;
    ToolkitFloatingPoint toolkit;
    QMenu qmenu(parent);
    // Filled afresh for each showing, so attributes changed since the last one take effect.
    fill(qmenu, menu);
    // Blocks in an event loop of its own until the menu closes; null means nothing was chosen.
    QAction* chosen = qmenu.exec(global);
    if (!chosen || !chosen->data().isValid())
        return;
    qulonglong data = chosen->data().toULongLong();
    ULONG msg = (data >> 32) ? WM_SYSCOMMAND : WM_COMMAND;
    // Posted, not sent, so the owner does not handle the command inside this call.
    WinPostMsg(WinQueryWindow(menu, QW_OWNER), msg, MPFROMSHORT(USHORT(data & 0xFFFF)),
               MPFROM2SHORT(CMDSRC_MENU, 0));
}

}  // namespace pm

HWND WinLoadMenu(HWND owner, HMODULE, ULONG id)
{
    const MenuTemplate* menu = findMenu(id);
    if (!menu)
        return nullptr;
    return pm::menuFromTemplate(nullptr, owner, id, menu->items);
}

BOOL WinPopupMenu(HWND parent, HWND, HWND menu, LONG x, LONG y, LONG, ULONG)
{
    QWidget* widget = pm::widgetOf(parent);
    if (!widget || !WinIsWindow(0, menu))
        return false;
    QPoint global;
    {
        ToolkitFloatingPoint toolkit;
        // y counts upwards from the parent's bottom row: with cy 200, y 0 is Qt's row 199.
        global = widget->mapToGlobal(QPoint(int(x), int(parent->cy - 1 - y)));
    }
    pm::runMenu(menu, global, widget);
    // True says the menu was shown, even if it was dismissed without a choice.
    return true;
}
