// Canvases: plain areas that hold other windows and pass their children's
// commands and notifications on to their owner.
#include <QKeyEvent>
#include <QPainter>

#include "os/fpu.h"
#include "pm/controls_p.h"
#include "pm/win.h"

namespace {

class CanvasWidget : public QWidget {
public:
    explicit CanvasWidget(QWidget* parent) : QWidget(parent), background(pm::colorOf(CLR_PALEGRAY))
    {
        setFocusPolicy(Qt::NoFocus);
    }
    QColor background;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ToolkitFloatingPoint toolkit;
        QPainter painter(this);
        painter.fillRect(rect(), background);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        if (!pm::deliverKey(pm::handleOf(this), event, false))
            QWidget::keyPressEvent(event);
    }
};

// A canvas passes the commands of its children that no handler took on to
// its owner, but not back to the frame a command the frame passed down to
// it, its client.
MRESULT passCommandOn(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    HWND owner = WinQueryWindow(hwnd, QW_OWNER);
    if (!owner || pm::senderOfCurrentMessage(hwnd) == owner)
        return nullptr;
    return WinSendMsg(owner, WM_COMMAND, mp1, mp2);
}

}  // namespace

namespace pm {

QWidget* makeCanvas(HWND, QWidget* parent, const void*)
{
    return new CanvasWidget(parent);
}

MRESULT canvasProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_COMMAND:
            return passCommandOn(hwnd, mp1, mp2);
        case WM_CONTROL:
            return WinSendMsg(WinQueryWindow(hwnd, QW_OWNER), msg, mp1, mp2);
        case WM_PRESPARAMCHANGED:
            if (LONGFROMMP(mp1) == PP_BACKGROUNDCOLOR) {
                ToolkitFloatingPoint toolkit;
                auto* widget = static_cast<CanvasWidget*>(widgetOf(hwnd));
                widget->background = QColor(QRgb(LONGFROMMP(mp2)));
                widget->update();
            }
            return nullptr;
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm
