#include "equationlibrary.h"

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "engine.h"
#include "equationcontainer.h"
#include "equationdialog.h"
#include "equationloading.h"
#include "equationrecord.h"
#include "equationtext.h"
#include "readonlyfilter.h"

EquationDialog* equationDialog = nullptr;
IHelpWindow* mainHelpWindow = nullptr;

namespace {

struct FixedRow {
    const char* abbreviation;
    long variableCount;
    const char* equation;
    long builtIn;
};

// The built-in functions listed for the user to pick from, and ATAN2, the
// one of them that is an equation of the engine's table.
const FixedRow fixedRows[] = {
    {"ABS", 1, "", 1},
    {"ACOS", 1, "", 1},
    {"ASIN", 1, "", 1},
    {"ATAN", 1, "", 1},
    {"ATAN2(y;x)", 2, "ATAN2EVAL(0)", 0},
    {"COS", 1, "", 1},
    {"COSH", 1, "", 1},
    {"DERIV(value;eqn)", 2, "", 1},
    {"INTEGRATE(min;max;steps;eqn)", 4, "", 1},
    {"PI", 0, "", 1},
    {"\xFB", 1, "", 1},
    {"RT", 1, "", 1},
    {"LN", 1, "", 1},
    {"EXP", 1, "", 1},
    {"LOG", 1, "", 1},
    {"SIN", 1, "", 1},
    {"TAN", 1, "", 1},
    {"SINH", 1, "", 1},
    {"SQRT", 1, "", 1},
    {"TANH", 1, "", 1},
};

}  // namespace

void createEquationLibrary(IFrameWindow* owner)
{
    equationDialog = new EquationDialog(owner);
    // The fixed rows, then the rows of the files in the order read, put into
    // the order of the sort by abbreviation before they go into the
    // container, whose sort then finds them in order.
    struct Row {
        EquationLine line;
        std::string fileName;
        bool writable;
        long builtIn;
        // The abbreviation folded, whose byte order is that of the
        // comparison without regard to case, and the number of variables.
        std::string key = foldedText(line.abbreviation);
        long count = variableCountInRange(line.variableCount);
    };
    // A deque: the rows are never moved as it grows.
    std::deque<Row> rows;
    for (const FixedRow& row : fixedRows)
        rows.push_back(
            {{row.abbreviation, row.variableCount, row.equation}, "", false, row.builtIn});
    const std::vector<LoadedFile> files = loadEquationFiles(
        startupLoadBound, [&](EquationLine&& line, const char* fileName, bool writable) {
            rows.push_back({std::move(line), fileName, writable, 0});
        });
    std::vector<const Row*> order;
    order.reserve(rows.size());
    for (const Row& row : rows)
        order.push_back(&row);
    std::stable_sort(order.begin(), order.end(), [](const Row* a, const Row* b) {
        const int c = a->key.compare(b->key);
        return c < 0 || (c == 0 && a->count < b->count);
    });
    for (const Row* each : order) {
        const Row& row = *each;
        EquationRecord* record = equationDialog->addEquationRecord(
            row.line.abbreviation.c_str(), row.line.variableCount, row.line.equation.c_str(),
            row.fileName.c_str(), row.writable ? 1 : 0, row.builtIn);
        record->storedIn = row.fileName;
    }
    order = {};
    rows = {};
    equationDialog->takeLoadedFiles(files);
    equationDialog->sortByAbbreviation();
    equationDialog->rebuildEquationTable();
}

unsigned long showEquations()
{
    return equationDialog->showModally();
}

const IString& selectedEquation()
{
    return equationDialog->resultText;
}

void EquationDialog::rebuildEquationTable()
{
    clearEquations();
    container->filter();
    sortByAbbreviation();
    for (ICnrObj* object : container->objects()) {
        auto* record = static_cast<EquationRecord*>(object);
        record->commitEdits();
        if (record->isBuiltIn != 0)
            continue;
        addEquation(equationName(record->abbreviation).c_str(), record->variableCount,
                    record->equation);
    }
    // With the filter off, every row is shown since the first step.
    if (ReadOnlyFilter::isOn())
        container->filter(ReadOnlyFilter());
}
