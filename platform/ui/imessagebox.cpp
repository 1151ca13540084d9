#include "ui/imessagebox.h"

#include "pm/win.h"

IMessageBox& IMessageBox::setTitle(const char* title)
{
    title_ = IString(title);
    hasTitle_ = true;
    return *this;
}

IMessageBox::Response IMessageBox::show(const char* text, unsigned long style)
{
    // Without a title of its own the box takes its owner's.
    ULONG response = WinMessageBox(HWND_DESKTOP, owner_ ? owner_->handle() : nullptr, text,
                                   hasTitle_ ? title_.data() : nullptr, 0, style);
    return response == MBID_OK ? ok : cancel;
}
