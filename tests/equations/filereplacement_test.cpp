// Replacing a file through a temporary file: the new contents, the old
// permission bits, links written through, and old files left whole by every
// failure.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "filereplacement.h"
#include "os/filewrite.h"
#include "os/programname.h"
#include "tempdir.h"
#include "unprivileged.h"

namespace {

const std::string oldBytes = "OLD 1 A\r\nKEEP 2 A+B\n";
// Written as they stand: a byte above 127 and a NUL too.
const std::string newBytes(
    "NEW 1 \xFB"
    "A\n\0Z\n",
    12);

// The names in a directory, sorted: a temporary file left behind shows here.
std::vector<std::string> listing(const std::string& directory)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

struct stat statusOf(const std::string& path)
{
    struct stat status {};
    lstat(path.c_str(), &status);
    return status;
}

class ModeMask {
public:
    explicit ModeMask(mode_t mask) : saved_(umask(mask)) {}
    ~ModeMask() { umask(saved_); }

private:
    mode_t saved_;
};

TEST(FileReplacement, NewContentsInANewFileWithTheOldPermissions)
{
    const mode_t modes[] = {0600, 0640, 0666, 0755, 0604};
    for (const mode_t mode : modes) {
        SCOPED_TRACE(mode);
        TempDir dir;
        const std::string file = dir.write("f.eqn", oldBytes, mode);
        const ino_t oldInode = statusOf(file).st_ino;
        EXPECT_EQ(replaceFile(file.c_str(), newBytes), "");
        EXPECT_EQ(dir.read("f.eqn"), newBytes);
        const struct stat status = statusOf(file);
        EXPECT_EQ(status.st_mode & 07777, mode);
        EXPECT_NE(status.st_ino, oldInode) << "written beside, not over the old file";
        EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"f.eqn"});
    }
}

TEST(FileReplacement, MissingFileIsCreatedAsAnyNewFile)
{
    const mode_t masks[] = {022, 077, 0};
    for (const mode_t mask : masks) {
        SCOPED_TRACE(mask);
        ModeMask modeMask(mask);
        TempDir dir;
        const std::string file = dir / "user.eqn";
        EXPECT_EQ(replaceFile(file.c_str(), newBytes), "");
        EXPECT_EQ(dir.read("user.eqn"), newBytes);
        EXPECT_EQ(statusOf(file).st_mode & 07777, 0666 & ~mask);
        EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"user.eqn"});
    }

    // A relative name refers to the current directory.
    TempDir dir;
    char saved[4096];
    ASSERT_NE(getcwd(saved, sizeof saved), nullptr);
    ASSERT_EQ(chdir(dir.path().c_str()), 0);
    const std::string reason = replaceFile("user.eqn", newBytes);
    ASSERT_EQ(chdir(saved), 0);
    EXPECT_EQ(reason, "");
    EXPECT_EQ(dir.read("user.eqn"), newBytes);

    EXPECT_EQ(replaceFile((dir / "empty.eqn").c_str(), ""), "");
    EXPECT_EQ(dir.read("empty.eqn"), "");
}

// A link stays a link; the file it names gets the new contents and keeps
// its permission bits, and the temporary file is made beside that file.
TEST(FileReplacement, SymbolicLinksAreWrittenThrough)
{
    struct Case {
        const char* label;
        const char* written;
        const char* target;
        bool targetExisted;
    };
    const Case cases[] = {
        {"link", "link.eqn", "real/target.eqn", true},
        {"link to a link", "chain.eqn", "real/target.eqn", true},
        {"absolute link", "absolute.eqn", "real/target.eqn", true},
        {"link to nothing yet", "dangling.eqn", "real/created.eqn", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        mkdir((dir / "real").c_str(), 0755);
        dir.write("real/target.eqn", oldBytes, 0640);
        symlink("real/target.eqn", (dir / "link.eqn").c_str());
        symlink("link.eqn", (dir / "chain.eqn").c_str());
        symlink((dir / "real/target.eqn").c_str(), (dir / "absolute.eqn").c_str());
        symlink("real/created.eqn", (dir / "dangling.eqn").c_str());
        const std::vector<std::string> links = listing(dir.path());

        EXPECT_EQ(replaceFile((dir / c.written).c_str(), newBytes), "");
        EXPECT_TRUE(S_ISLNK(statusOf(dir / c.written).st_mode));
        EXPECT_EQ(dir.read(c.target), newBytes);
        if (c.targetExisted) {
            EXPECT_EQ(statusOf(dir / c.target).st_mode & 07777, 0640u);
        }
        EXPECT_EQ(listing(dir.path()), links);
        EXPECT_EQ(listing(dir / "real").size(), c.targetExisted ? 1u : 2u);
    }
}

// What the user may not replace, or cannot, stays as it was, with no
// temporary file beside it, and the reason comes back.
TEST(FileReplacement, RefusedFilesStayWhole)
{
    struct Case {
        const char* label;
        const char* written;
        const char* reason;
    };
    const Case cases[] = {
        {"no write permission bit (also for root)", "ro.eqn", "Permission denied"},
        {"a directory", "d.eqn", "Is a directory"},
        {"a pipe", "p.eqn", "Not a regular file"},
        {"a link to a read-only file", "rolink.eqn", "Permission denied"},
        {"links in a circle", "loop.eqn", "Too many levels of symbolic links"},
        {"a directory that does not exist", "nodir/x.eqn", "No such file or directory"},
        {"a file taken for a directory", "ro.eqn/x.eqn", "Not a directory"},
    };
    TempDir dir;
    dir.write("ro.eqn", oldBytes, 0444);
    mkdir((dir / "d.eqn").c_str(), 0755);
    mkfifo((dir / "p.eqn").c_str(), 0644);
    symlink("ro.eqn", (dir / "rolink.eqn").c_str());
    symlink("loop.eqn", (dir / "loop.eqn").c_str());
    const std::vector<std::string> before = listing(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(replaceFile((dir / c.written).c_str(), newBytes), c.reason);
        EXPECT_EQ(listing(dir.path()), before);
        EXPECT_EQ(dir.read("ro.eqn"), oldBytes);
        EXPECT_EQ(statusOf(dir / "ro.eqn").st_mode & 07777, 0444u);
    }
    EXPECT_TRUE(listing(dir / "d.eqn").empty());
}

// Permissions the system refuses: run as a user without privileges, so that
// they are refused also where the tests run as root.
TEST(FileReplacement, FilesTheUserMayNotWriteStayWhole)
{
    struct Case {
        const char* label;
        mode_t directoryMode;
        mode_t fileMode;
    };
    const Case cases[] = {
        // The file may be written, but no new file may be made beside it.
        {"directory the user may not write", 0555, 0666},
        // The directory may be written, but the file may not.
        {"file the user may not write", 0777, 0464},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        TempDir dir;
        mkdir((dir / "eq").c_str(), 0755);
        dir.write("eq/f.eqn", oldBytes, c.fileMode);
        chmod((dir / "eq").c_str(), c.directoryMode);
        const std::string reason =
            runUnprivileged([&] { return replaceFile((dir / "eq/f.eqn").c_str(), newBytes); });
        EXPECT_EQ(reason, "Permission denied");
        EXPECT_EQ(dir.read("eq/f.eqn"), oldBytes);
        EXPECT_EQ(listing(dir / "eq"), std::vector<std::string>{"f.eqn"});
    }
}

// A write that fails half-way (here the file-size limit of the process, as
// a full disk would) leaves the old file and no temporary one.
TEST(FileReplacement, FailedWriteLeavesTheOldFile)
{
    TempDir dir;
    mkdir((dir / "eq").c_str(), 0777);
    chmod((dir / "eq").c_str(), 0777);
    dir.write("eq/f.eqn", oldBytes, 0666);
    const std::string big(64 * 1024, 'x');
    const std::string reason = runUnprivileged([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return std::string("no limit");
        return replaceFile((dir / "eq/f.eqn").c_str(), big);
    });
    EXPECT_EQ(reason, "File too large");
    EXPECT_EQ(dir.read("eq/f.eqn"), oldBytes);
    EXPECT_EQ(listing(dir / "eq"), std::vector<std::string>{"f.eqn"});
}

TEST(FileReplacement, OwnerIsKeptWhereTheUserMayGiveIt)
{
    if (!runningAsRoot())
        GTEST_SKIP() << "only root gives a file to another user";
    TempDir dir;
    const std::string file = dir.write("theirs.eqn", oldBytes, 0640);
    ASSERT_EQ(chown(file.c_str(), unprivilegedId, unprivilegedId), 0);
    EXPECT_EQ(replaceFile(file.c_str(), newBytes), "");
    const struct stat status = statusOf(file);
    EXPECT_EQ(status.st_uid, unprivilegedId);
    EXPECT_EQ(status.st_gid, unprivilegedId);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    EXPECT_EQ(dir.read("theirs.eqn"), newBytes);
}

}  // namespace

// A replacement whose write fails as a full disk would leaves the old file
// and no temporary.
TEST(FileReplacement, AFailingDiskLeavesTheOldFile)
{
    TempDir dir;
    const std::string file = dir.write("f.eqn", oldBytes);
    setReplacementFault([](const char*) { return ENOSPC; });
    const std::string reason = replaceFile(file.c_str(), newBytes);
    setReplacementFault(nullptr);
    EXPECT_EQ(reason, "No space left on device");
    EXPECT_EQ(dir.read("f.eqn"), oldBytes);
    EXPECT_EQ(listing(dir.path()), std::vector<std::string>{"f.eqn"});
}

// The temporaries of replacements whose process ended are removed beside the
// files named; those of a running process and of other files stay.
TEST(FileReplacement, LeftoverTemporariesOfEndedProcessesGo)
{
    TempDir dir;
    const pid_t child = fork();
    if (child == 0)
        _exit(0);
    ASSERT_GT(child, 0);
    waitpid(child, nullptr, 0);
    const std::string ended = std::to_string(child), running = std::to_string(getppid());
    const std::vector<std::string> names = {
        ".f.eqn." + programName() + "-" + ended + "-abc123",    // goes
        ".f.eqn." + programName() + "-" + running + "-abc123",  // its process runs
        ".g.eqn." + programName() + "-" + ended + "-abc123",    // another file's
        ".f.eqn." + programName() + "-" + ended + "-abc",       // not a temporary's name
        ".f.eqn.6idiRE",                                        // not ours
    };
    for (const std::string& name : names)
        dir.write(name, "half");
    removeLeftoverTemporaries(dir.path(), {"f.eqn"});
    std::vector<std::string> left(names.begin() + 1, names.end());
    std::sort(left.begin(), left.end());
    EXPECT_EQ(listing(dir.path()), left);
}
