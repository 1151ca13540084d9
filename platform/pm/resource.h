// The program's resources as the resource script lays them out: tables of
// rows found by numeric id. The program's resources/ folder defines
// programResources(); the layer looks every id up there.
#pragma once

#include <span>

struct StringResource {
    unsigned long id;
    const char* text;  // code page 437
};

// A bitmap in XPM form: the lines of an XPM image, as an XPM file declares
// them.
struct BitmapResource {
    unsigned long id;
    const char* const* xpm;
};

struct ResourceScript {
    std::span<const StringResource> strings;
    std::span<const BitmapResource> bitmaps;
    std::span<const BitmapResource> pointers;  // icons
};

const ResourceScript& programResources();
