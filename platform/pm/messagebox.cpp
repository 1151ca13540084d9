// Message boxes, captioned with their owner's title unless given one.
#include <QMessageBox>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/win.h"
#include "pm/window_p.h"

ULONG WinMessageBox(HWND, HWND owner, const char* text, const char* caption, ULONG, ULONG style)
{
    pm::ensureApplication();
    HWND frame = owner ? pm::frameOf(owner) : nullptr;
    // Without a caption of its own the box takes its owner's title.
    std::string title = caption ? caption : frame ? WinQueryWindowText(frame) : "";
    ToolkitFloatingPoint toolkit;
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(cp437ToUtf8(title)),
                    QString::fromStdString(cp437ToUtf8(text ? text : "")), QMessageBox::Ok,
                    pm::widgetOf(frame));
    if (style & MB_ERROR)
        box.setIcon(QMessageBox::Critical);
    else if (style & MB_WARNING)
        box.setIcon(QMessageBox::Warning);
    box.setWindowModality(Qt::ApplicationModal);
    ULONG response = box.exec() == QMessageBox::Ok ? MBID_OK : MBID_CANCEL;
    // The keyboard goes back to the owner, even without a window manager.
    if (QWidget* ownerWidget = pm::widgetOf(frame); ownerWidget && ownerWidget->isVisible())
        ownerWidget->activateWindow();
    return response;
}
