// The temporary directories the tests of this process made. A check run in
// a child process of its own ends that process with _Exit, before the
// destructors of the fixture that made its directories run; it removes on
// the way out the directories it made itself, so that a test run leaves
// nothing behind in the temporary directory.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace temporaries {

struct Made {
    pid_t process;
    std::string path;
};

inline std::vector<Made>& made()
{
    static std::vector<Made> directories;
    return directories;
}

// A fresh directory NAME-XXXXXX under $TMPDIR, or /tmp when it is not set.
inline std::string make(const char* name)
{
    const char* base = std::getenv("TMPDIR");
    std::string pattern =
        std::string(base != nullptr && *base ? base : "/tmp") + "/" + name + "-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot make a temporary directory");
    made().push_back({getpid(), pattern});
    return pattern;
}

// Removes the directory with everything in it, also where a test took away
// its permissions.
inline void remove(const std::string& path)
{
    std::error_code ignored;
    chmod(path.c_str(), 0755);
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             path, std::filesystem::directory_options::skip_permission_denied, ignored)) {
        if (entry.is_directory(ignored) && !entry.is_symlink(ignored))
            chmod(entry.path().c_str(), 0755);
    }
    std::filesystem::remove_all(path, ignored);
    std::erase_if(made(), [&](const Made& each) { return each.path == path; });
}

// Removes the directories this very process made. A forked child shares
// its parent's list, but not its parent's directories, which stay.
inline void removeOwn()
{
    const pid_t self = getpid();
    std::vector<std::string> own;
    for (const Made& each : made())
        if (each.process == self)
            own.push_back(each.path);
    for (const std::string& path : own)
        remove(path);
}

// Ends a child process that runs a check of its own with the code.
[[noreturn]] inline void exitChild(int code)
{
    removeOwn();
    std::_Exit(code);
}

}  // namespace temporaries
