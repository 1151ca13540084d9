// The Equations dialog at the scale of a large library: 10,000 equations in
// 20 files of the current directory, names of 2 to 8 letters spread over A
// to Z. The main window built with them (the library's share of the
// start-up), the Eqns command until the dialog has painted its rows, and a
// save after one edit, which rewrites all 20 files. Real windows on Qt's
// offscreen platform; run from a directory on the disk the program's files
// would live on: the files are made in a temporary directory below the
// current one and removed at the end.
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <QTreeView>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "calcwindow.h"
#include "equationcontainer.h"
#include "equationdialog.h"
#include "equationlibrary.h"
#include "equationrecord.h"
#include "ids.h"
#include "os/fpu.h"
#include "pm/toolkit.h"
#include "pm/win.h"
#include "resources.h"

namespace {

constexpr int equationCount = 10000;
constexpr int fileCount = 20;
using Clock = std::chrono::steady_clock;

// The library's files and the help library in a fresh directory below the
// current one, which is the current directory while the benchmarks run.
class LibraryDirectory {
public:
    LibraryDirectory()
    {
        std::string pattern = std::filesystem::current_path().string() + "/vornic-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a directory here");
        path_ = pattern;
        std::filesystem::copy_file(std::filesystem::path(VORNIC_SOURCE_DIR) / "qz.hlp",
                                   path_ / "qz.hlp");
        std::mt19937 random(7);
        std::uniform_int_distribution<int> letter(0, 25), length(2, 8), count(0, 3);
        std::vector<std::ofstream> files;
        for (int f = 0; f < fileCount; ++f)
            files.emplace_back(path_ / ("lib" + std::to_string(f) + ".eqn"));
        for (int i = 0; i < equationCount; ++i) {
            std::string name;
            for (int k = length(random); k > 0; --k)
                name += char('A' + letter(random));
            files[std::size_t(i % fileCount)] << name << ' ' << count(random)
                                              << " A*B+C/2-SQRT(A)\n";
        }
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~LibraryDirectory()
    {
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path path_, saved_;
};

// The window of the program, built anew for each iteration of the start-up
// and once for the others.
CalcWindow* buildWindow()
{
    auto* window = new CalcWindow(mainWindowId);
    ToolkitFloatingPoint toolkit;
    QApplication::processEvents();
    return window;
}

void BM_WindowWithTheLibrary(benchmark::State& state)
{
    LibraryDirectory directory;
    for (auto _ : state) {
        CalcWindow* window = buildWindow();
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowWithTheLibrary)->Unit(benchmark::kMillisecond)->Iterations(5);

// From the Eqns command to the container painted with its rows in view.
void BM_EqnsToDialogPainted(benchmark::State& state)
{
    LibraryDirectory directory;
    CalcWindow* window = buildWindow();
    if (equationDialog->container->objects().size() != equationCount + 20)
        state.SkipWithError("not every equation was read");
    for (auto _ : state) {
        Clock::time_point start = Clock::now(), painted;
        {
            ToolkitFloatingPoint toolkit;
            QTimer::singleShot(0, [&] {
                ToolkitFloatingPoint inLoop;
                pm::widgetOf(equationDialog->container->handle())->repaint();
                painted = Clock::now();
                WinSendMsg(equationDialog->handle(), WM_COMMAND, MPFROMSHORT(2), nullptr);
            });
        }
        WinSendMsg(window->keypad->handle(), WM_COMMAND, MPFROMSHORT(equationsKeyId),
                   MPFROM2SHORT(CMDSRC_PUSHBUTTON, 0));
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
    }
    delete window;
}
BENCHMARK(BM_EqnsToDialogPainted)->Unit(benchmark::kMillisecond)->UseManualTime();

// "Save" after one equation was edited: the engine's table rebuilt and all
// 20 files written anew.
void BM_SaveAfterOneEdit(benchmark::State& state)
{
    LibraryDirectory directory;
    CalcWindow* window = buildWindow();
    auto* record = static_cast<EquationRecord*>(equationDialog->container->objects()[500]);
    int edits = 0;
    for (auto _ : state) {
        state.PauseTiming();
        record->equationText = IString("A*" + std::to_string(++edits));
        record->isModified = 1;
        state.ResumeTiming();
        equationDialog->saveEquations();
    }
    if (!equationDialog->writeFailures().empty())
        state.SkipWithError("a file could not be written");
    delete window;
}
BENCHMARK(BM_SaveAfterOneEdit)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char profiles[] = "/tmp/vornic-bench-profiles-XXXXXX";
    if (mkdtemp(profiles) == nullptr)
        return 1;
    setenv("USER_INI", (std::string(profiles) + "/user.ini").c_str(), 1);
    setenv("SYSTEM_INI", (std::string(profiles) + "/system.ini").c_str(), 1);
    setResourceScript(programResources());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(profiles);
    return 0;
}
