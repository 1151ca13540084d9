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

namespace {

// The records that one file holds after the save: those whose saved file
// names are equal without regard to case, and those that could not go to the
// file they were moved to and stay in the one they came from.
struct FileGroup {
    std::string name;
    std::vector<EquationRecord*> records;
    std::vector<EquationRecord*> returned;
    bool written = false;
};

FileGroup* groupNamed(std::vector<FileGroup>& groups, const std::string& name)
{
    for (FileGroup& group : groups)
        if (compareWithoutCase(group.name.c_str(), name.c_str()) == 0)
            return &group;
    return nullptr;
}

bool isWritable(const EquationRecord* record)
{
    return !record->isReadOnly();
}

std::string linesOf(const std::vector<EquationRecord*>& records)
{
    std::string bytes;
    for (const EquationRecord* record : records)
        bytes += formatEquationLine(record->abbreviation, record->variableCount, record->equation);
    return bytes;
}

}  // namespace

void EquationDialog::writeEquationFiles()
{
    rebuildEquationTable();
    container->sort(EquationFileCompare());

    // Groups of records by file, in file order; a group is written to the
    // file its first writable record names. Groups without a writable record
    // (the fixed rows, read-only files) keep what their files hold.
    std::vector<FileGroup> groups;
    for (ICnrObj* object : container->objects()) {
        auto* record = static_cast<EquationRecord*>(object);
        const std::string name = record->fileName.str();
        if (groups.empty() || compareWithoutCase(groups.back().name.c_str(), name.c_str()) != 0)
            groups.push_back({name, {}, {}});
        FileGroup& group = groups.back();
        if (!record->isReadOnly() &&
            !std::any_of(group.records.begin(), group.records.end(), isWritable))
            group.name = name;
        group.records.push_back(record);
    }
    auto writable = [](const FileGroup& group) {
        return !group.returned.empty() ||
               std::any_of(group.records.begin(), group.records.end(), isWritable);
    };
    auto movedIn = [&](const FileGroup& group) {
        return std::any_of(group.records.begin(), group.records.end(), [&](EquationRecord* r) {
            auto at = fileBefore_.find(r);
            return at != fileBefore_.end() &&
                   compareWithoutCase(at->second.c_str(), group.name.c_str()) != 0;
        });
    };

    // Files that records were moved into are written first: when one fails,
    // its moved records go back into the files they came from that are
    // rewritten for other records, which are then still to be written (or,
    // in a ring of moves, written again).
    std::stable_partition(groups.begin(), groups.end(), movedIn);
    std::vector<std::size_t> again;
    for (std::size_t i = 0; i < groups.size(); ++i) {
        if (!writable(groups[i])) {
            for (EquationRecord* record : groups[i].records)
                addOnce(filesKept_, record->fileName.str());
            continue;
        }
        std::vector<EquationRecord*> lines = groups[i].records;
        lines.insert(lines.end(), groups[i].returned.begin(), groups[i].returned.end());
        const std::string name = groups[i].name;
        const std::string reason = replaceFile(name.c_str(), linesOf(lines));
        groups[i].written = reason.empty();
        if (reason.empty()) {
            addOnce(filesKept_, name);
            continue;
        }
        // The file keeps its old bytes, and so does every file its records
        // came from: a record moved out of another file is written back there.
        writeFailures_.push_back({name, reason});
        addOnce(filesKept_, name);
        const std::vector<EquationRecord*> moved = groups[i].records;
        for (EquationRecord* record : moved) {
            auto at = fileBefore_.find(record);
            if (at == fileBefore_.end() || at->second.empty() ||
                compareWithoutCase(at->second.c_str(), name.c_str()) == 0)
                continue;
            // A file that holds nothing else now is not touched: its old
            // bytes still hold the record as it was.
            addOnce(filesKept_, at->second);
            FileGroup* home = groupNamed(groups, at->second);
            if (!home)
                continue;
            home->returned.push_back(record);
            const std::size_t homeAt = std::size_t(home - groups.data());
            if (homeAt < i && home->written &&
                std::find(again.begin(), again.end(), homeAt) == again.end())
                again.push_back(homeAt);
        }
    }
    for (std::size_t at : again) {
        std::vector<EquationRecord*> lines = groups[at].records;
        lines.insert(lines.end(), groups[at].returned.begin(), groups[at].returned.end());
        if (std::string reason = replaceFile(groups[at].name.c_str(), linesOf(lines));
            !reason.empty())
            writeFailures_.push_back({groups[at].name, reason});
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
