// The multiband splitter: a filter that splits its input into up to B bands with Linkwitz-Riley
// crossovers, runs every band through its own band filter, fades bands in and out for bypass,
// mute and solo, and sums them back with all-pass phase compensation. It flattens the bands'
// parameters and output values into its own and keeps the magnitude response of every band as a
// function of frequency. TMultibandFromFilterBase (MultibandFromFilterBase.h) gives it its band
// filters; a derived core adds Clone, its product and its output curves.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/CrossoverFilters.h"
#include "Orvik/Audio/DSP/Algorithm/FilterCascadeGainResponse.h"
#include "Orvik/Audio/DSP/CrossFader.h"
#include "Orvik/Audio/DSP/DynamicAudioStream.h"
#include "Orvik/Audio/DSP/Filter.h"
#include "Orvik/Audio/DSP/FilterBypassManager.h"
#include "Orvik/Audio/DSP/ParamsValues.h"
#include "Orvik/Audio/DSP/ParamsVariations.h"
#include "Orvik/Containers/PointersValueVector.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/Math/FunctionsAggregate.h"

#include <memory>
#include <vector>

namespace Orvik::Audio::DSP {

// The choices a core makes when it builds a splitter: the band count B, the crossovers' maximum
// order M (every crossover has room for it), the band count the banks are built for (at least B),
// and the defaults of the splitter's own parameters.
struct SMultibandLayout {
    int maxBands = 5;
    int maxOrder = 8;
    int bankBands = 0;                        // B when lower
    float defaultBands = 3.0f;                // parameter 0
    float defaultOrder = 2.0f;                // every crossover order, within 1 .. M
    const float* defaultCrossovers = nullptr; // B frequencies in Hz (band i's upper edge), or null
};

// Parameters: 0 the band count N (1 to B); then per band i, from s_i = 1 + i (b + 5): bypass, mute
// and solo switches, the band filter's b parameters, the crossover frequency in Hz at the band's
// upper edge, and the crossover order. Output values and strings: the band filters', band after
// band. Band filters are not owned: the class template that holds them hands them over.
//
// The band count from parameter 0 is held within 1 .. B (NaN counting as 1) and the crossover
// orders within their descriptions' range before they are converted; crossover angles are held
// in the stable range by the crossovers themselves.
class CMultibandSplitter : public virtual IFilter {
public:
    using CParamsInfo =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;
    using CStringsInfo =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CStringInfo, DataModel::Objects::IConstStringInfo>;
    using CCurvesInfo =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CCurveInfo, DataModel::Objects::IConstCurveInfo>;
    using CProduct = Math::TFunctionsOperation<Math::FunctionsLibrary::Product>;
    using CDifference = Math::TFunctionsOperation<Math::FunctionsLibrary::Difference>;

    // Parameters after a band's block start s_i.
    enum EBandParam { kBypass = 0, kMute = 1, kSolo = 2, kFirstFilterParam = 3 };
    static constexpr int kSplitterParamsPerBand = 5;
    static constexpr float kFadeMilliseconds = 10.0f;

    ~CMultibandSplitter() override;

    // IFilter, in slot order; Clone is the derived core's.
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    void SetSamplingRate(double samplingRate, bool& resetParams) override;
    void FreeResources() override;
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() const override {
        return m_inputParamsInfo;
    }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() override {
        return m_inputParamsInfo;
    }
    // A vector with fewer values than the splitter has parameters changes nothing.
    void UpdateParams(const Containers::IConstValueVector<float>& values) override;
    const IProcessInfo& GetProcessInfo() const override;
    int GetTailSize() const override;
    int GetLatency() const override;
    void Process(const CProcessData& data) override;
    bool ProcessEmptyInput(const CProcessData& data) override;
    IOutputDataSync* GetOutputDataSync() override;
    void UpdateOutputs() override;
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() const override {
        return m_outputParamsInfo;
    }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetOutputParamsInfo() override {
        return m_outputParamsInfo;
    }
    const Containers::IConstValueVector<float>& GetOutputParamsValues() const override { return m_outputValues; }
    const Containers::IConstVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() const override {
        return m_outputStringsInfo;
    }
    Containers::IVector<DataModel::Objects::IConstStringInfo>& GetOutputStringsInfo() override {
        return m_outputStringsInfo;
    }
    const Containers::IConstValueVector<const char*>& GetOutputStrings() const override { return m_outputStrings; }
    const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() const override {
        return m_outputCurvesInfo;
    }
    Containers::IVector<DataModel::Objects::IConstCurveInfo>& GetOutputCurvesInfo() override {
        return m_outputCurvesInfo;
    }
    const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurves() const override { return m_curves; }
    // None here; the derived core has its own.
    Containers::IVector<Core::IDirty>& GetOutputCurvesDirtyFlags() override;
    const Containers::IConstVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() const override {
        return m_outputSurfacesInfo;
    }
    Containers::IVector<DataModel::Objects::IConstSurfaceInfo>& GetOutputSurfacesInfo() override {
        return m_outputSurfacesInfo;
    }
    const Containers::IConstValueVector<const Math::IBinaryFunction&>& GetOutputSurfaces() const override;
    Containers::IVector<Core::IDirty>& GetOutputSurfacesDirtyFlags() override;
    const ILegacyPresets& GetLegacyPresets() const override;

    // The process-wide constants 1 and 0 of the band responses.
    static const Math::CConstantFunction& GetConstantOne();
    static const Math::CConstantFunction& GetConstantZero();

    int GetMaxBandsCount() const { return m_maxBands; }
    int GetMaxOrder() const { return m_maxOrder; }
    int GetBandParamsCount() const { return m_bandParams; }
    // The bands in use, from parameter 0.
    int GetBandsCount() const { return m_bandsCount; }
    // Index of band i's parameter `p` (EBandParam, or kFirstFilterParam + its own index).
    int BandParamIndex(int band, int p) const { return 1 + band * (m_bandParams + kSplitterParamsPerBand) + p; }
    int CrossoverFrequencyIndex(int band) const { return BandParamIndex(band, kFirstFilterParam + m_bandParams); }
    int CrossoverOrderIndex(int band) const { return BandParamIndex(band, kFirstFilterParam + m_bandParams + 1); }
    // False when the band filter writes more channels than it reads: every output channel's
    // all-pass comes from the bank of the input channel with its index, so such a splitter
    // silences its outputs instead of processing.
    bool IsUsable() const { return m_usable; }

    IFilter& GetBandFilter(int band) { return *m_bandFilters[static_cast<std::size_t>(band)]; }
    const IFilter& GetBandFilter(int band) const { return *m_bandFilters[static_cast<std::size_t>(band)]; }
    const CFilterBypassManager& GetBandBypass(int band) const { return m_bypass[static_cast<std::size_t>(band)]; }
    // The fader's active flag is the mute: on silences the band.
    const CCrossFader& GetBandMute(int band) const { return m_mute[static_cast<std::size_t>(band)]; }
    const Algorithm::CCrossoverBank& GetBank(int channel) const { return *m_banks[static_cast<std::size_t>(channel)]; }
    // Band j's magnitude response R_j (j < B).
    const Math::IFunction& GetBandResponse(int band) const { return m_bandResponses[static_cast<std::size_t>(band)]; }
    int GetBandResponsesCount() const { return static_cast<int>(m_bandResponses.size()); }
    bool AreResponsesDirty() const { return m_responsesDirty; }
    // Whether the last Process or ProcessEmptyInput produced sound.
    bool HasSound() const { return m_sound != 0; }
    double GetSamplingRate() const { return m_samplingRate; }

protected:
    // `bandFilters` are B filters of one kind; band filter 0 gives the process description and the
    // parameter and output descriptions that the splitter's lists repeat per band.
    CMultibandSplitter(IFilter* const* bandFilters, const SMultibandLayout& layout);
    // Over the copy's own band filters: the source's layout, descriptions, switch and fade states,
    // band count, rate and crossovers (coefficients and states), so that the copy sounds and
    // draws as its source.
    CMultibandSplitter(IFilter* const* bandFilters, const CMultibandSplitter& other);
    CMultibandSplitter(const CMultibandSplitter&) = delete;
    CMultibandSplitter& operator=(const CMultibandSplitter&) = delete;

    // The derived core's output curves: descriptions, and the functions it keeps.
    void SetOutputCurves(const Containers::IConstVector<DataModel::Objects::IConstCurveInfo>& info);
    Containers::TPointersValueVector<Math::IFunction>& GetCurvesVector() { return m_curves; }

private:
    void BuildDescriptions(const SMultibandLayout& layout);
    void SizeWorkObjects();
    // The remainder, band and band output streams to `samplesCount` samples each.
    void SizeWorkStreams(int samplesCount);
    void BuildResponseSet();
    void RebuildResponses();
    // Steps 2 to 6 of a parameter update: switches, angles, band count, crossovers.
    void ApplySplitterParams(const Containers::IConstValueVector<float>& values);
    // The block's variations when every entry in use holds all parameters, else null.
    const IParamsVariations* UsableVariations(const IParamsVariations* variations) const;
    // The block's terms for crossover `crossover`: how many are in use (1 when the angle is fixed).
    int StartRamp(int crossover, const IParamsVariations* variations);
    void AdvanceRamp(int crossover, int terms);
    // Split, band filter, mute and sum for every band in use; true when a band filter produced sound.
    bool RunBands(Containers::IVector<IAudioStream>& outputs, int samplesCount, const IParamsVariations* variations,
                  bool emptyInput);
    // Whether `streams` holds at least `count` streams and the first `count` can be written.
    static bool CanWrite(Containers::IVector<IAudioStream>* streams, int count);
    int CrossoverOrder(const Containers::IConstValueVector<float>& values, int crossover) const;
    void Split(int band, int samplesCount, const IParamsVariations* variations);
    const IParamsVariations* PrepareBandVariations(int band, const IParamsVariations* variations);
    void ApplyMute(int band, int samplesCount);
    void Sum(int band, Containers::IVector<IAudioStream>& outputs, int samplesCount,
             const IParamsVariations* variations);

    int m_maxBands;
    std::vector<IFilter*> m_bandFilters;
    int m_inputs;
    int m_outputs;
    bool m_usable;
    std::vector<std::unique_ptr<Algorithm::CCrossoverBank>> m_banks;
    std::vector<CFilterBypassManager> m_bypass;
    std::vector<CCrossFader> m_mute;
    // Band response set over K = bank crossovers: G_k the first low-pass of crossover k, P_k = G_k^2
    // its low side, D_k = 1 - P_k its high side; R_j the response of band j.
    std::vector<Algorithm::CFilterCascadeGainResponse> m_lowPassGains;
    std::vector<CProduct> m_lowSides;
    std::vector<CDifference> m_highSides;
    std::vector<CProduct> m_bandResponses;
    CParamsInfo m_inputParamsInfo;
    CParamsInfo m_outputParamsInfo;
    CStringsInfo m_outputStringsInfo;
    CCurvesInfo m_outputCurvesInfo;
    CoreUtilities::TDynamicCollection<DataModel::Objects::CSurfaceInfo, DataModel::Objects::IConstSurfaceInfo>
        m_outputSurfacesInfo;
    CDynamicParamsValues m_defaults;
    CDynamicParamsValues m_outputValues;
    Containers::TValueVector<const char*, Core::CCharString> m_outputStrings;
    Containers::TPointersValueVector<Math::IFunction> m_curves;
    // Crossover ramp: term e of crossover k is m_ramp[e][k] (radians per sample; term 0 the angle).
    std::vector<float> m_ramp[3];
    bool m_responsesDirty = true;
    int m_bandsCount = 1;
    int m_sound = 0;
    CDynamicAudioStreams m_remainder;
    CDynamicAudioStreams m_bandStreams;
    CDynamicAudioStreams m_bandOutputs;
    CDynamicParamsVariations m_bandVariations;
    // Step cursors of the split and sum loops: one pointer and stride per channel.
    std::vector<float*> m_cursorA;
    std::vector<float*> m_cursorB;
    std::vector<int> m_cursorStrides;
    float m_angleScale = 0.0f;
    double m_samplingRate = 0.0;
    int m_bandParams;
    int m_maxOrder;
    int m_bankBands;
};

} // namespace Orvik::Audio::DSP
