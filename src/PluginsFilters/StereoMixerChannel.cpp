// The mixer channel: its descriptions, the spread/pan/gain frame, its meters and curves.
#include "PluginsFilters/StereoMixerChannel.h"

#include "Orvik/Audio/DSP/Algorithm/FastTodB.h"
#include "Orvik/Audio/DSP/CompositeBlocks.h"
#include "Orvik/Audio/DSP/ProcessInfo.h"
#include "Orvik/Core/FloatToInt.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"

#include <algorithm>
#include <cmath>

namespace PluginsFilters {

namespace {

using Orvik::DataModel::Objects::CCurveInfo;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::kParamTypeFloat;
using Orvik::DataModel::Objects::kParamTypeTrigger;

constexpr int kChannels = 2;

Orvik::DataModel::Objects::IParamValueToText* SignedTenths() {
    return new Orvik::DataModel::Objects::CParamValueToText("%+.1f", "{value}");
}

// Built once and shared by all channels. The items must stay in the order of EParam, because
// UpdateParams and MapValues pick values by those indices.
const Orvik::Audio::DSP::CBaseCoreDSPFilter::CParamsInfo& InputParamsInfo() {
    static const Orvik::Audio::DSP::CBaseCoreDSPFilter::CParamsInfo info = [] {
        Orvik::Audio::DSP::CBaseCoreDSPFilter::CParamsInfo collection(CStereoMixerChannel::kParamsCount);
        auto& items = collection.GetItems();
        items.data[0] = CParamInfo(kParamTypeFloat, -60, 60, 0, "Gain", "dB", "", SignedTenths());
        items.data[1] = CParamInfo(kParamTypeFloat, -100, 100, 0, "Spread", "%", "", SignedTenths());
        items.data[2] = CParamInfo(kParamTypeFloat, -100, 100, 0, "Pan", "%", "", SignedTenths());
        items.data[3] = CParamInfo(kParamTypeTrigger, 0, 1, 0, "Reset Max", "", "");
        return collection;
    }();
    return info;
}

// The order must match UpdateOutputs, which writes three values per side starting at 0 and 3. Only
// the maxima range above 0 dB, up to 10, so that overshoots can be read.
const Orvik::Audio::DSP::CBaseCoreDSPFilter::CParamsInfo& OutputParamsInfo() {
    static const Orvik::Audio::DSP::CBaseCoreDSPFilter::CParamsInfo info = [] {
        const struct {
            const char* name;
            float max;
        } kOutputs[CStereoMixerChannel::kOutputsCount] = {
            {"Peak(L)", 0}, {"Peak Hold(L)", 0}, {"Max Peak(L)", 10},
            {"Peak(R)", 0}, {"Peak Hold(R)", 0}, {"Max Peak(R)", 10},
        };
        Orvik::Audio::DSP::CBaseCoreDSPFilter::CParamsInfo collection(CStereoMixerChannel::kOutputsCount);
        for (int i = 0; i < CStereoMixerChannel::kOutputsCount; ++i)
            collection.GetItems().data[i] =
                CParamInfo(kParamTypeFloat, -60, kOutputs[i].max, 0, kOutputs[i].name, "dB", "", SignedTenths());
        return collection;
    }();
    return info;
}

const Orvik::Audio::DSP::CBaseCoreDSPFilter::CCurvesInfo& CurvesInfo() {
    static const Orvik::Audio::DSP::CBaseCoreDSPFilter::CCurvesInfo info = [] {
        const CParamInfo frequency(kParamTypeFloat, 20, 22000, 20, "Frequency", "Hz", "");
        const CParamInfo gain(kParamTypeFloat, 0.001f, 1000, 1, "Gain", "dB", "");
        const char* const kNames[CStereoMixerChannel::kCurvesCount] = {
            "Frequency Response (Gain)", "Frequency Response (Gain) 1", "Frequency Response (Gain) 2"};
        Orvik::Audio::DSP::CBaseCoreDSPFilter::CCurvesInfo collection(CStereoMixerChannel::kCurvesCount);
        for (int i = 0; i < CStereoMixerChannel::kCurvesCount; ++i)
            collection.GetItems().data[i] = CCurveInfo(kNames[i], frequency, gain);
        return collection;
    }();
    return info;
}

// The samples a follower takes to end: its hold, then 70 dB of release at 20 dB per release time.
int FollowerTail(const Orvik::Audio::DSP::Algorithm::TPeakEnvelopeFollower<float>& follower) {
    // 70 dB at 20 dB per release time is 3.5 release times; the factor 0.05 is the division by 20.
    // A release of 28800 samples gives 100800.
    const double release = Orvik::Core::TruncateToInt(70.0 * follower.GetReleaseLength() * 0.05);
    // The sum is made in double and capped at the largest int, so very long times cannot overflow
    // the conversion.
    return static_cast<int>(std::min<double>(static_cast<double>(follower.GetHoldLength()) + release, 2147483647.0));
}

} // namespace

CStereoMixerChannel::CStereoMixerChannel() {
    Orvik::Audio::DSP::Algorithm::WarmUpFastTodB();
    SetInputParamsInfo(InputParamsInfo());
    SetOutputParamsInfo(OutputParamsInfo());
    SetOutputCurvesInfo(CurvesInfo());
    BindCurves();
}

// The curve functions and the pointers to them are left out of the copy: copied pointers would
// still refer to the functions inside `other`. BindCurves points them at this object's own.
CStereoMixerChannel::CStereoMixerChannel(const CStereoMixerChannel& other)
    : CBaseCoreDSPFilter(other), m_cursor(other.m_cursor), m_ramp(other.m_ramp), m_peak(other.m_peak),
      m_hold(other.m_hold), m_resetState(other.m_resetState), m_overallGain(other.m_overallGain),
      m_dirtyFlags(other.m_dirtyFlags), m_outputValues(other.m_outputValues) {
    BindCurves();
}

// Each constructor must call this, since `m_curves` holds only pointers into `m_curveFunctions` of
// the same object.
void CStereoMixerChannel::BindCurves() {
    for (int i = 0; i < kCurvesCount; ++i)
        m_curves.SetPointer(i, &m_curveFunctions[i]);
}

// The overall gain is derived from the first ramp entry, so the two are taken over together and
// stay consistent.
void CStereoMixerChannel::TakeSettings(const CStereoMixerChannel& source) {
    bool resetParams = false;
    SetSamplingRate(source.GetSamplingRate(), resetParams);
    m_ramp = source.m_ramp;
    m_overallGain = source.m_overallGain;
}

const Orvik::DataModel::Objects::IConstProductInfo& CStereoMixerChannel::GetProductInfo() const {
    static const Orvik::DataModel::Objects::CProductInfo info("Mixer Channel", "1", kDovrinCopyright, "");
    return info;
}

const Orvik::Audio::DSP::IProcessInfo& CStereoMixerChannel::GetProcessInfo() const {
    static const Orvik::Audio::DSP::CProcessInfo info(kChannels, kChannels);
    return info;
}

// Serves both for settings and for their steps. The power turns a sum of dB into a product of
// factors, and percentages scale linearly, which is why SEntry::Advance multiplies the gain and
// adds the rest. As a setting, -20 dB gives 0.1 and 50 % gives 0.5.
void CStereoMixerChannel::MapValues(const Orvik::Containers::IConstValueVector<float>& values, SEntry& entry) {
    if (values.GetCount() != kParamsCount)
        return;
    entry.gain = std::pow(10.0f, values.GetValue(kGain) * 0.05f);
    entry.spread = values.GetValue(kSpread) * 0.01f;
    entry.pan = values.GetValue(kPan) * 0.01f;
}

// The divisor is the most that spread and pan can amplify, so no output sample exceeds the gain
// times the larger input of its frame. With unity gain, spread -1 and pan 0 it gives 0.5, and both
// sides become (L + R) / 2. Call it whenever the first ramp entry changes.
void CStereoMixerChannel::UpdateOverallGain() {
    const SEntry& e = m_ramp[0];
    m_overallGain = e.gain / ((1.0f + std::fabs(e.spread)) * (1.0f + std::fabs(e.pan)));
}

void CStereoMixerChannel::UpdateParams(const Orvik::Containers::IConstValueVector<float>& values) {
    if (GetSamplingRate() == 0.0)
        return;
    MapValues(values, m_ramp[0]);
    if (values.GetCount() > kResetMax) {
        const bool reset = values.GetValue(kResetMax) > 0.5f;
        // Comparing with the remembered state means that a switch left on does not clear the
        // maxima again at each update.
        if (reset != m_resetState) {
            // Switching on and switching off both clear the maxima.
            m_resetState = reset;
            m_peak.ClearMemory();
        }
    }
    UpdateOverallGain();
}

// At 48000 Hz the peak follower has no hold and a release of 28800 samples; the hold follower
// waits 72000 samples and then releases over 38400. GetTailSize reads these lengths back, so it
// follows the rate as well.
void CStereoMixerChannel::OnSamplingRateChanged(bool& /*resetParams*/) {
    const double rate = GetSamplingRate();
    m_peak.SetTimes(0.0f, 0, static_cast<float>(0.6 * rate));
    // Adding 0.5 rounds the hold to the nearest whole sample: 16537.5 at 11025 Hz becomes 16538.
    m_hold.SetTimes(0.0f, Orvik::Core::TruncateToInt(1.5 * rate + 0.5), static_cast<float>(0.8 * rate));
}

void CStereoMixerChannel::Reset() {
    m_peak.Reset();
    m_hold.Reset();
}

// With the times for 48000 Hz the hold follower decides: 72000 + 134400 = 206400 samples against
// 100800.
int CStereoMixerChannel::GetTailSize() const { return std::max(FollowerTail(m_peak), FollowerTail(m_hold)); }

void CStereoMixerChannel::ProcessAudio(const Orvik::Containers::IConstVector<Orvik::Audio::DSP::IAudioStream>& inputs,
                                       Orvik::Containers::IVector<Orvik::Audio::DSP::IAudioStream>& outputs,
                                       int samplesCount, const Orvik::Audio::DSP::IParamsVariations* paramsVariations) {
    if (!m_cursor.Begin(inputs, outputs)) {
        // A block that cannot be processed leaves silence, not stale samples.
        Orvik::Audio::DSP::SilenceOutputs(&outputs);
        return;
    }
    // The ramp uses at most three terms: the settings, their step per sample and the step of that
    // step. No variations means 0 terms, and the loop below is skipped.
    const int terms = paramsVariations != nullptr ? std::clamp(paramsVariations->GetCount(), 0, 3) : 0;
    // Steps map as the values do, so a dB step becomes a factor: a straight line in dB.
    for (int i = 1; i < terms; ++i) {
        // A step that does not hold four values moves nothing, rather than repeating an old one.
        m_ramp[i] = SEntry{};
        if (const Orvik::Containers::IConstValueVector<float>* step = paramsVariations->Get(i))
            MapValues(*step, m_ramp[i]);
    }
    // The first term holds the settings themselves, which is why the loop above starts at 1.
    Orvik::Audio::DSP::Filters::ApplyFirstVariation(*this, paramsVariations);

    float frame[kChannels];
    for (int n = 0; n < samplesCount; ++n) {
        const float* in = m_cursor.ReadFrame();
        const SEntry& e = m_ramp[0];
        // Each side subtracts a share of the other, and both need the unmodified input. Spread -1
        // makes both sides L + R, which is mono; spread 1 leaves only the difference. An input of
        // 1.0 and 0.5 at spread 0.5 gives 0.75 and 0.
        const float l1 = in[0] - e.spread * in[1];
        const float r1 = in[1] - e.spread * in[0];
        // Together with the divisor in the overall gain, pan only turns one side down: at 0.5 the
        // left is scaled by 0.5 / 1.5, a third, and the right by 1.5 / 1.5, so it keeps its level.
        frame[0] = (1.0f - e.pan) * m_overallGain * l1;
        frame[1] = (1.0f + e.pan) * m_overallGain * r1;
        m_cursor.WriteFrame(frame);
        m_cursor.Advance();
        // The meters see the finished frame, after spread, pan and gain.
        m_peak.Process(frame);
        // The maximum is taken at each sample because the envelope may already have fallen by the
        // end of the block.
        for (int c = 0; c < kChannels; ++c)
            m_peak.SetMemory(c, std::max(m_peak.GetMemory(c), m_peak.GetEnvelope(c)));
        // The hold follower is fed with the peak envelopes and not with the samples, so it must
        // run after the peak follower.
        m_hold.Process(m_peak.GetEnvelopes());
        // Advance has to stay the first operand: it moves the ramp at each sample, and after the
        // `&&` it would run on refresh frames only. Spread and pan thus glide per sample, while
        // the overall gain is recomputed only on refresh frames.
        if (m_ramp.Advance(terms) && m_cursor.IsRefreshFrame(n))
            UpdateOverallGain();
    }
}

void CStereoMixerChannel::SetCurve(Orvik::Math::CConstantFunction& curve, Orvik::Core::CDirty& flag, float value) {
    // The function is constant, so its value at 0 stands for the whole curve. An unchanged value
    // leaves the flag alone, which spares readers a needless redraw.
    if (curve.GetValue(0.0f) == value)
        return;
    curve.SetValue(value);
    flag.SetDirty();
}

void CStereoMixerChannel::UpdateOutputs() {
    const SEntry& e = m_ramp[0];
    // Unlike the overall gain, this leaves out the spread divisor, so the side curves show gain
    // and pan alone. Unity gain with pan 0.5 gives about 0.33 for the left and 1 for the right.
    const float sideGain = e.gain / (1.0f + std::fabs(e.pan));
    auto& flags = m_dirtyFlags.GetItems();
    SetCurve(m_curveFunctions[0], flags.data[0], e.gain);
    SetCurve(m_curveFunctions[1], flags.data[1], (1.0f - e.pan) * sideGain);
    SetCurve(m_curveFunctions[2], flags.data[2], (1.0f + e.pan) * sideGain);

    using Orvik::Audio::DSP::Algorithm::FastTodB;
    using Orvik::Audio::DSP::Algorithm::FastTodBOverUnity;
    for (int c = 0; c < kChannels; ++c) {
        // Side 0 starts at kPeakL and side 1 at kPeakR, which is 3.
        const int first = c * 3;
        const float maxPeak = m_peak.GetMemory(c);
        m_outputValues.SetValue(first + 0, FastTodB(m_peak.GetEnvelope(c)));
        m_outputValues.SetValue(first + 1, FastTodB(m_hold.GetEnvelope(c)));
        // A maximum above 1 lies over 0 dB and goes through the separate conversion for that
        // range; 1 itself still takes the ordinary one.
        m_outputValues.SetValue(first + 2, maxPeak > 1.0f ? FastTodBOverUnity(maxPeak) : FastTodB(maxPeak));
    }
}

} // namespace PluginsFilters
