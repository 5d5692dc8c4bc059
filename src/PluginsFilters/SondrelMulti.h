// The analyzer product's DSP core: two FFT analyzers fed from the stereo input according to the
// stereo mode, publishing twelve spectrum curves (instant, peak and average of each analyzer, of
// their mean and of their maximum). The audio itself passes the plug-in unchanged.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/FFTAnalyzer.h"
#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/ExchangeableOutputCurves.h"
#include "Orvik/Containers/PointersValueVector.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/Math/FunctionsCombination.h"
#include "PluginsFilters/SondrelMultiInfo.h"

namespace PluginsFilters {

// Parameters ("Precision", "Speed", "Attack", "Release", "Peak Reset", "Abs Threshold",
// "Rel Threshold", "Slope", "Offset", "Reset Peak", "Reset Average", "Stereo Mode") apply only
// once a sample rate is set; each value is first clamped to its description's range, except the
// stereo mode, whose out-of-range values feed neither analyzer. Each change of state of the two
// trigger parameters, on or off, resets the peak or average curves of both analyzers.
//
// Curves 6 to 11 combine analyzer 1's and analyzer 2's curves at every frequency. In mono mode
// analyzer 2 takes nothing, so there they combine analyzer 1's curve with itself and read as the
// mono analysis.
//
// Its curves may be published by exchange: the analyzers rewrite all three of their curves
// whenever they flag them and keep their earlier points in their own state, and curves 6 to 11
// are combinations, which the plug-in borrows.
class CSondrelMulti : public Orvik::Audio::DSP::CBaseCoreDSPFilter,
                      public virtual Orvik::Audio::DSP::IExchangeableOutputCurves {
public:
    using CAnalyzer = Orvik::Audio::DSP::Algorithm::CFFTAnalyzer;

    // The analyzers' floor in dB: what a bin below the thresholds shows.
    static constexpr float kFloor = -200.0f;

    CSondrelMulti();
    // Copies the base, the dirty flags, the trigger states and the stereo mode. Both analyzers are
    // built new, unconfigured until the next UpdateParams; the copy's curves are its own analyzers'.
    CSondrelMulti(const CSondrelMulti& other);
    CSondrelMulti& operator=(const CSondrelMulti&) = delete;
    ~CSondrelMulti() override = default;

    Orvik::Audio::DSP::IFilter* Clone() const override;
    const Orvik::DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // Ignored before a sample rate is set and when fewer values than parameters come.
    void UpdateParams(const Orvik::Containers::IConstValueVector<float>& values) override;
    const Orvik::Audio::DSP::IProcessInfo& GetProcessInfo() const override;
    // Analyzer 1's: the time its smoothed and peak curves need to fall to the floor.
    int GetTailSize() const override;
    const Orvik::Containers::IConstValueVector<const Orvik::Math::IFunction&>& GetOutputCurves() const override;
    Orvik::Containers::IVector<Orvik::Core::IDirty>& GetOutputCurvesDirtyFlags() override;
    bool MayExchangeOutputCurves() const override { return true; }
    // Counts the bindings of the combinations: the curves and their flags never change.
    std::uint64_t GetOutputCurvesBindingCount() const override { return m_bindings; }

    // For owners and tests: analyzer 0 or 1, the stereo mode in use.
    const CAnalyzer& GetAnalyzer(int index) const { return index == 0 ? m_analyzer1 : m_analyzer2; }
    int GetStereoMode() const { return m_stereoMode; }

protected:
    // Recomputes the curves of each analyzer that has new data and flags what changed.
    void UpdateOutputCurves() override;
    // Clears both analyzers' powers and re-staggers their frames.
    void Reset() override;
    // Feeds the block to the analyzers; a block with fewer than two input streams feeds nothing.
    void ProcessAudio(const Orvik::Containers::IConstVector<Orvik::Audio::DSP::IAudioStream>& inputs,
                      Orvik::Containers::IVector<Orvik::Audio::DSP::IAudioStream>& outputs, int samplesCount,
                      const Orvik::Audio::DSP::IParamsVariations* paramsVariations) override;

private:
    using CDirtyFlags = Orvik::CoreUtilities::TDynamicCollection<Orvik::Core::CDirty, Orvik::Core::IDirty>;

    // Points the curve vector at the analyzers' curves and the combinations, binds the
    // combinations for the stereo mode, lends the analyzers the workspace, and sets their start
    // offset and floor.
    void SetUpOutputs();
    // Binds the combinations for the stereo mode; flags curves 6 to 11 when that changes them.
    void BindCombinations();
    // Binds them to (analyzer 1, analyzer 1) when `mono`, else to (analyzer 1, analyzer 2).
    void Bind(bool mono);
    void SetDirty(int firstCurve, int count);

    // The transform, window and frame buffer both analyzers use while they have one size: held
    // once, they stay in cache for the two. Declared before them, so that it outlives them.
    Orvik::Audio::DSP::Algorithm::CFFTAnalyzerWorkspace m_workspace;
    CAnalyzer m_analyzer1;
    CAnalyzer m_analyzer2;
    // Mean of the instant, peak and average curves, then maximum of the same.
    Orvik::Math::CFunctionsCombination m_combinations[6];
    Orvik::Containers::TPointersValueVector<const Orvik::Math::IFunction> m_outputCurves{kSondrelMultiCurvesCount};
    CDirtyFlags m_dirtyFlags{kSondrelMultiCurvesCount};
    bool m_resetAverageState = false;
    bool m_resetPeakState = false;
    int m_stereoMode = kStereoModeStereo;
    // Whether the combinations combine analyzer 1 with itself (mono mode).
    bool m_monoBinding = false;
    std::uint64_t m_bindings = 0; // one more at each binding of the combinations
};

} // namespace PluginsFilters
