// Benchmarks of the equaliser products in ns per stereo sample (one frame of left and right), in
// host blocks of 512 frames at 44.1 kHz with one output update per block: the stereo parametric
// equaliser with every band active, with and without oversampling, and the three-band family with
// steady parameters and with a parameter ramp in every block.
#include "PluginsFilters/StereoBrevane.h"
#include "PluginsFilters/StereoKestrune.h"
#include "PluginsFilters/WideningBrevane.h"
#include "PluginsFilters/WideningKestrune.h"

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kBlockFrames = 512;

using Orvik::Audio::DSP::CParamsValues;
using Orvik::Audio::DSP::IFilter;

// Sets every parameter named `base`, alone or with a channel marker (" (L)", " (Mid)" ...).
void SetNamed(const IFilter& filter, CParamsValues& values, const char* base, float value) {
    const auto& info = filter.GetInputParamsInfo();
    const std::size_t length = std::strlen(base);
    for (int i = 0; i < info.GetCount(); ++i) {
        const char* name = info.GetAt(i)->GetName();
        if (std::strncmp(name, base, length) == 0 &&
            (name[length] == '\0' || std::strncmp(name + length, " (", 2) == 0))
            values.SetValue(i, value);
    }
}

CParamsValues Defaults(const IFilter& filter) {
    const auto& info = filter.GetInputParamsInfo();
    CParamsValues values(info.GetCount());
    for (int i = 0; i < info.GetCount(); ++i)
        values.SetValue(i, info.GetAt(i)->GetDefault());
    return values;
}

// Every section of the parametric equaliser in the path: both shelves, the five bands, the
// limiter; `oversample` and `nonLinear` as given.
CParamsValues AllBands(const IFilter& filter, bool oversample, float nonLinear) {
    CParamsValues values = Defaults(filter);
    SetNamed(filter, values, "Oversample", oversample ? 1.0f : 0.0f);
    SetNamed(filter, values, "Limiter", 1.0f);
    SetNamed(filter, values, "Non Linear", nonLinear);
    SetNamed(filter, values, "Low Active", 1.0f);
    SetNamed(filter, values, "Low Gain", 4.0f);
    SetNamed(filter, values, "High Active", 1.0f);
    SetNamed(filter, values, "High Gain", -3.0f);
    const char* const kActive[] = {"Band 1 Active", "Band 2 Active", "Band 3 Active", "Band 4 Active", "Band 5 Active"};
    const char* const kGain[] = {"Gain 1", "Gain 2", "Gain 3", "Gain 4", "Gain 5"};
    for (int b = 0; b < 5; ++b) {
        SetNamed(filter, values, kActive[b], 1.0f);
        SetNamed(filter, values, kGain[b], b % 2 == 0 ? 6.0f : -6.0f);
    }
    return values;
}

CParamsValues ThreeBands(const IFilter& filter) {
    CParamsValues values = Defaults(filter);
    SetNamed(filter, values, "Gain", 2.0f);
    SetNamed(filter, values, "Frequency", 900.0f);
    SetNamed(filter, values, "Low", 6.0f);
    SetNamed(filter, values, "Mid", -9.0f);
    SetNamed(filter, values, "High", 4.0f);
    return values;
}

// Runs `filter` over a second of stereo noise in blocks; with `ramp` every block carries
// variations moving every parameter by a small step per sample.
void RunStereo(benchmark::State& state, IFilter& filter, const CParamsValues& values, bool ramp) {
    bool reset = true;
    filter.SetSamplingRate(kSampleRate, reset);
    filter.UpdateParams(values);

    const int frames = static_cast<int>(kSampleRate);
    std::vector<float> left(static_cast<std::size_t>(frames));
    std::vector<float> right(left.size());
    std::mt19937 generator(42u);
    std::uniform_real_distribution<float> noise(-0.5f, 0.5f);
    for (std::size_t i = 0; i < left.size(); ++i) {
        left[i] = noise(generator);
        right[i] = noise(generator);
    }
    std::vector<float> outLeft(kBlockFrames);
    std::vector<float> outRight(kBlockFrames);

    const int count = values.GetCount();
    Orvik::Audio::DSP::CParamsVariations variations(count);
    CParamsValues increments(count);
    for (int i = 0; i < count; ++i)
        increments.SetValue(i, 1e-4f);
    variations.SetValues(0, values);
    variations.SetValues(1, increments);
    variations.SetCount(2);

    Orvik::Audio::DSP::CAudioStream in[2];
    Orvik::Audio::DSP::CAudioStream out[2];
    out[0].buffer = outLeft.data();
    out[1].buffer = outRight.data();
    out[0].length = out[1].length = kBlockFrames;
    Orvik::Audio::DSP::CAudioStreams inputs(2, in);
    Orvik::Audio::DSP::CAudioStreams outputs(2, out);
    Orvik::Audio::DSP::CProcessData data;
    data.inputs = &inputs;
    data.outputs = &outputs;
    data.samplesCount = kBlockFrames;
    data.paramsVariations = ramp ? &variations : nullptr;
    int position = 0;
    for (auto _ : state) {
        if (position + kBlockFrames > frames)
            position = 0;
        in[0].buffer = left.data() + position;
        in[1].buffer = right.data() + position;
        in[0].length = in[1].length = kBlockFrames;
        filter.Process(data);
        filter.UpdateOutputs();
        benchmark::DoNotOptimize(outLeft.data());
        position += kBlockFrames;
    }
    state.counters["per stereo sample"] = benchmark::Counter(
        static_cast<double>(kBlockFrames), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Arg 0: oversampling off (0) or on (1); arg 1: "Non Linear" in percent.
void StereoBrevaneAllBands(benchmark::State& state) {
    PluginsFilters::CStereoBrevane eq;
    RunStereo(state, eq, AllBands(eq, state.range(0) != 0, static_cast<float>(state.range(1))), false);
}
BENCHMARK(StereoBrevaneAllBands)
    ->ArgNames({"oversample", "nonlinear"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 50})
    ->Args({1, 50});

void WideningBrevaneAllBands(benchmark::State& state) {
    PluginsFilters::CWideningBrevane eq;
    RunStereo(state, eq, AllBands(eq, state.range(0) != 0, 0.0f), false);
}
BENCHMARK(WideningBrevaneAllBands)->ArgNames({"oversample"})->Arg(0)->Arg(1);

// Arg: steady parameters (0) or a ramp of every parameter in every block (1).
void StereoKestrune(benchmark::State& state) {
    PluginsFilters::CStereoKestrune eq;
    RunStereo(state, eq, ThreeBands(eq), state.range(0) != 0);
}
BENCHMARK(StereoKestrune)->ArgNames({"ramp"})->Arg(0)->Arg(1);

void WideningKestrune(benchmark::State& state) {
    PluginsFilters::CWideningKestrune eq;
    RunStereo(state, eq, ThreeBands(eq), state.range(0) != 0);
}
BENCHMARK(WideningKestrune)->ArgNames({"ramp"})->Arg(0)->Arg(1);

} // namespace
