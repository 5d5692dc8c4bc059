// Benchmark of the analyzer core: stereo frames analysed per second on one core, in host blocks of
// 882 frames (one output update per block, 50 per second at 44.1 kHz) with the curves recomputed
// after each block, at the default settings and at the heaviest (Precision 10, Speed 200).
#include "PluginsFilters/SondrelMulti.h"

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/ParamsValues.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kBlockFrames = 882;

// Args: "Precision" and "Speed"; every other parameter at its default, stereo mode.
void SondrelMultiFramesPerSecond(benchmark::State& state) {
    PluginsFilters::CSondrelMulti core;
    bool reset = true;
    core.SetSamplingRate(kSampleRate, reset);
    Orvik::Audio::DSP::CParamsValues values(PluginsFilters::kSondrelMultiParamsCount, nullptr);
    const auto& infos = core.GetInputParamsInfo();
    for (int i = 0; i < infos.GetCount(); ++i)
        values.SetValue(i, infos.GetAt(i)->GetDefault());
    values.SetValue(PluginsFilters::kParamPrecision, static_cast<float>(state.range(0)));
    values.SetValue(PluginsFilters::kParamSpeed, static_cast<float>(state.range(1)));
    core.UpdateParams(values);

    // A second of interleaved stereo: a tone over noise on the left, noise on the right.
    const int frames = static_cast<int>(kSampleRate);
    std::vector<float> input(static_cast<std::size_t>(2 * frames));
    std::mt19937 generator(42u);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    for (int j = 0; j < frames; ++j) {
        const double phase = 2.0 * std::numbers::pi * 1000.0 * static_cast<double>(j) / kSampleRate;
        input[static_cast<std::size_t>(2 * j)] = 0.5f * static_cast<float>(std::sin(phase)) + noise(generator);
        input[static_cast<std::size_t>(2 * j + 1)] = noise(generator);
    }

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
