// Evaluation cost of the lookup tables per sample (the editor samples spectrum curves per pixel)
// and the cost of rewriting a curve bin by bin as the analyzer does on every update.
#include "Orvik/Core/LookupTable.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using Orvik::Core::TConstrainedSplineInterpolator;
using Orvik::Core::TLinearInterpolator;
using Orvik::Core::TLookupTable;
using Orvik::Core::TNearestInterpolator;

constexpr int kBins = 2049;
constexpr int kPixels = 1024;

template <class Table> Table MakeSpectrumTable() {
    std::vector<float> values(kBins);
    for (int i = 0; i < kBins; ++i)
        values[static_cast<std::size_t>(i)] = std::sin(0.01f * static_cast<float>(i)) * 40.0f - 60.0f;
    Table table;
    table.SetMax(22050.0f);
    table.SetValues(values.data(), kBins);
    return table;
}

// One evaluation per pixel across the range, with a few positions outside it.
template <class Table> void EvaluatePerSample(benchmark::State& state) {
    const Table table = MakeSpectrumTable<Table>();
    std::vector<float> xs(kPixels);
    for (int i = 0; i < kPixels; ++i)
        xs[static_cast<std::size_t>(i)] = -100.0f + 22300.0f * static_cast<float>(i) / kPixels;
    for (auto _ : state) {
        float sum = 0.0f;
        for (const float x : xs)
            sum += table.GetValue(x);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPixels);
}

void SetValuePerBin(benchmark::State& state) {
    auto table = MakeSpectrumTable<TLookupTable<float, TConstrainedSplineInterpolator<float, float>>>();
    float value = 0.0f;
    for (auto _ : state) {
        for (int i = 0; i < kBins; ++i)
            table.SetValue(i, value + static_cast<float>(i));
        value += 1.0f;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kBins);
}

BENCHMARK(EvaluatePerSample<TLookupTable<float, TNearestInterpolator<float, float>>>)
    ->Name("LookupTable/Nearest/GetValue");
BENCHMARK(EvaluatePerSample<TLookupTable<float, TLinearInterpolator<float, float>>>)
    ->Name("LookupTable/Linear/GetValue");
BENCHMARK(EvaluatePerSample<TLookupTable<float, TConstrainedSplineInterpolator<float, float>>>)
    ->Name("LookupTable/ConstrainedSpline/GetValue");
BENCHMARK(SetValuePerBin)->Name("LookupTable/ConstrainedSpline/SetValue");

} // namespace
