// What the analyzer core's benchmarks share: the core set up as a plug-in sets it (every parameter
// at its default but precision and speed) and the stereo test audio.
#pragma once

#include "PluginsFilters/SondrelMulti.h"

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

} // namespace Bench
