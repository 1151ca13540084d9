/*
 * Binds an object to an existing edit window, refusing a null handle.
 */
#include "ui/imle.h"

#include "ui/iexception.h"

IMultiLineEdit::IMultiLineEdit(HWND handle)
{
    if (!handle)
        throw IAccessError("no multi-line edit window");
    startHandlingEventsFor(handle);
}

IMultiLineEdit::~IMultiLineEdit() = default;
