// What the analyzer core's benchmarks share: the core set up as a plug-in sets it (every parameter
// at its default but precision and speed), the stereo test audio, and the core fed block by block.
#pragma once

#include "PluginsFilters/SondrelMulti.h"

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/ParamsValues.h"

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

namespace Bench {

inline void SetUpSondrelMulti(PluginsFilters::CSondrelMulti& core, double sampleRate, float precision, float speed) {
    bool reset = true;
    core.SetSamplingRate(sampleRate, reset);
    Orvik::Audio::DSP::CParamsValues values(PluginsFilters::kSondrelMultiParamsCount, nullptr);
    const auto& infos = core.GetInputParamsInfo();
    for (int i = 0; i < infos.GetCount(); ++i)
        values.SetValue(i, infos.GetAt(i)->GetDefault());
    values.SetValue(PluginsFilters::kParamPrecision, precision);
    values.SetValue(PluginsFilters::kParamSpeed, speed);
    core.UpdateParams(values);
}

// Interleaved stereo: a 1 kHz tone at half scale over noise on the left, noise on the right.
inline std::vector<float> MakeToneOverNoise(int frames, double sampleRate) {
    std::vector<float> input(static_cast<std::size_t>(2 * frames));
    std::mt19937 generator(42u);
    std::uniform_real_distribution<float> noise(-0.01f, 0.01f);
    for (int j = 0; j < frames; ++j) {
        const double phase = 2.0 * std::numbers::pi * 1000.0 * static_cast<double>(j) / sampleRate;
        input[static_cast<std::size_t>(2 * j)] = 0.5f * static_cast<float>(std::sin(phase)) + noise(generator);
        input[static_cast<std::size_t>(2 * j + 1)] = noise(generator);
    }
    return input;
}

// The core set up by SetUpSondrelMulti and fed through its process call as a plug-in feeds it:
// blocks of `blockFrames` interleaved stereo frames, each followed by an update of the outputs.
class CSondrelMultiBlocks {
public:
    CSondrelMultiBlocks(double sampleRate, int blockFrames, int precision, float speed) {
        SetUpSondrelMulti(m_core, sampleRate, static_cast<float>(precision), speed);
        m_data.inputs = &m_inputs;
        m_data.outputs = &m_inputs;
        m_data.samplesCount = blockFrames;
    }

    void Block(const float* interleaved) {
        for (int channel = 0; channel < 2; ++channel)
            m_streams[channel].SetInterleavedChannel(const_cast<float*>(interleaved), channel, 2, m_data.samplesCount);
        m_core.Process(m_data);
        m_core.UpdateOutputs();
    }

    // Whole blocks from `frames` interleaved frames.
    void Blocks(const float* interleaved, int frames) {
        for (int position = 0; position + m_data.samplesCount <= frames; position += m_data.samplesCount)
            Block(interleaved + 2 * position);
    }

    const PluginsFilters::CSondrelMulti& Core() const { return m_core; }

private:
    PluginsFilters::CSondrelMulti m_core;
    Orvik::Audio::DSP::CAudioStream m_streams[2];
    Orvik::Audio::DSP::CAudioStreams m_inputs{2, m_streams};
    Orvik::Audio::DSP::CProcessData m_data;
};

} // namespace Bench
