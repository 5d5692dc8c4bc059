// The parametric equaliser's mono core: pre gain, a low shelf or cut, five peaking bands, a high
// shelf or cut, optional non-linear stages behind each section, post gain, output limiter and a
// clip meter; the sections can run at twice the sample rate.
#pragma once

#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/DynamicAudioStream.h"
#include "Orvik/Audio/DSP/FilterBypassManager.h"
#include "Orvik/Audio/DSP/Filters/BrickwallLimiter.h"
#include "Orvik/Audio/DSP/Filters/FastCompressor.h"
#include "Orvik/Audio/DSP/Filters/Gain.h"
#include "Orvik/Audio/DSP/Filters/HighPassFilter.h"
#include "Orvik/Audio/DSP/Filters/HighShelfFilter.h"
#include "Orvik/Audio/DSP/Filters/LowPassFilter.h"
#include "Orvik/Audio/DSP/Filters/LowShelfFilter.h"
#include "Orvik/Audio/DSP/Filters/PeakFilter.h"
#include "Orvik/Audio/DSP/Filters/PeakMeter.h"
#include "Orvik/Audio/DSP/LegacyPresets.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "Orvik/Containers/PointersValueVector.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/Core/DynamicVector.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/Math/FunctionsAggregate.h"
#include "PluginsFilters/HalfBandFilter.h"

#include <memory>

namespace PluginsFilters {

// Parameter indices of the mono core.
enum EBrevaneParam {
    kBrevaneLimiter = 0,
    kBrevaneOversample = 1,
    kBrevaneNonLinear = 2,
    kBrevaneCompDist = 3,
    kBrevaneClipReset = 4,
    kBrevanePre = 5,
    kBrevaneLowActive = 6,
    kBrevaneLowFreq = 7,
    kBrevaneLowGain = 8,
    kBrevaneLowCut = 9,
    kBrevaneHighActive = 10,
    kBrevaneHighFreq = 11,
    kBrevaneHighGain = 12,
    kBrevaneHighCut = 13,
    kBrevaneBand1Active = 14, // band b (0 .. 4): active 14 + 4b, frequency, bandwidth, gain after it
    kBrevanePost = 34,
    kBrevaneParamsCount = 35,
};

class CBrevane : public Orvik::Audio::DSP::CBaseCoreDSPFilter {
public:
    static constexpr int kSectionsCount = 16;
    static constexpr int kBandsCount = 5;
    static constexpr int kCompressorsCount = 7;
    static constexpr int kCurvesCount = 9;
    static constexpr int kOutputValuesCount = 3;

    // One section: its filter (a member of the core) and its bypass manager (owned by the core).
    struct FilterChainItem {
        Orvik::Audio::DSP::IFilter* filter = nullptr;
        Orvik::Audio::DSP::CFilterBypassManagerBase* bypass = nullptr;
    };

    // A first core: every sub-filter at its defaults, oversampling off.
    CBrevane();
    CBrevane(const CBrevane& other);
    CBrevane& operator=(const CBrevane&) = delete;
    ~CBrevane() override;

    Orvik::Audio::DSP::IFilter* Clone() const override { return new CBrevane(*this); }
    const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    void FreeResources() override;
    // A vector of other than 35 values changes nothing.
    void UpdateParams(const Orvik::Containers::IConstValueVector<float>& values) override;
    const Orvik::Audio::DSP::IProcessInfo& GetProcessInfo() const override;
    // The limiter's and the meter's tails only: the sections' ringing is not counted.
    int GetTailSize() const override;
    void UpdateOutputs() override;
    const Orvik::Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return m_outputValues; }
    const Orvik::Containers::IConstValueVector<const Orvik::Math::IFunction&>& GetOutputCurves() const override {
        return m_curves;
    }
    Orvik::Containers::IVector<Orvik::Core::IDirty>& GetOutputCurvesDirtyFlags() override { return m_dirtyFlags; }
    const Orvik::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override { return *m_presets; }

    bool IsOversampling() const { return m_oversampling; }
    float GetFadeStep() const { return m_fadeStep; }
    float GetFadeGain() const { return m_fadeGain; }
    const FilterChainItem& GetSection(int index) const { return m_sections.data[index]; }
    const Orvik::Audio::DSP::CFilterBypassManagerBase& GetLimiterBypass() const { return m_limiterBypass; }
    const Orvik::Audio::DSP::Filters::CPeakMeter& GetMeter() const { return m_meter; }

protected:
    void SkipSamples(int samplesCount) override;
    void OnSamplingRateChanged(bool& resetParams) override;
    void ProcessAudio(const Orvik::Containers::IConstVector<Orvik::Audio::DSP::IAudioStream>& inputs,
                      Orvik::Containers::IVector<Orvik::Audio::DSP::IAudioStream>& outputs, int samplesCount,
                      const Orvik::Audio::DSP::IParamsVariations* paramsVariations) override;

private:
    using CDirtyFlags = Orvik::CoreUtilities::TDynamicCollection<Orvik::Core::CDirty, Orvik::Core::IDirty>;
    using CCurves = Orvik::Containers::TPointersValueVector<Orvik::Math::IFunction>;

    static constexpr int kMeterClipReset = 5;

    void ConstructionTail();
    // The rates of every sub-filter and bypass manager; the sections and the meter return to their
    // own defaults when `resetSubFilters` is set.
    void SetRates(bool& resetParams, bool resetSubFilters);
    void SwitchUpdate(const Orvik::Containers::IConstValueVector<float>& values, bool ramped);
    // Takes the oversampling mode without a fade and gives the sections their new rate.
    void SwitchOversamplingAtOnce(bool oversampling, bool inBlock);
    // The values of section `section` taken from `values` (variation `variation` of a block, or the
    // parameters as variation 0) into `out`, sized to the section filter's parameter count.
    void SectionValues(int section, const Orvik::Containers::IConstValueVector<float>& values, int variation,
                       Orvik::Audio::DSP::CDynamicParamsValues& out) const;
    bool SectionActive(int section, const Orvik::Containers::IConstValueVector<float>& values) const;
    // Scratch variations holding parameter `param` of every variation.
    void FillScratchWith(int param, const Orvik::Audio::DSP::IParamsVariations& variations, int n);
    void ApplyFade(Orvik::Audio::DSP::IAudioStream& stream, int samplesCount);
    void WireCurves();
    void BuildPresets();

    Orvik::Core::TDynamicVector<FilterChainItem> m_sections;
    Orvik::Audio::DSP::Filters::CLowShelfFilter m_lowShelf;
    Orvik::Audio::DSP::Filters::CHighPassFilter m_lowCut;
    Orvik::Audio::DSP::Filters::CHighShelfFilter m_highShelf;
    Orvik::Audio::DSP::Filters::CLowPassFilter m_highCut;
    Orvik::Core::TDynamicVector<Orvik::Audio::DSP::Filters::CPeakFilter> m_bands;
    Orvik::Core::TDynamicVector<Orvik::Audio::DSP::Filters::CFastCompressor> m_compressors;
    Orvik::Audio::DSP::Filters::CGain m_preGain;
    Orvik::Audio::DSP::Filters::CGain m_postGain;
    Orvik::Audio::DSP::Filters::CBrickwallLimiter m_limiter;
    Orvik::Audio::DSP::CFilterBypassManager m_limiterBypass;
    Orvik::Audio::DSP::Filters::CPeakMeter m_meter;
    Orvik::Audio::DSP::CDynamicParamsVariations m_scratch;
    // Reused value vectors, so that re-applying parameters inside a block allocates nothing.
    Orvik::Audio::DSP::CDynamicParamsValues m_scratchValues;
    static constexpr float kLimiterValues[2] = {0.5f, 3.0f}; // the limiter's fixed parameters
    Orvik::Audio::DSP::CParamsValues m_limiterValues{2, kLimiterValues};
    // The meter's defaults; "Clip Reset" goes to position 5.
    Orvik::Audio::DSP::CParamsValues m_meterValues{7};
    Orvik::Audio::DSP::CDynamicAudioStreams m_oversamplingBuffer;
    Orvik::Audio::DSP::CDynamicAudioStreams m_bypassStreams;
    Orvik::Audio::DSP::Filters::CBiquadFilter* m_lowCurveSection = nullptr;
    Orvik::Audio::DSP::Filters::CBiquadFilter* m_highCurveSection = nullptr;
    bool m_oversampling = false;
    float m_fadeStep = 0.0f;
    float m_fadeGain = 1.0f;
    Orvik::Audio::DSP::CParamsValues m_storedValues;
    Orvik::Audio::DSP::CParamsValues m_outputValues;
    bool m_outputsNeedUpdate = true;
    CDirtyFlags m_dirtyFlags;
    CHalfBandFilter m_upSampler;
    CHalfBandFilter m_downSampler;
    Orvik::Math::TFunctionsOperation<Orvik::Math::FunctionsLibrary::Product> m_productCurve;
    Orvik::Math::CFunctionsComposition m_dBCurve;
    Orvik::Math::CFunctionsComposition m_lowCurve;
    Orvik::Math::CFunctionsComposition m_highCurve;
    CCurves m_curves;
    std::unique_ptr<Orvik::Audio::DSP::CLegacyPresets> m_presets;
};

} // namespace PluginsFilters
