// Start-up time and memory of the real program on an X display: from the
// fork of the process to the MapNotify of its main window "Vornic", and the
// resident set size one second later. Run through bench/startup.sh, which
// provides a virtual display:
//   startup_bench [VORNIC_EXECUTABLE [SOURCE_DIR [RUNS [PROFILE]]]]
// The program runs in SOURCE_DIR, where its help library is, with a user and
// system profile in a fresh temporary directory. PROFILE says what the user
// profile holds when a run starts (it is put back before every run, since the
// close rewrites it):
//   none          no profile at all: each run is a first start (the default)
//   ordinary      the window's settings, as a close writes them
//   keys          10 MiB: the window's settings and about 430,000 more keys
//   applications  10 MiB: about 580,000 applications before the window's
//                 settings
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double startupTargetMs = 150;
// A valid profile of 10 MiB still lets the window appear at once.
constexpr double largeProfileStartupTargetMs = 1500;
constexpr std::size_t largeProfileBytes = 10 << 20;
constexpr double memoryTargetMiB = 45;
// How long a run may wait for the window and for the end after the close;
// the environment's VORNIC_STARTUP_TIMEOUT (seconds) sets both, to time a
// program that takes longer.
auto mapTimeout = std::chrono::seconds(10);
auto closeTimeout = std::chrono::seconds(5);
constexpr auto settleTime = std::chrono::seconds(1);

struct Run {
    double startupMs;
    double residentMiB;
};

// A window can vanish between its MapNotify and our look at its name.
int ignoreXErrors(Display*, XErrorEvent*)
{
    return 0;
}

std::string windowName(Display* display, Window window)
{
    static const Atom netWmName = XInternAtom(display, "_NET_WM_NAME", False);
    static const Atom utf8 = XInternAtom(display, "UTF8_STRING", False);
    const std::pair<Atom, Atom> properties[] = {{netWmName, utf8},
                                                {XA_WM_NAME, Atom(AnyPropertyType)}};
    for (auto [property, type] : properties) {
        Atom actualType;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, 0, 256, False, type, &actualType, &format,
                               &count, &after, &data) == Success &&
            data) {
            std::string name(reinterpret_cast<char*>(data), count);
            XFree(data);
            if (format == 8 && !name.empty())
                return name;
        }
    }
    return {};
}

// Waits for the MapNotify of a child of the root window named "Vornic".
// Nothing when the program ends first (its wait status is then in ended) or
// the deadline passes.
std::optional<Window> waitForMainWindow(Display* display, pid_t child, Clock::time_point deadline,
                                        std::optional<int>& ended)
{
    const int fd = ConnectionNumber(display);
    while (Clock::now() < deadline) {
        while (XPending(display)) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && windowName(display, event.xmap.window) == "Vornic")
                return event.xmap.window;
        }
        if (int status; waitpid(child, &status, WNOHANG) == child) {
            ended = status;
            return std::nullopt;
        }
        pollfd wait{fd, POLLIN, 0};
        poll(&wait, 1, 20);
    }
    return std::nullopt;
}

// VmRSS of a process, in MiB; negative when it cannot be read.
double residentMiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atof(line.c_str() + 6) / 1024.0;
    }
    return -1;
}

// Closes the window the way a window manager does (WM_DELETE_WINDOW), which
// the program answers by saving its settings and exiting; kills it when it
// does not end in time. Returns the exit status, or -1 when it was killed.
int closeProgram(Display* display, Window window, pid_t child)
{
    XEvent message{};
    message.xclient.type = ClientMessage;
    message.xclient.window = window;
    message.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    message.xclient.format = 32;
    message.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    message.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &message);
    XFlush(display);
    const auto deadline = Clock::now() + closeTimeout;
    int status = 0;
    while (Clock::now() < deadline) {
        if (waitpid(child, &status, WNOHANG) == child)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
}

pid_t startProgram(const std::string& executable, const std::string& directory,
                   const std::string& log)
{
    pid_t child = fork();
    if (child != 0)
        return child;
    int out = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (out >= 0) {
        dup2(out, STDOUT_FILENO);
        dup2(out, STDERR_FILENO);
        close(out);
    }
    if (chdir(directory.c_str()) != 0)
        _exit(126);
    execl(executable.c_str(), executable.c_str(), static_cast<char*>(nullptr));
    _exit(127);
}

// The window's settings as a close writes them: "x" 200 and "y" 150 as four
// bytes, least significant first, and the layout.
const char windowSettings[] = "x=\\xC8\\x00\\x00\\x00\ny=\\x96\\x00\\x00\\x00\nview=sci\n";

// The user profile a run starts with; empty for none.
std::string profileText(const std::string& kind)
{
    std::string text = "# Vornic profile 1\n";
    char line[64];
    if (kind == "ordinary") {
        text += "[Vornpad]\n";
        text += windowSettings;
    } else if (kind == "keys") {
        // The keys come first, so that every look-up of the window's own
        // settings passes all of them.
        text += "[Vornpad]\n";
        for (int i = 0; text.size() < largeProfileBytes; ++i) {
            std::snprintf(line, sizeof line, "key%06d=value%010d\n", i, i);
            text += line;
        }
        text += windowSettings;
    } else if (kind == "applications") {
        for (int i = 0; text.size() < largeProfileBytes; ++i) {
            std::snprintf(line, sizeof line, "[app%06d]\nk=%d\n\n", i, i % 10);
            text += line;
        }
        text += "[Vornpad]\n";
        text += windowSettings;
    } else if (kind == "none") {
        return {};
    } else {
        std::fprintf(stderr, "unknown profile \"%s\": none, ordinary, keys or applications\n",
                     kind.c_str());
        std::exit(2);
    }
    return text;
}

struct Summary {
    double min, median, max;
};

Summary summarise(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    double median = n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {values.front(), median, values.back()};
}

void report(const char* what, const char* unit, const std::vector<double>& values, double target)
{
    Summary s = summarise(values);
    if (target <= 0) {
        std::printf("%s: min %.1f %s, median %.1f %s, max %.1f %s\n", what, s.min, unit, s.median,
                    unit, s.max, unit);
        return;
    }
    const char* verdict = s.median < target ? "met" : "NOT met";
    std::printf("%s: min %.1f %s, median %.1f %s, max %.1f %s; target < %.0f %s: %s by the median",
                what, s.min, unit, s.median, unit, s.max, unit, target, unit, verdict);
    if (s.median < target && s.max >= target)
        std::printf(" (the slowest run is over)");
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string executable = argc > 1 ? argv[1] : VORNIC_EXECUTABLE;
    const std::string sourceDir = argc > 2 ? argv[2] : VORNIC_SOURCE_DIR;
    const int runs = argc > 3 ? std::atoi(argv[3]) : 20;
    const std::string profileKind = argc > 4 ? argv[4] : "none";
    if (runs < 1) {
        std::fprintf(stderr, "usage: %s [VORNIC_EXECUTABLE [SOURCE_DIR [RUNS [PROFILE]]]]\n",
                     argv[0]);
        return 2;
    }
    if (const char* timeout = std::getenv("VORNIC_STARTUP_TIMEOUT");
        timeout && std::atoi(timeout) > 0)
        mapTimeout = closeTimeout = std::chrono::seconds(std::atoi(timeout));
    const std::string profile = profileText(profileKind);
    const bool large = profile.size() >= largeProfileBytes;
    // Without its help library the program shows a message box first, which
    // carries the window's title too.
    if (!std::filesystem::exists(std::filesystem::path(sourceDir) / "qz.hlp")) {
        std::fprintf(stderr, "%s holds no qz.hlp: give the source directory\n", sourceDir.c_str());
        return 2;
    }

    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "cannot open the X display \"%s\" (run bench/startup.sh)\n",
                     std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "");
        return 1;
    }
    XSetErrorHandler(ignoreXErrors);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    char pattern[] = "/tmp/vornic-startup.XXXXXX";
    if (!mkdtemp(pattern)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::filesystem::path work = pattern;
    const std::string userProfile = work / "user.ini", systemProfile = work / "system.ini";
    const std::string log = work / "vornic.log";
    setenv("USER_INI", userProfile.c_str(), 1);
    setenv("SYSTEM_INI", systemProfile.c_str(), 1);

    std::printf("vornic start-up on display %s: %d runs of %s in %s, user profile %s (%zu bytes)\n",
                DisplayString(display), runs, executable.c_str(), sourceDir.c_str(),
                profileKind.c_str(), profile.size());
    std::vector<double> startup, memory;
    int failures = 0;
    for (int i = 1; i <= runs; ++i) {
        std::filesystem::remove(userProfile);
        std::filesystem::remove(systemProfile);
        if (!profile.empty())
            std::ofstream(userProfile, std::ios::binary) << profile;
        // Events of the previous run's windows are of no interest.
        XSync(display, True);

        const auto start = Clock::now();
        const pid_t child = startProgram(executable, sourceDir, log);
        if (child < 0) {
            std::perror("fork");
            return 1;
        }
        std::optional<int> ended;
        std::optional<Window> window = waitForMainWindow(display, child, start + mapTimeout, ended);
        const auto mapped = Clock::now();
        if (!window) {
            if (ended) {
                std::printf(
                    "run %2d: the program ended (wait status 0x%x) before its window was "
                    "mapped\n",
                    i, *ended);
            } else {
                std::printf("run %2d: no window \"Vornic\" was mapped within %lld s\n", i,
                            static_cast<long long>(mapTimeout.count()));
                kill(child, SIGKILL);
                waitpid(child, nullptr, 0);
            }
            ++failures;
            continue;
        }
        const double ms = std::chrono::duration<double, std::milli>(mapped - start).count();
        std::this_thread::sleep_until(mapped + settleTime);
        const double mib = residentMiB(child);
        const int exitCode = closeProgram(display, *window, child);
        std::printf("run %2d: mapped after %6.1f ms, VmRSS %5.1f MiB, ", i, ms, mib);
        if (exitCode == -1)
            std::printf("did not end within %lld s of the close: killed\n",
                        static_cast<long long>(closeTimeout.count()));
        else
            std::printf("exit code %d after the close\n", exitCode);
        if (exitCode != 0 || mib < 0) {
            ++failures;
            continue;
        }
        startup.push_back(ms);
        memory.push_back(mib);
    }
    XCloseDisplay(display);

    if (failures) {
        std::printf("%d of %d runs failed; output of the program:\n", failures, runs);
        std::ifstream output(log);
        std::string line;
        while (std::getline(output, line))
            std::printf("  %s\n", line.c_str());
    }
    std::filesystem::remove_all(work);
    if (startup.empty())
        return 1;
    report("start-up, fork to the main window mapped", "ms", startup,
           large ? largeProfileStartupTargetMs : startupTargetMs);
    // The memory target is for a profile of ordinary size: a large one is
    // held whole.
    report("resident memory 1 s after the map (VmRSS)", "MiB", memory, large ? 0 : memoryTargetMiB);
    return failures ? 1 : 0;
}
