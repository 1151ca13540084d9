// Types, messages, styles and flags of the window and graphics services.
// Where the program relies on a value (WM_CONTROL, BN_PAINT, BDS_HILITED,
// the colour indices, the text and bitmap flags, the button styles), it is
// that value; the others are the layer's own.
#pragma once

#include <cstdint>

struct WindowRecord;
struct PresentationSpace;
struct BitmapRecord;
struct AcceleratorTable;

using HWND = WindowRecord*;
using HPS = PresentationSpace*;
using HBITMAP = BitmapRecord*;
using HAB = unsigned long;
using HMODULE = unsigned long;
using HACCEL = const AcceleratorTable*;
// A window class is named by a text; the layer's own classes by "#n".
using PCSZ = const char*;

using ULONG = unsigned long;
using LONG = long;
using USHORT = unsigned short;
using SHORT = short;
using UCHAR = unsigned char;
using BOOL = unsigned long;

using MPARAM = void*;
using MRESULT = void*;

inline constexpr HWND HWND_DESKTOP = nullptr;

// Message parameters carry either a pointer or up to two 16-bit numbers.
inline MPARAM MPFROMLONG(ULONG value)
{
    return reinterpret_cast<MPARAM>(std::uintptr_t(value));
}
inline MPARAM MPFROMSHORT(USHORT value)
{
    return MPFROMLONG(value);
}
inline MPARAM MPFROM2SHORT(USHORT low, USHORT high)
{
    return MPFROMLONG(ULONG(low) | ULONG(high) << 16);
}
inline MPARAM MPFROMP(const void* pointer)
{
    return const_cast<void*>(pointer);
}
inline ULONG LONGFROMMP(MPARAM mp)
{
    return ULONG(reinterpret_cast<std::uintptr_t>(mp) & 0xFFFFFFFFu);
}
inline USHORT SHORT1FROMMP(MPARAM mp)
{
    return USHORT(LONGFROMMP(mp) & 0xFFFF);
}
inline USHORT SHORT2FROMMP(MPARAM mp)
{
    return USHORT(LONGFROMMP(mp) >> 16);
}
inline void* PVOIDFROMMP(MPARAM mp)
{
    return mp;
}
inline MRESULT MRFROMLONG(ULONG value)
{
    return MPFROMLONG(value);
}
inline ULONG LONGFROMMR(MRESULT mr)
{
    return LONGFROMMP(mr);
}

// Messages.
inline constexpr ULONG WM_NULL = 0x0000;
inline constexpr ULONG WM_CREATE = 0x0001;  // mp1: the control data
inline constexpr ULONG WM_DESTROY = 0x0002;
inline constexpr ULONG WM_SIZE = 0x0007;
inline constexpr ULONG WM_SETWINDOWPARAMS = 0x000B;    // mp1: the new text
inline constexpr ULONG WM_QUERYWINDOWPARAMS = 0x000C;  // mp1: a std::string to fill
inline constexpr ULONG WM_COMMAND = 0x0020;
inline constexpr ULONG WM_SYSCOMMAND = 0x0021;
inline constexpr ULONG WM_PAINT = 0x0023;
inline constexpr ULONG WM_CLOSE = 0x0029;
inline constexpr ULONG WM_CONTROL = 0x0030;
inline constexpr ULONG WM_BUTTON1DOWN = 0x0071;
inline constexpr ULONG WM_CHAR = 0x007A;
inline constexpr ULONG WM_TIMER = 0x0024;
inline constexpr ULONG WM_INITDLG = 0x003B;
inline constexpr ULONG WM_PRESPARAMCHANGED = 0x0075;  // mp1: PP_*, mp2: the value
inline constexpr ULONG EM_QUERYSEL = 0x0142;
inline constexpr ULONG EM_SETSEL = 0x0143;
inline constexpr ULONG EM_SETTEXTLIMIT = 0x0144;
inline constexpr ULONG EM_QUERYTEXTLIMIT = 0x0149;
inline constexpr ULONG EM_SETALIGNMENT = 0x014E;  // mp1: ES_LEFT, ES_CENTER or ES_RIGHT
inline constexpr ULONG EM_QUERYALIGNMENT = 0x014F;
inline constexpr ULONG EM_CUT = 0x0145;
inline constexpr ULONG EM_COPY = 0x0146;
inline constexpr ULONG EM_PASTE = 0x0148;
inline constexpr ULONG EM_SETINSERTMODE = 0x014C;
inline constexpr ULONG HM_QUERY_KEYS_HELP = 0x022C;
inline constexpr ULONG HM_KEYS_HELP = 0x022D;
inline constexpr ULONG SM_SETHANDLE = 0x0100;  // mp1: the HBITMAP a static shows

// Menus: a menu window holds items; the items of a submenu are in the
// submenu's own menu window. An item is named by mp1 as (id, whether the
// submenus are searched too); MM_QUERYITEMTEXT always searches them.
inline constexpr ULONG MM_INSERTITEM = 0x0180;  // mp1: const MENUITEM*, mp2: the text
inline constexpr ULONG MM_QUERYITEMCOUNT = 0x0184;
inline constexpr ULONG MM_ITEMIDFROMPOSITION = 0x0190;  // mp1: position from 0
inline constexpr ULONG MM_QUERYITEMTEXT = 0x018B;       // mp1: id, mp2: std::string*
inline constexpr ULONG MM_SETITEMATTR = 0x0192;         // mp1: id, mp2: (mask, value)
inline constexpr ULONG MM_QUERYITEMATTR = 0x0193;       // mp1: id, mp2: mask
inline constexpr ULONG MM_QUERYITEM = 0x0182;           // mp1: id, mp2: MENUITEM*

// The frame's own messages: its client and the windows in its title bar.
inline constexpr ULONG WM_FRAMESETCLIENT = 0x0F00;  // mp1: the client
inline constexpr ULONG WM_FRAMEQUERYCLIENT = 0x0F01;
inline constexpr ULONG WM_FRAMEADDEXTENSION = 0x0F02;  // mp1: const FRAMEEXTENSION*

// Sources of WM_COMMAND (low 16 bits of the second parameter).
inline constexpr USHORT CMDSRC_PUSHBUTTON = 1;
inline constexpr USHORT CMDSRC_MENU = 2;
inline constexpr USHORT CMDSRC_ACCELERATOR = 3;
inline constexpr USHORT CMDSRC_OTHER = 0;

// System commands.
inline constexpr USHORT SC_RESTORE = 0x8008;
inline constexpr USHORT SC_MOVE = 0x8001;
inline constexpr USHORT SC_MINIMIZE = 0x8002;
inline constexpr USHORT SC_CLOSE = 0x8004;
inline constexpr USHORT SC_SYSMENU = 0x8007;

// Dialog results and the ids of the standard dialog buttons.
inline constexpr USHORT DID_OK = 1;
inline constexpr USHORT DID_CANCEL = 2;

// Accelerator flags: what an accelerator entry matches.
inline constexpr USHORT AF_CHAR = 0x0001;
inline constexpr USHORT AF_VIRTUALKEY = 0x0002;
inline constexpr USHORT AF_SHIFT = 0x0008;
inline constexpr USHORT AF_CONTROL = 0x0010;
inline constexpr USHORT AF_ALT = 0x0020;

// Window styles.
inline constexpr ULONG WS_VISIBLE = 0x80000000;
inline constexpr ULONG WS_MINIMIZED = 0x01000000;
inline constexpr ULONG WS_MAXIMIZED = 0x00800000;
inline constexpr ULONG WS_GROUP = 0x00010000;
inline constexpr ULONG WS_TABSTOP = 0x00020000;
inline constexpr ULONG WS_CLIPSIBLINGS = 0x10000000;
inline constexpr ULONG WS_SAVEBITS = 0x04000000;

// Button styles, states and notifications.
inline constexpr ULONG BS_PUSHBUTTON = 0;
inline constexpr ULONG BS_USERBUTTON = 7;
inline constexpr ULONG BS_NOPOINTERFOCUS = 0x0800;
inline constexpr ULONG BS_DEFAULT = 0x0400;
inline constexpr USHORT BN_CLICKED = 1;
inline constexpr USHORT BN_PAINT = 3;
inline constexpr ULONG BDS_HILITED = 0x0100;

// Frame creation flags and frame styles.
inline constexpr ULONG FCF_TITLEBAR = 0x00000001;
inline constexpr ULONG FCF_SYSMENU = 0x00000002;
inline constexpr ULONG FCF_MINBUTTON = 0x00000010;
inline constexpr ULONG FCF_MAXBUTTON = 0x00000020;
inline constexpr ULONG FCF_HORZSCROLL = 0x00000080;
inline constexpr ULONG FCF_AUTOICON = 0x40000000;
inline constexpr ULONG FS_ICON = 0x00000001;
inline constexpr ULONG FS_ACCELTABLE = 0x00000002;
inline constexpr ULONG FS_TASKLIST = 0x00000008;
inline constexpr ULONG FS_DLGBORDER = 0x00000080;

// Colour indices of the standard colour table.
inline constexpr LONG CLR_WHITE = -2;
inline constexpr LONG CLR_BLACK = -1;
inline constexpr LONG CLR_BACKGROUND = 0;
inline constexpr LONG CLR_BLUE = 1;
inline constexpr LONG CLR_RED = 2;
inline constexpr LONG CLR_PINK = 3;
inline constexpr LONG CLR_GREEN = 4;
inline constexpr LONG CLR_CYAN = 5;
inline constexpr LONG CLR_YELLOW = 6;
inline constexpr LONG CLR_NEUTRAL = 7;
inline constexpr LONG CLR_DARKGRAY = 8;
inline constexpr LONG CLR_DARKBLUE = 9;
inline constexpr LONG CLR_DARKRED = 10;
inline constexpr LONG CLR_DARKPINK = 11;
inline constexpr LONG CLR_DARKGREEN = 12;
inline constexpr LONG CLR_DARKCYAN = 13;
inline constexpr LONG CLR_BROWN = 14;
inline constexpr LONG CLR_PALEGRAY = 15;

// Text and bitmap drawing flags.
inline constexpr ULONG DT_LEFT = 0x0000;
inline constexpr ULONG DT_CENTER = 0x0100;
inline constexpr ULONG DT_RIGHT = 0x0200;
inline constexpr ULONG DT_VCENTER = 0x0400;
inline constexpr ULONG DBM_NORMAL = 0;
inline constexpr ULONG DBM_INVERT = 1;
inline constexpr ULONG DBM_STRETCH = 4;
inline constexpr ULONG DB_DLGBORDER = 0x0200;

// Window positioning.
inline constexpr ULONG SWP_SIZE = 0x0001;
inline constexpr ULONG SWP_MOVE = 0x0002;
inline constexpr ULONG SWP_SHOW = 0x0008;
inline constexpr ULONG SWP_HIDE = 0x0010;
inline constexpr ULONG SWP_NOADJUST = 0x0040;

// Window words.
inline constexpr LONG QWL_USER = 0;  // a pointer for the window's user
inline constexpr LONG QWL_STYLE = -2;
inline constexpr LONG QWS_XRESTORE = -10;
inline constexpr LONG QWS_YRESTORE = -11;
inline constexpr LONG QWS_CXRESTORE = -12;
inline constexpr LONG QWS_CYRESTORE = -13;

// System values.
inline constexpr LONG SV_CXSCREEN = 20;
inline constexpr LONG SV_CYSCREEN = 21;
inline constexpr LONG SV_CYTITLEBAR = 30;
inline constexpr LONG SV_CXDLGFRAME = 31;
inline constexpr LONG SV_CYDLGFRAME = 32;

// Alarms.
inline constexpr ULONG WA_WARNING = 0;
inline constexpr ULONG WA_NOTE = 1;
inline constexpr ULONG WA_ERROR = 2;

// Menu item styles and attributes.
inline constexpr USHORT MIS_TEXT = 0x0001;
inline constexpr USHORT MIS_SEPARATOR = 0x0004;
inline constexpr USHORT MIS_SUBMENU = 0x0010;
inline constexpr USHORT MIS_SYSCOMMAND = 0x0040;
inline constexpr USHORT MIA_CHECKED = 0x2000;
inline constexpr USHORT MIA_DISABLED = 0x4000;
inline constexpr USHORT MIT_END = 0xFFFF;  // MM_INSERTITEM's position: after the last

// Entry-field alignments.
inline constexpr ULONG ES_LEFT = 0;
inline constexpr ULONG ES_CENTER = 1;
inline constexpr ULONG ES_RIGHT = 2;

// Presentation parameters.
inline constexpr ULONG PP_BACKGROUNDCOLOR = 2;  // the value: 0xRRGGBB

// Ids of the frame's own windows.
inline constexpr ULONG FID_SYSMENU = 0x8002;

// Message box styles.
inline constexpr ULONG MB_OK = 0x0000;
inline constexpr ULONG MB_WARNING = 0x0020;
inline constexpr ULONG MB_ERROR = 0x0040;

struct POINTL {
    LONG x;
    LONG y;
};

// A rectangle whose right and top edges lie just outside it.
struct RECTL {
    LONG xLeft;
    LONG yBottom;
    LONG xRight;
    LONG yTop;
};

struct SWP {
    ULONG fl;
    LONG cy;
    LONG cx;
    LONG y;
    LONG x;
    HWND hwndInsertBehind;
    HWND hwnd;
};

// Passed with WM_CONTROL/BN_PAINT to the owner of an owner-drawn button.
struct USERBUTTON {
    HWND hwnd;
    HPS hps;
    ULONG fsState;
    ULONG fsStateOld;
};

// A window or dialog procedure: what a window does with its messages.
using PFNWP = MRESULT (*)(HWND, ULONG, MPARAM, MPARAM);

// The control data of a frame: its frame creation flags (FCF_*) and the id
// of its resources (icon, accelerator table).
struct FRAMECDATA {
    USHORT cb;
    ULONG flCreateFlags;
    HMODULE hmodResources;
    USHORT idResources;
};

// A window placed in a frame's title bar, left or right of the title text,
// with a thin line between it and the text or not.
struct FRAMEEXTENSION {
    HWND hwnd;
    BOOL left;
    LONG width;
    BOOL separator;
};

// One item of a menu window; the text goes with MM_INSERTITEM.
struct MENUITEM {
    SHORT iPosition;
    USHORT afStyle;
    USHORT afAttribute;
    USHORT id;
    HWND hwndSubMenu;
};
