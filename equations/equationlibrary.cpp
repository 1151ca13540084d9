#include "equationlibrary.h"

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
    for (const FixedRow& row : fixedRows)
        equationDialog->addEquationRecord(row.abbreviation, row.variableCount, row.equation, "", 0,
                                          row.builtIn);
    const std::vector<LoadedFile> files = loadEquationFiles(
        startupLoadBound, [](const EquationLine& line, const char* fileName, bool writable) {
            equationDialog
                ->addEquationRecord(line.abbreviation.c_str(), line.variableCount,
                                    line.equation.c_str(), fileName, writable ? 1 : 0, 0)
                ->storedIn = fileName;
        });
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
    container->filter(ReadOnlyFilter());
}
