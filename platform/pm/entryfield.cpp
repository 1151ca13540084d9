// Entry fields: one line of text on a line edit, with the layer's own
// overtype mode, selection and clipboard messages, text limit and alignment.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/controls_p.h"
#include "pm/keys.h"
#include "pm/win.h"

namespace {

// The cast is unchecked, so the window must be one whose widget came from makeEntryField.
EntryWidget* entryOf(HWND hwnd)
{
    return static_cast<EntryWidget*>(pm::widgetOf(hwnd));
}

// The trip through code page 437 leaves one byte for each character, so line.size() below counts
// characters. Line breaks are dropped without a space in their place and a tab becomes one space:
// "ab\r\ncd\te" is pasted as "abcd e".
MRESULT paste(EntryWidget* entry)
{
    // What the field can hold of the clipboard's text: its characters of
    // code page 437, one line.
    std::string bytes = utf8ToCp437Text(QApplication::clipboard()->text().toStdString());
    std::string line;
    for (char c : bytes) {
        if (c == '\r' || c == '\n')
            continue;
        line += c == '\t' ? ' ' : c;
    }
    // In overtype mode the paste replaces as many characters as it brings, by selecting them
    // first: "XY" pasted at position 2 of "abcdef" gives "abXYef". Near the end only what is left
    // is selected, and the rest of the paste extends the text. An existing selection is replaced
    // as it is.
    if (entry->overtype && !entry->hasSelectedText()) {
        int replaced =
            std::min<int>(int(entry->text().size()) - entry->cursorPosition(), int(line.size()));
        entry->setSelection(entry->cursorPosition(), replaced);
    }
    // insert() replaces the selection, and cuts off what would exceed the text limit.
    entry->insert(QString::fromStdString(cp437ToUtf8(line)));
    return MRFROMLONG(1);
}

// The start goes in the low half and the end, one past the last selected character, in the high
// half: characters 2 to 4 selected give 0x00050002. Without a selection both halves hold the
// cursor position.
MRESULT querySelection(EntryWidget* entry)
{
    int start = entry->hasSelectedText() ? entry->selectionStart() : entry->cursorPosition();
    int end = entry->hasSelectedText() ? entry->selectionEnd() : start;
    return MRFROMLONG(ULONG(start) | ULONG(end) << 16);
}

// Both positions are cut to the text's length, so 0xFFFF as the last one means the end: 1 and
// 0xFFFF in a text of five characters select the last four.
MRESULT setSelection(EntryWidget* entry, USHORT first, USHORT last)
{
    int length = int(entry->text().size());
    int from = std::min<int>(first, length), to = std::min<int>(last, length);
    entry->setSelection(from, to - from);
    return MRFROMLONG(1);
}

// Without a selection neither the text nor the clipboard changes; the reply is 1 either way.
MRESULT cut(EntryWidget* entry)
{
    if (entry->hasSelectedText())
        entry->cut();
    return MRFROMLONG(1);
}

MRESULT copy(EntryWidget* entry)
{
    if (entry->hasSelectedText())
        entry->copy();
    return MRFROMLONG(1);
}

// Replies with the mode before the change, so that a caller can put it back. The flag is kept the
// other way round, as overtype, and is read by paste and entryCharacter.
MRESULT setInsertMode(EntryWidget* entry, bool inserting)
{
    bool wasInserting = !entry->overtype;
    entry->overtype = !inserting;
    return MRFROMLONG(wasInserting);
}

// A text already longer than the new limit is truncated by the line edit at once.
MRESULT setTextLimit(EntryWidget* entry, ULONG limit)
{
    entry->setMaxLength(int(limit));
    return MRFROMLONG(1);
}

// A value other than ES_LEFT and ES_CENTER counts as right. The vertical flag is given each time
// because setAlignment replaces the whole set.
MRESULT setAlignment(EntryWidget* entry, ULONG alignment)
{
    Qt::Alignment flags = alignment == ES_LEFT     ? Qt::AlignLeft
                          : alignment == ES_CENTER ? Qt::AlignHCenter
                                                   : Qt::AlignRight;
    entry->setAlignment(flags | Qt::AlignVCenter);
    return MRFROMLONG(1);
}

// Tests single bits, since the stored value also carries the vertical flag.
MRESULT queryAlignment(EntryWidget* entry)
{
    Qt::Alignment flags = entry->alignment();
    return MRFROMLONG(flags & Qt::AlignRight     ? ES_RIGHT
                      : flags & Qt::AlignHCenter ? ES_CENTER
                                                 : ES_LEFT);
}

void setText(EntryWidget* entry, const char* text)
{
    entry->setText(QString::fromStdString(cp437ToUtf8(text ? text : "")));
}

// mp1 of the message is a std::string of the sender's, filled here in code page 437.
MRESULT queryText(EntryWidget* entry, std::string* text)
{
    if (text)
        *text = utf8ToCp437Text(entry->text().toStdString());
    return MRFROMLONG(1);
}

// What an entry field does with the messages of its own: selection,
// clipboard, insert mode, limit and alignment.
MRESULT entryMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    ToolkitFloatingPoint toolkit;
    EntryWidget* entry = entryOf(hwnd);
    switch (msg) {
        case EM_QUERYSEL:
            return querySelection(entry);
        case EM_SETSEL:
            return setSelection(entry, SHORT1FROMMP(mp1), SHORT2FROMMP(mp1));
        case EM_CUT:
            return cut(entry);
        case EM_COPY:
            return copy(entry);
        case EM_PASTE:
            return paste(entry);
        case EM_SETINSERTMODE:
            return setInsertMode(entry, LONGFROMMP(mp1) != 0);
        case EM_SETTEXTLIMIT:
            return setTextLimit(entry, LONGFROMMP(mp1));
        case EM_QUERYTEXTLIMIT:
            return MRFROMLONG(ULONG(entry->maxLength()));
        case EM_SETALIGNMENT:
            return setAlignment(entry, LONGFROMMP(mp1));
        case EM_QUERYALIGNMENT:
            return queryAlignment(entry);
        case WM_SETWINDOWPARAMS:
            setText(entry, static_cast<const char*>(mp1));
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_QUERYWINDOWPARAMS:
            return queryText(entry, static_cast<std::string*>(mp1));
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

// What an entry field does with a character that its handlers let through.
MRESULT entryCharacter(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    ToolkitFloatingPoint toolkit;
    EntryWidget* entry = entryOf(hwnd);
    USHORT flags = SHORT1FROMMP(mp1);
    bool keyUp = flags & KC_KEYUP;
    // A key's release edits nothing, but is answered as handled.
    if (keyUp)
        return MRFROMLONG(1);
    USHORT character = SHORT1FROMMP(mp2);
    USHORT virtualKey = SHORT2FROMMP(mp2);
    // With Ctrl or Alt down a character is a command, which must not select a character to
    // overwrite.
    bool typing = (flags & KC_CHAR) && !(flags & (KC_CTRL | KC_ALT));
    // Overtype: a typed character replaces the one after the cursor.
    if (typing && entry->overtype && !entry->hasSelectedText() &&
        entry->cursorPosition() < entry->text().size())
        entry->setSelection(entry->cursorPosition(), 1);
    // When the message stems from a key event of the toolkit, that event itself goes to the line
    // edit. Otherwise one is built below from the message's parameters.
    if (const QKeyEvent* delivered = pm::deliveredKey(mp1, mp2)) {
        entry->toolkitKeyPress(const_cast<QKeyEvent*>(delivered));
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
    int key = (flags & KC_VIRTUALKEY) ? pm::qtKeyOf(virtualKey) : 0;
    if (flags & KC_CHAR) {
        char32_t unicode = cp437ToUnicode(UCHAR(character));
        text = QString::fromUcs4(&unicode, 1);
        // A character whose key isn't known still needs a key code other than 0, or the test below
        // would drop it.
        if (!key)
            key = Qt::Key_unknown;
    }
    // Neither a character nor a known key: nothing to give the line edit, and the null reply says
    // so.
    if (!key)
        return nullptr;
    QKeyEvent synthesized(QEvent::KeyPress, key, modifiers, text);
    entry->toolkitKeyPress(&synthesized);
    return MRFROMLONG(1);
}

}  // namespace

namespace pm {

QWidget* makeEntryField(HWND, QWidget* parent, const void*)
{
    return new EntryWidget(parent);
}

MRESULT entryFieldProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    if (msg == WM_CHAR)
        return entryCharacter(hwnd, mp1, mp2);
    return entryMessage(hwnd, msg, mp1, mp2);
}

}  // namespace pm

EntryWidget::EntryWidget(QWidget* parent) : QLineEdit(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

// The window's procedures get the key first. The line edit's own handling runs only if deliverKey
// returns false, so that a key dealt with as a message isn't entered twice.
void EntryWidget::keyPressEvent(QKeyEvent* event)
{
    if (!pm::deliverKey(pm::handleOf(this), event, false))
        QLineEdit::keyPressEvent(event);
}

void EntryWidget::keyReleaseEvent(QKeyEvent* event)
{
    if (!pm::deliverKey(pm::handleOf(this), event, true))
        QLineEdit::keyReleaseEvent(event);
}
