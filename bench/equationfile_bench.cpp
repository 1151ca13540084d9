// Times of the equation files at the scale of a large library: 10,000
// equations in 20 files of the current directory, names of 2 to 8 letters
// spread over A to Z. Reading them all (the start-up's share), sorting them
// by name (the container's order), and writing all 20 files anew through
// temporary files (a save that changed anything). Run from a directory on
// the disk the program's files would live on: the files are made in a
// temporary directory below the current one and removed at the end.
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "equationfile.h"
#include "equationloading.h"
#include "equationtext.h"
#include "filereplacement.h"

namespace {

constexpr int equationCount = 10000;
constexpr int fileCount = 20;

struct Library {
    std::vector<EquationLine> lines;
    std::vector<std::string> files;  // the file of each line
};

Library makeLibrary()
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> letter(0, 25), length(2, 8), count(0, 3);
    Library library;
    for (int i = 0; i < equationCount; ++i) {
        std::string name;
        const int n = length(random);
        for (int k = 0; k < n; ++k)
            name += char('A' + letter(random));
        library.lines.push_back({name, count(random), "A*B+C/2-SQRT(A)"});
        library.files.push_back("lib" + std::to_string(i % fileCount) + ".eqn");
    }
    return library;
}

// A fresh directory below the current one, the current directory while the
// benchmarks run.
class BenchDirectory {
public:
    BenchDirectory()
    {
        std::string pattern = std::filesystem::current_path().string() + "/vornic-bench-XXXXXX";
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a directory here");
        path_ = pattern;
        saved_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
    ~BenchDirectory()
    {
        std::filesystem::current_path(saved_);
        std::filesystem::remove_all(path_);
    }

private:
    std::filesystem::path path_, saved_;
};

void writeAll(const Library& library, benchmark::State& state)
{
    std::vector<std::string> texts(fileCount);
    for (std::size_t i = 0; i < library.lines.size(); ++i) {
        const EquationLine& l = library.lines[i];
        texts[i % fileCount] +=
            formatEquationLine(l.abbreviation.c_str(), l.variableCount, l.equation.c_str());
    }
    for (int f = 0; f < fileCount; ++f) {
        const std::string reason = replaceFile(library.files[f].c_str(), texts[f]);
        if (!reason.empty()) {
            state.SkipWithError(reason.c_str());
            return;
        }
    }
}

void BM_WriteEquationFiles(benchmark::State& state)
{
    const Library library = makeLibrary();
    BenchDirectory directory;
    for (auto _ : state)
        writeAll(library, state);
}
BENCHMARK(BM_WriteEquationFiles)->Unit(benchmark::kMillisecond);

void BM_LoadEquationFiles(benchmark::State& state)
{
    const Library library = makeLibrary();
    BenchDirectory directory;
    writeAll(library, state);
    for (auto _ : state) {
        int lines = 0;
        loadEquationFiles([&](const EquationLine&, const char*, bool) { ++lines; });
        if (lines != equationCount) {
            state.SkipWithError("not every equation was read");
            break;
        }
    }
}
BENCHMARK(BM_LoadEquationFiles)->Unit(benchmark::kMillisecond);

void BM_SortByName(benchmark::State& state)
{
    const Library library = makeLibrary();
    for (auto _ : state) {
        std::vector<EquationLine> lines = library.lines;
        std::sort(lines.begin(), lines.end(), [](const EquationLine& a, const EquationLine& b) {
            return equationNameOrder(a.abbreviation.c_str(), a.variableCount,
                                     b.abbreviation.c_str(), b.variableCount) < 0;
        });
        benchmark::DoNotOptimize(lines.data());
    }
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond);

}  // namespace
