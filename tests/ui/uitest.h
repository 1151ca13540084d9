// The program's windows under the offscreen platform: the layer's window
// helpers, with the program's resource script handed to the layer as the
// program's entry hands it.
#pragma once

#include "resources.h"
#include "windowtest.h"

namespace uitest {

inline const bool programResourcesInForce = (setResourceScript(programResources()), true);

}  // namespace uitest
