// The Equations dialog at the scale of a large library: 10,000 equations in
// 20, 1,000 or 10,000 files of the current directory, or 100,000 in 20,
// names of 2 to 8 letters spread over A to Z; and one file of 200 MB of
// short lines. The main window built with them (the library's share of the
// start-up), the Eqns command until the dialog has painted its rows, and a
// save after one edit. Real windows on Qt's offscreen platform; run from a
// directory on the disk the program's files would live on: the files are
// made in a temporary directory below the current one and removed at the
// end. The arguments of a case are the number of equations and of files.
#include <unistd.h>

#include <QApplication>
#include <QMessageBox>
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

using Clock = std::chrono::steady_clock;

// The library's files and the help library in a fresh directory below the
// current one, which is the current directory while the benchmarks run.
class LibraryDirectory {
public:
    // equations in files equation files; with files 0, one file of about
    // largeFileBytes of short lines instead.
    LibraryDirectory(int equations, int files)
    {
        std::string pattern = std::filesystem::current_path().string() + "/vornic-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a directory here");
        path_ = pattern;
        std::filesystem::copy_file(std::filesystem::path(VORNIC_SOURCE_DIR) / "qz.hlp",
                                   path_ / "qz.hlp");
        if (files == 0)
            writeLargeFile();
        else
            writeLibrary(equations, files);
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~LibraryDirectory()
    {
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(path_);
    }

    static constexpr std::size_t largeFileBytes = 200'000'000;

private:
    void writeLibrary(int equations, int files)
    {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> letter(0, 25), length(2, 8), count(0, 3);
        std::vector<std::string> texts(static_cast<std::size_t>(files));
        for (int i = 0; i < equations; ++i) {
            std::string& text = texts[std::size_t(i % files)];
            for (int k = length(random); k > 0; --k)
                text += char('A' + letter(random));
            text += ' ';
            text += char('0' + count(random));
            text += " A*B+C/2-SQRT(A)\n";
        }
        for (int f = 0; f < files; ++f)
            std::ofstream(path_ / ("lib" + std::to_string(f) + ".eqn")) << texts[std::size_t(f)];
    }
    void writeLargeFile()
    {
        std::string block;
        for (int i = 0; block.size() < (1 << 20); ++i)
            block += "E" + std::to_string(i % 100000) + " 1 A+1\n";
        std::ofstream out(path_ / "large.eqn", std::ios::binary);
        for (std::size_t written = 0; written < largeFileBytes; written += block.size())
            out << block;
    }

    std::filesystem::path path_, saved_;
};

// The window of the program, built anew for each iteration of the start-up
// and once for the others. A message at start-up (files past what start-up
// reads) is closed as soon as it shows.
CalcWindow* buildWindow()
{
    auto* window = new CalcWindow(mainWindowId);
    ToolkitFloatingPoint toolkit;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
            box->accept();
    });
    closer.start(0);
    QApplication::processEvents();
    return window;
}

int equationsOf(const benchmark::State& state)
{
    return int(state.range(0));
}

int filesOf(const benchmark::State& state)
{
    return int(state.range(1));
}

void BM_WindowWithTheLibrary(benchmark::State& state)
{
    LibraryDirectory directory(equationsOf(state), filesOf(state));
    for (auto _ : state) {
        CalcWindow* window = buildWindow();
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowWithTheLibrary)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Args({0, 1})
    ->Args({10000, 20})
    ->Args({100000, 20});

// The window with one file of 200 MB of short lines.
void BM_WindowWithALargeFile(benchmark::State& state)
{
    LibraryDirectory directory(0, 0);
    for (auto _ : state) {
        CalcWindow* window = buildWindow();
        state.PauseTiming();
        delete window;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_WindowWithALargeFile)->Unit(benchmark::kMillisecond)->Iterations(1);

// From the Eqns command to the container painted with its rows in view.
void BM_EqnsToDialogPainted(benchmark::State& state)
{
    LibraryDirectory directory(equationsOf(state), filesOf(state));
    CalcWindow* window = buildWindow();
    if (equationDialog->container->objects().size() != std::size_t(equationsOf(state)) + 20)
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
BENCHMARK(BM_EqnsToDialogPainted)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Args({10000, 20});

// "Save" after one equation was edited: the engine's table rebuilt and the
// files written that the edit changes.
void BM_SaveAfterOneEdit(benchmark::State& state)
{
    LibraryDirectory directory(equationsOf(state), filesOf(state));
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
BENCHMARK(BM_SaveAfterOneEdit)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->Args({10000, 20})
    ->Args({10000, 1000})
    ->Args({10000, 10000})
    ->Args({100000, 20});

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
