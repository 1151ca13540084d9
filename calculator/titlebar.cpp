#include "titlebar.h"

#include "keys.h"
#include "pm/win.h"
#include "ui/icanvas.h"
#include "ui/iframe.h"

namespace {

constexpr unsigned long modeKeyIds[] = {320, 321, 319};  // Sci, Base, Mini from the left
constexpr unsigned long ornamentId = 28000;
constexpr ISize ornamentSize{43, 19};
constexpr unsigned long ornamentStripWidth = 45;

}  // namespace

void addTitleBarExtensions(IFrameWindow* frame)
{
    auto* modeKeys = new ISetCanvas(2, frame, frame);
    modeKeys->setPad(ISize(0, 0));
    modeKeys->setMargin(ISize(0, 0));

    long height = WinQuerySysValue(HWND_DESKTOP, SV_CYTITLEBAR);
    // Square keys exactly as high as the title bar, bevel included.
    BitmapKey::setKeySize(ISize(height - 4, height - 4));
    for (unsigned long id : modeKeyIds)
        new BitmapKey(id, modeKeys);
    frame->addExtension(modeKeys, IFrameWindow::rightOfTitleBar,
                        static_cast<unsigned long>(modeKeys->minimumSize().width()),
                        IFrameWindow::thinLine);

    auto* strip = new ICanvas(3, frame, frame);
    strip->setColor(ICanvas::background, IColor(IColor::black));
    auto* ornament = new IBitmapControl(ornamentId, strip, strip, ornamentId);
    ornament->setAutoDeleteObject();
    ornament->sizeTo(ornamentSize);
    // Centred in the strip's height; a title bar lower than the ornament
    // cuts its top.
    ornament->moveTo(IPoint(1, (height - ornamentSize.height()) / 2));
    frame->addExtension(strip, IFrameWindow::leftOfTitleBar, ornamentStripWidth,
                        IFrameWindow::thinLine);
}
