// The frame window: border, title bar, system menu and minimise button,
// drawn by the layer on a frameless top-level widget.
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/frame_p.h"
#include "pm/graphics_p.h"
#include "pm/keys.h"
#include "pm/win.h"

namespace {

// Draws a top-level window's border, title bar and buttons with Qt and turns the widget's events
// into window messages. Painting, closing and title-bar presses go from a FrameWidget event to the
// window procedure; frameProcedure supplies the default answers, and its answer to a paint calls
// back into paintFrame. Window records measure y upwards from the lower-left corner while the
// widget measures it downwards, so the conversions here have to agree. The two variables below are
// shared by all frames: the client being handed a command, and the request to quit.
HWND passingToClient = nullptr;
bool quitting = false;

const FrameData& frameData(HWND frame)
{
    return *frame->frame;
}

}  // namespace

namespace pm {

int titleBarHeight()
{
    // The font never changes: measured once.
    static const int height = [] {
        // Qt needs the application object before a font can be measured.
        ensureApplication();
        ToolkitFloatingPoint toolkit;
        // A font 14 pixels high gives 14 + 6 = 20; one of 11 would give 17 and is raised to 18.
        return std::max(18, QFontMetrics(defaultFont()).height() + 6);
    }();
    return height;
}

int borderOf(HWND frame)
{
    return (frame->frame->frameStyle & FS_DLGBORDER) ? dialogBorderWidth : 0;
}

// Zero also serves partRect, paintFrame and mousePressEvent as the test for a frame without a
// title bar.
int titleOf(HWND frame)
{
    return (frame->frame->frameFlags & FCF_TITLEBAR) ? titleBarHeight() : 0;
}

void drawDialogBorder(QPainter& painter, const QRect& rect)
{
    // A dark outline with a lit band inside it.
    painter.save();
    painter.setPen(colorOf(CLR_BLACK));
    // An outline drawn with a one-pixel pen covers one pixel more than the rectangle's size, hence
    // the -1: a width of 100 is passed as 99 and paints columns 0 to 99.
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.fillRect(rect.left() + 1, rect.top() + 1, rect.width() - 2, 1, colorOf(CLR_WHITE));
    painter.fillRect(rect.left() + 1, rect.top() + 1, 1, rect.height() - 2, colorOf(CLR_WHITE));
    // The dark edges come after the white ones and so own the two corners where they meet. With
    // dialogBorderWidth 3, the third pixel keeps the background.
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

bool isPassingToClient(HWND hwnd)
{
    return hwnd == passingToClient;
}

void quitMessageLoop()
{
    // The flag outlasts the call: exit only ends event loops that are already running, so code
    // outside one has to ask quitRequested.
    quitting = true;
    QCoreApplication::exit(0);
}

bool quitRequested()
{
    return quitting;
}

// Lays out the frame's children from its record, in coordinates that start at the lower-left
// corner. A frame of 200 by 150 with border 3 and title 20 gives a client at (3, 3) of 194 by 124;
// the title bar takes its height off the top, so the client's y is just the border.
void frameGeometryChanged(HWND frame)
{
    const int border = borderOf(frame);
    const int title = titleOf(frame);
    FrameData& data = *frame->frame;
    if (data.client && !data.client->destroyed) {
        HWND client = data.client;
        client->x = border;
        client->y = border;
        // Clamped because a frame smaller than its own border and title would give a negative
        // size.
        client->cx = std::max<LONG>(frame->cx - 2 * border, 0);
        client->cy = std::max<LONG>(frame->cy - 2 * border - title, 0);
        applyGeometry(client);
    }
    // One title-high square stays free at each end for the system menu and the minimise button, as
    // in partRect. The right one is kept free even without FCF_MINBUTTON.
    LONG left = border + title;
    LONG right = frame->cx - border - title;
    for (const Extension& extension : data.extensions) {
        if (extension.hwnd->destroyed)
            continue;
        HWND hwnd = extension.hwnd;
        hwnd->cy = title;
        hwnd->cx = extension.width;
        hwnd->y = frame->cy - border - title;
        if (extension.left) {
            hwnd->x = left;
            left += extension.width + (extension.separator ? 1 : 0);
        } else {
            // Right-hand extensions fill the bar from the right edge inwards, in list order. With
            // right at 177, width 30 and a separator, right becomes 146, the separator's column,
            // and the window starts at 147. paintFrame draws the line in that column.
            right -= extension.width + (extension.separator ? 1 : 0);
            hwnd->x = right + (extension.separator ? 1 : 0);
        }
        applyGeometry(hwnd);
    }
}

MRESULT frameProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_COMMAND: {
            // Commands at the frame that no handler took go to the client,
            // which does not pass them back.
            HWND client = frameData(hwnd).client;
            if (!client || client->destroyed)
                return nullptr;
            // Saved and put back because the client's handler may send a command that passes
            // through here again; the outer pass must still be marked when the inner one returns.
            HWND previous = passingToClient;
            passingToClient = client;
            MRESULT result = WinSendMsg(client, msg, mp1, mp2);
            passingToClient = previous;
            return result;
        }
        case WM_SYSCOMMAND:
            switch (SHORT1FROMMP(mp1)) {
                case SC_CLOSE:
                    // Sent as a message of its own, so that the system menu and the window
                    // manager's close end in the same WM_CLOSE handling.
                    return WinSendMsg(hwnd, WM_CLOSE, nullptr, nullptr);
                case SC_MINIMIZE:
                    if (frameData(hwnd).frameFlags & FCF_MINBUTTON) {
                        ToolkitFloatingPoint toolkit;
                        hwnd->widget->showMinimized();
                    }
                    return nullptr;
                case SC_RESTORE: {
                    ToolkitFloatingPoint toolkit;
                    hwnd->widget->showNormal();
                    // The record kept the normal position and size while the window was iconified,
                    // so applying it again puts the frame back in place.
                    applyGeometry(hwnd);
                    return nullptr;
                }
                default:
                    return nullptr;
            }
        case WM_PAINT:
            // Set by paintEvent for the length of its message; a WM_PAINT that arrives without a
            // painter draws nothing.
            if (hwnd->frame->painting)
                static_cast<FrameWidget*>(hwnd->widget)
                    ->paintFrame(*hwnd->frame->painting->painter);
            return nullptr;
        case WM_CLOSE:
            // For a dialog, closing is the same command as its Cancel button, so its procedure
            // decides what happens.
            if (hwnd->frame->dialog)
                return WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL), nullptr);
            // Closing a frame that nothing handles ends the application.
            WinDestroyWindow(hwnd);
            quitMessageLoop();
            return nullptr;
        default:
            return nullptr;
    }
}

}  // namespace pm

FrameWidget::FrameWidget(HWND hwnd)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint), hwnd(hwnd)
{
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFocusPolicy(Qt::NoFocus);
    setAutoFillBackground(false);
}

// Works in Qt's coordinates, from the top left. At width 200, border 3 and title 20 the menu
// square starts at x 3, the title at 23 with width 154, and the minimise square at 177. That
// square is returned whether or not the frame has the button, since paintFrame also uses it as the
// right limit of the title text.
QRect FrameWidget::partRect(Part part) const
{
    const int border = pm::borderOf(hwnd);
    const int title = pm::titleOf(hwnd);
    if (!title)
        return QRect();
    switch (part) {
        case Part::systemMenu:
            return QRect(border, border, title, title);
        case Part::minimize:
            return QRect(width() - border - title, border, title, title);
        case Part::title:
            return QRect(border + title, border, width() - 2 * border - 2 * title, title);
        default:
            return QRect();
    }
}

FrameWidget::Part FrameWidget::partAt(QPoint point) const
{
    if (partRect(Part::systemMenu).contains(point))
        return Part::systemMenu;
    // Without the button its square belongs to no part, so a press there neither minimises nor
    // drags.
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
    // Swapping the two colours is all that makes the square look pressed in. The shadow is painted
    // last and so covers the corners it shares with the light edges.
    QColor shadow = pm::colorOf(sunken ? CLR_WHITE : CLR_DARKGRAY);
    painter.fillRect(rect.left(), rect.top(), rect.width(), 1, light);
    painter.fillRect(rect.left(), rect.top(), 1, rect.height(), light);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, shadow);
    painter.fillRect(rect.right(), rect.top(), 1, rect.height(), shadow);
}

}  // namespace

void FrameWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PresentationSpace space(&painter, height());
    FrameData& data = *hwnd->frame;
    PresentationSpace* previous = data.painting;
    // The space lives on this stack frame, so the pointer must be reset before returning;
    // restoring the previous value also keeps an outer paint intact if paints nest.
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
    // Covers the whole widget first; everything after this is painted over it.
    painter.fillRect(rect(), pm::colorOf(CLR_PALEGRAY));
    if (border)
        pm::drawDialogBorder(painter, rect());
    if (!title)
        return;

    bool active = isActiveWindow();
    QRect bar(border, border, width() - 2 * border, title);
    painter.fillRect(bar, pm::colorOf(active ? CLR_DARKBLUE : CLR_DARKGRAY));

    QRect menu = partRect(Part::systemMenu);
    drawBevel(painter, menu);
    // With a title height of 20 the menu mark is 10 wide, and the minimise box below is 4 square.
    int barWidth = std::max(4, title / 2);
    painter.fillRect(menu.center().x() - barWidth / 2, menu.center().y() - 1, barWidth, 3,
                     pm::colorOf(CLR_BLACK));
    if (hwnd->frame->frameFlags & FCF_MINBUTTON) {
        QRect minimize = partRect(Part::minimize);
        drawBevel(painter, minimize);
        int box = std::max(3, title / 5);
        painter.fillRect(minimize.center().x() - box / 2, minimize.center().y() - box / 2, box, box,
                         pm::colorOf(CLR_BLACK));
    }

    // The title text in what the extensions leave of the bar.
    int left = menu.right() + 1, right = partRect(Part::minimize).left();
    for (const pm::Extension& extension : hwnd->frame->extensions) {
        if (extension.hwnd->destroyed)
            continue;
        // The widget's geometry is already in Qt's coordinates relative to the frame. One column
        // beside each extension stays clear of text, with or without a separator: an extension
        // starting at x 147 ends the text area at 145.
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
    // The title is centred in the remaining gap, not in the whole bar; the width drops to 0 when
    // the extensions leave no room.
    painter.drawText(QRect(left, border, std::max(0, right - left), title), Qt::AlignCenter,
                     windowTitle());
}

void FrameWidget::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (!pm::titleOf(hwnd)) {
        // A frame without a title bar tells its procedure of the click.
        QPoint at = event->position().toPoint();
        // The y is flipped to count from the bottom: in a frame 100 high, Qt's row 0 becomes 99
        // and row 99 becomes 0.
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
            pm::sendFromToolkit(hwnd, WM_SYSCOMMAND, MPFROMSHORT(SC_MINIMIZE),
                                MPFROM2SHORT(CMDSRC_OTHER, 1));
            break;
        case Part::title:
            dragging_ = true;
            // Keeping the grip point relative to the corner stops the frame from jumping under the
            // pointer at the first move.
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
    // The record wants the lower edge measured from the bottom of the desktop: with a desktop 1000
    // high, a top at 100 and a height of 150, y is 750. SWP_MOVE alone leaves the size as it is,
    // so the two zeros do not count.
    WinSetWindowPos(hwnd, nullptr, topLeft.x(), desktopHeight - (topLeft.y() + int(hwnd->cy)), 0, 0,
                    SWP_MOVE);
}

void FrameWidget::mouseReleaseEvent(QMouseEvent*)
{
    dragging_ = false;
}

void FrameWidget::openSystemMenu()
{
    ToolkitFloatingPoint toolkit;
    QMenu menu(this);
    struct Standard {
        USHORT command;
        const char* text;
    };
    static const Standard standard[] = {
        {SC_RESTORE, "&Restore"},
        {SC_MOVE, "&Move"},
        {SC_MINIMIZE, "Mi&nimize"},
        {SC_CLOSE, "&Close\tAlt+F4"},
    };
    for (const Standard& item : standard) {
        QAction* action = menu.addAction(QString::fromLatin1(item.text));
        // Bit 32 marks a system command and the low 16 bits hold the id, so SC_CLOSE is stored as
        // 0x100008004.
        action->setData(QVariant::fromValue(qulonglong(item.command) | (1ull << 32)));
        // Restore and Move are listed but greyed; Minimize follows the frame's flag.
        bool enabled = item.command == SC_CLOSE ||
                       (item.command == SC_MINIMIZE && (hwnd->frame->frameFlags & FCF_MINBUTTON));
        action->setEnabled(enabled);
    }
    for (const pm::SystemMenuItem& item : hwnd->frame->systemMenu) {
        if (item.style & MIS_SEPARATOR) {
            menu.addSeparator();
            continue;
        }
        QAction* action = menu.addAction(QString::fromStdString(cp437ToUtf8(item.text)));
        ulong systemFlag = (item.style & MIS_SYSCOMMAND) ? 1 : 0;
        // Only the low 16 bits of the id reach the message, so ids have to fit in them.
        action->setData(QVariant::fromValue(qulonglong(item.id) | (qulonglong(systemFlag) << 32)));
    }
    QAction* chosen =
        menu.exec(mapToGlobal(partRect(Part::systemMenu).bottomLeft() + QPoint(0, 1)));
    if (!chosen)
        return;
    qulonglong data = chosen->data().toULongLong();
    ULONG msg = (data >> 32) ? WM_SYSCOMMAND : WM_COMMAND;
    // Posted rather than sent, so that the command is handled after this method and its menu are
    // finished; a close may destroy the frame.
    WinPostMsg(hwnd, msg, MPFROMSHORT(USHORT(data & 0xFFFF)), MPFROM2SHORT(CMDSRC_MENU, 0));
}

void FrameWidget::closeEvent(QCloseEvent* event)
{
    // The window manager's close (the window list, its own Alt+F4) is the
    // program's to decide.
    event->ignore();
    // The event was ignored first, so Qt keeps the window open unless the handling of WM_CLOSE
    // destroys it.
    pm::sendFromToolkit(hwnd, WM_CLOSE, nullptr, nullptr);
}

void FrameWidget::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange) {
        // The title bar's colours depend on whether the window is active.
        update();
        // Shared by all frames, and it clears itself when the widget is deleted. Losing activation
        // does not reset it, which is how a keepsOffKeyboard frame finds the window to hand
        // activation back to.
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
    // A key that deliverKey does not take gets Qt's default handling.
    if (!pm::deliverKey(hwnd, event, false))
        QWidget::keyPressEvent(event);
}
