// What a save of the Equations dialog does, worked out from the records'
// fields and what is known of the equation files, with no window: which
// records leave the dialog, whether the duplicate warning is due, the file
// names the new and modified records are given, which files are written with
// which lines in which order, which are removed, and what stays pending for
// the next save when a file cannot be written.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

// One record as the save sees it, in the container's order (by shown
// abbreviation).
struct SaveRecord {
    // Shown texts: the icon text and the three columns.
    std::string shownAbbreviation;
    std::string shownVariables;
    std::string shownEquation;
    std::string shownFileName;
    // Saved fields.
    std::string abbreviation;
    long variableCount = 0;
    std::string equation;
    std::string fileName;
    // The file whose bytes on disk hold the record's line, as last read or
    // written; empty for a record no file holds.
    std::string storedIn;
    bool isNew = false;
    bool isModified = false;
    bool isDeleted = false;
    bool readOnly = false;
};

// What is known of one equation file, by its name as it stands on the disk.
struct SaveFile {
    enum class Access {
        // May be written and removed.
        writable,
        // Has the read-only attribute: a write is tried, and the system
        // refuses it.
        readOnly,
        // Was not read whole at start-up: never written nor removed.
        kept,
        // Could not be written in this save: not tried again before the
        // next one.
        failed,
    };
    Access access = Access::writable;
    bool exists = false;
    // The size and hash (hashOfBytes) of its bytes as last read or written.
    std::size_t size = 0;
    std::size_t hash = 0;
    // What the records hold for it differs from its bytes and the next save
    // is to write it (or remove it).
    bool pending = false;
};
using SaveFiles = std::unordered_map<std::string, SaveFile>;

struct SavePlan {
    // Records marked deleted that leave the dialog (at most deletionLimit,
    // the first in order); indices into the records.
    std::vector<std::size_t> removedRecords;
    // The shown file name each new or modified record is given.
    std::vector<std::pair<std::size_t, std::string>> fileNames;
    bool warn = false;
    // Something is to be saved: the files are written and the engine's
    // table rebuilt.
    bool changed = false;

    struct Write {
        std::string file;
        std::string bytes;
        // The records whose lines the file holds, in their order.
        std::vector<std::size_t> records;
    };
    // In order: the files that records are moved into first, so that when
    // one of them fails, the files those records came from are still to be
    // written and keep them.
    std::vector<Write> writes;
    // Files no record is left in, removed once every write is done.
    std::vector<std::string> removals;
    // Files whose records cannot be written to them in this save, and why;
    // they stay pending.
    struct Kept {
        std::string file;
        std::string reason;
    };
    std::vector<Kept> kept;
};

inline constexpr std::size_t deletionLimit = 255;
// The reason given for a file that was not read whole.
inline constexpr const char* keptFileReason =
    "kept as it is, since it was not read whole at start-up";

// The save of records given the files. A record modified or new is taken
// with its shown values as the commit will save them. Nothing changed and no
// file pending: no writes. Otherwise every file that holds a writable record
// is written unless its new bytes equal its bytes; a record whose file cannot
// be written (kept or failed) is written back, in its order, into the file
// that holds it on the disk, when that one is written.
SavePlan planSave(const std::vector<SaveRecord>& records, const SaveFiles& files);
