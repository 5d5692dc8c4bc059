// Benchmark of the analyzer core: stereo frames analysed per second on one core, in host blocks of
// 882 frames (one output update per block, 50 per second at 44.1 kHz) with the curves recomputed
// after each block, at the default settings and at the heaviest (Precision 10, Speed 200).
#include "SondrelMultiBenchSupport.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kBlockFrames = 882;

// Args: "Precision" and "Speed"; every other parameter at its default, stereo mode.
void SondrelMultiFramesPerSecond(benchmark::State& state) {
    Bench::CSondrelMultiBlocks core(kSampleRate, kBlockFrames, static_cast<int>(state.range(0)),
                                    static_cast<float>(state.range(1)));
    const int frames = static_cast<int>(kSampleRate);
    const std::vector<float> input = Bench::MakeToneOverNoise(frames, kSampleRate);
    int position = 0;
    for (auto _ : state) {
        if (position + kBlockFrames > frames)
            position = 0;
        core.Block(input.data() + 2 * position);
        position += kBlockFrames;
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
}

BENCHMARK(SondrelMultiFramesPerSecond)
    ->ArgNames({"Precision", "Speed"})
    ->Args({5, 100})   // the defaults: N 512, k 1
    ->Args({10, 200}); // the heaviest: N 16384, k 7

} // namespace
