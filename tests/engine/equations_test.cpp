// User equations: which row a name finds, calls with and without arguments,
// the variable letters, and wrong numbers of arguments.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "enginetest.h"

namespace {

class EquationsTest : public EngineTest {};

// A longer name is tried before a shorter one that begins it, in whatever order
// the rows were added.
TEST_F(EquationsTest, LongerNamesAreTriedFirst)
{
    struct Row {
        const char* name;
        const char* body;
    };
    std::vector<Row> rows = {{"F", "1"}, {"FG", "2"}, {"FGH", "3"}};
    const Case cases[] = {
        {"F", 1, 0},
        {"FG", 2, 0},
        {"FGH", 3, 0},
        {"FGHFG", 6, 0},
    };
    auto byName = [](const Row& a, const Row& b) { return std::string(a.name) < b.name; };
    std::sort(rows.begin(), rows.end(), byName);
    do {
        clearEquations();
        std::string order;
        for (const Row& r : rows) {
            addEquation(r.name, 0, r.body);
            order += std::string(r.name) + " ";
        }
        SCOPED_TRACE("added in the order " + order);
        for (const Case& c : cases) {
            check(c);
        }
    } while (std::next_permutation(rows.begin(), rows.end(), byName));
}

TEST_F(EquationsTest, OfEqualNamesTheFirstAddedWins)
{
    addEquation("F", 1, "A+1");
    addEquation("F", 1, "A+2");
    addEquation("K", 0, "1");
    addEquation("K", 0, "2");
    check({"F(1)", 2, 0});
    check({"K", 1, 0});
}

TEST_F(EquationsTest, NamesAndCallForms)
{
    addEquation("F", 1, "A*10");
    addEquation("FG", 0, "7");
    addEquation("sq", 1, "A*A");
    addEquation("SIN", 1, "A+100");
    addEquation("NEG", -1, "5");
    const Case cases[] = {
        {"F(2)", 20, 0},
        {"f (2)", 20, 0},
        {"SQ(3)", 9, 0},
        {"sq(3)", 9, 0},
        // FG takes no arguments: a "(" after it is a product.
        {"FG", 7, 0},
        {"FG(2)", 14, 0},
        {"F", 0, 28},
        {"2F(3)", 60, 0},
        {"-F(2)", -20, 0},
        // A "(" right after the name calls the equation, before the keyword.
        {"SIN(30)", 130, 0},
        {"SIN (30)", 130, 0},
        {"-SIN(30)", -130, 0},
        {"SIN 30", 0.5, 0},
        // A row with a negative number of variables is never found.
        {"NEG", 0, 28},
        {"NEG(1)", 0, 28},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// A zero-argument equation whose name begins with a keyword or "PI" cannot be
// reached: the keyword or the constant is read first.
TEST_F(EquationsTest, KeywordsAndConstantsComeBeforeZeroArgumentEquations)
{
    addEquation("SINX", 0, "5");
    addEquation("PIE", 0, "5");
    check({"SINX", 0, 28});
    check({"PIE", 0, 28});
}

TEST_F(EquationsTest, Variables)
{
    addEquation("F", 1, "A*10");
    addEquation("G", 2, "AB");
    addEquation("H", 2, "C");
    addEquation("DUO", 2, "F(B)+A");
    addEquation("TWICE", 0, "A*2");
    addEquation("PLUS", 1, "TWICE+1");
    const Case cases[] = {
        {"G(3;4)", 12, 0},
        {"G(1+1;2*3)", 12, 0},
        {"G(1;2)+G(3;4)", 14, 0},
        {"G(-2;(1;5))", -10, 0},
        {"H(1;2)", 0, 28},
        // Arguments are read in the caller's variables; after a call the
        // caller's variables are in force again.
        {"DUO(3;4)", 43, 0},
        {"F(G(2;3))", 60, 0},
        // A zero-argument equation reads the variables of its caller.
        {"PLUS(3)", 7, 0},
        {"TWICE", 0, 28},
        {"A", 0, 28},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

// A letter is a variable only where no keyword, constant or equation call
// begins: those are tried first.
TEST_F(EquationsTest, NamesBeginningWithVariableLetters)
{
    addEquation("AX", 0, "5");
    addEquation("BOTH", 2, "AX+A*B");
    addEquation("ABSOLUTE", 1, "ABS A");
    addEquation("CLOSE", 3, "C-B");
    const Case cases[] = {
        {"BOTH(2;3)", 11, 0},           {"ABSOLUTE(-4)", 4, 0},
        {"CLOSE(1;2;10)", 8, 0},        {"INTEGRATE(0;1;2;ABS(A-1))", 0.5, 0},
        {"INTEGRATE(0;1;2;AX)", 5, 0},  {"INTEGRATE(0;1;2;A)+AX", 5.5, 0},
        {"INTEGRATE(0;1;2;AB)", 0, 28},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(EquationsTest, ErrorsInArgumentsAndBodies)
{
    addEquation("INV", 1, "1/A");
    addEquation("BAD", 1, "LN 0");
    addEquation("SYN", 0, "2+");
    addEquation("BIG", 1, "-EXP 709");
    addEquation("G", 2, "A+B");
    const Case cases[] = {
        {"INV(2)", 0.5, 0},
        {"INV(0)", 0, 4},
        {"INV(1/0)", 0, 4},
        {"INV()", 0, 28},
        {"INV(2", 0, 28},
        // The body's own error is reported.
        {"BAD(1)", 0, 21},
        {"SYN", 0, 28},
        // An error in an argument ends the call before the body is evaluated.
        {"BAD(1/0)", 0, 4},
        // A body's value is an operand like any other and must stay below 2e307.
        {"BIG(1)", 0, 3},
        // Wrong numbers of arguments; the body is not evaluated.
        {"G(1)", 0, 29},
        {"G(1;2;3)", 0, 29},
        {"BAD(1;2)", 0, 29},
        {"G(1/0)", 0, 4},
        {"G(1;2)", 3, 0},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

TEST_F(EquationsTest, ClearRemovesEveryRow)
{
    addEquation("F", 1, "A*10");
    addEquation("K", 0, "4");
    check({"F(2)", 20, 0});
    clearEquations();
    check({"F(2)", 0, 28});
    check({"K", 0, 28});
    addEquation("F", 1, "A+1");
    check({"F(2)", 3, 0});
}

// Names that begin with each other, rows of equal length and rows that take
// variables or none: the longest name that fits the text wins, of equal ones
// the first added, and a cleared table keeps nothing of its old rows.
TEST_F(EquationsTest, MatchOrderOfPrefixesAndEqualNames)
{
    addEquation("K", 0, "7");
    addEquation("KLM", 0, "5");
    addEquation("KL", 1, "A*10");
    addEquation("xy", 0, "1");
    addEquation("XY", 0, "2");
    addEquation("Xy", 1, "A+10");
    addEquation("XY", 1, "A+20");
    addEquation("PQ", 0, "3");
    addEquation("PR", 0, "5");
    addEquation("PRQ", -1, "9");
    const Case cases[] = {
        {"KL(2)", 20, 0},
        // KL takes variables, so without "(" the text is K, then L.
        {"KL", 0, 28},
        {"KLM", 5, 0},
        // KLM needs no "(", and KL(…) needs its "(" right after KL.
        {"KLM(2)", 10, 0},
        {"K(2)", 14, 0},
        {"KLMK", 35, 0},
        {"KKL(3)", 210, 0},
        // Equal names, whatever their case: the first added of each kind.
        {"XY", 1, 0},
        {"xY", 1, 0},
        {"XY(1)", 11, 0},
        {"PQPR", 15, 0},
        // A row with a negative count is skipped for the shorter PR.
        {"PRQ", 0, 28},
        {"PRPQ", 15, 0},
    };
    for (const Case& c : cases) {
        check(c);
    }

    clearEquations();
    for (const Case& c : cases) {
        check({c.text, 0, 28});
    }
    // Added again in another order, shorter names first.
    addEquation("K", 1, "A+1");
    addEquation("KLM", 1, "A+2");
    addEquation("KL", 0, "4");
    const Case again[] = {
        {"K(2)", 3, 0}, {"KLM(2)", 4, 0}, {"KL", 4, 0}, {"KLM", 0, 28}, {"KLKL", 16, 0},
    };
    for (const Case& c : again) {
        check(c);
    }
}

// The order the lookups must follow, as a table ordered by the length of the
// abbreviations, longest first, rows of equal length in the order added,
// scanned from the top. Each row's body is its own number.
class OrderedTable {
public:
    struct Row {
        std::string name;
        long variableCount;
        int number;
    };

    void add(const std::string& name, long variableCount, int number)
    {
        auto at = rows_.begin();
        while (at != rows_.end() && at->name.size() >= name.size()) {
            ++at;
        }
        rows_.insert(at, {name, variableCount, number});
    }

    // What evaluating `text` gives: its value, or an error code.
    std::pair<double, int> evaluate(const std::string& text) const
    {
        double product = 1.0;
        std::size_t at = 0;
        while (at < text.size()) {
            if (text[at] == '(') {
                return {product, 0};  // the "(1)" after the last name
            }
            if (const Row* call = find(text, at, true)) {
                if (call->variableCount != 1) {
                    return {0, 29};
                }
                return {product * call->number, 0};
            }
            const Row* value = find(text, at, false);
            if (value == nullptr) {
                return {0, 28};
            }
            product *= value->number;
            at += value->name.size();
        }
        return {product, 0};
    }

private:
    const Row* find(const std::string& text, std::size_t at, bool call) const
    {
        for (const Row& row : rows_) {
            const std::size_t length = row.name.size();
            if (length == 0 || at + length > text.size()) {
                continue;
            }
            bool same = true;
            for (std::size_t i = 0; i < length; ++i) {
                same = same && std::toupper(static_cast<unsigned char>(row.name[i])) ==
                                   std::toupper(static_cast<unsigned char>(text[at + i]));
            }
            const bool kind = call ? row.variableCount > 0 && text.size() > at + length &&
                                         text[at + length] == '('
                                   : row.variableCount == 0;
            if (same && kind) {
                return &row;
            }
        }
        return nullptr;
    }

    std::vector<Row> rows_;
};

// Tables of names over A and B, many of them equal or prefixes of others,
// added in a fixed pseudo-random order; every text of up to five letters,
// alone and followed by "(1)", finds what the ordered table finds.
TEST_F(EquationsTest, MatchOrderAgreesWithTheOrderedTable)
{
    std::uint32_t seed = 2024;
    auto next = [&seed](std::uint32_t range) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % range;
    };
    std::vector<std::string> texts;
    for (int length = 1; length <= 5; ++length) {
        for (int bits = 0; bits < (1 << length); ++bits) {
            std::string text;
            for (int i = 0; i < length; ++i) {
                text += (bits >> i & 1) != 0 ? 'B' : 'A';
            }
            texts.push_back(text);
            texts.push_back(text + "(1)");
        }
    }
    for (int table = 0; table < 40; ++table) {
        clearEquations();
        OrderedTable model;
        const int rows = 1 + static_cast<int>(next(30));
        std::string added;
        for (int number = 2; number < rows + 2; ++number) {
            std::string name;
            const std::uint32_t length = next(5);
            for (std::uint32_t i = 0; i < length; ++i) {
                name += "ABab"[next(4)];
            }
            const long variableCount = static_cast<long>(next(4)) - 1;
            addEquation(name.c_str(), variableCount, std::to_string(number).c_str());
            model.add(name, variableCount, number);
            added += " " + name + "/" + std::to_string(variableCount);
        }
        SCOPED_TRACE("table" + added);
        for (const std::string& text : texts) {
            const auto [value, error] = model.evaluate(text);
            check(text, value, error, 0.0, text);
        }
    }
}

// Equations that use IF, INTEGRATE, DERIV and other equations.
TEST_F(EquationsTest, BodiesUsingOtherForms)
{
    addEquation("ATAN2", 2, "ATAN2EVAL(0)");
    addEquation("STEP", 1, "IF(A>0)THEN 1 ELSE 0");
    addEquation("AREA", 1, "INTEGRATE(0;1;10;A)*A");
    addEquation("RANGE", 1, "INTEGRATE(0;A;10;1)");
    addEquation("CUBE", 1, "A^3");
    addEquation("DA", 1, "DERIV(A;A)");
    addEquation("ANG", 2, "ATAN2(A;B)*2");
    const Case cases[] = {
        {"STEP(5)", 1, 0},
        {"STEP(-5)", 0, 0},
        // The IF ends the body's text only.
        {"STEP(1)+1", 2, 0},
        {"10*STEP(-1)+STEP(2)", 1, 0},
        // Inside the integrand A is the integration variable; after the
        // INTEGRATE it is the equation's argument again.
        {"AREA(4)", 2, 0, 1e-12},
        // The bounds see no equation argument.
        {"RANGE(2)", 0, 28},
        {"DERIV(2;CUBE(A))", 12, 0, 1e-6},
        {"INTEGRATE(0;2;4;CUBE(A))", 4.25, 0, 1e-12},
        {"DA(1)", 0, 28},
        {"ANG(1;1)", 90, 0, 1e-12},
    };
    for (const Case& c : cases) {
        check(c);
    }
}

}  // namespace
