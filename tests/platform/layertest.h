// The layer's own windows under the offscreen platform, with a small
// resource script of the tests' own in force: two dialogs, one with a
// container, an accelerator table and a menu with a submenu.
#pragma once

#include "pm/container.h"
#include "pm/keys.h"
#include "pm/resource.h"
#include "pm/win.h"
#include "windowtest.h"

namespace layertest {

inline constexpr unsigned long dialogId = 700;
inline constexpr unsigned long acceleratorsId = 701;
inline constexpr unsigned long menuId = 702;
inline constexpr unsigned long stringId = 703;
inline constexpr unsigned long containerDialogId = 704;

// A frame of 120 x 60 dialog units with a title bar, and two push buttons.
inline constexpr DialogItem dialogItems[] = {
    {WC_FRAME, dialogId, 10, 10, 120, 60, FS_DLGBORDER | WS_CLIPSIBLINGS, FCF_TITLEBAR, "Test"},
    {WC_BUTTON, DID_OK, 6, 4, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, "OK"},
    {WC_BUTTON, DID_CANCEL, 50, 4, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, "Cancel"},
};
// A titled frame holding a container above one push button.
inline constexpr DialogItem containerDialogItems[] = {
    {WC_FRAME, containerDialogId, 10, 10, 200, 120, FS_DLGBORDER, FCF_TITLEBAR, "Records"},
    {WC_CONTAINER, 16, 0, 20, 200, 100, WS_VISIBLE | WS_TABSTOP | CCS_SINGLESEL, 0, nullptr},
    {WC_BUTTON, DID_OK, 6, 4, 40, 14, WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, "OK"},
};
inline constexpr DialogTemplate dialogs[] = {{dialogId, dialogItems},
                                             {containerDialogId, containerDialogItems}};

inline constexpr AcceleratorEntry acceleratorEntries[] = {
    {AF_VIRTUALKEY, VK_F1, 316},
    {AF_CHAR, 'q', 317},
};
inline constexpr AcceleratorTable accelerators[] = {{acceleratorsId, acceleratorEntries}};

// add, a submenu edit of two items, delete, a separator, a checkable item.
inline constexpr MenuTemplateItem editRows[] = {
    {65, "first", MIS_TEXT, 0, {}},
    {66, "second", MIS_TEXT, 0, {}},
};
inline constexpr MenuTemplateItem menuRows[] = {
    {63, "add", MIS_TEXT, 0, {}},    {99, "edit", MIS_SUBMENU, 0, editRows},
    {64, "delete", MIS_TEXT, 0, {}}, {0xFFFF, nullptr, MIS_SEPARATOR, MIA_DISABLED, {}},
    {69, "filter", MIS_TEXT, 0, {}},
};
inline constexpr MenuTemplate menus[] = {{menuId, menuRows}};

inline constexpr StringResource strings[] = {{stringId, "3\xFB"}};

inline constexpr ResourceScript script{strings, {}, {}, accelerators, dialogs, menus};

inline const bool scriptInForce = (setResourceScript(script), true);

}  // namespace layertest
