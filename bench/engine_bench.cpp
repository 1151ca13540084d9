// Time of one evaluation of the expressions a calculator user types. The texts
// end with "~", which the calculator appends to the field's text before it
// evaluates.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine.h"

namespace {

void evaluateText(benchmark::State& state, const char* text)
{
    for (auto _ : state) {
        double value = evaluate(text);
        benchmark::DoNotOptimize(value);
        if (value == HUGE_VAL) {
            state.SkipWithError((std::string("evaluation failed: ") + errorText()).c_str());
            break;
        }
    }
}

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
void evaluateWithLibrary(benchmark::State& state, const char* text)
{
    handOver(makeLibrary(libraryEquations));
    evaluateText(state, text);
    clearEquations();
}

// One benchmark per text, named after it.
const char* const shortTexts[] = {
    "2+3*4-5/2~", "SIN 30~", "2^10~", "(1+2)*(3+4)/5~", "5!~", "IF(2>1)THEN 5 ELSE 6~",
};

const char* const integrateText = "INTEGRATE(0;1;1000000;A*A)~";

[[maybe_unused]] const bool registered = [] {
    for (const char* text : shortTexts) {
        benchmark::RegisterBenchmark(
            text, [text](benchmark::State& state) { evaluateText(state, text); });
    }
    // A million trapezoids, two more readings of the integrand each.
    benchmark::RegisterBenchmark(integrateText, [](benchmark::State& state) {
        evaluateText(state, integrateText);
    })->Unit(benchmark::kMillisecond);

    benchmark::RegisterBenchmark("10000 equations/2+3*4-5/2~", [](benchmark::State& state) {
        evaluateWithLibrary(state, "2+3*4-5/2~");
    });
    benchmark::RegisterBenchmark(
        "10000 equations/INTEGRATE(0;1;1000000;A*A)~",
        [](benchmark::State& state) { evaluateWithLibrary(state, integrateText); })
        ->Unit(benchmark::kMillisecond);
    // The library's hand-over after a save: the table emptied and refilled,
    // in a time that grows linearly with the number of equations.
    benchmark::RegisterBenchmark("hand-over",
                                 [](benchmark::State& state) {
                                     const std::vector<Equation> equations =
                                         makeLibrary(static_cast<int>(state.range(0)));
                                     for (auto _ : state) {
                                         handOver(equations);
                                     }
                                     clearEquations();
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Arg(1000)
        ->Arg(libraryEquations)
        ->Arg(100000);
    return true;
}();

}  // namespace
