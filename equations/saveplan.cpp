// The save worked out as a plan.
#include "saveplan.h"

#include <algorithm>
#include <unordered_set>

#include "equationfile.h"
#include "equationtext.h"

namespace {

// A file name as the groups compare it: only A to Z folded.
std::string folded(const std::string& name)
{
    return foldedText(name);
}

// A record with the fields it has once the commit has run.
struct Line {
    std::size_t record;
    std::string abbreviation;
    long variableCount;
    std::string equation;
    std::string fileName;
    std::string storedIn;
    bool writable;
};

// The records one file is to hold: those of one file name without regard to
// case, written under the name of its first writable record, and those that
// come back to it from a file that cannot be written.
struct Group {
    std::string name;
    std::vector<std::size_t> lines;
    bool hasWritable = false;
    bool movedIn = false;
    bool writable = true;
};

bool before(const Line& a, const Line& b)
{
    return equationNameOrder(a.abbreviation.c_str(), a.variableCount, b.abbreviation.c_str(),
                             b.variableCount) < 0;
}

const SaveFile* fileNamed(const SaveFiles& files, const std::string& name)
{
    auto found = files.find(name);
    return found == files.end() ? nullptr : &found->second;
}

bool mayWrite(const SaveFiles& files, const std::string& name)
{
    const SaveFile* file = fileNamed(files, name);
    return !file ||
           (file->access != SaveFile::Access::kept && file->access != SaveFile::Access::failed);
}

// The walk in the container's order: deletions, the duplicate test and the
// names of the new and modified records' files.
void walkRecords(const std::vector<SaveRecord>& records, SavePlan& plan)
{
    const SaveRecord* previous = nullptr;
    for (std::size_t i = 0; i < records.size(); ++i) {
        const SaveRecord& r = records[i];
        if (r.isDeleted) {
            if (plan.removedRecords.size() < deletionLimit) {
                plan.removedRecords.push_back(i);
                plan.changed = true;
            }
            continue;
        }
        if (previous && (r.isModified || previous->isModified) &&
            abbreviationsClash(r.shownAbbreviation.c_str(), r.variableCount,
                               previous->shownAbbreviation.c_str(), previous->variableCount))
            plan.warn = true;
        if (r.isModified || r.isNew) {
            plan.changed = true;
            plan.fileNames.emplace_back(i, normaliseFileName(r.shownFileName.c_str()));
        }
        previous = &r;
    }
}

std::vector<Line> committedLines(const std::vector<SaveRecord>& records, const SavePlan& plan)
{
    std::vector<bool> removed(records.size(), false);
    for (std::size_t i : plan.removedRecords)
        removed[i] = true;
    std::vector<std::string> names(records.size());
    for (const auto& [i, name] : plan.fileNames)
        names[i] = name;
    std::vector<Line> lines;
    lines.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (removed[i])
            continue;
        const SaveRecord& r = records[i];
        // A record marked deleted that this save does not carry out is
        // written as it was saved, as it was before the mark.
        const bool writable = !r.readOnly || r.isDeleted;
        if (r.isModified && !r.isDeleted)
            lines.push_back({i, withoutBlanks(r.shownAbbreviation.c_str()),
                             variableCountInRange(parseVariableCount(r.shownVariables.c_str())),
                             r.shownEquation, names[i], r.storedIn, writable});
        else
            lines.push_back(
                {i, r.abbreviation, r.variableCount, r.equation, r.fileName, r.storedIn, writable});
    }
    return lines;
}

class Planner {
public:
    Planner(std::vector<Line> lines, const SaveFiles& files)
        : lines_(std::move(lines)), files_(files)
    {
    }

    void group()
    {
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const Line& line = lines_[i];
            auto [at, added] = byName_.try_emplace(folded(line.fileName), groups_.size());
            if (added)
                groups_.push_back({line.fileName, {}});
            Group& g = groups_[at->second];
            if (line.writable && !g.hasWritable) {
                g.name = line.fileName;
                g.hasWritable = true;
            }
            g.lines.push_back(i);
        }
        for (Group& g : groups_) {
            g.writable = g.hasWritable && mayWrite(files_, g.name);
            for (std::size_t i : g.lines)
                if (!lines_[i].storedIn.empty() && folded(lines_[i].storedIn) != folded(g.name))
                    g.movedIn = true;
        }
    }

    // The records of a file that cannot be written go back into the files
    // that hold them.
    void returnRecords(SavePlan& plan)
    {
        const std::size_t count = groups_.size();
        for (std::size_t gi = 0; gi < count; ++gi) {
            if (!groups_[gi].hasWritable || groups_[gi].writable)
                continue;
            const SaveFile* file = fileNamed(files_, groups_[gi].name);
            const bool kept = file && file->access == SaveFile::Access::kept;
            plan.kept.push_back({groups_[gi].name, kept ? keptFileReason : ""});
            const std::vector<std::size_t> held = groups_[gi].lines;
            for (std::size_t i : held) {
                const std::string& home = lines_[i].storedIn;
                if (home.empty() || home == groups_[gi].name)
                    continue;
                homeGroup(home).lines.push_back(i);
            }
        }
    }

    void write(SavePlan& plan)
    {
        std::vector<SavePlan::Write> first, rest;
        for (Group& g : groups_) {
            if (!g.writable || (!g.hasWritable && !returned_.count(g.name)))
                continue;
            std::vector<std::size_t> order = g.lines;
            auto less = [&](std::size_t a, std::size_t b) { return before(lines_[a], lines_[b]); };
            if (!std::is_sorted(order.begin(), order.end(), less))
                std::stable_sort(order.begin(), order.end(), less);
            std::string bytes;
            for (std::size_t i : order)
                bytes += formatEquationLine(lines_[i].abbreviation.c_str(), lines_[i].variableCount,
                                            lines_[i].equation.c_str());
            held_.insert(g.name);
            const SaveFile* file = fileNamed(files_, g.name);
            if (file && file->exists && file->size == bytes.size() &&
                file->hash == hashOfBytes(bytes))
                continue;
            SavePlan::Write w{g.name, std::move(bytes), {}};
            for (std::size_t i : order)
                w.records.push_back(lines_[i].record);
            (g.movedIn ? first : rest).push_back(std::move(w));
        }
        plan.writes = std::move(first);
        for (SavePlan::Write& w : rest)
            plan.writes.push_back(std::move(w));
        for (const SavePlan::Kept& k : plan.kept)
            held_.insert(k.file);
    }

    // Every file a record came from or a save left pending that holds no
    // record now, and may be removed.
    void remove(const std::vector<SaveRecord>& records, SavePlan& plan)
    {
        std::vector<std::string> candidates;
        for (const SaveRecord& r : records)
            if (!r.storedIn.empty())
                candidates.push_back(r.storedIn);
        for (const auto& [name, file] : files_)
            if (file.pending)
                candidates.push_back(name);
        std::unordered_set<std::string> seen;
        for (const std::string& name : candidates) {
            if (!seen.insert(name).second || held_.count(name))
                continue;
            const SaveFile* file = fileNamed(files_, name);
            if (file && (!file->exists || file->access != SaveFile::Access::writable))
                continue;
            // Records that cannot go elsewhere are still held here.
            if (heldOnDisk(name))
                continue;
            plan.removals.push_back(name);
        }
    }

private:
    // The group of the file named exactly so. A file that holds nothing else
    // is not written: its bytes still hold the record as it was.
    Group& homeGroup(const std::string& name)
    {
        returned_.insert(name);
        for (Group& g : groups_)
            if (g.name == name)
                return g;
        Group home{name, {}};
        home.writable = false;
        groups_.push_back(std::move(home));
        return groups_.back();
    }

    // Whether a group that cannot be written keeps records in the file.
    bool heldOnDisk(const std::string& name) const
    {
        for (const Group& g : groups_)
            if (!g.writable && g.name == name)
                return true;
        return false;
    }

    std::vector<Line> lines_;
    const SaveFiles& files_;
    std::vector<Group> groups_;
    std::unordered_map<std::string, std::size_t> byName_;
    std::unordered_set<std::string> returned_, held_;
};

}  // namespace

SavePlan planSave(const std::vector<SaveRecord>& records, const SaveFiles& files)
{
    SavePlan plan;
    walkRecords(records, plan);
    for (const auto& [name, file] : files)
        if (file.pending)
            plan.changed = true;
    if (!plan.changed)
        return plan;

    Planner planner(committedLines(records, plan), files);
    planner.group();
    planner.returnRecords(plan);
    planner.write(plan);
    planner.remove(records, plan);
    return plan;
}
