// The command-line host of the analyzer plug-in. Until the plug-in module exists it reports the
// build it belongs to and runs the framework's real FFT over a built-in test tone.
#include "Orvik/Audio/DSP/Algorithm/FFT.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <numbers>
#include <vector>

namespace {

constexpr const char* kProductName = "Sondrel Dodod";
constexpr const char* kProductTitle = "Dodod-Track Spectrum Analyzer";

// The built-in test signal: a full-scale tone centred on bin 16 of a 512-point frame at 32 kHz.
constexpr double kSampleRate = 32000.0;
constexpr int kFrameSize = 512;
constexpr double kToneFrequency = 1000.0;

void PrintUsage() { std::printf("usage: sondrel-host [--version | --help]\n"); }

double ToDecibels(double magnitude) { return magnitude > 0.0 ? 20.0 * std::log10(magnitude) : -200.0; }

// Transforms one frame of the tone and prints the strongest bins, scaled so that a full-scale
// sine centred on a bin reads 0 dB.
int AnalyseTestTone() {
    std::vector<double> frame(kFrameSize);
    for (int i = 0; i < kFrameSize; ++i)
        frame[static_cast<std::size_t>(i)] = std::sin(2.0 * std::numbers::pi * kToneFrequency * i / kSampleRate);

    Orvik::Audio::DSP::Algorithm::TFFT<double> fft;
    fft.SetCount(kFrameSize);
    fft.Forward(frame.data());

    std::printf("Test tone: %.0f Hz, full scale, %.0f Hz sampling, %d-point frame\n", kToneFrequency, kSampleRate,
                kFrameSize);
    std::printf("bin,frequency_hz,level_db\n");
    for (int bin = 1; bin < kFrameSize / 2; ++bin) {
        const double re = frame[static_cast<std::size_t>(2 * bin)];
        const double im = frame[static_cast<std::size_t>(2 * bin + 1)];
        const double level = ToDecibels(2.0 * std::sqrt(re * re + im * im) / kFrameSize);
        if (level > -60.0)
            std::printf("%d,%.1f,%.2f\n", bin, bin * kSampleRate / kFrameSize, level);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--help") == 0) {
        PrintUsage();
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--version") != 0) {
        std::fprintf(stderr, "sondrel-host: unknown argument '%s'\n", argv[1]);
        PrintUsage();
        return 2;
    }
    std::printf("%s (%s) %s\n", kProductName, kProductTitle, ORVIK_VERSION);
    if (argc > 1)
        return 0;
    return AnalyseTestTone();
}
