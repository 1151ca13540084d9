// Menu windows: the items a menu holds, and how it is shown. Private to the
// window services.
#pragma once

#include <QPoint>
#include <span>
#include <string>
#include <vector>

#include "pm/resource.h"
#include "pm/window_p.h"

struct MenuData {
    struct Entry {
        MENUITEM item;
        std::string text;  // code page 437
    };
    std::vector<Entry> entries;
};

namespace pm {

// Makes a menu window with the id, a child of the parent (the desktop for
// null) owned by the owner, from the rows of a menu template, a menu window
// of its own for each submenu. The system menu and the pop-up menus are
// built alike by it.
HWND menuFromTemplate(HWND parent, HWND owner, ULONG id, std::span<const MenuTemplateItem> rows);
// Shows the menu at a point of the screen (Qt's coordinates) and sends the
// command chosen to the menu's owner: WM_SYSCOMMAND for an item of style
// MIS_SYSCOMMAND, WM_COMMAND for every other one.
void runMenu(HWND menu, QPoint global, QWidget* parent);

}  // namespace pm
