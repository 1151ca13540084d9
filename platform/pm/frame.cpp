// The frame window: border, title bar, system menu and minimise button,
// drawn by the layer on a frameless top-level widget.
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/controls_p.h"
#include "pm/frame_p.h"
#include "pm/graphics_p.h"
#include "pm/keys.h"
#include "pm/menu_p.h"
#include "pm/resource.h"
#include "pm/win.h"

namespace {

// Set by quitMessageLoop and not cleared again. QCoreApplication::exit has no effect before the
// loop runs, so WinRunMessageLoop reads this to avoid starting a loop that nobody would end.
bool quitting = false;

const FrameData& frameData(HWND frame)
{
    return *frame->frame;
}

// The system menu every frame with one starts with; the program appends
// its own items. Every frame can be moved; Minimize is enabled for a frame
// with a minimise button. The frames have no sizing border and cannot be
// maximised, so Size and Maximize are never offered.
// clang-format off
const MenuTemplateItem systemMenuRows[] = {
    {SC_RESTORE, "&Restore", MIS_TEXT | MIS_SYSCOMMAND, MIA_DISABLED, {}},
    {SC_MOVE, "&Move", MIS_TEXT | MIS_SYSCOMMAND, 0, {}},
    {SC_MINIMIZE, "Mi&nimize", MIS_TEXT | MIS_SYSCOMMAND, MIA_DISABLED, {}},
    {SC_CLOSE, "&Close\tAlt+F4", MIS_TEXT | MIS_SYSCOMMAND, 0, {}},
};
// clang-format on

// A frame's data from its control data: frame flags, icon, accelerators
// and system menu.
void createFrame(HWND hwnd, const FRAMECDATA* data)
{
    FrameData& frame = *hwnd->frame;
    // Without control data the frame has no title bar, system menu or minimise button, and its
    // resources are looked up under the window's own id.
    frame.frameFlags = data ? data->flCreateFlags : 0;
    frame.frameStyle = hwnd->style & 0xFFFF;
    ULONG resources = data ? data->idResources : hwnd->id;
    if (frame.frameStyle & FS_ICON) {
        ToolkitFloatingPoint toolkit;
        QImage icon = pm::pointerResource(resources);
        if (!icon.isNull())
            hwnd->widget->setWindowIcon(QIcon(QPixmap::fromImage(icon)));
    }
    if (frame.frameStyle & FS_ACCELTABLE)
        frame.accelerators = WinLoadAccelTable(0, 0, resources);
    if (frame.frameFlags & FCF_SYSMENU) {
        frame.systemMenu = pm::menuFromTemplate(hwnd, hwnd, FID_SYSMENU, systemMenuRows);
        // The template has Minimize disabled. MIA_DISABLED as the mask with 0 as the value clears
        // just that attribute.
        if (frame.frameFlags & FCF_MINBUTTON)
            WinSendMsg(frame.systemMenu, MM_SETITEMATTR, MPFROM2SHORT(SC_MINIMIZE, 1),
                       MPFROM2SHORT(MIA_DISABLED, 0));
    }
}

// The title is kept as the widget's window title, from which paintFrame draws it. A null title
// becomes an empty one.
void setTitle(HWND hwnd, const char* title)
{
    ToolkitFloatingPoint toolkit;
    hwnd->widget->setWindowTitle(QString::fromStdString(cp437ToUtf8(title ? title : "")));
}

// The client is laid out at once, as it may be set after the frame got its size. Null leaves the
// frame without a client.
MRESULT setClient(HWND hwnd, HWND client)
{
    hwnd->frame->client = client;
    pm::frameGeometryChanged(hwnd);
    return MRFROMLONG(1);
}

// The record may still name a client that has been destroyed, so it is checked before it is handed
// out.
MRESULT queryClient(HWND hwnd)
{
    HWND client = hwnd->frame->client;
    return MPFROMP(WinIsWindow(0, client) ? client : nullptr);
}

// The description is copied, so the caller's need not outlive the call. The order of adding is the
// order of placing, from the ends of the title bar inwards. Extensions stay in the list when their
// windows are destroyed; the loops over it skip them.
MRESULT addExtension(HWND hwnd, const FRAMEEXTENSION* extension)
{
    if (!extension || !WinIsWindow(0, extension->hwnd))
        return nullptr;
    hwnd->frame->extensions.push_back(*extension);
    pm::frameGeometryChanged(hwnd);
    return MRFROMLONG(1);
}

// Commands at the frame that no handler took go to the client, which does
// not pass them back; an object that handles events for both has had its
// say already (the class library offers it a command once).
MRESULT passToClient(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    HWND client = frameData(hwnd).client;
    if (!client || client->destroyed)
        return nullptr;
    return WinSendMsg(client, WM_COMMAND, mp1, mp2);
}

MRESULT systemCommand(HWND hwnd, USHORT command)
{
    auto* widget = static_cast<FrameWidget*>(hwnd->widget);
    switch (command) {
        case SC_CLOSE:
            // Sent as a message rather than closed directly, so that the program's procedure can
            // decide.
            return WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr);
        case SC_MOVE:
            widget->startKeyboardMove();
            return nullptr;
        case SC_MINIMIZE:
            // Tested here too because the command need not come from the menu, where the item is
            // disabled for such a frame.
            if (frameData(hwnd).frameFlags & FCF_MINBUTTON) {
                ToolkitFloatingPoint toolkit;
                widget->showMinimized();
            }
            return nullptr;
        case SC_RESTORE: {
            ToolkitFloatingPoint toolkit;
            widget->showNormal();
            // The window's record decides where the frame lies, so its position and size are
            // applied again after the toolkit has restored the window.
            pm::applyGeometry(hwnd);
            return nullptr;
        }
        default:
            return nullptr;
    }
}

// Draws only during paintEvent, which lends its painter through painting. A WM_PAINT sent at
// another time finds null there and draws nothing.
void paint(HWND hwnd)
{
    if (hwnd->frame->painting)
        static_cast<FrameWidget*>(hwnd->widget)->paintFrame(*hwnd->frame->painting->painter);
}

// A dialog isn't destroyed here: closing it counts as Cancel, and WinDefDlgProc turns that command
// into WinDismissDlg. Its window is destroyed by whoever ran it.
MRESULT close(HWND hwnd)
{
    if (hwnd->frame->dialog)
        return WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), nullptr);
    // Closing a frame that nothing handles ends the application.
    WinDestroyWindow(hwnd);
    pm::quitMessageLoop();
    return nullptr;
}

}  // namespace

namespace pm {

int titleBarHeight()
{
    // The font never changes: measured once.
    static const int height = [] {
        // Font metrics need the application object, and this may be the first call to need it. The
        // bar is the font's height plus 6, but at least 18: a font 16 high gives 22, one 10 high
        // gives 18.
        ensureApplication();
        ToolkitFloatingPoint toolkit;
        return std::max(18, QFontMetrics(defaultFont()).height() + 6);
    }();
    return height;
}

// Needs a window with frame data, as titleOf does. Layout, painting and hit testing all take their
// measures from these two, so that they agree on where the parts lie.
int borderOf(HWND frame)
{
    return (frame->frame->frameStyle & FS_DLGBORDER) ? dialogBorderWidth : 0;
}

int titleOf(HWND frame)
{
    return (frame->frame->frameFlags & FCF_TITLEBAR) ? titleBarHeight() : 0;
}

void drawDialogBorder(QPainter& painter, const QRect& rect)
{
    // A dark outline with a lit band inside it.
    painter.save();
    painter.setPen(colorOf(CLR_BLACK));
    // With a pen one pixel wide drawRect covers one pixel more than the rectangle's width and
    // height. After the adjustment a rectangle 100 wide is outlined on columns 0 to 99, not 0 to
    // 100.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.fillRect(rect.left() + 1, rect.top() + 1, rect.width() - 2, 1, colorOf(CLR_WHITE));
    painter.fillRect(rect.left() + 1, rect.top() + 1, 1, rect.height() - 2, colorOf(CLR_WHITE));
    // The dark lines are drawn after the lit ones and so take the corners where they meet.
    painter.fillRect(rect.left() + 1, rect.bottom() - 1, rect.width() - 2, 1,
                     colorOf(CLR_DARKGRAY));
    painter.fillRect(rect.right() - 1, rect.top() + 1, 1, rect.height() - 2, colorOf(CLR_DARKGRAY));
    painter.restore();
}

bool isMinimized(HWND frame)
{
    return frame->widget && frame->widget->isMinimized();
}

Placement restorePlacement(HWND frame)
{
    // The record keeps the normal position and size while the frame is
    // minimised: only the toolkit's window is iconified.
    return Placement{frame->x, frame->y, frame->cx, frame->cy};
}

void quitMessageLoop()
{
    // Set before the exit, which ends only a loop that is already running.
    quitting = true;
    QCoreApplication::exit(0);
}

// Places the client and the title bar's extensions from the frame's recorded size; it has to run
// after a change of size, client or extensions. Positions count upwards from the bottom left. With
// a border of 4 and a title bar of 20, a frame of 200 by 100 has its client at (4, 4), 192 by 72,
// and its extensions at y = 76. A frame too small for a client gives it size 0, not a negative
// one.
void frameGeometryChanged(HWND frame)
{
    const int border = borderOf(frame);
    const int title = titleOf(frame);
    FrameData& data = *frame->frame;
    if (data.client && !data.client->destroyed) {
        HWND client = data.client;
        client->x = border;
        client->y = border;
        client->cx = std::max<LONG>(frame->cx - 2 * border, 0);
        client->cy = std::max<LONG>(frame->cy - 2 * border - title, 0);
        applyGeometry(client);
    }
    // A square as wide as the bar is high stays free at each end, for the system menu and the
    // minimise button, whatever the frame flags say.
    LONG left = border + title;
    LONG right = frame->cx - border - title;
    for (const FRAMEEXTENSION& extension : data.extensions) {
        if (extension.hwnd->destroyed)
            continue;
        HWND hwnd = extension.hwnd;
        hwnd->cy = title;
        hwnd->cx = extension.width;
        hwnd->y = frame->cy - border - title;
        // A separator takes one pixel on the inner side of its extension. In a frame 200 wide with
        // border 4 and title bar 20, left starts at 24 and right at 176. A left extension 30 wide
        // lies at 24 with its separator at 54, and the next starts at 55. A right one lies at 146
        // with its separator at 145. paintFrame draws the lines in these gaps.
        if (extension.left) {
            hwnd->x = left;
            left += extension.width + (extension.separator ? 1 : 0);
        } else {
            right -= extension.width + (extension.separator ? 1 : 0);
            hwnd->x = right + (extension.separator ? 1 : 0);
        }
        applyGeometry(hwnd);
    }
}

// The data must exist before WM_CREATE, whose handler fills it in. The parent is ignored, as a
// frame is a top-level widget.
QWidget* makeFrame(HWND hwnd, QWidget*, const void*)
{
    hwnd->frame = new FrameData;
    return new FrameWidget(hwnd);
}

// The frame's default behaviour, which WinDefDlgProc also falls back on for dialogs. A dialog's
// WM_COMMAND doesn't get here that way: it dismisses the dialog there.
MRESULT frameProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_CREATE:
            createFrame(hwnd, static_cast<const FRAMECDATA*>(PVOIDFROMMP(mp1)));
            return nullptr;
        case WM_SETWINDOWPARAMS:
            setTitle(hwnd, static_cast<const char*>(mp1));
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_SIZE:
            frameGeometryChanged(hwnd);
            return nullptr;
        case WM_FRAMESETCLIENT:
            return setClient(hwnd, static_cast<HWND>(PVOIDFROMMP(mp1)));
        case WM_FRAMEQUERYCLIENT:
            return queryClient(hwnd);
        case WM_FRAMEADDEXTENSION:
            return addExtension(hwnd, static_cast<const FRAMEEXTENSION*>(PVOIDFROMMP(mp1)));
        case WM_COMMAND:
            return passToClient(hwnd, mp1, mp2);
        case WM_SYSCOMMAND:
            return systemCommand(hwnd, SHORT1FROMMP(mp1));
        case WM_PAINT:
            paint(hwnd);
            return nullptr;
        case WM_CLOSE:
            return close(hwnd);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm

FrameWidget::FrameWidget(HWND hwnd)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), hwnd(hwnd)
{
    // The widget must outlast a close, because the window's record still points at it. A plain
    // frame takes no keyboard focus; WinProcessDlg changes that for a dialog. The background needs
    // no filling by the toolkit, since paintFrame covers the whole area.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

// In the widget's coordinates, which count downwards from the top left. With border 4, title bar
// 20 and width 200, the system menu covers columns 4 to 23, the title 24 to 175 and the minimise
// button 176 to 195. Without a system menu the title starts at the border. The button's place is
// kept even in a frame without one, so callers check FCF_MINBUTTON themselves.
QRect FrameWidget::partRect(Part part) const
{
    const int border = pm::borderOf(hwnd);
    const int title = pm::titleOf(hwnd);
    if (!title)
        return QRect();
    switch (part) {
        case Part::systemMenu:
            // A frame without a system menu has none in its title bar.
            if (!(hwnd->frame->frameFlags & FCF_SYSMENU))
                return QRect(border, border, 0, title);
            return QRect(border, border, title, title);
        case Part::minimize:
            return QRect(width() - border - title, border, title, title);
        case Part::title: {
            int menu = partRect(Part::systemMenu).width();
            return QRect(border + menu, border, width() - 2 * border - menu - title, title);
        }
        default:
            return QRect();
    }
}

// An empty rectangle contains no point, so a frame without a title bar always gives none. Without
// FCF_MINBUTTON a click at the button's place gives none as well, since the title ends before it.
FrameWidget::Part FrameWidget::partAt(QPoint point) const
{
    if (partRect(Part::systemMenu).contains(point))
        return Part::systemMenu;
    if ((hwnd->frame->frameFlags & FCF_MINBUTTON) && partRect(Part::minimize).contains(point))
        return Part::minimize;
    if (partRect(Part::title).contains(point))
        return Part::title;
    return Part::none;
}

namespace {

// A raised 3-D square, lit from the top left.
void drawBevel(QPainter& painter, const QRect& rect, bool sunken = false)
{
    painter.fillRect(rect, pm::colorOf(CLR_PALEGRAY));
    QColor light = pm::colorOf(sunken ? CLR_DARKGRAY : CLR_WHITE);
    QColor shadow = pm::colorOf(sunken ? CLR_WHITE : CLR_DARKGRAY);
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, light);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), light);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, shadow);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), shadow);
}

}  // namespace

// The drawing goes round through WM_PAINT, so that the program's procedure can paint instead of
// the frame or in addition to it. The space lives on this stack and painting may point at it only
// during the send. The previous value is put back, not null, in case one painting runs inside
// another.
void FrameWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PresentationSpace space(&painter, height());
    FrameData& data = *hwnd->frame;
    PresentationSpace* previous = data.painting;
    data.painting = &space;
    pm::sendFromToolkit(hwnd, WM_PAINT, nullptr, nullptr);
    data.painting = previous;
}

// What a frame draws itself: the border, the title bar and its buttons.
void FrameWidget::paintFrame(QPainter& painter)
{
    ToolkitFloatingPoint toolkit;

    const int border = pm::borderOf(hwnd);
    const int title = pm::titleOf(hwnd);
    painter.fillRect(rect(), pm::colorOf(CLR_PALEGRAY));
    if (border)
        pm::drawDialogBorder(painter, rect());
    if (!title)
        return;

    bool active = isActiveWindow();
    QRect bar(border, border, width() - 2 * border, title);
    painter.fillRect(bar, pm::colorOf(active ? CLR_DARKBLUE : CLR_DARKGRAY));

    QRect menu = partRect(Part::systemMenu);
    // The rectangle has width 0 in a frame without a system menu.
    if (menu.width() > 0) {
        drawBevel(painter, menu);
        int barWidth = std::max(4, title / 2);
        painter.fillRect(menu.center().x() - barWidth / 2, menu.center().y() - 1, barWidth, 3,
                         pm::colorOf(CLR_BLACK));
    }
    if (hwnd->frame->frameFlags & FCF_MINBUTTON) {
        QRect minimize = partRect(Part::minimize);
        drawBevel(painter, minimize);
        int box = std::max(3, title / 5);
        painter.fillRect(minimize.center().x() - box / 2, minimize.center().y() - box / 2, box, box,
                         pm::colorOf(CLR_BLACK));
    }

    // The title text in what the extensions leave of the bar.
    int left = menu.right() + 1, right = partRect(Part::minimize).left();
    // Without a system menu its rectangle ends at border - 1, so the text's area then starts right
    // at the border. Extensions narrow the area from both sides. On the left, 2 past the
    // extension's last column skips the separator's. On the right, the column before the extension
    // is itself the limit, which the text's rectangle excludes.
    for (const FRAMEEXTENSION& extension : hwnd->frame->extensions) {
        if (extension.hwnd->destroyed)
            continue;
        QRect placed = extension.hwnd->widget->geometry();
        if (extension.separator) {
            int x = extension.left ? placed.right() + 1 : placed.left() - 1;
            painter.fillRect(x, border, 1, title, pm::colorOf(CLR_BLACK));
        }
        if (extension.left)
            left = std::max(left, placed.right() + 2);
        else
            right = std::min(right, placed.left() - 1);
    }
    painter.setPen(pm::colorOf(active ? CLR_WHITE : CLR_PALEGRAY));
    QFont font = pm::defaultFont();
    font.setBold(true);
    painter.setFont(font);
    // Extensions may leave no room at all; the width is then 0, not negative.
    painter.drawText(QRect(left, border, std::max(0, right - left), title), Qt::AlignCenter,
                     windowTitle());
}

void FrameWidget::mousePressEvent(QMouseEvent* event)
{
    // A click with any button ends a move by keys, leaves the frame where it is and does nothing
    // else.
    if (movingByKeys_) {
        endKeyboardMove();
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (!pm::titleOf(hwnd)) {
        // A frame without a title bar tells its procedure of the click.
        QPoint at = event->position().toPoint();
        // The message counts y upwards from the bottom: in a frame 100 high, a click on row 10
        // from the top is sent as 89.
        pm::sendFromToolkit(hwnd, WM_BUTTON1DOWN,
                            MPFROM2SHORT(USHORT(at.x()), USHORT(height() - 1 - at.y())),
                            MPFROM2SHORT(0, 0));
        return;
    }
    switch (partAt(event->position().toPoint())) {
        case Part::systemMenu:
            openSystemMenu();
            break;
        case Part::minimize:
            // Sent as a system command, not carried out here, so that the program's procedure sees
            // the button as it sees the menu item.
            pm::sendFromToolkit(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE),
                                MPFROM2SHORT(CMDSRC_OTHER, 1));
            break;
        case Part::title:
            dragging_ = true;
            // The distance from the frame's corner to the pointer, in screen coordinates. It stays
            // the same during the drag, whereas a position within the widget would shift as the
            // frame moves.
            dragOffset_ = event->globalPosition().toPoint() - frameGeometry().topLeft();
            break;
        default:
            break;
    }
}

void FrameWidget::mouseMoveEvent(QMouseEvent* event)
{
    if (!dragging_)
        return;
    QPoint topLeft = event->globalPosition().toPoint() - dragOffset_;
    int desktopHeight = pm::parentHeight(hwnd);
    // The toolkit gives the top left corner counted downwards; the layer wants the bottom left one
    // counted upwards. On a desktop 1000 high, a frame 200 high with its top at 100 gets y = 700.
    // The size given as 0 is ignored without SWP_SIZE.
    WinSetWindowPos(hwnd, nullptr, topLeft.x(), desktopHeight - (topLeft.y() + int(hwnd->cy)), 0, 0,
                    SWP_MOVE);
}

void FrameWidget::mouseReleaseEvent(QMouseEvent*)
{
    dragging_ = false;
}

// bottomLeft() is still inside the square, so one pixel more puts the menu directly under it. A
// click gets here only with FCF_SYSMENU, the flag under which createFrame makes the menu.
void FrameWidget::openSystemMenu()
{
    pm::runMenu(hwnd->frame->systemMenu,
                mapToGlobal(partRect(Part::systemMenu).bottomLeft() + QPoint(0, 1)), this);
}

void FrameWidget::closeEvent(QCloseEvent* event)
{
    // The window manager's close (the window list, its own Alt+F4) is the
    // program's to decide.
    event->ignore();
    // If no handler of the program takes the message, the default destroys the frame and ends the
    // application, or cancels a dialog. The ignored event keeps the toolkit from hiding the window
    // by itself.
    pm::sendFromToolkit(hwnd, WM_CLOSE, nullptr, nullptr);
}

void FrameWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        // The title bar's colours depend on whether the window is active.
        update();
        // Shared by all frames: the last one active that may have the keyboard. A frame that keeps
        // off the keyboard, such as a dialog run for another thread, passes activation back to it.
        // The QPointer turns null when that widget is deleted, and a hidden one isn't activated.
        static QPointer<QWidget> lastActive;
        if (isActiveWindow() && !hwnd->frame->keepsOffKeyboard)
            lastActive = this;
        else if (isActiveWindow() && lastActive && lastActive->isVisible())
            lastActive->activateWindow();
    }
    QWidget::changeEvent(event);
}

void FrameWidget::keyPressEvent(QKeyEvent* event)
{
    // During a move by keys each key press is swallowed, including those moveByKey has no use for,
    // so that the program doesn't see them.
    if (movingByKeys_) {
        moveByKey(event->key());
        return;
    }
    if (!pm::deliverKey(hwnd, event, false))
        QWidget::keyPressEvent(event);
}

void FrameWidget::startKeyboardMove()
{
    // A second start would overwrite the position that Escape goes back to.
    if (movingByKeys_)
        return;
    ToolkitFloatingPoint toolkit;
    movingByKeys_ = true;
    moveStartX_ = hwnd->x;
    moveStartY_ = hwnd->y;
    // The frame normally has no focus, so the arrow keys reach it only through the grab.
    // endKeyboardMove must release it, or other widgets would get no keys.
    grabKeyboard();
}

// Returns whether the key meant something to the move. Since y counts upwards, Up adds to it. Each
// step starts from the recorded position, Escape returns to the one saved at the start, and Enter
// keeps the current one.
bool FrameWidget::moveByKey(int qtKey)
{
    // A step of a character cell's width, as the arrow keys move a text
    // cursor.
    static constexpr int step = 8;
    int dx = 0, dy = 0;
    switch (qtKey) {
        case Qt::Key_Left:
            dx = -step;
            break;
        case Qt::Key_Right:
            dx = step;
            break;
        case Qt::Key_Up:
            dy = step;
            break;
        case Qt::Key_Down:
            dy = -step;
            break;
        case Qt::Key_Escape:
            WinSetWindowPos(hwnd, nullptr, moveStartX_, moveStartY_, 0, 0, SWP_MOVE);
            endKeyboardMove();
            return true;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            endKeyboardMove();
            return true;
        default:
            return false;
    }
    WinSetWindowPos(hwnd, nullptr, hwnd->x + dx, hwnd->y + dy, 0, 0, SWP_MOVE);
    return true;
}

void FrameWidget::endKeyboardMove()
{
    ToolkitFloatingPoint toolkit;
    movingByKeys_ = false;
    releaseKeyboard();
}

void WinRunMessageLoop()
{
    pm::ensureApplication();
    // The program may have been told to quit before it got to its loop.
    if (quitting)
        return;
    ToolkitFloatingPoint toolkit;
    QApplication::exec();
}

// Turns a client's rectangle into its frame's or back, in place. With border 4 and title bar 20,
// the client (4, 4) to (196, 76) becomes (0, 0) to (200, 100); the other direction subtracts the
// same amounts. For a window that is no frame, both a dialog border and a title bar are assumed.
BOOL WinCalcFrameRect(HWND frame, RECTL* rect, BOOL clientToFrame)
{
    if (!rect)
        return false;
    const bool known = pm::isFrame(frame);
    const LONG border = known ? pm::borderOf(frame) : pm::dialogBorderWidth;
    const LONG title = known ? pm::titleOf(frame) : pm::titleBarHeight();
    const LONG sign = clientToFrame ? 1 : -1;
    rect->xLeft -= sign * border;
    rect->yBottom -= sign * border;
    rect->xRight += sign * border;
    rect->yTop += sign * (title + border);
    return true;
}

bool pm::isMovingByKeys(HWND frame)
{
    // The dynamic cast gives null for a widget of another kind, so that such a window counts as
    // not moving.
    auto* widget = dynamic_cast<FrameWidget*>(pm::widgetOf(frame));
    return widget && widget->isMovingByKeys();
}
