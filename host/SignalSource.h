// The built-in test signal of the host: a sum of sines and uniform noise on both channels, made
// block by block as 32-bit float stereo frames.
#pragma once

#include "HostOptions.h"

#include <cstdint>
#include <vector>

namespace SondrelHost {

class CSignalGenerator {
public:
    // Tones peak at their level in dBFS; the noise peaks at `noiseDb` (none below -200 dB). The
    // noise of each channel is drawn separately from the process-wide 15-bit generator.
    CSignalGenerator(double sampleRate, std::vector<STone> tones, double noiseDb);

    // The next `frames` interleaved stereo frames. The phase of every tone is computed from the
    // frame index, so long signals keep their frequency exactly.
    void Generate(float* stereo, int frames);

    std::int64_t GetPosition() const { return m_position; }

private:
    double m_sampleRate;
    std::vector<STone> m_tones;
    std::vector<double> m_amplitudes;
    double m_noiseAmplitude;
    std::int64_t m_position = 0;
};

// Peak amplitude of a level in dBFS.
double DecibelsToAmplitude(double decibels);

} // namespace SondrelHost
