// Static controls that show a bitmap (SM_SETHANDLE), drawn from the
// control's top-left corner.
#include <QPainter>

#include "os/fpu.h"
#include "pm/controls_p.h"
#include "pm/graphics_p.h"
#include "pm/win.h"

namespace {

class StaticBitmapWidget : public QWidget {
public:
    explicit StaticBitmapWidget(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::NoFocus); }
    // Only the pointer is kept and the image is read anew at each paint, so the bitmap record must
    // stay valid while the control shows it. Null paints nothing.
    HBITMAP bitmap = nullptr;

protected:
    void paintEvent(QPaintEvent*) override
    {
        ToolkitFloatingPoint toolkit;
        QPainter painter(this);
        if (bitmap)
            painter.drawImage(QPoint(0, 0), bitmap->image);
    }
};

}  // namespace

namespace pm {

QWidget* makeStatic(HWND, QWidget* parent, const void*)
{
    return new StaticBitmapWidget(parent);
}

// Messages other than SM_SETHANDLE, window texts among them, go on to WinDefWindowProc. The cast
// below holds only for windows whose widget came from makeStatic.
MRESULT staticProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == SM_SETHANDLE) {
        ToolkitFloatingPoint toolkit;
        auto* widget = static_cast<StaticBitmapWidget*>(widgetOf(hwnd));
        widget->bitmap = static_cast<HBITMAP>(PVOIDFROMMP(mp1));
        widget->update();
        return MRFROMLONG(1);
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

}  // namespace pm
