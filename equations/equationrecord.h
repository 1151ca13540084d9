// One row of the Equations dialog: each value the user may edit kept twice,
// as the text the container shows and edits, and as the field last saved;
// and the two orders of the rows.
#pragma once

#include <string>

#include "ui/icnrctl.h"
#include "ui/istring.h"

class EquationRecord : public ICnrObj {
public:
    // A writable record is editable; a read-only one shows "read only" as
    // its equation and keeps the real text in the saved field.
    EquationRecord(const char* abbreviation, long variableCount, const char* equation,
                   const char* fileName, int writable, long builtIn);
    ~EquationRecord() override;

    // The shown texts become the saved fields (a modified record only).
    void commitEdits();
    // The saved fields are shown again (a modified or deleted record only),
    // and the record is writable again.
    void revertEdits();
    // Marked for deletion at the next save, and read-only until then.
    void markDeleted();

    void recordOpened(ICnrCtl* container) override;

    // Shown texts; the shown abbreviation is the icon text.
    IString variablesText;
    IString equationText;
    IString fileNameText;
    // Saved fields.
    IString abbreviation;
    long variableCount;
    IString equation;
    IString fileName;
    long isNew = 0;
    long isModified = 0;
    long isDeleted = 0;
    long isBuiltIn = 0;
    // The file whose bytes on disk hold the record's line, as last read or
    // written; empty while no file does.
    std::string storedIn;
};

// By shown abbreviation without regard to case, then by saved number of
// variables, fewer first.
class EquationNameCompare : public CompareFn {
public:
    ~EquationNameCompare() override;
    int compare(ICnrObj* first, ICnrObj* second) const override;
    bool sortKey(ICnrObj* object, std::string& key) const override;
};

// By saved file name without regard to case, then as EquationNameCompare.
class EquationFileCompare : public CompareFn {
public:
    ~EquationFileCompare() override;
    int compare(ICnrObj* first, ICnrObj* second) const override;
    bool sortKey(ICnrObj* object, std::string& key) const override;
};
