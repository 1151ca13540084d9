// The user equations as the engine holds them, and their calls.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string>
#include <vector>

#include "internal.h"

namespace engine {

double* currentVariables = nullptr;
int currentVariableCount = 0;
bool equationInitials[256] = {};
std::uint64_t equationPairs[256 * 256 / 64] = {};

struct EquationEntry {
    std::string abbreviation;
    long abbreviationLength;
    long variableCount;
    std::string body;
};

namespace {

// Every row, in the order added.
std::vector<EquationEntry> equationTable;

// Both lookups take the longest abbreviation that begins the text, and of
// equal ones the one added first: 'FOOBAR' is tried before 'FOO', and a
// second 'F' is never found. The abbreviations are therefore indexed as a tree
// of their characters, upper-cased: the node a text's first n characters lead
// to names the first row added whose abbreviation is those n characters, one
// for each kind of lookup. A lookup walks down the tree along the text and
// keeps the deepest node it can use, so its cost depends on the length of the
// names, not on their number.
struct NameNode {
    int withVariables = -1;
    int withoutVariables = -1;
};
// Node 0 is the root, the empty name; 0 as a node below means none.
std::vector<NameNode> nameNodes;

// The tree's edges below the root: a node and a character give the node
// below. One open-addressed table, at most half full, so that a lookup costs
// a probe or two whatever the number of names.
class EdgeTable {
public:
    int find(int node, unsigned char c) const
    {
        if (slots_.empty()) {
            return 0;
        }
        const std::uint64_t key = keyOf(node, c);
        for (std::size_t i = home(key);; i = (i + 1) & (slots_.size() - 1)) {
            if (slots_[i].key == key) {
                return slots_[i].below;
            }
            if (slots_[i].key == 0) {
                return 0;
            }
        }
    }

    // The edge must not be there yet.
    void insert(int node, unsigned char c, int below)
    {
        if ((used_ + 1) * 2 > slots_.size()) {
            grow();
        }
        place({keyOf(node, c), below});
        ++used_;
    }

    void clear()
    {
        std::fill(slots_.begin(), slots_.end(), Slot{});
        used_ = 0;
    }

private:
    // Key 0 marks an empty slot; an edge's node is never the root.
    struct Slot {
        std::uint64_t key = 0;
        int below = 0;
    };

    static std::uint64_t keyOf(int node, unsigned char c)
    {
        return static_cast<std::uint64_t>(node) << 8 | c;
    }

    std::size_t home(std::uint64_t key) const
    {
        return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> (64 - bits_));
    }

    void place(const Slot& slot)
    {
        std::size_t i = home(slot.key);
        while (slots_[i].key != 0) {
            i = (i + 1) & (slots_.size() - 1);
        }
        slots_[i] = slot;
    }

    void grow()
    {
        std::vector<Slot> previous = std::move(slots_);
        slots_.assign(previous.empty() ? 64 : previous.size() * 2, Slot{});
        bits_ = 0;
        while ((std::size_t{1} << bits_) < slots_.size()) {
            ++bits_;
        }
        for (const Slot& slot : previous) {
            if (slot.key != 0) {
                place(slot);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t used_ = 0;
    int bits_ = 0;
};

EdgeTable nameEdges;
// The root's edges are a table of their own.
int firstNodes[256] = {};

unsigned char folded(char c)
{
    return static_cast<unsigned char>(upperCase(c));
}

void markPair(unsigned char first, unsigned char second)
{
    const std::size_t pair = std::size_t{first} * 256 + second;
    equationPairs[pair / 64] |= std::uint64_t{1} << (pair % 64);
}

void clearIndex()
{
    nameNodes.clear();
    nameEdges.clear();
    std::fill(std::begin(firstNodes), std::end(firstNodes), 0);
    std::fill(std::begin(equationInitials), std::end(equationInitials), false);
    std::fill(std::begin(equationPairs), std::end(equationPairs), 0);
}

int nodeBelow(int node, unsigned char c)
{
    if (node == 0) {
        return firstNodes[c];
    }
    return nameEdges.find(node, c);
}

// An empty abbreviation would match everywhere without the cursor moving; it
// is never indexed, so it never matches.
void indexRow(int row)
{
    const EquationEntry& entry = equationTable[static_cast<std::size_t>(row)];
    const std::string& name = entry.abbreviation;
    if (name.empty()) {
        return;
    }
    const unsigned char first = folded(name[0]);
    equationInitials[first] = true;
    if (name.size() > 1) {
        markPair(first, folded(name[1]));
    } else {
        for (int second = 0; second < 256; ++second) {
            markPair(first, static_cast<unsigned char>(second));
        }
    }
    if (nameNodes.empty()) {
        nameNodes.emplace_back();
    }
    int node = 0;
    for (const char c : name) {
        int below = nodeBelow(node, folded(c));
        if (below == 0) {
            below = static_cast<int>(nameNodes.size());
            nameNodes.emplace_back();
            if (node == 0) {
                firstNodes[folded(c)] = below;
            } else {
                nameEdges.insert(node, folded(c), below);
            }
        }
        node = below;
    }
    NameNode& end = nameNodes[static_cast<std::size_t>(node)];
    // A row with a negative number of variables is never found.
    if (entry.variableCount > 0 && end.withVariables < 0) {
        end.withVariables = row;
    } else if (entry.variableCount == 0 && end.withoutVariables < 0) {
        end.withoutVariables = row;
    }
}

// Both lookups take the longest abbreviation that begins the text, one
// walk down the tree finding the row of each. A lookup follows the names
// character by character. In a small table the
// tree stays in the processor's first cache, and a lookup follows the first
// characters within its operand's unit; in a larger one every character may
// be a trip to memory, and each costs work.
long lookupWork(long length)
{
    if (nameNodes.size() > smallTableNodes) {
        return length * largeTableWork;
    }
    return length > freeNameLength ? (length - freeNameLength) / nameCharactersPerUnit : 0;
}

// A call takes at most this many arguments. Only the letters A to Z can read
// them, so the call itself holds just the first 26: a small frame for every
// level of nested calls, however many arguments the equation takes.
constexpr int maxArguments = 256;
constexpr int readableArguments = 26;

}  // namespace

EquationRows findEquations(const char* text)
{
    EquationRows rows;
    int node = firstNodes[folded(text[0])];
    if (node == 0) {
        return rows;
    }
    int call = -1;
    int value = -1;
    long length = 0;
    do {
        ++length;
        const NameNode& found = nameNodes[static_cast<std::size_t>(node)];
        // A call needs its "(" right after the abbreviation.
        if (found.withVariables >= 0 && text[length] == '(') {
            call = found.withVariables;
        }
        if (found.withoutVariables >= 0) {
            value = found.withoutVariables;
        }
    } while ((node = nodeBelow(node, folded(text[length]))) != 0);
    if (!spendWork(lookupWork(length))) {
        return rows;
    }
    if (call >= 0) {
        rows.call = &equationTable[static_cast<std::size_t>(call)];
    }
    if (value >= 0) {
        rows.value = &equationTable[static_cast<std::size_t>(value)];
    }
    return rows;
}

void callEquation(Cursor& cursor, Token& token, const EquationEntry& found)
{
    cursor.at += found.abbreviationLength + 1;

    // Arguments are read in the caller's context.
    double arguments[readableArguments];
    const int count = readArguments(cursor, [&](int number, const char*, Token argument) {
        if (number > maxArguments) {
            raiseError(errorParameterCount);
            return false;
        }
        if (number <= readableArguments) {
            arguments[number - 1] = argument.value;
        }
        return true;
    });
    if (lastError != errorNone) {
        return;
    }
    if (count != found.variableCount) {
        raiseError(errorParameterCount);
        return;
    }

    ContextKeeper keeper;
    currentVariables = arguments;
    currentVariableCount = std::min(count, readableArguments);
    // A failing body leaves HUGE_VAL here and its own error in place.
    token.value = evaluate(found.body.c_str());
}

void equationValue(Cursor& cursor, Token& token, const EquationEntry& found)
{
    // The body reads the caller's variables.
    token.value = evaluate(found.body.c_str());
    cursor.at += found.abbreviationLength;
}

}  // namespace engine

void addEquation(const char* abbreviation, long variableCount, const char* body)
{
    using engine::equationTable;
    std::string name = abbreviation != nullptr ? abbreviation : "";
    const long length = static_cast<long>(name.size());
    equationTable.push_back({std::move(name), length, variableCount, body != nullptr ? body : ""});
    engine::indexRow(static_cast<int>(equationTable.size()) - 1);
}

void clearEquations()
{
    engine::equationTable.clear();
    engine::clearIndex();
}
