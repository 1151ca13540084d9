// Time of one evaluation of the expressions a calculator user types. The texts
// end with "~", which the calculator appends to the field's text before it
// evaluates.
#include <cmath>
#include <string>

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

// One benchmark per text, named after it.
const char* const shortTexts[] = {
    "2+3*4-5/2~", "SIN 30~", "2^10~", "(1+2)*(3+4)/5~", "5!~", "IF(2>1)THEN 5 ELSE 6~",
};

[[maybe_unused]] const bool registered = [] {
    for (const char* text : shortTexts) {
        benchmark::RegisterBenchmark(
            text, [text](benchmark::State& state) { evaluateText(state, text); });
    }
    // A million trapezoids, two more readings of the integrand each.
    benchmark::RegisterBenchmark("INTEGRATE(0;1;1000000;A*A)~", [](benchmark::State& state) {
        evaluateText(state, "INTEGRATE(0;1;1000000;A*A)~");
    })->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace
