// The analyzer core: parameters to analyzer settings, the stereo modes, the trigger edges, the
// curve bindings and the per-block feeding of the two analyzers.
#include "PluginsFilters/SondrelMulti.h"

#include "Orvik/Math/BinaryLibraryFunction.h"
#include "PluginsFilters/SondrelMultiSettings.h"

#include <cstddef>

namespace PluginsFilters {

namespace {

using Orvik::Audio::DSP::IAudioStream;
using Orvik::Math::IFunction;

// The combinations, in the order of curves 6 to 11: the mean of analyzer 1's and analyzer 2's
// current, peak and average curves, then the maximum of the same.
constexpr int kFirstCombinedCurve = kCurveInstantAvg;
// Bind fills this many entries as two groups of kCurvesPerAnalyzer, so it must stay twice that
// constant and equal to the size of m_combinations.
constexpr int kCombinedCurvesCount = 6;
constexpr int kCurvesPerAnalyzer = 3;

// One input channel as the core reads it: a stream without a read address reads as silence.
struct SChannel {
    const float* samples;
    std::ptrdiff_t stride;

    // With stride 0 every index lands on the same zero, so readers need no null test. The zero is
    // static because `samples` still points to it after the constructor returns.
    explicit SChannel(const IAudioStream& stream) : samples(stream.GetBuffer()), stride(stream.GetStride()) {
        static const float kSilence = 0.0f;
        if (samples == nullptr) {
            samples = &kSilence;
            stride = 0;
        }
    }

    // The stride counts floats, not bytes: with stride 2, index 3 reads samples[6].
    float operator[](int index) const { return samples[static_cast<std::ptrdiff_t>(index) * stride]; }
};

// The order current, peak, average matches curves 0 to 2 and 3 to 5, which lets SetUpOutputs add
// its loop index to kCurveInstant1 or kCurveInstant2.
void CurvesOf(const CSondrelMulti::CAnalyzer& analyzer, const IFunction* (&curves)[kCurvesPerAnalyzer]) {
    curves[0] = &analyzer.GetCurrentCurve();
    curves[1] = &analyzer.GetPeakCurve();
    curves[2] = &analyzer.GetAverageCurve();
}

} // namespace

CSondrelMulti::CSondrelMulti() {
    SetInputParamsInfo(GetSondrelMultiParamsInfo());
    SetOutputCurvesInfo(GetSondrelMultiCurvesInfo());
    SetUpOutputs();
}

// IFilter is a virtual base, so this most derived class has to pass `other` to it itself. The
// curve vector and the combinations are left out of the list because they hold pointers into the
// other core's analyzers; SetUpOutputs points them at this core's own.
CSondrelMulti::CSondrelMulti(const CSondrelMulti& other)
    : Orvik::Audio::DSP::IFilter(other), CBaseCoreDSPFilter(other), m_dirtyFlags(other.m_dirtyFlags),
      m_resetAverageState(other.m_resetAverageState), m_resetPeakState(other.m_resetPeakState),
      m_stereoMode(other.m_stereoMode), m_monoBinding(other.m_monoBinding) {
    SetUpOutputs();
}

Orvik::Audio::DSP::IFilter* CSondrelMulti::Clone() const { return new CSondrelMulti(*this); }

const Orvik::DataModel::Objects::IConstProductInfo& CSondrelMulti::GetProductInfo() const {
    return GetSondrelMultiProductInfo();
}

const Orvik::Audio::DSP::IProcessInfo& CSondrelMulti::GetProcessInfo() const { return GetSondrelMultiProcessInfo(); }

int CSondrelMulti::GetTailSize() const { return m_analyzer1.GetTailSize(); }

const Orvik::Containers::IConstValueVector<const IFunction&>& CSondrelMulti::GetOutputCurves() const {
    return m_outputCurves;
}

Orvik::Containers::IVector<Orvik::Core::IDirty>& CSondrelMulti::GetOutputCurvesDirtyFlags() { return m_dirtyFlags; }

void CSondrelMulti::UpdateParams(const Orvik::Containers::IConstValueVector<float>& values) {
    const double sampleRate = GetSamplingRate();
    if (sampleRate == 0.0)
        return;
    SSondrelMultiValues params;
    // Values are read into a local set first, so a failed read leaves the mode, the analyzers and
    // the trigger states as they were.
    if (!ReadSondrelMultiValues(values, m_inputParamsInfo, params))
        return;

    // The mode comes first because both the binding and the handling of analyzer 2 below depend on
    // it.
    m_stereoMode = StereoModeOf(params[kParamStereoMode]);
    BindCombinations();

    ApplyAnalyzerSettings(ComputeAnalyzerSettings(params, sampleRate, m_analyzer1.GetFloor()), sampleRate, m_analyzer1);
    // Analyzer 2 gets no settings while in mono. The call that leaves mono takes the other branch,
    // so it picks up the current settings then, including those changed in the meantime.
    if (m_stereoMode == kStereoModeMono)
        m_analyzer2.Reset();
    else
        ApplyAnalyzerSettings(ComputeAnalyzerSettings(params, sampleRate, m_analyzer2.GetFloor()), sampleRate,
                              m_analyzer2);

    // Triggers act on each edge, rising or falling.
    const bool resetPeak = params[kParamResetPeak] > 0.5f;
    // Comparing with the stored state makes a held trigger act once: the values 0, 1, 1, 0 on a
    // new core reset the peaks at the second and fourth calls only.
    if (resetPeak != m_resetPeakState) {
        m_resetPeakState = resetPeak;
        m_analyzer1.ResetPeak();
        m_analyzer2.ResetPeak();
    }
    const bool resetAverage = params[kParamResetAverage] > 0.5f;
    if (resetAverage != m_resetAverageState) {
        m_resetAverageState = resetAverage;
        m_analyzer1.ResetAverage();
        m_analyzer2.ResetAverage();
    }
}

void CSondrelMulti::UpdateOutputCurves() {
    // Both results are taken before any test, so that a true first one cannot short-circuit the
    // second analyzer's update. If only analyzer 2 has news, curves 3 to 5 and 6 to 11 are
    // flagged.
    const bool first = m_analyzer1.UpdateCurves();
    const bool second = m_analyzer2.UpdateCurves();
    if (first)
        SetDirty(kCurveInstant1, kCurvesPerAnalyzer);
    if (second)
        SetDirty(kCurveInstant2, kCurvesPerAnalyzer);
    if (first || second)
        SetDirty(kFirstCombinedCurve, kCombinedCurvesCount);
}

// The stereo mode, the binding and the trigger states survive, so a trigger that is still held
// causes no new edge afterwards.
void CSondrelMulti::Reset() {
    m_analyzer1.Reset();
    m_analyzer2.Reset();
}

void CSondrelMulti::ProcessAudio(const Orvik::Containers::IConstVector<IAudioStream>& inputs,
                                 Orvik::Containers::IVector<IAudioStream>& /*outputs*/, int samplesCount,
                                 const Orvik::Audio::DSP::IParamsVariations* paramsVariations) {
    // This test precedes the variations, so a block with too few inputs leaves the parameters
    // unchanged too.
    if (inputs.GetCount() < 2)
        return;
    // Only the first variation is applied, and it holds for the whole block. It has to come before
    // the switch, since UpdateParams may change m_stereoMode.
    if (paramsVariations != nullptr && paramsVariations->GetCount() > 0) {
        if (const auto* values = paramsVariations->Get(0))
            UpdateParams(*values);
    }

    const SChannel left(*inputs.GetAt(0));
    const SChannel right(*inputs.GetAt(1));
    // Each analyzer takes the whole block in turn: they are independent, and each keeps its
    // frames in cache for the block.
    switch (m_stereoMode) {
    case kStereoModeStereo:
        m_analyzer1.ProcessStrided(samplesCount, left.samples, left.stride);
        m_analyzer2.ProcessStrided(samplesCount, right.samples, right.stride);
        break;
    case kStereoModeMono:
        m_analyzer1.ProcessSamples(samplesCount, [&](int n) { return (left[n] + right[n]) * 0.5f; });
        break;
    // With L = 1 and R = 0, analyzer 1 takes 0.5 and analyzer 2 takes -0.5; equal channels give
    // analyzer 2 silence.
    case kStereoModeMidSide:
        m_analyzer1.ProcessSamples(samplesCount, [&](int n) { return (left[n] + right[n]) * 0.5f; });
        m_analyzer2.ProcessSamples(samplesCount, [&](int n) { return (right[n] - left[n]) * 0.5f; });
        break;
    default: // no mode: neither analyzer takes anything
        break;
    }
}

void CSondrelMulti::SetUpOutputs() {
    const IFunction* first[kCurvesPerAnalyzer];
    const IFunction* second[kCurvesPerAnalyzer];
    CurvesOf(m_analyzer1, first);
    CurvesOf(m_analyzer2, second);
    for (int i = 0; i < kCurvesPerAnalyzer; ++i) {
        m_outputCurves.SetPointer(kCurveInstant1 + i, first[i]);
        m_outputCurves.SetPointer(kCurveInstant2 + i, second[i]);
    }
    // The curve vector points at the combination objects themselves, so a later Bind changes what
    // they compute without touching this vector.
    for (int i = 0; i < kCombinedCurvesCount; ++i)
        m_outputCurves.SetPointer(kFirstCombinedCurve + i, &m_combinations[i]);
    // Bind is called directly because BindCombinations returns early when m_monoBinding already
    // matches the mode, as it does in a new core, and would leave the combinations without
    // functions.
    Bind(m_stereoMode == kStereoModeMono);

    for (CAnalyzer* analyzer : {&m_analyzer1, &m_analyzer2}) {
        analyzer->ShareWorkspace(&m_workspace);
        analyzer->SetStartOffset(0.0f);
        analyzer->SetFloor(kFloor);
    }
}

void CSondrelMulti::BindCombinations() {
    const bool mono = m_stereoMode == kStereoModeMono;
    // Only entering or leaving mono changes the pairing: a switch from stereo to mid-side keeps
    // the binding, its count and the flags.
    if (mono == m_monoBinding)
        return;
    Bind(mono);
    SetDirty(kFirstCombinedCurve, kCombinedCurvesCount);
}

void CSondrelMulti::Bind(bool mono) {
    m_monoBinding = mono;
    // GetOutputCurvesBindingCount reports this count, which is how a holder of the curves can
    // notice a rebinding although the pointers stay the same.
    ++m_bindings;
    const IFunction* first[kCurvesPerAnalyzer];
    const IFunction* second[kCurvesPerAnalyzer];
    CurvesOf(m_analyzer1, first);
    CurvesOf(mono ? m_analyzer1 : m_analyzer2, second);
    for (int i = 0; i < kCurvesPerAnalyzer; ++i) {
        m_combinations[i].SetFunctions(first[i], second[i], &Orvik::Math::GetAverageFunction());
        // For i = 1 the two calls fill combinations 1 and 4, which are curves 7 (mean of the
        // peaks) and 10 (their maximum).
        m_combinations[kCurvesPerAnalyzer + i].SetFunctions(first[i], second[i], &Orvik::Math::GetMaxFunction());
    }
}

// Flags the curves from `firstCurve` up to, but not including, `firstCurve` + `count`: (6, 6)
// marks 6 to 11. The range is not checked, so callers must stay within the twelve flags.
void CSondrelMulti::SetDirty(int firstCurve, int count) {
    for (int i = firstCurve; i < firstCurve + count; ++i)
        m_dirtyFlags.GetItems().data[i].SetDirty();
}

} // namespace PluginsFilters
