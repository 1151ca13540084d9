// Window records: creation, procedures and window words, message delivery,
// texts, positions, focus and destruction.
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QScreen>
#include <algorithm>
#include <cstring>
#include <deque>
#include <string>

#include "os/fpu.h"
#include "os/programname.h"
#include "pm/frame_p.h"
#include "pm/menu_p.h"
#include "pm/win.h"
#include "pm/window_p.h"

namespace {

// Records are never freed: a handle stays safe to use after its window is
// destroyed, it then names a window that answers nothing.
std::deque<WindowRecord>& records()
{
    // Handles are plain pointers to the elements. Appending to a deque leaves its elements where
    // they are, so creating windows never invalidates earlier handles; a vector would move them.
    static std::deque<WindowRecord> all;
    return all;
}

// Null is the desktop's handle and counts as not alive, so functions that start with this check
// turn the desktop away along with destroyed windows.
bool alive(HWND hwnd)
{
    return hwnd && !hwnd->destroyed;
}

// The widget property under which setHandleOf stores the record's address and handleOf finds it
// again.
const char handleProperty[] = "pm.hwnd";

class PostedMessage : public QEvent {
public:
    static QEvent::Type type()
    {
        // Registered once, at the first use, so all posted messages share one event type.
        // MessageQueue::event and deliverPostedMessages both pick them out by it.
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

// The one receiver of posted messages for all windows. Qt delivers events of equal priority to one
// receiver in the order they were posted, so messages to different windows keep their order too.
class MessageQueue : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() != PostedMessage::type())
            return QObject::event(event);
        auto* posted = static_cast<PostedMessage*>(event);
        // The window may have been destroyed since the message was posted; WinSendMsg checks
        // again, and such a message is dropped.
        pm::sendFromToolkit(posted->hwnd, posted->msg, posted->mp1, posted->mp2);
        return true;
    }
};

MessageQueue& queue()
{
    // Never deleted, so no destructor of it runs at process exit, when the application object may
    // already be gone.
    static MessageQueue* instance = new MessageQueue;
    return *instance;
}

// One counter for each WA_ style, 0 to 2. Both users check the style against WA_ERROR before
// indexing.
unsigned long alarms[3];

}  // namespace

namespace pm {

void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    ToolkitFloatingPoint toolkit;
    // The process is named after the program, as its executable is.
    static int argc = 1;
    // QApplication keeps referring to argc and argv for as long as it lives, so they and the
    // name's buffer are static.
    static std::string name = programName();
    static char* argv[] = {name.data(), nullptr};
    auto* application = new QApplication(argc, argv);
    application->setFont(defaultFont());
    // Hiding or closing the last visible window must not end the message loop by itself.
    QApplication::setQuitOnLastWindowClosed(false);
}

// The way in for messages that start in toolkit code, such as timers and posted messages: the
// window's procedure then runs inside a ProgramFloatingPoint scope, not in the toolkit's.
MRESULT sendFromToolkit(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    ProgramFloatingPoint program;
    return WinSendMsg(hwnd, msg, mp1, mp2);
}

void deliverPostedMessages()
{
    ToolkitFloatingPoint toolkit;
    // Only this queue's messages are delivered; input, paint and other toolkit events stay
    // waiting.
    QCoreApplication::sendPostedEvents(&queue(), PostedMessage::type());
}

bool isFrame(HWND hwnd)
{
    return alive(hwnd) && hwnd->frame;
}

// The height that upward positions are measured in: the parent's, or the primary screen's for a
// window without a parent. 0 when there is no screen.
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
    // Turns the distance from the parent's bottom into Qt's distance from its top. With a parent
    // 480 high, y 10 and cy 100, the top is 480 - (10 + 100) = 370.
    int top = parentHeight(hwnd) - (hwnd->y + hwnd->cy);
    int width = int(std::max<LONG>(hwnd->cx, 0)), height = int(std::max<LONG>(hwnd->cy, 0));
    // A frame has the size the program gives it and no other: the window
    // manager cannot resize it.
    if (hwnd->frame)
        hwnd->widget->setFixedSize(width, height);
    hwnd->widget->setGeometry(int(hwnd->x), top, width, height);
    // Children keep their distance from the lower-left corner, and the
    // window hears of its new size, as soon as the size changes; a hidden
    // widget's resize event would come only when it is shown.
    if (hwnd->cx == hwnd->laidOutCx && hwnd->cy == hwnd->laidOutCy)
        return;
    MPARAM before = MPFROM2SHORT(USHORT(hwnd->laidOutCx), USHORT(hwnd->laidOutCy));
    // Recorded before anything is told of the size: a WM_SIZE handler that positions the window
    // again at the same size then ends at the check above instead of sending WM_SIZE without end.
    hwnd->laidOutCx = hwnd->cx;
    hwnd->laidOutCy = hwnd->cy;
    // Works on a copy, since a child's WM_SIZE handler may create or destroy windows and so change
    // the list. A child whose own size is unchanged is only moved, and the recursion stops there.
    for (HWND child : std::vector<HWND>(hwnd->children))
        applyGeometry(child);
    // mp1 carries the old size and mp2 the new one, each with the width in the low 16 bits and the
    // height in the high ones.
    sendFromToolkit(hwnd, WM_SIZE, before, MPFROM2SHORT(USHORT(hwnd->cx), USHORT(hwnd->cy)));
}

// The search starts with the window itself, so a frame answers itself. Null when no window up the
// chain is a frame.
HWND frameOf(HWND hwnd)
{
    while (hwnd && !hwnd->frame)
        hwnd = hwnd->parent;
    return hwnd;
}

QWidget* widgetOf(HWND hwnd)
{
    return alive(hwnd) ? hwnd->widget : nullptr;
}

HWND handleOf(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    auto* hwnd = static_cast<HWND>(widget->property(handleProperty).value<void*>());
    // A destroyed window's widget can linger until the event loop deletes it; it already answers
    // null here.
    return alive(hwnd) ? hwnd : nullptr;
}

void setHandleOf(QWidget* widget, HWND hwnd)
{
    widget->setProperty(handleProperty, QVariant::fromValue(static_cast<void*>(hwnd)));
}

}  // namespace pm

HWND WinCreateWindow(HWND parent, PCSZ windowClass, const char* text, ULONG style, LONG x, LONG y,
                     LONG cx, LONG cy, HWND owner, HWND, ULONG id, void* controlData, void*)
{
    const WindowClassInfo* info = pm::findWindowClass(windowClass);
    // A null parent is the desktop and is allowed; a destroyed one is refused before any record is
    // made.
    if (!info || (parent && !alive(parent)))
        return nullptr;
    pm::ensureApplication();
    ToolkitFloatingPoint toolkit;
    WindowRecord& record = records().emplace_back();
    HWND hwnd = &record;
    record.windowClass = info;
    record.procedure = info->procedure;
    record.id = id;
    // Visibility is kept apart, in the record's visible field; WinQueryWindowULong puts WS_VISIBLE
    // back from there.
    record.style = style & ~WS_VISIBLE;
    record.parent = parent;
    record.owner = owner;
    record.widget = info->makeWidget(hwnd, parent ? parent->widget : nullptr, controlData);
    pm::setHandleOf(record.widget, hwnd);
    if (parent)
        parent->children.push_back(hwnd);
    record.widget->hide();
    // From here on the procedure is called, so the widget, its handle and the place in the
    // parent's list must already be set. During WM_CREATE the window has neither the text nor the
    // position asked for yet.
    WinSendMsg(hwnd, WM_CREATE, MPFROMP(controlData), nullptr);
    WinSetWindowText(hwnd, text);
    WinSetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
    // Shown last, so that the window first appears with its text, place and size.
    if (style & WS_VISIBLE)
        WinShowWindow(hwnd, true);
    return hwnd;
}

namespace {

// The messages being delivered, innermost first: the window each went to
// and the window whose procedure sent it (none from the toolkit or the
// program's own code outside every procedure).
struct Delivery {
    HWND to, from;
    const Delivery* outer;
};
// Head of a chain of records on the stack, one for each WinSendMsg still running on this thread.
// Each thread has its own chain.
thread_local const Delivery* delivering = nullptr;

}  // namespace

// Answers only for the window of the innermost delivery. While A's procedure sends to B, asking
// for B gives A; once B sends on to C, asking for B gives null until that send returns.
HWND pm::senderOfCurrentMessage(HWND hwnd)
{
    return delivering && delivering->to == hwnd ? delivering->from : nullptr;
}

MRESULT WinSendMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!alive(hwnd) || !hwnd->procedure)
        return nullptr;
    // Puts the delivery on the chain for the length of the call. The destructor takes it off again
    // on every way out, so the chain never points into a stack frame that has ended.
    struct Delivering {
        Delivery delivery;
        explicit Delivering(HWND to)
            : delivery{to, delivering ? delivering->to : nullptr, delivering}
        {
            // Must follow the initialiser, which still reads the outer delivery to learn the
            // sender.
            delivering = &delivery;
        }
        ~Delivering() { delivering = delivery.outer; }
    } scope(hwnd);
    return hwnd->procedure(hwnd, msg, mp1, mp2);
}

MRESULT WinDefWindowProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM)
{
    if (!alive(hwnd))
        return nullptr;
    switch (msg) {
        case WM_SETWINDOWPARAMS:
            hwnd->text = mp1 ? static_cast<const char*>(mp1) : "";
            if (hwnd->widget) {
                ToolkitFloatingPoint toolkit;
                hwnd->widget->update();
            }
            return MRFROMLONG(1);
        // mp1 must point to a std::string, not to a character buffer; with null nothing is
        // written.
        case WM_QUERYWINDOWPARAMS:
            if (mp1)
                *static_cast<std::string*>(mp1) = hwnd->text;
            return MRFROMLONG(1);
        default:
            return nullptr;
    }
}

// Takes effect with the next message; one being handled now finishes in the old procedure. Null
// means that nothing was changed, or that the window had no procedure.
PFNWP WinSubclassWindow(HWND hwnd, PFNWP procedure)
{
    if (!alive(hwnd) || !procedure)
        return nullptr;
    PFNWP previous = hwnd->procedure;
    hwnd->procedure = procedure;
    return previous;
}

BOOL WinSetWindowPtr(HWND hwnd, LONG index, void* pointer)
{
    if (!alive(hwnd) || index != QWL_USER)
        return false;
    hwnd->user = pointer;
    return true;
}

void* WinQueryWindowPtr(HWND hwnd, LONG index)
{
    return alive(hwnd) && index == QWL_USER ? hwnd->user : nullptr;
}

BOOL WinIsWindow(HAB, HWND hwnd)
{
    return alive(hwnd);
}

// Returns before the message is delivered. The parameters are kept as they are, so whatever they
// point to must stay valid until the message loop gets to it.
BOOL WinPostMsg(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!alive(hwnd))
        return false;
    ToolkitFloatingPoint toolkit;
    QCoreApplication::postEvent(&queue(), new PostedMessage(hwnd, msg, mp1, mp2));
    return true;
}

// Looks at direct children only, not deeper. Of several with the same id, the first in the
// parent's list wins.
HWND WinWindowFromID(HWND parent, ULONG id)
{
    if (!alive(parent))
        return nullptr;
    for (HWND child : parent->children)
        if (alive(child) && child->id == id)
            return child;
    return nullptr;
}

ULONG WinQueryWindowId(HWND hwnd)
{
    return alive(hwnd) ? hwnd->id : 0;
}

HWND WinQueryWindow(HWND hwnd, LONG relation)
{
    if (!alive(hwnd))
        return nullptr;
    switch (relation) {
        case QW_PARENT:
            return hwnd->parent;
        case QW_OWNER:
            return hwnd->owner;
        case QW_TOP:
            for (HWND child : hwnd->children)
                if (alive(child))
                    return child;
            return nullptr;
        case QW_NEXT: {
            // Windows without a parent are in no list of children, so they have no next sibling.
            if (!hwnd->parent)
                return nullptr;
            const auto& siblings = hwnd->parent->children;
            auto at = std::find(siblings.begin(), siblings.end(), hwnd);
            if (at == siblings.end())
                return nullptr;
            for (++at; at < siblings.end(); ++at)
                if (alive(*at))
                    return *at;
            return nullptr;
        }
        default:
            return nullptr;
    }
}

BOOL WinSetWindowText(HWND hwnd, const char* text)
{
    if (!alive(hwnd))
        return false;
    // Sent as a message so that the window's class or a subclassing procedure can act on the new
    // text; the result is whatever that procedure answers.
    return LONGFROMMR(WinSendMsg(hwnd, WM_SETWINDOWPARAMS, MPFROMP(text ? text : ""), nullptr));
}

std::string WinQueryWindowText(HWND hwnd)
{
    std::string text;
    WinSendMsg(hwnd, WM_QUERYWINDOWPARAMS, MPFROMP(&text), nullptr);
    return text;
}

BOOL WinShowWindow(HWND hwnd, BOOL show)
{
    if (!alive(hwnd))
        return false;
    ToolkitFloatingPoint toolkit;
    // This is the window's own flag. A child shown inside a hidden parent has it set, yet
    // WinIsWindowVisible answers false until every window above it is shown too.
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

BOOL WinEnableWindowUpdate(HWND hwnd, BOOL enable)
{
    if (!alive(hwnd))
        return false;
    ToolkitFloatingPoint toolkit;
    hwnd->widget->setUpdatesEnabled(enable);
    if (enable)
        hwnd->widget->update();
    return true;
}

BOOL WinIsWindowUpdateEnabled(HWND hwnd)
{
    return alive(hwnd) && hwnd->widget->updatesEnabled();
}

BOOL WinSetFocus(HWND, HWND hwnd)
{
    if (!alive(hwnd))
        return false;
    ToolkitFloatingPoint toolkit;
    // Keys reach the focus widget of the active window, so a visible frame is activated as well; a
    // hidden one only has the focus noted for later.
    HWND frame = pm::frameOf(hwnd);
    if (frame && frame->widget->isVisible())
        frame->widget->activateWindow();
    hwnd->widget->setFocus(Qt::OtherFocusReason);
    return true;
}

HWND WinQueryFocus(HWND)
{
    ToolkitFloatingPoint toolkit;
    // Null when no widget has the focus, or when the one that has it carries no handle.
    return pm::handleOf(QApplication::focusWidget());
}

BOOL WinSetWindowPos(HWND hwnd, HWND, LONG x, LONG y, LONG cx, LONG cy, ULONG fl)
{
    if (!alive(hwnd))
        return false;
    ToolkitFloatingPoint toolkit;
    // Without SWP_MOVE or SWP_SIZE the record keeps its old values and the matching arguments are
    // ignored.
    if (fl & SWP_MOVE) {
        hwnd->x = x;
        hwnd->y = y;
    }
    if (fl & SWP_SIZE) {
        hwnd->cx = cx;
        hwnd->cy = cy;
    }
    // The geometry is settled before showing, so the window does not appear at its old place
    // first. With both SWP_SHOW and SWP_HIDE, the window ends hidden.
    pm::applyGeometry(hwnd);
    if (fl & SWP_SHOW)
        WinShowWindow(hwnd, true);
    if (fl & SWP_HIDE)
        WinShowWindow(hwnd, false);
    return true;
}

BOOL WinQueryWindowPos(HWND hwnd, SWP* swp)
{
    // The desktop has no record; it is answered as a window at 0, 0 with the size of the screen.
    // Note the order of SWP's fields: height before width, y before x.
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

// In the window's own coordinates, so the lower-left corner is always 0, 0; WinQueryWindowPos
// tells where it lies.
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
    // The stored style never holds WS_VISIBLE; this state and the minimised one are worked out at
    // each call.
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
    // The window first, then its children, each told while the whole tree
    // still exists; then every window of the tree is marked before its
    // widget goes with its parent's.
    // The windows a window of the tree owns without being their parent (a
    // dialog over its owner's frame) go with it too.
    std::vector<HWND> tree{hwnd};
    // The list grows while it is walked, until no window adds another. It is indexed because
    // adding may move its storage, which would break an iterator.
    for (std::size_t i = 0; i < tree.size(); ++i) {
        for (HWND child : tree[i]->children)
            if (alive(child))
                tree.push_back(child);
        // Only windows without a parent are taken by ownership, as others are reached through
        // their parents. The search keeps a window from being listed twice.
        for (WindowRecord& record : records())
            if (alive(&record) && !record.parent && record.owner == tree[i] &&
                std::find(tree.begin(), tree.end(), &record) == tree.end())
                tree.push_back(&record);
    }
    // Checked again for each window, as a handler may already have destroyed some that are further
    // down the list.
    for (HWND at : tree)
        if (alive(at)) {
            ProgramFloatingPoint program;
            WinSendMsg(at, WM_DESTROY, nullptr, nullptr);
        }
    // A WM_DESTROY handler may have destroyed this very window in a nested call. Its widget
    // pointer is null by then, and there is nothing left to take down.
    if (!alive(hwnd))
        return true;
    ToolkitFloatingPoint toolkit;
    for (HWND at : tree) {
        // Marked before any widget is hidden or deleted, so that events set off by that reach no
        // window procedure.
        at->destroyed = true;
        at->visible = false;
        // A menu's items go with it: pop-up menus are made for each showing.
        delete at->menu;
        at->menu = nullptr;
    }
    // Kept aside, because the loop below clears the widget pointer of every record in the tree,
    // this window's included.
    QWidget* widget = hwnd->widget;
    if (hwnd->parent) {
        auto& siblings = hwnd->parent->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), hwnd), siblings.end());
    }
    for (HWND at : tree) {
        // An owned window outside the widget's own tree goes by itself.
        if (at != hwnd && at->widget && !widget->isAncestorOf(at->widget)) {
            at->widget->hide();
            at->widget->deleteLater();
        }
        at->widget = nullptr;
    }
    widget->hide();
    // Deleted later, from the event loop, since this call may come from inside one of the widget's
    // own event handlers.
    widget->deleteLater();
    return true;
}

LONG WinQuerySysValue(HWND, LONG value)
{
    // The screen is known only once the application exists, and this may be asked before the first
    // window is made.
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
    // An unknown style still beeps but is not counted.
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

BOOL WinSetPresParam(HWND hwnd, ULONG id, ULONG value)
{
    if (!alive(hwnd))
        return false;
    // The procedure's answer is dropped: true means the window was told, not that it knows the
    // parameter.
    WinSendMsg(hwnd, WM_PRESPARAMCHANGED, MPFROMLONG(id), MPFROMLONG(value));
    return true;
}
