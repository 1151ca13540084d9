// Dialogs from templates in their steps (load, process, dismiss), their
// default procedure, and dialogs asked for by other threads.
#include <QApplication>
#include <QEventLoop>
#include <QFontMetrics>
#include <QPointer>
#include <QTimer>
#include <condition_variable>
#include <mutex>

#include "os/fpu.h"
#include "pm/controls_p.h"
#include "pm/frame_p.h"
#include "pm/gpi.h"
#include "pm/graphics_p.h"
#include "pm/keys.h"
#include "pm/resource.h"
#include "pm/win.h"
#include "pm/window_p.h"

namespace {

// Dialog units: a quarter of the font's average character width across, an
// eighth of its height up.
LONG unitsAcross(LONG units)
{
    // Multiplying before dividing keeps the fraction: 50 units at a width of 7 give 350 / 4 = 87,
    // whereas 7 / 4 first would give 50.
    return units * QFontMetrics(pm::defaultFont()).averageCharWidth() / 4;
}
LONG unitsUp(LONG units)
{
    return units * QFontMetrics(pm::defaultFont()).height() / 8;
}

// Makes the windows of the template, invisible, and initialises the dialog.
HWND loadDialog(HWND owner, PFNWP procedure, const DialogTemplate& dialog, HAB anchor,
                void* createParameters)
{
    ToolkitFloatingPoint toolkit;
    const DialogItem& frameItem = dialog.items.front();
    FRAMECDATA frameData{sizeof(FRAMECDATA), frameItem.frameFlags, 0, USHORT(frameItem.id)};
    HWND frame = WinCreateWindow(nullptr, WC_FRAME, frameItem.text, frameItem.style & ~WS_VISIBLE,
                                 0, 0, 0, 0, owner, nullptr, frameItem.id, &frameData, nullptr);
    frame->frame->dialog = true;
    frame->anchor = anchor;
    if (HWND ownerFrame = owner ? pm::frameOf(owner) : nullptr) {
        // Kept above its owner's frame, as an owned window is.
        frame->widget->setParent(ownerFrame->widget, frame->widget->windowFlags());
    }
    // A dialog with a title bar: the template gives the area inside the
    // border and under the title bar, where its controls lie.
    LONG border = 0, title = 0;
    if (frameItem.frameFlags & FCF_TITLEBAR) {
        border = pm::borderOf(frame);
        title = pm::titleOf(frame);
    }
    WinSetWindowPos(frame, nullptr, unitsAcross(frameItem.x), unitsUp(frameItem.y),
                    unitsAcross(frameItem.cx) + 2 * border,
                    unitsUp(frameItem.cy) + 2 * border + title, SWP_MOVE | SWP_SIZE);
    for (const DialogItem& item : dialog.items.subspan(1)) {
        HWND child = WinCreateWindow(frame, item.windowClass, item.text, item.style,
                                     unitsAcross(item.x) + border, unitsUp(item.y) + border,
                                     unitsAcross(item.cx), unitsUp(item.cy), frame, nullptr,
                                     item.id, nullptr, nullptr);
        if (child)
            child->anchor = anchor;
    }
    WinSubclassWindow(frame, procedure ? procedure : WinDefDlgProc);
    {
        ProgramFloatingPoint program;
        WinSendMsg(frame, WM_INITDLG, nullptr, MPFROMP(createParameters));
    }
    return frame;
}

}  // namespace

bool pm::isDialog(HWND hwnd)
{
    return pm::isFrame(hwnd) && hwnd->frame->dialog;
}

HWND WinLoadDlg(HWND, HWND owner, PFNWP procedure, HMODULE, ULONG id, void* createParameters)
{
    pm::ensureApplication();
    const DialogTemplate* dialog = findDialog(id);
    if (!dialog || dialog->items.empty() || !pm::onUserInterfaceThread())
        return nullptr;
    return loadDialog(owner, procedure, *dialog, 1, createParameters);
}

ULONG WinProcessDlg(HWND hwnd)
{
    if (!pm::isDialog(hwnd) || !pm::onUserInterfaceThread())
        return 0;
    FrameData& data = *hwnd->frame;
    // Dismissed already (while it was being initialised): not shown at all.
    if (!data.dismissed) {
        ToolkitFloatingPoint toolkit;
        QEventLoop loop;
        QWidget* widget = hwnd->widget;
        widget->setWindowModality(widget->parentWidget() ? Qt::WindowModal : Qt::NonModal);
        widget->setFocusPolicy(Qt::StrongFocus);
        WinShowWindow(hwnd, true);
        widget->activateWindow();
        // The keyboard goes to the control given the focus before the
        // showing, else to the dialog itself.
        QWidget* focus = widget->focusWidget();
        if (!focus || focus == widget || !focus->isVisible())
            widget->setFocus();
        if (!data.dismissed) {
            data.modalLoop = &loop;
            loop.exec();
            data.modalLoop = nullptr;
        }
        // The keyboard goes back to the owner, even without a window manager.
        if (QWidget* owner = widget->parentWidget())
            owner->activateWindow();
    }
    data.dismissed = false;
    return data.result;
}

ULONG WinDlgBox(HWND parent, HWND owner, PFNWP procedure, HMODULE module, ULONG id,
                void* createParameters)
{
    pm::ensureApplication();
    const DialogTemplate* dialog = findDialog(id);
    if (!dialog || dialog->items.empty())
        return 0;
    if (pm::onUserInterfaceThread()) {
        HWND frame = WinLoadDlg(parent, owner, procedure, module, id, createParameters);
        ULONG result = WinProcessDlg(frame);
        WinDestroyWindow(frame);
        return result;
    }

    // Another thread: the dialog lives on the user-interface thread, shown
    // without taking the keyboard, and this thread waits for its end.
    HAB anchor = WinInitialize(0);
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    ULONG result = 0;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(),
        [&] {
            HWND frame = loadDialog(owner, procedure, *dialog, anchor, createParameters);
            auto finish = [&, frame] {
                ULONG value = frame->frame->result;
                WinDestroyWindow(frame);
                std::lock_guard lock(mutex);
                result = value;
                done = true;
                ended.notify_one();
            };
            if (frame->frame->dismissed) {
                finish();
                return;
            }
            QWidget* widget = frame->widget;
            widget->setAttribute(Qt::WA_ShowWithoutActivating);
            widget->setWindowFlag(Qt::WindowDoesNotAcceptFocus);
            widget->setFocusPolicy(Qt::NoFocus);
            frame->frame->onDismissed = finish;
            frame->frame->keepsOffKeyboard = true;
            WinShowWindow(frame, true);
        },
        Qt::QueuedConnection);
    std::unique_lock lock(mutex);
    ended.wait(lock, [&] { return done; });
    return result;
}

MRESULT WinDefDlgProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (!hwnd || hwnd->destroyed)
        return nullptr;
    if (msg == WM_CHAR && !(SHORT1FROMMP(mp1) & KC_KEYUP) && (SHORT1FROMMP(mp1) & KC_VIRTUALKEY)) {
        USHORT key = SHORT2FROMMP(mp2);
        if (key == VK_ENTER || key == VK_NEWLINE) {
            // Enter presses the default button.
            USHORT command = DID_OK;
            for (HWND child : hwnd->children)
                if (!child->destroyed && child->windowClass->name == WC_BUTTON &&
                    (child->style & BS_DEFAULT))
                    command = USHORT(child->id);
            return WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(command),
                              MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
        }
        if (key == VK_ESC)
            return WinSendMsg(hwnd, WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                              MPFROM2SHORT(CMDSRC_OTHER, 0));
    }
    if (msg == WM_COMMAND && pm::isDialog(hwnd)) {
        WinDismissDlg(hwnd, SHORT1FROMMP(mp1));
        return nullptr;
    }
    if (msg == WM_INITDLG)
        return nullptr;
    // Everything else as the frame does it.
    return pm::frameProcedure(hwnd, msg, mp1, mp2);
}

BOOL WinDismissDlg(HWND hwnd, ULONG result)
{
    if (!pm::isDialog(hwnd))
        return false;
    FrameData& data = *hwnd->frame;
    if (data.dismissed)
        return true;
    data.dismissed = true;
    data.result = result;
    WinShowWindow(hwnd, false);
    if (data.modalLoop)
        data.modalLoop->quit();
    // The end of a dialog run for another thread comes once the procedure
    // that dismissed it has returned.
    if (data.onDismissed)
        QTimer::singleShot(0, QCoreApplication::instance(), data.onDismissed);
    return true;
}
