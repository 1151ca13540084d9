// Time of one evaluation of the expressions a calculator user types, with the
// floating-point traps on as the calculator runs. Each text is timed in the
// same run on the engine, where it has a form there on muparser (one parser
// reused, the text set and evaluated each time) and, when the build was
// configured with -DVORNIC_BENCH_BASELINE=<revision>, on the engine of that
// revision ("today"); the run ends with the table of ratios. The engine's
// texts end with "~", which the calculator appends to the field's text before
// it evaluates. On a busy machine, repetitions in random order give steadier
// ratios, the table then taking the medians:
//
//   engine_bench --benchmark_repetitions=9 --benchmark_enable_random_interleaving=true
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>
#ifdef VORNIC_MUPARSER
#include <muParser.h>
#endif

#include "engine.h"
#ifdef VORNIC_BENCH_BASELINE
#include "baselineengine.h"
#endif

namespace {

struct Text {
    const char* name;
    const char* engineText;
    // nullptr where muparser is not timed.
    const char* muparserText;
    // What the engine must reach, for the table.
    const char* target;
};

const Text texts[] = {
    {"2+3*4-5/2", "2+3*4-5/2~", "2+3*4-5/2", "100x muparser"},
    {"SIN(30*PI/180)+COS(60*PI/180)^2", "SIN(30*PI/180)+COS(60*PI/180)^2~",
     "sin(30*_pi/180)+cos(60*_pi/180)^2", ""},
    {"SQRT(2^10)+LN(10)+LOG(1000)+ABS(-3)", "SQRT(2^10)+LN(10)+LOG(1000)+ABS(-3)~",
     "sqrt(2^10)+ln(10)+log10(1000)+abs(-3)", ""},
    {"SIN 30", "SIN 30~", nullptr, "2x today"},
    {"EXP 1", "EXP 1~", nullptr, "2x today"},
    {"TAN 45", "TAN 45~", nullptr, "2x today"},
    {"2^10", "2^10~", nullptr, "4x today"},
    {"(1+2)*(3+4)/5", "(1+2)*(3+4)/5~", "(1+2)*(3+4)/5", ""},
    {"5!", "5!~", nullptr, ""},
    {"IF(2>1)THEN 5 ELSE 6", "IF(2>1)THEN 5 ELSE 6~", nullptr, ""},
};

// A million trapezoids: the integrand is read 2,000,001 times.
const char* const integrateName = "INTEGRATE(0;1;1000000;A*A)";
const char* const integrateText = "INTEGRATE(0;1;1000000;A*A)~";
constexpr double integrandReadings = 2000001;

// The calculator runs with these traps on; an unguarded operation ends the
// benchmark with SIGFPE as it would end the program.
void enableTraps()
{
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

template <typename Evaluate, typename Message>
void timeEvaluation(benchmark::State& state, const char* text, Evaluate evaluateText,
                    Message message)
{
    enableTraps();
    for (auto _ : state) {
        double value = evaluateText(text);
        benchmark::DoNotOptimize(value);
        if (value == HUGE_VAL) {
            state.SkipWithError((std::string("evaluation failed: ") + message()).c_str());
            break;
        }
    }
}

void timeEngine(benchmark::State& state, const char* text)
{
    timeEvaluation(state, text, evaluate, errorText);
}

#ifdef VORNIC_BENCH_BASELINE
void timeBaseline(benchmark::State& state, const char* text)
{
    timeEvaluation(state, text, baselineEvaluate, baselineErrorText);
}
#endif

#ifdef VORNIC_MUPARSER
void timeMuparser(benchmark::State& state, const char* text)
{
    enableTraps();
    mu::Parser parser;
    for (auto _ : state) {
        parser.SetExpr(text);
        double value = parser.Eval();
        benchmark::DoNotOptimize(value);
    }
}

// The same trapezoids with muparser, its expression parsed once.
void timeMuparserIntegrate(benchmark::State& state)
{
    enableTraps();
    mu::Parser parser;
    double a = 0.0;
    parser.DefineVar("a", &a);
    parser.SetExpr("a*a");
    for (auto _ : state) {
        const double h = 1.0 / 1000000;
        double x = 0.0;
        a = x;
        double sum = parser.Eval() * 0.0;
        while (x < 1.0 - h / 2) {
            a = x;
            const double f1 = parser.Eval();
            a = x + h;
            const double f2 = parser.Eval();
            sum = (f1 + f2) + sum;
            x += h;
        }
        double value = h / 2 * sum;
        benchmark::DoNotOptimize(value);
    }
}
#endif

// A large equation library: names of 2 to 8 letters spread over A to Z, taking
// 0 to 3 variables, from a fixed pseudo-random sequence so that every run
// hands over the same table.
struct Equation {
    std::string abbreviation;
    long variableCount;
    std::string body;
};

constexpr int libraryEquations = 10000;

std::vector<Equation> makeLibrary(int count)
{
    std::vector<Equation> list;
    std::uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return seed >> 8;
    };
    for (int i = 0; i < count; ++i) {
        std::string name;
        const int length = 2 + static_cast<int>(next() % 7);
        for (int k = 0; k < length; ++k) {
            name += static_cast<char>('A' + next() % 26);
        }
        const long variables = static_cast<long>(next() % 4);
        list.push_back({name, variables, variables == 0 ? "2*3" : "A*2+1"});
    }
    return list;
}

void handOver(const std::vector<Equation>& equations)
{
    clearEquations();
    for (const Equation& e : equations) {
        addEquation(e.abbreviation.c_str(), e.variableCount, e.body.c_str());
    }
}

// The same texts with the library's equations in the engine's table.
void timeEngineWithLibrary(benchmark::State& state, const char* text)
{
    handOver(makeLibrary(libraryEquations));
    timeEngine(state, text);
    clearEquations();
}

// The library's hand-over after a save: the table emptied and refilled, in a
// time that grows linearly with the number of equations.
void timeHandOver(benchmark::State& state)
{
    const std::vector<Equation> equations = makeLibrary(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        handOver(equations);
    }
    clearEquations();
}

std::string engineName(const char* text)
{
    return std::string("engine/") + text;
}
std::string baselineName(const char* text)
{
    return std::string("today/") + text;
}
std::string muparserName(const char* text)
{
    return std::string("muparser/") + text;
}

void registerAll()
{
    for (const Text& t : texts) {
        benchmark::RegisterBenchmark(engineName(t.name).c_str(), timeEngine, t.engineText);
#ifdef VORNIC_BENCH_BASELINE
        benchmark::RegisterBenchmark(baselineName(t.name).c_str(), timeBaseline, t.engineText);
#endif
#ifdef VORNIC_MUPARSER
        if (t.muparserText != nullptr) {
            benchmark::RegisterBenchmark(muparserName(t.name).c_str(), timeMuparser,
                                         t.muparserText);
        }
#endif
    }
    benchmark::RegisterBenchmark(engineName(integrateName).c_str(), timeEngine, integrateText)
        ->Unit(benchmark::kMillisecond);
#ifdef VORNIC_BENCH_BASELINE
    benchmark::RegisterBenchmark(baselineName(integrateName).c_str(), timeBaseline, integrateText)
        ->Unit(benchmark::kMillisecond);
#endif
#ifdef VORNIC_MUPARSER
    benchmark::RegisterBenchmark(muparserName(integrateName).c_str(), timeMuparserIntegrate)
        ->Unit(benchmark::kMillisecond);
#endif
    benchmark::RegisterBenchmark("engine/10000 equations/2+3*4-5/2", timeEngineWithLibrary,
                                 "2+3*4-5/2~");
    benchmark::RegisterBenchmark("engine/10000 equations/INTEGRATE(0;1;1000000;A*A)",
                                 timeEngineWithLibrary, integrateText)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("engine/hand-over", timeHandOver)
        ->Unit(benchmark::kMillisecond)
        ->Arg(1000)
        ->Arg(libraryEquations)
        ->Arg(100000);
}

// Keeps the real time of every benchmark, in nanoseconds, for the table: with
// repetitions, their median.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> nanoseconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            if (run.error_occurred) {
                continue;
            }
            const double ns =
                run.GetAdjustedRealTime() * 1e9 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if ((run.run_type == Run::RT_Iteration && run.repetitions <= 1) ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")) {
                nanoseconds[run.run_name.function_name] = ns;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    double find(const std::string& name) const
    {
        const auto it = nanoseconds.find(name);
        return it == nanoseconds.end() ? 0.0 : it->second;
    }
};

#ifdef VORNIC_BENCH_BASELINE
constexpr bool withBaseline = true;
#else
constexpr bool withBaseline = false;
#endif

// Times are shown in nanoseconds, or in milliseconds when `milliseconds`.
void printRow(const char* name, double engine, double today, double muparser, const char* target,
              bool milliseconds = false)
{
    const double divisor = milliseconds ? 1e6 : 1.0;
    const char* const unit = milliseconds ? "ms" : "ns";
    std::printf("| '%s' | %.1f %s |", name, engine / divisor, unit);
    if (withBaseline) {
        std::printf(" %.1f %s | %.2fx |", today / divisor, unit, engine > 0 ? today / engine : 0.0);
    }
    if (muparser > 0) {
        std::printf(" %.1f %s | %.1fx |", muparser / divisor, unit, muparser / engine);
    } else {
        std::printf(" - | - |");
    }
    std::printf(" %s |\n", target);
}

void printTable(const CollectingReporter& reporter)
{
    if (withBaseline) {
        std::printf(
            "\n| text | engine | today | today / engine | muparser | muparser / engine | "
            "target |\n|---|---|---|---|---|---|---|\n");
    } else {
        std::printf(
            "\n| text | engine | muparser | muparser / engine | target |\n"
            "|---|---|---|---|---|\n");
    }
    for (const Text& t : texts) {
        printRow(t.name, reporter.find(engineName(t.name)), reporter.find(baselineName(t.name)),
                 reporter.find(muparserName(t.name)), t.target);
    }
    printRow(integrateName, reporter.find(engineName(integrateName)),
             reporter.find(baselineName(integrateName)), 0.0, "1.3x today", true);
    const double perReading = reporter.find(engineName(integrateName)) / integrandReadings;
    const double muparserPerReading =
        reporter.find(muparserName(integrateName)) / integrandReadings;
    std::printf("| INTEGRATE of A*A, per reading of the integrand | %.1f ns |", perReading);
    if (withBaseline) {
        std::printf(" %.1f ns | |", reporter.find(baselineName(integrateName)) / integrandReadings);
    }
    std::printf(" %.1f ns (parsed once) | %.2fx | |\n", muparserPerReading,
                perReading > 0 ? muparserPerReading / perReading : 0.0);
}

}  // namespace

int main(int argc, char** argv)
{
    registerAll();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter);
    benchmark::Shutdown();
    return 0;
}
