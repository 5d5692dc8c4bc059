// The three-band equaliser's mono core: a pre-gain stage, a peaking mid band and low and high
// shelves whose corners sit half the bandwidth below and above the mid frequency.
#pragma once

#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/Filters/Gain.h"
#include "Orvik/Audio/DSP/Filters/HighShelfFilter.h"
#include "Orvik/Audio/DSP/Filters/LowShelfFilter.h"
#include "Orvik/Audio/DSP/Filters/PeakFilter.h"
#include "Orvik/Audio/DSP/LegacyPresets.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "Orvik/Containers/PointersValueVector.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/Math/FunctionsAggregate.h"
#include "Orvik/Math/LibraryFunction.h"

namespace PluginsFilters {

// Parameter indices of the mono core.
enum EKestruneParam {
    kKestruneGain = 0,
    kKestruneFrequency = 1,
    kKestruneBandwidth = 2,
    kKestruneLow = 3,
    kKestruneMid = 4,
    kKestruneHigh = 5,
    kKestruneParamsCount = 6,
};

// The shelves' corners for a mid frequency and a bandwidth in octaves. At a block's start (and for
// UpdateParams) the low corner has no floor and the high corner stays 20 Hz below half the rate;
// at a ramp's end the low corner is at least 10 Hz and the high corner stays 50 Hz below.
double KestruneLowCorner(double frequency, double bandwidth);
double KestruneHighCorner(double frequency, double bandwidth, double samplingRate);
double KestruneLowEndCorner(double frequency, double bandwidth);
double KestruneHighEndCorner(double frequency, double bandwidth, double samplingRate);

class CKestrune : public Orvik::Audio::DSP::CBaseCoreDSPFilter {
public:
    static constexpr int kCurvesCount = 6;
    static constexpr int kStagesCount = 4;

    // A first core: the descriptions installed; the stages take the defaults with the first rate.
    CKestrune();
    // The stages' state and the flags; the response aggregates are rebuilt on the copy's stages.
    CKestrune(const CKestrune& other);
    CKestrune& operator=(const CKestrune&) = delete;
    ~CKestrune() override = default;

    Orvik::Audio::DSP::IFilter* Clone() const override { return new CKestrune(*this); }
    // "Kestrune", version "3.0".
    const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // The stages take the rate (and the caller's reset flag) first, then the base's handling.
    void SetSamplingRate(double samplingRate, bool& resetParams) override;
    // A vector of other than six values changes nothing.
    void UpdateParams(const Orvik::Containers::IConstValueVector<float>& values) override;
    const Orvik::Audio::DSP::IProcessInfo& GetProcessInfo() const override;
    const Orvik::Containers::IConstValueVector<const Orvik::Math::IFunction&>& GetOutputCurves() const override {
        return m_curves;
    }
    Orvik::Containers::IVector<Orvik::Core::IDirty>& GetOutputCurvesDirtyFlags() override { return m_dirtyFlags; }
    // The eleven factory presets, shared by every core.
    const Orvik::Audio::DSP::ILegacyPresets& GetLegacyPresets() const override { return GetFactoryPresets(); }
    static const Orvik::Audio::DSP::ILegacyPresets& GetFactoryPresets();

    // The stages, for owners and tests.
    const Orvik::Audio::DSP::Filters::CGain& GetPreGain() const { return m_preGain; }
    const Orvik::Audio::DSP::Filters::CLowShelfFilter& GetLowBand() const { return m_low; }
    const Orvik::Audio::DSP::Filters::CPeakFilter& GetMidBand() const { return m_mid; }
    const Orvik::Audio::DSP::Filters::CHighShelfFilter& GetHighBand() const { return m_high; }
    bool AreParamsChanged() const { return m_paramsChanged; }

protected:
    void SkipSamples(int samplesCount) override;
    void UpdateOutputCurves() override;
    void ProcessAudio(const Orvik::Containers::IConstVector<Orvik::Audio::DSP::IAudioStream>& inputs,
                      Orvik::Containers::IVector<Orvik::Audio::DSP::IAudioStream>& outputs, int samplesCount,
                      const Orvik::Audio::DSP::IParamsVariations* paramsVariations) override;

private:
    using CDirtyFlags = Orvik::CoreUtilities::TDynamicCollection<Orvik::Core::CDirty, Orvik::Core::IDirty>;
    using CCurves = Orvik::Containers::TPointersValueVector<Orvik::Math::IFunction>;

    void WireCurves();
    // The stage variations as the shelves' entries of the block (corner and gain), with the
    // corner's ramp made a straight line to the exact corner at the block's end.
    void FillShelfVariations(const Orvik::Audio::DSP::IParamsVariations& variations, int count, int samplesCount,
                             bool high);

    Orvik::Audio::DSP::Filters::CGain m_preGain;
    Orvik::Audio::DSP::Filters::CLowShelfFilter m_low;
    Orvik::Audio::DSP::Filters::CPeakFilter m_mid;
    Orvik::Audio::DSP::Filters::CHighShelfFilter m_high;
    Orvik::Audio::DSP::CDynamicParamsVariations m_stageVariations;
    // Start values of one stage, reused so that UpdateParams allocates nothing after the first call.
    Orvik::Audio::DSP::CDynamicParamsValues m_stageValues;
    Orvik::Math::TFunctionsOperation<Orvik::Math::FunctionsLibrary::Product> m_linearResponse;
    Orvik::Math::CFunctionsComposition m_dBResponse;
    Orvik::Math::TFunctionsOperation<Orvik::Math::FunctionsLibrary::Sum> m_phaseResponse;
    CCurves m_curves;
    CDirtyFlags m_dirtyFlags;
    bool m_paramsChanged = false;
};

} // namespace PluginsFilters
