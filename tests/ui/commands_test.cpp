// The command function of the calculator window: what a shown result becomes
// before a command, what each key types or switches, the edit keys, the
// clipboard, characters typed at a shown result and the accelerator table.
#include <cmath>
#include <functional>
#include <numbers>

#include "calctest.h"

namespace {

using calctest::MessageSpy;

// Adds nothing to the base fixture, which supplies the window and the helpers; it only gives these
// tests a suite name of their own.
class CommandTest : public calctest::CalcTest {};

// At the shown result 5 of 2+3 (history "0.", "2+3", current "2+3"; memory
// 0; clipboard "7"): what the field shows after the command.
struct AtResultCase {
    unsigned long id;
    // Appears only in the trace of a failure; the checks go by text and showing.
    const char* kind;
    const char* text;
    // 1 while the field counts as a shown result, which is right-aligned, and 0 while it is being
    // edited, which is left-aligned.
    std::uint8_t showing;
};

// The kind names what happens to the result before the command does its own work, so text and
// showing can differ within a kind. Keys 311 and 317 are "keep" rows, yet their work puts 2+3 back
// for editing; 308 empties the field but leaves it in the shown state. Key 261 steps the precision
// from free to 0, which turns "5." into "5". Keys 264 and 265 type nothing, so after the clearing
// the field stays empty, and 300 brings the memory's 0 as "0.".
const AtResultCase atResultCases[] = {
    // The current history item comes back for editing.
    {312, "recall", "2+3", 0},
    {313, "recall", "2+3", 0},
    {323, "recall", "2+3", 0},
    // The result stays shown (the display keys show it anew).
    {259, "keep", "5.", 1},
    {260, "keep", "5.E+0", 1},
    {261, "keep", "5", 1},
    {297, "keep", "5.", 1},
    {299, "keep", "5.", 1},
    {301, "keep", "5.", 1},
    {308, "keep", "", 1},
    {309, "keep", "5.", 1},
    {311, "keep", "2+3", 0},
    {314, "keep", "5.", 1},
    {315, "keep", "5.", 1},
    {316, "keep", "5.", 1},
    {317, "keep", "2+3", 0},
    {318, "keep", "5.", 1},
    {319, "keep", "5.", 1},
    {320, "keep", "5.", 1},
    {321, "keep", "5.", 1},
    // The result is the left operand of what is typed.
    {262, "continue", "5.!", 0},
    {272, "continue", "5.\xFB", 0},
    {273, "continue", "5.^", 0},
    {278, "continue", "5.\xFD", 0},
    {293, "continue", "5./", 0},
    {294, "continue", "5.*", 0},
    {295, "continue", "5.-", 0},
    {296, "continue", "5.+", 0},
    {302, "continue", "5.E", 0},
    // A new expression begins.
    {263, "clear", "abs", 0},
    {264, "clear", "", 0},
    {265, "clear", "", 0},
    {266, "clear", "sin", 0},
    {267, "clear", "cos", 0},
    {268, "clear", "tan", 0},
    {269, "clear", "10^", 0},
    {270, "clear", "log", 0},
    {271, "clear", "3\xFB", 0},
    {274, "clear", "exp", 0},
    {275, "clear", "ln", 0},
    {276, "clear", "1/", 0},
    {277, "clear", "\xFB", 0},
    {279, "clear", "\xE3", 0},
    {280, "clear", "0", 0},
    {281, "clear", "1", 0},
    {282, "clear", "2", 0},
    {283, "clear", "3", 0},
    {284, "clear", "4", 0},
    {285, "clear", "5", 0},
    {286, "clear", "6", 0},
    {287, "clear", "7", 0},
    {288, "clear", "8", 0},
    {289, "clear", "9", 0},
    {290, "clear", ".", 0},
    {291, "clear", "(", 0},
    {292, "clear", ")", 0},
    {298, "clear", "", 0},
    {300, "clear", "0.", 0},
    {310, "clear", "7", 0},
};

TEST_F(CommandTest, AShownResultIsRecalledKeptContinuedOrClearedByTheCommand)
{
    for (const AtResultCase& c : atResultCases) {
        SCOPED_TRACE(testing::Message() << c.id << " (" << c.kind << ")");
        // Each row gets a fresh window, because keys such as 259, 260 and 261 change the angle
        // mode and the number format, which would otherwise carry over into the next row.
        open();
        calculate("2+3");
        ASSERT_EQ(text(), "5.");
        ASSERT_EQ(window->showingResult, 1);
        // Filled again for each row, since 308 and 309 overwrite it.
        setClipboard("7");
        press(c.id);
        EXPECT_TRUE(window->answers[c.id]);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(window->showingResult, c.showing);
        EXPECT_EQ(alignment(), c.showing ? IEntryField::right : IEntryField::left);
    }
}

TEST_F(CommandTest, IdsThatAreNoCommandAreLeftUnhandled)
{
    // The ids lie around the real commands: 258 and 324 are the neighbours of 259 to 323, and 303
    // to 307 fill the gap inside that range. 257 is left out because it is a command, the one that
    // opens the About box.
    for (unsigned long id : {0ul, 256ul, 258ul, 303ul, 304ul, 305ul, 306ul, 307ul, 324ul}) {
        SCOPED_TRACE(id);
        window->answers.clear();
        press(id);
        // Proves that the command function was called at all. The lookup on the next line would
        // insert false for an id that never arrived, and the test would pass for the wrong reason.
        ASSERT_TRUE(window->answers.count(id));
        EXPECT_FALSE(window->answers[id]);
    }
}

// The keys that type a fixed text, and the bytes they type.
struct TypingCase {
    unsigned long id;
    const char* typed;
};

// What a key types is not always its label: 269 is labelled 10^x and types "10^", 276 is 1/x and
// types "1/", and 272 types only the root sign, leaving both operands to the user. The rows for
// 266 to 268 hold only while neither arc nor hyp is pending.
const TypingCase typingCases[] = {
    {262, "!"},   {263, "abs"},   {266, "sin"},  {267, "cos"},  {268, "tan"}, {269, "10^"},
    {270, "log"}, {271, "3\xFB"}, {272, "\xFB"}, {273, "^"},    {274, "exp"}, {275, "ln"},
    {276, "1/"},  {277, "\xFB"},  {278, "\xFD"}, {279, "\xE3"}, {280, "0"},   {281, "1"},
    {282, "2"},   {283, "3"},     {284, "4"},    {285, "5"},    {286, "6"},   {287, "7"},
    {288, "8"},   {289, "9"},     {290, "."},    {291, "("},    {292, ")"},   {293, "/"},
    {294, "*"},   {295, "-"},     {296, "+"},    {302, "E"},
};

TEST_F(CommandTest, EachTypingKeySendsItsTextAsCharacterMessagesOneAByte)
{
    MessageSpy spy(window->entry);
    for (const TypingCase& c : typingCases) {
        SCOPED_TRACE(c.id);
        press(298);
        ASSERT_EQ(text(), "");
        // Drops what the Clr key sent to the field, so that only the messages of the key under
        // test are counted.
        spy.seen.clear();
        press(c.id);
        EXPECT_EQ(text(), c.typed);
        std::vector<MessageSpy::Message> chars = spy.of(WM_CHAR);
        // One message for each byte: "abs" gives three, a single root sign gives one.
        ASSERT_EQ(chars.size(), std::strlen(c.typed));
        for (std::size_t i = 0; i < chars.size(); ++i) {
            // A character, repeat count 1, no scan code; the byte and no
            // virtual key.
            EXPECT_EQ(chars[i].mp1, ULONG(KC_CHAR) | 1ul << 16) << i;
            // The cast matters for bytes above 127: where char is signed, \xFB would otherwise
            // widen to a number with all its high bits set instead of 0xFB.
            EXPECT_EQ(chars[i].mp2, ULONG(static_cast<unsigned char>(c.typed[i]))) << i;
        }
    }
}

TEST_F(CommandTest, TypedTextGoesInAtTheCursor)
{
    press(298);
    type("12");
    setCursor(1);
    press(270);
    EXPECT_EQ(text(), "1log2");
    // The cursor moves along with the text: it stood at 1, and the three letters of "log" bring it
    // to 4, so the next key continues right behind them.
    EXPECT_EQ(cursor(), 4);
    press(279);
    // The literal is split because a hex escape takes in every hex digit that follows: \xE3
    // directly before the 2 would be read as one escape, \xE32. The same holds for the other split
    // literals here.
    EXPECT_EQ(text(),
              "1log\xE3"
              "2");
    setCursor(0);
    press(271);
    EXPECT_EQ(text(),
              "3\xFB"
              "1log\xE3"
              "2");
    // The toolkit sees the characters they are.
    ToolkitFloatingPoint toolkit;
    // The field's own text is in code page 437, while the toolkit holds Unicode, compared here as
    // UTF-8.
    EXPECT_EQ(lineEdit()->text().toStdString(), "3√1logπ2");
}

TEST_F(CommandTest, TypingStopsAtTheLimitOfTheField)
{
    // Leaves room for exactly two more characters, as the field takes 2048. Pasting gets it there
    // in one step instead of 2046 key presses.
    const std::string ones(2046, '1');
    press(298);
    setClipboard(ones.c_str());
    press(310);
    ASSERT_EQ(text(), ones);
    press(263);
    // The text arrives character by character, so a full field cuts it off in the middle: "a" and
    // "b" still fit, "s" is dropped.
    EXPECT_EQ(text(), ones + "ab");
    press(279);
    EXPECT_EQ(text(), ones + "ab");
}

// The modifier keys pressed before a trigonometric key: the labels of the
// three keys then, and what the trigonometric key types.
struct ModifierCase {
    const char* name;
    // Pressed in this order, and the order counts: the last one decides.
    std::vector<unsigned long> modifiers;
    unsigned long trig;
    // For the keys 266, 267 and 268, in that order.
    const char* labels[3];
    const char* typed;
};

// At most one modifier is active. Pressing the other one replaces it, and pressing the active one
// again switches it off without bringing an earlier one back. So for arc, hyp, hyp the first label
// goes asin, sinh, sin, and for arc, hyp, arc it goes asin, sinh, asin.
const ModifierCase modifierCases[] = {
    {"none", {}, 266, {"sin", "cos", "tan"}, "sin"},
    {"arc", {264}, 266, {"asin", "acos", "atan"}, "asin"},
    {"hyp", {265}, 267, {"sinh", "cosh", "tanh"}, "cosh"},
    {"arc then hyp", {264, 265}, 268, {"sinh", "cosh", "tanh"}, "tanh"},
    {"hyp then arc", {265, 264}, 267, {"asin", "acos", "atan"}, "acos"},
    {"arc twice", {264, 264}, 268, {"sin", "cos", "tan"}, "tan"},
    {"hyp twice", {265, 265}, 266, {"sin", "cos", "tan"}, "sin"},
    {"arc, hyp, hyp", {264, 265, 265}, 266, {"sin", "cos", "tan"}, "sin"},
    {"hyp, arc, arc", {265, 264, 264}, 267, {"sin", "cos", "tan"}, "cos"},
    {"arc, hyp, arc", {264, 265, 264}, 268, {"asin", "acos", "atan"}, "atan"},
};

TEST_F(CommandTest, ArcAndHypModifyTheNextTrigonometricKeyAndItsLabels)
{
    const unsigned long trigIds[] = {266, 267, 268};
    const char* const plain[] = {"sin", "cos", "tan"};
    for (const ModifierCase& c : modifierCases) {
        SCOPED_TRACE(c.name);
        press(298);
        for (unsigned long id : c.modifiers)
            press(id);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(label(trigIds[i]), c.labels[i]) << trigIds[i];
        EXPECT_EQ(label(264), "arc");
        EXPECT_EQ(label(265), "hyp");
        press(c.trig);
        EXPECT_EQ(text(), c.typed);
        // A trigonometric key clears both modifiers.
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(label(trigIds[i]), plain[i]) << trigIds[i];
        // The same key a second time, without a modifier before it: the plain name shows that the
        // modifier itself is gone and not just the label.
        press(298);
        press(c.trig);
        // The ids 266 to 268 map to the indices 0 to 2, so 267 picks "cos".
        EXPECT_EQ(text(), plain[c.trig - 266]);
    }
}

// The angle key steps the mode; SIN 90 evaluated in the window shows which
// mode the engine has.
struct AngleCase {
    const char* label;
    AngleMode mode;
    double sine90;
    // The value as the field shows it, rounded to six significant digits; sine90 is checked
    // against the full value instead.
    const char* shown;
};

TEST_F(CommandTest, TheAngleKeyCyclesDegreesRadiansGradsInTheEngineToo)
{
    // Five rows for three modes, so that the step from grads back to degrees is covered, and one
    // step beyond it. 90 grads are 90 * pi / 200, or 81 degrees, which gives 0.987688.
    const AngleCase cases[] = {
        {"deg", 0, 1.0, "1."},
        {"rad", 1, std::sin(90.0), "0.893997"},
        {"grad", 2, std::sin(90.0 * std::numbers::pi / 200), "0.987688"},
        {"deg", 0, 1.0, "1."},
        {"rad", 1, std::sin(90.0), "0.893997"},
    };
    // The first row is checked before any press, so the row at index n describes the state after n
    // presses.
    for (std::size_t step = 0; step < std::size(cases); ++step) {
        const AngleCase& c = cases[step];
        SCOPED_TRACE(testing::Message() << "after " << step << " presses");
        EXPECT_EQ(label(259), c.label);
        EXPECT_EQ(window->angleMode, c.mode);
        calculate("sin 90");
        EXPECT_NEAR(window->value, c.sine90, 1e-12);
        EXPECT_EQ(text(), c.shown);
        // The new mode counts from the next calculation on; the result already in the field is not
        // worked out again.
        press(259);
        // The result stays shown.
        EXPECT_EQ(text(), c.shown);
        EXPECT_EQ(window->showingResult, 1);
    }
}

TEST_F(CommandTest, TheAngleKeyStepsFromItsOwnCopyNotFromTheEngine)
{
    // Puts the engine on grads behind the window's back, while the window's own copy is still 0. A
    // step from the copy gives 1, radians; a step from the engine's 2 would wrap round to degrees.
    setAngleMode(2);
    press(259);
    EXPECT_EQ(label(259), "rad");
    EXPECT_EQ(window->angleMode, 1);
    // The calculation shows that the key has also written its new mode to the engine, over the 2
    // set above.
    calculate("sin 90");
    EXPECT_NEAR(window->value, std::sin(90.0), 1e-12);
}

// The display keys switch the form of numbers and show a shown result anew;
// an expression being edited stays as it is.
struct DisplayStep {
    unsigned long id;
    // Both labels are those after the press.
    const char* label260;
    const char* label261;
    const char* shown;  // the shown result 1250
};

// The rows build on one another, so their order must stay: each starts from the format the one
// before it left. 260 switches between fixed and sci and keeps the precision; 261 raises the
// precision and keeps the form. With a free precision the exponent is written as E+3, with a set
// one as E+03. With one decimal, 1.25 is an exact tie and comes out as 1.2.
const DisplayStep displaySteps[] = {
    {260, "sci", ".", "1.25E+3"},    {260, "fixed", ".", "1250."},
    {261, "fixed", ".0", "1250"},    {261, "fixed", ".1", "1250.0"},
    {260, "sci", ".1", "1.2E+03"},   {261, "sci", ".2", "1.25E+03"},
    {261, "sci", ".3", "1.250E+03"}, {260, "fixed", ".3", "1250.000"},
};

TEST_F(CommandTest, FixedSciAndPrecisionRelabelTheirKeysAndRedisplayAShownResult)
{
    EXPECT_EQ(label(260), "fixed");
    EXPECT_EQ(label(261), ".");
    calculate("1250");
    for (const DisplayStep& s : displaySteps) {
        SCOPED_TRACE(testing::Message() << s.id << " to " << s.label260 << " " << s.label261);
        press(s.id);
        EXPECT_EQ(label(260), s.label260);
        EXPECT_EQ(label(261), s.label261);
        EXPECT_EQ(text(), s.shown);
        EXPECT_EQ(window->showingResult, 1);
        // Only the text is rounded: the value is still 1250 while the field reads 1.2E+03, and so
        // the later rows can show the lost digits again.
        EXPECT_EQ(window->value, 1250.0);
    }
    EXPECT_EQ(exponentDisplay, 0);
    EXPECT_EQ(displayPrecision, 3);

    // While editing, only the settings and the labels change.
    press(298);
    type("1/8");
    // From fixed with 3 decimals these two presses lead to sci with 4, which the expression does
    // not show until it is calculated: 0.125 then reads 1.2500E-01.
    press(260);
    press(261);
    EXPECT_EQ(text(), "1/8");
    EXPECT_EQ(label(260), "sci");
    EXPECT_EQ(label(261), ".4");
    EXPECT_EQ(window->showingResult, 0);
    press(297);
    EXPECT_EQ(text(), "1.2500E-01");
}

TEST_F(CommandTest, PrecisionStepsFromFreeToSixteenAndBack)
{
    calculate("2/3");
    struct Shown {
        int precision;
        const char* text;
    };
    // Samples only. For the precisions between them just the setting and the key's label are
    // checked. With 16 decimals the last digit is a 6 and not a 7, because the double nearest to
    // 2/3 lies slightly below it.
    const Shown shown[] = {
        {0, "1"},        {1, "0.7"}, {2, "0.67"}, {6, "0.666667"}, {16, "0.6666666666666666"},
        {-1, "0.666667"}};
    // There are 18 settings, free and 0 to 16, so the 19th press shows that the cycle starts over.
    for (int pressed = 1; pressed <= 19; ++pressed) {
        press(261);
        // The first press gives 0, the 17th gives 16, the 18th gives -1, which is free, and the
        // 19th gives 0 again.
        int precision = pressed % 18 - 1;
        SCOPED_TRACE(testing::Message() << pressed << " presses");
        EXPECT_EQ(displayPrecision, precision);
        EXPECT_EQ(label(261), precision < 0 ? "." : "." + std::to_string(precision));
        for (const Shown& s : shown) {
            if (s.precision == precision) {
                EXPECT_EQ(text(), s.text);
            }
        }
    }
    EXPECT_EQ(window->value, 2.0 / 3.0);
}

TEST_F(CommandTest, ClrEmptiesTheFieldForEditingAndKeepsTheValue)
{
    struct Case {
        const char* name;
        bool shown;
    };
    for (const Case& c : {Case{"at a shown result", true}, Case{"while editing", false}}) {
        SCOPED_TRACE(c.name);
        calculate("6*7");
        // The plus continues the result and so turns the field from a shown result into an
        // expression being edited.
        if (!c.shown)
            type("+1");
        ASSERT_EQ(window->showingResult, c.shown ? 1 : 0);
        press(298);
        EXPECT_EQ(text(), "");
        EXPECT_EQ(window->showingResult, 0);
        EXPECT_EQ(alignment(), IEntryField::left);
        // Clr drops only the text; the last calculated value stays in the window.
        EXPECT_EQ(window->value, 42.0);
    }
}

// Each press of INS: what it sends the field, and what typing "9" or "x"
// with the cursor after the 1 of 123 then gives.
struct InsertStep {
    // The first parameter of the message that sets the field's insert mode: 1 for insert, 0 for
    // overtype.
    ULONG sent;
    std::int16_t insertMode;
    const char* afterDigit;
    const char* afterLetter;
};

// Inserting behind the 1 of 123 keeps the 2 and gives 1923; overtyping replaces the 2 and gives
// 193. The third row shows that INS goes back and forth and does not stop at overtype.
const InsertStep insertSteps[] = {
    {1, 1, "1923", "1x23"},
    {0, 0, "193", "1x3"},
    {1, 1, "1923", "1x23"},
};

TEST_F(CommandTest, InsSwitchesBetweenInsertAndOvertypeStartingWithInsert)
{
    // The copy in the window starts at 0, so the first press turns it to 1 and sends that.
    EXPECT_EQ(window->insertMode, 0);
    MessageSpy spy(window->entry);
    for (const InsertStep& s : insertSteps) {
        SCOPED_TRACE(testing::Message() << "INS sends " << s.sent);
        spy.seen.clear();
        press(314);
        std::vector<MessageSpy::Message> sent = spy.of(EM_SETINSERTMODE);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].mp1, s.sent);
        EXPECT_EQ(window->insertMode, s.insertMode);
        struct Typed {
            const char* key;
            const char* result;
        };
        // A digit and a letter take different ways into the field: the digit becomes a command
        // through the accelerator table and the letter goes there directly. Both have to follow
        // the insert mode.
        for (const Typed& t : {Typed{"9", s.afterDigit}, Typed{"x", s.afterLetter}}) {
            press(298);
            type("123");
            setCursor(1);
            type(t.key);
            EXPECT_EQ(text(), t.result) << t.key;
        }
    }
}

// LEFT, RGHT and DEL in the expression 123 being edited, cursor at its end.
struct CursorStep {
    unsigned long id;
    USHORT virtualKey;
    const char* text;
    // The position after the key, counted in characters from the start of the text.
    int cursor;
};

// The rows are one continuous session. From the end of 123 two steps left lead to position 1,
// where DEL removes the 2. At the end of 13 neither RGHT nor DEL changes anything, and at position
// 0 LEFT stays where it is, while DEL removes the 1.
const CursorStep cursorSteps[] = {
    {312, VK_LEFT, "123", 2}, {312, VK_LEFT, "123", 1}, {315, VK_DELETE, "13", 1},
    {313, VK_RIGHT, "13", 2}, {313, VK_RIGHT, "13", 2}, {315, VK_DELETE, "13", 2},
    {312, VK_LEFT, "13", 1},  {312, VK_LEFT, "13", 0},  {312, VK_LEFT, "13", 0},
    {315, VK_DELETE, "3", 0},
};

TEST_F(CommandTest, LeftRightAndDelMoveTheCursorAndDeleteAsTheVirtualKeys)
{
    press(298);
    type("123");
    ASSERT_EQ(cursor(), 3);
    // Set up after the typing, so that the characters of 123 are not among the messages it has
    // seen.
    MessageSpy spy(window->entry);
    int step = 0;
    for (const CursorStep& s : cursorSteps) {
        SCOPED_TRACE(testing::Message() << "step " << ++step << ", " << s.id);
        spy.seen.clear();
        press(s.id);
        EXPECT_EQ(text(), s.text);
        EXPECT_EQ(cursor(), s.cursor);
        EXPECT_EQ(window->showingResult, 0);
        std::vector<MessageSpy::Message> chars = spy.of(WM_CHAR);
        // The key is sent even when it can have no effect, as with LEFT at position 0; the field
        // decides what becomes of it.
        ASSERT_EQ(chars.size(), 1u);
        EXPECT_EQ(chars[0].mp1, ULONG(KC_VIRTUALKEY));
        // The virtual key goes into the upper 16 bits, and the lower half, which holds the byte
        // for the typing keys, stays 0.
        EXPECT_EQ(chars[0].mp2, ULONG(s.virtualKey) << 16);
    }
}

TEST_F(CommandTest, LeftRightAndF2AtAResultRecallItsExpressionAndMoveTheCursor)
{
    struct Case {
        unsigned long id;
        int cursor;
    };
    // Recalling puts the cursor behind the last character, at 3, and only then does the key itself
    // act: F2 leaves it there, LEFT takes it to 2, and RGHT has nowhere to go.
    for (const Case& c : {Case{323, 3}, Case{312, 2}, Case{313, 3}}) {
        SCOPED_TRACE(c.id);
        calculate("2+3");
        press(c.id);
        EXPECT_EQ(text(), "2+3");
        EXPECT_EQ(window->showingResult, 0);
        EXPECT_EQ(cursor(), c.cursor);
        // Item 0 is the "0." from the start. The index is 1 in all three rounds, although 2+3 is
        // calculated anew in each.
        EXPECT_EQ(historyIndex, 1);
    }
}

// CUT and COPY: a shown result with nothing selected is taken whole; a
// selection is taken as it is; while editing an empty selection takes
// nothing. The field is either the shown result 12 or 12+3 being edited.
struct ClipboardCase {
    const char* name;
    bool shown;
    int start, length;  // the selection; length 0: none
    unsigned long id;
    // What the clipboard holds after the command; "before" means that it was not touched.
    const char* clipboard;
    const char* text;
};

// The result 12 is shown as "12.", point included, so two characters from position 1 are "2." and
// leave "1". In 12+3, two characters from position 2 are "+3".
const ClipboardCase clipboardCases[] = {
    {"copy a shown result", true, 0, 0, 309, "12.", "12."},
    {"cut a shown result", true, 0, 0, 308, "12.", ""},
    {"copy part of a shown result", true, 0, 2, 309, "12", "12."},
    {"cut part of a shown result", true, 1, 2, 308, "2.", "1"},
    {"copy with nothing selected", false, 0, 0, 309, "before", "12+3"},
    {"cut with nothing selected", false, 0, 0, 308, "before", "12+3"},
    {"copy a selection", false, 3, 1, 309, "3", "12+3"},
    {"cut a selection", false, 2, 2, 308, "+3", "12"},
};

TEST_F(CommandTest, CutAndCopyTakeAWholeShownResultOrTheSelection)
{
    for (const ClipboardCase& c : clipboardCases) {
        SCOPED_TRACE(c.name);
        if (c.shown) {
            calculate("12");
        } else {
            press(298);
            type("12+3");
        }
        if (c.length)
            select(c.start, c.length);
        // A known text put there first, so that a command that takes nothing can be told from one
        // that copies an empty text.
        setClipboard("before");
        press(c.id);
        EXPECT_EQ(clipboard(), c.clipboard);
        EXPECT_EQ(text(), c.text);
        // A cut result leaves the field empty in the result-shown state.
        EXPECT_EQ(window->showingResult, c.shown ? 1 : 0);
    }
}

TEST_F(CommandTest, CodePage437CharactersGoThroughTheClipboardAsTheirUnicode)
{
    press({298, 271, 288});
    ASSERT_EQ(text(),
              "3\xFB"
              "8");
    // The expression is being edited, so it has to be selected for COPY to take anything.
    select(0, 3);
    setClipboard("");
    press(309);
    EXPECT_EQ(clipboard(), "3√8");

    press(298);
    type("5*");
    setClipboard("2√4");
    press(310);
    EXPECT_EQ(text(),
              "5*2\xFB"
              "4");
    // The root sign takes its left operand as the degree: 2√4 is the second root of 4, which is 2,
    // and 5*2 gives 10. Had it meant 2 times the root of 4, the result would be 20.
    press(297);
    EXPECT_EQ(text(), "10.");
}

TEST_F(CommandTest, PasteReplacesAShownResultAndInsertsAtTheCursorOtherwise)
{
    struct Case {
        const char* name;
        bool shown;
        const char* field;
        // Used only while editing; a shown result is replaced whole, wherever the cursor stands.
        int cursor;
        const char* clipboard;
        const char* text;
    };
    // The clipboard texts are UTF-8, where E2 88 9A is the root sign and CF 80 is pi. The expected
    // texts are code page 437, where the same characters are the single bytes FB and E3.
    const Case cases[] = {
        {"at a shown result", true, "9", 0,
         "2\xE2\x88\x9A"
         "4",
         "2\xFB"
         "4"},
        {"at the end", false, "1+", 2, "2", "1+2"},
        {"in the middle", false, "()", 1, "\xCF\x80", "(\xE3)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.shown) {
            calculate(c.field);
        } else {
            press(298);
            type(c.field);
            setCursor(c.cursor);
        }
        setClipboard(c.clipboard);
        press(310);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(window->showingResult, 0);
    }
}

// Keys typed at the shown result 12.
struct CharacterCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* unicode;
    // Tells a press from a release; a release must leave the result alone even if it carries a
    // character.
    QEvent::Type type;
    const char* text;
    std::uint8_t showing;
};

// The digit and the operator reach the field as commands, by way of the accelerator table, and the
// other characters directly, but the outcome has to be the same. Esc carries a character code too,
// yet must not count as typing. Backspace removes only the point of "12." and leaves the field in
// the shown state.
const CharacterCase characterCases[] = {
    {"a letter replaces it", Qt::Key_S, Qt::NoModifier, "s", QEvent::KeyPress, "s", 0},
    {"a blank replaces it", Qt::Key_Space, Qt::NoModifier, " ", QEvent::KeyPress, " ", 0},
    {"the end marker replaces it", Qt::Key_AsciiTilde, Qt::NoModifier, "~", QEvent::KeyPress, "~",
     0},
    {"a digit replaces it", Qt::Key_7, Qt::NoModifier, "7", QEvent::KeyPress, "7", 0},
    {"an operator continues it", Qt::Key_Plus, Qt::ShiftModifier, "+", QEvent::KeyPress, "12.+", 0},
    {"Backspace edits it in place", Qt::Key_Backspace, Qt::NoModifier, "\b", QEvent::KeyPress, "12",
     1},
    {"Esc leaves it", Qt::Key_Escape, Qt::NoModifier, "\x1B", QEvent::KeyPress, "12.", 1},
    {"a key release leaves it", Qt::Key_S, Qt::NoModifier, "s", QEvent::KeyRelease, "12.", 1},
};

TEST_F(CommandTest, ACharacterTypedAtAShownResultReplacesIt)
{
    for (const CharacterCase& c : characterCases) {
        SCOPED_TRACE(c.name);
        calculate("12");
        ASSERT_EQ(text(), "12.");
        key(c.key, c.modifiers, c.unicode, c.type);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(window->showingResult, c.showing);
        EXPECT_EQ(alignment(), c.showing ? IEntryField::right : IEntryField::left);
    }
}

TEST_F(CommandTest, AResultEditedWithBackspaceIsStillReplacedByACharacter)
{
    calculate("12");
    key(Qt::Key_Backspace, Qt::NoModifier, "\b");
    // The first Backspace takes the point of "12.", the second takes the 2. The field still counts
    // as a shown result, so the next letter replaces the remaining 1 and is not added to it.
    key(Qt::Key_Backspace, Qt::NoModifier, "\b");
    EXPECT_EQ(text(), "1");
    EXPECT_EQ(window->showingResult, 1);
    type("x");
    EXPECT_EQ(text(), "x");
    EXPECT_EQ(window->showingResult, 0);
}

// Keys pressed in the expression field, being edited and empty: the command
// each reaches through the accelerator table (0: none), and what the field
// then holds (null: whatever the command makes of it).
struct AcceleratorCase {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* unicode;
    // The id counted by the window's command function.
    unsigned long command;
    const char* text;
};

constexpr Qt::KeyboardModifiers none = Qt::NoModifier;
constexpr Qt::KeyboardModifiers shift = Qt::ShiftModifier;

// Characters such as + and ( are listed with and without Shift, because it depends on the keyboard
// whether Shift is needed to type them, and both must reach the same command. The comma is a
// second key for the decimal point and types ".". Letters, the blank and the end marker have no
// command and go straight into the field. F8 has no expected text; the F4 and F5 rows before it
// have changed the number format, and no row puts it back.
const AcceleratorCase acceleratorCases[] = {
    {"0", Qt::Key_0, none, "0", 280, "0"},
    {"1", Qt::Key_1, none, "1", 281, "1"},
    {"2", Qt::Key_2, none, "2", 282, "2"},
    {"3", Qt::Key_3, none, "3", 283, "3"},
    {"4", Qt::Key_4, none, "4", 284, "4"},
    {"5", Qt::Key_5, none, "5", 285, "5"},
    {"6", Qt::Key_6, none, "6", 286, "6"},
    {"7", Qt::Key_7, none, "7", 287, "7"},
    {"8", Qt::Key_8, none, "8", 288, "8"},
    {"9", Qt::Key_9, none, "9", 289, "9"},
    {"=", Qt::Key_Equal, none, "=", 297, ""},
    {"-", Qt::Key_Minus, none, "-", 295, "-"},
    {"+", Qt::Key_Plus, none, "+", 296, "+"},
    {"Shift +", Qt::Key_Plus, shift, "+", 296, "+"},
    {"*", Qt::Key_Asterisk, none, "*", 294, "*"},
    {"Shift *", Qt::Key_Asterisk, shift, "*", 294, "*"},
    {"/", Qt::Key_Slash, none, "/", 293, "/"},
    {"(", Qt::Key_ParenLeft, none, "(", 291, "("},
    {"Shift (", Qt::Key_ParenLeft, shift, "(", 291, "("},
    {")", Qt::Key_ParenRight, none, ")", 292, ")"},
    {"Shift )", Qt::Key_ParenRight, shift, ")", 292, ")"},
    {"^", Qt::Key_AsciiCircum, none, "^", 273, "^"},
    {"Shift ^", Qt::Key_AsciiCircum, shift, "^", 273, "^"},
    {"!", Qt::Key_Exclam, none, "!", 262, "!"},
    {"Shift !", Qt::Key_Exclam, shift, "!", 262, "!"},
    {".", Qt::Key_Period, none, ".", 290, "."},
    {",", Qt::Key_Comma, none, ",", 290, "."},
    {"Enter", Qt::Key_Enter, none, "\r", 297, ""},
    {"Return", Qt::Key_Return, none, "\r", 297, ""},
    {"Up", Qt::Key_Up, none, nullptr, 317, ""},
    {"Down", Qt::Key_Down, none, nullptr, 318, ""},
    {"Left", Qt::Key_Left, none, nullptr, 312, ""},
    {"Right", Qt::Key_Right, none, nullptr, 313, ""},
    {"Delete", Qt::Key_Delete, none, nullptr, 315, ""},
    {"Ctrl+Insert", Qt::Key_Insert, Qt::ControlModifier, nullptr, 309, ""},
    {"Shift+Insert", Qt::Key_Insert, shift, nullptr, 310, "pasted"},
    {"Shift+Delete", Qt::Key_Delete, shift, nullptr, 308, ""},
    {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, nullptr, 311, ""},
    {"Insert", Qt::Key_Insert, none, nullptr, 314, ""},
    {"F1", Qt::Key_F1, none, nullptr, 316, ""},
    {"F2", Qt::Key_F2, none, nullptr, 323, ""},
    {"F3", Qt::Key_F3, none, nullptr, 259, ""},
    {"F4", Qt::Key_F4, none, nullptr, 260, ""},
    {"F5", Qt::Key_F5, none, nullptr, 261, ""},
    {"F6", Qt::Key_F6, none, nullptr, 298, ""},
    {"F7", Qt::Key_F7, none, nullptr, 299, ""},
    {"F8", Qt::Key_F8, none, nullptr, 300, nullptr},
    {"F9", Qt::Key_F9, none, nullptr, 301, ""},
    {"F10", Qt::Key_F10, none, nullptr, 0, ""},
    {"F12", Qt::Key_F12, none, nullptr, 0, ""},
    {"a letter", Qt::Key_A, none, "a", 0, "a"},
    {"a blank", Qt::Key_Space, none, " ", 0, " "},
    {"the end marker", Qt::Key_AsciiTilde, none, "~", 0, "~"},
};

TEST_F(CommandTest, TheAcceleratorTableTurnsKeysIntoTheirCommands)
{
    // Filling it once is enough: the row for Ctrl+Insert, which comes before the pasting one,
    // copies nothing from an empty field.
    setClipboard("pasted");
    for (const AcceleratorCase& c : acceleratorCases) {
        SCOPED_TRACE(c.name);
        press(298);
        // The Clr just pressed was itself counted as a command and must not show up in the
        // comparison.
        window->commands.clear();
        key(c.key, c.modifiers, c.unicode);
        std::map<unsigned long, int> expected;
        if (c.command)
            expected[c.command] = 1;
        // Compares the whole map, so a key that sends its command twice, or sends another one
        // besides, fails as well. For the rows with 0 the map must be empty.
        EXPECT_EQ(window->commands, expected);
        if (c.text) {
            EXPECT_EQ(text(), c.text);
        }
    }
}

TEST_F(CommandTest, HelpKeyAndF1ShowTheKeysHelpPanel)
{
    struct Case {
        const char* name;
        std::function<void()> ask;
    };
    const Case cases[] = {
        {"HELP", [this] { press(316); }},
        {"F1", [this] { key(Qt::Key_F1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // With the window of the first case still in place, its panel would be taken for the
        // answer to the second key.
        open();
        ASSERT_EQ(window->helpWindow->shownPanel(), 0u);
        c.ask();
        // Both ways of asking must lead to the same panel.
        EXPECT_EQ(window->helpWindow->shownPanel(), 4051u);
        // Asking for help leaves the field as it was at the start, with the 0 still a shown
        // result.
        EXPECT_EQ(text(), "0.");
        EXPECT_EQ(window->showingResult, 1);
    }
}

TEST_F(CommandTest, TheLayoutKeysSwitchTheLayoutAndKeepTheResult)
{
    struct Case {
        unsigned long id;
        std::uint8_t layout;
    };
    calculate("2+3");
    // 319 comes twice, so that its layout is reached from both of the others.
    for (const Case& c : {Case{321, 2}, Case{319, 3}, Case{320, 1}, Case{319, 3}}) {
        SCOPED_TRACE(c.id);
        press(c.id);
        EXPECT_EQ(window->layout, c.layout);
        EXPECT_EQ(text(), "5.");
        EXPECT_EQ(window->showingResult, 1);
    }
}

}  // namespace
