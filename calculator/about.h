// The About box: the product logo alone, centred on the desktop. Shown for
// ten seconds on a thread of its own at start-up, and from the system menu.
#pragma once

#include <cstdint>

#include "pm/gpi.h"
#include "pm/pmdefs.h"

MRESULT aboutDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// The body of the start-up splash thread.
void splashThread();

// Shared by both showings: the logo, loaded at the first paint and kept;
// the anchor block of the box initialised last; whether a box was shown
// before, since only the first gets the timer.
extern HBITMAP logoBitmap;
extern BITMAPINFOHEADER2 logoInfo;
extern HAB aboutAnchorBlock;
extern std::int16_t aboutShownBefore;

inline constexpr ULONG splashTimerId = 16000;
inline constexpr ULONG splashMilliseconds = 10000;
inline constexpr ULONG logoBitmapId = 27527;
