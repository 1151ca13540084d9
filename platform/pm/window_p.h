// The layer's own record of a window and the table of window classes.
// Private to the window services.
#pragma once

#include <QWidget>
#include <string>
#include <vector>

#include "pm/pmdefs.h"
#include "pm/toolkit.h"

struct FrameData;
struct MenuData;

// A window class: its name, how the Qt widget of a window of the class is
// made (and any data of the class set up from the control data), and the
// procedure a window of the class starts with.
struct WindowClassInfo {
    PCSZ name;
    QWidget* (*makeWidget)(HWND hwnd, QWidget* parent, const void* controlData);
    PFNWP procedure;
};

struct WindowRecord {
    const WindowClassInfo* windowClass = nullptr;
    ULONG id = 0;
    ULONG style = 0;
    HWND parent = nullptr;  // null: the desktop
    HWND owner = nullptr;
    QWidget* widget = nullptr;
    std::vector<HWND> children;
    // Position and size in the parent's coordinates, from its lower-left
    // corner, y upwards.
    LONG x = 0, y = 0, cx = 0, cy = 0;
    LONG laidOutCx = 0, laidOutCy = 0;  // the size its children were placed for
    bool visible = false;
    bool destroyed = false;
    std::string text;  // code page 437
    PFNWP procedure = nullptr;
    void* user = nullptr;  // QWL_USER
    FrameData* frame = nullptr;
    MenuData* menu = nullptr;
    HAB anchor = 1;  // the anchor block of the thread it was made for
};

namespace pm {

// The class with the name; null when the layer has none.
const WindowClassInfo* findWindowClass(PCSZ name);
bool isFrame(HWND hwnd);

// Called by a widget at the boundary where a Qt event becomes a message:
// the program's floating-point environment is in force while it runs.
MRESULT sendFromToolkit(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Hands out the messages posted so far, as the window system's queue hands
// posted messages out before the input that follows them.
void deliverPostedMessages();
// The window whose procedure sent the message that the window's procedure
// is handling now; null for one the toolkit or the program sent.
HWND senderOfCurrentMessage(HWND hwnd);

// Puts the widget where the record says, flipping to Qt's top-left origin;
// after a change of size the children keep their distance from the
// lower-left corner and the window gets WM_SIZE.
void applyGeometry(HWND hwnd);
int parentHeight(HWND hwnd);
HWND frameOf(HWND hwnd);
void setHandleOf(QWidget* widget, HWND hwnd);

bool onUserInterfaceThread();

QFont defaultFont();
QColor colorOf(LONG index);

}  // namespace pm
