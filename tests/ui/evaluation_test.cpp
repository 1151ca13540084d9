// Evaluation of the expression field, the history of expressions and the
// memory keys, driven through the calculator window.
#include <cfloat>

#include "calctest.h"
#include "errortexts.h"

namespace {

using calctest::historyItems;
using Items = std::vector<std::string>;

// Beep checks here are differences: alarmCount gives running totals, and the two baselines mark
// where counting starts. A test that first prepares a state calls countBeepsFromHere() just before
// the key it examines, so beeps of the preparation do not enter its counts.
class EvaluationTest : public calctest::CalcTest {
protected:
    unsigned long errorBeeps() const { return alarmCount(WA_ERROR) - errorBeepsBefore; }
    unsigned long warningBeeps() const { return alarmCount(WA_WARNING) - warningBeepsBefore; }
    void countBeepsFromHere()
    {
        errorBeepsBefore = alarmCount(WA_ERROR);
        warningBeepsBefore = alarmCount(WA_WARNING);
    }
    void SetUp() override
    {
        // The base class comes first, so beeps sounded while it sets up fall before the baseline
        // and are not charged to the test.
        CalcTest::SetUp();
        countBeepsFromHere();
    }

    unsigned long errorBeepsBefore = 0, warningBeepsBefore = 0;
};

TEST_F(EvaluationTest, AnEmptyFieldGivesZeroAndChangesNothingElse)
{
    // A nonzero value and a second history item are put in place first; otherwise the zero and the
    // unchanged history checked below would hold without the evaluation doing anything.
    calculate("6*7");
    ASSERT_EQ(window->value, 42.0);
    // Command 298 empties the field and 297 evaluates what is in it. The baseline is taken between
    // them, so just the evaluation's beeps count.
    press(298);
    countBeepsFromHere();
    press(297);
    EXPECT_EQ(window->value, 0.0);
    EXPECT_EQ(text(), "");
    EXPECT_EQ(window->showingResult, 0);
    EXPECT_EQ(alignment(), IEntryField::left);
    // The empty text is not appended, although it differs from the current item "6*7".
    EXPECT_EQ(historyItems(), (Items{"0.", "6*7"}));
    EXPECT_EQ(historyIndex, 1);
    EXPECT_EQ(errorBeeps(), 0u);
    EXPECT_EQ(warningBeeps(), 0u);
    EXPECT_TRUE(messages.boxes.empty());
}

// What is typed, the text shown, the value, and the new history item.
struct SuccessCase {
    const char* typed;
    const char* shown;
    double value;
    const char* item;
};

// The text is rounded for display but the value is not: 1E8+1 shows "1.E+8" while the value must
// be 100000001. The item keeps the spelling typed, blanks included.
const SuccessCase successCases[] = {
    {"2+3", "5.", 5.0, "2+3"},
    {"2/3", "0.666667", 2.0 / 3.0, "2/3"},
    {"-5*2", "-10.", -10.0, "-5*2"},
    {"1E8+1", "1.E+8", 1e8 + 1, "1E8+1"},
    {"2 + 3", "5.", 5.0, "2 + 3"},
    // The end marker typed by the user is not kept.
    {"2+3~", "5.", 5.0, "2+3"},
    {"2+3~~", "5.", 5.0, "2+3"},
};

TEST_F(EvaluationTest, AResultIsShownRightAlignedAndItsExpressionAppended)
{
    for (const SuccessCase& c : successCases) {
        SCOPED_TRACE(c.typed);
        // Each row expects just the seed "0." and its own expression in the history, so every case
        // needs a newly opened calculator.
        open();
        countBeepsFromHere();
        calculate(c.typed);
        EXPECT_EQ(text(), c.shown);
        // This comparison is exact. For 2/3 the value must be the same double as 2.0 / 3.0, not
        // the six digits shown.
        EXPECT_EQ(window->value, c.value);
        EXPECT_EQ(window->showingResult, 1);
        EXPECT_EQ(alignment(), IEntryField::right);
        EXPECT_EQ(historyItems(), (Items{"0.", c.item}));
        EXPECT_EQ(historyIndex, 1);
        EXPECT_EQ(errorBeeps(), 0u);
        EXPECT_TRUE(messages.boxes.empty());
    }
}

TEST_F(EvaluationTest, TheSameExpressionTwiceIsOneItem)
{
    calculate("2+3");
    // By now "2+3" is the current item, and an expression equal to the current item is not
    // appended again.
    calculate("2+3");
    EXPECT_EQ(text(), "5.");
    EXPECT_EQ(historyItems(), (Items{"0.", "2+3"}));
    EXPECT_EQ(historyIndex, 1);
}

// An expression in error, after the shown result 42 of 6*7, and the code
// whose message the user reads.
struct ErrorCase {
    const char* typed;
    // Index into errorTexts; for 1/0 the box must show errorTexts[4].
    int code;
};

const ErrorCase errorCases[] = {
    {"1/0", 4}, {"2+", 28}, {"ln 0", 21}, {"asin 2", 14}, {"171!", 10}, {"(-8)^0.5", 5},
};

TEST_F(EvaluationTest, AnErrorBeepsTellsItsTextAndKeepsTheExpressionForCorrection)
{
    for (const ErrorCase& c : errorCases) {
        SCOPED_TRACE(c.typed);
        open();
        // The result 42 makes the later checks meaningful: the value must fall from 42 to 0, and
        // the history must still end with "6*7", without the faulty expression.
        calculate("6*7");
        ASSERT_EQ(window->value, 42.0);
        countBeepsFromHere();
        messages.boxes.clear();
        calculate(c.typed);
        EXPECT_EQ(errorBeeps(), 1u);
        EXPECT_EQ(warningBeeps(), 0u);
        // This has to be fatal, because the lines below read boxes[0]. A failure also ends the
        // test, so the remaining expressions are not tried.
        ASSERT_EQ(messages.boxes.size(), 1u);
        EXPECT_EQ(messages.boxes[0].text, errorTexts[c.code]);
        // The text is checked against two sources: the table entry for the expected code and what
        // errorText() reports after the failure.
        EXPECT_EQ(messages.boxes[0].text, errorText());
        EXPECT_EQ(messages.boxes[0].caption, "Vornic");
        EXPECT_TRUE(messages.boxes[0].errorIcon);
        EXPECT_TRUE(messages.boxes[0].okOnly);
        EXPECT_EQ(text(), c.typed);
        EXPECT_EQ(window->showingResult, 0);
        EXPECT_EQ(alignment(), IEntryField::left);
        EXPECT_EQ(window->value, 0.0);
        EXPECT_EQ(historyItems(), (Items{"0.", "6*7"}));
        EXPECT_EQ(historyIndex, 1);
    }
}

TEST_F(EvaluationTest, AtStartBackAndForwardBeepAndTheRecallKeysBringZero)
{
    struct Case {
        unsigned long id;
        const char* text;
        std::uint8_t showing;
        unsigned long warnings;
    };
    // With just the seed item there is nowhere to step. Commands 317, 311 and 318 warn and leave
    // the shown result as it is; 323, 312 and 313 put the same "0." into the field as text to
    // edit, without a beep. The showing flag is what tells the two groups apart, since the text is
    // equal.
    const Case cases[] = {
        {317, "0.", 1, 1}, {311, "0.", 1, 1}, {318, "0.", 1, 1},
        {323, "0.", 0, 0}, {312, "0.", 0, 0}, {313, "0.", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        open();
        countBeepsFromHere();
        press(c.id);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(window->showingResult, c.showing);
        EXPECT_EQ(warningBeeps(), c.warnings);
        EXPECT_EQ(historyItems(), (Items{"0."}));
        EXPECT_EQ(historyIndex, 0);
    }
}

// One step through the history: the command, the field then, whether it
// beeped, the current item and the items.
struct HistoryStep {
    unsigned long id;
    const char* text;
    unsigned long warnings;
    int index;
    Items items;
};

class EvaluationHistoryTest : public EvaluationTest {
protected:
    // Steps are chained: each starts from the state the one before left, and the mismatches are
    // not fatal, so one wrong step can make later ones fail too. Look at the lowest step number in
    // the trace first.
    void walk(const std::vector<HistoryStep>& steps)
    {
        int number = 0;
        for (const HistoryStep& s : steps) {
            SCOPED_TRACE(testing::Message() << "step " << ++number << ", " << s.id);
            // Taken anew for every step, so a beep is charged to the key that caused it.
            unsigned long before = alarmCount(WA_WARNING);
            press(s.id);
            EXPECT_EQ(text(), s.text);
            EXPECT_EQ(alarmCount(WA_WARNING) - before, s.warnings);
            EXPECT_EQ(historyIndex, s.index);
            // The whole list is compared after every key, which also pins the step at which an
            // item is added.
            EXPECT_EQ(historyItems(), s.items);
        }
    }
};

TEST_F(EvaluationHistoryTest, BackAndForwardStepThroughTheEvaluatedExpressions)
{
    calculate("1+1");
    calculate("2*3");
    const Items items{"0.", "1+1", "2*3"};
    // After 2*3 the field shows its result, so the first 317 brings the expression back and the
    // index stays 2. The next two go down to 1 and 0, and the fourth finds nothing older and
    // beeps. Forward mirrors this, with the beep at index 2.
    walk({
        {317, "2*3", 0, 2, items},
        {317, "1+1", 0, 1, items},
        {317, "0.", 0, 0, items},
        {317, "0.", 1, 0, items},
        {318, "1+1", 0, 1, items},
        {318, "2*3", 0, 2, items},
        {318, "2*3", 1, 2, items},
    });
    EXPECT_EQ(window->showingResult, 0);
}

TEST_F(EvaluationHistoryTest, AnEditedTextSteppedAwayFromBecomesTheNewestItem)
{
    calculate("1+1");
    calculate("2*3");
    // The first 317 turns the shown result into "2*3" and the second moves to "1+1", so the edit
    // below starts at index 1.
    press({317, 317});
    ASSERT_EQ(text(), "1+1");
    key(Qt::Key_Backspace, Qt::NoModifier, "\b");
    type("2");
    ASSERT_EQ(text(), "1+2");
    const Items items{"0.", "1+1", "2*3", "1+2"};
    // The edited text goes to the end as item 3, but the step is still counted from the item being
    // edited: back from index 1 leads to 0, not to 2. The seed and "1+1" keep their own text.
    walk({
        {317, "0.", 0, 0, items},
        {318, "1+1", 0, 1, items},
        {318, "2*3", 0, 2, items},
        {318, "1+2", 0, 3, items},
        {318, "1+2", 1, 3, items},
    });
}

TEST_F(EvaluationHistoryTest, AnEditedTextSteppedForwardFromIsKeptToo)
{
    calculate("1+1");
    calculate("2*3");
    // Three steps are needed to reach the seed: one from the result to its expression, then two
    // down the list.
    press({317, 317, 317});
    ASSERT_EQ(text(), "0.");
    type("7");
    ASSERT_EQ(text(), "0.7");
    const Items items{"0.", "1+1", "2*3", "0.7"};
    // Forward from index 0 appends "0.7" and lands on index 1. Going back finds "0." again, so the
    // edit did not overwrite the seed.
    walk({
        {318, "1+1", 0, 1, items},
        {317, "0.", 0, 0, items},
        {317, "0.", 1, 0, items},
    });
}

TEST_F(EvaluationHistoryTest, AtEitherEndAnEditedTextStaysInTheFieldAndIsNotKept)
{
    type("5");
    // The shown "0." was replaced by the typed 5. At index 0 no step back is possible, so the key
    // just beeps: the append that goes with a successful step does not happen.
    walk({{317, "5", 1, 0, {"0."}}});
    calculate("1+1");
    type("7");
    // The same at the other end: index 1 is the last item, so forward beeps and "7" remains. The
    // earlier "5" is missing from the list as well, since calculate replaced it.
    walk({{318, "7", 1, 1, {"0.", "1+1"}}});
    EXPECT_EQ(window->showingResult, 0);
}

TEST_F(EvaluationHistoryTest, OnlyTheCurrentItemIsComparedBeforeAppending)
{
    calculate("1+1");
    calculate("2*3");
    // "1+1" is already item 1, but the current item is "2*3", so it is appended once more and
    // becomes item 3.
    calculate("1+1");
    EXPECT_EQ(historyItems(), (Items{"0.", "1+1", "2*3", "1+1"}));
    EXPECT_EQ(historyIndex, 3);
}

TEST_F(EvaluationHistoryTest, AnItemEvaluatedUnchangedAddsNothingAndStaysCurrent)
{
    calculate("1+1");
    calculate("2*3");
    press({317, 317});
    ASSERT_EQ(text(), "1+1");
    const Items items{"0.", "1+1", "2*3"};
    // Evaluating the text of item 1 leaves the index at 1 instead of moving it to the end. That is
    // why forward can still reach "2*3" afterwards.
    walk({
        {297, "2.", 0, 1, items},
        // Forward at a shown result first brings back its expression.
        {318, "1+1", 0, 1, items},
        {318, "2*3", 0, 2, items},
    });
}

TEST_F(EvaluationHistoryTest, BackAtAShownResultFirstBringsBackItsExpression)
{
    calculate("1+1");
    calculate("2*3");
    press({317, 317});
    press(297);
    ASSERT_EQ(text(), "2.");
    const Items items{"0.", "1+1", "2*3"};
    walk({
        {317, "1+1", 0, 1, items},
        {317, "0.", 0, 0, items},
    });
}

TEST_F(EvaluationHistoryTest, AtTheSeedItemTheRecallKeysBringTheNewestItem)
{
    for (unsigned long id : {323ul, 312ul, 313ul}) {
        SCOPED_TRACE(id);
        open();
        calculate("1+1");
        press({317, 317});
        ASSERT_EQ(text(), "0.");
        ASSERT_EQ(historyIndex, 0);
        // Evaluating the recalled "0." matches the current item, so nothing is appended and the
        // index stays 0, now with a result shown.
        press(297);
        ASSERT_EQ(text(), "0.");
        ASSERT_EQ(window->showingResult, 1);
        // The newest item's text is fetched without moving to it: the field has "1+1" while the
        // index is still 0.
        walk({{id, "1+1", 0, 0, {"0.", "1+1"}}});
        EXPECT_EQ(window->showingResult, 0);
    }
}

// The memory keys: the register before, what is in the field, the key, and
// the register, the field and the history after.
struct MemoryCase {
    const char* name;
    double memory;
    const char* field;  // evaluated when `shown`, else typed for editing
    bool shown;
    unsigned long id;
    double memoryAfter;
    const char* text;
    std::uint8_t showing;
    Items items;
    std::size_t errors;
};

// At a shown result the key uses that value; otherwise the field is evaluated first, which also
// adds its history item. A failed or empty evaluation leaves the value 0, and that 0 is used:
// store turns 9 into 0, while add leaves 10 as 10 + 0. The negative row gives 10 - 12.5 = -2.5.
const MemoryCase memoryCases[] = {
    {"store at a shown result", 9, "6*7", true, 299, 42, "42.", 1, {"0.", "6*7"}, 0},
    {"store while editing", 9, "2+3", false, 299, 5, "5.", 1, {"0.", "2+3"}, 0},
    {"store of an error", 9, "1/0", false, 299, 0, "1/0", 0, {"0."}, 1},
    {"store of an empty field", 9, "", false, 299, 0, "", 0, {"0."}, 0},
    {"add at a shown result", 10, "5", true, 301, 15, "5.", 1, {"0.", "5"}, 0},
    {"add while editing", 10, "2*3", false, 301, 16, "6.", 1, {"0.", "2*3"}, 0},
    {"add of an error", 10, "1/0", false, 301, 10, "1/0", 0, {"0."}, 1},
    {"add of a negative result", 10, "-12.5", true, 301, -2.5, "-12.5", 1, {"0.", "-12.5"}, 0},
};

TEST_F(EvaluationTest, StoreAndAddTakeTheShownResultOrEvaluateFirst)
{
    for (const MemoryCase& c : memoryCases) {
        SCOPED_TRACE(c.name);
        open();
        storeMemory(0, c.memory);
        if (c.shown) {
            calculate(c.field);
        } else {
            // The field is emptied first, so the row with an empty text really starts from an
            // empty field and not from the "0." shown at opening.
            press(298);
            type(c.field);
        }
        // Boxes raised while preparing the field are dropped, so the count covers the memory key
        // alone.
        messages.boxes.clear();
        press(c.id);
        EXPECT_EQ(recallMemory(0), c.memoryAfter);
        EXPECT_EQ(text(), c.text);
        EXPECT_EQ(window->showingResult, c.showing);
        EXPECT_EQ(historyItems(), c.items);
        EXPECT_EQ(messages.boxes.size(), c.errors);
    }
}

TEST_F(EvaluationTest, AddingTwiceAddsTheShownResultTwice)
{
    storeMemory(0, 1);
    calculate("5");
    // The first add leaves 5 shown as the result, so the second adds it again: 1 + 5 = 6, then 6 +
    // 5 = 11.
    press({301, 301});
    EXPECT_EQ(recallMemory(0), 11.0);
}

// A sum past the largest double: the register keeps its value, the warning
// beep sounds, and the calculator goes on.
struct OverflowCase {
    double memory;
    const char* shown;
    double memoryAfter;
    unsigned long warnings;
};

// DBL_MAX is about 1.797e308. The first sum would be 1.85e308 and is rejected, likewise its
// negative. Opposite signs give 1.55e308, which fits. Adding 1 to DBL_MAX rounds back to DBL_MAX,
// which is finite, so no warning sounds.
const OverflowCase overflowCases[] = {
    {1.7e308, "1.5E307", 1.7e308, 1},
    {-1.7e308, "-1.5E307", -1.7e308, 1},
    {1.7e308, "-1.5E307", 1.7e308 - 1.5e307, 0},
    {DBL_MAX, "1", DBL_MAX, 0},
};

TEST_F(EvaluationTest, AddingPastTheDoubleRangeKeepsTheRegisterAndWarns)
{
    for (const OverflowCase& c : overflowCases) {
        SCOPED_TRACE(testing::Message() << c.memory << " + " << c.shown);
        open();
        storeMemory(0, c.memory);
        calculate(c.shown);
        // The operand must have been evaluated without error; otherwise 301 would evaluate the
        // field again and the beeps would not be those of the addition.
        ASSERT_EQ(window->showingResult, 1);
        countBeepsFromHere();
        press(301);
        // Accepts a difference of up to four units in the last place, unlike the exact register
        // checks in the other tests.
        EXPECT_DOUBLE_EQ(recallMemory(0), c.memoryAfter);
        EXPECT_EQ(warningBeeps(), c.warnings);
        EXPECT_EQ(errorBeeps(), 0u);
        calculate("1+1");
        EXPECT_EQ(text(), "2.");
    }
}

// RM types the register as the display shows it, at the cursor.
struct RecallCase {
    const char* name;
    double memory;
    std::uint8_t exponent;
    const char* field;  // evaluated when `shown`, else typed for editing
    bool shown;
    int cursor;
    const char* text;
};

// At a shown result the recalled number replaces the field; while editing it is inserted, so "()"
// with the cursor at 1 becomes "(12.5)". A whole number keeps its point, as in "-5.", and exponent
// display turns 1250 into "1.25E+3".
const RecallCase recallCases[] = {
    {"at a shown result", 12.5, 0, "5", true, 0, "12.5"},
    {"at the end", 12.5, 0, "2*", false, 2, "2*12.5"},
    {"in the middle", 12.5, 0, "()", false, 1, "(12.5)"},
    {"negative", -5, 0, "", false, 0, "-5."},
    {"in exponent form", 1250, 1, "", false, 0, "1.25E+3"},
};

TEST_F(EvaluationTest, RecallTypesTheRegisterAtTheCursor)
{
    for (const RecallCase& c : recallCases) {
        SCOPED_TRACE(c.name);
        open();
        storeMemory(0, c.memory);
        exponentDisplay = c.exponent;
        if (c.shown) {
            calculate(c.field);
        } else {
            press(298);
            type(c.field);
            setCursor(c.cursor);
        }
        press(300);
        EXPECT_EQ(text(), c.text);
        // The value becomes the register's, not that of the whole field: with "2*12.5" it is 12.5,
        // not 25, until the expression is evaluated.
        EXPECT_EQ(window->value, c.memory);
        EXPECT_EQ(window->showingResult, 0);
        EXPECT_EQ(alignment(), IEntryField::left);
        EXPECT_EQ(recallMemory(0), c.memory);
    }
}

TEST_F(EvaluationTest, ARecalledValueBeyondTheOperandBoundIsRefused)
{
    // 3e307 is a valid double and can be stored and recalled; the refusal comes when it is
    // evaluated as an operand. The overflow cases evaluate 1.5E307 without error, so the bound
    // lies between the two.
    storeMemory(0, 3e307);
    press(300);
    ASSERT_EQ(text(), "3.E+307");
    press(297);
    ASSERT_EQ(messages.boxes.size(), 1u);
    EXPECT_EQ(messages.boxes[0].text, errorTexts[3]);
    EXPECT_EQ(text(), "3.E+307");
    EXPECT_EQ(window->value, 0.0);
}

TEST_F(EvaluationTest, AfterAnErrorAStoreKeepsZero)
{
    storeMemory(0, 9);
    calculate("1/0");
    ASSERT_EQ(window->value, 0.0);
    // The failed expression is still being edited, so 299 evaluates it again, fails again and
    // stores the resulting 0 over the 9. The box list is not cleared in between, hence two boxes.
    press(299);
    EXPECT_EQ(recallMemory(0), 0.0);
    // Still editing: the store evaluated the expression again.
    EXPECT_EQ(messages.boxes.size(), 2u);
    EXPECT_EQ(text(), "1/0");
}

}  // namespace
