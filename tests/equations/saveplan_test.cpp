// The save's plan without a window: from records and what is known of the
// files, which files are written with which lines, which are removed, and
// what stays pending when a file cannot be written.
#include "saveplan.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "equationfile.h"

namespace {

// A clean, writable record stored in its file.
SaveRecord stored(const char* abbreviation, long count, const char* equation, const char* file)
{
    // The shown fields start equal to the plain ones, so a difference between them in a case comes
    // from edited() or deleted() and not from the set-up.
    SaveRecord r;
    r.shownAbbreviation = r.abbreviation = abbreviation;
    r.shownVariables = std::to_string(count);
    r.variableCount = count;
    r.shownEquation = r.equation = equation;
    // All three names start the same. storedIn is the one that known() goes by when it puts a
    // record's line into a file, so the helpers below leave it alone.
    r.shownFileName = r.fileName = r.storedIn = file;
    return r;
}

// Works on a copy and changes the shown fields alone: equation, fileName and storedIn keep the old
// values, so known() still builds the file as it was before the edit. Without a file name the
// record stays where it is.
SaveRecord edited(SaveRecord r, const char* equation, const char* file = nullptr)
{
    r.shownEquation = equation;
    if (file)
        r.shownFileName = file;
    // Set even when the equation given equals the old one, as in the cases that move a record and
    // change nothing else.
    r.isModified = true;
    return r;
}

// The abbreviation, the equation and storedIn survive, so known() still counts the line of a
// deleted record among its file's bytes. Without that the plan would have no old line to take out.
SaveRecord deleted(SaveRecord r)
{
    r.isDeleted = true;
    r.readOnly = true;
    r.shownEquation = "<< deleted >>";
    r.shownFileName = r.shownVariables = "";
    return r;
}

// The files as start-up read them: each holding the lines of its records as
// the writer writes them, unless bytes are given.
SaveFiles known(const std::vector<SaveRecord>& records,
                std::map<std::string, std::string> bytes = {})
{
    // Lines are appended in the order of the records: EE and EF, both stored in e.eqn, give "EE 1
    // A+1\nEF 1 A+2\n". A record with an empty storedIn adds nothing.
    std::map<std::string, std::string> lines;
    for (const SaveRecord& r : records)
        if (!r.storedIn.empty())
            lines[r.storedIn] +=
                formatEquationLine(r.abbreviation.c_str(), r.variableCount, r.equation.c_str());
    // Given bytes replace the built text of a file and are not added to it. That is how a case
    // gets a file whose layout or order differs from what the writer makes.
    for (const auto& [name, text] : bytes)
        lines[name] = text;
    SaveFiles files;
    // Of the text only its size and hash are handed on, so both must be taken from the same bytes.
    // Every file starts out writable; a case changes the access afterwards.
    for (const auto& [name, text] : lines)
        files[name] = {SaveFile::Access::writable, true, text.size(), hashOfBytes(text), false};
    return files;
}

// The cases fill this by position, so a new member in the middle shifts the values of each row. A
// member with a default belongs at the end, where rows may leave it out.
struct PlanCase {
    const char* name;
    std::vector<SaveRecord> records;
    // Changes to what is known of the files, after known().
    std::map<std::string, SaveFile::Access> access;
    std::vector<std::string> pending;
    std::map<std::string, std::string> bytes;
    // What the plan does.
    bool changed;
    // Pairs of file name and whole new contents. The order counts in the comparison, as it does
    // for the removals and the kept files.
    std::vector<std::pair<std::string, std::string>> writes;  // in order
    std::vector<std::string> removals;
    std::vector<std::string> kept;
    // Left out by the rows that delete nothing, which then expect 0.
    std::size_t removedRecords = 0;
};

// Returns count + 1 records: the deleted ones, all in d.eqn, and after them one live record in
// k.eqn. Callers that walk the deleted ones must stop before the last.
std::vector<SaveRecord> manyDeleted(std::size_t count)
{
    std::vector<SaveRecord> records;
    for (std::size_t i = 0; i < count; ++i) {
        // "D", four digits and the end take 6 of the 8 bytes. Numbers of up to six digits fit; a
        // longer one would be cut off by snprintf and names could then repeat.
        char name[8];
        std::snprintf(name, sizeof name, "D%04zu", i);
        records.push_back(deleted(stored(name, 1, "A", "d.eqn")));
    }
    records.push_back(stored("K", 1, "A", "k.eqn"));
    return records;
}

TEST(SavePlan, WhatASaveWritesRemovesAndKeeps)
{
    const SaveRecord ee = stored("EE", 1, "A+1", "e.eqn"), ef = stored("EF", 1, "A+2", "e.eqn");
    const SaveRecord f = stored("F", 1, "A", "f.eqn"), g = stored("G", 1, "B", "g.eqn");
    // One deletion more than the limit. With a limit of 255 that makes 256 deleted records, D0000
    // to D0255, and K as the 257th element.
    std::vector<SaveRecord> overLimit = manyDeleted(deletionLimit + 1);
    std::string overLimitBytes;
    // Collects the lines of the deletions beyond the limit, leaving out K at the end. For a limit
    // of 255 it runs for i = 255 alone and gives "D0255 1 A\n", which d.eqn must still hold after
    // the save.
    for (std::size_t i = deletionLimit; i < overLimit.size() - 1; ++i)
        overLimitBytes += formatEquationLine(overLimit[i].abbreviation.c_str(), 1, "A");
    // A row reads: name, records, access, pending, bytes, then the expected changed, writes,
    // removals, kept and removedRecords. File names typed without an extension, such as "blocked",
    // are expected back as "blocked.eqn".
    const PlanCase cases[] = {
        {"nothing changed: nothing written, whatever the layout",
         {f, g},
         {},
         {},
         {{"f.eqn", "\n F  1 A\r\n"}},
         false,
         {},
         {},
         {}},
        {"one edit: only the file whose bytes change",
         {edited(f, "A*2"), g},
         {},
         {},
         {},
         true,
         {{"f.eqn", "F 1 A*2\n"}},
         {},
         {}},
        {"a file of another layout is written with the first change",
         {edited(f, "A*2"), g},
         {},
         {},
         {{"g.eqn", "G   1 B\r\n\r\n"}},
         true,
         {{"f.eqn", "F 1 A*2\n"}, {"g.eqn", "G 1 B\n"}},
         {},
         {}},
        {"a file that cannot be written: not written, pending",
         {edited(f, "A*2"), g},
         {{"f.eqn", SaveFile::Access::failed}},
         {},
         {},
         true,
         {},
         {},
         {"f.eqn"}},
        {"a record moved to such a file goes back into its own, in order",
         {ee, edited(ef, "A+2", "blocked"), stored("EG", 1, "A+3", "e.eqn")},
         {{"blocked.eqn", SaveFile::Access::failed}},
         {},
         {{"e.eqn", "EF 1 A+2\nEE 1 A+1\nEG 1 A+3\n"}},
         true,
         {{"e.eqn", "EE 1 A+1\nEF 1 A+2\nEG 1 A+3\n"}},
         {},
         {"blocked.eqn"}},
        {"a record moved to such a file from one that holds nothing else: that one kept",
         {edited(f, "A", "blocked"), g},
         {{"blocked.eqn", SaveFile::Access::failed}},
         {},
         {},
         true,
         {},
         {},
         {"blocked.eqn"}},
        {"a record moved to a file not read whole: kept, and the record stays home",
         {edited(f, "A*5", "bin"), stored("F2", 1, "C", "f.eqn"), stored("X", 0, "", "bin.eqn")},
         {{"bin.eqn", SaveFile::Access::kept}},
         {},
         {},
         true,
         {{"f.eqn", "F 1 A*5\nF2 1 C\n"}},
         {},
         {"bin.eqn"}},
        {"a deletion in a file that cannot be written: neither written nor removed",
         {deleted(f), g},
         {{"f.eqn", SaveFile::Access::failed}},
         {"f.eqn"},
         {},
         true,
         {},
         {},
         {},
         1},
        {"the last record of a file deleted: the file goes",
         {deleted(f), g},
         {},
         {},
         {},
         true,
         {},
         {"f.eqn"},
         {},
         1},
        {"a moved record: the new file first, the old one goes",
         {g, edited(stored("H", 1, "C", "f.eqn"), "C", "z")},
         {},
         {},
         {},
         true,
         {{"z.eqn", "H 1 C\n"}},
         {"f.eqn"},
         {}},
        {"names that differ only in case: one file, the other spelling goes",
         {stored("BIG", 1, "A", "A.EQN"), edited(stored("SMALL", 1, "A", "a.eqn"), "A+1")},
         {},
         {},
         {},
         true,
         {{"A.EQN", "BIG 1 A\nSMALL 1 A+1\n"}},
         {"a.eqn"},
         {}},
        {"more than 255 deletions: the rest stay in their file",
         overLimit,
         {},
         {},
         {},
         true,
         {{"d.eqn", overLimitBytes}},
         {},
         {},
         deletionLimit},
        {"a pending file is written by a save without edits",
         {f, g},
         {},
         {"f.eqn"},
         {{"f.eqn", "F 1 OLD\n"}},
         true,
         {{"f.eqn", "F 1 A\n"}},
         {},
         {}},
        {"a read-only file is tried: the system says why it fails",
         {edited(f, "A", "ro"), stored("R", 1, "A", "ro.eqn")},
         {{"ro.eqn", SaveFile::Access::readOnly}},
         {},
         {},
         true,
         {{"ro.eqn", "F 1 A\nR 1 A\n"}},
         {"f.eqn"},
         {}},
    };
    for (const PlanCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the cases are const and the loop below marks rows read-only.
        std::vector<SaveRecord> records = c.records;
        // Read-only rows of the read-only and the kept files.
        for (SaveRecord& r : records)
            if (!r.isModified && c.access.count(r.storedIn) &&
                c.access.at(r.storedIn) != SaveFile::Access::failed)
                r.readOnly = true;
        // The contents are built before access and pending are set, since known() makes each file
        // writable.
        SaveFiles files = known(records, c.bytes);
        // The index operator also creates files that hold no record yet: "blocked.eqn" is unknown
        // to known() and comes into the map here with its access.
        for (const auto& [name, access] : c.access)
            files[name].access = access;
        for (const std::string& name : c.pending)
            files[name].pending = true;

        const SavePlan plan = planSave(records, files);
        EXPECT_EQ(plan.changed, c.changed);
        // The plan's own structures are turned into pairs and plain names, so that whole lists are
        // compared at once and a failure prints them.
        std::vector<std::pair<std::string, std::string>> writes;
        for (const SavePlan::Write& w : plan.writes)
            writes.emplace_back(w.file, w.bytes);
        EXPECT_EQ(writes, c.writes);
        EXPECT_EQ(plan.removals, c.removals);
        // The names alone are compared here; the reasons have a test of their own below.
        std::vector<std::string> kept;
        for (const SavePlan::Kept& k : plan.kept)
            kept.push_back(k.file);
        EXPECT_EQ(kept, c.kept);
        EXPECT_EQ(plan.removedRecords.size(), c.removedRecords);
    }
}

// The walk that a user sees the effects of: the warning and the names the
// new and modified records are given.
TEST(SavePlan, DuplicatesWarnAndTypedNamesEndInEqn)
{
    SaveRecord first = stored("F", 1, "A", "f.eqn");
    // The equation stays "B"; the edit is in the file name. The folder is dropped and the
    // extension replaced, so C:\EQ\MY.TXT becomes MY.eqn. The abbreviation "f" repeats the first
    // record's "F" in another case.
    SaveRecord second = edited(stored("f", 1, "B", "f.eqn"), "B", "C:\\EQ\\MY.TXT");
    const SavePlan plan = planSave({first, second}, known({first, second}));
    EXPECT_TRUE(plan.warn);
    // Stops the test here if the list is empty, because the next line reads element 0.
    ASSERT_EQ(plan.fileNames.size(), 1u);
    // The number is the record's index in the list passed in: 1 is the second record. The first,
    // not modified, gets no entry.
    EXPECT_EQ(plan.fileNames[0], (std::pair<std::size_t, std::string>{1, "MY.eqn"}));
    // The same pair of abbreviations, but without a modified record, gives no warning. The files
    // are left empty, as the warning does not need them.
    EXPECT_FALSE(planSave({first, stored("f", 1, "B", "f.eqn")}, {}).warn) << "neither modified";
}

// A kept file is named with its reason; a failed one is left for the save
// that saw the system's reason.
TEST(SavePlan, AKeptFileCarriesItsReason)
{
    SaveRecord moved = edited(stored("F", 1, "A", "f.eqn"), "A", "bin");
    // The record is still stored in f.eqn, so known() makes that file alone; bin.eqn enters the
    // map with the next line.
    SaveFiles files = known({moved});
    files["bin.eqn"].access = SaveFile::Access::kept;
    SavePlan plan = planSave({moved}, files);
    ASSERT_EQ(plan.kept.size(), 1u);
    EXPECT_EQ(plan.kept[0].reason, keptFileReason);
    // Nothing but the access differs from the first plan, so the change of the reason must come
    // from it.
    files["bin.eqn"].access = SaveFile::Access::failed;
    plan = planSave({moved}, files);
    ASSERT_EQ(plan.kept.size(), 1u);
    EXPECT_EQ(plan.kept[0].reason, "");
}

}  // namespace
