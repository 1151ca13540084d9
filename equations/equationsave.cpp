// The save of the Equations dialog, carried out as its plan says: the
// deletions, the duplicate warning, the names of new and modified records'
// files, the commit, and the files written and removed. No file is emptied
// or removed before the records it is to keep are safely on disk elsewhere
// or in it; what cannot be written stays pending for the next save.
#include <filesystem>
#include <system_error>
#include <unordered_map>

#include "equationcontainer.h"
#include "equationdialog.h"
#include "equationfile.h"
#include "equationrecord.h"
#include "filereplacement.h"
#include "ids.h"
#include "os/fileservices.h"
#include "os/filewrite.h"
#include "saveplan.h"
#include "ui/icontrols.h"
#include "ui/imessagebox.h"

namespace {

// Whether two names are one file: on a file system that ignores case,
// "A.EQN" and "a.eqn" are.
bool sameFile(const std::string& first, const std::string& second)
{
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) && !error;
}

std::vector<EquationRecord*> recordsOf(const EquationContainer& container)
{
    std::vector<EquationRecord*> records;
    for (ICnrObj* object : container.objects())
        records.push_back(static_cast<EquationRecord*>(object));
    return records;
}

}  // namespace

std::vector<SaveRecord> EquationDialog::saveRecords(
    const std::vector<EquationRecord*>& records) const
{
    std::vector<SaveRecord> all;
    all.reserve(records.size());
    for (const EquationRecord* r : records)
        all.push_back({r->iconText().str(), r->variablesText.str(), r->equationText.str(),
                       r->fileNameText.str(), r->abbreviation.str(), r->variableCount,
                       r->equation.str(), r->fileName.str(), r->storedIn, r->isNew != 0,
                       r->isModified != 0, r->isDeleted != 0, r->isReadOnly()});
    return all;
}

void EquationDialog::saveEquations()
{
    if (container->editedObject())
        container->closeEdit();
    sortByAbbreviation();
    disableUpdate();
    writeFailures_.clear();

    planRecords_ = recordsOf(*container);
    plan_ = planSave(saveRecords(planRecords_), files_);
    for (const auto& [i, name] : plan_.fileNames)
        planRecords_[i]->fileNameText = IString(name);
    for (std::size_t i : plan_.removedRecords) {
        container->removeObject(planRecords_[i], false);
        delete planRecords_[i];
        planRecords_[i] = nullptr;
    }

    if (plan_.warn) {
        IResourceLibrary resources;
        IMessageBox box(this);
        box.setTitle(resources.loadString(warningTitleId));
        box.show(resources.loadString(duplicateWarningId), MB_OK | MB_WARNING);
    }

    if (plan_.changed) {
        // Everything the plan is to write or remove is pending until done.
        for (const SavePlan::Write& write : plan_.writes)
            files_[write.file].pending = true;
        for (const std::string& name : plan_.removals)
            files_[name].pending = true;
        for (const SavePlan::Kept& k : plan_.kept)
            files_[k.file].pending = true;
        writeEquationFiles();
    }
    plan_ = SavePlan();
    planRecords_.clear();
    enableUpdate();
    if (!writeFailures_.empty())
        reportWriteFailures();
}

// Carries out what the plan says the files are to hold, once the commit has
// made the records' saved fields what the plan took them as. A write that
// fails makes the plan be made again with that file left as it is, so that
// its records go back into the files that hold them.
void EquationDialog::writeEquationFiles()
{
    rebuildEquationTable();
    // The records in the order of the sort by abbreviation, which the plan
    // takes them in when it is made again.
    const std::vector<EquationRecord*> byName = recordsOf(*container);
    container->sort(EquationFileCompare());
    // The temporaries that an earlier save of these files left when it was
    // killed go first.
    std::vector<std::string> names;
    for (const auto& [name, file] : files_)
        names.push_back(name);
    for (const SavePlan::Write& write : plan_.writes)
        names.push_back(write.file);
    removeLeftoverTemporaries(".", names);

    std::unordered_map<std::string, SaveFile::Access> failed;
    std::vector<std::string> written;
    for (bool done = false; !done;) {
        done = true;
        for (const SavePlan::Write& write : plan_.writes) {
            if (writeFile(write, planRecords_)) {
                written.push_back(write.file);
                continue;
            }
            SaveFile& file = files_[write.file];
            failed.try_emplace(write.file, file.access);
            file.access = SaveFile::Access::failed;
            planRecords_ = byName;
            plan_ = planSave(saveRecords(planRecords_), files_);
            done = false;
            break;
        }
    }
    for (const std::string& name : plan_.removals)
        removeFile(name, written);

    // Pending now: what failed, and what the plan had to keep as it is.
    for (auto& [name, file] : files_)
        file.pending = false;
    for (const auto& [name, access] : failed) {
        files_[name].access = access;
        files_[name].pending = true;
    }
    for (const SavePlan::Kept& k : plan_.kept) {
        files_[k.file].pending = true;
        if (!k.reason.empty())
            writeFailures_.push_back({k.file, k.reason});
    }
    sortByAbbreviation();
}

bool EquationDialog::writeFile(const SavePlan::Write& write,
                               const std::vector<EquationRecord*>& records)
{
    const std::string reason = replaceFile(write.file.c_str(), write.bytes);
    SaveFile& file = files_[write.file];
    if (!reason.empty()) {
        writeFailures_.push_back({write.file, reason});
        return false;
    }
    file.exists = true;
    file.size = write.bytes.size();
    file.hash = hashOfBytes(write.bytes);
    file.pending = false;
    for (std::size_t i : write.records)
        records[i]->storedIn = write.file;
    return true;
}

// A file no record is left in. Not removed when it is one of the files
// written under another spelling of its name, nor when its name leads out of
// the current directory.
void EquationDialog::removeFile(const std::string& name, const std::vector<std::string>& written)
{
    for (const std::string& other : written)
        if (other == name || sameFile(other, name))
            return;
    if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
        return;
    char fullName[256];
    if (DosQueryPathInfo(name.c_str(), FIL_QUERYFULLNAME, fullName, sizeof fullName) == NO_ERROR &&
        DosDelete(fullName) == NO_ERROR)
        files_[name].exists = false;
}

void EquationDialog::reportWriteFailures()
{
    std::string text =
        "These equation files could not be written; their equations are kept "
        "here until a save succeeds:";
    for (const WriteFailure& failure : writeFailures_)
        text += "\n" + failure.fileName + ": " + failure.reason;
    IMessageBox box(this);
    box.setTitle(IResourceLibrary().loadString(warningTitleId));
    box.show(text.c_str(), MB_OK | MB_WARNING);
}
