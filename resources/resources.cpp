/*
 * Joins the separate resource tables into one script.
 */
#include "resources.h"
#include "tables.h"

const ResourceScript& programResources()
{
    // Initialised once, so every call returns the same object.
    static const ResourceScript script{stringResources,      bitmapResources, pointerResources,
                                       acceleratorResources, dialogResources, menuResources};
    return script;
}
