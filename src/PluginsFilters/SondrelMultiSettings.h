// How the analyzer core turns its parameter values into the settings of one FFT analyzer: the
// transform size from "Precision", the overlap from "Speed", the smoothing times, thresholds,
// slope, level offset and peak fall.
#pragma once

#include "Orvik/Audio/DSP/Algorithm/FFTAnalyzer.h"
#include "Orvik/Containers/ValueVector.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "PluginsFilters/SondrelMultiInfo.h"

namespace PluginsFilters {

// The parameter values as the core applies them, index = ESondrelMultiParam.
struct SSondrelMultiValues {
    float values[kSondrelMultiParamsCount];

    float operator[](int index) const { return values[index]; }
};

// Everything one analyzer takes from the parameter values at a given sample rate.
struct SAnalyzerSettings {
    int size;                // N, a power of two from 32 to 16384
    float riseTime;          // samples
    float fallTime;          // samples
    int overlap;             // k, frames per N samples
    float absoluteThreshold; // power ratio
    float relativeThreshold; // fraction of the way from the floor to the loudest bin
    float slope;             // dB per octave
    float gain;              // power ratio
    float peakFallRate;      // dB per sample
};

// The transform size of a "Precision" value within [1, 10]: 2^(int(precision) + 4), so 1 gives
// 32, 5 (and 5.9) give 512 and 10 gives 16384.
int TransformSizeOf(float precision);

// The overlap for a "Speed" value: about 1 + 0.095·speed spectra per second, never fewer than
// one frame per N samples. Computed in single precision as the product always has.
int OverlapOf(int size, double sampleRate, float speed);

// The settings of one analyzer with the floor `floor` (dB) from values clamped to their ranges.
SAnalyzerSettings ComputeAnalyzerSettings(const SSondrelMultiValues& values, double sampleRate, float floor);

// Configures `analyzer` at `sampleRate` and sets its thresholds (both switched on), slope, gain
// and peak fall rate.
void ApplyAnalyzerSettings(const SAnalyzerSettings& settings, double sampleRate,
                           Orvik::Audio::DSP::Algorithm::CFFTAnalyzer& analyzer);

// The stereo mode of a "Stereo Mode" value: the value rounded half up, without clamping, so that
// a value outside the modes (NaN included) names no mode and feeds neither analyzer.
int StereoModeOf(float value);

// Reads the first kSondrelMultiParamsCount values, each clamped to its description's [min, max]
// (NaN gives the minimum) except "Stereo Mode", which StereoModeOf reads as it comes. Returns
// false, leaving `out` untouched, when `values` holds fewer values than there are parameters.
bool ReadSondrelMultiValues(const Orvik::Containers::IConstValueVector<float>& values,
                            const Orvik::Containers::IConstVector<Orvik::DataModel::Objects::IConstParamInfo>& infos,
                            SSondrelMultiValues& out);

} // namespace PluginsFilters
