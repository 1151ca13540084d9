// Time to parse a profile and to look at one again, by its size: parsing
// grows linearly with the number of keys and of applications (the complexity
// Google Benchmark fits is printed as BigO), and a file that has not changed
// costs a check of its identity, not a parse. Run by hand:
//   build/bench/profile_bench
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "os/programname.h"
#include "profile/profilefile.h"
#include "profile/profileformat.h"

namespace {

// The profiles of a program named as the calculator is.
[[maybe_unused]] const bool programNamed = (setProgramName("vornic"), true);

// About 24 bytes a key: 430,000 keys make 10 MiB.
std::string profileOfKeys(long keys)
{
    std::string text = "# Vornic profile 1\n[Vornpad]\n";
    char line[64];
    for (long i = 0; i < keys; ++i) {
        std::snprintf(line, sizeof line, "key%06ld=value%09ld\n", i, i);
        text += line;
    }
    return text;
}

// About 18 bytes an application: 580,000 applications make 10 MiB.
std::string profileOfApplications(long applications)
{
    std::string text = "# Vornic profile 1\n";
    char line[64];
    for (long i = 0; i < applications; ++i) {
        std::snprintf(line, sizeof line, "[app%06ld]\nk=%ld\n\n", i, i % 10);
        text += line;
    }
    return text;
}

void parse(benchmark::State& state, const std::string& text)
{
    for (auto _ : state) {
        auto data = profile::parseProfile(text);
        if (!data) {
            state.SkipWithError("the profile did not parse");
            break;
        }
        benchmark::DoNotOptimize(data);
    }
    state.SetComplexityN(state.range(0));
    state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(text.size()));
}

void parseKeys(benchmark::State& state)
{
    parse(state, profileOfKeys(state.range(0)));
}

void parseApplications(benchmark::State& state)
{
    parse(state, profileOfApplications(state.range(0)));
}

// A start-up asks the profile some thirty times: each time after the first
// finds the file unchanged. Old: modified an hour ago, so its identity
// decides; new: just written, so that its bytes are compared.
void readUnchanged(benchmark::State& state, bool old)
{
    char pattern[] = "/tmp/vornic-profile-bench.XXXXXX";
    if (!::mkdtemp(pattern)) {
        state.SkipWithError("no temporary directory");
        return;
    }
    const std::string path = std::string(pattern) + "/user.ini";
    std::ofstream(path, std::ios::binary) << profileOfKeys(430'000);
    if (old) {
        timespec hourAgo;
        ::clock_gettime(CLOCK_REALTIME, &hourAgo);
        hourAgo.tv_sec -= 3600;
        const timespec times[2] = {hourAgo, hourAgo};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
    profile::readProfileFile(path);
    for (auto _ : state) {
        auto contents = profile::readProfileFile(path);
        benchmark::DoNotOptimize(contents);
    }
    std::filesystem::remove_all(pattern);
}

BENCHMARK(parseKeys)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(430'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK(parseApplications)
    ->Arg(10'000)
    ->Arg(50'000)
    ->Arg(100'000)
    ->Arg(580'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(readUnchanged, old_10MiB, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(readUnchanged, new_10MiB, false)->Unit(benchmark::kMicrosecond);

}  // namespace
