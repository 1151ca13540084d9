// Dialog templates.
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

const DialogTemplate dialogTemplates[] = {{257, aboutBox}};

}  // namespace

const std::span<const DialogTemplate> dialogResources(dialogTemplates);
