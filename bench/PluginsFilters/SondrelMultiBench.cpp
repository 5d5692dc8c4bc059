// Benchmark of the analyzer core: stereo frames analysed per second on one core, in host blocks of
// 882 frames (one output update per block, 50 per second at 44.1 kHz) with the curves recomputed
// after each block, at the default settings and at the heaviest (Precision 10, Speed 200).
#include "SondrelMultiBenchSupport.h"

#include "Orvik/Audio/DSP/AudioStreams.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kBlockFrames = 882;

// Args: "Precision" and "Speed"; every other parameter at its default, stereo mode.
void SondrelMultiFramesPerSecond(benchmark::State& state) {
    PluginsFilters::CSondrelMulti core;
    Bench::SetUpSondrelMulti(core, kSampleRate, static_cast<float>(state.range(0)), static_cast<float>(state.range(1)));
    const int frames = static_cast<int>(kSampleRate);
    std::vector<float> input = Bench::MakeToneOverNoise(frames, kSampleRate);

    Orvik::Audio::DSP::CAudioStream streams[2];
    Orvik::Audio::DSP::CAudioStreams inputs(2, streams);
    Orvik::Audio::DSP::CProcessData data;
    data.inputs = &inputs;
    data.outputs = &inputs;
    data.samplesCount = kBlockFrames;
    int position = 0;
    for (auto _ : state) {
        if (position + kBlockFrames > frames)
            position = 0;
        for (int channel = 0; channel < 2; ++channel)
            streams[channel].SetInterleavedChannel(input.data() + 2 * position, channel, 2, kBlockFrames);
        core.Process(data);
        core.UpdateOutputs();
        position += kBlockFrames;
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
}

BENCHMARK(SondrelMultiFramesPerSecond)
    ->ArgNames({"Precision", "Speed"})
    ->Args({5, 100})   // the defaults: N 512, k 1
    ->Args({10, 200}); // the heaviest: N 16384, k 7

} // namespace
