// The comparison of abbreviations and file names, the number of variables
// as text, the removal of blanks and the call templates.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "equationtext.h"

namespace {

// Only A to Z are folded, to a to z; bytes count unsigned; the end counts 0.
TEST(EquationText, ComparisonIsTheDifferenceOfTheFoldedBytes)
{
    struct Case {
        const char* first;
        const char* second;
        // The exact byte difference is expected, not just its sign. For "ATAN" against
        // "ATAN2(y;x)" the first four bytes agree, then the end of the first text meets '2',
        // giving 0 - 50 = -50.
        int result;
    };
    // The direction of folding shows in "Z" against "[": folded down it is 122 - 91 = 31, while
    // folding up would give 90 - 91 = -1 and turn the order round. The "\xFB" row needs unsigned
    // bytes: 251 - 116 = 135, where a signed char would give -5 - 116 = -121.
    const Case cases[] = {
        {"sin", "SIN", 0},
        {"Atan2", "aTAN2", 0},
        {"", "", 0},
        {"a", "b", -1},
        {"ATAN", "ATAN2(y;x)", -'2'},  // a text before every longer one it begins
        {"SIN", "SINH", -'h'},
        {"LN", "LOG", 'n' - 'o'},
        {"", "A", -'a'},
        {"\xFB", "TANH", 0xFB - 't'},  // above 127: after every ASCII byte
        {"\x80", "\x7F", 1},
        {"\x8E", "\x84", 0x8E - 0x84},  // not folded above 127
        {"Z", "[", 'z' - '['},          // folded down, so "Z" sorts after "["
        {"_", "a", '_' - 'a'},
        {"@", "`", '@' - '`'},  // the neighbours of the letters are not folded
        {"a.eqn", "A.EQN", 0},
        {"user.eqn", "", 'u'},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " / " + c.second);
        EXPECT_EQ(compareWithoutCase(c.first, c.second), c.result);
        // Swapping the arguments must negate the result exactly, so folding or widening only one
        // of the two sides would show up.
        EXPECT_EQ(compareWithoutCase(c.second, c.first), -c.result);
    }
}

// The 20 fixed rows, sorted by the container's order, come out as the
// dialog lists them.
TEST(EquationText, FixedRowsSortIntoTheListedOrder)
{
    struct Row {
        const char* abbreviation;
        long count;
    };
    std::vector<Row> rows = {
        {"ABS", 1},
        {"ACOS", 1},
        {"ASIN", 1},
        {"ATAN", 1},
        {"ATAN2(y;x)", 2},
        {"COS", 1},
        {"COSH", 1},
        {"DERIV(value;eqn)", 2},
        {"INTEGRATE(min;max;steps;eqn)", 4},
        {"PI", 0},
        {"\xFB", 1},
        {"RT", 1},
        {"LN", 1},
        {"EXP", 1},
        {"LOG", 1},
        {"SIN", 1},
        {"TAN", 1},
        {"SINH", 1},
        {"SQRT", 1},
        {"TANH", 1},
    };
    // std::sort needs a strict order, hence "< 0": a row compared with itself must give false. The
    // sort is not stable, but no abbreviation occurs twice in the rows, so only one result is
    // possible and the counts never decide.
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        return equationNameOrder(a.abbreviation, a.count, b.abbreviation, b.count) < 0;
    });
    std::vector<std::string> sorted;
    for (const Row& r : rows)
        sorted.push_back(r.abbreviation);
    // "\xFB" comes last because its byte, 251, lies above the letters.
    const std::vector<std::string> listed = {
        "ABS",        "ACOS",
        "ASIN",       "ATAN",
        "ATAN2(y;x)", "COS",
        "COSH",       "DERIV(value;eqn)",
        "EXP",        "INTEGRATE(min;max;steps;eqn)",
        "LN",         "LOG",
        "PI",         "RT",
        "SIN",        "SINH",
        "SQRT",       "TAN",
        "TANH",       "\xFB",
    };
    EXPECT_EQ(sorted, listed);
}

TEST(EquationText, NameAndFileOrders)
{
    struct Case {
        const char* firstFile;
        const char* firstAbbreviation;
        long firstCount;
        const char* secondFile;
        const char* secondAbbreviation;
        long secondCount;
        // These orders give exactly -1, 0 or 1, not a byte difference: "Z" against "A" is 1
        // although the letters are 25 apart. The sort key test below relies on this when it
        // compares signs with these results.
        int byName;
        int byFile;
    };
    // Rows whose two results differ keep the two orders apart. "Z" in a.eqn against "A" in b.eqn
    // is 1 by name but -1 by file, since the file name is looked at first and the name order only
    // breaks ties.
    const Case cases[] = {
        // fewer variables first among equal abbreviations
        {"a.eqn", "sin", 2, "a.eqn", "SIN", 1, 1, 1},
        {"a.eqn", "F", -1, "a.eqn", "f", 0, -1, -1},
        {"a.eqn", "F", 1, "a.eqn", "f", 1, 0, 0},
        // the abbreviations decide by their sign, not by their difference
        {"a.eqn", "ATAN", 1, "a.eqn", "ATAN2(y;x)", 2, -1, -1},
        {"a.eqn", "B", 1, "a.eqn", "A", 9, 1, 1},
        // file names equal without regard to case fall back to the names
        {"a.eqn", "X", 2, "A.EQN", "X", 1, 1, 1},
        {"a.eqn", "Z", 1, "b.eqn", "A", 1, 1, -1},
        {"", "ABS", 1, "user.eqn", "A", 1, 1, -1},
        {"\xFB.eqn", "A", 1, "z.eqn", "B", 1, -1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.firstFile) + " " + c.firstAbbreviation + " / " + c.secondFile +
                     " " + c.secondAbbreviation);
        EXPECT_EQ(equationNameOrder(c.firstAbbreviation, c.firstCount, c.secondAbbreviation,
                                    c.secondCount),
                  c.byName);
        EXPECT_EQ(equationFileOrder(c.firstFile, c.firstAbbreviation, c.firstCount, c.secondFile,
                                    c.secondAbbreviation, c.secondCount),
                  c.byFile);
    }
}

TEST(EquationText, ClashesAreEqualNamesOfTheSameKindOfCall)
{
    struct Case {
        const char* first;
        long firstCount;
        const char* second;
        long secondCount;
        bool clash;
    };
    // The count matters by its kind, not its value: 2 and 3 clash because both calls take
    // arguments, but 0 does not clash with 2, nor -1 with 0 or 1.
    const Case cases[] = {
        {"F", 1, "F", 1, true},       {"F", 2, "f", 3, true},   {"F", 0, "F", 0, true},
        {"F", 0, "F", 2, false},      {"F", -1, "F", 0, false}, {"F", -1, "F", -1, true},
        {"F", -1, "F", 1, false},     {"F", 1, "G", 1, false},  {"my f", 1, "MY F", 1, true},
        {"myf", 1, "my f", 1, false},  // compared as they stand, before blanks go
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.first) + " " + std::to_string(c.firstCount) + " / " + c.second +
                     " " + std::to_string(c.secondCount));
        EXPECT_EQ(abbreviationsClash(c.first, c.firstCount, c.second, c.secondCount), c.clash);
        // A clash must not depend on which of the two equations is given first.
        EXPECT_EQ(abbreviationsClash(c.second, c.secondCount, c.first, c.firstCount), c.clash);
    }
}

TEST(EquationText, BlanksTabsAndLineEndsGoFromAbbreviations)
{
    struct Case {
        const char* shown;
        const char* saved;
    };
    // The set removed is narrower than that of isspace(), which would also take \v and \f. As a
    // signed char 0xFF is -1, the usual value of EOF, and must still be copied.
    const Case cases[] = {
        {"my f\t", "myf"},           {" a\r\nb ", "ab"}, {"\t\t", ""}, {"", ""},
        {"a\vb\fc", "a\vb\fc"},       // only blank, TAB, CR and LF go
        {"\xFB x\xFF", "\xFBx\xFF"},  // 0xFF is a byte like any other
        {"HYP(a; b)", "HYP(a;b)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(withoutBlanks(c.shown), c.saved);
    }
    const std::string longName(1000, 'x');
    EXPECT_EQ(withoutBlanks((" " + longName + " ").c_str()), longName) << "no length limit";
}

TEST(EquationText, VariableCountsAsText)
{
    struct Read {
        const char* text;
        long count;
    };
    // The number is read as strtol does in base 10: leading white space, one sign, then digits up
    // to the first other character. So "0x10" stops at the x and gives 0, "1e3" gives 1, and "- 1"
    // gives 0 because no digit follows the sign. Numbers out of range are held at the limits of
    // long.
    const Read reads[] = {
        {"2x", 2},
        {"x", 0},
        {"", 0},
        {"-1", -1},
        {" \t7", 7},
        {"+3", 3},
        {"- 1", 0},
        {"0x10", 0},
        {"1e3", 1},
        {"007", 7},
        {"99999999999999999999999", LONG_MAX},
        {"-99999999999999999999999", LONG_MIN},
    };
    for (const Read& r : reads) {
        SCOPED_TRACE(r.text);
        EXPECT_EQ(parseVariableCount(r.text), r.count);
    }

    struct Written {
        long count;
        const char* text;
    };
    // The last two texts are the limits of a 64-bit long, so these rows hold only where long has
    // 64 bits.
    const Written written[] = {
        {0, "0"},
        {4, "4"},
        {-2, "-2"},
        {LONG_MAX, "9223372036854775807"},
        {LONG_MIN, "-9223372036854775808"},
    };
    for (const Written& w : written) {
        SCOPED_TRACE(w.text);
        EXPECT_EQ(formatVariableCount(w.count), w.text);
        // The round trip includes LONG_MIN, whose positive counterpart does not fit in a long, so
        // the digits cannot simply be read as a positive long and negated.
        EXPECT_EQ(parseVariableCount(formatVariableCount(w.count).c_str()), w.count);
    }
}

TEST(EquationText, NamesAndCallTemplates)
{
    struct Case {
        const char* abbreviation;
        long count;
        const char* name;
        const char* call;
    };
    // The name ends at the first "(", and the arguments come from the count alone, not from the
    // names in the brackets: "F(x)(y)" with 1 gives "F( )". A count of n above 0 gives n blanks
    // with n - 1 semicolons between them; 0 or a negative count gives no brackets.
    const Case cases[] = {
        {"ABS", 1, "ABS", "ABS( )"},
        {"ATAN2(y;x)", 2, "ATAN2", "ATAN2( ; )"},
        {"INTEGRATE(min;max;steps;eqn)", 4, "INTEGRATE", "INTEGRATE( ; ; ; )"},
        {"PI", 0, "PI", "PI"},
        {"\xFB", 1, "\xFB", "\xFB( )"},
        {"XXX", 1, "XXX", "XXX( )"},
        {"(a;b)", 2, "", "( ; )"},
        {"F(x)(y)", 1, "F", "F( )"},
        {"F", -3, "F", "F"},
        {"", 0, "", ""},
        {"", 3, "", "( ; ; )"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.abbreviation);
        EXPECT_EQ(equationName(c.abbreviation), c.name);
        EXPECT_EQ(callTemplate(c.abbreviation, c.count), c.call);
    }
}

// The expression field holds 2048 bytes: a call that fills it exactly is
// whole, a longer one is cut there, and a huge count costs no more.
TEST(EquationText, CallTemplatesStopWhereTheFieldEnds)
{
    // A call of n arguments takes the name plus 2n + 1 bytes, so "F" with 1023 takes 1 + 2047 =
    // 2048.
    const std::string full = callTemplate("F", 1023);
    // The size is asserted, not just expected, because substr() below throws when its start lies
    // beyond the end of the text.
    ASSERT_EQ(full.size(), callTemplateLimit);
    EXPECT_EQ(full.substr(0, 5), "F( ; ");
    EXPECT_EQ(full.substr(full.size() - 3), "; )");

    // One argument more would need 2050 bytes. The cut text agrees with the full one up to the
    // blank of argument 1023; byte 2048 is then the semicolon before the next argument instead of
    // the closing bracket.
    const std::string cut = callTemplate("F", 1024);
    ASSERT_EQ(cut.size(), callTemplateLimit);
    EXPECT_EQ(cut, full.substr(0, full.size() - 1) + ";");

    // Working out 2n + 1 in a long would overflow for this count, so the length has to be limited
    // before or while the text is built.
    EXPECT_EQ(callTemplate("F", LONG_MAX), cut);
}

}  // namespace

// Folded texts compare as the texts do without regard to case.
TEST(EquationText, FoldedTextsKeepTheOrderWithoutCase)
{
    const char* texts[] = {"ATAN", "ATAN2(y;x)", "atan", "SIN", "SINH", "\xFB", "[", "a", "Z", ""};
    for (const char* a : texts)
        for (const char* b : texts) {
            const int byText = compareWithoutCase(a, b);
            // std::string compares its chars as unsigned bytes, which puts "\xFB" after the
            // letters just as compareWithoutCase does.
            const int byKey = foldedText(a).compare(foldedText(b));
            // Only the sign can be compared, as the size of the value from compare() is
            // unspecified. This check and the next together settle less, equal and greater.
            EXPECT_EQ(byText < 0, byKey < 0) << a << " " << b;
            EXPECT_EQ(byText == 0, byKey == 0) << a << " " << b;
        }
}

// Sort keys made of the fields order as the comparisons do, equal keys for
// the records the comparisons take as equal.
TEST(EquationText, SortKeysOrderAsTheComparisons)
{
    struct Field {
        const char* file;
        const char* abbreviation;
        long count;
    };
    // "a.eq" with "Z" tests where a text ends inside a key. If the fields were simply joined,
    // "a.eqz" would sort after "a.eqnsin", although "a.eq" comes before "a.eqn". The negative
    // counts test the sign: the plain bytes of -1 are all 0xFF and would sort after those of 0.
    const Field fields[] = {
        {"a.eqn", "sin", 2},      {"A.EQN", "SIN", 1},      {"a.eqn", "F", -1},
        {"a.eqn", "f", 0},        {"b.eqn", "ATAN", 1},     {"b.eqn", "ATAN2(y;x)", 2},
        {"", "ABS", 1},           {"user.eqn", "A", 1},     {"\xFB.eqn", "\xFB", 1},
        {"z.eqn", "[", LONG_MIN}, {"z.eqn", "[", LONG_MAX}, {"a.eq", "Z", 256},
        {"a.eqn", "sin", -256},
    };
    // Brings the result of compare(), of which only the sign is defined, to the -1, 0 or 1 that
    // the order functions return.
    auto sign = [](int value) { return value < 0 ? -1 : value > 0 ? 1 : 0; };
    for (const Field& a : fields)
        for (const Field& b : fields) {
            SCOPED_TRACE(std::string(a.file) + " " + a.abbreviation + " " +
                         std::to_string(a.count) + " / " + b.file + " " + b.abbreviation + " " +
                         std::to_string(b.count));
            std::string nameKeyA, nameKeyB;
            // The fields are appended in order of weight, since the first differing byte decides:
            // the abbreviation first, then the count to break ties.
            appendTextKey(nameKeyA, a.abbreviation);
            appendCountKey(nameKeyA, a.count);
            appendTextKey(nameKeyB, b.abbreviation);
            appendCountKey(nameKeyB, b.count);
            EXPECT_EQ(sign(nameKeyA.compare(nameKeyB)),
                      equationNameOrder(a.abbreviation, a.count, b.abbreviation, b.count));
            std::string fileKeyA, fileKeyB;
            appendTextKey(fileKeyA, a.file);
            // The whole name key follows the file key, so records with equal file names fall back
            // to the name order. "a.eqn" sin 2 and "A.EQN" SIN 1 agree in both texts once folded,
            // and the count puts the second one first.
            fileKeyA += nameKeyA;
            appendTextKey(fileKeyB, b.file);
            fileKeyB += nameKeyB;
            EXPECT_EQ(sign(fileKeyA.compare(fileKeyB)),
                      equationFileOrder(a.file, a.abbreviation, a.count, b.file, b.abbreviation,
                                        b.count));
        }
}
