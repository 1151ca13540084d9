// The save of the Equations dialog: deletions, the duplicate warning, the
// names of new and modified records' files, and the rewriting of every file
// that holds a writable record. No file is emptied or removed before the
// records it is to keep are safely on disk elsewhere or in it.
#include <algorithm>
#include <filesystem>
#include <system_error>

#include "equationcontainer.h"
#include "equationdialog.h"
#include "equationfile.h"
#include "equationrecord.h"
#include "equationtext.h"
#include "filereplacement.h"
#include "ids.h"
#include "os/fileservices.h"
#include "ui/icontrols.h"
#include "ui/imessagebox.h"

namespace {

constexpr std::size_t deletionLimit = 255;

bool contains(const std::vector<std::string>& names, const std::string& name)
{
    return std::find(names.begin(), names.end(), name) != names.end();
}

void addOnce(std::vector<std::string>& names, const std::string& name)
{
    if (!name.empty() && !contains(names, name))
        names.push_back(name);
}

// Whether two names are one file: on a file system that ignores case,
// "A.EQN" and "a.eqn" are.
bool sameFile(const std::string& first, const std::string& second)
{
    std::error_code error;
    return std::filesystem::equivalent(first, second, error) && !error;
}

}  // namespace

void EquationDialog::saveEquations()
{
    if (container->editedObject())
        container->closeEdit();
    sortByAbbreviation();
    disableUpdate();

    // The files the records name before the save: those of writable and of
    // deleted records (a read-only file is never removed).
    filesBefore_.clear();
    filesKept_.clear();
    fileBefore_.clear();
    writeFailures_.clear();
    const std::vector<ICnrObj*> records = container->objects();
    for (ICnrObj* object : records) {
        auto* record = static_cast<EquationRecord*>(object);
        if (record->isDeleted || !record->isReadOnly())
            addOnce(filesBefore_, record->fileName.str());
        fileBefore_[record] = record->fileName.str();
    }

    bool warn = false, changed = false;
    std::vector<EquationRecord*> deletions;
    EquationRecord* previous = nullptr;
    for (ICnrObj* object : records) {
        auto* record = static_cast<EquationRecord*>(object);
        if (record->isDeleted == 1) {
            if (deletions.size() < deletionLimit)
                deletions.push_back(record);
            continue;
        }
        if (previous && (record->isModified || previous->isModified) &&
            abbreviationsClash(record->iconText(), record->variableCount, previous->iconText(),
                               previous->variableCount))
            warn = true;
        if (record->isModified == 1 || record->isNew == 1) {
            changed = true;
            record->fileNameText = IString(normaliseFileName(record->fileNameText));
        }
        previous = record;
    }

    for (EquationRecord* record : deletions) {
        container->removeObject(record, false);
        delete record;
        changed = true;
    }

    if (warn) {
        IResourceLibrary resources;
        IMessageBox box(this);
        box.setTitle(resources.loadString(warningTitleId));
        box.show(resources.loadString(duplicateWarningId), MB_OK | MB_WARNING);
    }

    if (changed) {
        writeEquationFiles();
        removeFilesLeftEmpty();
    }
    enableUpdate();
    if (!writeFailures_.empty())
        reportWriteFailures();
}

void EquationDialog::writeEquationFiles()
{
    rebuildEquationTable();
    container->sort(EquationFileCompare());

    const std::vector<ICnrObj*> records = container->objects();
    std::size_t first = 0;
    while (first < records.size()) {
        // One group: the records whose saved file names are equal without
        // regard to case.
        auto* head = static_cast<EquationRecord*>(records[first]);
        std::size_t end = first + 1;
        while (end < records.size() &&
               compareWithoutCase(static_cast<EquationRecord*>(records[end])->fileName,
                                  head->fileName) == 0)
            ++end;

        EquationRecord* target = nullptr;
        std::string bytes;
        for (std::size_t i = first; i < end; ++i) {
            auto* record = static_cast<EquationRecord*>(records[i]);
            if (!target && !record->isReadOnly())
                target = record;
            bytes +=
                formatEquationLine(record->abbreviation, record->variableCount, record->equation);
        }
        if (target) {
            const std::string name = target->fileName.str();
            std::string reason = replaceFile(name.c_str(), bytes);
            if (reason.empty()) {
                addOnce(filesKept_, name);
            } else {
                // Nothing of the group is on disk in its new form: every
                // file its records came from stays, also one a record was
                // moved out of.
                writeFailures_.push_back({name, reason});
                for (std::size_t i = first; i < end; ++i) {
                    addOnce(filesKept_, static_cast<EquationRecord*>(records[i])->fileName.str());
                    if (auto at = fileBefore_.find(records[i]); at != fileBefore_.end())
                        addOnce(filesKept_, at->second);
                }
            }
        } else {
            // Not written: its files keep what they hold.
            for (std::size_t i = first; i < end; ++i)
                addOnce(filesKept_, static_cast<EquationRecord*>(records[i])->fileName.str());
        }
        first = end;
    }

    sortByAbbreviation();
}

// A file that records named before the save and none holds after it: every
// record deleted, moved to another file, or written to a file whose name
// differs only in case. Removed once every other file is written.
void EquationDialog::removeFilesLeftEmpty()
{
    for (const std::string& name : filesBefore_) {
        if (contains(filesKept_, name))
            continue;
        bool kept = std::any_of(filesKept_.begin(), filesKept_.end(), [&](const std::string& k) {
            return compareWithoutCase(k.c_str(), name.c_str()) == 0 && sameFile(k, name);
        });
        if (kept)
            continue;
        // The name a record holds is a bare name of the current directory.
        if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos)
            continue;
        char fullName[256];
        if (DosQueryPathInfo(name.c_str(), FIL_QUERYFULLNAME, fullName, sizeof fullName) ==
            NO_ERROR)
            DosDelete(fullName);
    }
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
