#include "ui/imessagebox.h"

#include "pm/win.h"

IMessageBox::Response IMessageBox::show(const char* text, unsigned long style)
{
    // The box has no title of its own: it takes its owner's.
    ULONG response =
        WinMessageBox(HWND_DESKTOP, owner_ ? owner_->handle() : nullptr, text, nullptr, 0, style);
    return response == MBID_OK ? ok : cancel;
}
