// The directory search, full path names and file deletion, on real files of
// a temporary directory.
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "currentdirectory.h"
#include "os/fileservices.h"
#include "tempdir.h"
#include "unprivileged.h"

namespace {

// One entry as a search reported it. The defaulted equality lets whole vectors be compared, so an
// expected list fixes names, attributes and order at once.
struct Found {
    std::string name;
    unsigned long attributes;
    bool operator==(const Found&) const = default;
};

// Lets GoogleTest print readable entries when two lists differ. The attributes come out as a plain
// number.
std::ostream& operator<<(std::ostream& out, const Found& f)
{
    return out << '"' << f.name << "\" " << f.attributes;
}

// Every entry a search gives, read as the program reads them; rc is the code
// that ended the search.
std::vector<Found> search(const std::string& pattern, APIRET* rc = nullptr,
                          unsigned long attributes = FILE_NORMAL)
{
    std::vector<Found> found;
    HDIR dir = HDIR_CREATE;
    FILEFINDBUF3 buffer;
    unsigned long count = 1;
    APIRET code = DosFindFirst(pattern.c_str(), &dir, attributes, &buffer, sizeof buffer, &count,
                               FIL_STANDARD);
    // Whether to close is decided by the handle, not by the code. A search that matched nothing
    // also ends with an error, yet it has replaced HDIR_CREATE by a handle that must be closed,
    // while a refused search leaves HDIR_CREATE in place.
    const bool opened = dir != HDIR_CREATE;
    while (code == NO_ERROR) {
        EXPECT_EQ(count, 1u);
        // The stored length must agree with the terminated name, so a caller may rely on either.
        EXPECT_EQ(buffer.cchName, std::string(buffer.achName).size());
        found.push_back({buffer.achName, buffer.attrFile});
        // The count goes in as the number of entries wanted and comes back as the number given, so
        // it is set again before the next call.
        count = 1;
        code = DosFindNext(dir, &buffer, sizeof buffer, &count);
    }
    if (opened) {
        EXPECT_EQ(DosFindClose(dir), NO_ERROR);
    }
    // The loop runs on while the code is NO_ERROR, so the caller never gets that value here: a
    // complete search reports ERROR_NO_MORE_FILES, a refused one its own code.
    if (rc != nullptr)
        *rc = code;
    return found;
}

// Drops the attributes and keeps the order of the search, for cases that only compare names.
std::vector<std::string> names(const std::vector<Found>& found)
{
    std::vector<std::string> result;
    for (const Found& f : found)
        result.push_back(f.name);
    return result;
}

// A directory with files that "*.eqn" must find and entries it must not.
class FileSearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Of these names, six match "*.eqn" without regard to case: a.eqn, B.EQN, c.Eqn, .eqn,
        // \xFB.eqn and two.dots.eqn. The link l.eqn made below is the seventh. The others come
        // close, with the extension cut short, followed by more text or lacking its dot.
        for (const char* name : {"a.eqn", "B.EQN", "c.Eqn", ".eqn", "x.eqn.bak", "eqn", "y.eq",
                                 "noext", "\xFB.eqn", "two.dots.eqn"})
            dir.write(name, "F 1 A\n");
        // The directory and the pipe bear matching names, so only their file type can keep them
        // out of the results.
        mkdir((dir / "d.eqn").c_str(), 0755);
        mkfifo((dir / "p.eqn").c_str(), 0644);
        // Link targets are relative to the directory that holds the link, so they resolve wherever
        // the temporary directory lies. Nothing named "missing" is created, which leaves z.eqn
        // dangling.
        symlink("a.eqn", (dir / "l.eqn").c_str());
        symlink("d.eqn", (dir / "ld.eqn").c_str());
        symlink("missing", (dir / "z.eqn").c_str());
    }

    TempDir dir;
};

TEST_F(FileSearchTest, FindsRegularFilesOfTheCurrentDirectoryWithoutRegardToCase)
{
    // The pattern below names no directory, so the temporary directory has to be the current one
    // before the search starts.
    CurrentDirectory here(dir.path());
    APIRET rc = NO_ERROR;
    const std::vector<Found> found = search("*.EQN", &rc);
    EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
    // Byte order of the names; the directory, the pipe, the link to the
    // directory and the dangling link are left out; the link to a file is
    // found under its own name.
    const std::vector<Found> expected = {
        {".eqn", FILE_NORMAL},     {"B.EQN", FILE_NORMAL}, {"a.eqn", FILE_NORMAL},
        {"c.Eqn", FILE_NORMAL},    {"l.eqn", FILE_NORMAL}, {"two.dots.eqn", FILE_NORMAL},
        {"\xFB.eqn", FILE_NORMAL},
    };
    // The bytes that decide the order are '.' 0x2E, 'B' 0x42, 'a' 0x61 and 0xFB. The last name
    // comes last only if bytes are compared as unsigned; as signed values it would come first.
    EXPECT_EQ(found, expected);
}

TEST_F(FileSearchTest, PatternsMatchByteByByte)
{
    struct Case {
        const char* pattern;
        std::vector<std::string> expected;
    };
    // "?" stands for exactly one byte, so "?.eqn" passes over ".eqn", which has nothing before its
    // dot. A pattern must cover the whole name: "*.eq" finds y.eq but not a.eqn. "*.*.*" needs two
    // dots. 0xDB and 0xFB differ by 0x20, as 'A' and 'a' do, so folding all bytes alike would
    // wrongly match "\xDB*".
    const Case cases[] = {
        {"?.eqn", {"B.EQN", "a.eqn", "c.Eqn", "l.eqn", "\xFB.eqn"}},
        {"A*", {"a.eqn"}},
        {"*.eq", {"y.eq"}},
        {"*eqn*",
         {".eqn", "B.EQN", "a.eqn", "c.Eqn", "eqn", "l.eqn", "two.dots.eqn", "x.eqn.bak",
          "\xFB.eqn"}},
        {"*.*.*", {"two.dots.eqn", "x.eqn.bak"}},
        {"NOEXT", {"noext"}},
        {"\xFB*", {"\xFB.eqn"}},
        {"\xDB*", {}},  // bytes above 127 are not folded
        {"*.txt", {}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        APIRET rc = NO_ERROR;
        EXPECT_EQ(names(search(dir.path() + "/" + c.pattern, &rc)), c.expected);
        // An empty list alone could also come from a refused search. This code shows that the
        // search ran to its end.
        EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
    }
}

// A file is read-only without a write permission bit, and also when the
// user may not write it although it has one.
TEST(FileSearch, ReadOnlyAttributeFollowsWhatTheUserMayWrite)
{
    struct Case {
        const char* name;
        mode_t mode;
        bool readOnlyForRoot;
        bool readOnlyForOwner;
        bool readOnlyForOthers;
    };
    // Root counts as able to write as soon as one write bit is set, whoever it is for. With mode
    // 0464 only the group has one, so root finds the file writable, while the owner and other
    // users find it read-only. With 0444 and 0000 there is no write bit, so the file is read-only
    // even for root.
    const Case cases[] = {
        {"rw.eqn", 0644, false, false, true},   {"all.eqn", 0666, false, false, false},
        {"ro.eqn", 0444, true, true, true},     {"none.eqn", 0000, true, true, true},
        {"group.eqn", 0464, false, true, true},
    };
    TempDir dir;
    for (const Case& c : cases)
        dir.write(c.name, "F 1 A\n", c.mode);

    // Gives -1 for a name that was not found, which equals neither expected attribute, so a
    // missing file fails the comparison instead of passing as a normal one.
    auto attributesOf = [&](const std::vector<Found>& found, const std::string& name) {
        for (const Found& f : found) {
            if (f.name == name)
                return long(f.attributes);
        }
        return -1L;
    };
    const std::vector<Found> mine = search(dir.path() + "/*.eqn");
    // The files belong to the user running the tests: root where the tests
    // run as root, and the child then runs as another user.
    const std::string theirs = runUnprivileged([&] {
        // The child's findings come back as one string, for instance "ro.eqn=" followed by the
        // number and ";". The closing ";" keeps a number from matching the beginning of a longer
        // one.
        std::string result;
        for (const Found& f : search(dir.path() + "/*.eqn"))
            result += f.name + "=" + std::to_string(f.attributes) + ";";
        return result;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const bool asRunning = runningAsRoot() ? c.readOnlyForRoot : c.readOnlyForOwner;
        // Without root the child has the rights of the files' owner too, so the owner's column
        // applies to both searches. Only a run as root uses the column for others.
        const bool asOther = runningAsRoot() ? c.readOnlyForOthers : c.readOnlyForOwner;
        EXPECT_EQ(attributesOf(mine, c.name), long(asRunning ? FILE_READONLY : FILE_NORMAL));
        // The single-file query and the attribute in the search result have to agree for the same
        // user.
        EXPECT_EQ(isReadOnlyFile((dir / c.name).c_str()), asRunning);
        const std::string expected =
            std::string(c.name) + "=" + std::to_string(asOther ? FILE_READONLY : FILE_NORMAL) + ";";
        EXPECT_NE(theirs.find(expected), std::string::npos) << theirs;
    }
    // A file that does not exist counts as read-only.
    EXPECT_TRUE(isReadOnlyFile((dir / "missing.eqn").c_str()));
}

// The search's codes: a search that found nothing still has a handle to
// close; wrong arguments open none.
TEST_F(FileSearchTest, ReturnCodesAndHandles)
{
    FILEFINDBUF3 buffer;
    unsigned long count = 1;

    HDIR none = HDIR_CREATE;
    EXPECT_EQ(DosFindFirst((dir.path() + "/*.txt").c_str(), &none, FILE_NORMAL, &buffer,
                           sizeof buffer, &count, FIL_STANDARD),
              ERROR_NO_MORE_FILES);
    EXPECT_EQ(count, 0u);
    ASSERT_NE(none, HDIR_CREATE);
    EXPECT_EQ(DosFindClose(none), NO_ERROR);
    // Closing ends the handle's life, so closing it a second time is an error and not a silent
    // success.
    EXPECT_EQ(DosFindClose(none), ERROR_INVALID_HANDLE);

    struct Refused {
        const char* label;
        std::string pattern;
        unsigned long attributes;
        unsigned long size;
        unsigned long count;
        unsigned long level;
        APIRET rc;
    };
    const std::string all = dir.path() + "/*";
    // Each row spoils one thing and keeps the rest valid, so the code can be put down to that one.
    // The size is one byte short of the structure, for example, and the count is 0 where 1 would
    // do.
    const Refused refused[] = {
        {"no such directory", dir.path() + "/nodir/*.eqn", FILE_NORMAL, sizeof buffer, 1,
         FIL_STANDARD, ERROR_PATH_NOT_FOUND},
        {"a file as directory", dir.path() + "/a.eqn/*", FILE_NORMAL, sizeof buffer, 1,
         FIL_STANDARD, ERROR_PATH_NOT_FOUND},
        {"buffer too small", all, FILE_NORMAL, sizeof buffer - 1, 1, FIL_STANDARD,
         ERROR_BUFFER_OVERFLOW},
        {"no entry asked for", all, FILE_NORMAL, sizeof buffer, 0, FIL_STANDARD,
         ERROR_INVALID_PARAMETER},
        {"directories", all, FILE_DIRECTORY, sizeof buffer, 1, FIL_STANDARD,
         ERROR_INVALID_PARAMETER},
        {"full-name level", all, FILE_NORMAL, sizeof buffer, 1, FIL_QUERYFULLNAME,
         ERROR_INVALID_LEVEL},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.label);
        HDIR dir = HDIR_CREATE;
        // The call may write to the count, so each row sets its own value again.
        count = r.count;
        EXPECT_EQ(
            DosFindFirst(r.pattern.c_str(), &dir, r.attributes, &buffer, r.size, &count, r.level),
            r.rc);
        EXPECT_EQ(dir, HDIR_CREATE) << "no handle is opened";
    }

    // Read-only, hidden and system files may be asked for too.
    EXPECT_EQ(search(dir.path() + "/*.eqn", nullptr,
                     FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED)
                  .size(),
              7u);

    // After the last entry the search keeps saying so.
    HDIR one = HDIR_CREATE;
    count = 1;
    ASSERT_EQ(DosFindFirst((dir.path() + "/noext").c_str(), &one, FILE_NORMAL, &buffer,
                           sizeof buffer, &count, FIL_STANDARD),
              NO_ERROR);
    EXPECT_EQ(DosFindNext(one, &buffer, sizeof buffer, &count), ERROR_NO_MORE_FILES);
    // The failed call may have left 0 in the count, and the repeated call has to ask for an entry
    // again to test the end of the search alone.
    count = 1;
    EXPECT_EQ(DosFindNext(one, &buffer, sizeof buffer, &count), ERROR_NO_MORE_FILES);
    EXPECT_EQ(DosFindClose(one), NO_ERROR);
    count = 1;
    EXPECT_EQ(DosFindNext(one, &buffer, sizeof buffer, &count), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosFindClose(HDIR(12345)), ERROR_INVALID_HANDLE);
    // DosFindFirst also takes a handle from the caller, but it has to be an open one. A number
    // that no search gave out is refused and does not start a new search.
    HDIR unknown = 12345;
    count = 1;
    EXPECT_EQ(DosFindFirst(all.c_str(), &unknown, FILE_NORMAL, &buffer, sizeof buffer, &count,
                           FIL_STANDARD),
              ERROR_INVALID_HANDLE);
}

TEST_F(FileSearchTest, SearchesRunSideBySideAndStartOver)
{
    FILEFINDBUF3 first, second;
    unsigned long count = 1;
    HDIR a = HDIR_CREATE, b = HDIR_CREATE;
    ASSERT_EQ(DosFindFirst((dir.path() + "/?.eqn").c_str(), &a, FILE_NORMAL, &first, sizeof first,
                           &count, FIL_STANDARD),
              NO_ERROR);
    ASSERT_EQ(DosFindFirst((dir.path() + "/*.eq").c_str(), &b, FILE_NORMAL, &second, sizeof second,
                           &count, FIL_STANDARD),
              NO_ERROR);
    EXPECT_NE(a, b);
    EXPECT_STREQ(first.achName, "B.EQN");
    EXPECT_STREQ(second.achName, "y.eq");
    // Each handle keeps its own place: this one goes on from B.EQN to a.eqn although the other
    // search was started in between.
    EXPECT_EQ(DosFindNext(a, &first, sizeof first, &count), NO_ERROR);
    EXPECT_STREQ(first.achName, "a.eqn");
    EXPECT_EQ(DosFindNext(b, &second, sizeof second, &count), ERROR_NO_MORE_FILES);

    // A new search on an open handle starts over with the new pattern.
    count = 1;
    ASSERT_EQ(DosFindFirst((dir.path() + "/noext").c_str(), &a, FILE_NORMAL, &first, sizeof first,
                           &count, FIL_STANDARD),
              NO_ERROR);
    EXPECT_STREQ(first.achName, "noext");
    // The first search on this handle still had c.Eqn and others to give. They are dropped, so the
    // new pattern's single match is followed by the end.
    EXPECT_EQ(DosFindNext(a, &first, sizeof first, &count), ERROR_NO_MORE_FILES);
    EXPECT_EQ(DosFindClose(a), NO_ERROR);
    EXPECT_EQ(DosFindClose(b), NO_ERROR);

    // The system handle needs no creating, and a second search on it ends
    // the first.
    HDIR system = HDIR_SYSTEM;
    count = 1;
    ASSERT_EQ(DosFindFirst((dir.path() + "/A*").c_str(), &system, FILE_NORMAL, &first, sizeof first,
                           &count, FIL_STANDARD),
              NO_ERROR);
    EXPECT_EQ(system, HDIR_SYSTEM);
    // No DosFindClose comes between the two searches. The pattern "y*" finds y.eq, so nothing of
    // the "A*" search is left in the result.
    ASSERT_EQ(DosFindFirst((dir.path() + "/y*").c_str(), &system, FILE_NORMAL, &first, sizeof first,
                           &count, FIL_STANDARD),
              NO_ERROR);
    EXPECT_STREQ(first.achName, "y.eq");
    EXPECT_EQ(DosFindClose(HDIR_SYSTEM), NO_ERROR);
}

TEST(FileSearch, DirectoryTheUserMayNotReadIsRefused)
{
    TempDir dir;
    mkdir((dir / "closed").c_str(), 0700);
    dir.write("closed/a.eqn", "F 1 A\n");
    // The file is created first, while the directory is still fully open to its owner. Mode 0300
    // then takes away reading but leaves the owner entering and writing, so it is the listing
    // itself that is refused.
    chmod((dir / "closed").c_str(), 0300);
    // Root may list a directory whatever its mode, so the search has to run without root's rights
    // to meet the refusal.
    const std::string rc = runUnprivileged([&] {
        HDIR handle = HDIR_CREATE;
        FILEFINDBUF3 buffer;
        unsigned long count = 1;
        const APIRET code = DosFindFirst((dir / "closed/*.eqn").c_str(), &handle, FILE_NORMAL,
                                         &buffer, sizeof buffer, &count, FIL_STANDARD);
        return std::to_string(code) + (handle == HDIR_CREATE ? " no handle" : " handle");
    });
    EXPECT_EQ(rc, std::to_string(ERROR_ACCESS_DENIED) + " no handle");
}

TEST(PathInfo, FullNamesOfRelativeAndAbsoluteNames)
{
    TempDir dir;
    dir.write("a.eqn", "F 1 A\n");
    mkdir((dir / "sub").c_str(), 0755);
    CurrentDirectory here(dir.path());
    // The expected names are built on the current directory's name as reported after the change,
    // which need not be spelled like dir.path().
    const std::string cwd = CurrentDirectory::name();

    struct Case {
        std::string path;
        APIRET rc;
        std::string full;
    };
    // The last part of a name need not exist, as "not-yet.eqn" shows, but what leads to it must be
    // an existing directory. Hence "nodir/x.eqn" and "a.eqn/x" both give ERROR_PATH_NOT_FOUND.
    // Dots, doubled slashes and a closing slash disappear from the full name.
    const Case cases[] = {
        {"a.eqn", NO_ERROR, cwd + "/a.eqn"},
        {"./a.eqn", NO_ERROR, cwd + "/a.eqn"},
        {"sub/../a.eqn", NO_ERROR, cwd + "/a.eqn"},
        {"sub//b.eqn", NO_ERROR, cwd + "/sub/b.eqn"},
        {"not-yet.eqn", NO_ERROR, cwd + "/not-yet.eqn"},
        {cwd + "/sub/", NO_ERROR, cwd + "/sub"},
        {"/", NO_ERROR, "/"},
        {"nodir/x.eqn", ERROR_PATH_NOT_FOUND, ""},
        {"a.eqn/x", ERROR_PATH_NOT_FOUND, ""},
        {"", ERROR_FILE_NOT_FOUND, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // The marker shows that a failing call leaves the caller's buffer as it was.
        char buffer[256] = "untouched";
        EXPECT_EQ(DosQueryPathInfo(c.path.c_str(), FIL_QUERYFULLNAME, buffer, sizeof buffer), c.rc);
        EXPECT_EQ(std::string(buffer), c.rc == NO_ERROR ? c.full : "untouched");
    }

    const std::string full = cwd + "/a.eqn";
    // The one byte more is for the terminating null. A buffer of exactly this size is enough, and
    // the same call told of one byte less must fail with ERROR_BUFFER_OVERFLOW.
    std::vector<char> exact(full.size() + 1);
    EXPECT_EQ(DosQueryPathInfo("a.eqn", FIL_QUERYFULLNAME, exact.data(), exact.size()), NO_ERROR);
    EXPECT_EQ(std::string(exact.data()), full);
    EXPECT_EQ(DosQueryPathInfo("a.eqn", FIL_QUERYFULLNAME, exact.data(), full.size()),
              ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(DosQueryPathInfo("a.eqn", FIL_STANDARD, exact.data(), exact.size()),
              ERROR_INVALID_LEVEL);
}

TEST(Delete, RemovesFilesAndRefusesTheRest)
{
    TempDir dir;
    struct Case {
        const char* name;
        APIRET rc;
        bool remains;
    };
    dir.write("plain.eqn", "F 1 A\n");
    dir.write("ro.eqn", "F 1 A\n", 0444);
    dir.write("target.eqn", "F 1 A\n");
    symlink("target.eqn", (dir / "link.eqn").c_str());
    symlink("missing", (dir / "dangling.eqn").c_str());
    mkdir((dir / "d.eqn").c_str(), 0755);
    const Case cases[] = {
        {"plain.eqn", NO_ERROR, false},
        {"link.eqn", NO_ERROR, false},  // the link goes, its target stays
        {"dangling.eqn", NO_ERROR, false},
        {"ro.eqn", ERROR_ACCESS_DENIED, true},  // also for root
        {"d.eqn", ERROR_ACCESS_DENIED, true},
        {"missing.eqn", ERROR_FILE_NOT_FOUND, false},
        {"nodir/x.eqn", ERROR_PATH_NOT_FOUND, false},
        {"ro.eqn/x", ERROR_PATH_NOT_FOUND, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        EXPECT_EQ(DosDelete(path.c_str()), c.rc);
        // lstat looks at the name itself and does not follow links. With stat, dangling.eqn would
        // seem to be gone even if it had not been deleted.
        struct stat status;
        EXPECT_EQ(lstat(path.c_str(), &status) == 0, c.remains);
    }
    EXPECT_EQ(dir.read("target.eqn"), "F 1 A\n");
}

TEST(Delete, FileInADirectoryTheUserMayNotChangeStays)
{
    TempDir dir;
    mkdir((dir / "locked").c_str(), 0755);
    // The file may be written by everyone, so its own mode cannot be the reason for the refusal.
    // Removing a name changes the directory, and that loses its write permission only after the
    // file is in place.
    dir.write("locked/f.eqn", "F 1 A\n", 0666);
    chmod((dir / "locked").c_str(), 0555);
    const std::string rc =
        runUnprivileged([&] { return std::to_string(DosDelete((dir / "locked/f.eqn").c_str())); });
    EXPECT_EQ(rc, std::to_string(ERROR_ACCESS_DENIED));
    EXPECT_EQ(dir.read("locked/f.eqn"), "F 1 A\n");
}

}  // namespace
