/*
 * Replaces a file by completing a temporary beside it and renaming that over the target.
 * replaceFileContents resolves links, checks the old file, sets the temporary's attributes, writes
 * and flushes it, runs the caller's hook, then closes, renames and syncs the directory; until the
 * rename succeeds, the Temporary object's destructor removes the unfinished file.
 * removeLeftoverTemporaries finds what an ended process left by taking apart the names
 * temporaryName builds, so the two must change together.
 */
#include "os/filewrite.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>
#include <unordered_set>

#include "os/fileservices.h"
#include "os/programname.h"

namespace {

// As many links as the system itself follows in one path.
constexpr int linkLimit = 40;
// A file's name is shortened to this in its temporary's, so that the whole
// stays a legal name.
constexpr std::size_t temporaryBaseLimit = 200;

ReplacementFault replacementFault = nullptr;

// Keeps the temporary on the target's file system, since rename cannot cross to another. "a" gives
// ".", "/a" gives "/" and "/d/a" gives "/d".
std::string directoryOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(const std::string& path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// What stands between a file's name and the process id in the name of its
// temporary: the program's name between a dot and a dash.
std::string temporaryMarker()
{
    return "." + programName() + "-";
}

std::string temporaryName(const std::string& directory, const std::string& base)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    // The bounds are inclusive and sizeof counts the NUL: 63 - 2 = 61, the index of the last of 62
    // characters.
    std::uniform_int_distribution<int> pick(0, int(sizeof letters) - 2);
    std::string name = directory + "/." + base.substr(0, temporaryBaseLimit);
    name += temporaryMarker();
    name += std::to_string(getpid()) + "-";
    // removeLeftoverTemporaries accepts exactly six characters here.
    for (int i = 0; i < 6; ++i)
        name += letters[pick(random)];
    return name;
}

// The temporary file of one replacement: removed unless it was renamed.
class Temporary {
public:
    // A copy would close the descriptor and unlink the name a second time.
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    Temporary() = default;
    ~Temporary()
    {
        if (fd >= 0)
            close(fd);
        if (!name.empty())
            unlink(name.c_str());
    }
    // Closes now, so that a failing close is seen.
    int closeNow()
    {
        const int result = close(fd);
        // Forgotten even when close fails, so that the destructor cannot close a number the system
        // may have given out again.
        fd = -1;
        return result;
    }

    std::string name;
    int fd = -1;
};

int createTemporary(const std::string& target, const FileReplacement& how, Temporary& temporary)
{
    const std::string directory = directoryOf(target);
    // With the mask on, open applies it: 0666 under 022 gives 0644. Otherwise the file starts
    // private and replaceFileContents sets the exact bits by fchmod, which ignores the mask.
    const mode_t mode = how.maskNewFileMode ? how.newFileMode : 0600;
    for (int attempt = 0;; ++attempt) {
        temporary.name = temporaryName(directory, baseNameOf(target));
        // O_EXCL refuses a name already present, even a symbolic link, so nothing existing is
        // opened or truncated.
        temporary.fd = open(temporary.name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (temporary.fd >= 0)
            return 0;
        const int error = errno;
        // The destructor must not unlink a file this object did not create.
        temporary.name.clear();
        if (error != EEXIST || attempt == 100)
            return error;
    }
}

// The owner first: a change of owner may clear the set-id bits that the mode
// then gives back. Only root may give a file away, and a user only to a
// group of his own; otherwise the file becomes the user's, as a file he
// writes anew would.
int takeOverAttributes(int fd, const struct stat& old)
{
    if (old.st_uid != geteuid() || old.st_gid != getegid())
        (void)fchown(fd, old.st_uid, old.st_gid);
    // 07777 keeps the permission, set-id and sticky bits and drops the file type: 0100644 becomes
    // 0644.
    return fchmod(fd, old.st_mode & 07777) != 0 ? errno : 0;
}

int writeTemporary(int fd, const std::string& target, std::string_view bytes)
{
    if (replacementFault)
        if (const int error = replacementFault(target.c_str()); error != 0)
            return error;
    // Flushed before the rename, or a crash could leave the target's name on a file whose bytes
    // never reached the disk.
    if (!writeAll(fd, bytes) || fsync(fd) != 0)
        return errno;
    return 0;
}

bool processEnded(long pid)
{
    // Signal 0 only tests for the process. EPERM means it exists under another user, so ESRCH
    // alone counts as ended; zero and negative ids would address process groups.
    return pid > 0 && pid != long(getpid()) && kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

}  // namespace

int replaceFileContents(const char* path, std::string_view bytes, const FileReplacement& how)
{
    std::string target;
    if (const int error = resolveWriteTarget(path, target); error != 0)
        return error;

    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return errno;
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return EISDIR;
        if (!S_ISREG(old.st_mode))
            return notRegularFileError;
        if (isReadOnlyFile(target.c_str()))
            return EACCES;
    }

    Temporary temporary;
    if (const int error = createTemporary(target, how, temporary); error != 0)
        return error;
    int error =
        exists ? takeOverAttributes(temporary.fd, old)
               : (how.maskNewFileMode || fchmod(temporary.fd, how.newFileMode) == 0 ? 0 : errno);
    if (error == 0)
        error = writeTemporary(temporary.fd, target, bytes);
    if (error == 0 && how.beforeRename)
        error = how.beforeRename(temporary.fd, target);
    if (error != 0)
        return error;
    // Some file systems report a failed write only at close, while the old file is still in place.
    if (temporary.closeNow() != 0)
        return errno;
    if (rename(temporary.name.c_str(), target.c_str()) != 0)
        return errno;
    // The temporary's name is gone now; an empty one leaves the destructor nothing to unlink.
    temporary.name.clear();
    syncDirectory(directoryOf(target));
    return 0;
}

void removeLeftoverTemporaries(const std::string& directory,
                               const std::vector<std::string>& fileNames)
{
    std::unordered_set<std::string> names;
    for (const std::string& name : fileNames)
        names.insert(name.substr(0, temporaryBaseLimit));
    DIR* stream = opendir(directory.c_str());
    if (stream == nullptr)
        return;
    const std::string mark = temporaryMarker();
    while (const dirent* entry = readdir(stream)) {
        const std::string_view name = entry->d_name;
        // The last marker counts, as the file's own name may contain one. With the marker
        // ".prog-", ".x.eqn.prog-123-aB3xY9" has it at 6, giving the name "x.eqn" and the rest
        // "123-aB3xY9".
        const std::size_t marker = name.rfind(mark);
        if (name.size() < 2 || name[0] != '.' || marker == std::string_view::npos || marker < 2)
            continue;
        if (!names.count(std::string(name.substr(1, marker - 1))))
            continue;
        const std::string rest(name.substr(marker + mark.size()));
        char* end = nullptr;
        const long pid = std::strtol(rest.c_str(), &end, 10);
        if (end == rest.c_str() || *end != '-' || std::string_view(end + 1).size() != 6)
            continue;
        if (processEnded(pid))
            unlinkat(dirfd(stream), entry->d_name, 0);
    }
    closedir(stream);
}

void setReplacementFault(ReplacementFault fault)
{
    replacementFault = fault;
}

int resolveWriteTarget(const char* path, std::string& target)
{
    target = path;
    for (int hop = 0; hop <= linkLimit; ++hop) {
        struct stat status;
        // A name that does not exist yet is a valid target: a new file, or the end of a dangling
        // link.
        if (lstat(target.c_str(), &status) != 0)
            return errno == ENOENT ? 0 : errno;
        if (!S_ISLNK(status.st_mode))
            return 0;
        // Some file systems report size 0 for a link, hence 255. The spare byte reveals
        // truncation: a result that fills the buffer may be cut short.
        std::string link(std::size_t(status.st_size > 0 ? status.st_size : 255) + 1, '\0');
        const ssize_t length = readlink(target.c_str(), link.data(), link.size());
        if (length < 0)
            return errno;
        if (std::size_t(length) >= link.size())
            return ENAMETOOLONG;
        link.resize(std::size_t(length));
        // A relative link counts from its own directory: "/d/a" pointing to "b" leads to "/d/b".
        target = link.front() == '/' ? link : directoryOf(target) + "/" + link;
    }
    return ELOOP;
}

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than offered; the next round continues with the remainder.
        bytes.remove_prefix(std::size_t(n));
    }
    return true;
}

void syncDirectory(const std::string& directory)
{
    const int fd = open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        (void)fsync(fd);
        close(fd);
    }
}
