// The layer's own record of a window, and the Qt widgets behind the window
// classes. Private to the layer.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>
#include <string>
#include <vector>

#include "pm/pmdefs.h"

class IWindow;
struct FrameData;

struct WindowRecord {
    WindowClass windowClass = WindowClass::canvas;
    ULONG id = 0;
    ULONG style = 0;
    HWND parent = nullptr;  // null: the desktop
    HWND owner = nullptr;
    QWidget* widget = nullptr;
    IWindow* object = nullptr;
    std::vector<HWND> children;
    // Position and size in the parent's coordinates, from its lower-left
    // corner, y upwards.
    LONG x = 0, y = 0, cx = 0, cy = 0;
    LONG laidOutCx = 0, laidOutCy = 0;  // the size its children were placed for
    bool visible = false;
    bool destroyed = false;
    std::string text;  // code page 437
    FrameData* frame = nullptr;
    PFNWP procedure = nullptr;  // a dialog's procedure; null: the class's own
    HAB anchor = 1;             // the anchor block of the thread it was made for
};

namespace pm {

// Creates a window of one of the layer's classes; its Qt widget is made at
// once, hidden unless the style holds WS_VISIBLE.
HWND createWindow(WindowClass windowClass, HWND parent, HWND owner, ULONG id, ULONG style,
                  const char* text);

// Called by a widget at the boundary where a Qt event becomes a message:
// the program's floating-point environment is in force while it runs.
MRESULT sendFromToolkit(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Puts the widget where the record says, flipping to Qt's top-left origin.
void applyGeometry(HWND hwnd);
// After a widget's size changed: its children keep their distance from its
// lower-left corner.
void placeChildren(HWND hwnd);
int parentHeight(HWND hwnd);
HWND frameOf(HWND hwnd);
QWidget* widgetOf(HWND hwnd);
HWND handleOf(const QWidget* widget);

// The Qt application, made when the first window is.
void ensureApplication();

// The default procedures of the window classes.
MRESULT frameProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
MRESULT controlProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);

// Turns a Qt key event into the two parameters of WM_CHAR; false when the
// key carries nothing the program can see (a lone modifier key).
bool charMessageFor(const class QKeyEvent* event, bool release, MPARAM* mp1, MPARAM* mp2);
// Sends WM_CHAR for a key event to the window with the focus, applying the
// frame's accelerators first; true when the program took the key.
bool deliverKey(HWND hwnd, const QKeyEvent* event, bool release);

// What an entry field does with a WM_CHAR that its handlers let through.
MRESULT entryCharacter(HWND hwnd, MPARAM mp1, MPARAM mp2);
MRESULT entryMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
// Turns a key into the command of an entry of the frame's accelerator
// table, sent to the frame; false when no entry matches.
bool translateAccelerator(HWND frame, MPARAM mp1, MPARAM mp2);

QFont defaultFont();
QColor colorOf(LONG index);

}  // namespace pm

class ButtonWidget : public QAbstractButton {
public:
    explicit ButtonWidget(HWND hwnd, QWidget* parent);
    HWND hwnd;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ULONG previousState_ = 0;  // the state the last paint drew
};

class EntryWidget : public QLineEdit {
public:
    explicit EntryWidget(HWND hwnd, QWidget* parent);
    HWND hwnd;
    bool overtype = false;
    // Lets the default procedure hand a key to the line edit itself.
    void toolkitKeyPress(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};

class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(HWND hwnd, QWidget* parent);
    HWND hwnd;
    QColor background;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

class StaticBitmapWidget : public QWidget {
public:
    explicit StaticBitmapWidget(HWND hwnd, QWidget* parent);
    HWND hwnd;
    HBITMAP bitmap = nullptr;

protected:
    void paintEvent(QPaintEvent* event) override;
};
