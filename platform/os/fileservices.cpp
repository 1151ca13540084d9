// The directory search, full path names and file deletion on POSIX.
#include "os/fileservices.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct FoundFile {
    std::string name;
    unsigned long size;
    unsigned long attributes;
};

// A search takes the directory's matching entries at its start; the handle
// then hands them out one by one.
struct Search {
    std::vector<FoundFile> files;
    std::size_t next = 0;
};

// The open searches by handle. Every service runs on the user-interface
// thread, so the table needs no lock.
std::map<HDIR, Search>& searches()
{
    static std::map<HDIR, Search> table;
    return table;
}

HDIR nextHandle = HDIR_SYSTEM + 1;

unsigned char foldCase(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

// "*" matches any run of bytes, "?" one byte; letters A to Z match without
// regard to case. When a later part fails after a "*", the "*" takes one byte
// more and the rest is tried again, which never needs more than one earlier
// "*" to be reconsidered.
bool matchesPattern(std::string_view pattern, std::string_view name)
{
    std::size_t p = 0, n = 0;
    std::size_t starAt = std::string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starAt = p++;
            starName = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || foldCase(static_cast<unsigned char>(pattern[p])) ==
                                             foldCase(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starAt != std::string_view::npos) {
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*')
        ++p;
    return p == pattern.size();
}

// The same test as isReadOnlyFile, for an entry of an open directory.
bool isReadOnlyEntry(int directory, const char* name, const struct stat& status)
{
    return (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 ||
           faccessat(directory, name, W_OK, AT_EACCESS) != 0;
}

APIRET errorOfDirectory(int error)
{
    return error == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
}

// Reads the matching regular files of a directory, in the byte order of
// their names.
APIRET collectFiles(const std::string& directory, std::string_view pattern,
                    std::vector<FoundFile>& files)
{
    DIR* stream = opendir(directory.c_str());
    if (stream == nullptr)
        return errorOfDirectory(errno);
    const int fd = dirfd(stream);
    while (const dirent* entry = readdir(stream)) {
        const char* name = entry->d_name;
        if (!matchesPattern(pattern, name))
            continue;
        struct stat status;
        // Follows a symbolic link: a link to a regular file is found with the
        // target's attributes, a link to anything else or to nothing is not.
        if (fstatat(fd, name, &status, 0) != 0 || !S_ISREG(status.st_mode))
            continue;
        const unsigned long size =
            status.st_size < 0 ? 0 : static_cast<unsigned long>(status.st_size);
        files.push_back(
            {name, size, isReadOnlyEntry(fd, name, status) ? FILE_READONLY : FILE_NORMAL});
    }
    closedir(stream);
    std::sort(files.begin(), files.end(),
              [](const FoundFile& a, const FoundFile& b) { return a.name < b.name; });
    return NO_ERROR;
}

APIRET handOut(Search& search, void* findBuffer, unsigned long* count)
{
    if (search.next == search.files.size()) {
        *count = 0;
        return ERROR_NO_MORE_FILES;
    }
    const FoundFile& file = search.files[search.next++];
    FILEFINDBUF3 entry{};
    entry.oNextEntryOffset = 0;
    entry.cbFile = file.size;
    entry.attrFile = file.attributes;
    // A directory entry's name never exceeds 255 bytes.
    const std::size_t length = std::min<std::size_t>(file.name.size(), CCHMAXPATHCOMP - 1);
    entry.cchName = static_cast<unsigned char>(length);
    std::memcpy(entry.achName, file.name.data(), length);
    entry.achName[length] = '\0';
    std::memcpy(findBuffer, &entry, sizeof entry);
    *count = 1;
    return NO_ERROR;
}

// The absolute form of a path with ".", ".." and repeated "/" resolved by
// name, without a trailing "/" unless it is the root.
bool fullName(const char* path, std::string& result)
{
    std::string absolute;
    if (path[0] != '/') {
        char directory[PATH_MAX];
        if (getcwd(directory, sizeof directory) == nullptr)
            return false;
        absolute = directory;
        absolute += '/';
    }
    absolute += path;

    std::vector<std::string_view> parts;
    std::string_view rest = absolute;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    result.clear();
    for (std::string_view part : parts) {
        result += '/';
        result += part;
    }
    if (result.empty())
        result = "/";
    return true;
}

bool isDirectory(const std::string& path)
{
    struct stat status;
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::string parentOf(const std::string& full)
{
    const std::size_t slash = full.rfind('/');
    return slash == 0 || slash == std::string::npos ? std::string("/") : full.substr(0, slash);
}

}  // namespace

APIRET DosFindFirst(const char* fileSpec, HDIR* dir, unsigned long attributes, void* findBuffer,
                    unsigned long bufferSize, unsigned long* count, unsigned long infoLevel)
{
    constexpr unsigned long accepted = FILE_READONLY | FILE_HIDDEN | FILE_SYSTEM | FILE_ARCHIVED;
    if (fileSpec == nullptr || dir == nullptr || findBuffer == nullptr || count == nullptr ||
        *count == 0 || (attributes & ~accepted) != 0)
        return ERROR_INVALID_PARAMETER;
    if (infoLevel != FIL_STANDARD)
        return ERROR_INVALID_LEVEL;
    if (bufferSize < sizeof(FILEFINDBUF3))
        return ERROR_BUFFER_OVERFLOW;
    if (*dir != HDIR_CREATE && *dir != HDIR_SYSTEM && searches().count(*dir) == 0)
        return ERROR_INVALID_HANDLE;

    const std::string_view searched = fileSpec;
    const std::size_t slash = searched.rfind('/');
    std::string directory = ".";
    std::string_view pattern = searched;
    if (slash != std::string_view::npos) {
        directory = slash == 0 ? std::string("/") : std::string(searched.substr(0, slash));
        pattern = searched.substr(slash + 1);
    }

    Search search;
    const APIRET opened = collectFiles(directory, pattern, search.files);
    if (opened != NO_ERROR)
        return opened;

    if (*dir == HDIR_CREATE)
        *dir = nextHandle++;
    Search& stored = searches()[*dir] = std::move(search);
    return handOut(stored, findBuffer, count);
}

APIRET DosFindNext(HDIR dir, void* findBuffer, unsigned long bufferSize, unsigned long* count)
{
    const auto found = searches().find(dir);
    if (found == searches().end())
        return ERROR_INVALID_HANDLE;
    if (findBuffer == nullptr || count == nullptr || *count == 0)
        return ERROR_INVALID_PARAMETER;
    if (bufferSize < sizeof(FILEFINDBUF3))
        return ERROR_BUFFER_OVERFLOW;
    return handOut(found->second, findBuffer, count);
}

APIRET DosFindClose(HDIR dir)
{
    return searches().erase(dir) == 1 ? NO_ERROR : ERROR_INVALID_HANDLE;
}

APIRET DosQueryPathInfo(const char* path, unsigned long infoLevel, void* buffer,
                        unsigned long bufferSize)
{
    if (infoLevel != FIL_QUERYFULLNAME)
        return ERROR_INVALID_LEVEL;
    if (path == nullptr || buffer == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (path[0] == '\0')
        return ERROR_FILE_NOT_FOUND;
    std::string full;
    if (!fullName(path, full) || !isDirectory(parentOf(full)))
        return ERROR_PATH_NOT_FOUND;
    if (full.size() + 1 > bufferSize)
        return ERROR_BUFFER_OVERFLOW;
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    return NO_ERROR;
}

APIRET DosDelete(const char* path)
{
    if (path == nullptr)
        return ERROR_INVALID_PARAMETER;
    struct stat status;
    if (lstat(path, &status) != 0) {
        if (errno == ENOTDIR)
            return ERROR_PATH_NOT_FOUND;
        std::string full;
        if (errno == ENOENT && path[0] != '\0' && fullName(path, full) &&
            !isDirectory(parentOf(full)))
            return ERROR_PATH_NOT_FOUND;
        return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    }
    if (S_ISDIR(status.st_mode))
        return ERROR_ACCESS_DENIED;
    // A link is judged by the file it names; a link that names nothing
    // protects nothing.
    struct stat target;
    const bool resolves = !S_ISLNK(status.st_mode) || stat(path, &target) == 0;
    if (resolves && isReadOnlyFile(path))
        return ERROR_ACCESS_DENIED;
    if (unlink(path) != 0)
        return errno == ENOENT ? ERROR_FILE_NOT_FOUND : ERROR_ACCESS_DENIED;
    return NO_ERROR;
}

bool isReadOnlyFile(const char* path)
{
    struct stat status;
    if (path == nullptr || stat(path, &status) != 0)
        return true;
    return isReadOnlyEntry(AT_FDCWD, path, status);
}
