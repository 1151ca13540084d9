// Dialog templates.
#include "ids.h"
#include "pm/container.h"
#include "pm/win.h"
#include "tables.h"

namespace {

// 257: the About box, a border around the logo without title bar or visible
// controls; the button without a size is the default button Enter presses.
const DialogItem aboutBox[] = {
    {WC_FRAME, 0, 32, 32, 250, 180, FS_DLGBORDER | WS_SAVEBITS | WS_CLIPSIBLINGS, FCF_HORZSCROLL,
     ""},
    {WC_BUTTON, DID_OK, 0, 0, 0, 0, BS_PUSHBUTTON | BS_DEFAULT | WS_GROUP | WS_TABSTOP | WS_VISIBLE,
     0, "OK"},
};

// 999: the Equations dialog, the container of the equations above three
// push buttons, none of them the default; it has a title bar and is shown
// only when asked.
constexpr unsigned long pushButton = WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON;
const DialogItem equationsDialog[] = {
    {WC_FRAME, equationsDialogId, 74, 18, 220, 150, WS_CLIPSIBLINGS | WS_SAVEBITS | FS_DLGBORDER,
     FCF_TITLEBAR, "Equations"},
    {WC_CONTAINER, equationContainerId, 0, 22, 220, 128,
     WS_VISIBLE | WS_GROUP | WS_TABSTOP | CCS_SINGLESEL, 0, nullptr},
    {WC_BUTTON, equationsOkId, 6, 4, 40, 14, pushButton, 0, "OK"},
    {WC_BUTTON, equationsSaveId, 49, 4, 40, 14, pushButton, 0, "Save"},
    {WC_BUTTON, equationsCancelId, 92, 4, 40, 14, pushButton, 0, "Cancel"},
};

const DialogTemplate dialogTemplates[] = {{aboutDialogId, aboutBox},
                                          {equationsDialogId, equationsDialog}};

}  // namespace

const std::span<const DialogTemplate> dialogResources(dialogTemplates);
