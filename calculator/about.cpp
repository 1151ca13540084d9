/*
 * Runs a dialog box that shows nothing but a bitmap, which paint loads once and then fits the box
 * around. A click, OK, Cancel and the timer all end in the same dismissal, the click by way of an
 * OK command the box sends itself. The bitmap and the shown-before flag are globals, so they
 * outlive each box.
 */
#include "about.h"

#include "ids.h"
#include "pm/win.h"

HBITMAP logoBitmap = nullptr;
BITMAPINFOHEADER2 logoInfo = {};
HAB aboutAnchorBlock = 0;
std::int16_t aboutShownBefore = 0;

namespace {

MRESULT dismiss(HWND hwnd)
{
    WinDismissDlg(hwnd, 1);
    // Boxes that never started the timer come through here too.
    WinStopTimer(aboutAnchorBlock, hwnd, splashTimerId);
    return nullptr;
}

MRESULT paint(HWND hwnd)
{
    HPS hps = WinBeginPaint(hwnd, nullptr, nullptr);
    if (!logoBitmap) {
        // A failed load leaves the handle null, so the next paint tries again.
        logoBitmap = GpiLoadBitmap(hps, 0, logoBitmapId, 0, 0);
        if (logoBitmap)
            GpiQueryBitmapParameters(logoBitmap, &logoInfo);
    }
    SWP desktop;
    WinQueryWindowPos(HWND_DESKTOP, &desktop);
    LONG width = LONG(logoInfo.cx), height = LONG(logoInfo.cy);
    // Needs the bitmap's size from above: 400 wide on a 1024 wide desktop gives x = 312.
    WinSetWindowPos(hwnd, nullptr, (desktop.cx - width) / 2, (desktop.cy - height) / 2, width,
                    height, SWP_MOVE | SWP_SIZE);
    RECTL logo{0, 0, width, height};
    WinDrawBitmap(hps, logoBitmap, nullptr, &logo, CLR_NEUTRAL, CLR_BACKGROUND, DBM_STRETCH);
    RECTL edge;
    WinQueryWindowRect(hwnd, &edge);
    WinDrawBorder(hps, &edge, 0, 0, CLR_BACKGROUND, CLR_BACKGROUND, DB_DLGBORDER);
    WinEndPaint(hps);
    return nullptr;
}

}  // namespace

MRESULT aboutDialogProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_INITDLG:
            aboutAnchorBlock = WinQueryAnchorBlock(hwnd);
            if (aboutShownBefore)
                return WinDefDlgProc(hwnd, msg, mp1, mp2);
            // Set on opening, not on dismissal, so a box opened while the first is still up gets
            // no timer.
            aboutShownBefore = 1;
            WinStartTimer(aboutAnchorBlock, hwnd, splashTimerId, splashMilliseconds);
            return nullptr;
        case WM_PAINT:
            return paint(hwnd);
        case WM_COMMAND:
            if (SHORT1FROMMP(mp1) == DID_OK || SHORT1FROMMP(mp1) == DID_CANCEL)
                return dismiss(hwnd);
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        case WM_TIMER:
            if (SHORT1FROMMP(mp1) == splashTimerId)
                return dismiss(hwnd);
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
        case WM_BUTTON1DOWN:
            WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_OK), nullptr);
            return nullptr;
        default:
            return WinDefDlgProc(hwnd, msg, mp1, mp2);
    }
}

void splashThread()
{
    WinDlgBox(HWND_DESKTOP, HWND_DESKTOP, aboutDialogProc, 0, aboutDialogId, nullptr);
}
