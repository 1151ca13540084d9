// Text with NUL characters pasted into the expression field: a NUL has no
// place in the field's text, so it is treated as any character without a
// code page 437 form and cannot cut the expression short.
#include <QApplication>
#include <QClipboard>
#include <QString>
#include <functional>
#include <string>

#include "calctest.h"
#include "errortexts.h"

namespace {

// Adds to the calculator fixture a clipboard setter that takes a QString, which carries its
// length, so a NUL inside the text does not end it.
class PasteTest : public calctest::CalcTest {
protected:
    static void setClipboardText(const QString& text)
    {
        ToolkitFloatingPoint toolkit;
        QApplication::clipboard()->setText(text);
    }
};

// The length, in UTF-16 units, has to be passed, because without it fromUtf16 stops at the first
// NUL.
QString withNul(const char16_t* text, std::size_t length)
{
    return QString::fromUtf16(text, qsizetype(length));
}

struct PasteCase {
    const char* name;
    QString clipboard;
    const char* field;  // code page 437
};

TEST_F(PasteTest, ANulPastedIsReplacedAndTheEvaluationReportsIt)
{
    // Two literals are split because an escape would swallow the digit 3 after it: "\03" is one
    // octal escape, and "\xAC3" one hexadecimal escape. Each replaced character gives one question
    // mark, so three NULs give three.
    const PasteCase cases[] = {
        {"a NUL between digits",
         withNul(u"2\0"
                 u"3",
                 3),
         "2?3"},
        {"NULs before the rest", withNul(u"1+2\0\0\0*1000", 11), "1+2???*1000"},
        {"a NUL alone", withNul(u"\0", 1), "?"},
        {"a character the code page lacks, for comparison",
         QString::fromUtf8("2\xE2\x82\xAC"
                           "3"),
         "2?3"},
    };
    struct Way {
        const char* name;
        std::function<void()> paste;
    };
    const Way ways[] = {
        {"the Paste key", [this] { press(310); }},
        {"Shift+Insert", [this] { key(Qt::Key_Insert, Qt::ShiftModifier); }},
        {"Ctrl+V", [this] { key(Qt::Key_V, Qt::ControlModifier, "\x16"); }},
    };
    for (const Way& way : ways) {
        for (const PasteCase& c : cases) {
            SCOPED_TRACE(std::string(way.name) + ": " + c.name);
            open();
            // Cleared after opening, so that only the evaluation's own message is counted.
            messages.boxes.clear();
            press(298);
            setClipboardText(c.clipboard);
            way.paste();
            EXPECT_EQ(text(), c.field);
            press(297);
            // Must stop the test on failure, as the next line reads the first box.
            ASSERT_EQ(messages.boxes.size(), 1u) << "the evaluation reported no error";
            EXPECT_EQ(messages.boxes[0].text, errorTexts[28]);
            // The failed evaluation leaves the pasted text in the field and shows no result.
            EXPECT_EQ(text(), c.field);
            EXPECT_EQ(window->showingResult, 0);
        }
    }
}

}  // namespace
