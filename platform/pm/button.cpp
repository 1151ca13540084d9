// Push buttons; an owner-drawn button (BS_USERBUTTON) has its owner paint
// it through WM_CONTROL/BN_PAINT.
#include <QAbstractButton>
#include <QPainter>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/controls_p.h"
#include "pm/graphics_p.h"
#include "pm/win.h"

namespace {

class ButtonWidget : public QAbstractButton {
public:
    ButtonWidget(HWND hwnd, QWidget* parent) : QAbstractButton(parent), hwnd_(hwnd)
    {
        // Clicking a key never takes the focus from where it is.
        setFocusPolicy(Qt::NoFocus);
        connect(this, &QAbstractButton::clicked, this, [this] {
            WinPostMsg(WinQueryWindow(hwnd_, QW_OWNER), WM_COMMAND,
                       MPFROMSHORT(USHORT(WinQueryWindowId(hwnd_))),
                       MPFROM2SHORT(CMDSRC_PUSHBUTTON, 1));
        });
        connect(this, &QAbstractButton::pressed, this, [this] { update(); });
        connect(this, &QAbstractButton::released, this, [this] { update(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        PresentationSpace space(&painter, height());
        ULONG state = isDown() ? BDS_HILITED : 0;
        USERBUTTON button{hwnd_, &space, state, previousState_};
        previousState_ = state;
        if ((WinQueryWindowULong(hwnd_, QWL_STYLE) & 0xF) == BS_USERBUTTON) {
            pm::sendFromToolkit(WinQueryWindow(hwnd_, QW_OWNER), WM_CONTROL,
                                MPFROM2SHORT(USHORT(WinQueryWindowId(hwnd_)), BN_PAINT),
                                MPFROMP(&button));
            return;
        }
        ToolkitFloatingPoint toolkit;
        painter.fillRect(rect(), pm::colorOf(CLR_PALEGRAY));
        painter.setPen(pm::colorOf(CLR_BLACK));
        painter.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    HWND hwnd_;
    ULONG previousState_ = 0;  // the state the last paint drew
};

}  // namespace

namespace pm {

QWidget* makeButton(HWND hwnd, QWidget* parent, const void*)
{
    return new ButtonWidget(hwnd, parent);
}

MRESULT buttonProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_SETWINDOWPARAMS) {
        ToolkitFloatingPoint toolkit;
        static_cast<QAbstractButton*>(widgetOf(hwnd))
            ->setText(
                QString::fromStdString(cp437ToUtf8(mp1 ? static_cast<const char*>(mp1) : "")));
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
