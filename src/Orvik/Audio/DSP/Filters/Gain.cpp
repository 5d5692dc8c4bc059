// The gain stage's ramp, processing and flat response curves.
#include "Orvik/Audio/DSP/Filters/Gain.h"

#include "Orvik/Audio/DSP/Filters/BiquadFilter.h"
#include "Orvik/Audio/DSP/Filters/FilterCommon.h"

#include <cmath>

namespace Orvik::Audio::DSP::Filters {

namespace {

// Multiplies channel 0 by a linear gain that can ramp in dB, and publishes that gain as a flat
// response curve. Entry 0 of m_gain is the shared state: UpdateParams and ProcessAudio set it, the
// sample loop applies and advances it, and UpdateOutputCurves compares it with the last published
// value.
const SFloatParamDescription kGainParams[] = {
    {"Gain", "dB", -40.0f, 40.0f, 0.0f},
};

// A gain in dB (or a dB increment per sample) as a linear factor.
float LinearGainOf(const Containers::IConstValueVector<float>& values) {
    return std::pow(10.0f, values.GetValue(0) * 0.05f);
}

} // namespace

CGain::CGain() : m_curves(2), m_dirtyFlags(2) {
    static const CParamsInfo params = MakeFloatParamsInfo(kGainParams);
    // The linear gain and the phase curves of the biquads describe the flat response as well.
    static const CCurvesInfo curves = [] {
        const auto& biquadCurves = CBiquadFilter::GetCurvesInfo();
        CCurvesInfo collection(2);
        collection.GetItems().data[kGainCurve].CopyFrom(*biquadCurves.GetAt(CBiquadFilter::kGainCurve));
        collection.GetItems().data[kPhaseCurve].CopyFrom(*biquadCurves.GetAt(CBiquadFilter::kPhaseCurve));
        return collection;
    }();
    SetInputParamsInfo(params);
    SetOutputCurvesInfo(curves);
    BindCurves();
}

// m_curves holds pointers to this object's own curve members, so a copy builds a new vector and
// binds it to its own curves instead of taking over the other's pointers.
CGain::CGain(const CGain& other) : CBaseCoreDSPFilter(other), m_gain(other.m_gain), m_curves(2), m_dirtyFlags(2) {
    BindCurves();
}

// Curves and flags are not assigned; the next UpdateOutputCurves sees any difference in gain and
// flags it.
CGain& CGain::operator=(const CGain& other) {
    if (this != &other) {
        CBaseCoreDSPFilter::operator=(other);
        m_gain = other.m_gain;
    }
    return *this;
}

void CGain::BindCurves() {
    m_curves.SetPointer(kGainCurve, &m_gainCurve);
    m_curves.SetPointer(kPhaseCurve, &m_phaseCurve);
}

const DataModel::Objects::IConstProductInfo& CGain::GetProductInfo() const {
    static const DataModel::Objects::CProductInfo info("Gain", "1", kFiltersCopyright, "");
    return info;
}

const IProcessInfo& CGain::GetProcessInfo() const { return GetOneInOneOutProcessInfo(); }

void CGain::UpdateParams(const Containers::IConstValueVector<float>& values) {
    if (GetSamplingRate() == 0.0)
        return;
    // Exactly one value is required, which also guarantees that LinearGainOf finds index 0.
    if (values.GetCount() == 1)
        m_gain[0].g = LinearGainOf(values);
}

void CGain::UpdateOutputCurves() {
    // The published curve doubles as the record of the last reported gain, so an unchanged gain
    // does not set the flag again.
    if (m_gain[0].g != m_gainCurve.GetValue(0.0f)) {
        m_gainCurve.SetValue(m_gain[0].g);
        m_dirtyFlags.GetItems().data[kGainCurve].SetDirty();
    }
    m_phaseCurve.SetValue(0.0f);
}

void CGain::ProcessAudio(const Containers::IConstVector<IAudioStream>& inputs,
                         Containers::IVector<IAudioStream>& outputs, int samplesCount,
                         const IParamsVariations* paramsVariations) {
    if (inputs.GetCount() == 0 || outputs.GetCount() == 0)
        return;
    // Every variation of exactly one value becomes its entry, at any rate; others leave theirs.
    const auto toEntry = [](const Containers::IConstValueVector<float>& values, const SEntry& kept) {
        return values.GetCount() == 1 ? SEntry{LinearGainOf(values)} : kept;
    };
    // An increment vector of the wrong size becomes factor 1, which leaves whatever it multiplies
    // unchanged.
    const int variations = m_gain.Start(paramsVariations, [&](const Containers::IConstValueVector<float>& values) {
        return toEntry(values, SEntry{1.0f});
    });
    // A positive count implies that paramsVariations is not null. Variation 0 is taken here rather
    // than through UpdateParams, whose sampling rate check would drop it at rate 0.
    if (variations > 0)
        if (const Containers::IConstValueVector<float>* values = paramsVariations->Get(0))
            m_gain[0] = toEntry(*values, m_gain[0]);
    ProcessFirstChannel(inputs, outputs, samplesCount, [this, variations](float x) {
        // The gain is applied before it advances, so sample 0 gets the block's starting value. An
        // increment of 0.01 dB is a factor of about 1.00115, which doubles the gain after roughly
        // 600 samples.
        const float y = x * m_gain[0].g;
        m_gain.Advance(variations);
        return y;
    });
}

} // namespace Orvik::Audio::DSP::Filters
