// The framework's stand-alone spectrum analysis core: one FFT analyzer per input channel,
// configured from seven parameters, publishing each channel's instant and peak spectra in dB as
// output curves. It writes no audio.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/FFTAnalyzer.h"
#include "Orvik/Audio/DSP/BaseCoreDSPFilter.h"
#include "Orvik/Audio/DSP/ProcessInfo.h"
#include "Orvik/Containers/PointersValueVector.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/Core/DynamicVector.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"

namespace Orvik::Audio::DSP::Filters {

// Parameters: 0 precision (the transform size 2^(int(p0) + 4) at 44100 Hz, scaled to the rate and
// taken to the nearest power of two), 1 speed (about 1 + 0.095 p1 transforms per second of audio,
// never fewer than one per transform size), 2 attack and 3 release of the bin smoothing (ms),
// 4 peak fall rate (dB per second), 5 absolute threshold (dB of power), 6 relative threshold
// (percent of the range from the floor to the loudest bin). Output curves 2i and 2i + 1: the
// instant and the peak spectrum of input i, in dB over Hz, down to a floor of -200 dB.
//
// Every filter (the original and each copy) draws one start offset for all its analyzers from
// the process-wide 15-bit generator, so that the transforms of several analyzer filters in one
// process fall on different samples.
class CSpectrumAnalyzer : public CBaseCoreDSPFilter {
public:
    using CAnalyzers = Core::TDynamicVector<Algorithm::CFFTAnalyzer>;
    using CDirtyFlags = CoreUtilities::TDynamicCollection<Core::CDirty, Core::IDirty>;

    // Stereo: inputs "Left" and "Right".
    static constexpr int kChannels = 2;
    static constexpr float kFloor = -200.0f; // dB
    static constexpr double kReferenceRate = 44100.0;

    CSpectrumAnalyzer();
    // Copies the base's state, the process description, every analyzer with its settings and
    // state, and the dirty flags; then binds its own curves and draws its own start offset.
    CSpectrumAnalyzer(const CSpectrumAnalyzer& other);
    CSpectrumAnalyzer& operator=(const CSpectrumAnalyzer&) = delete;
    ~CSpectrumAnalyzer() override = default;

    IFilter* Clone() const override { return new CSpectrumAnalyzer(*this); }
    // "Spectrum Analyzer", version "1.0", comment "Spectrum Analyzer".
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const override;
    // Ignored while the sampling rate is 0; otherwise configures every analyzer.
    void UpdateParams(const Containers::IConstValueVector<float>& values) override;
    const IProcessInfo& GetProcessInfo() const override { return m_processInfo; }
    // The tail of analyzer 0.
    int GetTailSize() const override;
    const Containers::IConstValueVector<const Math::IFunction&>& GetOutputCurves() const override { return m_curves; }
    Containers::IVector<Core::IDirty>& GetOutputCurvesDirtyFlags() override { return m_dirtyFlags; }

    const Algorithm::CFFTAnalyzer& GetAnalyzer(int index) const { return m_analyzers.data[index]; }

    // The transform size N for precision p at a rate: the power of two nearest to
    // d = 2^(int(p) + 4) * rate / 44100, the upper one above three quarters of the way.
    static int TransformSize(float precision, double samplingRate);
    // The overlap k of transforms of size N at a rate and speed.
    static int Overlap(int size, double samplingRate, float speed);

protected:
    // Recomputes each analyzer's curves where needed and flags the curves it changed.
    void UpdateOutputCurves() override;
    // Clears every analyzer's powers and re-staggers its frames.
    void Reset() override;
    // Analyzer i takes input stream i; a block with fewer inputs than analyzers is skipped.
    void ProcessAudio(const Containers::IConstVector<IAudioStream>& inputs, Containers::IVector<IAudioStream>& outputs,
                      int samplesCount, const IParamsVariations* paramsVariations) override;

private:
    void BindAndSeed();

    CProcessInfo m_processInfo;
    CAnalyzers m_analyzers;
    Containers::TPointersValueVector<Math::IFunction> m_curves;
    CDirtyFlags m_dirtyFlags;
};

} // namespace Orvik::Audio::DSP::Filters
