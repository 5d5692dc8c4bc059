// The built-in test signal of the host.
#include "SignalSource.h"

#include "Orvik/Core/Random15.h"

#include <cmath>
#include <numbers>

namespace SondrelHost {

namespace {
// Levels below this are silence.
constexpr double kSilenceDb = -200.0;
} // namespace

double DecibelsToAmplitude(double decibels) { return decibels < kSilenceDb ? 0.0 : std::pow(10.0, decibels / 20.0); }

CSignalGenerator::CSignalGenerator(double sampleRate, std::vector<STone> tones, double noiseDb)
    : m_sampleRate(sampleRate), m_tones(std::move(tones)), m_noiseAmplitude(DecibelsToAmplitude(noiseDb)) {
    for (const STone& tone : m_tones)
        m_amplitudes.push_back(DecibelsToAmplitude(tone.levelDb));
}

void CSignalGenerator::Generate(float* stereo, int frames) {
    for (int i = 0; i < frames; ++i, ++m_position) {
        double tones = 0.0;
        for (std::size_t t = 0; t < m_tones.size(); ++t) {
            // The cycles completed so far are dropped before the sine, keeping its argument small.
            const double cycles = m_tones[t].frequency * static_cast<double>(m_position) / m_sampleRate;
            tones += m_amplitudes[t] * std::sin(2.0 * std::numbers::pi * (cycles - std::floor(cycles)));
        }
        for (int channel = 0; channel < 2; ++channel) {
            double sample = tones;
            if (m_noiseAmplitude > 0.0) {
                const double uniform = 2.0 * Orvik::Core::NextRandom15() / Orvik::Core::kRandom15Max - 1.0;
                sample += m_noiseAmplitude * uniform;
            }
            stereo[2 * i + channel] = static_cast<float>(sample);
        }
    }
}

} // namespace SondrelHost
