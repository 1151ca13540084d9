// The Qt widgets behind the control classes, and the keyboard boundary.
// Private to the window services.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

#include "pm/window_p.h"

namespace pm {

// The procedures and widget makers of the control classes, one file each.
MRESULT buttonProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* makeButton(HWND hwnd, QWidget* parent, const void* controlData);
MRESULT entryFieldProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* makeEntryField(HWND hwnd, QWidget* parent, const void* controlData);
MRESULT staticProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* makeStatic(HWND hwnd, QWidget* parent, const void* controlData);
MRESULT canvasProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* makeCanvas(HWND hwnd, QWidget* parent, const void* controlData);
MRESULT frameProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* makeFrame(HWND hwnd, QWidget* parent, const void* controlData);
MRESULT menuProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* makeMenu(HWND hwnd, QWidget* parent, const void* controlData);
MRESULT containerProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* makeContainer(HWND hwnd, QWidget* parent, const void* controlData);
MRESULT mleProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2);
QWidget* makeMle(HWND hwnd, QWidget* parent, const void* controlData);
// The height a multi-line edit window needs to show one line of its text
// whole, its frame included.
LONG mleLineHeight(HWND mle);

// Turns a Qt key event into the two parameters of WM_CHAR; false when the
// key carries nothing the program can see (a lone modifier key).
bool charMessageFor(const class QKeyEvent* event, bool release, MPARAM* mp1, MPARAM* mp2);
// Sends WM_CHAR for a key event to the window with the focus, applying the
// frame's accelerators first; true when the program took the key.
bool deliverKey(HWND hwnd, const QKeyEvent* event, bool release);
// The key event being delivered when the message is the one it became;
// null otherwise, for a WM_CHAR the program sent itself.
const QKeyEvent* deliveredKey(MPARAM mp1, MPARAM mp2);
// The Qt key of a virtual key; 0 for none.
int qtKeyOf(USHORT virtualKey);

}  // namespace pm

class EntryWidget : public QLineEdit {
public:
    explicit EntryWidget(QWidget* parent);
    bool overtype = false;
    // Lets the default procedure hand a key to the line edit itself.
    void toolkitKeyPress(QKeyEvent* event) { QLineEdit::keyPressEvent(event); }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
};
