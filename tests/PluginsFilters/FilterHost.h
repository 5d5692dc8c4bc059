// A small stand-in for the host binding and the plug-in internals, for tests of product cores: it
// drives a filter through the bypass manager in the order a host calls it, with the default
// output data synchronisation, and publishes the dirty curves after each due update.
#pragma once

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/FilterBypassManager.h"
#include "Orvik/Audio/DSP/OutputDataSync.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"

#include <cmath>
#include <memory>
#include <vector>

namespace OrvikTest {

class CFilterHost {
public:
    // Takes over `filter`; as the host binding does on creation, sets 44100 Hz with the parameter
    // defaults, and keeps the current values at the defaults.
    explicit CFilterHost(Orvik::Audio::DSP::IFilter* filter)
        : m_filter(filter), m_values(filter->GetInputParamsInfo().GetCount(), nullptr),
          m_variations(filter->GetInputParamsInfo().GetCount()) {
        const auto& infos = m_filter->GetInputParamsInfo();
        for (int i = 0; i < infos.GetCount(); ++i)
            m_values.SetValue(i, infos.GetAt(i)->GetDefault());
        bool reset = true;
        m_filter->SetSamplingRate(44100.0, reset);
        m_publishedDirty.assign(static_cast<std::size_t>(m_filter->GetOutputCurves().GetCount()), false);
    }

    Orvik::Audio::DSP::IFilter& GetFilter() { return *m_filter; }

    // Streaming starts at `sampleRate`: the sync, the bypass manager with its 10 ms fade, the
    // filter, the current parameter values and one output update.
    void Start(double sampleRate) {
        m_sync.SetRefreshRate(50.0);
        m_sync.SetSamplingRate(sampleRate);
        m_bypass.SetSamplingRate(sampleRate);
        m_bypass.SetFadeTime(10.0f);
        bool reset = false;
        m_filter->SetSamplingRate(sampleRate, reset);
        m_filter->UpdateParams(m_values);
        Publish();
    }

    // A new value for parameter `index`, carried by the next block's variations.
    void SetParam(int index, float value) {
        m_values.SetValue(index, value);
        m_paramsChanged = true;
    }

    void SetBypass(bool bypass) { m_bypass.SetBypass(bypass); }

    // One block of interleaved stereo frames (left, right, left ...), with the publication check
    // after it. Returns what the empty-input path returned, true for real input.
    bool ProcessBlock(const std::vector<float>& interleaved) {
        const int frames = static_cast<int>(interleaved.size() / 2);
        m_input = interleaved;
        m_output.assign(interleaved.size(), 0.0f);
        Orvik::Audio::DSP::CAudioStream inputs[2];
        Orvik::Audio::DSP::CAudioStream outputs[2];
        for (int channel = 0; channel < 2; ++channel) {
            inputs[channel].SetInterleavedChannel(m_input.data(), channel, 2, frames);
            outputs[channel].SetInterleavedChannel(m_output.data(), channel, 2, frames);
        }
        Orvik::Audio::DSP::CAudioStreams inputStreams(2, inputs);
        Orvik::Audio::DSP::CAudioStreams outputStreams(2, outputs);

        m_variations.SetValues(0, m_values);
        m_variations.SetCount(m_paramsChanged ? 1 : 0);
        m_paramsChanged = false;

        Orvik::Audio::DSP::CProcessData data;
        data.outputs = &outputStreams;
        data.samplesCount = frames;
        data.paramsVariations = &m_variations;
        bool result = true;
        if (HasSound()) {
            data.inputs = &inputStreams;
            m_bypass.Process(*m_filter, data);
        } else {
            result = m_bypass.ProcessEmptyInput(*m_filter, data);
        }
        if (m_filter->GetOutputDataSync() == nullptr)
            m_sync.AddSamples(frames);
        if (m_sync.IsSyncNeeded())
            Publish();
        return result;
    }

    // The output check of the host: ResetSync, UpdateOutputs, then each dirty curve is taken
    // (its flag cleared and remembered as published).
    void Publish() {
        m_sync.ResetSync();
        m_filter->UpdateOutputs();
        auto& flags = m_filter->GetOutputCurvesDirtyFlags();
        for (int i = 0; i < flags.GetCount(); ++i) {
            if (flags.GetAt(i)->IsDirty()) {
                m_publishedDirty[static_cast<std::size_t>(i)] = true;
                flags.GetAt(i)->ClearDirty();
            }
        }
    }

    // Whether curve `index` was published since the last call.
    bool TakePublished(int index) {
        const bool published = m_publishedDirty[static_cast<std::size_t>(index)];
        m_publishedDirty[static_cast<std::size_t>(index)] = false;
        return published;
    }

    float CurveValue(int curve, float frequency) const {
        return m_filter->GetOutputCurves().GetValue(curve).GetValue(frequency);
    }

    const std::vector<float>& GetOutput() const { return m_output; }

private:
    // As the host binding decides: some sample above 1e-10 in magnitude.
    bool HasSound() const {
        for (const float sample : m_input) {
            if (std::fabs(sample) > 1e-10f)
                return true;
        }
        return false;
    }

    std::unique_ptr<Orvik::Audio::DSP::IFilter> m_filter;
    Orvik::Audio::DSP::CParamsValues m_values;
    Orvik::Audio::DSP::CParamsVariations m_variations;
    bool m_paramsChanged = false;
    Orvik::Audio::DSP::CFilterBypassManager m_bypass;
    Orvik::Audio::DSP::COutputDataSync m_sync;
    std::vector<float> m_input;
    std::vector<float> m_output;
    std::vector<bool> m_publishedDirty;
};

} // namespace OrvikTest
