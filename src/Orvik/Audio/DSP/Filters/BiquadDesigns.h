// The design rules of the five biquad filters: how their parameter values become the working form
// of a ramp entry, how an entry advances by its increment, and how an entry becomes coefficients
// (the low-pass, high-pass, peaking and shelving designs of the audio EQ cookbook, low and high
// pass with Q = 1/sqrt 2, shelves with slope 1, the peak's alpha taken as sin w * bandwidth / 2).
#pragma once

#include "Orvik/Audio/DSP/Algorithm/BiquadFrequencyResponse.h"
#include "Orvik/Audio/DSP/Filters/FilterCommon.h"

namespace Orvik::Audio::DSP::Filters {

// The cut filters' entry: the angular frequency w in radians per sample.
struct SFrequencyEntry {
    float w = 0.0f;

    void Advance(const SFrequencyEntry& increment) { w += increment.w; }
};

// Parameter 0: the cutoff frequency in Hz.
struct SCutDesignBase {
    using CEntry = SFrequencyEntry;
    static CEntry FromValues(const Containers::IConstValueVector<float>& values, double invSampleRate);
};

struct SLowPassDesign : SCutDesignBase {
    static Algorithm::SBiquadCoefficients Design(const CEntry& entry, double invSampleRate);
};

struct SHighPassDesign : SCutDesignBase {
    static Algorithm::SBiquadCoefficients Design(const CEntry& entry, double invSampleRate);
};

// The peak's entry: w, k = bandwidth / 2 in octaves, A = 10^(gain / 40).
struct SPeakEntry {
    float w = 0.0f;
    float k = 0.0f;
    float A = 0.0f;

    void Advance(const SPeakEntry& increment) {
        w += increment.w;
        k += increment.k;
        A *= increment.A;
    }
};

// Parameters 0 frequency (Hz), 1 bandwidth (octaves), 2 gain (dB). The design holds the bandwidth
// at 0.01 octave or more.
struct SPeakDesign {
    using CEntry = SPeakEntry;
    static CEntry FromValues(const Containers::IConstValueVector<float>& values, double invSampleRate);
    static Algorithm::SBiquadCoefficients Design(const CEntry& entry, double invSampleRate);
};

// The shelves' entry: w and r = 10^(gain / 80), the fourth root of the linear gain.
struct SShelfEntry {
    float w = 0.0f;
    float r = 0.0f;

    void Advance(const SShelfEntry& increment) {
        w += increment.w;
        r *= increment.r;
    }
};

// Parameters 0 frequency (Hz), 1 gain (dB).
struct SShelfDesignBase {
    using CEntry = SShelfEntry;
    static CEntry FromValues(const Containers::IConstValueVector<float>& values, double invSampleRate);
};

struct SLowShelfDesign : SShelfDesignBase {
    static Algorithm::SBiquadCoefficients Design(const CEntry& entry, double invSampleRate);
};

struct SHighShelfDesign : SShelfDesignBase {
    static Algorithm::SBiquadCoefficients Design(const CEntry& entry, double invSampleRate);
};

} // namespace Orvik::Audio::DSP::Filters
