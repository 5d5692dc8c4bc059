// Test helpers for the ready-made filters: blocks of planar channels handed to a filter through
// the filter contract, parameter vectors and variations, and test signals.
#pragma once

#include "Orvik/Audio/DSP/AudioStream.h"
#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/Filter.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <numbers>
#include <vector>

namespace OrvikTest {

using Channels = std::vector<std::vector<float>>;

// A parameter vector of the given values.
inline Orvik::Audio::DSP::CParamsValues Values(std::initializer_list<float> values) {
    const std::vector<float> v(values);
    return Orvik::Audio::DSP::CParamsValues(static_cast<int>(v.size()), v.data());
}

// Variations of `count` entries (1 to 3) from up to three value lists: values, increments and
// second-order increments.
inline std::unique_ptr<Orvik::Audio::DSP::CParamsVariations>
Variations(std::initializer_list<std::initializer_list<float>> entries) {
    const int paramsCount = static_cast<int>(entries.begin()->size());
    auto variations = std::make_unique<Orvik::Audio::DSP::CParamsVariations>(paramsCount);
    int index = 0;
    for (const auto& entry : entries)
        variations->SetValues(index++, Values(entry));
    variations->SetCount(index);
    return variations;
}

// Planar channels, which the caller keeps, seen as the stream vector of a block.
class CPlanarStreams {
public:
    explicit CPlanarStreams(Channels& channels)
        : m_streams(channels.size()), m_vector(static_cast<int>(channels.size()), m_streams.data()) {
        for (std::size_t i = 0; i < channels.size(); ++i) {
            m_streams[i].buffer = channels[i].data();
            m_streams[i].length = static_cast<int>(channels[i].size());
        }
    }
    CPlanarStreams(const CPlanarStreams&) = delete;
    CPlanarStreams& operator=(const CPlanarStreams&) = delete;

    Orvik::Audio::DSP::CAudioStreams& Streams() { return m_vector; }

private:
    std::vector<Orvik::Audio::DSP::CAudioStream> m_streams;
    Orvik::Audio::DSP::CAudioStreams m_vector;
};

// The record of a block of `samples` from `inputs` (null: a block without input) into `outputs`.
inline Orvik::Audio::DSP::CProcessData Block(CPlanarStreams* inputs, CPlanarStreams& outputs, int samples,
                                             const Orvik::Audio::DSP::IParamsVariations* variations = nullptr) {
    Orvik::Audio::DSP::CProcessData data;
    data.inputs = inputs != nullptr ? &inputs->Streams() : nullptr;
    data.outputs = &outputs.Streams();
    data.samplesCount = samples;
    data.paramsVariations = variations;
    return data;
}

// Runs one block of real input through `filter` (every input channel as long as the first) and
// returns `outputCount` output channels, which start as `outputFill`.
inline Channels ProcessBlock(Orvik::Audio::DSP::IFilter& filter, Channels inputs, int outputCount,
                             const Orvik::Audio::DSP::IParamsVariations* variations = nullptr,
                             float outputFill = 0.0f) {
    const int samples = inputs.empty() ? 0 : static_cast<int>(inputs[0].size());
    Channels outputs(static_cast<std::size_t>(outputCount),
                     std::vector<float>(static_cast<std::size_t>(samples), outputFill));
    CPlanarStreams in(inputs);
    CPlanarStreams out(outputs);
    filter.Process(Block(&in, out, samples, variations));
    return outputs;
}

// One channel in, one channel out.
inline std::vector<float> ProcessMono(Orvik::Audio::DSP::IFilter& filter, const std::vector<float>& input,
                                      const Orvik::Audio::DSP::IParamsVariations* variations = nullptr) {
    return ProcessBlock(filter, {input}, 1, variations)[0];
}

// Sets the rate with the parameter defaults, then applies `values`.
inline void Prepare(Orvik::Audio::DSP::IFilter& filter, double rate, const Orvik::Audio::DSP::CParamsValues& values) {
    bool reset = true;
    filter.SetSamplingRate(rate, reset);
    filter.UpdateParams(values);
}

inline std::vector<float> Sine(double frequency, double rate, int samples, float amplitude = 1.0f) {
    std::vector<float> signal(static_cast<std::size_t>(samples));
    for (int n = 0; n < samples; ++n)
        signal[static_cast<std::size_t>(n)] =
            amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * n / rate));
    return signal;
}

// Deterministic white noise in [-amplitude, amplitude].
inline std::vector<float> Noise(int samples, float amplitude = 1.0f, std::uint32_t seed = 12345u) {
    std::vector<float> signal(static_cast<std::size_t>(samples));
    for (float& sample : signal) {
        seed = seed * 1664525u + 1013904223u;
        sample = amplitude * (static_cast<float>(seed >> 8) / 8388608.0f - 1.0f);
    }
    return signal;
}

inline std::vector<float> Impulse(int samples) {
    std::vector<float> signal(static_cast<std::size_t>(samples), 0.0f);
    signal[0] = 1.0f;
    return signal;
}

// The amplitude of the sinusoid of `frequency` that fits `signal` from sample `first` on best
// (least squares on sine and cosine), so that windows of any length give the steady amplitude.
inline double SineAmplitude(const std::vector<float>& signal, double frequency, double rate, int first) {
    double ss = 0.0, cc = 0.0, sc = 0.0, ys = 0.0, yc = 0.0;
    for (std::size_t n = static_cast<std::size_t>(first); n < signal.size(); ++n) {
        const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(n) / rate;
        const double s = std::sin(phase);
        const double c = std::cos(phase);
        ss += s * s;
        cc += c * c;
        sc += s * c;
        ys += signal[n] * s;
        yc += signal[n] * c;
    }
    const double determinant = ss * cc - sc * sc;
    const double a = (ys * cc - yc * sc) / determinant;
    const double b = (yc * ss - ys * sc) / determinant;
    return std::sqrt(a * a + b * b);
}

} // namespace OrvikTest
