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

// One entry of an accelerator table: a key (a character, or a virtual key
// with AF_VIRTUALKEY) with the modifiers AF_SHIFT, AF_CONTROL and AF_ALT,
// all of which must match, and the command it sends.
struct AcceleratorEntry {
    unsigned short flags;
    unsigned short key;
    unsigned short command;
};

struct AcceleratorTable {
    unsigned long id;
    std::span<const AcceleratorEntry> entries;
};

// One window of a dialog template; positions and sizes in dialog units.
struct DialogItem {
    int windowClass;  // a WindowClass
    unsigned long id;
    long x, y, cx, cy;
    unsigned long style;
    unsigned long frameFlags;  // frames only
    const char* text;
};

// The frame first, then its children.
struct DialogTemplate {
    unsigned long id;
    std::span<const DialogItem> items;
};

struct ResourceScript {
    std::span<const StringResource> strings;
    std::span<const BitmapResource> bitmaps;
    std::span<const BitmapResource> pointers;  // icons
    std::span<const AcceleratorTable> accelerators;
    std::span<const DialogTemplate> dialogs;
};

const ResourceScript& programResources();
