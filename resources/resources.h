// The program's resource script, which its entry hands to the layer.
#pragma once

#include "pm/resource.h"

const ResourceScript& programResources();
