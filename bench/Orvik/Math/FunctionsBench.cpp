// Cost of evaluating function objects over a curve of points, as the editor's graphs and the
// response curves do: a plain library function called directly against the same function behind
// IFunction, and the aggregates and combinations that formulas and filter cores build.
#include "Orvik/Math/BinaryLibraryFunction.h"
#include "Orvik/Math/FunctionsAggregate.h"
#include "Orvik/Math/FunctionsCombination.h"
#include "Orvik/Math/LibraryFunction.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Orvik::Math;

namespace {

constexpr int kPoints = 512; // a graph's width in points

std::vector<float> Points() {
    std::vector<float> points(kPoints);
    for (int i = 0; i < kPoints; ++i)
        points[static_cast<size_t>(i)] = static_cast<float>(i) / (kPoints - 1);
    return points;
}

// Evaluates `evaluate` at every point per iteration and reports points per second.
template <class Evaluate> void EvaluateCurve(benchmark::State& state, Evaluate evaluate) {
    const std::vector<float> points = Points();
    for (auto _ : state)
        for (float x : points)
            benchmark::DoNotOptimize(evaluate(x));
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void DirectNormLog2(benchmark::State& state) {
    EvaluateCurve(state, [](float x) { return FunctionsLibrary::NormLog2(x); });
}

void SharedNormLog2(benchmark::State& state) {
    const IFunction& curve = GetNormLog2Function();
    EvaluateCurve(state, [&](float x) { return curve.GetValue(x); });
}

// A product of four member curves, as a chain of band responses is built.
void ProductOfFour(benchmark::State& state) {
    TFunctionsOperation<FunctionsLibrary::Product> product(4, false);
    product.SetFunction(0, &GetExpFunction());
    product.SetFunction(1, &GetCosFunction());
    product.SetFunction(2, &GetSquareFunction());
    product.SetFunction(3, &GetNormExpFunction());
    EvaluateCurve(state, [&](float x) { return product.GetValue(x); });
}

// A call inside a formula, f(g(x)).
void CompositionOfTwo(benchmark::State& state) {
    CFunctionsComposition composition(2, false);
    composition.SetFunction(0, &GetSquareFunction());
    composition.SetFunction(1, &GetNormLog2Function());
    EvaluateCurve(state, [&](float x) { return composition.GetValue(x); });
}

// The average of two curves, as the analyzer joins its channels' spectra.
void AverageOfTwo(benchmark::State& state) {
    const CFunctionsCombination average(&GetSquareFunction(), &GetNormLogFunction(), &GetAverageFunction(), false);
    EvaluateCurve(state, [&](float x) { return average.GetValue(x); });
}

} // namespace

BENCHMARK(DirectNormLog2);
BENCHMARK(SharedNormLog2);
BENCHMARK(ProductOfFour);
BENCHMARK(CompositionOfTwo);
BENCHMARK(AverageOfTwo);
