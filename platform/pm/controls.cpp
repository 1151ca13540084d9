// The widgets of the control classes and the keyboard boundary.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QPainter>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/frame_p.h"
#include "pm/graphics_p.h"
#include "pm/keys.h"
#include "pm/resource.h"
#include "pm/win.h"
#include "pm/window_p.h"
#include "ui/iwindow.h"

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

// A result of 0 means the key has no entry, and charMessageFor then leaves the virtual-key flag
// out. Each key and each virtual key stands once in the table, so qtKeyOf can search it backwards
// with one answer.
USHORT virtualKeyOf(int qtKey)
{
    for (const KeyName& name : virtualKeys)
        if (name.qtKey == qtKey)
            return name.virtualKey;
    return 0;
}

int qtKeyOf(USHORT virtualKey)
{
    for (const KeyName& name : virtualKeys)
        if (name.virtualKey == virtualKey)
            return name.qtKey;
    return 0;
}

// The key event being delivered, so that the default procedure can hand
// the very event to the toolkit when the message is the one it became.
struct Delivery {
    // Borrowed from the toolkit for the length of one deliverKey call; the record itself lives on
    // that call's stack.
    const QKeyEvent* event;
    MPARAM mp1, mp2;
};
// Null while no key is being delivered. A WM_CHAR handled then has no toolkit event behind it, and
// one has to be built for it.
const Delivery* delivering = nullptr;

}  // namespace

namespace pm {

bool charMessageFor(const QKeyEvent* event, bool release, MPARAM* mp1, MPARAM* mp2)
{
    USHORT flags = 0;
    USHORT character = 0;
    USHORT virtualKey = virtualKeyOf(event->key());
    Qt::KeyboardModifiers modifiers = event->modifiers();
    QString text = event->text();
    // A printable text counts as a character only if code page 437 has it. Otherwise the character
    // flag stays off, and without a virtual key the function gives up, so the toolkit still gets
    // the key.
    if (!text.isEmpty() && text.at(0).isPrint()) {
        int byte = unicodeToCp437(char32_t(text.toUcs4().value(0)));
        if (byte > 0) {
            character = USHORT(byte);
            flags |= KC_CHAR;
        }
    } else if ((modifiers & Qt::ControlModifier) && event->key() >= Qt::Key_A &&
               event->key() <= Qt::Key_Z) {
        // With Ctrl down the text is a control character, not a printable one, so the letter is
        // taken from the key itself and is lower case: Ctrl+C gives 'a' + 2, which is 'c', with or
        // without Shift.
        character = USHORT('a' + (event->key() - Qt::Key_A));
        flags |= KC_CHAR;
    }
    if (virtualKey)
        flags |= KC_VIRTUALKEY;
    // Tested before the modifier flags are added; afterwards a lone Shift would look like a key
    // with content.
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
    // The scan code goes in the top byte of the first parameter, above a repeat count of 1 and the
    // 16 flag bits. Masking to 8 bits keeps it within that byte, and 0 means the platform gave
    // none.
    ULONG scan = event->nativeScanCode() & 0xFF;
    if (scan)
        flags |= KC_SCANCODE;
    *mp1 = MPFROMLONG(ULONG(flags) | (1ul << 16) | (scan << 24));
    *mp2 = MPFROM2SHORT(character, virtualKey);
    return true;
}

bool translateAccelerator(HWND frame, MPARAM mp1, MPARAM mp2)
{
    if (!frame->frame || !(frame->frame->frameStyle & FS_ACCELTABLE))
        return false;
    const AcceleratorTable* table = nullptr;
    // The table belongs to the frame by sharing its id. The loop runs to the end, so of several
    // tables with one id the last is used.
    for (const AcceleratorTable& candidate : programResources().accelerators)
        if (candidate.id == frame->id)
            table = &candidate;
    if (!table)
        return false;
    USHORT flags = SHORT1FROMMP(mp1);
    USHORT character = SHORT1FROMMP(mp2), virtualKey = SHORT2FROMMP(mp2);
    // Every modifier of an entry must match, and no other may be down.
    auto same = [flags](const AcceleratorEntry& entry, USHORT kc, USHORT af) {
        // Compares presence, not bit values, because the message and the table use different bits
        // for the same modifier. An entry with only AF_CONTROL does not fire on Ctrl+Shift.
        return bool(flags & kc) == bool(entry.flags & af);
    };
    for (const AcceleratorEntry& entry : table->entries) {
        if (!same(entry, KC_SHIFT, AF_SHIFT) || !same(entry, KC_CTRL, AF_CONTROL) ||
            !same(entry, KC_ALT, AF_ALT))
            continue;
        // An entry names either a virtual key or a character, and the matching flag must be set in
        // the message, since the unused half of the second parameter is 0. Characters are compared
        // exactly, so 'a' and 'A' are different entries.
        bool match = (entry.flags & AF_VIRTUALKEY)
                         ? (flags & KC_VIRTUALKEY) && virtualKey == entry.key
                         : (flags & KC_CHAR) && character == entry.key;
        if (!match)
            continue;
        // The first matching entry wins and ends the search; the key is then not sent as a
        // character.
        sendFromToolkit(frame, WM_COMMAND, MPFROMSHORT(entry.command),
                        MPFROM2SHORT(CMDSRC_ACCELERATOR, 0));
        return true;
    }
    return false;
}

// The order decides who gets a key: Alt+F4 closes the frame first, then the accelerators are
// tried, and only what is left goes to the window as WM_CHAR. Releases skip the first two steps,
// so a command does not run twice for one keystroke.
bool deliverKey(HWND hwnd, const QKeyEvent* event, bool release)
{
    MPARAM mp1, mp2;
    if (!charMessageFor(event, release, &mp1, &mp2))
        return false;
    HWND frame = frameOf(hwnd);
    USHORT flags = SHORT1FROMMP(mp1);
    // F4 is the fourth function key, hence VK_F1 + 3.
    if (frame && !release && (flags & KC_ALT) && SHORT2FROMMP(mp2) == VK_F1 + 3) {
        sendFromToolkit(frame, WM_SYSCOMMAND, MPFROMSHORT(SC_CLOSE),
                        MPFROM2SHORT(CMDSRC_ACCELERATOR, 0));
        return true;
    }
    if (frame && !release && translateAccelerator(frame, mp1, mp2))
        return true;
    Delivery delivery{event, mp1, mp2};
    // Handlers can cause another key to be delivered before this one is finished. Putting the
    // previous record back keeps the outer delivery intact and leaves no pointer to this stack
    // frame behind.
    const Delivery* previous = delivering;
    delivering = &delivery;
    sendFromToolkit(hwnd, WM_CHAR, mp1, mp2);
    delivering = previous;
    // True means the key became a message, not that somebody used it. The widgets then do not call
    // their base handler; an entry field gets the event through entryCharacter instead.
    return true;
}

// What an entry field does with the messages of its own: selection,
// clipboard and insert mode.
MRESULT entryMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM)
{
    ToolkitFloatingPoint toolkit;
    auto* entry = static_cast<EntryWidget*>(hwnd->widget);
    switch (msg) {
        case EM_QUERYSEL: {
            // Without a selection both ends are the cursor position. The start is in the low word
            // and the end in the high word, so a selection from 2 to 5 answers 0x00050002.
            int start =
                entry->hasSelectedText() ? entry->selectionStart() : entry->cursorPosition();
            int end = entry->hasSelectedText() ? entry->selectionEnd() : start;
            return MRFROMLONG(ULONG(start) | ULONG(end) << 16);
        }
        case EM_SETSEL: {
            // Both ends are cut to the text's length, so 0 and 65535 select everything. The line
            // edit takes a start and a length, hence the difference.
            int length = int(entry->text().size());
            int first = std::min<int>(SHORT1FROMMP(mp1), length);
            int last = std::min<int>(SHORT2FROMMP(mp1), length);
            entry->setSelection(first, last - first);
            return MRFROMLONG(1);
        }
        case EM_CUT:
            if (entry->hasSelectedText())
                entry->cut();
            return MRFROMLONG(1);
        case EM_COPY:
            if (entry->hasSelectedText())
                entry->copy();
            return MRFROMLONG(1);
        case EM_PASTE: {
            // What the field can hold of the clipboard's text: its characters
            // of code page 437, one line.
            std::string bytes = utf8ToCp437Text(QApplication::clipboard()->text().toStdString());
            // Line breaks are dropped without a space in their place, so two lines "ab" and "cd"
            // become "abcd"; a tab becomes one space.
            std::string line;
            for (char c : bytes) {
                if (c == '\r' || c == '\n')
                    continue;
                line += c == '\t' ? ' ' : c;
            }
            if (entry->overtype && !entry->hasSelectedText()) {
                // Pasting in overtype mode replaces as many characters as it brings, up to the end
                // of the text. With the cursor at 4 in "abcdef", pasting "xyz" selects the last 2
                // and leaves "abcdxyz". The byte count serves as the character count because the
                // code page has one byte per character.
                int replaced = std::min<int>(int(entry->text().size()) - entry->cursorPosition(),
                                             int(line.size()));
                entry->setSelection(entry->cursorPosition(), replaced);
            }
            entry->insert(QString::fromStdString(cp437ToUtf8(line)));
            return MRFROMLONG(1);
        }
        case EM_SETINSERTMODE: {
            // The answer is the mode before the change, so it is read first. The field stores the
            // opposite sense: a parameter of 0 turns overtype on.
            bool wasInserting = !entry->overtype;
            entry->overtype = LONGFROMMP(mp1) == 0;
            return MRFROMLONG(wasInserting);
        }
        default:
            return nullptr;
    }
}

// What an entry field does with a character that its handlers let through.
MRESULT entryCharacter(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    ToolkitFloatingPoint toolkit;
    auto* entry = static_cast<EntryWidget*>(hwnd->widget);
    USHORT flags = SHORT1FROMMP(mp1);
    // The press has done the work; the release is answered as handled and changes nothing.
    bool keyUp = flags & KC_KEYUP;
    if (keyUp)
        return MRFROMLONG(1);
    USHORT character = SHORT1FROMMP(mp2);
    USHORT virtualKey = SHORT2FROMMP(mp2);
    // Characters with Ctrl or Alt are commands rather than text, so they must not make overtype
    // select the character after the cursor. When it does select one, the line edit replaces it on
    // inserting.
    bool typing = (flags & KC_CHAR) && !(flags & (KC_CTRL | KC_ALT));
    // Overtype: a typed character replaces the one after the cursor.
    if (typing && entry->overtype && !entry->hasSelectedText() &&
        entry->cursorPosition() < entry->text().size())
        entry->setSelection(entry->cursorPosition(), 1);
    // Both parameters must be those of the key being delivered. If a handler passed on changed
    // ones, or the program sent its own message meanwhile, the original event would type the wrong
    // thing, so one is built below.
    if (delivering && delivering->mp1 == mp1 && delivering->mp2 == mp2) {
        // The call goes to the line edit's own handling. Going through keyPressEvent would send
        // WM_CHAR again and never end.
        entry->toolkitKeyPress(const_cast<QKeyEvent*>(delivering->event));
        return MRFROMLONG(1);
    }
    Qt::KeyboardModifiers modifiers;
    if (flags & KC_SHIFT)
        modifiers |= Qt::ShiftModifier;
    if (flags & KC_CTRL)
        modifiers |= Qt::ControlModifier;
    if (flags & KC_ALT)
        modifiers |= Qt::AltModifier;
    QString text;
    // The virtual key names the key when there is one; a plain character has none and goes in as
    // an unknown key, since the line edit inserts by the event's text.
    int key = (flags & KC_VIRTUALKEY) ? qtKeyOf(virtualKey) : 0;
    if (flags & KC_CHAR) {
        char32_t unicode = cp437ToUnicode(UCHAR(character));
        text = QString::fromUcs4(&unicode, 1);
        if (!key)
            key = Qt::Key_unknown;
    }
    // Neither a character nor a known virtual key: there is nothing to hand on, and the null
    // answer says it was not handled.
    if (!key)
        return nullptr;
    QKeyEvent synthesized(QEvent::KeyPress, key, modifiers, text);
    entry->toolkitKeyPress(&synthesized);
    return MRFROMLONG(1);
}

}  // namespace pm

HWND WinCreateWindow(HWND parent, WindowClass windowClass, const char* text, ULONG style, LONG x,
                     LONG y, LONG cx, LONG cy, HWND owner, HWND, ULONG id, void*, void*)
{
    // The window is made hidden, then placed and sized, and shown last, so that it does not appear
    // first at a wrong place or size. The unnamed parameters are ignored.
    HWND hwnd = pm::createWindow(windowClass, parent, owner, id, style & ~WS_VISIBLE, text);
    WinSetWindowPos(hwnd, nullptr, x, y, cx, cy, SWP_MOVE | SWP_SIZE);
    if (style & WS_VISIBLE)
        WinShowWindow(hwnd, true);
    return hwnd;
}

ButtonWidget::ButtonWidget(HWND hwnd, QWidget* parent) : QAbstractButton(parent), hwnd(hwnd)
{
    // Clicking a key never takes the focus from where it is.
    setFocusPolicy(Qt::NoFocus);
    // The command is posted, not sent, so the owner acts on it after the toolkit has finished with
    // the click.
    connect(this, &QAbstractButton::clicked, this, [this] {
        WinPostMsg(this->hwnd->owner, WM_COMMAND, MPFROMSHORT(USHORT(this->hwnd->id)),
                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, 1));
    });
    connect(this, &QAbstractButton::pressed, this, [this] { update(); });
    connect(this, &QAbstractButton::released, this, [this] { update(); });
}

void ButtonWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PresentationSpace space(&painter, height());
    ULONG state = isDown() ? BDS_HILITED : 0;
    // The owner gets the new state together with the one of the previous paint and can tell what
    // changed; the stored state is replaced only after it has been copied.
    USERBUTTON button{hwnd, &space, state, previousState_};
    previousState_ = state;
    // The low four bits of the style hold the kind of button.
    if ((hwnd->style & 0xF) == BS_USERBUTTON) {
        // The owner draws the button: its notification reaches the button's
        // own handlers first, then the owner.
        MPARAM mp1 = MPFROM2SHORT(USHORT(hwnd->id), BN_PAINT);
        ProgramFloatingPoint program;
        // A handler that returns true ends the painting, and the owner is not asked. The
        // notification is sent rather than posted because the structure, the presentation space
        // and the painter exist only during this paint.
        if (hwnd->object) {
            IEvent event(hwnd, WM_CONTROL, mp1, MPFROMP(&button));
            if (hwnd->object->dispatchToHandlers(event))
                return;
        }
        WinSendMsg(hwnd->owner, WM_CONTROL, mp1, MPFROMP(&button));
        return;
    }
    ToolkitFloatingPoint toolkit;
    painter.fillRect(rect(), pm::colorOf(CLR_PALEGRAY));
    painter.setPen(pm::colorOf(CLR_BLACK));
    painter.drawText(rect(), Qt::AlignCenter, text());
}

EntryWidget::EntryWidget(HWND hwnd, QWidget* parent) : QLineEdit(parent), hwnd(hwnd)
{
    setFocusPolicy(Qt::StrongFocus);
}

void EntryWidget::keyPressEvent(QKeyEvent* event)
{
    if (!pm::deliverKey(hwnd, event, false))
        QLineEdit::keyPressEvent(event);
}

void EntryWidget::keyReleaseEvent(QKeyEvent* event)
{
    // Releases go the same way as presses, marked with KC_KEYUP, so handlers see both.
    if (!pm::deliverKey(hwnd, event, true))
        QLineEdit::keyReleaseEvent(event);
}

CanvasWidget::CanvasWidget(HWND hwnd, QWidget* parent)
    : QWidget(parent), hwnd(hwnd), background(pm::colorOf(CLR_PALEGRAY))
{
    setFocusPolicy(Qt::NoFocus);
}

void CanvasWidget::paintEvent(QPaintEvent*)
{
    ToolkitFloatingPoint toolkit;
    QPainter painter(this);
    painter.fillRect(rect(), background);
}

void CanvasWidget::keyPressEvent(QKeyEvent* event)
{
    // A key that made no message goes to the base widget, which ignores it, and the toolkit offers
    // it to the parent.
    if (!pm::deliverKey(hwnd, event, false))
        QWidget::keyPressEvent(event);
}

StaticBitmapWidget::StaticBitmapWidget(HWND hwnd, QWidget* parent) : QWidget(parent), hwnd(hwnd)
{
    setFocusPolicy(Qt::NoFocus);
}

void StaticBitmapWidget::paintEvent(QPaintEvent*)
{
    ToolkitFloatingPoint toolkit;
    QPainter painter(this);
    // Without a bitmap nothing is painted. With one, the image is drawn unscaled from the top left
    // corner, and what exceeds the widget is cut off.
    if (bitmap)
        painter.drawImage(QPoint(0, 0), bitmap->image);
}
