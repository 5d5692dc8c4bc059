// Benchmark of the multiband mixer at its maximum band count: nanoseconds per stereo sample (one
// frame of left and right) through the whole chain (core, master channel, analyzer) and through
// the core alone, in host blocks of 512 interleaved frames with one output update per block; with
// fixed crossovers and with every crossover ramping inside each block.
#include "PluginsFilters/StereoDovrinMixer.h"

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kBlockFrames = 512;

// Arg: 1 to ramp every crossover by 0.5 Hz per sample (two variations per block), 0 for none.
template <class Filter> void NanosecondsPerStereoSample(benchmark::State& state) {
    Filter filter;
    const int count = filter.GetInputParamsInfo().GetCount();
    Orvik::Audio::DSP::CParamsValues values(count);
    for (int i = 0; i < count; ++i)
        values.SetValue(i, filter.GetInputParamsInfo().GetAt(i)->GetDefault());
    values.SetValue(0, static_cast<float>(PluginsFilters::CDovrinMixerCore::kMaxBands)); // the band count
    bool reset = true;
    filter.SetSamplingRate(kSampleRate, reset);
    filter.UpdateParams(values);

    Orvik::Audio::DSP::CParamsVariations variations(count);
    variations.SetValues(0, values);
    Orvik::Audio::DSP::CParamsValues steps(count);
    const PluginsFilters::CDovrinMixerCore layout;
    for (int band = 0; band < PluginsFilters::CDovrinMixerCore::kMaxBands - 1; ++band)
        steps.SetValue(layout.CrossoverFrequencyIndex(band), 0.5f);
    variations.SetValues(1, steps);
    variations.SetCount(2);
    const bool ramp = state.range(0) != 0;

    std::vector<float> input(static_cast<std::size_t>(2 * kBlockFrames));
    std::mt19937 generator(7u);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (float& sample : input)
        sample = noise(generator);
    std::vector<float> output(input.size());
    Orvik::Audio::DSP::CAudioStream inStreams[2];
    Orvik::Audio::DSP::CAudioStream outStreams[2];
    for (int channel = 0; channel < 2; ++channel) {
        inStreams[channel].SetInterleavedChannel(input.data(), channel, 2, kBlockFrames);
        outStreams[channel].SetInterleavedChannel(output.data(), channel, 2, kBlockFrames);
    }
    const Orvik::Audio::DSP::CAudioStreams inputs(2, inStreams);
    Orvik::Audio::DSP::CAudioStreams outputs(2, outStreams);
    Orvik::Audio::DSP::CProcessData data;
    data.inputs = &inputs;
    data.outputs = &outputs;
    data.samplesCount = kBlockFrames;
    data.paramsVariations = ramp ? &variations : nullptr;

    for (auto _ : state) {
        filter.Process(data);
        filter.UpdateOutputs();
        benchmark::DoNotOptimize(output.data());
        if (ramp)
            filter.UpdateParams(values); // each block ramps from the same start
    }
    state.SetItemsProcessed(state.iterations() * kBlockFrames);
    state.counters["ns_per_stereo_sample"] = benchmark::Counter(
        static_cast<double>(kBlockFrames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(NanosecondsPerStereoSample<PluginsFilters::CStereoDovrinMixer>)->Name("DovrinMixer")->Arg(0)->Arg(1);
BENCHMARK(NanosecondsPerStereoSample<PluginsFilters::CDovrinMixerCore>)->Name("DovrinMixerCore")->Arg(0)->Arg(1);

} // namespace
