// The costliest texts the expression field can hold (2,048 characters), each
// with the equation table it needs: how long the engine works on one before
// it gives its value or runs out of its work budget, with the floating-point
// traps on as the calculator runs. Every family of texts grows with one
// number, its steps or its depth; the run takes each at the largest number
// the budget accepts and at the next, which it refuses, and ends with the
// table and the longest accepted evaluation. On a busy machine, repetitions
// give steadier figures, the table then taking the medians:
//
//   costly_bench --benchmark_repetitions=5
#include <algorithm>
#include <cfenv>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine.h"
#include "internal.h"

namespace {

constexpr std::size_t fieldLength = 2048;
// INTEGRATE refuses more steps at once, before reading the integrand again.
constexpr long mostSteps = engine::workBudget / 2;

struct Equation {
    std::string abbreviation;
    long variableCount;
    std::string body;
};

// A family grows either by the steps of its outer INTEGRATE, whose work then
// grows linearly, or by a depth (or the steps of nested INTEGRATEs) that
// multiplies it.
enum class Growth { steps, depth };

struct Family {
    const char* name;
    Growth growth;
    std::function<std::string(long)> text;
    std::vector<Equation> equations;
};

std::string repeat(const std::string& piece, long times)
{
    std::string text;
    for (long i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

std::string nest(const std::string& open, long times, const std::string& inner)
{
    return repeat(open, times) + inner + repeat(")", times);
}

std::string integrate(long steps, const std::string& integrand)
{
    return "INTEGRATE(0;1;" + std::to_string(steps) + ";" + integrand + ")";
}

// An INTEGRATE whose integrand fills the rest of the field.
std::function<std::string(long)> integrateOf(std::string integrand)
{
    return [integrand](long steps) { return integrate(steps, integrand); };
}

// A number that fills the field inside an INTEGRATE: its head, zeros, then its
// tail.
std::string longNumber(const std::string& head, const std::string& tail)
{
    const std::size_t room = fieldLength - integrate(mostSteps, "").size();
    return head + std::string(room - head.size() - tail.size(), '0') + tail;
}

// 26 ones, for an equation of 26 variables.
const std::string ones = repeat("1;", 25) + "1";

// A body of `length` random letters (no "I", so no IF) that an equation of 26
// variables multiplies out, and for every `shared` letters of it a name that
// begins with them and ends in a "Z", which the body never holds: a lookup at
// each letter follows `shared` characters in a tree too large for the
// processor's caches, then finds nothing.
std::vector<Equation> randomNames(long length, long shared)
{
    std::uint32_t seed = 12345;
    std::string body;
    for (long i = 0; i < length; ++i) {
        seed = seed * 1103515245u + 12345u;
        const char c = static_cast<char>('A' + (seed >> 16) % 25);
        body += c == 'I' ? 'B' : c;
    }
    std::vector<Equation> equations;
    for (std::size_t i = 0; i + static_cast<std::size_t>(shared) <= body.size(); ++i) {
        equations.push_back({body.substr(i, static_cast<std::size_t>(shared)) + "Z", 1, "1"});
    }
    equations.push_back({"E", 26, body});
    return equations;
}

// An INTEGRATE of the integrand over as many steps as the budget takes.
Family steps(const char* name, const std::string& integrand, std::vector<Equation> equations = {})
{
    return {name, Growth::steps, integrateOf(integrand), std::move(equations)};
}

Family depth(const char* name, std::function<std::string(long)> text,
             std::vector<Equation> equations = {})
{
    return {name, Growth::depth, std::move(text), std::move(equations)};
}

std::string callOf(const char* name, long n)
{
    return std::string(name) + "(" + std::to_string(n) + ")";
}

std::vector<Family> families()
{
    const std::string body = repeat("A", 2000);
    return {
        steps("170!/170!", "170!/170!"),
        steps("a number of 2,000 digits, 1.000...001", longNumber("1.", "1")),
        steps("2,000 digits just above a halfway point", longNumber("9007199254740993.", "1")),
        steps("2,000 digits below the smallest double", longNumber("1", "E-2400")),
        steps("2,000 digits of a subnormal", longNumber("1", "E-2315")),
        steps("the power 1.000000000000001^1E15", "1.000000000000001^1E15"),
        steps("the power 0.9999999999999999^1E17", "0.9999999999999999^1E17"),
        steps("the root 3.3 of 1E10 and a square",
              "1E10\xFB"
              "3.3+1E100\xFD*0"),
        steps("SIN 5E20, the largest angle reduced", "SIN 5E20"),
        steps("SINH, COSH, EXP and ATAN", "0*SINH 700*COSH 700+EXP 1/ATAN 2"),
        steps("an IF searching its THEN text for ELSE",
              "IF(0)THEN" + repeat("EL", 940) + " ELSE 2~A"),
        steps("an IF looking for its end behind ELSE",
              "IF(1)THEN A ELSE" + repeat("1+", 940) + "1~A"),
        steps("2,000 nested groups", nest("(", 950, "A")),
        steps("nested calls of an equation", nest("F(", 640, "A"), {{"F", 1, "A"}}),
        steps("pending powers", nest("1^(", 500, "A")),
        steps("lookups following names of 7 letters", "E(" + ones + ")",
              {{"AAAAAAAX", 1, "1"}, {"E", 26, body}}),
        steps("lookups following 7 letters of 32,761 random names", "E(" + ones + ")",
              randomNames(32767, 7)),
        steps("lookups following names of 2,000 letters", "E(" + ones + ")",
              {{body + "X", 1, "1"}, {"E", 26, body}}),
        steps("an equation of 32,767 characters", "L", {{"L", 0, repeat("1+", 16383) + "1"}}),
        steps("an IF ending an equation of 32,767 characters", "L",
              {{"L", 0, "IF(1)THEN 2 ELSE " + repeat("1+", 16374) + "1"}}),
        depth("two nested INTEGRATEs", [](long n) { return integrate(n, integrate(n, "A*B")); }),
        depth("nested INTEGRATEs of one step",
              [](long n) { return nest("INTEGRATE(0;1;1;", n, "A"); }),
        depth("nested DERIVs", [](long n) { return nest("DERIV(1;", n, "A"); }),
        depth("an equation calling itself twice", [](long n) { return callOf("TWICE", n); },
              {{"TWICE", 1, "IF(A>0)THEN TWICE(A-1)+TWICE(A-1) ELSE 1"}}),
        depth("equations calling each other", [](long n) { return callOf("P", n); },
              {{"P", 1, "IF(A>0)THEN Q(A-1)+Q(A-1)+Q(A-1) ELSE 1"}, {"Q", 1, "P(A)*1"}}),
    };
}

void handOver(const std::vector<Equation>& equations)
{
    clearEquations();
    for (const Equation& e : equations) {
        addEquation(e.abbreviation.c_str(), e.variableCount, e.body.c_str());
    }
}

struct Outcome {
    double value;
    int error;
    long work;
};

Outcome evaluateOnce(const std::string& text)
{
    std::feclearexcept(FE_ALL_EXCEPT);
    feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    const double value = evaluate(text.c_str());
    fedisableexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    return {value, engine::lastError, engine::workSpent};
}

bool accepted(const Outcome& outcome)
{
    return outcome.error == 0;
}

// One text of a family, as timed.
struct Case {
    std::string label;
    std::string text;
    const Family* family;
    long size;
    Outcome outcome;
};

bool acceptedAt(const Family& family, long n)
{
    return accepted(evaluateOnce(family.text(n) + "~"));
}

// The largest number in [lo, hi) that the budget accepts, lo accepted and hi
// refused.
long bisect(const Family& family, long lo, long hi)
{
    while (hi - lo > 1) {
        const long middle = lo + (hi - lo) / 2;
        (acceptedAt(family, middle) ? lo : hi) = middle;
    }
    return lo;
}

// The largest steps or depth the budget accepts. The work of an INTEGRATE
// grows by the same amount with each step, which gives its largest steps at
// once; a depth is found by doubling, then halving the interval.
long largestAccepted(const Family& family)
{
    if (family.growth == Growth::steps) {
        const long one = evaluateOnce(family.text(1) + "~").work;
        const long two = evaluateOnce(family.text(2) + "~").work;
        const long perStep = two - one;
        long steps = perStep > 0 ? (engine::workBudget - one) / perStep + 1 : mostSteps;
        steps = std::min(steps, mostSteps);
        if (acceptedAt(family, steps) && (steps == mostSteps || !acceptedAt(family, steps + 1))) {
            return steps;
        }
        return bisect(family, 1, 2 * steps);
    }
    long depth = 1;
    while (acceptedAt(family, 2 * depth)) {
        depth *= 2;
    }
    return bisect(family, depth, 2 * depth);
}

std::vector<Case> cases;

void timeCase(benchmark::State& state, const Case* c)
{
    handOver(c->family->equations);
    const std::string text = c->text + "~";
    Outcome outcome{};
    for (auto _ : state) {
        outcome = evaluateOnce(text);
        benchmark::DoNotOptimize(outcome.value);
    }
    state.counters["work"] = static_cast<double>(outcome.work);
    state.counters["error"] = outcome.error;
    clearEquations();
}

void makeCases()
{
    static const std::vector<Family> all = families();
    for (const Family& family : all) {
        handOver(family.equations);
        const long size = largestAccepted(family);
        const char* const unit = family.growth == Growth::steps ? "steps" : "depth";
        for (const long n : {size, size + 1}) {
            Case c{std::string(family.name) + " (" + unit + " " + std::to_string(n) + ")",
                   family.text(n),
                   &family,
                   n,
                   {}};
            c.outcome = evaluateOnce(c.text + "~");
            if (c.text.size() > fieldLength) {
                std::fprintf(stderr, "%s: %zu characters, more than the field holds\n",
                             c.label.c_str(), c.text.size());
            }
            cases.push_back(c);
        }
        clearEquations();
    }
}

// Keeps the real time of every benchmark, in milliseconds: with
// repetitions, their median.
class CollectingReporter : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> milliseconds;

    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs) {
            const double ms =
                run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            if ((run.run_type == Run::RT_Iteration && run.repetitions <= 1) ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")) {
                milliseconds[run.run_name.function_name] = ms;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

void printTable(const CollectingReporter& reporter)
{
    std::printf(
        "\n| text | characters | time | outcome | work units | ns per unit |\n"
        "|---|---|---|---|---|---|\n");
    double longest = 0.0;
    std::string longestLabel;
    double slowest = 0.0;
    std::string slowestLabel;
    for (const Case& c : cases) {
        const auto it = reporter.milliseconds.find(c.label);
        if (it == reporter.milliseconds.end()) {
            continue;
        }
        const double ms = it->second;
        char outcome[64];
        if (accepted(c.outcome)) {
            std::snprintf(outcome, sizeof outcome, "%.17g", c.outcome.value);
        } else {
            std::snprintf(outcome, sizeof outcome, "error %d", c.outcome.error);
        }
        std::printf("| %s | %zu | %.1f ms | %s | %ld | %.1f |\n", c.label.c_str(), c.text.size(),
                    ms, outcome, c.outcome.work,
                    c.outcome.work > 0 ? ms * 1e6 / static_cast<double>(c.outcome.work) : 0.0);
        if (accepted(c.outcome) && ms > longest) {
            longest = ms;
            longestLabel = c.label;
        }
        if (ms > slowest) {
            slowest = ms;
            slowestLabel = c.label;
        }
    }
    std::printf("\nLongest accepted evaluation: %.1f ms, %s\n", longest, longestLabel.c_str());
    std::printf("Longest evaluation of all: %.1f ms, %s\n", slowest, slowestLabel.c_str());
}

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
        return 1;
    }
    makeCases();
    for (const Case& c : cases) {
        benchmark::RegisterBenchmark(c.label.c_str(), timeCase, &c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    }
    CollectingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printTable(reporter);
    benchmark::Shutdown();
    return 0;
}
