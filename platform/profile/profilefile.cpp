/*
 * Loads a profile file into memory and replaces it through a temporary file. A change reads the
 * current contents, hands them to the callback, and goes on to replaceFile only when the callback
 * reports a change. There the new text is written and flushed first, a damaged original is moved
 * aside next, and the rename into place comes last. Reading records its errors in FileContents,
 * while the replacing steps throw through fail.
 */
#include "profile/profilefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "profile/profileformat.h"
#include "ui/iexception.h"

namespace profile {
namespace {

// A profile made new is private to its owner; a replaced one keeps its mode.
constexpr mode_t newProfileMode = 0600;
constexpr int damagedNameLimit = 1000;

// The error number is a parameter because cleanup and string building on the way here may change
// errno.
[[noreturn]] void fail(const std::string& what, const std::string& path, int error)
{
    throw IAccessError(what + " " + path + ": " + std::strerror(error));
}

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor()
    {
        // A negative descriptor comes from a failed mkostemp or from close(), so nothing is closed
        // twice.
        if (fd_ >= 0)
            ::close(fd_);
    }
    int get() const { return fd_; }
    // Closes now, so that a failing close can be reported.
    int close()
    {
        int result = ::close(fd_);
        fd_ = -1;
        return result;
    }

private:
    int fd_;
};

bool writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        // write may take fewer bytes than offered: if 4096 of 10000 go out, the next round offers
        // the remaining 5904.
        bytes.remove_prefix(std::size_t(written));
    }
    return true;
}

// Renames the damaged file to the first free name of "<name>.damaged",
// "<name>.damaged.1", ... without replacing an earlier one.
void keepAside(const std::string& path)
{
    for (int n = 0; n < damagedNameLimit; ++n) {
        // n = 0 gives ".damaged", n = 1 gives ".damaged.1", and the last try is ".damaged.999".
        std::string aside = path + ".damaged" + (n == 0 ? "" : "." + std::to_string(n));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            return;
        }
        if (errno == EEXIST)
            continue;
        if (errno != EINVAL && errno != ENOSYS) {
            fail("Cannot keep the damaged profile aside:", path, errno);
        }
        // A file system that cannot refuse to replace: test first.
        struct stat status;
        // lstat does not follow links, so a symbolic link whose target is gone still counts as a
        // taken name.
        if (::lstat(aside.c_str(), &status) == 0)
            continue;
        if (std::rename(path.c_str(), aside.c_str()) == 0)
            return;
        fail("Cannot keep the damaged profile aside:", path, errno);
    }
    fail("Cannot keep the damaged profile aside:", path, EEXIST);
}

void syncDirectory(const std::string& directory)
{
    // Makes the rename itself durable; a file system that cannot sync a
    // directory still holds either the old or the new file.
    int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

void replaceFile(const std::string& path, const std::string& text, bool damaged)
{
    std::filesystem::path target(path);
    std::string directory = target.has_parent_path() ? target.parent_path().string() : ".";
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error)
        fail("Cannot create the directory of the profile", path, error.value());

    mode_t mode = newProfileMode;
    struct stat status;
    // The mask drops the file type bits: 0100640 becomes 0640.
    if (::stat(path.c_str(), &status) == 0)
        mode = status.st_mode & 07777;

    std::vector<char> name(path.begin(), path.end());
    const char suffix[] = ".XXXXXX";
    // sizeof suffix counts the closing NUL, which mkostemp needs, and the buffer must be writable
    // because the six X are overwritten in place. Extending path itself puts the temporary file in
    // the same directory as the profile.
    name.insert(name.end(), suffix, suffix + sizeof suffix);
    FileDescriptor temporary(::mkostemp(name.data(), O_CLOEXEC));
    if (temporary.get() < 0)
        fail("Cannot write the profile", path, errno);
    std::string temporaryPath(name.data());

    // errno is passed as an argument, so it is read before unlink can overwrite it. fail then
    // throws, and the destructor of temporary closes a descriptor that is still open.
    auto abandon = [&](int errorNumber) {
        ::unlink(temporaryPath.c_str());
        fail("Cannot write the profile", path, errorNumber);
    };
    if (!writeAll(temporary.get(), text))
        abandon(errno);
    if (::fchmod(temporary.get(), mode) != 0)
        abandon(errno);
    // Without this flush before the rename, a crash could leave the profile's name on a file whose
    // contents never reached the disk.
    if (::fsync(temporary.get()) != 0)
        abandon(errno);
    if (temporary.close() != 0)
        abandon(errno);

    // Done only once the new text is complete, so a full disk is reported while the damaged file
    // still has its own name.
    if (damaged) {
        try {
            keepAside(path);
        } catch (...) {
            ::unlink(temporaryPath.c_str());
            throw;
        }
    }
    if (std::rename(temporaryPath.c_str(), path.c_str()) != 0)
        abandon(errno);
    syncDirectory(directory);
}

}  // namespace

FileContents readProfileFile(const std::string& path)
{
    FileContents contents;
    if (path.empty())
        return contents;

    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            contents.state = FileState::unreadable;
            contents.error = errno;
        }
        return contents;
    }
    FileDescriptor file(fd);
    std::string text;
    char buffer[8192];
    for (;;) {
        // Opening a directory for reading succeeds, so a directory at this path shows up only
        // here, as EISDIR.
        ssize_t got = ::read(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            contents.state = FileState::unreadable;
            contents.error = errno;
            return contents;
        }
        if (got == 0)
            break;
        text.append(buffer, std::size_t(got));
    }

    std::optional<ProfileData> data = parseProfile(text);
    if (!data) {
        contents.state = FileState::damaged;
        return contents;
    }
    contents.state = FileState::valid;
    contents.data = std::move(*data);
    return contents;
}

void changeProfileFile(const std::string& path, const std::function<bool(ProfileData&)>& change)
{
    if (path.empty()) {
        throw IAccessError("No place for the profile: neither its variable nor HOME is set");
    }
    FileContents current = readProfileFile(path);
    if (current.state == FileState::unreadable) {
        fail("Cannot read the profile", path, current.error);
    }
    // A missing or damaged file reaches the callback as an empty profile; if it returns false,
    // even a damaged file keeps its name.
    if (!change(current.data))
        return;
    replaceFile(path, formatProfile(current.data), current.state == FileState::damaged);
}

}  // namespace profile
