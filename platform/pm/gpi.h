// Graphics services on a presentation space. Coordinates run from the
// lower-left corner of the space, y upwards; a rectangle's right and top
// edges lie just outside it; a line includes both of its end points.
// Drawing is pixel-exact: no antialiasing of lines, areas or bitmaps.
#pragma once

#include "pm/pmdefs.h"

BOOL GpiSetColor(HPS hps, LONG color);
BOOL GpiMove(HPS hps, const POINTL* point);
LONG GpiLine(HPS hps, const POINTL* point);
BOOL WinFillRect(HPS hps, const RECTL* rect, LONG color);
// Draws count bytes of text (all of a NUL-terminated text when count is -1)
// in the rectangle, aligned by the DT_ flags; the rectangle is not erased.
LONG WinDrawText(HPS hps, LONG count, const char* text, RECTL* rect, LONG foreground,
                 LONG background, ULONG flags);
// Draws the whole bitmap (no source rectangle is supported) at the point
// given by destination, or stretched into the rectangle destination points
// to with DBM_STRETCH; DBM_INVERT complements every colour.
BOOL WinDrawBitmap(HPS hps, HBITMAP bitmap, const RECTL* source, const void* destination,
                   LONG foreground, LONG background, ULONG flags);

// Loads the bitmap resource with the id; null when the program has none.
HBITMAP GpiLoadBitmap(HPS hps, HMODULE module, ULONG id, LONG width, LONG height);
BOOL GpiDeleteBitmap(HBITMAP bitmap);

struct BITMAPINFOHEADER2 {
    ULONG cbFix;
    ULONG cx;
    ULONG cy;
    USHORT cPlanes;
    USHORT cBitCount;
};
BOOL GpiQueryBitmapParameters(HBITMAP bitmap, BITMAPINFOHEADER2* info);

// Draws a border along the edge of the rectangle; DB_DLGBORDER draws the
// border of a dialog frame.
BOOL WinDrawBorder(HPS hps, const RECTL* rect, LONG cx, LONG cy, LONG foreground, LONG background,
                   ULONG flags);

// The RGB value (0xRRGGBB) of a colour index of the standard colour table;
// no presentation space is needed.
LONG GpiQueryRGBColor(HPS hps, ULONG options, LONG index);
