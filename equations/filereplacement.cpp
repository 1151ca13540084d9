// The temporary-file-and-rename replacement of a file.
#include "filereplacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <system_error>

#include "os/fileservices.h"
#include "os/filewrite.h"

namespace {

std::string reason(int error)
{
    return std::generic_category().message(error);
}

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

// A temporary name beside the file that the search for equation files never
// matches: a dot, the file's name and a dot with six random letters or
// digits. The file's name is shortened so that the whole stays a legal name.
std::string temporaryName(const std::string& directory, const std::string& base)
{
    static const char letters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    static std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, int(sizeof letters) - 2);
    std::string name = directory + "/." + base.substr(0, 200) + ".";
    for (int i = 0; i < 6; ++i)
        name += letters[pick(random)];
    return name;
}

}  // namespace

std::string replaceFile(const char* path, std::string_view bytes)
{
    std::string target;
    if (const int error = resolveWriteTarget(path, target); error != 0)
        return reason(error);

    struct stat old;
    const bool exists = stat(target.c_str(), &old) == 0;
    if (!exists && errno != ENOENT)
        return reason(errno);
    if (exists) {
        if (S_ISDIR(old.st_mode))
            return reason(EISDIR);
        if (!S_ISREG(old.st_mode))
            return "Not a regular file";
        if (isReadOnlyFile(target.c_str()))
            return reason(EACCES);
    }

    const std::string directory = directoryOf(target);
    std::string temporary;
    int fd = -1;
    // A new file gets 0666 less the user's mask, as any file the user makes.
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = temporaryName(directory, baseNameOf(target));
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100))
            return reason(errno);
    }
    auto fail = [&](int error) {
        if (fd >= 0)
            close(fd);
        unlink(temporary.c_str());
        return reason(error);
    };

    if (exists) {
        // The owner first: a change of owner may clear the set-id bits that
        // the mode then gives back. Only root may give a file away, and a
        // user only to a group of his own; otherwise the file becomes the
        // user's, as a file he writes anew would.
        if (old.st_uid != geteuid() || old.st_gid != getegid())
            (void)fchown(fd, old.st_uid, old.st_gid);
        if (fchmod(fd, old.st_mode & 07777) != 0)
            return fail(errno);
    }
    if (!writeAll(fd, bytes) || fsync(fd) != 0)
        return fail(errno);
    const int closed = close(fd);
    fd = -1;
    if (closed != 0)
        return fail(errno);
    if (rename(temporary.c_str(), target.c_str()) != 0)
        return fail(errno);

    syncDirectory(directory);
    return "";
}
