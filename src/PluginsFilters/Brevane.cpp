// The parametric equaliser's mono core: sections, switch fades, oversampling and curves.
#include "PluginsFilters/Brevane.h"

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/ProcessInfo.h"
#include "Orvik/DataModel/Objects/EnumToText.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"
#include "Orvik/Math/LibraryFunction.h"
#include "PluginsFilters/NonLinearMapping.h"
#include "PluginsFilters/PresetTables.h"
#include "PluginsFilters/SondrelMultiInfo.h"
#include "PluginsFilters/SubFilters.h"

#include <algorithm>
#include <cstdio>

namespace PluginsFilters {

namespace {

using Orvik::Audio::DSP::CDynamicParamsValues;
using Orvik::Audio::DSP::CParamsValues;
using Orvik::Audio::DSP::IAudioStream;
using Orvik::Containers::IConstValueVector;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::IConstParamInfo;
using Orvik::DataModel::Objects::kParamTypeBoolean;
using Orvik::DataModel::Objects::kParamTypeFloat;
using Orvik::DataModel::Objects::kParamTypeTrigger;

constexpr float kSectionFadeSeconds = 0.06f;
// Fade-out and fade-in take this long each, so a complete change of the oversampling mode lasts
// 0.4 s.
constexpr float kOversamplingFadeSeconds = 0.2f;

// Section kinds in processing order.
enum ESection { kLowShelf = 0, kLowCut = 1, kLowNonLinear = 2, kHighShelf = 13, kHighCut = 14, kHighNonLinear = 15 };

// Sections 3 to 12 alternate between a band's filter (odd) and its non-linear stage (even): band
// 2, counted from 0, has its filter at 7 and its non-linear stage at 8.
bool IsBandSection(int s) { return s >= 3 && s <= 12 && (s - 3) % 2 == 0; }
// Holds for a band's filter section; SectionActive uses (s - 4) / 2 for the non-linear stage
// behind it.
int BandOfSection(int s) { return (s - 3) / 2; }
// A band has four parameters in a row; k is 0 for active, 1 for frequency, 2 for bandwidth and 3
// for gain.
int BandParam(int band, int k) { return kBrevaneBand1Active + 4 * band + k; }

bool On(float v) { return v > 0.5f; }

class CBrevaneParamsInfo : public Orvik::CoreUtilities::TDynamicCollection<CParamInfo, IConstParamInfo> {
public:
    // The positions set here are the ones by which incoming values are read, so moving an entry
    // means changing the matching kBrevane constant and the host's parameter order with it.
    CBrevaneParamsInfo() : TDynamicCollection(kBrevaneParamsCount) {
        auto onOff = [] { return new Orvik::DataModel::Objects::CEnumToText("Off;On", 0); };
        auto shelfCut = [] { return new Orvik::DataModel::Objects::CEnumToText("Shelf;Cut", 0); };
        auto format = [](const char* f) { return new Orvik::DataModel::Objects::CParamValueToText(f, "{value}"); };
        auto set = [this](int i, CParamInfo info) { GetItems().data[i] = info; };
        set(0, CParamInfo(kParamTypeBoolean, 0, 1, 0, "Limiter", "", "", onOff()));
        set(1, CParamInfo(kParamTypeBoolean, 0, 1, 0, "Oversample", "", "", onOff()));
        set(2, CParamInfo(kParamTypeFloat, 0, 100, 0, "Non Linear", "%", "", format("%.0f")));
        set(3, CParamInfo(kParamTypeFloat, 0, 100, 30, "Comp-Dist", "%", "", format("%.0f")));
        set(4, CParamInfo(kParamTypeTrigger, 0, 1, 0, "Clip Reset", "", ""));
        set(5, CParamInfo(kParamTypeFloat, -40, 40, 0, "Pre", "dB", "", format("%+.1f")));
        set(6, CParamInfo(kParamTypeBoolean, 0, 1, 0, "Low Active", "", "", onOff()));
        set(7, CParamInfo(kParamTypeFloat, 20, 10000, 100, "Low Freq", "Hz", "", format("%.0f")));
        set(8, CParamInfo(kParamTypeFloat, -40, 40, 0, "Low Gain", "dB", "", format("%+.1f")));
        set(9, CParamInfo(kParamTypeBoolean, 0, 1, 0, "Low Cut", "", "", shelfCut()));
        set(10, CParamInfo(kParamTypeBoolean, 0, 1, 0, "High Active", "", "", onOff()));
        set(11, CParamInfo(kParamTypeFloat, 200, 20000, 7000, "High Freq", "Hz", "", format("%.0f")));
        set(12, CParamInfo(kParamTypeFloat, -40, 40, 0, "High Gain", "dB", "", format("%+.1f")));
        set(13, CParamInfo(kParamTypeBoolean, 0, 1, 0, "High Cut", "", "", shelfCut()));
        for (int b = 0; b < CBrevane::kBandsCount; ++b) {
            char name[32];
            std::snprintf(name, sizeof name, "Band %d Active", b + 1);
            set(BandParam(b, 0), CParamInfo(kParamTypeBoolean, 0, 1, 0, name, "", "", onOff()));
            // The default frequency 200 << b doubles from band to band: 200, 400, 800, 1600 and
            // 3200 Hz.
            std::snprintf(name, sizeof name, "Freq %d", b + 1);
            set(BandParam(b, 1),
                CParamInfo(kParamTypeFloat, 20, 20000, static_cast<float>(200 << b), name, "Hz", "", format("%.0f")));
            std::snprintf(name, sizeof name, "Bandwidth %d", b + 1);
            set(BandParam(b, 2), CParamInfo(kParamTypeFloat, 0.01f, 5, 1, name, "Oct", "", format("%.2f")));
            std::snprintf(name, sizeof name, "Gain %d", b + 1);
            set(BandParam(b, 3), CParamInfo(kParamTypeFloat, -40, 40, 0, name, "dB", "", format("%+.1f")));
        }
        set(34, CParamInfo(kParamTypeFloat, -40, 40, 0, "Post", "dB", "", format("%+.1f")));
    }
};

const CBrevaneParamsInfo& GetBrevaneParamsInfo() {
    // Built on first use and shared by the instances, which read it for their parameter
    // descriptions and presets.
    static const CBrevaneParamsInfo info;
    return info;
}

// Same order as the values that UpdateOutputs writes.
const char* const kOutputNames[CBrevane::kOutputValuesCount] = {"Limiter", "Level", "Clip"};
// The position is also the index into m_curves and m_dirtyFlags; a band's curve sits at 4 + band.
const char* const kBrevaneCurveNames[CBrevane::kCurvesCount] = {"Gain",   "Gain dB", "Low",    "High",  "Band 1",
                                                                "Band 2", "Band 3",  "Band 4", "Band 5"};

// Sets a bypass manager's active state, starting its cross-fade when it has a step.
void SetActive(Orvik::Audio::DSP::CFilterBypassManagerBase& manager, bool active) { manager.SetBypass(!active); }

// Rate, position and a 60 ms (or `seconds`) fade step for a manager at `rate`.
void SetUpBypass(Orvik::Audio::DSP::CFilterBypassManagerBase& manager, double rate) {
    manager.SetSamplingRate(rate);
    // The fade time is handed over in milliseconds: 0.06 * 1000 = 60.
    manager.SetFadeTime(kSectionFadeSeconds * 1000.0f);
}

// Gives access to the base constructor that takes a stream buffer from outside. The section
// managers share one buffer, which works because ProcessAudio runs the sections one after another.
class CSharedStreamsBypassManager : public Orvik::Audio::DSP::CFilterBypassManagerBase {
public:
    explicit CSharedStreamsBypassManager(Orvik::Audio::DSP::CDynamicAudioStreams* streams)
        : CFilterBypassManagerBase(streams) {}
};

} // namespace

CBrevane::CBrevane()
    : m_bands(kBandsCount), m_compressors(kCompressorsCount), m_storedValues(kBrevaneParamsCount),
      m_outputValues(kOutputValuesCount), m_dirtyFlags(kCurvesCount), m_productCurve(0, false), m_dBCurve(2, false),
      m_lowCurve(1, false), m_highCurve(1, false), m_curves(kCurvesCount) {
    // Both pointers must be set before ConstructionTail, whose WireCurves reads through them. The
    // shelves match the default 0 of "Low Cut" and "High Cut".
    m_lowCurveSection = &m_lowShelf;
    m_highCurveSection = &m_highShelf;
    CParamsInfo outputs(kOutputValuesCount);
    outputs.GetItems().data[0] = CParamInfo(kParamTypeFloat, -40, 0, 0, kOutputNames[0], "dB", "");
    outputs.GetItems().data[1] = CParamInfo(kParamTypeFloat, -60, 0, -60, kOutputNames[1], "dB", "");
    outputs.GetItems().data[2] = CParamInfo(kParamTypeBoolean, 0, 1, 0, kOutputNames[2], "", "");
    SetOutputParamsInfo(outputs);
    CCurvesInfo curves(kCurvesCount);
    for (int i = 0; i < kCurvesCount; ++i) {
        Orvik::DataModel::Objects::CCurveInfo& curve = curves.GetItems().data[i];
        curve.GetXInfo().CopyFrom(CParamInfo(kParamTypeFloat, 20, 20000, 1000, "Frequency", "Hz", ""));
        // Curve 0 is a plain gain factor, with 1 as its neutral value; the others are in dB, with
        // 0 as neutral.
        if (i == 0)
            curve.GetYInfo().CopyFrom(CParamInfo(kParamTypeFloat, 0, 10, 1, "Gain", "", ""));
        else
            curve.GetYInfo().CopyFrom(CParamInfo(kParamTypeFloat, -40, 40, 0, "Gain", "dB", ""));
        curve.StoreName(kBrevaneCurveNames[i]);
    }
    SetOutputCurvesInfo(curves);
    ConstructionTail();
}

CBrevane::CBrevane(const CBrevane& other)
    : CBaseCoreDSPFilter(other), m_lowShelf(other.m_lowShelf), m_lowCut(other.m_lowCut), m_highShelf(other.m_highShelf),
      m_highCut(other.m_highCut), m_bands(other.m_bands), m_compressors(other.m_compressors),
      m_preGain(other.m_preGain), m_postGain(other.m_postGain), m_limiter(other.m_limiter), m_meter(other.m_meter),
      m_oversampling(other.m_oversampling), m_fadeStep(other.m_fadeStep), m_fadeGain(other.m_fadeGain),
      m_storedValues(other.m_storedValues),
      // The copied gain stages start with blank curves, so the copy's first output update must
      // rebuild its curves even when the source had nothing left to publish.
      m_outputValues(other.m_outputValues), m_outputsNeedUpdate(true), m_dirtyFlags(other.m_dirtyFlags),
      m_productCurve(0, false), m_dBCurve(2, false), m_lowCurve(1, false), m_highCurve(1, false),
      m_curves(kCurvesCount) {
    // The pointer has to select this object's own filter. Copying it would leave the new core
    // reading the source's filter, and dangling once the source is gone.
    m_lowCurveSection = other.m_lowCurveSection == &other.m_lowCut
                            ? static_cast<Orvik::Audio::DSP::Filters::CBiquadFilter*>(&m_lowCut)
                            : &m_lowShelf;
    m_highCurveSection = other.m_highCurveSection == &other.m_highCut
                             ? static_cast<Orvik::Audio::DSP::Filters::CBiquadFilter*>(&m_highCut)
                             : &m_highShelf;
    // The bypass managers, resamplers and meter values are not taken from the source. They start
    // fresh, and the sections get their on/off states from the next parameter update.
    ConstructionTail();
}

CBrevane::~CBrevane() {
    // The bypass managers were allocated in ConstructionTail and belong to this object; the
    // filters in the same records are members and must not be deleted.
    for (int i = 0; i < m_sections.size; ++i)
        delete m_sections.data[i].bypass;
}

// Shared by both constructors. It sets up what points into this object, so that a copy is wired to
// its own filters and curves, never to the source's.
void CBrevane::ConstructionTail() {
    m_oversamplingBuffer.GetItems().SetSize(1, false);
    m_sections.SetSize(kSectionsCount, false);
    for (int i = 0; i < kSectionsCount; ++i)
        m_sections.data[i].bypass = new CSharedStreamsBypassManager(&m_bypassStreams);
    m_sections.data[kLowShelf].filter = &m_lowShelf;
    m_sections.data[kLowCut].filter = &m_lowCut;
    // Compressor 0 follows the low section, 1 to 5 follow the bands and 6 follows the high
    // section. Each record pairs a filter with the bypass manager that fades it in and out.
    m_sections.data[kLowNonLinear].filter = &m_compressors.data[0];
    for (int b = 0; b < kBandsCount; ++b) {
        m_sections.data[3 + 2 * b].filter = &m_bands.data[b];
        m_sections.data[4 + 2 * b].filter = &m_compressors.data[1 + b];
    }
    m_sections.data[kHighShelf].filter = &m_highShelf;
    m_sections.data[kHighCut].filter = &m_highCut;
    m_sections.data[kHighNonLinear].filter = &m_compressors.data[6];
    for (int c = 0; c < kCompressorsCount; ++c)
        m_compressors.data[c].SetCoarseRefresh();
    SetInputParamsInfo(GetBrevaneParamsInfo());
    BuildPresets();
    WireCurves();
    m_upSampler.SetDefaultCoefficients();
    m_downSampler.SetDefaultCoefficients();
    // The meter values start from the meter's defaults; later just the clip reset entry is
    // changed, and the whole vector is sent again.
    const auto& meterInfo = m_meter.GetInputParamsInfo();
    for (int i = 0; i < m_meterValues.GetCount() && i < meterInfo.GetCount(); ++i)
        m_meterValues.SetValue(i, meterInfo.GetAt(i)->GetDefault());
}

// The "Flat" preset: the defaults of the parameters.
void CBrevane::BuildPresets() { m_presets = MakeFlatPresets(GetBrevaneParamsInfo()); }

// The curves hold pointers to functions owned by the sub-filters, not copies. A section's curve 0
// is a factor for the product; its curve 1 is the one published for display.
void CBrevane::WireCurves() {
    m_curves.SetPointer(0, &m_productCurve);
    m_curves.SetPointer(1, &m_dBCurve);
    m_curves.SetPointer(2, &m_lowCurve);
    m_curves.SetPointer(3, &m_highCurve);
    for (int b = 0; b < kBandsCount; ++b)
        m_curves.SetPointer(4 + b, const_cast<Orvik::Math::IFunction*>(&m_bands.data[b].GetOutputCurves().GetValue(1)));
    m_lowCurve.SetFunction(0, &m_lowCurveSection->GetOutputCurves().GetValue(1));
    m_highCurve.SetFunction(0, &m_highCurveSection->GetOutputCurves().GetValue(1));
    // A chain: the product's result is fed to the dB conversion, so this curve follows the product
    // without values of its own.
    m_dBCurve.SetFunction(0, &m_productCurve);
    m_dBCurve.SetFunction(1, &Orvik::Math::GetTodBFunction());
    // At first the product holds the two gain stages, which are always part of it; UpdateOutputs
    // adds the curves of active sections.
    m_productCurve.SetCount(2);
    m_productCurve.SetFunction(0, &m_preGain.GetOutputCurves().GetValue(0));
    m_productCurve.SetFunction(1, &m_postGain.GetOutputCurves().GetValue(0));
}

const Orvik::DataModel::Objects::IConstProductInfo& CBrevane::GetProductInfo() const {
    static const Orvik::DataModel::Objects::CProductInfo info("Brevane", "3.0", kQuendraCopyright,
                                                              "Parametric Equalizer");
    return info;
}

const Orvik::Audio::DSP::IProcessInfo& CBrevane::GetProcessInfo() const {
    static const Orvik::Audio::DSP::CProcessInfo info(1, 1);
    return info;
}

// The larger of the two tails, not their sum; the equaliser sections add nothing to it.
int CBrevane::GetTailSize() const { return std::max(m_limiter.GetTailSize(), m_meter.GetTailSize()); }

void CBrevane::FreeResources() {
    m_preGain.FreeResources();
    for (int i = 0; i < kSectionsCount; ++i)
        m_sections.data[i].filter->FreeResources();
    m_limiter.FreeResources();
    m_meter.FreeResources();
    m_postGain.FreeResources();
    Orvik::Audio::DSP::CDynamicAudioStream::Samples& samples = m_oversamplingBuffer.GetItems().data[0].GetSamples();
    // ProcessAudio sizes the buffer again in the next oversampled block.
    samples.SetSize(0, true);
}

void CBrevane::SkipSamples(int samplesCount) {
    // The unselected filter of each shelf/cut pair is not told.
    SkipSubFilterSamples(m_preGain, samplesCount);
    SkipSubFilterSamples(m_postGain, samplesCount);
    // The curve pointer doubles as the record of which filter of the pair is selected.
    SkipSubFilterSamples(*m_lowCurveSection, samplesCount);
    for (int b = 0; b < kBandsCount; ++b)
        SkipSubFilterSamples(m_bands.data[b], samplesCount);
    SkipSubFilterSamples(*m_highCurveSection, samplesCount);
    for (int c = 0; c < kCompressorsCount; ++c)
        SkipSubFilterSamples(m_compressors.data[c], samplesCount);
    SkipSubFilterSamples(m_limiter, samplesCount);
    SkipSubFilterSamples(m_meter, samplesCount);
}

// Shelf and cut of one end exclude each other, so flipping the switch turns one off and the other
// on in the same update, and their bypass managers fade both.
bool CBrevane::SectionActive(int s, const IConstValueVector<float>& v) const {
    // At 0 % the non-linear stages are all inactive, whatever their sections' switches say.
    const bool nonLinear = v.GetValue(kBrevaneNonLinear) > 0.0f;
    switch (s) {
    case kLowShelf:
        return On(v.GetValue(kBrevaneLowActive)) && !On(v.GetValue(kBrevaneLowCut));
    case kLowCut:
        return On(v.GetValue(kBrevaneLowActive)) && On(v.GetValue(kBrevaneLowCut));
    case kLowNonLinear:
        return On(v.GetValue(kBrevaneLowActive)) && nonLinear;
    case kHighShelf:
        return On(v.GetValue(kBrevaneHighActive)) && !On(v.GetValue(kBrevaneHighCut));
    case kHighCut:
        return On(v.GetValue(kBrevaneHighActive)) && On(v.GetValue(kBrevaneHighCut));
    case kHighNonLinear:
        return On(v.GetValue(kBrevaneHighActive)) && nonLinear;
    default:
        break;
    }
    if (IsBandSection(s))
        return On(v.GetValue(BandParam(BandOfSection(s), 0)));
    // What remains are the bands' non-linear stages: s = 8 gives (8 - 4) / 2, band 2.
    return On(v.GetValue(BandParam((s - 4) / 2, 0))) && nonLinear;
}

// Translates the equaliser's parameter list into the short list that one section's filter expects.
// UpdateParams uses it for fixed values, ProcessAudio for each variation of a block.
void CBrevane::SectionValues(int s, const IConstValueVector<float>& v, int variation, CDynamicParamsValues& out) const {
    const int count = m_sections.data[s].filter->GetInputParamsInfo().GetCount();
    // The same vector serves sections with different parameter counts, so it has to be sized anew
    // each time.
    out.SetCount(count);
    switch (s) {
    case kLowShelf:
        out.SetValue(0, v.GetValue(kBrevaneLowFreq));
        out.SetValue(1, v.GetValue(kBrevaneLowGain));
        return;
    case kLowCut:
        out.SetValue(0, v.GetValue(kBrevaneLowFreq));
        return;
    case kHighShelf:
        out.SetValue(0, v.GetValue(kBrevaneHighFreq));
        out.SetValue(1, v.GetValue(kBrevaneHighGain));
        return;
    case kHighCut:
        out.SetValue(0, v.GetValue(kBrevaneHighFreq));
        return;
    default:
        break;
    }
    if (IsBandSection(s)) {
        // Skips the band's active switch, which the bypass manager handles, and takes frequency,
        // bandwidth and gain in that order.
        for (int k = 0; k < count && k < 3; ++k)
            out.SetValue(k, v.GetValue(BandParam(BandOfSection(s), 1 + k)));
        return;
    }
    // The non-linear stages all get the same settings, whichever section they follow.
    ComputeNonLinearMapping(v.GetValue(kBrevaneNonLinear), v.GetValue(kBrevaneCompDist), variation == 0, out);
}

void CBrevane::SwitchOversamplingAtOnce(bool oversampling, bool inBlock) {
    // The idle state: no fade, full gain, so a later ramped switch starts from it.
    m_fadeStep = 0.0f;
    m_fadeGain = 1.0f;
    // Must come before SetRates, which picks the section rate from it.
    m_oversampling = oversampling;
    // Inside a block the sub-filters keep their settings: resetting them to their defaults would
    // allocate on the audio path, and without a rate they have nothing to compute until one is set.
    bool reset = !inBlock;
    SetRates(reset, !inBlock);
}

// Takes over the on/off parameters; `ramped` is true inside an audio block. The sign of m_fadeStep
// is the state of an oversampling change: 0 is idle, negative is fading out in the old mode,
// positive is fading in with the new one. A ramped request starts a fade-out, also from the middle
// of a fade-in. At 44100 Hz the step is -1 / 8820 per sample.
void CBrevane::SwitchUpdate(const IConstValueVector<float>& values, bool ramped) {
    m_outputsNeedUpdate = true;
    const bool request = On(values.GetValue(kBrevaneOversample));
    if (!ramped) {
        if (request != m_oversampling)
            SwitchOversamplingAtOnce(request, false);
    } else if (m_fadeStep >= 0.0f) {
        // Without a rate no fade can be timed: the switch then acts at once, as outside a block.
        if (request != m_oversampling && GetSamplingRate() > 0.0)
            m_fadeStep = static_cast<float>(-1.0 / (GetSamplingRate() * kOversamplingFadeSeconds));
        else if (request != m_oversampling)
            SwitchOversamplingAtOnce(request, true);
    } else if (request == m_oversampling) {
        // The request went back to the mode still running, so the fade-out turns round at its
        // present gain and no mode change takes place.
        m_fadeStep = -m_fadeStep;
    }
    m_limiter.UpdateParams(m_limiterValues);
    SetActive(m_limiterBypass, values.GetValue(kBrevaneLimiter) >= 0.5f);
    // Setting the states is enough: ProcessAudio passes the sections through their managers, which
    // cross-fade a change.
    for (int s = 0; s < kSectionsCount; ++s)
        SetActive(*m_sections.data[s].bypass, SectionActive(s, values));
    // Selects the filter whose curve is shown and which SkipSamples informs. Audio still goes
    // through both sections, so the one being switched off can fade.
    m_lowCurveSection = On(values.GetValue(kBrevaneLowCut))
                            ? static_cast<Orvik::Audio::DSP::Filters::CBiquadFilter*>(&m_lowCut)
                            : &m_lowShelf;
    m_highCurveSection = On(values.GetValue(kBrevaneHighCut))
                             ? static_cast<Orvik::Audio::DSP::Filters::CBiquadFilter*>(&m_highCut)
                             : &m_highShelf;
    // ApplyFade applies these values after the mode change. They are refreshed on each update
    // during the fade-out, so the latest settings count and not those that started it.
    if (m_fadeStep < 0.0f)
        for (int i = 0; i < kBrevaneParamsCount; ++i)
            m_storedValues.SetValue(i, values.GetValue(i));
}

// Sets fixed values, outside a block and from ApplyFade when a fade-out ends. A vector of the
// wrong length is ignored as a whole.
void CBrevane::UpdateParams(const IConstValueVector<float>& values) {
    if (values.GetCount() != kBrevaneParamsCount)
        return;
    // Comes first because it may change the sections' rate; the parameters below then reach
    // filters that already run at the new one.
    SwitchUpdate(values, false);
    CDynamicParamsValues& scratch = m_scratchValues;
    scratch.SetCount(1);
    scratch.SetValue(0, values.GetValue(kBrevanePre));
    m_preGain.UpdateParams(scratch);
    scratch.SetValue(0, values.GetValue(kBrevanePost));
    m_postGain.UpdateParams(scratch);
    for (int s = 0; s < kSectionsCount; ++s) {
        // Variation 0 is passed because fixed values are treated like the first variation of a
        // block.
        SectionValues(s, values, 0, scratch);
        m_sections.data[s].filter->UpdateParams(scratch);
    }
    // The meter's defaults with "Clip Reset" at position 5, so that a change made while the host
    // is stopped clears the clip indicator at once.
    m_meterValues.SetValue(kMeterClipReset, values.GetValue(kBrevaneClipReset));
    m_meter.UpdateParams(m_meterValues);
}

void CBrevane::OnSamplingRateChanged(bool& resetParams) { SetRates(resetParams, true); }

void CBrevane::SetRates(bool& resetParams, bool resetSubFilters) {
    const double rate = GetSamplingRate();
    m_preGain.SetSamplingRate(rate, resetParams);
    // Just the sections run oversampled: at 44100 Hz they get 88200 Hz, while the gains, limiter
    // and meter stay at the host's rate.
    const double sectionRate = m_oversampling ? 2.0 * rate : rate;
    for (int s = 0; s < kSectionsCount; ++s) {
        // The manager counts in its section's samples, so it needs that rate to keep the fade at
        // 60 ms: 2646 samples at 44100 Hz, 5292 at 88200 Hz.
        SetUpBypass(*m_sections.data[s].bypass, sectionRate);
        // A fresh flag per section, so that a change made to it by one filter does not reach the
        // next.
        bool reset = resetSubFilters;
        m_sections.data[s].filter->SetSamplingRate(sectionRate, reset);
    }
    m_limiter.SetSamplingRate(rate, resetParams);
    SetUpBypass(m_limiterBypass, rate);
    bool reset = resetSubFilters;
    m_meter.SetSamplingRate(rate, reset);
    m_postGain.SetSamplingRate(rate, resetParams);
    // Both resamplers carry samples from earlier audio, which must not sound after a change of
    // rate or mode.
    m_upSampler.Reset();
    m_downSampler.Reset();
}

// Picks one parameter out of the n full variations, because the gain stages take a single value.
// It overwrites m_scratch, so the stage must be processed before the next fill.
void CBrevane::FillScratchWith(int param, const Orvik::Audio::DSP::IParamsVariations& variations, int n) {
    m_scratch.SetVariationsCount(n, 1);
    for (int i = 0; i < n; ++i)
        m_scratch.GetVariation(i).SetValue(0, variations.Get(i)->GetValue(param));
    m_scratch.TrimZeroVariations();
}

void CBrevane::ApplyFade(IAudioStream& stream, int samplesCount) {
    float* x = stream.GetBuffer();
    const int stride = stream.GetStride();
    float gain = m_fadeGain;
    bool reachedEnd = false;
    for (int i = 0; i < samplesCount; ++i) {
        // The gain is applied before it is stepped, so a block starts with exactly the gain at
        // which the last one ended.
        x[static_cast<std::ptrdiff_t>(i) * stride] *= gain;
        gain = std::clamp(gain + m_fadeStep, 0.0f, 1.0f);
        // Clamping makes the ends exact, so comparing with == works. The test follows the step, so
        // a fade that has just left 0 or 1 does not count as finished.
        reachedEnd = reachedEnd || gain == 0.0f || gain == 1.0f;
    }
    // Carries the fade across blocks: 8820 samples in blocks of 512 end in the 18th block.
    m_fadeGain = gain;
    if (!reachedEnd)
        return;
    if (m_fadeStep > 0.0f) {
        // Back to idle; ProcessAudio then skips this method until the next change.
        m_fadeStep = 0.0f;
        return;
    }
    // A fade-out is over: switch the mode, re-apply the parameters and fade back in. The stored
    // values reach every sub-filter right after the new rates, so the sub-filters skip their own
    // defaults on the way (applying them would allocate on the audio path).
    m_fadeStep = -m_fadeStep;
    // The order is mode, rates, parameters: SetRates reads the mode, and the values must be
    // applied at the new rate. When the stored values ask for the mode just set, as after a ramped
    // request, UpdateParams leaves the new fade-in running.
    m_oversampling = !m_oversampling;
    bool reset = false;
    SetRates(reset, false);
    UpdateParams(m_storedValues);
}

// The pre gain moves the audio from input to output, and the later stages work on the output or on
// the oversampled copy of it: fade, sections, post gain, limiter, meter. Without usable variations
// the stages get null and keep their present settings.
void CBrevane::ProcessAudio(const Orvik::Containers::IConstVector<IAudioStream>& inputs,
                            Orvik::Containers::IVector<IAudioStream>& outputs, int samplesCount,
                            const Orvik::Audio::DSP::IParamsVariations* paramsVariations) {
    if (outputs.GetCount() < 1 || inputs.GetCount() < 1 || samplesCount <= 0)
        return;
    const int n = CountUsableVariations(paramsVariations, kBrevaneParamsCount);
    // Switches are taken from the first variation alone and hold for the whole block; continuous
    // parameters use all n.
    if (n > 0)
        SwitchUpdate(*paramsVariations->Get(0), true);

    Orvik::Audio::DSP::CAudioStreamToStreams in(const_cast<IAudioStream*>(inputs.GetAt(0)));
    Orvik::Audio::DSP::CAudioStreamToStreams out(outputs.GetAt(0));
    if (n > 0)
        FillScratchWith(kBrevanePre, *paramsVariations, n);
    m_preGain.Process({&in, &out, samplesCount, n > 0 ? &m_scratch : nullptr});

    // Placed ahead of the oversampling test below, because the end of a fade-out changes
    // m_oversampling, and this block then goes on in the new mode.
    if (m_fadeStep != 0.0f)
        ApplyFade(*outputs.GetAt(0), samplesCount);

    IAudioStream* work = outputs.GetAt(0);
    int workCount = samplesCount;
    if (m_oversampling) {
        Orvik::Audio::DSP::CDynamicAudioStream& buffer = m_oversamplingBuffer.GetItems().data[0];
        // Each host sample becomes two, at 2 * i and 2 * i + 1; a block of 512 needs 1024 places.
        buffer.GetSamples().SetSize(2 * samplesCount, false);
        const float* x = work->GetBuffer();
        const int stride = work->GetStride();
        float* y = buffer.GetBuffer();
        for (int i = 0; i < samplesCount; ++i)
            m_upSampler.UpSample(x[static_cast<std::ptrdiff_t>(i) * stride], y[2 * i], y[2 * i + 1]);
        // From here the section loop works the same in both modes, on whichever stream and count
        // were chosen.
        work = &buffer;
        workCount = 2 * samplesCount;
    }
    Orvik::Audio::DSP::CAudioStreamToStreams workStreams(work);
    for (int s = 0; s < kSectionsCount; ++s) {
        m_scratch.SetVariationsCount(n, m_sections.data[s].filter->GetInputParamsInfo().GetCount());
        for (int i = 0; i < n; ++i)
            SectionValues(s, *paramsVariations->Get(i), i, m_scratch.GetVariation(i));
        m_scratch.TrimZeroVariations();
        // Oversampled sections see two samples for each host sample, so the variations are
        // converted to that rate first.
        if (m_oversampling && n > 0)
            m_scratch.ScaleToDoubleRate();
        // Input and output are the same stream, so each section works on the result of the one
        // before; inactive sections are left to their managers.
        m_sections.data[s].bypass->Process(*m_sections.data[s].filter,
                                           {&workStreams, &workStreams, workCount, n > 0 ? &m_scratch : nullptr});
    }
    if (m_oversampling) {
        const float* y = work->GetBuffer();
        float* x = outputs.GetAt(0)->GetBuffer();
        const int stride = outputs.GetAt(0)->GetStride();
        // Turns each pair back into one sample and writes it to the output, which has held the
        // pre-gain signal until now.
        for (int i = 0; i < samplesCount; ++i)
            x[static_cast<std::ptrdiff_t>(i) * stride] = m_downSampler.DownSample(y[2 * i], y[2 * i + 1]);
    }

    // The sections have overwritten m_scratch, so it is filled again for the post gain.
    if (n > 0)
        FillScratchWith(kBrevanePost, *paramsVariations, n);
    m_postGain.Process({&out, &out, samplesCount, n > 0 ? &m_scratch : nullptr});
    // Gets no variations: SwitchUpdate has already set the limiter's values and its on/off state.
    m_limiterBypass.Process(m_limiter, {&out, &out, samplesCount, nullptr});
    if (n > 0) {
        m_meterValues.SetValue(kMeterClipReset, paramsVariations->Get(0)->GetValue(kBrevaneClipReset));
        m_meter.UpdateParams(m_meterValues);
    }
    // The meter measures a stereo pair: it is handed the output as both channels and reports on
    // the first.
    Orvik::Audio::DSP::CAudioStreamToStreams meterStreams(outputs.GetAt(0),
                                                          Orvik::Audio::DSP::Filters::CPeakMeter::kDefaultChannels);
    m_meter.Process({&meterStreams, &meterStreams, samplesCount, nullptr});
}

// The limiter, level and clip values are refreshed on each call. The curves are rebuilt just after
// a parameter update, or on a copy's first call, because that work is larger.
void CBrevane::UpdateOutputs() {
    m_limiter.UpdateOutputs();
    m_outputValues.SetValue(0, m_limiter.GetOutputParamsValues().GetValue(0));
    m_meter.UpdateOutputs();
    m_outputValues.SetValue(1, m_meter.GetOutputParamsValues().GetValue(0));
    // The clip state is the meter's output 3, published here as output 2.
    m_outputValues.SetValue(2, m_meter.GetOutputParamsValues().GetValue(3));
    if (!m_outputsNeedUpdate)
        return;
    m_outputsNeedUpdate = false;
    m_preGain.UpdateOutputs();
    m_postGain.UpdateOutputs();
    m_lowCurveSection->UpdateOutputs();
    m_highCurveSection->UpdateOutputs();
    for (int b = 0; b < kBandsCount; ++b)
        m_bands.data[b].UpdateOutputs();
    // Set again each time because the Low Cut switch may have moved the pointer to the other
    // filter. For the same reason the curve is marked dirty without asking the filter, whose own
    // flag says nothing about such a move.
    m_lowCurve.SetFunction(0, &m_lowCurveSection->GetOutputCurves().GetValue(1));
    m_dirtyFlags.GetItems().data[2].SetDirty();
    m_lowCurveSection->GetOutputCurvesDirtyFlags().GetAt(1)->ClearDirty();
    m_highCurve.SetFunction(0, &m_highCurveSection->GetOutputCurves().GetValue(1));
    m_dirtyFlags.GetItems().data[3].SetDirty();
    m_highCurveSection->GetOutputCurvesDirtyFlags().GetAt(1)->ClearDirty();
    for (int b = 0; b < kBandsCount; ++b) {
        Orvik::Core::IDirty* flag = m_bands.data[b].GetOutputCurvesDirtyFlags().GetAt(1);
        // A band keeps the same filter, so here the filter's own flag decides. Clearing it means
        // the next rebuild reports just new changes.
        if (flag->IsDirty()) {
            m_dirtyFlags.GetItems().data[4 + b].SetDirty();
            flag->ClearDirty();
        }
    }
    // The total curves depend on the gains and on which sections are active, so they are marked
    // dirty in every rebuild.
    m_dirtyFlags.GetItems().data[1].SetDirty();
    m_dirtyFlags.GetItems().data[0].SetDirty();
    // The shelf and the cut share one place in the product, so either being active is enough; the
    // selected filter supplies the curve.
    const bool lowActive = m_sections.data[kLowShelf].bypass->IsActive() || m_sections.data[kLowCut].bypass->IsActive();
    const bool highActive =
        m_sections.data[kHighShelf].bypass->IsActive() || m_sections.data[kHighCut].bypass->IsActive();
    // Pre and post gain are always counted: with the low section and two bands active the count is
    // 2 + 1 + 2 = 5.
    int count = 2 + (lowActive ? 1 : 0) + (highActive ? 1 : 0);
    for (int b = 0; b < kBandsCount; ++b)
        count += m_sections.data[3 + 2 * b].bypass->IsActive() ? 1 : 0;
    // Set before the entries are filled. The tests below must match those of the count, so that k
    // ends at `count` and no entry is left over from an earlier rebuild.
    m_productCurve.SetCount(count);
    int k = 0;
    m_productCurve.SetFunction(k++, &m_preGain.GetOutputCurves().GetValue(0));
    m_productCurve.SetFunction(k++, &m_postGain.GetOutputCurves().GetValue(0));
    if (lowActive)
        m_productCurve.SetFunction(k++, &m_lowCurveSection->GetOutputCurves().GetValue(0));
    if (highActive)
        m_productCurve.SetFunction(k++, &m_highCurveSection->GetOutputCurves().GetValue(0));
    for (int b = 0; b < kBandsCount; ++b)
        if (m_sections.data[3 + 2 * b].bypass->IsActive())
            m_productCurve.SetFunction(k++, &m_bands.data[b].GetOutputCurves().GetValue(0));
}

} // namespace PluginsFilters
