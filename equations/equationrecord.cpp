/*
 * Moves a row's values between the texts the user edits and the fields last saved, and ranks rows
 * for sorting. Both orders read the shown abbreviation but the saved number of variables, so an
 * edited number affects a row's place only after commitEdits has copied it. Each order exists
 * twice, as a direct comparison and as a byte key, and the two must agree.
 */
#include "equationrecord.h"

#include "equationtext.h"

EquationRecord::EquationRecord(const char* abbreviation, long variableCount, const char* equation,
                               const char* fileName, int writable, long builtIn)
    : ICnrObj(IString(abbreviation)),
      variablesText(formatVariableCount(variableCountInRange(variableCount))),
      equationText(equation),
      fileNameText(fileName),
      abbreviation(abbreviation),
      variableCount(variableCountInRange(variableCount)),
      equation(equation),
      fileName(fileName),
      isBuiltIn(builtIn)
{
    // The placeholder must stay out of the saved equation: commitEdits would copy it there if
    // isModified were set on such a row.
    if (writable != 0)
        setReadOnly(false);
    else
        equationText = "read only";
}

EquationRecord::~EquationRecord() = default;

void EquationRecord::commitEdits()
{
    if (isModified == 0)
        return;
    IString name(withoutBlanks(iconText()));
    // Written back so that the shown and saved names agree: "A B" becomes "AB" in both.
    setIconText(name);
    abbreviation = name;
    variableCount = variableCountInRange(parseVariableCount(variablesText));
    equation = equationText;
    fileName = fileNameText;
    isNew = 0;
    isModified = 0;
    isDeleted = 0;
}

void EquationRecord::revertEdits()
{
    // An untouched read-only row must stop here: the lines below would show its real equation and
    // make it editable.
    if (isModified == 0 && isDeleted == 0)
        return;
    setIconText(abbreviation);
    variablesText = formatVariableCount(variableCount);
    equationText = equation;
    fileNameText = fileName;
    isNew = 0;
    isModified = 0;
    isDeleted = 0;
    setReadOnly(false);
    redraw();
}

void EquationRecord::markDeleted()
{
    // Only shown texts are overwritten, so revertEdits can restore the row; the icon text stays,
    // and with it the row's place by abbreviation.
    variablesText = "";
    fileNameText = "";
    equationText = "<< deleted >>";
    isDeleted = 1;
    setReadOnly(true);
    redraw();
}

EquationNameCompare::~EquationNameCompare() = default;

int EquationNameCompare::compare(ICnrObj* first, ICnrObj* second) const
{
    auto* a = static_cast<EquationRecord*>(first);
    auto* b = static_cast<EquationRecord*>(second);
    return equationNameOrder(a->iconText(), a->variableCount, b->iconText(), b->variableCount);
}

bool EquationNameCompare::sortKey(ICnrObj* object, std::string& key) const
{
    auto* record = static_cast<EquationRecord*>(object);
    key.clear();
    appendTextKey(key, record->iconText());
    appendCountKey(key, record->variableCount);
    return true;
}

EquationFileCompare::~EquationFileCompare() = default;

int EquationFileCompare::compare(ICnrObj* first, ICnrObj* second) const
{
    auto* a = static_cast<EquationRecord*>(first);
    auto* b = static_cast<EquationRecord*>(second);
    return equationFileOrder(a->fileName, a->iconText(), a->variableCount, b->fileName,
                             b->iconText(), b->variableCount);
}

bool EquationFileCompare::sortKey(ICnrObj* object, std::string& key) const
{
    auto* record = static_cast<EquationRecord*>(object);
    key.clear();
    // The fields follow the sequence in which equationFileOrder compares them.
    appendTextKey(key, record->fileName);
    appendTextKey(key, record->iconText());
    appendCountKey(key, record->variableCount);
    return true;
}
