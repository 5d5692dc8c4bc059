// The spectrum analyzer filter's configuration rules, start offsets, processing and descriptions.
#include "Orvik/Audio/DSP/Filters/SpectrumAnalyzer.h"

#include "Orvik/Audio/DSP/Filters/FilterCommon.h"
#include "Orvik/Core/FloatToInt.h"
#include "Orvik/Core/Random15.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

namespace Orvik::Audio::DSP::Filters {

namespace {

using DataModel::Objects::CCurveInfo;
using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamTypeFloat;
using DataModel::Objects::kParamTypeInteger;

// Feeds each input channel to its own FFT analyzer and publishes the analyzers' curves without
// copying them. The constructors finish with BindAndSeed, which points the curve vector at this
// filter's analyzers and gives them a common start offset. UpdateParams then derives one
// configuration from the rate and the seven parameters and applies it to all analyzers,
// ProcessAudio supplies samples, and UpdateOutputCurves refreshes the curves and their dirty
// flags. Curves 2i and 2i + 1 belong to channel i in the descriptions, the pointers and the flags
// alike.
const char* const kSpectrumAnalyzerChannelNames[CSpectrumAnalyzer::kChannels] = {"Left", "Right"};

const SFloatParamDescription kSpectrumAnalyzerParams[] = {
    {"Precision", "", 3.0f, 10.0f, 6.0f},
    {"Speed", "", 0.0f, 100.0f, 50.0f},
    {"Attack", "ms", 0.0f, 5000.0f, 100.0f},
    {"Release", "ms", 0.0f, 5000.0f, 500.0f},
    {"Peak Fall Rate", "dB/s", 0.0f, 100.0f, 10.0f},
    {"Absolute Threshold", "dB", -200.0f, 0.0f, -120.0f},
    {"Relative Threshold", "%", 0.0f, 100.0f, 0.0f},
};
constexpr int kPrecisionParam = 0;

// Transform sizes are worked out within 2^24, far beyond what an analyzer accepts (which refuses
// what it cannot analyse), so that no power of two overflows.
constexpr std::int64_t kLargestBaseSize = std::int64_t{1} << 24;

// Precision is offered as an integer because TransformSize drops any fraction; the other
// parameters stay as the table helper made them.
CBaseCoreDSPFilter::CParamsInfo MakeSpectrumAnalyzerParamsInfo() {
    CBaseCoreDSPFilter::CParamsInfo params = MakeFloatParamsInfo(kSpectrumAnalyzerParams);
    params.GetItems().data[kPrecisionParam].SetType(kParamTypeInteger);
    return params;
}

// The order here, current spectrum then peak spectrum for each channel, must match the pointers
// set in BindAndSeed; "Right Peak Spectrum" is curve 2 * 1 + 1 = 3.
CBaseCoreDSPFilter::CCurvesInfo MakeCurvesInfo() {
    const CParamInfo frequency(kParamTypeFloat, 20.0f, 22000.0f, 20.0f, "Frequency", "Hz", "");
    const CParamInfo level(kParamTypeFloat, CSpectrumAnalyzer::kFloor, 0.0f, CSpectrumAnalyzer::kFloor, "Level", "dB",
                           "");
    CBaseCoreDSPFilter::CCurvesInfo curves(2 * CSpectrumAnalyzer::kChannels);
    for (int c = 0; c < CSpectrumAnalyzer::kChannels; ++c) {
        Core::CCharString current(kSpectrumAnalyzerChannelNames[c]);
        current.Append(" Spectrum", false);
        Core::CCharString peak(kSpectrumAnalyzerChannelNames[c]);
        peak.Append(" Peak Spectrum", false);
        curves.GetItems().data[2 * c] = CCurveInfo(current.GetText(), frequency, level);
        curves.GetItems().data[2 * c + 1] = CCurveInfo(peak.GetText(), frequency, level);
    }
    return curves;
}

} // namespace

CSpectrumAnalyzer::CSpectrumAnalyzer()
    : m_processInfo(kChannels, 0), m_analyzers(kChannels), m_curves(2 * kChannels), m_dirtyFlags(2 * kChannels) {
    static const CParamsInfo params = MakeSpectrumAnalyzerParamsInfo();
    static const CCurvesInfo curves = MakeCurvesInfo();
    SetInputParamsInfo(params);
    SetOutputCurvesInfo(curves);
    for (int c = 0; c < kChannels; ++c)
        m_processInfo.GetInputs().GetItems().data[c].SetName(kSpectrumAnalyzerChannelNames[c]);
    // This comes last because it needs the analyzers and the curve vector at their final sizes.
    BindAndSeed();
}

// The curve vector is only given its size, not its contents: copied pointers would lead into the
// other filter's analyzers and dangle once that filter is destroyed. BindAndSeed fills in this
// filter's own.
CSpectrumAnalyzer::CSpectrumAnalyzer(const CSpectrumAnalyzer& other)
    : CBaseCoreDSPFilter(other), m_processInfo(other.m_processInfo), m_analyzers(other.m_analyzers),
      m_curves(other.m_curves.GetCount()), m_dirtyFlags(other.m_dirtyFlags) {
    BindAndSeed();
}

// The pointers set here lead into the elements of m_analyzers, so replacing or resizing that
// vector would call for binding again.
void CSpectrumAnalyzer::BindAndSeed() {
    for (int i = 0; i < m_analyzers.size && 2 * i + 1 < m_curves.GetCount(); ++i) {
        // The curves belong to the analyzers; the vector only shows them.
        m_curves.SetPointer(2 * i, const_cast<Math::IFunction*>(&m_analyzers.data[i].GetCurrentCurve()));
        m_curves.SetPointer(2 * i + 1, const_cast<Math::IFunction*>(&m_analyzers.data[i].GetPeakCurve()));
    }
    // One draw per filter, from the process-wide generator as it stands: copies made one after
    // the other get different offsets (the generator is never reseeded here).
    const float offset = static_cast<float>(Core::NextRandom15()) * (1.0f / static_cast<float>(Core::kRandom15Max));
    // One offset, a fraction scaled by the generator's maximum, goes to every analyzer, so the
    // channels of one filter share the same stagger.
    for (int i = 0; i < m_analyzers.size; ++i) {
        Algorithm::CFFTAnalyzer& analyzer = m_analyzers.data[i];
        analyzer.SetShrinkOnResize(false);
        analyzer.SetFloor(kFloor);
        analyzer.SetStartOffset(offset);
    }
}

const DataModel::Objects::IConstProductInfo& CSpectrumAnalyzer::GetProductInfo() const {
    static const DataModel::Objects::CProductInfo info("Spectrum Analyzer", "1.0", kFiltersCopyright,
                                                       "Spectrum Analyzer");
    return info;
}

int CSpectrumAnalyzer::TransformSize(float precision, double samplingRate) {
    // The fraction is dropped, so 6.9 counts as 6, and the clamp keeps the exponent within 0 to
    // 24. Precision 6 gives 6 + 4 = 10, a base size of 1024 at the reference rate.
    const int exponent = std::clamp(Core::TruncateToInt(precision), -4, 24 - 4) + 4;
    const double scaled = std::ldexp(1.0, exponent) * samplingRate * (1.0 / kReferenceRate) + 0.5;
    // The value is limited to the largest int before the conversion, then to the 2^24 limit. The
    // 0.5 added above makes the truncation round to nearest: 1024 at 96000 Hz scales to about
    // 2229.1 and gives 2229.
    const std::int64_t d =
        std::clamp<std::int64_t>(Core::TruncateToInt(std::min(scaled, 2147483647.0)), 0, kLargestBaseSize);
    const auto unsignedD = static_cast<std::uint64_t>(d);
    // f is d itself when d is already a power of two of at least 2, otherwise the next power above
    // it: 4096 for 2229. The bit functions accept only unsigned types, hence the cast.
    const std::int64_t f =
        d >= 2 && std::has_single_bit(unsignedD) ? d : std::int64_t{1} << std::bit_width(unsignedD); // 1 for 0, 2 for 1
    // The threshold is the midpoint of f / 2 and f, and a tie goes down. For d = 2229 it is (4096
    // + 2048) / 2 = 3072, so the result is 2048; for d = 1600 it is 1536, so the result is 2048
    // again. A d of 0 yields 0.
    const std::int64_t nearest = d > (f + f / 2) / 2 ? f : f / 2;
    return static_cast<int>(nearest);
}

int CSpectrumAnalyzer::Overlap(int size, double samplingRate, float speed) {
    // The hop is the distance in samples between transforms at the wanted speed. At 44100 Hz,
    // speed 100 asks for 10.5 transforms a second, a hop of 4200.
    const auto hop = static_cast<float>(samplingRate / (1.0 + 0.095 * static_cast<double>(speed)));
    // The overlap is the size over the hop, rounded, and at least 1 so that transforms leave no
    // gap. Size 16384 with hop 4200 is about 3.9 and gives 4; size 1024 with the same hop is below
    // 1 and gives 1.
    return Core::TruncateToInt(std::max(static_cast<float>(size) / hop, 1.0f) + 0.5f);
}

void CSpectrumAnalyzer::UpdateParams(const Containers::IConstValueVector<float>& values) {
    const double fs = GetSamplingRate();
    // A zero rate would make the per-sample peak fall below a division by zero, so the analyzers
    // keep their earlier settings.
    if (fs == 0.0)
        return;
    // The size has to be known first, since the overlap is derived from it.
    const int size = TransformSize(ParamValueOr0(values, 0), fs);
    const int overlap = Overlap(size, fs, ParamValueOr0(values, 1));
    const auto samplesPerMillisecond = static_cast<float>(fs * 0.001);
    const float rise = ParamValueOr0(values, 2) * samplesPerMillisecond;
    const float fall = ParamValueOr0(values, 3) * samplesPerMillisecond;
    // The peak fall is in dB per sample: 10 dB/s at 44100 Hz is 10 / 44100.
    const auto peakFall = static_cast<float>(ParamValueOr0(values, 4) / fs);
    // The threshold is a power, so dB are divided by 10 and not by 20: -120 dB becomes 10^-12.
    const float absoluteThreshold = std::pow(10.0f, ParamValueOr0(values, 5) * 0.1f);
    const float relativeThreshold = ParamValueOr0(values, 6) * 0.01f;
    for (int i = 0; i < m_analyzers.size; ++i) {
        Algorithm::CFFTAnalyzer& analyzer = m_analyzers.data[i];
        analyzer.Configure(fs, size, rise, fall, overlap);
        analyzer.SetAbsoluteThreshold(absoluteThreshold);
        analyzer.SetAbsoluteThresholdOn(true);
        analyzer.SetRelativeThreshold(relativeThreshold);
        analyzer.SetRelativeThresholdOn(true);
        analyzer.SetPeakFallRate(peakFall);
    }
}

// Analyzer 0 can speak for the rest because UpdateParams gives them all the same size, times and
// overlap.
int CSpectrumAnalyzer::GetTailSize() const { return m_analyzers.size > 0 ? m_analyzers.data[0].GetTailSize() : 0; }

void CSpectrumAnalyzer::UpdateOutputCurves() {
    for (int i = 0; i < m_analyzers.size; ++i) {
        // UpdateCurves gives one answer for the analyzer, so its current and peak curves are
        // flagged together. Flags are only set here; an analyzer without a change leaves its flags
        // as they were.
        if (m_analyzers.data[i].UpdateCurves() && 2 * i + 1 < m_dirtyFlags.GetCount()) {
            m_dirtyFlags.GetItems().data[2 * i].SetDirty();
            m_dirtyFlags.GetItems().data[2 * i + 1].SetDirty();
        }
    }
}

void CSpectrumAnalyzer::Reset() {
    for (int i = 0; i < m_analyzers.size; ++i)
        m_analyzers.data[i].Reset();
}

void CSpectrumAnalyzer::ProcessAudio(const Containers::IConstVector<IAudioStream>& inputs,
                                     Containers::IVector<IAudioStream>& /*outputs*/, int samplesCount,
                                     const IParamsVariations* paramsVariations) {
    // The test precedes the parameter update, so a skipped block changes neither the analyzers'
    // settings nor their state.
    if (inputs.GetCount() < m_analyzers.size)
        return;
    // Only the first set of values is used, ahead of all the block's samples.
    if (paramsVariations != nullptr && paramsVariations->GetCount() > 0)
        if (const Containers::IConstValueVector<float>* values = paramsVariations->Get(0))
            UpdateParams(*values);
    for (int i = 0; i < m_analyzers.size; ++i) {
        const IAudioStream& input = *inputs.GetAt(i);
        const float* samples = input.GetBuffer();
        const std::ptrdiff_t stride = input.GetStride();
        Algorithm::CFFTAnalyzer& analyzer = m_analyzers.data[i];
        // Samples are picked by stride, so interleaved buffers work without a copy: with a stride
        // of 2 the analyzer reads elements 0, 2, 4 and so on.
        analyzer.ProcessSamples(samplesCount, [samples, stride](int n) { return samples[n * stride]; });
    }
}

} // namespace Orvik::Audio::DSP::Filters
