// Push buttons; an owner-drawn button (BS_USERBUTTON) has its owner paint
// it through WM_CONTROL/BN_PAINT. A plain push button is drawn by the
// layer: a raised bevel in a dark outline, sunken while it is held down,
// a dotted frame round its text while it has the focus, and a heavier
// outline for the default button.
#include <QAbstractButton>
#include <QKeyEvent>
#include <QPainter>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/controls_p.h"
#include "pm/graphics_p.h"
#include "pm/keys.h"
#include "pm/win.h"

namespace {

bool isOwnerDrawn(HWND hwnd)
{
    return (WinQueryWindowULong(hwnd, QWL_STYLE) & 0xF) == BS_USERBUTTON;
}

// The face of a push button: outline, bevel, text and focus frame.
void drawPushButton(QPainter& painter, QRect rect, const QString& text, bool down, bool focus,
                    bool isDefault, bool enabled)
{
    if (rect.width() < 1 || rect.height() < 1)
        return;
    const QColor black = pm::colorOf(CLR_BLACK), white = pm::colorOf(CLR_WHITE),
                 shadow = pm::colorOf(CLR_DARKGRAY);
    painter.fillRect(rect, pm::colorOf(CLR_PALEGRAY));
    const int outline = isDefault ? 2 : 1;
    for (int i = 0; i < outline; ++i) {
        painter.setPen(black);
        painter.drawRect(rect.adjusted(i, i, -1 - i, -1 - i));
    }
    QRect face = rect.adjusted(outline, outline, -outline, -outline);
    if (face.width() > 2 && face.height() > 2) {
        // Lit from the top left; held down, the shadow is on that side.
        QColor light = down ? shadow : white, dark = down ? pm::colorOf(CLR_PALEGRAY) : shadow;
        painter.fillRect(face.left(), face.top(), face.width(), 1, light);
        painter.fillRect(face.left(), face.top(), 1, face.height(), light);
        painter.fillRect(face.left(), face.bottom(), face.width(), 1, dark);
        painter.fillRect(face.right(), face.top(), 1, face.height(), dark);
        if (!down) {
            painter.fillRect(face.left() + 1, face.bottom() - 1, face.width() - 1, 1, dark);
            painter.fillRect(face.right() - 1, face.top() + 1, 1, face.height() - 1, dark);
        }
    }
    QRect label = face.adjusted(2, 2, -2, -2).translated(down ? 1 : 0, down ? 1 : 0);
    painter.setPen(enabled ? black : shadow);
    painter.drawText(label, Qt::AlignCenter, text);
    if (focus) {
        QRect around = painter.fontMetrics().boundingRect(label, Qt::AlignCenter, text);
        around = around.adjusted(-2, -1, 2, 1).intersected(label.adjusted(-1, -1, 1, 1));
        painter.setPen(QPen(black, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(around.adjusted(0, 0, -1, -1));
    }
}

class ButtonWidget : public QAbstractButton {
public:
    ButtonWidget(HWND hwnd, QWidget* parent) : QAbstractButton(parent), hwnd_(hwnd)
    {
        // Clicking a key never takes the focus from where it is; a push
        // button that is a tab stop gets it by the Tab key.
        setFocusPolicy(!isOwnerDrawn(hwnd) && (hwnd->style & WS_TABSTOP) ? Qt::TabFocus
                                                                         : Qt::NoFocus);
        connect(this, &QAbstractButton::clicked, this, [this] {
            WinPostMsg(WinQueryWindow(hwnd_, QW_OWNER), WM_COMMAND,
                       MPFROMSHORT(USHORT(WinQueryWindowId(hwnd_))),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, 1));
        });
        connect(this, &QAbstractButton::pressed, this, [this] { update(); });
        connect(this, &QAbstractButton::released, this, [this] { update(); });
    }
    void toolkitKeyPress(QKeyEvent* event)
    {
        // Enter on a push button with the focus pushes it.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }
    void toolkitKeyRelease(QKeyEvent* event) { QAbstractButton::keyReleaseEvent(event); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        if (isOwnerDrawn(hwnd_)) {
            PresentationSpace space(&painter, height());
            ULONG state = isDown() ? BDS_HILITED : 0;
            USERBUTTON button{hwnd_, &space, state, previousState_};
            previousState_ = state;
            pm::sendFromToolkit(WinQueryWindow(hwnd_, QW_OWNER), WM_CONTROL,
                                MPFROM2SHORT(USHORT(WinQueryWindowId(hwnd_)), BN_PAINT),
                                MPFROMP(&button));
            return;
        }
        ToolkitFloatingPoint toolkit;
        painter.setFont(font());
        drawPushButton(painter, rect(), text(), isDown(), hasFocus(),
                       WinQueryWindowULong(hwnd_, QWL_STYLE) & BS_DEFAULT, isEnabled());
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!pm::deliverKey(hwnd_, event, false))
            QAbstractButton::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (!pm::deliverKey(hwnd_, event, true))
            QAbstractButton::keyReleaseEvent(event);
    }

private:
    HWND hwnd_;
    ULONG previousState_ = 0;  // the state the last paint drew
};

ButtonWidget* buttonOf(HWND hwnd)
{
    return static_cast<ButtonWidget*>(pm::widgetOf(hwnd));
}

// A key the button's handlers let through goes to the button itself.
MRESULT buttonCharacter(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    const QKeyEvent* delivered = pm::deliveredKey(mp1, mp2);
    if (!delivered)
        return nullptr;
    ToolkitFloatingPoint toolkit;
    auto* key = const_cast<QKeyEvent*>(delivered);
    if (SHORT1FROMMP(mp1) & KC_KEYUP)
        buttonOf(hwnd)->toolkitKeyRelease(key);
    else
        buttonOf(hwnd)->toolkitKeyPress(key);
    return MRFROMLONG(1);
}

void setText(HWND hwnd, const char* text)
{
    ToolkitFloatingPoint toolkit;
    buttonOf(hwnd)->setText(QString::fromStdString(cp437ToUtf8(text ? text : "")));
}

}  // namespace

namespace pm {

QWidget* makeButton(HWND hwnd, QWidget* parent, const void*)
{
    return new ButtonWidget(hwnd, parent);
}

MRESULT buttonProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_CHAR:
            return buttonCharacter(hwnd, mp1, mp2);
        case WM_SETWINDOWPARAMS:
            setText(hwnd, static_cast<const char*>(mp1));
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm
