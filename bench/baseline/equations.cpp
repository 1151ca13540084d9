// The user equations as the engine holds them, and their calls.
#include <algorithm>
#include <iterator>
#include <string>
#include <vector>

#include "internal.h"

namespace engine {

double* currentVariables = nullptr;
int currentVariableCount = 0;
bool equationInitials[256] = {};

namespace {

struct EquationEntry {
    std::string abbreviation;
    long abbreviationLength;
    long variableCount;
    std::string body;
};

// Longest abbreviation first, rows of equal length in the order added: both
// lookups take the first row that matches, so 'FOOBAR' is tried before 'FOO',
// and of two equal abbreviations the one added first wins.
std::vector<EquationEntry> equationTable;

// Arguments of one call are held by the call itself.
constexpr int maxArguments = 256;

// An empty abbreviation would match everywhere without the cursor moving;
// it never matches.
bool matchesAt(const char* text, const EquationEntry& row)
{
    return row.abbreviationLength > 0 &&
           beginsWithName(text, row.abbreviation.c_str(), row.abbreviationLength);
}

}  // namespace

bool callEquation(Cursor& cursor, Token& token)
{
    const EquationEntry* found = nullptr;
    for (const EquationEntry& row : equationTable) {
        if (row.variableCount > 0 && matchesAt(cursor.at, row) &&
            cursor.at[row.abbreviationLength] == '(') {
            found = &row;
            break;
        }
    }
    if (found == nullptr) {
        return false;
    }
    cursor.at += found->abbreviationLength + 1;

    // Arguments are read in the caller's context.
    double arguments[maxArguments];
    const int count = readArguments(cursor, [&](int number, const char*, Token argument) {
        if (number > maxArguments) {
            raiseError(errorParameterCount);
            return false;
        }
        arguments[number - 1] = argument.value;
        return true;
    });
    if (lastError != errorNone) {
        return true;
    }
    if (count != found->variableCount) {
        raiseError(errorParameterCount);
        return true;
    }

    ContextKeeper keeper;
    currentVariables = arguments;
    currentVariableCount = count;
    // A failing body leaves HUGE_VAL here and its own error in place.
    token.value = evaluate(found->body.c_str());
    return true;
}

bool scanEquationValue(Cursor& cursor, Token& token)
{
    for (const EquationEntry& row : equationTable) {
        if (row.variableCount == 0 && matchesAt(cursor.at, row)) {
            // The body reads the caller's variables.
            token.value = evaluate(row.body.c_str());
            cursor.at += row.abbreviationLength;
            return true;
        }
    }
    return false;
}

}  // namespace engine

void addEquation(const char* abbreviation, long variableCount, const char* body)
{
    using engine::equationTable;
    std::string name = abbreviation != nullptr ? abbreviation : "";
    const long length = static_cast<long>(name.size());
    auto position = equationTable.begin();
    while (position != equationTable.end() && position->abbreviationLength >= length) {
        ++position;
    }
    if (length > 0) {
        engine::equationInitials[static_cast<unsigned char>(engine::upperCase(name[0]))] = true;
    }
    equationTable.insert(position,
                         {std::move(name), length, variableCount, body != nullptr ? body : ""});
}

void clearEquations()
{
    engine::equationTable.clear();
    std::fill(std::begin(engine::equationInitials), std::end(engine::equationInitials), false);
}
