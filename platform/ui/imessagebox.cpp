#include "ui/imessagebox.h"

#include <QMessageBox>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/win.h"
#include "pm/window_p.h"

IMessageBox::Response IMessageBox::show(const char* text, unsigned long style)
{
    pm::ensureApplication();
    HWND owner = owner_ ? owner_->handle() : nullptr;
    HWND frame = owner ? pm::frameOf(owner) : nullptr;
    // The box has no title of its own: it takes its owner's.
    std::string caption = frame ? WinQueryWindowText(frame) : "";
    ToolkitFloatingPoint toolkit;
    QMessageBox box(QMessageBox::NoIcon, QString::fromStdString(cp437ToUtf8(caption)),
                    QString::fromStdString(cp437ToUtf8(text ? text : "")), QMessageBox::Ok,
                    pm::widgetOf(frame));
    if (style & MB_ERROR)
        box.setIcon(QMessageBox::Critical);
    box.setWindowModality(Qt::ApplicationModal);
    Response response = box.exec() == QMessageBox::Ok ? ok : cancel;
    // The keyboard goes back to the owner, even without a window manager.
    if (QWidget* owner = pm::widgetOf(frame); owner && owner->isVisible())
        owner->activateWindow();
    return response;
}
