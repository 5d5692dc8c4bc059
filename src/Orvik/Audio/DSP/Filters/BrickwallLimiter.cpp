// The limiter's knee, block loop and descriptions.
#include "Orvik/Audio/DSP/Filters/BrickwallLimiter.h"

#include "Orvik/Audio/DSP/Algorithm/FastTodB.h"
#include "Orvik/Audio/DSP/Filters/FilterCommon.h"
#include "Orvik/Core/FloatToInt.h"

#include <cmath>

namespace Orvik::Audio::DSP::Filters {

namespace {

// Turns each sample's peak envelope into a gain that keeps the output within full scale.
// UpdateParams converts the settings into ramp entry 0, and ApplyEntry0 copies them to the
// follower and m_knee, which ProcessSample reads. ProcessAudio repeats that copy after each sample
// while a ramp runs, so the knee and release move inside a block.
const SFloatParamDescription kBrickwallLimiterParams[] = {
    {"Release", "s", 0.001f, 2.0f, 0.1f},
    {"Knee Depth", "dB", 0.0f, 20.0f, 6.0f},
};
const SFloatParamDescription kOutputs[] = {
    {"Gain Reduction", "dB", -60.0f, 0.0f, 0.0f},
};

} // namespace

CBrickwallLimiter::CBrickwallLimiter() {
    static const CParamsInfo params = MakeFloatParamsInfo(kBrickwallLimiterParams);
    static const CParamsInfo outputs = MakeFloatParamsInfo(kOutputs);
    SetInputParamsInfo(params);
    SetOutputParamsInfo(outputs);
    Algorithm::WarmUpFastTodB();
}

const DataModel::Objects::IConstProductInfo& CBrickwallLimiter::GetProductInfo() const {
    static const DataModel::Objects::CProductInfo info("Brickwall Limiter", "1", kFiltersCopyright, "");
    return info;
}

const IProcessInfo& CBrickwallLimiter::GetProcessInfo() const { return GetOneInOneOutProcessInfo(); }

// Serves settings and per-sample increments alike: the release is linear in its value and adds up,
// while a depth in dB becomes a factor that multiplies. At 48000 Hz, 0.1 s gives 4800 samples and
// 6 dB gives about 0.501. An increment missing from a short vector reads as 0 and changes nothing.
CBrickwallLimiter::SEntry CBrickwallLimiter::EntryOf(const Containers::IConstValueVector<float>& values) const {
    return {static_cast<float>(static_cast<double>(ParamValueOr0(values, 0)) * GetSamplingRate()),
            std::pow(10.0f, -ParamValueOr0(values, 1) * 0.05f)};
}

void CBrickwallLimiter::ApplyEntry0() {
    m_knee = m_ramp[0].knee;
    m_follower.SetTimes(0.0f, 0, m_ramp[0].releaseLength);
}

void CBrickwallLimiter::UpdateParams(const Containers::IConstValueVector<float>& values) {
    if (GetSamplingRate() == 0.0)
        return;
    m_ramp[0] = EntryOf(values);
    ApplyEntry0();
}

int CBrickwallLimiter::GetTailSize() const { return Core::TruncateToInt(m_ramp[0].releaseLength * 4.0f); }

void CBrickwallLimiter::UpdateOutputParamsValues() { m_outputValues.SetValue(0, Algorithm::FastTodB(m_gain)); }

// The ramp and m_knee are left alone, so the settings survive a reset.
void CBrickwallLimiter::Reset() {
    m_follower.Reset();
    m_gain = 1.0f;
}

float CBrickwallLimiter::ProcessSample(float x) {
    m_follower.Process(&x);
    const float e = m_follower.GetEnvelope(0);
    const float k = m_knee;
    float g = 1.0f;
    // At depth 0, k is 1 and both tests become e > 1, so the knee branch and its division by 1 - k
    // are never reached.
    if (e > 2.0f - k) {
        g = 1.0f / e;
    } else if (e > k) {
        const float over = e - k;
        // With k = 0.5 and e = 1, over is 0.5 and the gain is 1 - 0.25 / 2 = 0.875. At e = 2 - k
        // the parabola reaches 1 with slope 0, so it joins the held level smoothly.
        g = (e - over * over / (4.0f * (1.0f - k))) / e;
    }
    m_gain = g;
    return Algorithm::FlushSubnormal(x * g);
}

void CBrickwallLimiter::ProcessAudio(const Containers::IConstVector<IAudioStream>& inputs,
                                     Containers::IVector<IAudioStream>& outputs, int samplesCount,
                                     const IParamsVariations* paramsVariations) {
    ProcessRampedFirstChannel(
        *this, m_ramp, inputs, outputs, samplesCount, paramsVariations,
        [this](const Containers::IConstValueVector<float>& values) { return EntryOf(values); },
        [this](float x) { return ProcessSample(x); }, [this](int) { ApplyEntry0(); });
}

} // namespace Orvik::Audio::DSP::Filters
