// Resources as a resource script lays them out: tables of rows found by
// numeric id. The program hands its script to the layer once, at its start
// (setResourceScript); the layer looks every id up in the script in force
// and knows no program of its own.
#pragma once

#include <span>

#include "pm/pmdefs.h"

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
    PCSZ windowClass;  // WC_FRAME, WC_BUTTON, ...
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

// One row of a menu template: an item (MIS_TEXT), a separator
// (MIS_SEPARATOR) or a submenu (MIS_SUBMENU, whose rows follow in
// submenu), with its attributes (MIA_DISABLED, MIA_CHECKED).
struct MenuTemplateItem {
    unsigned short id;
    const char* text;  // code page 437
    unsigned short style;
    unsigned short attribute;
    std::span<const MenuTemplateItem> submenu;
};

struct MenuTemplate {
    unsigned long id;
    std::span<const MenuTemplateItem> items;
};

struct ResourceScript {
    std::span<const StringResource> strings;
    std::span<const BitmapResource> bitmaps;
    std::span<const BitmapResource> pointers;  // icons
    std::span<const AcceleratorTable> accelerators;
    std::span<const DialogTemplate> dialogs;
    std::span<const MenuTemplate> menus;
};

// Makes the script the one every resource is looked up in. The script must
// live as long as the layer uses it; before any is set, the layer finds no
// resource.
void setResourceScript(const ResourceScript& script);
const ResourceScript& resourceScript();

// The rows of the script in force with the id; null when it has none.
const StringResource* findString(unsigned long id);
const DialogTemplate* findDialog(unsigned long id);
const MenuTemplate* findMenu(unsigned long id);
const AcceleratorTable* findAccelerators(unsigned long id);
