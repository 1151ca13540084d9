// The Equations dialog: the equation container above "OK", "Save" and
// "Cancel", made once and shown modally over the main window whenever the
// user asks for it.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "ui/iframe.h"
#include "ui/ihandlers.h"
#include "ui/istring.h"

class EquationContainer;
class EquationRecord;
class IAccelerator;

class EquationDialog : public IFrameWindow, public ICommandHandler {
public:
    explicit EquationDialog(IWindow* owner);
    ~EquationDialog() override;

    // Centred on the desktop, filtered as the read only filter stands, and
    // run until "OK", "Cancel" or an opened record; 1 after "OK", 2 after
    // "Cancel".
    unsigned long showModally() override;

    // "OK": saves, then leaves the call of the selected record in resultText.
    void acceptEquation();
    // "Cancel": new records go, edited and deleted ones are reverted.
    void cancel();
    void addEquationRecord(const char* abbreviation, long variableCount, const char* equation,
                           const char* fileName, int writable, long builtIn);
    void sortByAbbreviation();
    // "Save": carries out deletions and edits in the files and hands the
    // saved equations to the engine.
    void saveEquations();
    void writeEquationFiles();
    void rebuildEquationTable();

    EquationContainer* container = nullptr;
    IString resultText;

    // A file the last save could not write, and why.
    struct WriteFailure {
        std::string fileName;
        std::string reason;
    };
    const std::vector<WriteFailure>& writeFailures() const { return writeFailures_; }

protected:
    bool command(ICommandEvent& event) override;

private:
    void removeFilesLeftEmpty();
    void reportWriteFailures();

    IAccelerator* accelerator_ = nullptr;
    // The files the save's records named before it, and those that hold
    // records after it: written, or not written and so kept as they were.
    std::vector<std::string> filesBefore_;
    std::vector<std::string> filesKept_;
    // Each record's file as the save found it, before any commit.
    std::unordered_map<const void*, std::string> fileBefore_;
    std::vector<WriteFailure> writeFailures_;
};
