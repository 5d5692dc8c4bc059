// Benchmark of the FFT analyzer: samples analysed per second on one core, fed in blocks of 882
// samples (50 curve updates per second at 44.1 kHz) with the curves recomputed after each block,
// as a filter publishing its outputs does.
#include "Orvik/Audio/DSP/Algorithm/FFTAnalyzer.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kBlockSize = 882;
// 300 ms of fall smoothing at 44.1 kHz, the product's default release.
constexpr float kFallTime = 13230.0f;

// Args: the transform size N and the overlap k.
void AnalyzerSamplesPerSecond(benchmark::State& state) {
    const int size = static_cast<int>(state.range(0));
    const int overlap = static_cast<int>(state.range(1));
    Orvik::Audio::DSP::Algorithm::CFFTAnalyzer analyzer;
    analyzer.SetFloor(-200.0f);
    analyzer.Configure(kSampleRate, size, 0.0f, kFallTime, overlap);

    // A second of a tone over noise, looped.
    std::vector<float> input(static_cast<std::size_t>(kSampleRate));
    std::mt19937 generator(42u);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    for (std::size_t j = 0; j < input.size(); ++j)
        input[j] = 0.5f * static_cast<float>(
                              std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(j) / kSampleRate)) +
                   noise(generator);

    std::size_t position = 0;
    for (auto _ : state) {
        for (int j = 0; j < kBlockSize; ++j) {
            analyzer.ProcessSample(input[position]);
            if (++position == input.size())
                position = 0;
        }
        benchmark::DoNotOptimize(analyzer.UpdateCurves());
    }
    state.SetItemsProcessed(state.iterations() * kBlockSize);
}

BENCHMARK(AnalyzerSamplesPerSecond)->ArgNames({"N", "k"})->Args({512, 1})->Args({4096, 1})->Args({16384, 7});

} // namespace
