// The Equations dialog: the equation container above "OK", "Save" and
// "Cancel", made once and shown modally over the main window whenever the
// user asks for it.
#pragma once

#include <string>
#include <vector>

#include "saveplan.h"

#include "ui/iframe.h"
#include "ui/ihandlers.h"
#include "ui/istring.h"

class EquationContainer;
class EquationRecord;
class IAccelerator;
struct LoadedFile;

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
    EquationRecord* addEquationRecord(const char* abbreviation, long variableCount,
                                      const char* equation, const char* fileName, int writable,
                                      long builtIn);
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

    // What start-up found of the equation files; the files it did not read
    // to their end are named in one message once the main window is there.
    void takeLoadedFiles(const std::vector<LoadedFile>& files);

protected:
    bool command(ICommandEvent& event) override;

private:
    std::vector<SaveRecord> saveRecords(const std::vector<EquationRecord*>& records) const;
    bool writeFile(const SavePlan::Write& write, const std::vector<EquationRecord*>& records);
    void removeFile(const std::string& name, const std::vector<std::string>& written);
    void reportWriteFailures();
    void reportCutFiles();

    IAccelerator* accelerator_ = nullptr;
    // What the saves know of the files: their bytes, and which are pending.
    SaveFiles files_;
    // The plan of the save under way, and the records its indices name.
    SavePlan plan_;
    std::vector<EquationRecord*> planRecords_;
    std::vector<std::string> cutFiles_;
    std::vector<WriteFailure> writeFailures_;
};
