// The multiband splitter: band switches, crossovers (with their in-block ramps), band processing,
// recombination and the band response set.
#include "Orvik/Audio/DSP/MultibandSplitter.h"

#include "Orvik/Audio/DSP/Algorithm/Underflow.h"
#include "Orvik/Audio/DSP/AudioStreamOperations.h"
#include "Orvik/Audio/DSP/CompositeBlocks.h"
#include "Orvik/Audio/DSP/EmptyFilterObjects.h"
#include "Orvik/Audio/DSP/EmptyStreams.h"
#include "Orvik/Audio/DSP/ParamsValuesMux.h"
#include "Orvik/Core/FloatToInt.h"
#include "Orvik/DataModel/Objects/EnumToText.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"

#include <algorithm>
#include <numbers>
#include <string>

namespace Orvik::Audio::DSP {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::kParamTypeBoolean;
using DataModel::Objects::kParamTypeFloat;
using DataModel::Objects::kParamTypeInteger;

// Splits a signal into frequency bands, runs one filter on each band and adds the results back
// together. Parameters reach the band filters and the crossover banks from UpdateParams or from a
// block's variations. For each active band in turn, Split takes the low part out of a running
// remainder, the band filter processes it behind its bypass, ApplyMute fades it and Sum adds it to
// the output. These steps share the ramp terms, cursors and work streams and overwrite them, so
// their order matters. UpdateOutputs gathers the filters' output values and rebuilds the band
// responses when the crossovers have changed.
constexpr int kMaxTerms = 3;
// Used for every band when the layout passes no table of crossover frequencies.
constexpr float kDefaultCrossover = 1000.0f; // Hz, where the core gives no frequency
// The two limits, in Hz, bound the described range of a crossover parameter and also clamp the
// defaults that the layout supplies.
constexpr float kLowestCrossover = 20.0f;
constexpr float kHighestCrossover = 20000.0f;

// Switches arrive as floats. Exactly 0.5 still counts as off.
bool On(float value) { return value > 0.5f; }

// Bands count from 0 in the code and from 1 in the text: band 0 with "Gain" gives "Band 1 Gain". A
// null name leaves just the prefix and its trailing blank.
std::string BandName(int band, const char* name) {
    return "Band " + std::to_string(band + 1) + " " + (name != nullptr ? name : "");
}

// The default 0 lies below the threshold in On, so bypass, mute and solo all start switched off.
CParamInfo BandSwitch(int band, const char* name) {
    return CParamInfo(kParamTypeBoolean, 0.0f, 1.0f, 0.0f, BandName(band, name).c_str(), "", "",
                      new DataModel::Objects::CEnumToText("Off;On", 0));
}

} // namespace

// The response set keeps plain pointers to this function. A function-local static outlives the
// splitters' use of it and can be shared by all of them.
const Math::CConstantFunction& CMultibandSplitter::GetConstantOne() {
    static const Math::CConstantFunction one(1.0f);
    return one;
}

const Math::CConstantFunction& CMultibandSplitter::GetConstantZero() {
    static const Math::CConstantFunction zero(0.0f);
    return zero;
}

// `bandFilters` must hold at least max(maxBands, 1) pointers to finished filters, because band 0
// is questioned here at once. Only the pointers are kept, so the filters have to outlive the
// splitter. Band 0 stands for all bands: its channel, parameter and output counts size everything
// that follows.
CMultibandSplitter::CMultibandSplitter(IFilter* const* bandFilters, const SMultibandLayout& layout)
    : m_maxBands(std::max(layout.maxBands, 1)), m_bandFilters(bandFilters, bandFilters + m_maxBands),
      m_outputStrings(m_bandFilters[0]->GetOutputStringsInfo().GetCount() * m_maxBands) {
    const IFilter& band0 = *m_bandFilters[0];
    m_inputs = band0.GetProcessInfo().GetInputsInfo().GetCount();
    m_outputs = band0.GetProcessInfo().GetOutputsInfo().GetCount();
    // Output channel k runs through the all-passes of bank k, and there is one bank per input
    // channel. More outputs than inputs would index past the banks, so such a filter is never run
    // and its outputs are silenced.
    m_usable = m_outputs <= m_inputs;
    m_bandParams = band0.GetInputParamsInfo().GetCount();
    m_maxOrder = std::max(layout.maxOrder, 1);
    // The banks may be larger than the band count needs, but not smaller.
    m_bankBands = std::max(layout.bankBands, m_maxBands);
    BuildDescriptions(layout);
    m_bypass.resize(static_cast<std::size_t>(m_maxBands));
    m_mute.resize(static_cast<std::size_t>(m_maxBands));
    for (CCrossFader& mute : m_mute) {
        mute.active = false; // not muted
        mute.position = 0.0f;
    }
    // One bank per input channel, since the crossovers keep filter states that channels cannot
    // share.
    for (int k = 0; k < m_inputs; ++k)
        m_banks.push_back(std::make_unique<Algorithm::CCrossoverBank>(m_maxOrder, m_bankBands));
    for (std::vector<float>& terms : m_ramp)
        terms.assign(static_cast<std::size_t>(m_maxBands), 0.0f);
    // Needs the channel counts read from band 0 above.
    SizeWorkObjects();
    BuildResponseSet();
}

// `bandFilters` are the copy's own filters, already copied from the source's, in the same number.
// Settings, descriptions and fades are taken from `other`; work streams and response links are
// built anew for this object.
CMultibandSplitter::CMultibandSplitter(IFilter* const* bandFilters, const CMultibandSplitter& other)
    : IFilter(), m_maxBands(other.m_maxBands), m_bandFilters(bandFilters, bandFilters + m_maxBands),
      m_inputs(other.m_inputs), m_outputs(other.m_outputs), m_usable(other.m_usable), m_bypass(other.m_bypass),
      m_mute(other.m_mute), m_inputParamsInfo(other.m_inputParamsInfo), m_outputParamsInfo(other.m_outputParamsInfo),
      m_outputStringsInfo(other.m_outputStringsInfo), m_outputCurvesInfo(other.m_outputCurvesInfo),
      m_outputSurfacesInfo(other.m_outputSurfacesInfo), m_defaults(other.m_defaults),
      m_outputStrings(other.m_outputStrings.GetCount()), m_curves(other.m_curves.GetCount()),
      m_bandsCount(other.m_bandsCount), m_sound(other.m_sound), m_angleScale(other.m_angleScale),
      m_samplingRate(other.m_samplingRate), m_bandParams(other.m_bandParams), m_maxOrder(other.m_maxOrder),
      m_bankBands(other.m_bankBands) {
    // The crossovers are copied with their coefficients and states, so that the copy sounds as its
    // source from its first block rather than silent until its first parameter update.
    for (const auto& bank : other.m_banks)
        m_banks.push_back(std::make_unique<Algorithm::CCrossoverBank>(*bank));
    // The current crossover angles travel with the coefficients copied above.
    for (int e = 0; e < kMaxTerms; ++e)
        m_ramp[e] = other.m_ramp[e];
    SizeWorkObjects();
    // The responses refer to one another by pointer, so they are wired again within this object.
    // Copying them would leave links into the source.
    BuildResponseSet();
    // The fresh set holds only empty responses; the flag makes the next UpdateOutputs fill it from
    // the copied crossovers.
    m_responsesDirty = true;
    // Values and strings are read from this object's band filters. The strings are plain character
    // pointers, so taking them from the source could leave the copy pointing at text it does not
    // control.
    m_outputValues.SetCount(other.m_outputValues.GetCount());
    const int perBand = m_maxBands > 0 ? m_outputValues.GetCount() / m_maxBands : 0;
    const int stringsPerBand = m_maxBands > 0 ? m_outputStrings.GetCount() / m_maxBands : 0;
    for (int i = 0; i < m_maxBands; ++i) {
        const IFilter& band = GetBandFilter(i);
        for (int v = 0; v < perBand && v < band.GetOutputParamsValues().GetCount(); ++v)
            m_outputValues.SetValue(i * perBand + v, band.GetOutputParamsValues().GetValue(v));
        for (int s = 0; s < stringsPerBand && s < band.GetOutputStrings().GetCount(); ++s)
            m_outputStrings.SetValue(i * stringsPerBand + s, band.GetOutputStrings().GetValue(s));
    }
}

CMultibandSplitter::~CMultibandSplitter() = default;

// Lays out the parameters as "Bands" at index 0, followed for each band by its switches, the
// filter's own parameters, a crossover frequency and an order. The index helpers decide the
// places, and the processing code reads values with the same helpers, so the two sides must stay
// in step.
void CMultibandSplitter::BuildDescriptions(const SMultibandLayout& layout) {
    const IFilter& band0 = *m_bandFilters[0];
    const auto& bandInputs = band0.GetInputParamsInfo();
    const float bands = static_cast<float>(m_maxBands);
    auto& inputs = m_inputParamsInfo.GetItems();
    inputs.SetSize(1 + m_maxBands * (m_bandParams + kSplitterParamsPerBand), false);
    // The layout's default is clamped to 1 through the band maximum: with four bands, a default of
    // 6 becomes 4.
    inputs.data[0] = CParamInfo(kParamTypeInteger, 1.0f, bands,
                                DataModel::Objects::ClampToRange(layout.defaultBands, 1.0f, bands), "Bands", "", "");
    const float orders = static_cast<float>(m_maxOrder);
    const float defaultOrder = DataModel::Objects::ClampToRange(layout.defaultOrder, 1.0f, orders);
    for (int i = 0; i < m_maxBands; ++i) {
        inputs.data[BandParamIndex(i, kBypass)] = BandSwitch(i, "Bypass");
        inputs.data[BandParamIndex(i, kMute)] = BandSwitch(i, "Mute");
        inputs.data[BandParamIndex(i, kSolo)] = BandSwitch(i, "Solo");
        for (int p = 0; p < m_bandParams; ++p) {
            // The description is copied whole from band 0 and then only renamed, so range, default
            // and text conversion stay those of the filter.
            CParamInfo& info = inputs.data[BandParamIndex(i, kFirstFilterParam + p)];
            info = CParamInfo(*bandInputs.GetAt(p));
            info.StoreName(BandName(i, bandInputs.GetAt(p)->GetName()).c_str());
        }
        // A table given by the layout needs one entry per band, the last band included, although
        // that band has no crossover above it. An entry of 5 Hz would be raised to 20 Hz.
        const float crossover = layout.defaultCrossovers != nullptr ? layout.defaultCrossovers[i] : kDefaultCrossover;
        inputs.data[CrossoverFrequencyIndex(i)] = CParamInfo(
            kParamTypeFloat, kLowestCrossover, kHighestCrossover,
            DataModel::Objects::ClampToRange(crossover, kLowestCrossover, kHighestCrossover),
            BandName(i, "Crossover").c_str(), "Hz", "", new DataModel::Objects::CParamValueToText("%.0f", "{value}"));
        inputs.data[CrossoverOrderIndex(i)] =
            CParamInfo(kParamTypeInteger, 1.0f, orders, defaultOrder, BandName(i, "Order").c_str(), "", "");
    }
    // Kept ready in parameter order so that a reset in SetSamplingRate can pass them straight to
    // UpdateParams.
    m_defaults.SetCount(inputs.size);
    for (int p = 0; p < inputs.size; ++p)
        m_defaults.SetValue(p, inputs.data[p].GetDefault());

    const auto& bandOutputs = band0.GetOutputParamsInfo();
    const int perBand = bandOutputs.GetCount();
    // Output descriptions are stored band by band: value v of band i sits at i * perBand + v.
    // UpdateOutputs and the copy constructor write the values with the same formula.
    auto& outputs = m_outputParamsInfo.GetItems();
    outputs.SetSize(perBand * m_maxBands, false);
    const auto& bandStrings = band0.GetOutputStringsInfo();
    const int stringsPerBand = bandStrings.GetCount();
    auto& strings = m_outputStringsInfo.GetItems();
    strings.SetSize(stringsPerBand * m_maxBands, false);
    for (int i = 0; i < m_maxBands; ++i) {
        for (int v = 0; v < perBand; ++v) {
            CParamInfo& info = outputs.data[i * perBand + v];
            info = CParamInfo(*bandOutputs.GetAt(v));
            info.StoreName(BandName(i, bandOutputs.GetAt(v)->GetName()).c_str());
        }
        for (int s = 0; s < stringsPerBand; ++s) {
            DataModel::Objects::CStringInfo& info = strings.data[i * stringsPerBand + s];
            info = DataModel::Objects::CStringInfo(*bandStrings.GetAt(s));
            info.SetName(BandName(i, bandStrings.GetAt(s)->GetName()).c_str());
        }
    }
    m_outputValues.SetCount(perBand * m_maxBands);
}

// The remainder and the band input have one stream per input channel, the band output one per
// output channel.
void CMultibandSplitter::SizeWorkObjects() {
    m_remainder.GetItems().SetSize(m_inputs, false);
    m_bandStreams.GetItems().SetSize(m_inputs, false);
    m_bandOutputs.GetItems().SetSize(m_outputs, false);
    // Split uses the cursors per input and Sum and ApplyMute per output, so the arrays take the
    // larger count.
    const std::size_t cursors = static_cast<std::size_t>(std::max(m_inputs, m_outputs));
    m_cursorA.assign(cursors, nullptr);
    m_cursorB.assign(cursors, nullptr);
    m_cursorStrides.assign(cursors, 1);
}

// The loops index these streams directly by sample number, without a stride, unlike the caller's
// outputs.
void CMultibandSplitter::SizeWorkStreams(int samplesCount) {
    // Sizes already held allocate nothing; 0 releases the buffers.
    for (CDynamicAudioStreams* streams : {&m_remainder, &m_bandStreams, &m_bandOutputs})
        for (int k = 0; k < streams->GetCount(); ++k)
            streams->GetItems().data[k].GetSamples().SetSize(samplesCount, samplesCount == 0);
}

// Creates one slot per possible crossover and one response per possible band: a bank for 4 bands
// gives 3 slots and 4 responses. The links between them are fixed here as far as they can be;
// RebuildResponses later sets the ones that depend on the active band count.
void CMultibandSplitter::BuildResponseSet() {
    const std::size_t slots = static_cast<std::size_t>(std::max(m_bankBands - 1, 0));
    // These vectors get their final size before any link is made. Resizing one later could move
    // its elements and leave the stored pointers dangling.
    m_lowPassGains.resize(slots);
    m_lowSides.resize(slots);
    m_highSides.resize(slots);
    m_bandResponses.resize(slots + 1);
    for (std::size_t k = 0; k < slots; ++k) {
        // Room for every section a crossover can have, so that rebuilding allocates nothing.
        m_lowPassGains[k].GetSections().SetSize(m_maxOrder / 2, false);
        m_lowPassGains[k].GetSections().SetSize(0, false);
        m_lowPassGains[k].SetUseOddStage(true); // the empty response: 0 at every frequency
        m_lowSides[k].SetCount(2);
        // The low side takes the same low-pass gain twice, for two equal low-passes in a row. A
        // gain of 0.7 then counts as 0.49.
        m_lowSides[k].SetFunction(0, &m_lowPassGains[k]);
        m_lowSides[k].SetFunction(1, &m_lowPassGains[k]);
        m_highSides[k].SetCount(2);
        m_highSides[k].SetFunction(0, &m_lowPassGains[k]);
    }
    for (CProduct& response : m_bandResponses) {
        response.SetCount(2);
        response.SetFunction(0, &GetConstantOne());
    }
}

// Reads the coefficients of bank 0 only, because the channels' banks are given equal ones. Active
// crossovers get their real low-pass gain and the others the empty response; then each active band
// is linked to the sides that bound it.
void CMultibandSplitter::RebuildResponses() {
    const Algorithm::CCrossoverBank* bank = m_banks.empty() ? nullptr : m_banks[0].get();
    // An unset rate gives 0 instead of a division by zero.
    const double invRate = m_samplingRate > 0.0 ? 1.0 / m_samplingRate : 0.0;
    // n bands have n - 1 crossovers between them.
    const int active = m_bandsCount - 1;
    const int slots = static_cast<int>(m_lowPassGains.size());
    for (int k = 0; k < slots; ++k) {
        Algorithm::CFilterCascadeGainResponse& gain = m_lowPassGains[static_cast<std::size_t>(k)];
        Algorithm::CFilterCascadeGainResponse::CSections& sections = gain.GetSections();
        CDifference& high = m_highSides[static_cast<std::size_t>(k)];
        // Without input channels there is no bank to read, and slots past the active crossovers or
        // the bank's capacity fall through to the empty response.
        if (bank != nullptr && k < active && k < bank->GetCrossoversCapacity()) {
            const Algorithm::TButterworthFilter<float>& lowPass = bank->GetCrossover(k).GetLowPass1();
            // Stays within the room reserved in BuildResponseSet as long as the order does not
            // exceed the maximum.
            sections.SetSize(lowPass.GetSectionsCount(), false);
            for (int s = 0; s < sections.size; ++s) {
                const Algorithm::SCascadeSection& section = lowPass.GetSection(s);
                sections.data[s].SetCoefficients({section.b0, section.b1, section.b2, section.fb1, section.fb2});
                sections.data[s].SetInvSampleRate(invRate);
            }
            const Algorithm::SCascadeFirstOrder& first = lowPass.GetFirstOrder();
            gain.SetUseOddStage(lowPass.IsOdd());
            gain.GetOddFilter().SetCoefficients({first.b0, first.b1, first.fb});
            gain.GetOddFilter().SetInvSampleRate(invRate);
            // The high side is one minus the low side, matching Split, where the remainder is what
            // the low part leaves: 0.49 below gives 0.51 above.
            high.SetFunction(0, &GetConstantOne());
            high.SetFunction(1, &m_lowSides[static_cast<std::size_t>(k)]);
        } else {
            // No sections and a cleared odd stage make the gain 0. The high side is linked to that
            // gain instead of to the constant one, which would otherwise show an unused crossover
            // as passing everything.
            sections.SetSize(0, false);
            gain.SetUseOddStage(true);
            gain.GetOddFilter().SetCoefficients({});
            gain.GetOddFilter().SetInvSampleRate(invRate);
            high.SetFunction(0, &gain);
            high.SetFunction(1, nullptr);
        }
    }
    const int n = m_bandsCount;
    auto set = [this](int band, const Math::IFunction* first, const Math::IFunction* second) {
        CProduct& response = m_bandResponses[static_cast<std::size_t>(band)];
        response.SetFunction(0, first);
        response.SetFunction(1, second);
    };
    // A single band has no crossover and passes the whole spectrum.
    if (n <= 1) {
        set(0, &GetConstantOne(), nullptr);
        return;
    }
    set(0, &m_lowSides[0], nullptr);
    // Inner bands lie between two crossovers and combine the high side of the lower with the low
    // side of the upper. With n = 3, band 0 takes low 0, band 1 high 0 and low 1, and band 2 high
    // 1.
    for (int j = 1; j < n - 1; ++j)
        set(j, &m_highSides[static_cast<std::size_t>(j - 1)], &m_lowSides[static_cast<std::size_t>(j)]);
    set(n - 1, &m_highSides[static_cast<std::size_t>(n - 2)], nullptr);
}

// Band 0 answers here for the whole splitter, as it does for the process information and the
// output synchronization.
const DataModel::Objects::IConstProductInfo& CMultibandSplitter::GetProductInfo() const {
    return GetBandFilter(0).GetProductInfo();
}

const IProcessInfo& CMultibandSplitter::GetProcessInfo() const { return GetBandFilter(0).GetProcessInfo(); }

IOutputDataSync* CMultibandSplitter::GetOutputDataSync() { return GetBandFilter(0).GetOutputDataSync(); }

// The bands run side by side, so the longest tail counts and not the sum: tails of 100 and 400
// give 400. Inactive bands are included, which keeps the result independent of the "Bands" value.
int CMultibandSplitter::GetTailSize() const {
    int tail = 0;
    for (int i = 0; i < m_maxBands; ++i)
        tail = std::max(tail, GetBandFilter(i).GetTailSize());
    return tail;
}

// Takes the largest latency over all band filters, inactive ones included, as GetTailSize does.
int CMultibandSplitter::GetLatency() const {
    int latency = 0;
    for (int i = 0; i < m_maxBands; ++i)
        latency = std::max(latency, GetBandFilter(i).GetLatency());
    return latency;
}

// The splitter reports no dirty flags of its own for curves, and no surfaces or legacy presets
// either; shared empty objects stand in for them.
Containers::IVector<Core::IDirty>& CMultibandSplitter::GetOutputCurvesDirtyFlags() { return GetEmptyDirtyFlags(); }

const Containers::IConstValueVector<const Math::IBinaryFunction&>& CMultibandSplitter::GetOutputSurfaces() const {
    return GetEmptySurfaces();
}

Containers::IVector<Core::IDirty>& CMultibandSplitter::GetOutputSurfacesDirtyFlags() { return GetEmptyDirtyFlags(); }

const ILegacyPresets& CMultibandSplitter::GetLegacyPresets() const { return GetEmptyLegacyPresets(); }

// The curve list is sized to match the descriptions, so that both can be indexed alike. The curves
// themselves are not set here.
void CMultibandSplitter::SetOutputCurves(const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& info) {
    m_outputCurvesInfo.CopyFrom(info);
    m_curves.SetCount(info.GetCount());
}

// The flag is handed by reference to every band filter and read only after the last of them, so a
// filter's change to it decides whether the defaults are applied.
void CMultibandSplitter::SetSamplingRate(double samplingRate, bool& resetParams) {
    m_samplingRate = samplingRate;
    // Until the next block with input, empty blocks take the short path in ProcessEmptyInput.
    m_sound = 0;
    // Converts Hz to radians per sample: at 48000 Hz, 1000 Hz becomes about 0.131. It must be set
    // before the reset below, because UpdateParams turns the crossover frequencies into angles
    // with it.
    m_angleScale = samplingRate > 0.0 ? static_cast<float>(2.0 * std::numbers::pi / samplingRate) : 0.0f;
    for (int i = 0; i < m_maxBands; ++i)
        GetBandFilter(i).SetSamplingRate(samplingRate, resetParams);
    for (CFilterBypassManager& bypass : m_bypass) {
        bypass.SetSamplingRate(samplingRate);
        bypass.SetFadeTime(kFadeMilliseconds);
    }
    for (CCrossFader& mute : m_mute) {
        mute.SetSamplingRate(samplingRate);
        mute.UpdateFadeStep();
    }
    if (resetParams)
        UpdateParams(m_defaults);
}

// Processing may resume afterwards, since the next block sizes the work streams again.
void CMultibandSplitter::FreeResources() {
    SizeWorkStreams(0);
    for (int i = 0; i < m_maxBands; ++i)
        GetBandFilter(i).FreeResources();
}

// Clamping to the parameter's own range keeps the value at 1 or above, so adding 0.5 before
// truncating rounds to the nearest order: 2.6 becomes 3.1 and then 3.
int CMultibandSplitter::CrossoverOrder(const Containers::IConstValueVector<float>& values, int crossover) const {
    const int index = CrossoverOrderIndex(crossover);
    const float order = DataModel::Objects::ClampToRange(values.GetValue(index), *m_inputParamsInfo.GetAt(index));
    return Core::TruncateToInt(order + 0.5f);
}

// A vector that is too short is ignored as a whole, so filters and crossovers never end up with
// half of an update.
void CMultibandSplitter::UpdateParams(const Containers::IConstValueVector<float>& values) {
    if (values.GetCount() < m_inputParamsInfo.GetCount())
        return;
    // One view slides over the values; each filter sees just its own slice, starting at index 0.
    CConstParamsValuesDeMux bandValues(values);
    for (int i = 0; i < m_maxBands; ++i) {
        bandValues.SetRange(BandParamIndex(i, kFirstFilterParam), m_bandParams);
        GetBandFilter(i).UpdateParams(bandValues);
    }
    ApplySplitterParams(values);
}

// Applies all that belongs to the splitter itself: switches, band count and crossovers. It also
// runs at the start of a block that has variations, so that the block begins from their exact
// values.
void CMultibandSplitter::ApplySplitterParams(const Containers::IConstValueVector<float>& values) {
    // Solo acts across bands, so it has to be known before any band is decided.
    bool soloAny = false;
    for (int i = 0; i < m_maxBands; ++i)
        soloAny = soloAny || On(values.GetValue(BandParamIndex(i, kSolo)));
    for (int i = 0; i < m_maxBands; ++i) {
        // Mute wins over solo. With solo on band 1 alone, every other band is silenced; with mute
        // on band 1 as well, band 1 is silent too.
        const bool silenced = On(values.GetValue(BandParamIndex(i, kMute))) ||
                              (soloAny && !On(values.GetValue(BandParamIndex(i, kSolo))));
        // A silenced band is bypassed as well as muted.
        m_bypass[static_cast<std::size_t>(i)].SetBypass(On(values.GetValue(BandParamIndex(i, kBypass))) || silenced);
        m_mute[static_cast<std::size_t>(i)].SetActive(silenced);
    }
    // Angles are set for every possible crossover, while the loop over the banks uses those of the
    // active ones.
    for (int k = 0; k < m_maxBands - 1; ++k)
        m_ramp[0][static_cast<std::size_t>(k)] = values.GetValue(CrossoverFrequencyIndex(k)) * m_angleScale;
    const float bands = DataModel::Objects::ClampToRange(values.GetValue(0), 1.0f, static_cast<float>(m_maxBands));
    m_bandsCount = Core::TruncateToInt(bands);
    // Every channel's bank gets the same settings; RebuildResponses and the copying in Split rely
    // on that.
    for (const auto& bank : m_banks) {
        bank->SetCrossoversCount(m_bandsCount - 1);
        bank->SetAllPassesCount(m_bandsCount - 2);
        for (int k = 0; k < m_bandsCount - 1; ++k) {
            const int order = CrossoverOrder(values, k);
            Algorithm::CCrossoverFilters& crossover = bank->GetCrossover(k);
            crossover.SetOrder(order);
            crossover.SetCrossover(m_ramp[0][static_cast<std::size_t>(k)]);
            // Crossover 0 has no band below it to correct. With four bands, crossovers 1 and 2 are
            // matched by all-passes 0 and 1.
            if (k > 0) {
                // All-pass k - 1 compensates crossover k.
                Algorithm::TButterworthFilter<float>& allPass = bank->GetAllPass(k - 1);
                allPass.SetOrder(order);
                allPass.CopyCoefficients(crossover.GetAllPass());
            }
        }
    }
    m_responsesDirty = true;
}

// Only the first three entries are checked because no more are used for the crossovers. One
// missing or short entry rejects the whole set, so later code can index an accepted one without
// checks. An accepted set may still be empty.
const IParamsVariations* CMultibandSplitter::UsableVariations(const IParamsVariations* variations) const {
    if (variations == nullptr)
        return nullptr;
    const int terms = std::min(variations->GetCount(), kMaxTerms);
    for (int e = 0; e < terms; ++e) {
        const Containers::IConstValueVector<float>* entry = variations->Get(e);
        if (entry == nullptr || entry->GetCount() < m_inputParamsInfo.GetCount())
            return nullptr;
    }
    return variations;
}

// Tests the buffers as well as the stream count, since Sum writes through raw pointers.
bool CMultibandSplitter::CanWrite(Containers::IVector<IAudioStream>* streams, int count) {
    if (CountStreams(streams) < count)
        return false;
    for (int k = 0; k < count; ++k)
        if (IAudioStream* stream = streams->GetAt(k); stream == nullptr || stream->GetBuffer() == nullptr)
            return false;
    return true;
}

void CMultibandSplitter::Process(const CProcessData& data) {
    if (!m_usable || CountStreams(data.inputs) < m_inputs || !CanWrite(data.outputs, m_outputs)) {
        SilenceOutputs(data.outputs);
        return;
    }
    // The crossovers now hold signal, so a following empty block must let them ring out.
    m_sound = 1;
    const int n = std::max(data.samplesCount, 0);
    SizeWorkStreams(n);
    // The whole input is copied before any output is written, which lets inputs and outputs share
    // buffers. From here on the work happens in the remainder.
    CopyStreams(*data.inputs, m_remainder, n);
    const IParamsVariations* variations = UsableVariations(data.paramsVariations);
    // Entry 0 holds the values at the start of the block.
    if (variations != nullptr && variations->GetCount() > 0)
        ApplySplitterParams(*variations->Get(0));
    RunBands(*data.outputs, n, variations, false);
}

// Runs the tail after the input has ended and returns whether there is still sound. Variations are
// applied first, so parameters keep moving even in blocks that end up silent.
bool CMultibandSplitter::ProcessEmptyInput(const CProcessData& data) {
    const IParamsVariations* variations = UsableVariations(data.paramsVariations);
    if (variations != nullptr && variations->GetCount() > 0)
        ApplySplitterParams(*variations->Get(0));
    const int n = std::max(data.samplesCount, 0);
    if (!m_usable) {
        SilenceOutputs(data.outputs);
        return false;
    }
    if (m_sound == 0) {
        // Nothing rings in the crossovers: the band filters take their own empty-input paths
        // (their tails are meters and envelopes), and the block is silent.
        for (int j = 0; j < m_bandsCount; ++j) {
            CProcessData band;
            // The filters may write to the caller's streams here; the silencing after the loop
            // clears whatever they leave.
            band.outputs = data.outputs;
            band.samplesCount = data.samplesCount;
            band.paramsVariations = PrepareBandVariations(j, variations);
            m_bypass[static_cast<std::size_t>(j)].ProcessEmptyInput(GetBandFilter(j), band);
        }
        SilenceOutputs(data.outputs);
        return false;
    }
    if (!CanWrite(data.outputs, m_outputs)) {
        SilenceOutputs(data.outputs);
        return false;
    }
    SizeWorkStreams(n);
    // The crossovers are fed zeros so that their states decay naturally.
    const CEmptyStreams silence(m_inputs, n);
    CopyStreams(silence, m_remainder, n);
    const bool sound = RunBands(*data.outputs, n, variations, true);
    // Once a block reports no sound, the next empty one skips the crossovers.
    m_sound = sound ? 1 : 0;
    return sound;
}

// Goes through the active bands from low to high. Split for band j needs the remainder left by
// band j - 1, and Sum needs the bands below already in the output. Muted bands take part too,
// because the bands above them depend on their split.
bool CMultibandSplitter::RunBands(Containers::IVector<IAudioStream>& outputs, int samplesCount,
                                  const IParamsVariations* variations, bool emptyInput) {
    bool sound = false;
    for (int j = 0; j < m_bandsCount; ++j) {
        Split(j, samplesCount, variations);
        CProcessData band;
        band.inputs = &m_bandStreams;
        band.outputs = &m_bandOutputs;
        band.samplesCount = samplesCount;
        band.paramsVariations = PrepareBandVariations(j, variations);
        CFilterBypassManager& bypass = m_bypass[static_cast<std::size_t>(j)];
        // With the input gone and this band's crossover output silent, the filter can take its own
        // empty-input path. As long as the crossovers still ring, it processes their output
        // normally.
        if (emptyInput && AreStreamsSilent(m_bandStreams)) {
            band.inputs = nullptr;
            // The call stands before `|| sound` on purpose: the other way round, one sounding band
            // would stop the remaining filters from being run.
            sound = bypass.ProcessEmptyInput(GetBandFilter(j), band) || sound;
        } else {
            bypass.Process(GetBandFilter(j), band);
            sound = true;
        }
        ApplyMute(j, samplesCount);
        Sum(j, outputs, samplesCount, variations);
    }
    return sound;
}

// Cuts the band filter's slice out of every variation. The result lives in one shared member and
// is overwritten by the next band, so a filter must be done with it by then.
const IParamsVariations* CMultibandSplitter::PrepareBandVariations(int band, const IParamsVariations* variations) {
    if (variations == nullptr)
        return nullptr;
    m_bandVariations.SetFrom(*variations, BandParamIndex(band, kFirstFilterParam), m_bandParams);
    // Dropping zero entries at the end spares the filter a ramp that does not move.
    m_bandVariations.TrimZeroVariations();
    return &m_bandVariations;
}

// Loads the angle, its increment per sample and the increment's increment, and returns how many of
// them matter; 1 means no ramp. Split and Sum each call it, because AdvanceRamp overwrites the
// terms while a block runs.
int CMultibandSplitter::StartRamp(int crossover, const IParamsVariations* variations) {
    if (variations == nullptr)
        return 1;
    const int terms = std::min(variations->GetCount(), kMaxTerms);
    const int index = CrossoverFrequencyIndex(crossover);
    const std::size_t k = static_cast<std::size_t>(crossover);
    for (int e = 0; e < terms; ++e)
        m_ramp[e][k] = variations->Get(e)->GetValue(index) * m_angleScale;
    int inUse = terms;
    // Only trailing zeros are dropped. Increments of 0 and 0.001 keep all three terms, since the
    // second one makes the first grow.
    while (inUse > 1 && m_ramp[inUse - 1][k] == 0.0f)
        --inUse;
    return std::max(inUse, 1);
}

// The highest pair is added first, so a step already includes the newest increment: 10, 2, 1
// becomes 13, 3, 1 and then 17, 4, 1. With one term nothing moves.
void CMultibandSplitter::AdvanceRamp(int crossover, int terms) {
    const std::size_t k = static_cast<std::size_t>(crossover);
    for (int e = terms - 2; e >= 0; --e)
        m_ramp[e][k] += m_ramp[e + 1][k];
}

void CMultibandSplitter::Split(int band, int samplesCount, const IParamsVariations* variations) {
    // The highest active band has no crossover above it and takes what is left.
    if (band == m_bandsCount - 1) {
        CopyStreams(m_remainder, m_bandStreams, samplesCount);
        return;
    }
    const int terms = StartRamp(band, variations);
    for (int k = 0; k < m_inputs; ++k) {
        m_cursorA[static_cast<std::size_t>(k)] = m_remainder.GetItems().data[k].GetBuffer();
        m_cursorB[static_cast<std::size_t>(k)] = m_bandStreams.GetItems().data[k].GetBuffer();
    }
    Algorithm::CCrossoverFilters& leading = m_banks[0]->GetCrossover(band);
    // Every channel of sample t is split before the ramp moves on, so all channels run on the
    // same coefficients at every sample.
    for (int t = 0; t < samplesCount; ++t) {
        for (int k = 0; k < m_inputs; ++k) {
            Algorithm::CCrossoverFilters& crossover = m_banks[static_cast<std::size_t>(k)]->GetCrossover(band);
            float& remainder = m_cursorA[static_cast<std::size_t>(k)][t];
            // Kept aside because both filters need the input sample and the remainder is
            // overwritten in place.
            const float x = remainder;
            const float low = crossover.ProcessLow(x);
            m_cursorB[static_cast<std::size_t>(k)][t] = low;
            // Low part and new remainder add up to the all-pass of the input, so the split changes
            // phase but not level. Flushing very small values keeps slow subnormal arithmetic out
            // of the next bands.
            remainder = Algorithm::FlushSubnormal(crossover.GetAllPass().Process(x) - low);
        }
        if (terms > 1) {
            AdvanceRamp(band, terms);
            // The ramp moves with every sample, but the filters are redesigned after every second
            // one, which halves that cost. After t = 1 the ramp has moved twice, so the new
            // coefficients fit sample 2.
            if ((t & 1) != 0) {
                // Designed once, on bank 0, then copied to the other channels.
                leading.SetCrossover(m_ramp[0][static_cast<std::size_t>(band)]);
                for (int k = 1; k < m_inputs; ++k)
                    m_banks[static_cast<std::size_t>(k)]->GetCrossover(band).CopyCoefficients(leading);
            }
        }
    }
}

// Position 0 is fully heard and 1 fully muted. From 0 with a step of 0.25 the gains are 1, 0.75,
// 0.5, 0.25 and then 0.
void CMultibandSplitter::ApplyMute(int band, int samplesCount) {
    CCrossFader& mute = m_mute[static_cast<std::size_t>(band)];
    if (mute.fading) {
        for (int k = 0; k < m_outputs; ++k)
            m_cursorB[static_cast<std::size_t>(k)] = m_bandOutputs.GetItems().data[k].GetBuffer();
        float position = mute.position;
        for (int t = 0; t < samplesCount; ++t) {
            const float gain = 1.0f - position;
            for (int k = 0; k < m_outputs; ++k)
                m_cursorB[static_cast<std::size_t>(k)][t] *= gain;
            // Clamping lets the fade finish inside a block and hold its end value for the
            // remaining samples.
            position = std::clamp(position + mute.step, 0.0f, 1.0f);
        }
        mute.position = position;
        // Reaching either end stops the fade; later blocks are then zeroed if the mute is active
        // or left untouched if not.
        mute.fading = position > 0.0f && position < 1.0f;
    } else if (mute.active) {
        ZeroStreams(m_bandOutputs);
    }
}

void CMultibandSplitter::Sum(int band, Containers::IVector<IAudioStream>& outputs, int samplesCount,
                             const IParamsVariations* variations) {
    // The first band overwrites the output, so its earlier content does not matter; the later
    // bands add to it.
    if (band == 0) {
        CopyStreams(m_bandOutputs, outputs, samplesCount);
        return;
    }
    // The all-pass of crossover `band` keeps the bands summed so far in phase with this one; the
    // last band needs none.
    const int allPass = band - 1;
    const bool compensate = allPass < m_bandsCount - 2;
    // The ramp of crossover band - 1 moves its own compensating all-pass (all-pass band - 2), one
    // band after that crossover split.
    const int ramped = band - 1;
    const int terms = StartRamp(ramped, variations);
    for (int k = 0; k < m_outputs; ++k) {
        IAudioStream& output = *outputs.GetAt(k);
        m_cursorA[static_cast<std::size_t>(k)] = output.GetBuffer();
        m_cursorStrides[static_cast<std::size_t>(k)] = output.GetStride();
        m_cursorB[static_cast<std::size_t>(k)] = m_bandOutputs.GetItems().data[k].GetBuffer();
    }
    for (int t = 0; t < samplesCount; ++t) {
        for (int k = 0; k < m_outputs; ++k) {
            const std::size_t c = static_cast<std::size_t>(k);
            // The caller's outputs may be interleaved, hence the stride; the offset is widened
            // first so that it cannot overflow an int.
            float& out = m_cursorA[c][static_cast<std::ptrdiff_t>(t) * m_cursorStrides[c]];
            // With three bands, bands 1 and 2 both went through crossover 1 but band 0 did not.
            // Its sum therefore passes all-pass 0 before band 1 is added, while adding band 2
            // needs no correction.
            const float summed = compensate ? m_banks[c]->GetAllPass(allPass).Process(out) : out;
            out = Algorithm::FlushSubnormal(summed + m_cursorB[c][t]);
        }
        if (terms > 1) {
            AdvanceRamp(ramped, terms);
            if ((t & 1) != 0 && ramped > 0) {
                Algorithm::TButterworthFilter<float>& leading = m_banks[0]->GetAllPass(ramped - 1);
                leading.SetAllPass(m_ramp[0][static_cast<std::size_t>(ramped)]);
                for (int k = 1; k < m_outputs; ++k)
                    m_banks[static_cast<std::size_t>(k)]->GetAllPass(ramped - 1).CopyCoefficients(leading);
            }
        }
    }
}

// The responses are rebuilt only after a parameter change, while the filters' values and strings
// are fetched on every call, for inactive bands too.
void CMultibandSplitter::UpdateOutputs() {
    if (m_responsesDirty) {
        RebuildResponses();
        m_responsesDirty = false;
    }
    const int perBand = m_outputValues.GetCount() / m_maxBands;
    const int stringsPerBand = m_outputStrings.GetCount() / m_maxBands;
    for (int i = 0; i < m_maxBands; ++i) {
        IFilter& band = GetBandFilter(i);
        band.UpdateOutputs();
        const auto& values = band.GetOutputParamsValues();
        // The second bound guards against a filter that delivers fewer values than band 0
        // described; the places it leaves keep their former values.
        for (int v = 0; v < perBand && v < values.GetCount(); ++v)
            m_outputValues.SetValue(i * perBand + v, values.GetValue(v));
        const auto& strings = band.GetOutputStrings();
        for (int s = 0; s < stringsPerBand && s < strings.GetCount(); ++s)
            m_outputStrings.SetValue(i * stringsPerBand + s, strings.GetValue(s));
    }
}

} // namespace Orvik::Audio::DSP
