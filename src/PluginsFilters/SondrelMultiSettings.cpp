// The analyzer core's parameter arithmetic, kept in the single and double precision steps the
// product has always used, so that sizes, overlaps and times come out exactly as before.
#include "PluginsFilters/SondrelMultiSettings.h"

#include "Orvik/Core/FloatToInt.h"

#include <algorithm>
#include <cmath>

namespace PluginsFilters {

namespace {

// "Abs Threshold" at this value (its minimum) lets everything above the floor show.
constexpr float kAbsThresholdOff = -120.0f;

} // namespace

// The fraction is dropped before the shift, so the size changes only at whole values of
// `precision`. Nothing here bounds the shift count, so the value must already lie within its
// range, as ReadSondrelMultiValues leaves it.
int TransformSizeOf(float precision) { return 1 << (Orvik::Core::TruncateToInt(precision) + 4); }

// At 48000 Hz and a speed of 100, 10.5 spectra per second are wanted, one every 4571 samples or
// so. A size of 16384 holds about 3.58 of those spans, which rounds to 4; a size of 512 holds
// about 0.11, which is raised to 1.
int OverlapOf(int size, double sampleRate, float speed) {
    const float spectraPerSecond = speed * 0.095f + 1.0f;
    const float framesPerSize = static_cast<float>(size) / (static_cast<float>(sampleRate) / spectraPerSecond);
    // The lower limit is applied before the rounding, so a short transform gives 1 and never 0.
    return Orvik::Core::TruncateToInt(std::max(framesPerSize, 1.0f) + 0.5f);
}

SAnalyzerSettings ComputeAnalyzerSettings(const SSondrelMultiValues& values, double sampleRate, float floor) {
    SAnalyzerSettings settings{};
    settings.size = TransformSizeOf(values[kParamPrecision]);
    // Milliseconds to seconds in single precision, to samples in double.
    settings.fallTime = static_cast<float>(static_cast<double>(values[kParamRelease] * 0.001f) * sampleRate);
    // Attack becomes the rise and release the fall: 10 ms at 48000 Hz is 480 samples.
    settings.riseTime = static_cast<float>(static_cast<double>(values[kParamAttack] * 0.001f) * sampleRate);
    // The overlap depends on the transform size, so `settings.size` has to be set by now.
    settings.overlap = OverlapOf(settings.size, sampleRate, values[kParamSpeed]);
    // The exact comparison works because clamping puts a value at or below the minimum on exactly
    // that minimum. Anything above it, even -119.9, is used as the threshold itself.
    const float threshold = values[kParamAbsThreshold] == kAbsThresholdOff ? floor : values[kParamAbsThreshold];
    // These are power ratios, hence a tenth of the dB value and not a twentieth: -60 dB gives
    // 0.000001.
    settings.absoluteThreshold = std::pow(10.0f, threshold * 0.1f);
    settings.relativeThreshold = values[kParamRelThreshold] * 0.01f;
    settings.slope = values[kParamSlope];
    settings.gain = std::pow(10.0f, values[kParamOffset] * 0.1f);
    // A rate per second becomes one per sample: 24 at 48000 Hz gives 0.0005. A sampling rate of 0
    // gives 0 instead of a division by zero.
    settings.peakFallRate =
        sampleRate != 0.0 ? static_cast<float>(static_cast<double>(values[kParamPeakReset]) / sampleRate) : 0.0f;
    return settings;
}

void ApplyAnalyzerSettings(const SAnalyzerSettings& settings, double sampleRate,
                           Orvik::Audio::DSP::Algorithm::CFFTAnalyzer& analyzer) {
    // `sampleRate` must be the one the settings were computed with, since the times and the peak
    // fall are already counted in samples. Rise and fall are both floats, so swapping them would
    // still compile.
    analyzer.Configure(sampleRate, settings.size, settings.riseTime, settings.fallTime, settings.overlap);
    analyzer.SetAbsoluteThreshold(settings.absoluteThreshold);
    analyzer.SetAbsoluteThresholdOn(true);
    analyzer.SetRelativeThreshold(settings.relativeThreshold);
    analyzer.SetRelativeThresholdOn(true);
    analyzer.SetSlope(settings.slope);
    analyzer.SetGain(settings.gain);
    analyzer.SetPeakFallRate(settings.peakFallRate);
}

int StereoModeOf(float value) { return Orvik::Core::TruncateToInt(static_cast<double>(value) + 0.5); }

bool ReadSondrelMultiValues(const Orvik::Containers::IConstValueVector<float>& values,
                            const Orvik::Containers::IConstVector<Orvik::DataModel::Objects::IConstParamInfo>& infos,
                            SSondrelMultiValues& out) {
    // Both collections are checked before the first write, since the loop indexes them together.
    // Values beyond the expected count are ignored.
    if (values.GetCount() < kSondrelMultiParamsCount || infos.GetCount() < kSondrelMultiParamsCount)
        return false;
    for (int i = 0; i < kSondrelMultiParamsCount; ++i) {
        const float value = values.GetValue(i);
        // Clamping the stereo mode would turn a value that names no mode into the nearest valid
        // one, so it passes through unchanged.
        out.values[i] = i == kParamStereoMode ? value : Orvik::DataModel::Objects::ClampToRange(value, *infos.GetAt(i));
    }
    return true;
}

} // namespace PluginsFilters
