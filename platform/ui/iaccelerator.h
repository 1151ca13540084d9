// Accelerator tables of the class library.
#pragma once

#include "pm/pmdefs.h"

class IResourceId;
class IWindow;

// Loads the accelerator table with the id from the resources and makes it
// the table of the frame: its keys become the table's commands at the frame.
// A missing table throws IAccessError.
class IAccelerator {
public:
    IAccelerator(const IResourceId& tableId, IWindow* frame);
    HACCEL handle() const { return table_; }

private:
    HACCEL table_;
};
