// Window services: handles, window procedures, messages, window texts and
// words, positions, focus, dialogs, menus, accelerators, timers and system
// values. Positions are those of the window system: from the lower-left
// corner of the parent (of the desktop for a frame), y upwards.
#pragma once

#include <string>

#include "pm/pmdefs.h"

// The layer's window classes.
inline constexpr PCSZ WC_FRAME = "#1";
inline constexpr PCSZ WC_BUTTON = "#3";
inline constexpr PCSZ WC_MENU = "#4";
inline constexpr PCSZ WC_STATIC = "#5";
inline constexpr PCSZ WC_ENTRYFIELD = "#6";
inline constexpr PCSZ WC_CANVAS = "#canvas";  // a plain area that holds other windows

// Delivers a message at once to the window's procedure. A destroyed window
// answers 0.
MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Queues a message for the window; it is delivered by the message loop.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// What every window does with a message its class leaves alone: window texts
// are kept in the window's record, every other message answers 0.
MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Makes the procedure the window's procedure and returns the one it had,
// which the new procedure calls for what it leaves alone.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP procedure);

// The window words: QWL_USER holds a pointer for whoever made the window.
BOOL WinSetWindowPtr(HWND hwnd, LONG index, void* pointer);
void* WinQueryWindowPtr(HWND hwnd, LONG index);

// Whether the handle names a window that has not been destroyed.
BOOL WinIsWindow(HAB hab, HWND hwnd);

HWND WinWindowFromID(HWND parent, ULONG id);
// The window's id (QWS_ID) as its template or creator gave it.
ULONG WinQueryWindowId(HWND hwnd);
// QW_PARENT or QW_OWNER of the window (null for the desktop), its first
// child (QW_TOP) or its next sibling (QW_NEXT), children in the order they
// were made; null when there is none.
inline constexpr LONG QW_NEXT = 0;
inline constexpr LONG QW_TOP = 2;
inline constexpr LONG QW_OWNER = 4;
inline constexpr LONG QW_PARENT = 5;
HWND WinQueryWindow(HWND hwnd, LONG relation);
BOOL WinSetWindowText(HWND hwnd, const char* text);
// The window's text, in code page 437.
std::string WinQueryWindowText(HWND hwnd);
BOOL WinShowWindow(HWND hwnd, BOOL show);
BOOL WinIsWindowVisible(HWND hwnd);
// Switches the window's drawing off and on again; switched on, it and its
// children are drawn anew.
BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable);
BOOL WinIsWindowUpdateEnabled(HWND hwnd);
BOOL WinSetFocus(HWND desktop, HWND hwnd);
HWND WinQueryFocus(HWND desktop);
BOOL WinSetWindowPos(HWND hwnd, HWND behind, LONG x, LONG y, LONG cx, LONG cy, ULONG fl);
BOOL WinQueryWindowPos(HWND hwnd, SWP* swp);
BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect);
ULONG WinQueryWindowULong(HWND hwnd, LONG index);
USHORT WinQueryWindowUShort(HWND hwnd, LONG index);
// Sends WM_DESTROY to the window and then to each of its children, and
// destroys them; their handles then name windows that answer nothing.
BOOL WinDestroyWindow(HWND hwnd);
LONG WinQuerySysValue(HWND desktop, LONG value);
HAB WinQueryAnchorBlock(HWND hwnd);
BOOL WinAlarm(HWND desktop, ULONG style);
// A presentation parameter (PP_BACKGROUNDCOLOR) of the window, carried out
// by its procedure (WM_PRESPARAMCHANGED).
BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG value);

// The frame rectangle that holds a client rectangle (clientToFrame true),
// or the client rectangle inside a frame rectangle. Without a frame, those
// of a frame with a dialog border and a title bar.
BOOL WinCalcFrameRect(HWND frame, RECTL* rect, BOOL clientToFrame);

// How many alarms of each style have sounded in this process; the beeps of
// the window system cannot be heard by a test.
unsigned long alarmCount(ULONG style);

// Creates a window of a class with the text, style (WS_*, BS_*, FS_*),
// position and size, owner and id given. A frame takes a FRAMECDATA as its
// control data; presentation parameters are not supported and must be null.
// Null for a class the layer does not have.
HWND WinCreateWindow(HWND parent, PCSZ windowClass, const char* text, ULONG style, LONG x, LONG y,
                     LONG cx, LONG cy, HWND owner, HWND behind, ULONG id, void* controlData,
                     void* presentationParameters);

// Dialogs, in steps: WinLoadDlg makes the dialog of the template with the
// id, invisible, with the procedure as its dialog procedure, and hands it
// WM_INITDLG; WinProcessDlg shows it modally for its owner's frame and runs
// it until WinDismissDlg, which hides it; WinDestroyWindow destroys it.
// A dialog can be processed again after it was dismissed. These steps are
// for the user-interface thread; another thread asks with WinDlgBox.
HWND WinLoadDlg(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG id,
                void* createParameters);
ULONG WinProcessDlg(HWND hwnd);
// WinLoadDlg, WinProcessDlg and WinDestroyWindow in one. Asked for by
// another thread than the user-interface thread, the dialog is made and run
// on the user-interface thread, not modal and without taking the keyboard,
// while the asking thread waits.
ULONG WinDlgBox(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG id,
                void* createParameters);
MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
BOOL WinDismissDlg(HWND hwnd, ULONG result);

// Menus. WinLoadMenu makes a menu window, owned by the owner, from the
// menu template with the id; WinPopupMenu shows a menu at the point (in the
// parent's coordinates) and sends the command chosen to the menu's owner
// (WM_SYSCOMMAND for an item of style MIS_SYSCOMMAND, else WM_COMMAND).
HWND WinLoadMenu(HWND owner, HMODULE module, ULONG id);
BOOL WinPopupMenu(HWND parent, HWND owner, HWND menu, LONG x, LONG y, LONG item, ULONG options);

// Accelerator tables: the frame's table turns keys into commands before
// they reach the window with the focus.
HACCEL WinLoadAccelTable(HAB hab, HMODULE module, ULONG id);
BOOL WinSetAccelTable(HAB hab, HACCEL accel, HWND frame);
HACCEL WinQueryAccelTable(HAB hab, HWND frame);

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

// The message loop of the user-interface thread: runs until a frame that
// nothing else handles is closed.
void WinRunMessageLoop();

// The size of a single line of text (code page 437) in the window's font,
// in the layer's default font without a window.
BOOL WinQueryTextSize(HWND hwnd, const char* text, LONG* cx, LONG* cy);

// A message box with the text (code page 437) and the MB_ style given,
// modal, captioned with the caption or, without one, with the title of the
// owner's frame. Answers MBID_OK or MBID_CANCEL.
inline constexpr ULONG MBID_OK = 1;
inline constexpr ULONG MBID_CANCEL = 2;
ULONG WinMessageBox(HWND parent, HWND owner, const char* text, const char* caption, ULONG id,
                    ULONG style);
