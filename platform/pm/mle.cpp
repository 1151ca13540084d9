// Multi-line edit windows: text over several lines on a plain text edit,
// its keys delivered as the window system delivers them, so that a handler
// of the window sees them before the edit does.
#include <QFontMetrics>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <cmath>

#include "os/codepage.h"
#include "os/fpu.h"
#include "pm/controls_p.h"
#include "pm/keys.h"
#include "pm/win.h"

namespace {

// Runs a multi-line edit window on a Qt text edit whose keys take a detour through the window
// procedure. A Qt key event goes to deliverKey, which sends WM_CHAR to the window; when that
// reaches mleProcedure unchanged, mleCharacter gives the original event back to the edit. Text
// crosses the boundary converted between code page 437 and Unicode.
class MleWidget : public QPlainTextEdit {
public:
    explicit MleWidget(QWidget* parent) : QPlainTextEdit(parent)
    {
        setFocusPolicy(Qt::StrongFocus);
        setLineWrapMode(QPlainTextEdit::NoWrap);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setFrameShape(QFrame::Box);
        document()->setDocumentMargin(1);
    }
    // Calls the base class directly; going through keyPressEvent would deliver the key again,
    // without end.
    void toolkitKeyPress(QKeyEvent* event) { QPlainTextEdit::keyPressEvent(event); }

protected:
    void keyPressEvent(QKeyEvent* event) override
    {
        // False means that the key was not delivered as a message, so the edit takes it directly.
        if (!pm::deliverKey(pm::handleOf(this), event, false))
            QPlainTextEdit::keyPressEvent(event);
    }
    void keyReleaseEvent(QKeyEvent* event) override
    {
        if (!pm::deliverKey(pm::handleOf(this), event, true))
            QPlainTextEdit::keyReleaseEvent(event);
    }
};

MleWidget* mleOf(HWND hwnd)
{
    // The cast is unchecked: hwnd must be a window whose widget makeMle made.
    return static_cast<MleWidget*>(pm::widgetOf(hwnd));
}

MRESULT mleCharacter(HWND hwnd, MPARAM mp1, MPARAM mp2)
{
    ToolkitFloatingPoint toolkit;
    MleWidget* mle = mleOf(hwnd);
    USHORT flags = SHORT1FROMMP(mp1);
    if (flags & KC_KEYUP)
        return MRFROMLONG(1);
    // The original event keeps its text and modifiers. A handler that passes on altered parameters
    // finds no match here and takes the paths below.
    if (const QKeyEvent* delivered = pm::deliveredKey(mp1, mp2)) {
        mle->toolkitKeyPress(const_cast<QKeyEvent*>(delivered));
        return MRFROMLONG(1);
    }
    // A character the program sends itself is typed at the cursor.
    if (flags & KC_CHAR) {
        char32_t unicode = cp437ToUnicode(UCHAR(SHORT1FROMMP(mp2)));
        // Replaces the selection, if there is one.
        mle->insertPlainText(QString::fromUcs4(&unicode, 1));
        return MRFROMLONG(1);
    }
    int key = (flags & KC_VIRTUALKEY) ? pm::qtKeyOf(SHORT2FROMMP(mp2)) : 0;
    // Neither a character nor a known virtual key: zero reports the message as not handled.
    if (!key)
        return nullptr;
    QKeyEvent synthesized(QEvent::KeyPress, key, Qt::NoModifier);
    mle->toolkitKeyPress(&synthesized);
    return MRFROMLONG(1);
}

}  // namespace

namespace pm {

QWidget* makeMle(HWND, QWidget* parent, const void*)
{
    return new MleWidget(parent);
}

LONG mleLineHeight(HWND hwnd)
{
    ToolkitFloatingPoint toolkit;
    MleWidget* mle = mleOf(hwnd);
    QMargins margins = mle->contentsMargins();
    int margin = int(std::ceil(mle->document()->documentMargin()));
    // One line with the document margin and the frame on both sides: spacing 14, margin 1 and a
    // frame of 1 give 14 + 2 + 1 + 1 = 18.
    return LONG(QFontMetrics(mle->font()).lineSpacing() + 2 * margin + margins.top() +
                margins.bottom());
}

MRESULT mleProcedure(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_CHAR:
            return mleCharacter(hwnd, mp1, mp2);
        case WM_SETWINDOWPARAMS: {
            ToolkitFloatingPoint toolkit;
            MleWidget* mle = mleOf(hwnd);
            mle->setPlainText(
                QString::fromStdString(cp437ToUtf8(mp1 ? static_cast<const char*>(mp1) : "")));
            // With everything selected, the next character typed replaces the text.
            mle->selectAll();
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        }
        case WM_QUERYWINDOWPARAMS:
            // The parameter points to a std::string to fill; null skips the copy but still returns
            // 1.
            if (mp1) {
                ToolkitFloatingPoint toolkit;
                *static_cast<std::string*>(mp1) =
                    utf8ToCp437Text(mleOf(hwnd)->toPlainText().toStdString());
            }
            return MRFROMLONG(1);
        default:
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

}  // namespace pm
