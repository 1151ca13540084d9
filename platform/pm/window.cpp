// Window records, message delivery, texts, positions and focus.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <deque>
#include <memory>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/frame_p.h"
#include "pm/win.h"
#include "pm/window_p.h"
#include "ui/iwindow.h"

namespace {

// Records are never freed: a handle stays safe to use after its window is
// destroyed, it then names a window that answers nothing.
std::deque<WindowRecord>& records()
{
    static std::deque<WindowRecord> all;
    return all;
}

bool alive(HWND hwnd)
{
    return hwnd && !hwnd->destroyed;
}

class PostedMessage : public QEvent {
public:
    static QEvent::Type type()
    {
        static const int value = QEvent::registerEventType();
        return QEvent::Type(value);
    }
    PostedMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
        : QEvent(type()), hwnd(hwnd), msg(msg), mp1(mp1), mp2(mp2)
    {
    }
    HWND hwnd;
    ULONG msg;
    MPARAM mp1;
    MPARAM mp2;
};

class MessageQueue : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != PostedMessage::type())
            return QObject::event(event);
        auto* posted = static_cast<PostedMessage*>(event);
        pm::sendFromToolkit(posted->hwnd, posted->msg, posted->mp1, posted->mp2);
        return true;
    }
};

MessageQueue& queue()
{
    static MessageQueue* instance = new MessageQueue;
    return *instance;
}

unsigned long alarms[3];

}  // namespace

namespace pm {

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    ToolkitFloatingPoint toolkit;
    static int argc = 1;
    static char name[] = "vornic";
    static char* argv[] = {name, nullptr};
    auto* application = new QApplication(argc, argv);
    application->setFont(defaultFont());
    QApplication::setQuitOnLastWindowClosed(false);
}

HWND createWindow(WindowClass windowClass, HWND parent, HWND owner, ULONG id, ULONG style,
                  const char* text)
{
    ensureApplication();
    ToolkitFloatingPoint toolkit;
    WindowRecord& record = records().emplace_back();
    HWND hwnd = &record;
    record.windowClass = windowClass;
    record.id = id;
    record.style = style & ~WS_VISIBLE;
    record.parent = parent;
    record.owner = owner;
    record.text = text ? text : "";
    QWidget* parentWidget = parent ? parent->widget : nullptr;
    switch (windowClass) {
        case WindowClass::frame:
            record.widget = new FrameWidget(hwnd);
            break;
        case WindowClass::button:
            record.widget = new ButtonWidget(hwnd, parentWidget);
            break;
        case WindowClass::entryField:
            record.widget = new EntryWidget(hwnd, parentWidget);
            break;
        case WindowClass::staticBitmap:
            record.widget = new StaticBitmapWidget(hwnd, parentWidget);
            break;
        case WindowClass::canvas:
            record.widget = new CanvasWidget(hwnd, parentWidget);
            break;
    }
    if (parent)
        parent->children.push_back(hwnd);
    record.widget->hide();
    applyGeometry(hwnd);
    if (style & WS_VISIBLE)
        WinShowWindow(hwnd, true);
    return hwnd;
}

MRESULT sendFromToolkit(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    ProgramFloatingPoint program;
    return WinSendMsg(hwnd, msg, mp1, mp2);
}

int parentHeight(HWND hwnd)
{
    if (hwnd->parent)
        return int(hwnd->parent->cy);
    ensureApplication();
    QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry().height() : 0;
}

void applyGeometry(HWND hwnd)
{
    if (!alive(hwnd) || !hwnd->widget)
        return;
    ToolkitFloatingPoint toolkit;
    int top = parentHeight(hwnd) - (hwnd->y + hwnd->cy);
    int width = int(std::max<LONG>(hwnd->cx, 0)), height = int(std::max<LONG>(hwnd->cy, 0));
    // A frame has the size the program gives it and no other: the window
    // manager cannot resize it.
    if (hwnd->windowClass == WindowClass::frame)
        hwnd->widget->setFixedSize(width, height);
    hwnd->widget->setGeometry(int(hwnd->x), top, width, height);
    // Children keep their distance from the lower-left corner, and canvases
    // arrange theirs anew, as soon as the size changes; a hidden widget's
    // resize event would come only when it is shown.
    if (hwnd->cx != hwnd->laidOutCx || hwnd->cy != hwnd->laidOutCy) {
        hwnd->laidOutCx = hwnd->cx;
        hwnd->laidOutCy = hwnd->cy;
        placeChildren(hwnd);
    }
}

void placeChildren(HWND hwnd)
{
    if (!alive(hwnd))
        return;
    for (HWND child : hwnd->children)
        applyGeometry(child);
    if (hwnd->object) {
        ProgramFloatingPoint program;
        hwnd->object->layoutChildren();
    }
}

HWND frameOf(HWND hwnd)
{
    while (hwnd && hwnd->windowClass != WindowClass::frame)
        hwnd = hwnd->parent;
    return hwnd;
}

QWidget* widgetOf(HWND hwnd)
{
    return alive(hwnd) ? hwnd->widget : nullptr;
}

HWND handleOf(const QWidget* widget)
{
    for (WindowRecord& record : records())
        if (!record.destroyed && record.widget == widget)
            return &record;
    return nullptr;
}

MRESULT controlProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_COMMAND:
            // A canvas passes the commands of its children on to its owner,
            // but never back to the frame that passed a command down to it.
            if (hwnd->windowClass == WindowClass::canvas && !isPassingToClient(hwnd))
                return WinSendMsg(hwnd->owner, msg, mp1, mp2);
            return nullptr;
        case WM_CONTROL:
            if (hwnd->windowClass == WindowClass::canvas)
                return WinSendMsg(hwnd->owner, msg, mp1, mp2);
            return nullptr;
        case WM_CHAR:
            if (hwnd->windowClass == WindowClass::entryField)
                return entryCharacter(hwnd, mp1, mp2);
            return nullptr;
        default:
            if (hwnd->windowClass == WindowClass::entryField)
                return entryMessage(hwnd, msg, mp1, mp2);
            return nullptr;
    }
}

}  // namespace pm

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!alive(hwnd))
        return nullptr;
    if (hwnd->object) {
        IEvent event(hwnd, msg, mp1, mp2);
        if (hwnd->object->dispatchToHandlers(event))
            return event.result();
        if (!alive(hwnd))
            return nullptr;
    }
    if (hwnd->procedure)
        return hwnd->procedure(hwnd, msg, mp1, mp2);
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!alive(hwnd))
        return nullptr;
    if (hwnd->windowClass == WindowClass::frame)
        return pm::frameProcedure(hwnd, msg, mp1, mp2);
    return pm::controlProcedure(hwnd, msg, mp1, mp2);
}

BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!alive(hwnd))
        return false;
    ToolkitFloatingPoint toolkit;
    QCoreApplication::postEvent(&queue(), new PostedMessage(hwnd, msg, mp1, mp2));
    return true;
}

HWND WinWindowFromID(HWND parent, ULONG id)
{
    if (!alive(parent))
        return nullptr;
    for (HWND child : parent->children)
        if (alive(child) && child->id == id)
            return child;
    return nullptr;
}

BOOL WinSetWindowText(HWND hwnd, const char* text)
{
    if (!alive(hwnd))
        return false;
    ToolkitFloatingPoint toolkit;
    hwnd->text = text ? text : "";
    QString unicode = QString::fromStdString(cp437ToUtf8(hwnd->text));
    switch (hwnd->windowClass) {
        case WindowClass::entryField:
            static_cast<EntryWidget*>(hwnd->widget)->setText(unicode);
            break;
        case WindowClass::button:
            static_cast<ButtonWidget*>(hwnd->widget)->setText(unicode);
            hwnd->widget->update();
            break;
        case WindowClass::frame:
            hwnd->widget->setWindowTitle(unicode);
            hwnd->widget->update();
            break;
        default:
            hwnd->widget->update();
            break;
    }
    return true;
}

std::string WinQueryWindowText(HWND hwnd)
{
    if (!alive(hwnd))
        return {};
    if (hwnd->windowClass == WindowClass::entryField) {
        ToolkitFloatingPoint toolkit;
        return utf8ToCp437Text(static_cast<EntryWidget*>(hwnd->widget)->text().toStdString());
    }
    return hwnd->text;
}

BOOL WinShowWindow(HWND hwnd, BOOL show)
{
    if (!alive(hwnd))
        return false;
    ToolkitFloatingPoint toolkit;
    hwnd->visible = show;
    hwnd->widget->setVisible(show);
    return true;
}

BOOL WinIsWindowVisible(HWND hwnd)
{
    for (HWND at = hwnd; at; at = at->parent)
        if (!alive(at) || !at->visible)
            return false;
    return true;
}

BOOL WinSetFocus(HWND, HWND hwnd)
{
    if (!alive(hwnd))
        return false;
    ToolkitFloatingPoint toolkit;
    HWND frame = pm::frameOf(hwnd);
    if (frame && frame->widget->isVisible())
        frame->widget->activateWindow();
    hwnd->widget->setFocus(Qt::OtherFocusReason);
    return true;
}

HWND WinQueryFocus(HWND)
{
    ToolkitFloatingPoint toolkit;
    QWidget* focus = QApplication::focusWidget();
    return focus ? pm::handleOf(focus) : nullptr;
}

BOOL WinSetWindowPos(HWND hwnd, HWND, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    if (!alive(hwnd))
        return false;
    ToolkitFloatingPoint toolkit;
    if (fl & SWP_MOVE) {
        hwnd->x = x;
        hwnd->y = y;
    }
    if (fl & SWP_SIZE) {
        hwnd->cx = cx;
        hwnd->cy = cy;
    }
    if (hwnd->frame)
        pm::frameGeometryChanged(hwnd);
    pm::applyGeometry(hwnd);
    if (fl & SWP_SHOW)
        WinShowWindow(hwnd, true);
    if (fl & SWP_HIDE)
        WinShowWindow(hwnd, false);
    return true;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* swp)
{
    if (hwnd == HWND_DESKTOP && swp) {
        *swp = SWP{0,
                   WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN),
                   WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN),
                   0,
                   0,
                   nullptr,
                   nullptr};
        return true;
    }
    if (!alive(hwnd) || !swp)
        return false;
    *swp = SWP{0, hwnd->cy, hwnd->cx, hwnd->y, hwnd->x, nullptr, hwnd};
    return true;
}

BOOL WinQueryWindowRect(HWND hwnd, RECTL* rect)
{
    if (!alive(hwnd) || !rect)
        return false;
    *rect = RECTL{0, 0, hwnd->cx, hwnd->cy};
    return true;
}

ULONG WinQueryWindowULong(HWND hwnd, LONG index)
{
    if (!alive(hwnd) || index != QWL_STYLE)
        return 0;
    ULONG style = hwnd->style;
    if (hwnd->visible)
        style |= WS_VISIBLE;
    if (hwnd->frame && pm::isMinimized(hwnd))
        style |= WS_MINIMIZED;
    return style;
}

USHORT WinQueryWindowUShort(HWND hwnd, LONG index)
{
    if (!alive(hwnd) || !hwnd->frame)
        return 0;
    const pm::Placement restore = pm::restorePlacement(hwnd);
    switch (index) {
        case QWS_XRESTORE:
            return USHORT(restore.x);
        case QWS_YRESTORE:
            return USHORT(restore.y);
        case QWS_CXRESTORE:
            return USHORT(restore.cx);
        case QWS_CYRESTORE:
            return USHORT(restore.cy);
        default:
            return 0;
    }
}

BOOL WinDestroyWindow(HWND hwnd)
{
    if (!alive(hwnd))
        return false;
    ToolkitFloatingPoint toolkit;
    // Children first, so that every window of the tree is marked before its
    // widget goes with its parent's.
    std::vector<IWindow*> autoDelete;
    std::vector<HWND> pending{hwnd};
    for (std::size_t i = 0; i < pending.size(); ++i) {
        HWND at = pending[i];
        for (HWND child : at->children)
            if (alive(child))
                pending.push_back(child);
    }
    for (auto it = pending.rbegin(); it != pending.rend(); ++it) {
        HWND at = *it;
        at->destroyed = true;
        at->visible = false;
        if (at->object && at->object->isAutoDeleteObject())
            autoDelete.push_back(at->object);
    }
    QWidget* widget = hwnd->widget;
    if (hwnd->parent) {
        auto& siblings = hwnd->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    }
    for (HWND at : pending)
        at->widget = nullptr;
    widget->hide();
    widget->deleteLater();
    for (IWindow* object : autoDelete) {
        ProgramFloatingPoint program;
        delete object;
    }
    return true;
}

LONG WinQuerySysValue(HWND, LONG value)
{
    pm::ensureApplication();
    ToolkitFloatingPoint toolkit;
    QScreen* screen = QGuiApplication::primaryScreen();
    switch (value) {
        case SV_CXSCREEN:
            return screen ? screen->geometry().width() : 0;
        case SV_CYSCREEN:
            return screen ? screen->geometry().height() : 0;
        case SV_CYTITLEBAR:
            return pm::titleBarHeight();
        case SV_CXDLGFRAME:
        case SV_CYDLGFRAME:
            return pm::dialogBorderWidth;
        default:
            return 0;
    }
}

HAB WinQueryAnchorBlock(HWND hwnd)
{
    return alive(hwnd) ? hwnd->anchor : 0;
}

BOOL WinAlarm(HWND, ULONG style)
{
    if (style <= WA_ERROR)
        ++alarms[style];
    pm::ensureApplication();
    ToolkitFloatingPoint toolkit;
    QApplication::beep();
    return true;
}

unsigned long alarmCount(ULONG style)
{
    return style <= WA_ERROR ? alarms[style] : 0;
}
