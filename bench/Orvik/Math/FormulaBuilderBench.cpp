// Cost of building formula text into function objects, plain and parametrized, on calls nested
// `depth` deep whose innermost call is empty ("sin(sin(...sin()...))"): every build must fail in
// time linear in the depth. A valid nesting of the same depth ("sin(...sin(x)...)") is the
// reference of a build that succeeds. A short curve shows the fixed cost of one build.
#include "Orvik/Math/FormulaBuilder.h"
#include "Orvik/Math/ParametrizedFormulaBuilder.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Orvik::Math;

namespace {

// "sin(" `depth` times, then `innermost`, then ")" `depth` times.
std::string NestedCalls(int depth, const char* innermost) {
    std::string text;
    for (int level = 0; level < depth; ++level)
        text += "sin(";
    text += innermost;
    text.append(static_cast<std::size_t>(depth), ')');
    return text;
}

// Builds the text once per iteration with `build`, which returns a new object or null.
template <class Build> void BuildNested(benchmark::State& state, const char* innermost, Build build) {
    const std::string text = NestedCalls(static_cast<int>(state.range(0)), innermost);
    for (auto _ : state) {
        auto built = build(text.c_str());
        benchmark::DoNotOptimize(built);
        delete built;
    }
    state.SetLabel(std::to_string(text.size()) + " characters");
}

void ConstantEmptyCall(benchmark::State& state) { BuildNested(state, "", CreateConstantFromFormula); }
void CurveEmptyCall(benchmark::State& state) {
    BuildNested(state, "", [](const char* text) { return CreateFunctionFromFormula(text, "x"); });
}
void SurfaceEmptyCall(benchmark::State& state) {
    BuildNested(state, "", [](const char* text) {
        CBinaryFunctionFormulaBuilder builder;
        return builder.Build(text);
    });
}
void ParametrizedConstantEmptyCall(benchmark::State& state) {
    BuildNested(state, "", CreateParametrizedConstantFromFormula);
}
void ParametrizedCurveEmptyCall(benchmark::State& state) {
    BuildNested(state, "", [](const char* text) { return CreateParametrizedFunctionFromFormula(text, "x"); });
}
void ParametrizedSurfaceEmptyCall(benchmark::State& state) {
    BuildNested(state, "",
                [](const char* text) { return CreateParametrizedBinaryFunctionFromFormula(text, "x", "y"); });
}
// The same nesting around a variable, which builds.
void ParametrizedCurveOfX(benchmark::State& state) {
    BuildNested(state, "x", [](const char* text) { return CreateParametrizedFunctionFromFormula(text, "x"); });
}

// A formula as short as most a skin gives (a curve of "x"): its cost is that of a parse and a build
// of a few nodes, whatever the parser makes ready for a longer text.
void CurveOfAShortFormula(benchmark::State& state) {
    for (auto _ : state) {
        auto* built = CreateFunctionFromFormula("sin(x)*0.5 + 0.5", "x");
        benchmark::DoNotOptimize(built);
        delete built;
    }
}

} // namespace

BENCHMARK(CurveOfAShortFormula)->Unit(benchmark::kMicrosecond);
// From depths where a cost doubling per level already shows (16: milliseconds, 24: seconds) to 64.
BENCHMARK(ConstantEmptyCall)->Arg(16)->Arg(20)->Arg(24)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(CurveEmptyCall)->Arg(16)->Arg(20)->Arg(24)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(SurfaceEmptyCall)->Arg(16)->Arg(20)->Arg(24)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParametrizedConstantEmptyCall)->Arg(16)->Arg(20)->Arg(24)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParametrizedCurveEmptyCall)->Arg(16)->Arg(20)->Arg(24)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParametrizedSurfaceEmptyCall)->Arg(16)->Arg(20)->Arg(24)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(ParametrizedCurveOfX)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
