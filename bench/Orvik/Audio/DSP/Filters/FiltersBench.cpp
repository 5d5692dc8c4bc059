// The ready-made filters on the audio path, in ns per sample: a biquad section with fixed
// coefficients and with a frequency ramp (a design per sample), and the compressor with fixed
// settings and with ramped ones (refreshed every sample or every 16th).
#include "Orvik/Audio/DSP/AudioStream.h"
#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/Filters/FastCompressor.h"
#include "Orvik/Audio/DSP/Filters/PeakFilter.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

using namespace Orvik::Audio::DSP;

namespace {

constexpr int kBlock = 512;
constexpr double kRate = 44100.0;

// One mono block of noise processed in place through the filter contract, with or without
// variations of the given values and increments.
class CMonoBlock {
public:
    CMonoBlock(const std::vector<float>& values, const std::vector<float>& increments)
        : m_samples(kBlock), m_variations(static_cast<int>(values.size())), m_streams(1, &m_stream) {
        std::uint32_t seed = 1;
        for (float& sample : m_samples) {
            seed = seed * 1664525u + 1013904223u;
            sample = static_cast<float>(seed >> 8) / 8388608.0f - 1.0f;
        }
        m_stream.buffer = m_samples.data();
        m_stream.length = kBlock;
        m_variations.SetValues(0, CParamsValues(static_cast<int>(values.size()), values.data()));
        if (!increments.empty())
            m_variations.SetValues(1, CParamsValues(static_cast<int>(increments.size()), increments.data()));
        m_variations.SetCount(increments.empty() ? 1 : 2);
        m_data.inputs = &m_streams;
        m_data.outputs = &m_streams;
        m_data.samplesCount = kBlock;
        m_data.paramsVariations = &m_variations;
    }

    void Run(benchmark::State& state, IFilter& filter) {
        bool reset = true;
        filter.SetSamplingRate(kRate, reset);
        for (auto _ : state) {
            filter.Process(m_data);
            benchmark::DoNotOptimize(m_samples.data());
        }
        // Seconds per sample, printed with its SI prefix (n: nanoseconds).
        state.counters["per_sample"] = benchmark::Counter(
            static_cast<double>(kBlock), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    }

private:
    std::vector<float> m_samples;
    CAudioStream m_stream;
    CParamsVariations m_variations;
    CAudioStreams m_streams;
    CProcessData m_data;
};

void BM_BiquadSection(benchmark::State& state) {
    Filters::CPeakFilter peak;
    CMonoBlock block({1000.0f, 1.0f, 6.0f}, {});
    block.Run(state, peak);
}
BENCHMARK(BM_BiquadSection);

void BM_BiquadSectionWithFrequencyRamp(benchmark::State& state) {
    Filters::CPeakFilter peak;
    CMonoBlock block({1000.0f, 1.0f, 6.0f}, {0.5f, 0.0f, 0.0f});
    block.Run(state, peak);
}
BENCHMARK(BM_BiquadSectionWithFrequencyRamp);

void BM_Compressor(benchmark::State& state) {
    Filters::CFastCompressor compressor;
    CMonoBlock block({5.0f, 200.0f, -12.0f, 0.3f, 6.0f}, {});
    block.Run(state, compressor);
}
BENCHMARK(BM_Compressor);

void BM_CompressorWithRamp(benchmark::State& state) {
    Filters::CFastCompressor compressor;
    if (state.range(0) != 0)
        compressor.SetCoarseRefresh();
    CMonoBlock block({5.0f, 200.0f, -12.0f, 0.3f, 6.0f}, {0.0f, 0.0f, 0.001f, 0.0f, 0.0f});
    block.Run(state, compressor);
}
BENCHMARK(BM_CompressorWithRamp)->Arg(0)->Arg(1)->ArgName("coarse");

} // namespace

BENCHMARK_MAIN();
