#include "profile/profilefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "os/fileservices.h"
#include "os/filewrite.h"
#include "profile/profileerror.h"
#include "profile/profileformat.h"

namespace profile {
namespace {

// A profile made new is private to its owner; a replaced one keeps its mode.
constexpr mode_t newProfileMode = 0600;
constexpr int damagedNameLimit = 1000;
// The coarsest clock a file system keeps modification times with: a file
// changed less than this before it was read could change again without a
// new time.
constexpr long long coarsestTimeNs = 2'000'000'000;

[[noreturn]] void fail(const std::string& what, const std::string& path, int error)
{
    throw ProfileError(what + " " + path + ": " + std::strerror(error));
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

long long nanoseconds(const timespec& time)
{
    return static_cast<long long>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

long long nowNs()
{
    timespec now;
    ::clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

// Which file a read found, and in what state.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modifiedNs = 0;

    explicit FileIdentity(const struct stat& status)
        : device(status.st_dev),
          inode(status.st_ino),
          size(status.st_size),
          modifiedNs(nanoseconds(status.st_mtim))
    {
    }
    bool operator==(const FileIdentity&) const = default;
};

// The last contents read from (or written to) each path.
struct CachedFile {
    FileIdentity identity;
    FileState state;
    std::shared_ptr<const ProfileData> data;
    // Kept while the file is too recent for its time to tell a later change:
    // then the bytes decide.
    std::shared_ptr<const std::string> recentText;
    bool recent;
};

std::mutex cacheLock;
std::map<std::string, CachedFile> cache;

const std::shared_ptr<const ProfileData>& emptyProfile()
{
    static const std::shared_ptr<const ProfileData> empty = std::make_shared<ProfileData>();
    return empty;
}

// Whether a file of this identity, read (or written) at the time readNs,
// may change later without a change of its identity.
bool isRecent(const FileIdentity& identity, long long readNs)
{
    return identity.modifiedNs > readNs - coarsestTimeNs;
}

void remember(const std::string& path, const FileIdentity& identity, FileState state,
              std::shared_ptr<const ProfileData> data, std::string text, long long readNs)
{
    bool recent = isRecent(identity, readNs);
    std::lock_guard lock(cacheLock);
    auto kept = recent ? std::make_shared<const std::string>(std::move(text)) : nullptr;
    cache.insert_or_assign(path, CachedFile{identity, state, std::move(data), kept, recent});
}

void forget(const std::string& path)
{
    std::lock_guard lock(cacheLock);
    cache.erase(path);
}

// Reads the whole file; false with errno set when a read fails.
bool readAll(int fd, std::string& text)
{
    char buffer[65536];
    for (;;) {
        ssize_t got = ::read(fd, buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (got == 0)
            return true;
        text.append(buffer, std::size_t(got));
    }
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

// Writes the text in place of the file at path (or of the file its links
// lead to) through the system's replacement of a file, and remembers it as
// the profile's contents. A new profile is private to its owner; a damaged
// one is kept aside just before the new one takes its place.
void replaceFile(const std::string& path, std::string text, bool damaged,
                 std::shared_ptr<const ProfileData> data)
{
    std::string resolved;
    if (const int linkError = resolveWriteTarget(path.c_str(), resolved); linkError != 0)
        fail("Cannot follow the link of the profile", path, linkError);
    std::filesystem::path target(resolved);
    std::string directory = target.has_parent_path() ? target.parent_path().string() : ".";
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error)
        fail("Cannot create the directory of the profile", path, error.value());

    FileReplacement how;
    how.newFileMode = newProfileMode;
    how.maskNewFileMode = false;
    struct stat written;
    how.beforeRename = [&](int fd, const std::string& file) {
        if (::fstat(fd, &written) != 0)
            return errno;
        if (damaged)
            keepAside(file);
        return 0;
    };
    const long long writtenNs = nowNs();
    if (const int failure = replaceFileContents(path.c_str(), text, how); failure != 0) {
        if (failure == EACCES && isReadOnlyFile(resolved.c_str()))
            fail("Cannot write the read-only profile", path, EACCES);
        fail("Cannot write the profile", path, failure == notRegularFileError ? EINVAL : failure);
    }
    remember(path, FileIdentity(written), FileState::valid, std::move(data), std::move(text),
             writtenNs);
}

}  // namespace

FileContents readProfileFile(const std::string& path)
{
    FileContents contents;
    contents.data = emptyProfile();
    if (path.empty())
        return contents;

    const long long readNs = nowNs();
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT && errno != ENOTDIR) {
            contents.state = FileState::unreadable;
            contents.error = errno;
        }
        forget(path);
        return contents;
    }
    FileDescriptor file(fd);
    struct stat status;
    if (::fstat(file.get(), &status) != 0) {
        contents.state = FileState::unreadable;
        contents.error = errno;
        forget(path);
        return contents;
    }
    const FileIdentity identity(status);

    std::shared_ptr<const std::string> cachedText;
    {
        std::lock_guard lock(cacheLock);
        auto found = cache.find(path);
        if (found != cache.end() && found->second.identity == identity) {
            CachedFile& cached = found->second;
            if (!cached.recent) {
                contents.state = cached.state;
                contents.data = cached.data;
                return contents;
            }
            cachedText = cached.recentText;
            contents.state = cached.state;
            contents.data = cached.data;
        }
    }

    std::string text;
    text.reserve(std::size_t(status.st_size));
    if (!readAll(file.get(), text)) {
        contents.state = FileState::unreadable;
        contents.error = errno;
        contents.data = emptyProfile();
        forget(path);
        return contents;
    }
    if (cachedText && text == *cachedText) {
        remember(path, identity, contents.state, contents.data, std::move(text), readNs);
        return contents;
    }

    std::optional<ProfileData> data = parseProfile(text);
    if (data) {
        contents.state = FileState::valid;
        contents.data = std::make_shared<const ProfileData>(std::move(*data));
    } else {
        contents.state = FileState::damaged;
        contents.data = emptyProfile();
    }
    remember(path, identity, contents.state, contents.data, std::move(text), readNs);
    return contents;
}

void changeProfileFile(const std::string& path, const std::function<bool(ProfileData&)>& change)
{
    if (path.empty()) {
        throw ProfileError("No place for the profile: neither its variable nor HOME is set");
    }
    FileContents current = readProfileFile(path);
    if (current.state == FileState::unreadable) {
        fail("Cannot read the profile", path, current.error);
    }
    auto changed = std::make_shared<ProfileData>(*current.data);
    if (!change(*changed))
        return;
    std::string text = formatProfile(*changed);
    replaceFile(path, std::move(text), current.state == FileState::damaged, std::move(changed));
}

}  // namespace profile
