// Runs a piece of a test in a child process as a user without privileges, so
// that a permission the file system refuses is refused also when the tests
// run as root: a root process drops to the user and group "nobody" (65534)
// first; any other user runs the piece as itself. The piece's text result
// comes back to the parent.
#pragma once

#include <grp.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <string>

inline constexpr uid_t unprivilegedId = 65534;

// Whether the tests run as root, so that a directory or file made by them
// belongs to a user other than the one the child runs as.
inline bool runningAsRoot()
{
    return geteuid() == 0;
}

// The text piece returns, or a text starting with "child failed" when the
// child could not drop its privileges or did not end normally.
inline std::string runUnprivileged(const std::function<std::string()>& piece)
{
    int channel[2];
    if (pipe(channel) != 0)
        return "child failed: no pipe";
    const pid_t child = fork();
    if (child < 0) {
        close(channel[0]);
        close(channel[1]);
        return "child failed: no fork";
    }
    if (child == 0) {
        close(channel[0]);
        std::string result;
        if (geteuid() == 0 &&
            (setgroups(0, nullptr) != 0 ||
             setresgid(unprivilegedId, unprivilegedId, unprivilegedId) != 0 ||
             setresuid(unprivilegedId, unprivilegedId, unprivilegedId) != 0 || geteuid() == 0)) {
            result = "child failed: privileges kept";
        } else {
            result = piece();
        }
        std::size_t written = 0;
        while (written < result.size()) {
            const ssize_t n = write(channel[1], result.data() + written, result.size() - written);
            if (n <= 0)
                break;
            written += std::size_t(n);
        }
        close(channel[1]);
        _exit(0);
    }
    close(channel[1]);
    std::string result;
    char buffer[512];
    ssize_t n;
    while ((n = read(channel[0], buffer, sizeof buffer)) > 0)
        result.append(buffer, std::size_t(n));
    close(channel[0]);
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "child failed: ended abnormally";
    return result;
}
