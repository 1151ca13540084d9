/*
 * Loads an accelerator table by its resource id, throws when there is none, and attaches it to the
 * frame, if given.
 */
#include "ui/iaccelerator.h"

#include <string>

#include "pm/win.h"
#include "ui/icontrols.h"
#include "ui/iexception.h"

IAccelerator::IAccelerator(const IResourceId& tableId, IWindow* frame)
    : table_(WinLoadAccelTable(0, 0, tableId.id()))
{
    if (!table_)
        throw IAccessError("accelerator table " + std::to_string(tableId.id()) + " not found");
    if (frame)
        WinSetAccelTable(0, table_, frame->handle());
}
