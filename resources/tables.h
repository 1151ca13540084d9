// The tables of the program's resource script, one file each.
#pragma once

#include <span>

#include "pm/resource.h"

extern const std::span<const StringResource> stringResources;         // strings.cpp
extern const std::span<const BitmapResource> bitmapResources;         // bitmaps.cpp
extern const std::span<const BitmapResource> pointerResources;        // bitmaps.cpp
extern const std::span<const AcceleratorTable> acceleratorResources;  // accelerators.cpp
extern const std::span<const DialogTemplate> dialogResources;         // dialogs.cpp
extern const std::span<const MenuTemplate> menuResources;             // menus.cpp
