// The meter's followers, switches, level outputs and descriptions.
#include "Orvik/Audio/DSP/Filters/PeakMeter.h"

#include "Orvik/Audio/DSP/Filters/FilterCommon.h"
#include "Orvik/Core/FloatToInt.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Orvik::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeFloat;

// Measures levels in two chained stages: each input frame drives the level follower, whose
// envelopes raise the per-channel maxima and then feed the hold follower. ProcessAudio leaves the
// published values alone; UpdateOutputs turns the follower state into dB when it is called.
// UpdateParams converts milliseconds and dB per second to per-sample settings, so it needs a
// sampling rate first. The layout of four outputs per channel is shared by MakeOutputsInfo and
// UpdateOutputs and must change in both together.
const char* const kPeakMeterChannelNames[CPeakMeter::kDefaultChannels] = {"Left", "Right"};

const SFloatParamDescription kPeakMeterParams[] = {
    {"Attack", "ms", 0.0f, 1000.0f, 0.0f},
    {"Hold", "ms", 0.0f, 5000.0f, 0.0f},
    {"Release", "ms", 0.0f, 5000.0f, 300.0f},
    {"Peak Hold", "ms", 0.0f, 10000.0f, 1500.0f},
    {"Peak Fall Rate", "dB/s", 0.0f, 200.0f, 20.0f},
    {"Clip Reset", "", 0.0f, 1.0f, 0.0f},
    {"Max Reset", "", 0.0f, 1.0f, 0.0f},
};
// These two indices must match the rows of kPeakMeterParams; they pick the rows retyped as
// switches and the values UpdateParams reads as switches.
constexpr int kClipResetParam = 5;
constexpr int kMaxResetParam = 6;

// The table helper is used for all rows first, then the two reset rows are retyped as booleans;
// their 0 to 1 range stays as the table gives it.
CBaseCoreDSPFilter::CParamsInfo MakePeakMeterParamsInfo() {
    CBaseCoreDSPFilter::CParamsInfo params = MakeFloatParamsInfo(kPeakMeterParams);
    params.GetItems().data[kClipResetParam].SetType(kParamTypeBoolean);
    params.GetItems().data[kMaxResetParam].SetType(kParamTypeBoolean);
    return params;
}

CBaseCoreDSPFilter::CParamsInfo MakeOutputsInfo() {
    CBaseCoreDSPFilter::CParamsInfo outputs(CPeakMeter::kDefaultChannels * CPeakMeter::kOutputsPerChannel);
    for (int c = 0; c < CPeakMeter::kDefaultChannels; ++c) {
        const struct {
            const char* name;
            int type;
            const char* unit;
            float min, max;
        } kOutputs[CPeakMeter::kOutputsPerChannel] = {
            {" Level", kParamTypeFloat, "dB", CPeakMeter::kLevelFloor, CPeakMeter::kLevelCeiling},
            {" Peak", kParamTypeFloat, "dB", CPeakMeter::kLevelFloor, CPeakMeter::kLevelCeiling},
            {" Maximum", kParamTypeFloat, "dB", CPeakMeter::kLevelFloor, CPeakMeter::kMaximumCeiling},
            {" Clip", kParamTypeBoolean, "", 0.0f, 1.0f},
        };
        for (int k = 0; k < CPeakMeter::kOutputsPerChannel; ++k) {
            Core::CCharString name(kPeakMeterChannelNames[c]);
            name.Append(kOutputs[k].name, false);
            // Channel c's outputs start at 4c, so "Right Maximum" is item 1 * 4 + 2 = 6. The
            // minimum is passed twice, the second time as the value after the range.
            outputs.GetItems().data[c * CPeakMeter::kOutputsPerChannel + k] =
                CParamInfo(kOutputs[k].type, kOutputs[k].min, kOutputs[k].max, kOutputs[k].min, name.GetText(),
                           kOutputs[k].unit, "");
        }
    }
    return outputs;
}

// Whole samples of a product taken in single precision, truncated; 0 for a length of 0.
int FallSamples(float rangedB, int releaseLength) {
    // The factor 0.05 is 1/20, so releaseLength counts the samples of a 20 dB fall. A 60 dB range
    // with a length of 14400 gives 60 * 14400 / 20 = 43200 samples.
    return releaseLength != 0 ? Core::TruncateToInt(std::fabs(rangedB) * static_cast<float>(releaseLength) * 0.05f) : 0;
}

} // namespace

CPeakMeter::CPeakMeter()
    : m_cursor(kDefaultChannels, kDefaultChannels), m_processInfo(kDefaultChannels, kDefaultChannels),
      m_levelFollower(kDefaultChannels), m_holdFollower(kDefaultChannels),
      m_outputValues(kDefaultChannels * kOutputsPerChannel) {
    // Both descriptions are the same for every meter, so they are built once and shared as
    // statics.
    static const CParamsInfo params = MakePeakMeterParamsInfo();
    static const CParamsInfo outputs = MakeOutputsInfo();
    SetInputParamsInfo(params);
    SetOutputParamsInfo(outputs);
    for (int c = 0; c < kDefaultChannels; ++c) {
        m_processInfo.GetInputs().GetItems().data[c].SetName(kPeakMeterChannelNames[c]);
        m_processInfo.GetOutputs().GetItems().data[c].SetName(kPeakMeterChannelNames[c]);
    }
}

const DataModel::Objects::IConstProductInfo& CPeakMeter::GetProductInfo() const {
    static const DataModel::Objects::CProductInfo info("Peak Meter", "1.0", kFiltersCopyright, "Peak Level Meter");
    return info;
}

void CPeakMeter::UpdateParams(const Containers::IConstValueVector<float>& values) {
    const double fs = GetSamplingRate();
    // Without a rate no time can be turned into samples, and the fall rate below would divide by
    // zero. Returning here also leaves the remembered switch states alone, so a switch change is
    // still noticed by a later call.
    if (fs == 0.0)
        return;
    const double samplesPerMillisecond = fs * 0.001;
    // Attack and release stay fractional sample counts, while the hold is rounded to the nearest
    // whole sample. At 48000 Hz there are 48 samples per millisecond, so a 300 ms release becomes
    // 14400.
    m_levelFollower.SetTimes(static_cast<float>(ParamValueOr0(values, 0) * samplesPerMillisecond),
                             Core::TruncateToInt(ParamValueOr0(values, 1) * samplesPerMillisecond + 0.5),
                             static_cast<float>(ParamValueOr0(values, 2) * samplesPerMillisecond));
    // The peak hold is truncated, not rounded. Dividing by 20 turns dB into powers of ten and
    // dividing by fs makes the rate per sample: 20 dB/s at 48000 Hz gives 1/48000 of a decade per
    // sample.
    m_holdFollower.SetFallRate(Core::TruncateToInt(ParamValueOr0(values, 3) * samplesPerMillisecond),
                               static_cast<float>(ParamValueOr0(values, 4) / (fs * 20.0)));
    // Either edge of a switch clears.
    const bool clipReset = ParamValueOr0(values, kClipResetParam) > 0.5f;
    // Comparing with the remembered state makes a switch act once per change; one left on does not
    // keep clearing. The state starts as false, so a first update with the switch off clears
    // nothing. A value of exactly 0.5 counts as off.
    if (clipReset != m_clipReset) {
        m_clipReset = clipReset;
        m_levelFollower.ClearOverloads();
    }
    const bool maxReset = ParamValueOr0(values, kMaxResetParam) > 0.5f;
    if (maxReset != m_maxReset) {
        m_maxReset = maxReset;
        m_levelFollower.ClearMemory();
    }
}

int CPeakMeter::GetTailSize() const {
    const float range = m_levelCeiling - m_levelFloor;
    // The sums are made in 64 bits so that a long hold plus a long fall cannot overflow before the
    // ten-second limit is applied. The level is given 10 dB more to fall than the held peak.
    const std::int64_t level = static_cast<std::int64_t>(m_levelFollower.GetHoldLength()) +
                               FallSamples(range + 10.0f, m_levelFollower.GetReleaseLength());
    const std::int64_t hold = static_cast<std::int64_t>(m_holdFollower.GetHoldLength()) +
                              FallSamples(range, m_holdFollower.GetReleaseLength());
    // The cap follows the rate: 480000 samples at 48000 Hz, and 0 while no rate is set, which
    // makes the whole tail 0.
    const std::int64_t tenSeconds = Core::TruncateToInt(GetSamplingRate() * 10.0);
    return static_cast<int>(std::min(std::max(level, hold), tenSeconds));
}

void CPeakMeter::UpdateOutputs() {
    const auto levelOf = [this](float x, float ceiling) {
        float dB = m_levelFloor;
        // Zero has no logarithm, and a NaN fails this test too, so both are shown as the floor.
        if (x > 0.0f) {
            const float value = 20.0f * std::log10(x);
            if (!(value < m_levelFloor))
                dB = value;
        }
        // The ceiling is what separates the outputs: an amplitude of 2 is about +6.02 dB, which
        // the level and held peak show as 0 and the maximum shows as 6.02.
        return std::max(m_levelFloor, std::min(dB, ceiling));
    };
    const int channels = m_processInfo.GetInputsInfo().GetCount();
    for (int c = 0; c < channels; ++c) {
        const int first = c * kOutputsPerChannel;
        m_outputValues.SetValue(first, levelOf(m_levelFollower.GetEnvelope(c), m_levelCeiling));
        m_outputValues.SetValue(first + 1, levelOf(m_holdFollower.GetEnvelope(c), m_levelCeiling));
        m_outputValues.SetValue(first + 2, levelOf(m_levelFollower.GetMemory(c), m_maximumCeiling));
        m_outputValues.SetValue(first + 3, m_levelFollower.IsOverloaded(c) ? 1.0f : 0.0f);
    }
}

// The published output values are not touched here; they show the cleared followers only after the
// next UpdateOutputs.
void CPeakMeter::Reset() {
    m_levelFollower.Reset();
    m_holdFollower.Reset();
}

void CPeakMeter::ProcessAudio(const Containers::IConstVector<IAudioStream>& inputs,
                              Containers::IVector<IAudioStream>& outputs, int samplesCount,
                              const IParamsVariations* paramsVariations) {
    // A block that is turned away here also leaves its parameter variations unapplied.
    if (inputs.GetCount() == 0 || !m_cursor.Begin(inputs, outputs))
        return;
    // Only the first set of values is used, and it applies from the first sample of the block.
    if (paramsVariations != nullptr && paramsVariations->GetCount() > 0)
        if (const Containers::IConstValueVector<float>* values = paramsVariations->Get(0))
            UpdateParams(*values);
    const int channels = m_levelFollower.GetChannelsCount();
    for (int n = 0; n < samplesCount; ++n) {
        const float* frame = m_cursor.ReadFrame();
        m_levelFollower.Process(frame);
        // This has to come after Process, so that the maximum takes in the envelope of the current
        // frame and no short peak between two UpdateOutputs calls is missed.
        for (int c = 0; c < channels; ++c)
            m_levelFollower.SetMemory(c, std::max(m_levelFollower.GetMemory(c), m_levelFollower.GetEnvelope(c)));
        // The hold follower is fed the level envelopes, not the samples, so the held peak also
        // reflects the level's attack, hold and release.
        m_holdFollower.Process(m_levelFollower.GetEnvelopes());
        m_cursor.WriteFrame(frame);
        m_cursor.Advance();
    }
}

} // namespace Orvik::Audio::DSP::Filters
