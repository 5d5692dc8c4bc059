// The FFT analyzer's passes over whole frames and spectra: the samples into the ring, the ring
// (or, with a single frame, the samples themselves) windowed into the transform's input, the
// transformed frame folded into the smoothed powers, and the curve points of an update. Each is
// a loop over the values that the compiler vectorises, built for the baseline instruction set,
// AVX2 and AVX-512 and chosen at run time; all give the same results to the bit as the plain
// loops, element by element, in the same order of operations.
#pragma once

#include <cstddef>

namespace Orvik::Audio::DSP::Algorithm {

// The figures of one curve update (SSpectrumPasses::curvePoints).
struct SCurvePointsSettings {
    float gain;
    float threshold;
    float floor;
    float peakFall;
    float averaged;
    float toAverage;
};

struct SSpectrumPasses {
    // target[i] := samples[i·stride] for i < count.
    void (*copyStrided)(const float* samples, std::ptrdiff_t stride, int count, float* target);
    // frame[j] := samples[j·stride]·window[j] in double, for j < count.
    void (*windowStrided)(const float* samples, std::ptrdiff_t stride, int count, const double* window, double* frame);
    // frame[j] := ring[(position + j) mod size]·window[j] in double, for j < size (the ring's
    // oldest sample at `position` is the frame's first).
    void (*windowRing)(const float* ring, int position, int size, const double* window, double* frame);
    // Folds the packed spectrum of a transform of `size` values into the first `bins` powers:
    // P = raw·scale with raw a[0]² at bin 0, a[1]² at bin size/2 and a[2j]² + a[2j+1]² between;
    // power := P + (power − P)·c, c = rise when P >= power, else fall, in double, stored as float,
    // zero and subnormal results as +0.
    void (*foldPowers)(const double* spectrum, int size, int bins, double scale, double rise, double fall,
                       float* powers);
    // The largest of 0 and the powers (NaN powers are passed over).
    float (*largestPower)(const float* powers, int count);
    // The curve points of an update, block by block while each block is in the nearest cache:
    // level := powers[i]·gain, then times weights[i] for i > 0 when `weights` is given;
    // current[i] := its decibels as PowersTodB gives them (threshold, floor); then
    // peak[i] := max(current[i], peak[i] − peakFall) (current[i] when the difference is NaN) and
    // average[i] := (averaged·average[i] + current[i])·toAverage.
    void (*curvePoints)(const float* powers, const float* weights, int count, const SCurvePointsSettings& settings,
                        float* current, float* peak, float* average);
};

// The passes for the processor at hand (its fastest instruction set).
const SSpectrumPasses& GetSpectrumPasses();

namespace Detail {
// The passes of every instruction set the processor runs, for the tests: index 0 is the baseline's
// and the last (count - 1) the fastest's; the count is at least 1.
int GetSpectrumPassesVariantCount();
const SSpectrumPasses& GetSpectrumPassesVariant(int index);
} // namespace Detail

} // namespace Orvik::Audio::DSP::Algorithm
