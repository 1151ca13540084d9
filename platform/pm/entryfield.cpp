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

EntryWidget* entryOf(HWND hwnd)
{
    return static_cast<EntryWidget*>(pm::widgetOf(hwnd));
}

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
    if (entry->overtype && !entry->hasSelectedText()) {
        int replaced =
            std::min<int>(int(entry->text().size()) - entry->cursorPosition(), int(line.size()));
        entry->setSelection(entry->cursorPosition(), replaced);
    }
    entry->insert(QString::fromStdString(cp437ToUtf8(line)));
    return MRFROMLONG(1);
}

// What an entry field does with the messages of its own: selection,
// clipboard, insert mode, limit and alignment.
MRESULT entryMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    ToolkitFloatingPoint toolkit;
    EntryWidget* entry = entryOf(hwnd);
    switch (msg) {
        case EM_QUERYSEL: {
            int start =
                entry->hasSelectedText() ? entry->selectionStart() : entry->cursorPosition();
            int end = entry->hasSelectedText() ? entry->selectionEnd() : start;
            return MRFROMLONG(ULONG(start) | ULONG(end) << 16);
        }
        case EM_SETSEL: {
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
        case EM_PASTE:
            return paste(entry);
        case EM_SETINSERTMODE: {
            bool wasInserting = !entry->overtype;
            entry->overtype = LONGFROMMP(mp1) == 0;
            return MRFROMLONG(wasInserting);
        }
        case EM_SETTEXTLIMIT:
            entry->setMaxLength(int(LONGFROMMP(mp1)));
            return MRFROMLONG(1);
        case EM_QUERYTEXTLIMIT:
            return MRFROMLONG(ULONG(entry->maxLength()));
        case EM_SETALIGNMENT: {
            ULONG alignment = LONGFROMMP(mp1);
            Qt::Alignment flags = alignment == ES_LEFT     ? Qt::AlignLeft
                                  : alignment == ES_CENTER ? Qt::AlignHCenter
                                                           : Qt::AlignRight;
            entry->setAlignment(flags | Qt::AlignVCenter);
            return MRFROMLONG(1);
        }
        case EM_QUERYALIGNMENT: {
            Qt::Alignment flags = entry->alignment();
            return MRFROMLONG(flags & Qt::AlignRight     ? ES_RIGHT
                              : flags & Qt::AlignHCenter ? ES_CENTER
                                                         : ES_LEFT);
        }
        case WM_SETWINDOWPARAMS:
            entry->setText(
                QString::fromStdString(cp437ToUtf8(mp1 ? static_cast<const char*>(mp1) : "")));
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        case WM_QUERYWINDOWPARAMS:
            if (mp1)
                *static_cast<std::string*>(mp1) = utf8ToCp437Text(entry->text().toStdString());
            return MRFROMLONG(1);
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
    if (keyUp)
        return MRFROMLONG(1);
    USHORT character = SHORT1FROMMP(mp2);
    USHORT virtualKey = SHORT2FROMMP(mp2);
    bool typing = (flags & KC_CHAR) && !(flags & (KC_CTRL | KC_ALT));
    // Overtype: a typed character replaces the one after the cursor.
    if (typing && entry->overtype && !entry->hasSelectedText() &&
        entry->cursorPosition() < entry->text().size())
        entry->setSelection(entry->cursorPosition(), 1);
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
        if (!key)
            key = Qt::Key_unknown;
    }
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
