// The three-band equaliser's mono core: descriptions, band mapping, ramp correction and curves.
#include "PluginsFilters/Kestrune.h"

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/ProcessInfo.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"
#include "PluginsFilters/PresetTables.h"
#include "PluginsFilters/SondrelMultiInfo.h"
#include "PluginsFilters/SubFilters.h"

#include <cmath>
#include <cstddef>

namespace PluginsFilters {

// Turns a centre frequency and a width in octaves into settings for four mono stages run in
// series: pre-gain, mid, low and high. The low and high filters take their corners half the width
// below and above the centre, so 650 Hz and 1 octave give 459.6 Hz and 919.2 Hz. UpdateParams sets
// the stages from fixed values, while ProcessAudio translates changes within a block for each
// stage just before it runs. Both mark the curves as stale, and UpdateOutputCurves then passes the
// stages' dirty flags on to the core's own curves, which are wired to the stages' curve objects.
double KestruneLowCorner(double frequency, double bandwidth) { return frequency * std::exp2(-bandwidth / 2.0); }

// Half the width above the centre, kept under half the sampling rate: at 48 kHz, 22000 Hz and 1
// octave give 31113 Hz, which becomes 23980 Hz. A corner that doesn't exceed half the rate is
// returned unchanged.
double KestruneHighCorner(double frequency, double bandwidth, double samplingRate) {
    const double corner = frequency * std::exp2(bandwidth / 2.0);
    return corner > samplingRate / 2.0 ? samplingRate / 2.0 - 20.0 : corner;
}

// The low corner at the end of a block, with a floor of 10 Hz. The parameter limits do reach it:
// 20 Hz with 5 octaves gives 3.5 Hz.
double KestruneLowEndCorner(double frequency, double bandwidth) {
    const double corner = KestruneLowCorner(frequency, bandwidth);
    return corner < 10.0 ? 10.0 : corner;
}

// The high corner at the end of a block. It falls back to 50 Hz below half the sampling rate,
// where KestruneHighCorner uses 20 Hz.
double KestruneHighEndCorner(double frequency, double bandwidth, double samplingRate) {
    const double corner = frequency * std::exp2(bandwidth / 2.0);
    return corner > samplingRate / 2.0 ? samplingRate / 2.0 - 50.0 : corner;
}

namespace {

using Orvik::Audio::DSP::CDynamicParamsValues;
using Orvik::Audio::DSP::IAudioStream;
using Orvik::Containers::IConstValueVector;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::IConstParamInfo;
using Orvik::DataModel::Objects::kParamTypeFloat;

// The stages' own curves that the core reads.
constexpr int kStageGainCurve = 0;
constexpr int kStagedBCurve = 1;
constexpr int kStagePhaseCurve = 2;

class CKestruneParamsInfo : public Orvik::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> {
public:
    CKestruneParamsInfo() : TDynamicCollection(kKestruneParamsCount) {
        struct SParam {
            const char* name;
            const char* unit;
            const char* comment;
            float min;
            float max;
            float defaultValue;
            const char* format;
        };
        // A row's position is its parameter's index, so the order has to agree with the kKestrune
        // index constants and with the columns of the preset table.
        static constexpr SParam kParams[kKestruneParamsCount] = {
            {"Gain", "dB", "Pre-gain", -40, 40, 0, "%+.0f"}, {"Frequency", "Hz", "", 20, 22000, 650, "%.0f"},
            {"Bandwidth", "Oct", "", 0.01f, 5, 1, "%.2f"},   {"Low", "dB", "", -40, 40, 0, "%+.0f"},
            {"Mid", "dB", "", -40, 40, 0, "%+.0f"},          {"High", "dB", "", -40, 40, 0, "%+.0f"},
        };
        for (int i = 0; i < kKestruneParamsCount; ++i) {
            const SParam& p = kParams[i];
            GetItems().data[i] = CParamInfo(kParamTypeFloat, p.min, p.max, p.defaultValue, p.name, p.unit, p.comment,
                                            new Orvik::DataModel::Objects::CParamValueToText(p.format, "{value}"));
        }
    }
};

const CKestruneParamsInfo& GetKestruneParamsInfo() {
    // Built on the first call and shared by all cores; C++ makes the initialisation of a local
    // static happen once even when several threads arrive together.
    static const CKestruneParamsInfo info;
    return info;
}

const Orvik::Audio::DSP::CBaseCoreDSPFilter::CCurvesInfo& GetCurvesInfo() {
    static const Orvik::Audio::DSP::CBaseCoreDSPFilter::CCurvesInfo info = [] {
        const CParamInfo x(kParamTypeFloat, 20, 22000, 20, "Frequency", "Hz", "");
        const CParamInfo linear(kParamTypeFloat, 0.01f, 100, 1, "Gain", "", "");
        const CParamInfo dB(kParamTypeFloat, -40, 40, 0, "Gain", "dB", "");
        const CParamInfo phase(kParamTypeFloat, 0, 1, 0, "Phase", "", "");
        // The positions set here are the curve indices that WireCurves fills and
        // UpdateOutputCurves flags: 0 and 1 for the total, 2 to 4 for low, mid and high, 5 for the
        // phase. A curve that moves has to move in all three places.
        Orvik::Audio::DSP::CBaseCoreDSPFilter::CCurvesInfo curves(CKestrune::kCurvesCount);
        auto& items = curves.GetItems();
        items.data[0] = Orvik::DataModel::Objects::CCurveInfo("Frequency Response (Gain)", x, linear);
        items.data[1] = Orvik::DataModel::Objects::CCurveInfo("Frequency Response (Gain dB)", x, dB);
        items.data[2] = Orvik::DataModel::Objects::CCurveInfo("Low Frequency Response (Gain dB)", x, dB);
        items.data[3] = Orvik::DataModel::Objects::CCurveInfo("Mid Frequency Response (Gain dB)", x, dB);
        items.data[4] = Orvik::DataModel::Objects::CCurveInfo("High Frequency Response (Gain dB)", x, dB);
        items.data[5] = Orvik::DataModel::Objects::CCurveInfo("Frequency Response (Phase)", x, phase);
        return curves;
    }();
    return info;
}

// The factory presets: Gain, Frequency, Bandwidth, Low, Mid, High.
constexpr TPresetRow<kKestruneParamsCount> kKestrunePresets[] = {
    {"Guitar Speaker", {0, 876, 5, -6, 6, -40}},
    {"High Pass", {-40, 200, 1.71f, -40, -40, 40}},
    {"Low Pass", {-40, 6000, 3.75f, 40, -40, -40}},
    {"Metal", {0, 2400, 5, 5, -3, 4}},
    {"Mid Cut", {0, 748, 0.41f, 0, -40, 0}},
    {"Mid Cut 2", {0, 748, 0.21f, 0, -40, 0}},
    {"Mid Guitar", {0, 286, 2.36f, -40, 18, 6}},
    {"Old Speaker", {-4, 925, 4.35f, -40, 15, -28}},
    {"Resonator Filter", {-14, 472, 1.31f, 9, 23, -17}},
    {"Snare Mid", {0, 500, 1, -9, 12, 0}},
    {"Ultra Bass", {0, 280, 5, 15, 0, 0}},
};

// Whether curve flag `flag` of a stage is dirty; a dirty flag is cleared once read.
bool TakeDirty(Orvik::Audio::DSP::IFilter& stage, int flag) {
    Orvik::Core::IDirty* dirty = stage.GetOutputCurvesDirtyFlags().GetAt(flag);
    // A stage that has no such flag counts as unchanged.
    if (dirty == nullptr || !dirty->IsDirty())
        return false;
    dirty->ClearDirty();
    return true;
}

} // namespace

CKestrune::CKestrune()
    : m_linearResponse(kStagesCount, false), m_dBResponse(2, false), m_phaseResponse(kStagesCount, false),
      m_curves(kCurvesCount), m_dirtyFlags(kCurvesCount) {
    SetInputParamsInfo(GetKestruneParamsInfo());
    SetOutputCurvesInfo(GetCurvesInfo());
    WireCurves();
}

// The stages are copied, but the response objects are created afresh and wired again, because the
// source's hold pointers to the source's own stages. Copying those pointers would make this core
// show the other core's curves and leave them dangling once it is destroyed.
CKestrune::CKestrune(const CKestrune& other)
    : CBaseCoreDSPFilter(other), m_preGain(other.m_preGain), m_low(other.m_low), m_mid(other.m_mid),
      m_high(other.m_high), m_linearResponse(kStagesCount, false), m_dBResponse(2, false),
      m_phaseResponse(kStagesCount, false), m_curves(kCurvesCount), m_dirtyFlags(other.m_dirtyFlags),
      // The copied gain stage starts with a blank curve, so the copy's first output update must
      // publish its curves even when the source had nothing left to publish.
      m_paramsChanged(true) {
    WireCurves();
}

// Connects the curves to the stage members by address, so it has to run in every constructor,
// after the stages exist. The wiring needs no renewal when parameters change, since it refers to
// the stages' curve objects and not to values.
void CKestrune::WireCurves() {
    m_linearResponse.SetFunction(0,
                                 &m_preGain.GetOutputCurves().GetValue(Orvik::Audio::DSP::Filters::CGain::kGainCurve));
    m_linearResponse.SetFunction(1, &m_low.GetOutputCurves().GetValue(kStageGainCurve));
    m_linearResponse.SetFunction(2, &m_mid.GetOutputCurves().GetValue(kStageGainCurve));
    m_linearResponse.SetFunction(3, &m_high.GetOutputCurves().GetValue(kStageGainCurve));
    // The dB total takes the linear total as its first function and the dB conversion as its
    // second, so it follows the linear curve without wiring of its own to the stages.
    m_dBResponse.SetFunction(0, &m_linearResponse);
    m_dBResponse.SetFunction(1, &Orvik::Math::GetTodBFunction());
    m_phaseResponse.SetFunction(0,
                                &m_preGain.GetOutputCurves().GetValue(Orvik::Audio::DSP::Filters::CGain::kPhaseCurve));
    m_phaseResponse.SetFunction(1, &m_low.GetOutputCurves().GetValue(kStagePhaseCurve));
    m_phaseResponse.SetFunction(2, &m_mid.GetOutputCurves().GetValue(kStagePhaseCurve));
    m_phaseResponse.SetFunction(3, &m_high.GetOutputCurves().GetValue(kStagePhaseCurve));
    // The stages hand out their curves as const, while the curve vector takes non-const pointers;
    // the cast bridges that. The curves remain members of the stages.
    auto borrowed = [](const Orvik::Math::IFunction& f) { return const_cast<Orvik::Math::IFunction*>(&f); };
    m_curves.SetPointer(0, &m_linearResponse);
    m_curves.SetPointer(1, &m_dBResponse);
    m_curves.SetPointer(2, borrowed(m_low.GetOutputCurves().GetValue(kStagedBCurve)));
    m_curves.SetPointer(3, borrowed(m_mid.GetOutputCurves().GetValue(kStagedBCurve)));
    m_curves.SetPointer(4, borrowed(m_high.GetOutputCurves().GetValue(kStagedBCurve)));
    m_curves.SetPointer(5, &m_phaseResponse);
}

const Orvik::DataModel::Objects::IConstProductInfo& CKestrune::GetProductInfo() const {
    static const Orvik::DataModel::Objects::CProductInfo info("Kestrune", "3.0", kQuendraCopyright, "");
    return info;
}

const Orvik::Audio::DSP::IProcessInfo& CKestrune::GetProcessInfo() const {
    static const Orvik::Audio::DSP::CProcessInfo info(1, 1);
    return info;
}

const Orvik::Audio::DSP::ILegacyPresets& CKestrune::GetFactoryPresets() {
    static const std::unique_ptr<Orvik::Audio::DSP::CLegacyPresets> presets =
        MakeTablePresets<kKestruneParamsCount>(kKestrunePresets);
    return *presets;
}

// Each stage and the base class get the same resetParams reference, so any of them can report
// through it. The corners are not recomputed here: the high one depends on the rate and follows at
// the next UpdateParams or the next block with variations.
void CKestrune::SetSamplingRate(double samplingRate, bool& resetParams) {
    m_preGain.SetSamplingRate(samplingRate, resetParams);
    m_low.SetSamplingRate(samplingRate, resetParams);
    m_mid.SetSamplingRate(samplingRate, resetParams);
    m_high.SetSamplingRate(samplingRate, resetParams);
    CBaseCoreDSPFilter::SetSamplingRate(samplingRate, resetParams);
}

void CKestrune::UpdateParams(const IConstValueVector<float>& values) {
    // A vector of the wrong length is ignored as a whole, before anything is marked as changed, so
    // the stages keep their previous settings.
    if (values.GetCount() != kKestruneParamsCount)
        return;
    m_paramsChanged = true;
    const float f = values.GetValue(kKestruneFrequency);
    const float b = values.GetValue(kKestruneBandwidth);
    // One scratch vector serves all stages in turn. Its count is set before its values, to the
    // number the next stage expects: 1 for the pre-gain (gain), 3 for mid (frequency, bandwidth,
    // gain), 2 for low and high (corner, gain).
    CDynamicParamsValues& v = m_stageValues;
    v.SetCount(1);
    v.SetValue(0, values.GetValue(kKestruneGain));
    m_preGain.UpdateParams(v);
    v.SetCount(3);
    v.SetValue(0, f);
    v.SetValue(1, b);
    v.SetValue(2, values.GetValue(kKestruneMid));
    m_mid.UpdateParams(v);
    v.SetCount(2);
    v.SetValue(0, static_cast<float>(KestruneLowCorner(f, b)));
    v.SetValue(1, values.GetValue(kKestruneLow));
    m_low.UpdateParams(v);
    // The count of 2 set for the low filter still holds, and both values are overwritten, so
    // nothing of the low filter's settings reaches the high one.
    v.SetValue(0, static_cast<float>(KestruneHighCorner(f, b, GetSamplingRate())));
    v.SetValue(1, values.GetValue(kKestruneHigh));
    m_high.UpdateParams(v);
}

void CKestrune::SkipSamples(int samplesCount) {
    SkipSubFilterSamples(m_low, samplesCount);
    SkipSubFilterSamples(m_mid, samplesCount);
    SkipSubFilterSamples(m_high, samplesCount);
}

// Translates the block's variations into corner and gain for the low or the high filter. Gains are
// carried over entry by entry. Corners can't be, because the corner is not linear in frequency and
// bandwidth, so the corner is worked out at both ends of the block and joined by a line.
void CKestrune::FillShelfVariations(const Orvik::Audio::DSP::IParamsVariations& variations, int count, int samplesCount,
                                    bool high) {
    const double fs = GetSamplingRate();
    const int gainParam = high ? kKestruneHigh : kKestruneLow;
    m_stageVariations.SetVariationsCount(count, 2);
    for (int k = 0; k < count; ++k) {
        const IConstValueVector<float>& entry = *variations.Get(k);
        const double f = entry.GetValue(kKestruneFrequency);
        const double b = entry.GetValue(kKestruneBandwidth);
        CDynamicParamsValues& out = m_stageVariations.GetVariation(k);
        // Entry 0 gives the corner at the start of the block. The later entries hold changes, not
        // frequencies, so their corners are overwritten below whenever a line is built.
        out.SetValue(0, static_cast<float>(high ? KestruneHighCorner(f, b, fs) : KestruneLowCorner(f, b)));
        out.SetValue(1, entry.GetValue(gainParam));
    }
    // With a single entry there is no change to follow, and a block without samples would lead to
    // a division by zero below.
    if (samplesCount <= 0 || count < 2)
        return;
    // F and B at the block's end, then a straight line from the start corner to the end corner.
    const double n = samplesCount;
    double fEnd = 0.0;
    double bEnd = 0.0;
    double weight = 1.0;
    double power = 1.0;
    for (int k = 0; k < count; ++k) {
        if (k > 0) {
            power *= n;
            weight = power / k;
        }
        // Entry 0 is the start value and entry 1 the change per sample: a frequency of 1000 with a
        // change of 0.5 over 512 samples ends at 1256.
        fEnd += variations.Get(k)->GetValue(kKestruneFrequency) * weight;
        bEnd += variations.Get(k)->GetValue(kKestruneBandwidth) * weight;
    }
    const double end = high ? KestruneHighEndCorner(fEnd, bEnd, fs) : KestruneLowEndCorner(fEnd, bEnd);
    const double start = m_stageVariations.GetVariation(0).GetValue(0);
    // The slope per sample. With 1 octave, going from 1000 Hz to 1256 Hz moves the low corner from
    // 707.1 to 888.1 Hz, which over 512 samples is about 0.354 Hz per sample.
    m_stageVariations.GetVariation(1).SetValue(0, static_cast<float>((end - start) / n));
    // Higher entries must be zero, or they would bend the line away from the end corner.
    for (int k = 2; k < count; ++k)
        m_stageVariations.GetVariation(k).SetValue(0, 0.0f);
}

void CKestrune::ProcessAudio(const Orvik::Containers::IConstVector<IAudioStream>& inputs,
                             Orvik::Containers::IVector<IAudioStream>& outputs, int samplesCount,
                             const Orvik::Audio::DSP::IParamsVariations* paramsVariations) {
    // paramsVariations is dereferenced only for entries below n, so this count has to be 0 when
    // the pointer is null.
    const int n = CountUsableVariations(paramsVariations, kKestruneParamsCount);
    if (n > 0)
        m_paramsChanged = true;
    const Orvik::Audio::DSP::IParamsVariations* stageVariations = n > 0 ? &m_stageVariations : nullptr;
    // Holds a pointer to m_stageVariations, not its contents. The same object is refilled before
    // each stage, so every fill must stay directly ahead of the Process call that reads it.
    const Orvik::Audio::DSP::CProcessData inPlace{&outputs, &outputs, samplesCount, stageVariations};

    m_stageVariations.SetVariationsCount(n, 1);
    for (int k = 0; k < n; ++k)
        m_stageVariations.GetVariation(k).SetValue(0, paramsVariations->Get(k)->GetValue(kKestruneGain));
    // The one stage that reads the inputs. It writes to the outputs, and the filters after it work
    // there in place, so it has to come first.
    m_preGain.Process({&inputs, &outputs, samplesCount, stageVariations});

    m_stageVariations.SetVariationsCount(n, 3);
    for (int k = 0; k < n; ++k) {
        const IConstValueVector<float>& entry = *paramsVariations->Get(k);
        CDynamicParamsValues& out = m_stageVariations.GetVariation(k);
        out.SetValue(0, entry.GetValue(kKestruneFrequency));
        out.SetValue(1, entry.GetValue(kKestruneBandwidth));
        out.SetValue(2, entry.GetValue(kKestruneMid));
    }
    m_mid.Process(inPlace);

    if (n > 0)
        FillShelfVariations(*paramsVariations, n, samplesCount, false);
    m_low.Process(inPlace);
    // The low filter's corners and gains are still in the shared variations here and must be
    // replaced before the high filter runs.
    if (n > 0)
        FillShelfVariations(*paramsVariations, n, samplesCount, true);
    m_high.Process(inPlace);
}

// Does nothing unless parameters or variations arrived since the last call. The stages must update
// their outputs before their flags are read, since that is when their curves are brought up to
// date.
void CKestrune::UpdateOutputCurves() {
    if (!m_paramsChanged)
        return;
    m_paramsChanged = false;
    m_preGain.UpdateOutputs();
    m_low.UpdateOutputs();
    m_mid.UpdateOutputs();
    m_high.UpdateOutputs();
    const bool preGain = TakeDirty(m_preGain, Orvik::Audio::DSP::Filters::CGain::kGainCurve);
    // For the three filters the flag of the dB curve stands for the linear curve too, so it
    // decides about the totals as well as the band's own curve.
    const bool low = TakeDirty(m_low, kStagedBCurve);
    const bool mid = TakeDirty(m_mid, kStagedBCurve);
    const bool high = TakeDirty(m_high, kStagedBCurve);
    // Every phase flag is read (and cleared), not only up to the first dirty one.
    const bool lowPhase = TakeDirty(m_low, kStagePhaseCurve);
    const bool midPhase = TakeDirty(m_mid, kStagePhaseCurve);
    const bool highPhase = TakeDirty(m_high, kStagePhaseCurve);
    auto& flags = m_dirtyFlags.GetItems();
    // Any stage changes the product of the chain, so both totals are flagged together. The results
    // were stored first because || stops at the first true operand and would leave later flags
    // uncleared.
    if (preGain || low || mid || high) {
        flags.data[0].SetDirty();
        flags.data[1].SetDirty();
    }
    if (low)
        flags.data[2].SetDirty();
    if (mid)
        flags.data[3].SetDirty();
    if (high)
        flags.data[4].SetDirty();
    if (lowPhase || midPhase || highPhase)
        flags.data[5].SetDirty();
}

} // namespace PluginsFilters
