// The spectrum analysis engine: overlapping Hann-windowed frames of one channel, transformed and
// smoothed per bin, turned on request into current, peak-hold and average spectra in dB over Hz.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/FFT.h"
#include "Orvik/Audio/DSP/Algorithm/SpectrumPasses.h"
#include "Orvik/Core/DynamicVector.h"
#include "Orvik/Core/FloatToInt.h"
#include "Orvik/Core/LookupTable.h"
#include "Orvik/Math/Function.h"
#include "Orvik/Math/LUTFunction.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <type_traits>

namespace Orvik::Audio::DSP::Algorithm {

// The symmetric Hann window of `size` points (size >= 2) that the analyzer's frames are
// multiplied with: 0 at both ends.
inline void FillAnalysisWindow(double* window, int size) {
    const double last = static_cast<double>(size - 1);
    for (int j = 0; j < size; ++j)
        window[j] = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(j) / last);
}

// A frame buffer lies this many bytes aligned in its vector, where the transform is fastest: its
// vector holds kFrameSlack doubles more than the frame, and the frame starts at
// AlignedFrameOffset(vector) doubles.
inline constexpr int kFrameAlignment = 32;
inline constexpr int kFrameSlack = kFrameAlignment / static_cast<int>(sizeof(double));

inline int AlignedFrameOffset(const double* data) {
    const std::uintptr_t misalignment = reinterpret_cast<std::uintptr_t>(data) % kFrameAlignment;
    return misalignment == 0 ? 0 : static_cast<int>((kFrameAlignment - misalignment) / sizeof(double));
}

// What analyzers of one size that run on one thread may hold once between them (TFFTAnalyzer::
// ShareWorkspace): the transform with its tables, the window, and the frame buffer of the frames
// taken from the ring, which each such frame fills, transforms and leaves. Held once, the three
// stay in cache for all the analyzers rather than one copy each; the results are the same bits.
class CFFTAnalyzerWorkspace {
public:
    CFFTAnalyzerWorkspace() = default;
    CFFTAnalyzerWorkspace(const CFFTAnalyzerWorkspace&) = delete;
    CFFTAnalyzerWorkspace& operator=(const CFFTAnalyzerWorkspace&) = delete;
    ~CFFTAnalyzerWorkspace() = default;

    // Sizes the three for transforms of `size` points (a power of two from 2 on); the same size
    // again changes nothing. Releases memory when `shrink`.
    void SetSize(int size, bool shrink) {
        if (size == m_size)
            return;
        m_size = size;
        m_transform.SetCount(size, shrink);
        m_window.SetSize(size, shrink);
        FillAnalysisWindow(m_window.data, size);
        m_frame.SetSize(size + kFrameSlack, shrink);
        m_frameOffset = AlignedFrameOffset(m_frame.data);
    }

    int GetSize() const { return m_size; }
    TFFT<double>& GetTransform() { return m_transform; }
    const double* GetWindow() const { return m_window.data; }
    // The frame buffer, 32-byte aligned, where the transform is fastest.
    double* GetFrame() { return m_frame.data + m_frameOffset; }

private:
    int m_size = 0;
    TFFT<double> m_transform;
    Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_window;
    Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_frame;
    int m_frameOffset = 0;
};

// One analysis frame: how many of its N samples it has taken; negative while the frame still
// waits for its first sample. Its samples are the last N of the analyzer's ring when it is full.
struct CFFTLocalData {
    int fillIndex = 0;
};

// Feeds one channel sample by sample (ProcessSample) or block by block (ProcessSamples); each
// sample is stored once, in a ring of the last N, and every full frame is windowed from the ring,
// transformed and folded into the smoothed power of each bin with separate rise and fall times.
// With a single frame (k = 1) every sample belongs to one frame alone, so it is windowed as it is
// stored, straight into the transform's input, and the ring is not kept. UpdateCurves turns the
// powers into three curves in dB: current, peak hold (falling at the peak fall rate) and the
// running average of the current curve. Point i of the curves lies at the bin frequency i·fs/N.
//
// An owner of several analyzers that run on one thread may let them share a workspace
// (ShareWorkspace): those of its size then transform and window there.
//
// Settings from outside are not trusted: Configure refuses a sample rate or size it cannot
// analyse and keeps the frames and memory bounded, and no smoothing coefficient exceeds 1.
// ProcessSample, ProcessSamples and UpdateCurves allocate nothing.
template <class Sample, class Value, class Table> class TFFTAnalyzer {
    static_assert(std::is_same_v<Sample, float> && std::is_same_v<Value, float>,
                  "the spectrum passes work on float samples and powers");

public:
    using CCurve = Math::TLUTFunction<Table>;

    // The accepted sample rates, in Hz.
    static constexpr double kMinSampleRate = 1000.0;
    static constexpr double kMaxSampleRate = 1000000.0;
    // The accepted transform sizes: powers of two from 2 to 2^20.
    static constexpr int kMinSize = 2;
    static constexpr int kMaxSize = 1 << 20;
    // The most samples all frames together hold (overlap times size).
    static constexpr int kMaxFramesSamples = 1 << 22;
    // The highest frequency the curves show, in Hz.
    static constexpr double kTopFrequency = 22000.0;

    TFFTAnalyzer() = default;
    TFFTAnalyzer(const TFFTAnalyzer&) = default;
    TFFTAnalyzer& operator=(const TFFTAnalyzer&) = default;
    ~TFFTAnalyzer() = default;

    // Sets the sample rate (Hz), the transform size N, the rise and fall times (samples) and the
    // overlap k, rebuilding only what changed. Returns false, and changes nothing, when the rate
    // is not finite or lies outside 1 kHz .. 1 MHz, or when N is not a power of two from 2 to
    // 2^20. Negative or NaN times count as 0; k below 1 counts as 1 and is limited so that
    // k·N stays within 2^22. A change of N resets the powers and the peak; a change of k only
    // re-staggers the frames.
    bool Configure(double sampleRate, int size, Value riseTime, Value fallTime, int overlap) {
        if (!std::isfinite(sampleRate) || sampleRate < kMinSampleRate || sampleRate > kMaxSampleRate)
            return false;
        if (size < kMinSize || size > kMaxSize || (size & (size - 1)) != 0)
            return false;
        riseTime = NonNegative(riseTime);
        fallTime = NonNegative(fallTime);
        const int k = std::clamp(overlap, 1, kMaxFramesSamples / size);

        bool sizeChanged = false;
        if (k != m_frames.size || size != m_size) {
            m_recompute = true;
            sizeChanged = size != m_size;
            m_size = size;
            m_frames.SetSize(k, m_shrinkOnResize);
            for (int i = 0; i < k; ++i)
                m_frames.data[i].fillIndex = -(i * size / k);
            if (sizeChanged) {
                m_ring.SetSize(size, m_shrinkOnResize);
                std::fill_n(m_ring.data, size, Sample(0));
                m_ringPosition = 0;
                m_work.SetSize(size + kFrameSlack, m_shrinkOnResize);
                m_workOffset = AlignedFrameOffset(m_work.data);
            }
            m_fft.SetCount(size, m_shrinkOnResize);
            if (m_workspace.shared != nullptr)
                m_workspace.shared->SetSize(size, m_shrinkOnResize);
            if (m_window.size != size)
                BuildWindow(size);
        }

        const int n = Core::TruncateToInt(static_cast<double>(size) / sampleRate * kTopFrequency + 0.5) + 1;
        if (n != m_current.GetTable().GetCount()) {
            m_recompute = true;
            for (CCurve* curve : {&m_current, &m_peak, &m_average}) {
                curve->GetTable().Resize(n, m_shrinkOnResize);
                for (int i = 0; i < n; ++i)
                    curve->GetTable().SetValue(i, m_floor);
            }
            m_powers.SetSize(n, m_shrinkOnResize);
            std::fill_n(m_powers.data, n, Value(0));
            for (auto* values : {&m_levelsdB, &m_peakValues, &m_averageValues}) {
                values->SetSize(n, m_shrinkOnResize);
                std::fill_n(values->data, n, m_floor);
            }
            m_slopeWeights.SetSize(n, m_shrinkOnResize);
            m_slopeWeightsExponent = kNoWeights;
            m_averageCount = 0;
        }
        // Point i lies at the frequency of bin i, i·fs/N, so the last one at (n - 1)·fs/N. Kept
        // in step with fs and N even when n stays (points and powers are then kept).
        if (n != m_axisPoints || sampleRate != m_sampleRate || sizeChanged) {
            const auto top = static_cast<float>(static_cast<double>(n - 1) * sampleRate / static_cast<double>(size));
            for (CCurve* curve : {&m_current, &m_peak, &m_average})
                curve->GetTable().SetMax(top);
            m_axisPoints = n;
        }
        m_sampleRate = sampleRate;

        m_fallTime = fallTime;
        m_fallCoefficient = SmoothingCoefficient(size, k, fallTime);
        m_riseCoefficient = SmoothingCoefficient(size, k, riseTime);

        if (sizeChanged) {
            Reset();
            ResetPeak();
        }
        return true;
    }

    // Takes one sample; transforms every frame that it fills.
    void ProcessSample(Sample x) {
        ProcessSamples(1, [x](int) { return x; });
    }

    // Takes `count` samples, sample n being sampleAt(n) for n from 0, as `count` calls of
    // ProcessSample would, with the same results to the bit.
    template <class SampleAt> void ProcessSamples(int count, SampleAt&& sampleAt) {
        Feed(
            count,
            [&sampleAt](int first, int run, Sample* target) {
                for (int n = 0; n < run; ++n)
                    target[n] = sampleAt(first + n);
            },
            [&sampleAt](int first, int run, const double* window, double* frame) {
                for (int n = 0; n < run; ++n)
                    frame[n] = static_cast<double>(sampleAt(first + n)) * window[n];
            });
    }

    // Takes `count` samples read `stride` apart from `samples` (a channel of interleaved audio),
    // as ProcessSamples would.
    void ProcessStrided(int count, const Sample* samples, std::ptrdiff_t stride) {
        Feed(
            count,
            [this, samples, stride](int first, int run, Sample* target) {
                m_passes->copyStrided(samples + static_cast<std::ptrdiff_t>(first) * stride, stride, run, target);
            },
            [this, samples, stride](int first, int run, const double* window, double* frame) {
                m_passes->windowStrided(samples + static_cast<std::ptrdiff_t>(first) * stride, stride, run, window,
                                        frame);
            });
    }

    // Recomputes the three curves when something changed since the last call; returns whether
    // it did.
    bool UpdateCurves() {
        if (!m_recompute)
            return false;
        m_recompute = false;

        const float floorPower = std::pow(10.0f, m_floor * 2.0f * 0.05f);
        float threshold = floorPower;
        if (m_absoluteThresholdOn)
            threshold = std::max(floorPower, m_absoluteThreshold);
        const int n = m_powers.size;
        // At 0 the relative threshold is the floor's power (or NaN), which never raises the
        // threshold, whatever the loudest power: the pass over the powers is then left out.
        if (m_relativeThresholdOn && m_relativeThreshold != 0.0f) {
            const Value loudest = m_passes->largestPower(m_powers.data, n);
            const float twiceFloor = 2.0f * m_floor;
            const float loudestdB = 20.0f * std::log10(std::max(static_cast<float>(loudest), floorPower));
            const float relative =
                std::pow(10.0f, ((loudestdB - twiceFloor) * m_relativeThreshold + twiceFloor) * 0.05f);
            threshold = std::max(threshold, relative);
        }

        const auto count = static_cast<float>(m_averageCount);
        const float toAverage = 1.0f / (count + 1.0f);
        const float peakFall = static_cast<float>(m_samplesSinceUpdate) * m_peakFallRate;
        m_passes->curvePoints(m_powers.data, m_slopeExponent != 0.0f ? SlopeWeights() : nullptr, n,
                              {m_gain, threshold, m_floor, peakFall, count, toAverage}, m_levelsdB.data,
                              m_peakValues.data, m_averageValues.data);
        m_current.GetTable().SetSamples(m_levelsdB.data);
        m_peak.GetTable().SetSamples(m_peakValues.data);
        m_average.GetTable().SetSamples(m_averageValues.data);

        if (m_averageCount < INT_MAX)
            ++m_averageCount;
        m_samplesSinceUpdate = 0;
        return true;
    }

    // Clears the powers and re-staggers the frames, delayed by the start offset; the peak and
    // average curves keep their values and the average restarts at the next update.
    void Reset() {
        std::fill_n(m_powers.data, m_powers.size, Value(0));
        const int k = m_frames.size;
        for (int i = 0; i < k; ++i) {
            const int length = m_size;
            m_frames.data[i].fillIndex =
                -(i * length / k + Core::TruncateToInt(static_cast<float>(length) * m_startOffset));
        }
        m_samplesSinceUpdate = 0;
        m_recompute = true;
        m_averageCount = 0;
    }

    // Peak curve := current curve.
    void ResetPeak() {
        CopyCurrentInto(m_peak, m_peakValues);
        m_recompute = true;
    }

    // Average curve := current curve, and the average restarts from it.
    void ResetAverage() {
        CopyCurrentInto(m_average, m_averageValues);
        m_averageCount = 1;
        m_recompute = true;
    }

    // Tilts the spectrum by `slope` dB per octave of the bin index (bin 0 is never weighted).
    void SetSlope(float slope) {
        const float exponent = std::log(10.0f) * slope / (std::log(2.0f) * 10.0f);
        if (exponent != m_slopeExponent) {
            m_slopeExponent = exponent;
            m_recompute = true;
        }
    }
    float GetSlopeExponent() const { return m_slopeExponent; }

    // Samples needed for the curves to settle after the input stops: the longer of the fall
    // smoothing and the peak fall over the whole range down to the floor, plus two frames.
    int GetTailSize() const {
        const float range = std::fabs(m_floor);
        const int smoothing = SaturatingTruncate(range * m_fallTime * 0.05f);
        int peak = 0;
        if (static_cast<double>(m_peakFallRate) > 1e-5)
            peak = SaturatingTruncate(range / m_peakFallRate);
        const std::int64_t tail =
            static_cast<std::int64_t>(std::max(smoothing, peak)) + 2 * static_cast<std::int64_t>(m_size);
        return static_cast<int>(std::min<std::int64_t>(tail, INT_MAX));
    }

    // The display settings; a different value marks the curves for recomputation.
    float GetFloor() const { return m_floor; }
    void SetFloor(float value) { SetDisplaySetting(m_floor, value); }
    float GetAbsoluteThreshold() const { return m_absoluteThreshold; }
    void SetAbsoluteThreshold(float value) { SetDisplaySetting(m_absoluteThreshold, value); }
    bool IsAbsoluteThresholdOn() const { return m_absoluteThresholdOn; }
    void SetAbsoluteThresholdOn(bool on) { SetDisplaySetting(m_absoluteThresholdOn, on); }
    float GetRelativeThreshold() const { return m_relativeThreshold; }
    void SetRelativeThreshold(float value) { SetDisplaySetting(m_relativeThreshold, value); }
    bool IsRelativeThresholdOn() const { return m_relativeThresholdOn; }
    void SetRelativeThresholdOn(bool on) { SetDisplaySetting(m_relativeThresholdOn, on); }
    float GetGain() const { return m_gain; }
    void SetGain(float value) { SetDisplaySetting(m_gain, value); }

    // The peak fall rate in dB per sample; negative or NaN counts as 0 (the peak holds).
    float GetPeakFallRate() const { return m_peakFallRate; }
    void SetPeakFallRate(float value) { m_peakFallRate = NonNegative(value); }

    // The delay of all frames at the next Reset, as a fraction of N from 0 to 1 (outside values
    // are clamped into it, NaN counts as 0).
    float GetStartOffset() const { return m_startOffset; }
    void SetStartOffset(float value) { m_startOffset = std::min(NonNegative(value), 1.0f); }

    // Whether a smaller configuration releases memory (on by default). Off, the vectors keep
    // their capacity, so going back to a larger size already held allocates nothing.
    bool GetShrinkOnResize() const { return m_shrinkOnResize; }
    void SetShrinkOnResize(bool shrink) { m_shrinkOnResize = shrink; }

    // Windows and transforms in `workspace` whenever it has the analyzer's size, and frames taken
    // from the ring are built there; otherwise the analyzer uses its own. Sharing and Configure
    // size it to the analyzer (which may allocate: not while streaming). The caller keeps it alive
    // while the analyzer may use it, and uses it, and every analyzer that shares it, on one thread
    // at a time; null returns to the analyzer's own. A copy of the analyzer uses its own (it may
    // outlive the workspace), and an assignment keeps the target's.
    void ShareWorkspace(CFFTAnalyzerWorkspace* workspace) {
        m_workspace.shared = workspace;
        if (workspace != nullptr && m_size > 0)
            workspace->SetSize(m_size, m_shrinkOnResize);
    }

    // The curves, in dB over Hz, valid for the analyzer's lifetime.
    const Math::IFunction& GetCurrentCurve() const { return m_current; }
    const Math::IFunction& GetPeakCurve() const { return m_peak; }
    const Math::IFunction& GetAverageCurve() const { return m_average; }
    const Table& GetCurrentTable() const { return m_current.GetTable(); }
    const Table& GetPeakTable() const { return m_peak.GetTable(); }
    const Table& GetAverageTable() const { return m_average.GetTable(); }

    // The state, for owners and tests.
    int GetSize() const { return m_size; }
    int GetOverlap() const { return m_frames.size; }
    int GetBinCount() const { return m_powers.size; }
    const Value* GetPowers() const { return m_powers.data; }
    int GetAverageCount() const { return m_averageCount; }
    int GetSamplesSinceUpdate() const { return m_samplesSinceUpdate; }
    float GetRiseCoefficient() const { return m_riseCoefficient; }
    float GetFallCoefficient() const { return m_fallCoefficient; }
    bool NeedsUpdate() const { return m_recompute; }

protected:
    template <class T> static T NonNegative(T value) { return value >= T(0) ? value : T(0); }

    // A sample count from a float, truncated; beyond the int range it saturates (NaN gives 0).
    static int SaturatingTruncate(float value) {
        if (!(value > 0.0f))
            return 0;
        return value >= 2147483648.0f ? INT_MAX : Core::TruncateToInt(value);
    }

    template <class T> void SetDisplaySetting(T& setting, T value) {
        if (setting != value) {
            setting = value;
            m_recompute = true;
        }
    }

    // c = 10^(-2h/t) with h = N/k: after t samples of steady input the difference left is a
    // hundredth. A time of 0 gives 0 (the powers follow every frame).
    static float SmoothingCoefficient(int size, int overlap, float time) {
        if (time == 0.0f)
            return 0.0f;
        const double numerator = static_cast<double>(static_cast<float>(size)) * -std::numbers::ln10;
        const float denominator = static_cast<float>(overlap) * time * 0.5f;
        return static_cast<float>(std::exp(numerator / static_cast<double>(denominator)));
    }

    // The exponent the slope weights were computed for when there are none.
    static constexpr float kNoWeights = 0.0f;

    // Takes `count` samples, stored by copyRun(first, run, target) `run` at a time into the ring,
    // or with a single frame windowed by windowRun(first, run, window, frame) into the frame
    // buffer; transforms every frame that they fill.
    template <class CopyRun, class WindowRun> void Feed(int count, const CopyRun& copyRun, const WindowRun& windowRun) {
        if (count <= 0)
            return;
        m_samplesSinceUpdate = count <= INT_MAX - m_samplesSinceUpdate ? m_samplesSinceUpdate + count : INT_MAX;
        const int size = m_size;
        if (size == 0)
            return;
        if (m_frames.size == 1) {
            FeedSingleFrame(count, windowRun);
            return;
        }
        for (int done = 0; done < count;) {
            // Up to the next sample that completes a frame.
            int step = std::min(count - done, size);
            for (int f = 0; f < m_frames.size; ++f)
                step = std::min(step, size - m_frames.data[f].fillIndex);
            StoreInRing(step, done, copyRun);
            done += step;
            for (int f = 0; f < m_frames.size; ++f) {
                CFFTLocalData& frame = m_frames.data[f];
                frame.fillIndex += step;
                if (frame.fillIndex == size) {
                    m_recompute = true;
                    frame.fillIndex = 0;
                    TransformLastFrame();
                }
            }
        }
    }

    // Feed with one frame. The ring is left as it is: every frame of another overlap or size, and
    // every frame after a reset, waits for N new samples before its first transform, so the ring
    // is whole again by then.
    template <class WindowRun> void FeedSingleFrame(int count, const WindowRun& windowRun) {
        CFFTLocalData& frame = m_frames.data[0];
        // The frame fills over several calls, so it stays in the analyzer's own buffer.
        double* work = m_work.data + m_workOffset;
        CFFTAnalyzerWorkspace* shared = SharedWorkspace();
        const double* window = shared != nullptr ? shared->GetWindow() : m_window.data;
        TFFT<double>& transform = shared != nullptr ? shared->GetTransform() : m_fft;
        const int size = m_size;
        for (int done = 0; done < count;) {
            // Samples before the frame's first are passed over.
            if (frame.fillIndex < 0) {
                const int skipped = std::min(count - done, -frame.fillIndex);
                frame.fillIndex += skipped;
                done += skipped;
                continue;
            }
            const int run = std::min(count - done, size - frame.fillIndex);
            windowRun(done, run, window + frame.fillIndex, work + frame.fillIndex);
            done += run;
            frame.fillIndex += run;
            if (frame.fillIndex == size) {
                m_recompute = true;
                frame.fillIndex = 0;
                TransformFrame(transform, work);
            }
        }
    }

    // Writes `count` samples, from sample `first` of the input on, after the last one in the ring.
    template <class CopyRun> void StoreInRing(int count, int first, const CopyRun& copyRun) {
        Sample* ring = m_ring.data;
        int position = m_ringPosition;
        const int size = m_size;
        while (count > 0) {
            const int run = std::min(count, size - position);
            copyRun(first, run, ring + position);
            first += run;
            count -= run;
            position += run;
            if (position == size)
                position = 0;
        }
        m_ringPosition = position;
    }

    // Windows the last N samples (the ring from its oldest sample on) into the frame buffer, then
    // transforms it and folds its powers.
    void TransformLastFrame() {
        if (CFFTAnalyzerWorkspace* shared = SharedWorkspace()) {
            double* work = shared->GetFrame();
            m_passes->windowRing(m_ring.data, m_ringPosition, m_size, shared->GetWindow(), work);
            TransformFrame(shared->GetTransform(), work);
            return;
        }
        double* work = m_work.data + m_workOffset;
        m_passes->windowRing(m_ring.data, m_ringPosition, m_size, m_window.data, work);
        TransformFrame(m_fft, work);
    }

    // The shared workspace when there is one of the analyzer's size.
    CFFTAnalyzerWorkspace* SharedWorkspace() const {
        CFFTAnalyzerWorkspace* shared = m_workspace.shared;
        return shared != nullptr && shared->GetSize() == m_size ? shared : nullptr;
    }

    // Transforms the windowed frame in `work` with `transform` and folds its powers.
    void TransformFrame(TFFT<double>& transform, double* work) {
        transform.Forward(work);
        m_passes->foldPowers(work, m_size, m_powers.size, 4.0 / (m_windowNormaliser * m_windowNormaliser),
                             m_riseCoefficient, m_fallCoefficient, m_powers.data);
    }

    // i^e for the points i > 0 (the slope's weights), computed again when the exponent changed.
    const float* SlopeWeights() {
        if (m_slopeWeightsExponent != m_slopeExponent) {
            m_slopeWeightsExponent = m_slopeExponent;
            for (int i = 1; i < m_slopeWeights.size; ++i)
                m_slopeWeights.data[i] = std::pow(static_cast<float>(i), m_slopeExponent);
        }
        return m_slopeWeights.data;
    }

    void BuildWindow(int size) {
        m_window.SetSize(size, m_shrinkOnResize);
        FillAnalysisWindow(m_window.data, size);
        m_windowNormaliser = static_cast<double>(size);
    }

    void CopyCurrentInto(CCurve& target,
                         Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier>& values) {
        std::copy_n(m_levelsdB.data, m_levelsdB.size, values.data);
        target.GetTable().SetSamples(values.data);
    }

    float m_startOffset = 0.0f;
    Core::TDynamicVector<Value, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_powers;
    CCurve m_current;
    CCurve m_peak;
    CCurve m_average;
    int m_averageCount = 0;
    float m_riseCoefficient = 0.0f;
    float m_fallCoefficient = 0.0f;
    float m_fallTime = 0.0f;
    int m_size = 0;
    float m_floor = -120.0f;
    float m_absoluteThreshold = 1e-6f;
    float m_relativeThreshold = 0.0f;
    float m_peakFallRate = 0.0f;
    float m_slopeExponent = 0.0f;
    float m_gain = 1.0f;
    bool m_absoluteThresholdOn = false;
    bool m_relativeThresholdOn = false;
    bool m_recompute = true;
    bool m_shrinkOnResize = true;
    int m_samplesSinceUpdate = 0;
    Core::TDynamicVector<CFFTLocalData> m_frames;
    // The last N samples, the oldest at m_ringPosition (where the next one goes); kept only while
    // there are several frames.
    Core::TDynamicVector<Sample, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_ring;
    int m_ringPosition = 0;
    // The frame buffer, N doubles from m_workOffset, where the buffer was aligned when it was
    // sized. A single frame is filled there sample by sample, so a copy of the analyzer keeps the
    // offset with the samples rather than aligning them anew.
    Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_work;
    int m_workOffset = 0;
    // Per point: the current curve's dB value, and (below) the slope's weight.
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_levelsdB;
    // The peak and average curves' points. With the current one in m_levelsdB they are what the
    // curves' tables hold after each update: the analyzer reads its earlier points from here, never
    // from the tables, so a publisher may hand the curves back holding any earlier table of their
    // layout (Core::TIExchange) and the next update still rewrites them right.
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_peakValues;
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_averageValues;
    Core::TDynamicVector<float, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_slopeWeights;
    float m_slopeWeightsExponent = kNoWeights;
    TFFT<double> m_fft;
    // The workspace lent by the owner (ShareWorkspace), which a copy of the analyzer does not take.
    struct SLentWorkspace {
        CFFTAnalyzerWorkspace* shared = nullptr;
        SLentWorkspace() = default;
        SLentWorkspace(const SLentWorkspace&) {}
        SLentWorkspace& operator=(const SLentWorkspace&) { return *this; }
        ~SLentWorkspace() = default;
    };
    SLentWorkspace m_workspace;
    Core::TDynamicVector<double, Core::CStepGrowthStrategy, Core::TMemoryCopier> m_window;
    double m_windowNormaliser = 0.0;
    // The passes over frames and spectra for the processor at hand.
    const SSpectrumPasses* m_passes = &GetSpectrumPasses();
    // The sample rate and point count the frequency axis was last set for.
    double m_sampleRate = 0.0;
    int m_axisPoints = -1;
};

// The analyzer of the system: float samples, powers and curves, constrained-spline curves.
using CFFTAnalyzer = TFFTAnalyzer<float, float, Math::CSplineLookupTable>;

} // namespace Orvik::Audio::DSP::Algorithm
