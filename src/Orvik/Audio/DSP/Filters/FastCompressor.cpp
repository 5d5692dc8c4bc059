// The compressor's gain curve, block loop and descriptions.
#include "Orvik/Audio/DSP/Filters/FastCompressor.h"

#include "Orvik/Audio/DSP/Algorithm/FastTodB.h"
#include "Orvik/Audio/DSP/Filters/FilterCommon.h"

#include <cmath>

namespace Orvik::Audio::DSP::Filters {

namespace {

// Index 3 is processed as the slope and index 4 as the knee width in dB (the equaliser cores rely
// on that order), so the descriptions say so.
const SFloatParamDescription kFastCompressorParams[] = {
    {"Attack Time", "ms", 0.0f, 5000.0f, 100.0f},
    {"Decay Time", "ms", 0.0f, 5000.0f, 700.0f},
    {"Threshold", "dB", -60.0f, 0.0f, 0.0f},
    {"Slope", "", 0.0f, 1.0f, 0.0f},
    {"Knee", "dB", 0.0f, 30.0f, 0.0f},
};
const SFloatParamDescription kFastCompressorOutputs[] = {
    {"Compression", "dB", -60.0f, 0.0f, 0.0f},
};

// Works for levels and for increments: adding dB values corresponds to multiplying their factors,
// which is how SEntry::Advance moves threshold and knee.
float FromdB(float dB) { return std::pow(10.0f, dB * 0.05f); }

} // namespace

CFastCompressor::CFastCompressor() {
    static const CParamsInfo params = MakeFloatParamsInfo(kFastCompressorParams);
    static const CParamsInfo outputs = MakeFloatParamsInfo(kFastCompressorOutputs);
    SetInputParamsInfo(params);
    SetOutputParamsInfo(outputs);
    Algorithm::WarmUpFastTodB();
}

// Members are copied by hand, so a field added to the class needs its own line here, whereas the
// defaulted copy constructor picks it up by itself.
CFastCompressor& CFastCompressor::operator=(const CFastCompressor& other) {
    if (this != &other) {
        CBaseCoreDSPFilter::operator=(other);
        m_ramp = other.m_ramp;
        m_follower = other.m_follower;
        m_slope = other.m_slope;
        m_kneeHalfWidth = other.m_kneeHalfWidth;
        m_threshold = other.m_threshold;
        m_gain = other.m_gain;
        for (int i = 0; i < m_outputValues.GetCount(); ++i)
            m_outputValues.SetValue(i, other.m_outputValues.GetValue(i));
        m_refreshExponent = other.m_refreshExponent;
    }
    return *this;
}

const DataModel::Objects::IConstProductInfo& CFastCompressor::GetProductInfo() const {
    static const DataModel::Objects::CProductInfo info("Fast Compressor", "1", kFiltersCopyright, "");
    return info;
}

const IProcessInfo& CFastCompressor::GetProcessInfo() const { return GetOneInOneOutProcessInfo(); }

// Row order in kFastCompressorParams fixes these indices. At 48000 Hz, 100 ms becomes 4800
// samples. A missing value reads as 0, which as an increment leaves its setting unchanged: 0 is
// added to lengths and slope, and threshold and knee are multiplied by 1.
CFastCompressor::SEntry CFastCompressor::EntryOf(const Containers::IConstValueVector<float>& values) const {
    const double samplesPerMillisecond = GetSamplingRate() * 0.001;
    return {static_cast<float>(ParamValueOr0(values, 0) * samplesPerMillisecond),
            static_cast<float>(ParamValueOr0(values, 1) * samplesPerMillisecond), FromdB(ParamValueOr0(values, 2)),
            ParamValueOr0(values, 3), FromdB(ParamValueOr0(values, 4))};
}

// ProcessSample reads these copies, not the ramp, so a changed entry 0 has no effect on the sound
// until this runs.
void CFastCompressor::ApplyEntry0() {
    const SEntry& entry = m_ramp[0];
    m_follower.SetTimes(entry.attackLength, 0, entry.decayLength);
    m_slope = entry.slope;
    m_threshold = entry.threshold;
    // A knee factor of 1 (0 dB) gives half-width 0, and larger factors approach but do not reach
    // the threshold. For T = 0.5 and F = 2 the half-width is 0.25, so the knee spans 0.25 to 0.75.
    m_kneeHalfWidth = entry.threshold - entry.threshold / entry.knee;
}

void CFastCompressor::UpdateParams(const Containers::IConstValueVector<float>& values) {
    if (GetSamplingRate() == 0.0)
        return;
    m_ramp[0] = EntryOf(values);
    ApplyEntry0();
}

void CFastCompressor::UpdateOutputParamsValues() { m_outputValues.SetValue(0, Algorithm::FastTodB(m_gain)); }

void CFastCompressor::Reset() {
    m_follower.Reset();
    m_gain = 1.0f;
}

float CFastCompressor::ProcessSample(float x) {
    m_follower.Process(&x);
    const float d = m_follower.GetEnvelope(0);
    const float T = m_threshold;
    const float b = m_kneeHalfWidth;
    float g = 1.0f;
    // With half-width 0 this test and the next both become d > T, so the knee branch and its
    // division by b are not entered.
    if (d > T + b) {
        // For T = 0.5, slope 0.5 and d = 1 the target level is 0.75, which is also the gain.
        g = ((d - T) * m_slope + T) / d;
    } else if (d > T - b) {
        const float inKnee = d - T + b;
        // At the lower edge inKnee is 0 and the gain is 1; at the upper edge it is 2b and the
        // level is T + slope * b, the value the straight line gives there. With T = 0.5, b = 0.25,
        // slope 0.5 and d = 0.5 the gain is 0.9375.
        g = ((m_slope - 1.0f) * inKnee * inKnee / (4.0f * b) + d) / d;
    }
    m_gain = g;
    return Algorithm::FlushSubnormal(x * g);
}

void CFastCompressor::ProcessAudio(const Containers::IConstVector<IAudioStream>& inputs,
                                   Containers::IVector<IAudioStream>& outputs, int samplesCount,
                                   const IParamsVariations* paramsVariations) {
    // The working values follow the ramp after the advance of samples 0, 2^e, 2 * 2^e ...
    const int refreshMask = (1 << m_refreshExponent) - 1;
    ProcessRampedFirstChannel(
        *this, m_ramp, inputs, outputs, samplesCount, paramsVariations,
        [this](const Containers::IConstValueVector<float>& values) { return EntryOf(values); },
        [this](float x) { return ProcessSample(x); },
        [this, refreshMask](int index) {
            // Exponent 4 gives mask 15, letting indices 0, 16 and 32 through; exponent 0 gives
            // mask 0 and lets every index through. The ramp advances after each sample either way,
            // so a skipped refresh delays the settings without slowing the ramp.
            if ((index & refreshMask) == 0)
                ApplyEntry0();
        });
}

} // namespace Orvik::Audio::DSP::Filters
