// Window services: messages, window texts, positions, focus, system values.
// Positions are those of the window system: from the lower-left corner of
// the parent (of the desktop for a frame), y upwards.
#pragma once

#include <string>

#include "pm/pmdefs.h"

// Delivers a message at once: first to the handlers attached to the window,
// the most recently attached first, stopping at the first that handles it,
// then to the window's own procedure. A destroyed window answers 0.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Queues a message for the window; it is delivered by the message loop.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// The default processing of the window's class, what the window does with a
// message that none of its handlers took.
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

HWND WinWindowFromID(HWND parent, ULONG id);
BOOL WinSetWindowText(HWND hwnd, const char* text);
// The window's text, in code page 437.
std::string WinQueryWindowText(HWND hwnd);
BOOL WinShowWindow(HWND hwnd, BOOL show);
BOOL WinIsWindowVisible(HWND hwnd);
BOOL WinSetFocus(HWND desktop, HWND hwnd);
HWND WinQueryFocus(HWND desktop);
BOOL WinSetWindowPos(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, SWP* swp);
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
BOOL WinDestroyWindow(HWND hwnd);
LONG WinQuerySysValue(HWND desktop, LONG value);
HAB WinQueryAnchorBlock(HWND hwnd);
BOOL WinAlarm(HWND desktop, ULONG style);

// How many alarms of each style have sounded in this process; the beeps of
// the window system cannot be heard by a test.
unsigned long alarmCount(ULONG style);

// Creates a window of the layer's class with the text, style (WS_*, BS_*),
// position and size, owner and id given. Control data and presentation
// parameters are not supported and must be null.
HWND WinCreateWindow(HWND parent, WindowClass windowClass, const char* text, ULONG style, LONG x,
                     LONG y, LONG cx, LONG cy, HWND owner, HWND behind, ULONG id, void* controlData,
                     void* presentationParameters);
inline constexpr WindowClass WC_BUTTON = WindowClass::button;
inline constexpr WindowClass WC_ENTRYFIELD = WindowClass::entryField;
inline constexpr WindowClass WC_STATIC = WindowClass::staticBitmap;
inline constexpr WindowClass WC_FRAME = WindowClass::frame;

// Dialogs. WinDlgBox makes the dialog of the template with the id, hands it
// WM_INITDLG and runs it until WinDismissDlg, then destroys it and returns
// the result. On the user-interface thread it is modal for its owner's
// frame. Asked for by another thread, it is made and run on the
// user-interface thread, not modal and without taking the keyboard, while
// the asking thread waits.
ULONG WinDlgBox(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG id,
                void* createParameters);
MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinDismissDlg(HWND hwnd, ULONG result);

// Timers deliver WM_TIMER with their id to the window.
ULONG WinStartTimer(HAB hab, HWND hwnd, ULONG id, ULONG milliseconds);
BOOL WinStopTimer(HAB hab, HWND hwnd, ULONG id);
// The period of a running timer in milliseconds; 0 when it does not run.
ULONG timerPeriod(HWND hwnd, ULONG id);

// The presentation space of the window's paint in progress; null outside one.
HPS WinBeginPaint(HWND hwnd, HPS hps, RECTL* update);
BOOL WinEndPaint(HPS hps);

// The anchor block of the calling thread: 1 on the user-interface thread,
// another once a thread has initialised the window services.
HAB WinInitialize(ULONG options);
BOOL WinTerminate(HAB hab);
