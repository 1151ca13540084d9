// The keyboard boundary: Qt's key events become WM_CHAR, the frame's
// accelerator table applied first, as the window system's message loop
// does.
#include <QKeyEvent>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/controls_p.h"
#include "pm/frame_p.h"
#include "pm/keys.h"
#include "pm/resource.h"
#include "pm/win.h"

namespace {

struct KeyName {
    int qtKey;
    USHORT virtualKey;
};

// Qt's keys and the virtual keys they are.
const KeyName virtualKeys[] = {
    {Qt::Key_Backspace, VK_BACKSPACE},
    {Qt::Key_Tab, VK_TAB},
    {Qt::Key_Return, VK_NEWLINE},
    {Qt::Key_Escape, VK_ESC},
    {Qt::Key_Space, VK_SPACE},
    {Qt::Key_Home, VK_HOME},
    {Qt::Key_End, VK_END},
    {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},
    {Qt::Key_Right, VK_RIGHT},
    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},
    {Qt::Key_Enter, VK_ENTER},
    {Qt::Key_F1, VK_F1},
    {Qt::Key_F2, VK_F1 + 1},
    {Qt::Key_F3, VK_F1 + 2},
    {Qt::Key_F4, VK_F1 + 3},
    {Qt::Key_F5, VK_F1 + 4},
    {Qt::Key_F6, VK_F1 + 5},
    {Qt::Key_F7, VK_F1 + 6},
    {Qt::Key_F8, VK_F1 + 7},
    {Qt::Key_F9, VK_F1 + 8},
    {Qt::Key_F10, VK_F1 + 9},
    {Qt::Key_F11, VK_F1 + 10},
    {Qt::Key_F12, VK_F1 + 11},
};

USHORT virtualKeyOf(int qtKey)
{
    for (const KeyName& name : virtualKeys)
        if (name.qtKey == qtKey)
            return name.virtualKey;
    return 0;
}

// The key event being delivered, so that the default procedure can hand
// the very event to the toolkit when the message is the one it became.
struct Delivery {
    const QKeyEvent* event;
    MPARAM mp1, mp2;
};
const Delivery* delivering = nullptr;

// Turns a key into the command of an entry of the frame's accelerator
// table, sent to the frame; false when no entry matches.
bool translateAccelerator(HWND frame, MPARAM mp1, MPARAM mp2)
{
    HACCEL table = WinQueryAccelTable(0, frame);
    if (!table)
        return false;
    USHORT flags = SHORT1FROMMP(mp1);
    USHORT character = SHORT1FROMMP(mp2), virtualKey = SHORT2FROMMP(mp2);
    // Every modifier of an entry must match, and no other may be down.
    auto same = [flags](const AcceleratorEntry& entry, USHORT kc, USHORT af) {
        return bool(flags & kc) == bool(entry.flags & af);
    };
    for (const AcceleratorEntry& entry : table->entries) {
        if (!same(entry, KC_SHIFT, AF_SHIFT) || !same(entry, KC_CTRL, AF_CONTROL) ||
            !same(entry, KC_ALT, AF_ALT))
            continue;
        bool match = (entry.flags & AF_VIRTUALKEY)
                         ? (flags & KC_VIRTUALKEY) && virtualKey == entry.key
                         : (flags & KC_CHAR) && character == entry.key;
        if (!match)
            continue;
        pm::sendFromToolkit(frame, WM_COMMAND, MPFROMSHORT(entry.command),
                            MPFROM2SHORT(CMDSRC_ACCELERATOR, 0));
        return true;
    }
    return false;
}

}  // namespace

namespace pm {

int qtKeyOf(USHORT virtualKey)
{
    for (const KeyName& name : virtualKeys)
        if (name.virtualKey == virtualKey)
            return name.qtKey;
    return 0;
}

bool charMessageFor(const QKeyEvent* event, bool release, MPARAM* mp1, MPARAM* mp2)
{
    USHORT flags = 0;
    USHORT character = 0;
    USHORT virtualKey = virtualKeyOf(event->key());
    Qt::KeyboardModifiers modifiers = event->modifiers();
    QString text = event->text();
    if (!text.isEmpty() && text.at(0).isPrint()) {
        int byte = unicodeToCp437(char32_t(text.toUcs4().value(0)));
        if (byte > 0) {
            character = USHORT(byte);
            flags |= KC_CHAR;
        }
    } else if ((modifiers & Qt::ControlModifier) && event->key() >= Qt::Key_A &&
               event->key() <= Qt::Key_Z) {
        character = USHORT('a' + (event->key() - Qt::Key_A));
        flags |= KC_CHAR;
    }
    if (virtualKey)
        flags |= KC_VIRTUALKEY;
    if (!flags)
        return false;
    if (modifiers & Qt::ShiftModifier)
        flags |= KC_SHIFT;
    if (modifiers & Qt::ControlModifier)
        flags |= KC_CTRL;
    if (modifiers & Qt::AltModifier)
        flags |= KC_ALT;
    if (release)
        flags |= KC_KEYUP;
    ULONG scan = event->nativeScanCode() & 0xFF;
    if (scan)
        flags |= KC_SCANCODE;
    *mp1 = MPFROMLONG(ULONG(flags) | (1ul << 16) | (scan << 24));
    *mp2 = MPFROM2SHORT(character, virtualKey);
    return true;
}

bool deliverKey(HWND hwnd, const QKeyEvent* event, bool release)
{
    MPARAM mp1, mp2;
    if (!hwnd || !charMessageFor(event, release, &mp1, &mp2))
        return false;
    // A key's command posted by a click reaches its window before the key
    // typed after the click, however late the toolkit hands the two over.
    deliverPostedMessages();
    if (!WinIsWindow(0, hwnd))
        return true;
    HWND frame = frameOf(hwnd);
    USHORT flags = SHORT1FROMMP(mp1);
    if (frame && !release && (flags & KC_ALT) && SHORT2FROMMP(mp2) == VK_F1 + 3) {
        sendFromToolkit(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
                        MPFROM2SHORT(CMDSRC_ACCELERATOR, 0));
        return true;
    }
    if (frame && !release && translateAccelerator(frame, mp1, mp2))
        return true;
    Delivery delivery{event, mp1, mp2};
    const Delivery* previous = delivering;
    delivering = &delivery;
    sendFromToolkit(hwnd, WM_CHAR, mp1, mp2);
    delivering = previous;
    return true;
}

const QKeyEvent* deliveredKey(MPARAM mp1, MPARAM mp2)
{
    return delivering && delivering->mp1 == mp1 && delivering->mp2 == mp2 ? delivering->event
                                                                          : nullptr;
}

}  // namespace pm

HACCEL WinLoadAccelTable(HAB, HMODULE, ULONG id)
{
    return findAccelerators(id);
}

BOOL WinSetAccelTable(HAB, HACCEL accel, HWND frame)
{
    if (!pm::isFrame(frame))
        return false;
    frame->frame->accelerators = accel;
    return true;
}

HACCEL WinQueryAccelTable(HAB, HWND frame)
{
    return pm::isFrame(frame) ? frame->frame->accelerators : nullptr;
}
