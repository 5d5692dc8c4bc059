// The command-line host of the analyzer plug-in. Until the plug-in module exists it reports the
// build it belongs to and runs the product's analyzer core over a built-in test tone, creating the
// core and starting its stream as the host binding does.
#include "Orvik/Audio/DSP/AudioStreams.h"
#include "PluginsFilters/ProductDefinition.h"
#include "PluginsFilters/SondrelMulti.h"
#include "Validation.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr const char* kProductName = "Sondrel Dodod";
constexpr const char* kProductTitle = "Dodod-Track Spectrum Analyzer";

// The built-in test signal: one second of a full-scale tone on the left channel and silence on the
// right, at a rate where the tone is centred on bin 16 of the core's default 512-point frame.
constexpr double kSampleRate = 32000.0;
constexpr double kToneFrequency = 1000.0;
constexpr int kBlockFrames = 640; // 50 output updates per second

void PrintUsage() {
    std::printf("usage: sondrel-host [--version | --help]\n"
                "       sondrel-host validate [--seed S] [--duration SECONDS] [--module PATH]\n");
}

// Runs the tone through the core at its default settings and prints the points of channel 1's
// instant spectrum above -60 dB (a bin-centred full-scale sine reads -6.04 dB).
int AnalyseTestTone() {
    std::unique_ptr<Orvik::Audio::DSP::IFilter> core(PluginsFilters::CreatePluginFilter());
    if (core == nullptr) {
        std::fprintf(stderr, "sondrel-host: cannot create the analyzer core\n");
        return 1;
    }
    bool resetParams = true; // creation: the defaults at 44100 Hz
    core->SetSamplingRate(44100.0, resetParams);
    resetParams = true; // the stream starts at the tone's rate, with the default settings
    core->SetSamplingRate(kSampleRate, resetParams);

    const int frames = static_cast<int>(kSampleRate);
    std::vector<float> block(2 * kBlockFrames);
    Orvik::Audio::DSP::CAudioStream streams[2];
    for (int channel = 0; channel < 2; ++channel)
        streams[channel].SetInterleavedChannel(block.data(), channel, 2, kBlockFrames);
    Orvik::Audio::DSP::CAudioStreams inputs(2, streams);
    Orvik::Audio::DSP::CAudioStreams outputs(2, streams);
    Orvik::Audio::DSP::CProcessData data;
    data.inputs = &inputs;
    data.outputs = &outputs;
    data.samplesCount = kBlockFrames;
    for (int start = 0; start + kBlockFrames <= frames; start += kBlockFrames) {
        for (int j = 0; j < kBlockFrames; ++j) {
            const double phase = 2.0 * std::numbers::pi * kToneFrequency * (start + j) / kSampleRate;
            block[static_cast<std::size_t>(2 * j)] = static_cast<float>(std::sin(phase));
            block[static_cast<std::size_t>(2 * j + 1)] = 0.0f;
        }
        core->Process(data);
        core->UpdateOutputs();
    }

    const auto& analyzer = dynamic_cast<const PluginsFilters::CSondrelMulti&>(*core).GetAnalyzer(0);
    const auto& spectrum = core->GetOutputCurves().GetValue(PluginsFilters::kCurveInstant1);
    std::printf("Test tone: %.0f Hz, full scale on the left, %.0f Hz sampling, %d-point frames\n", kToneFrequency,
                kSampleRate, analyzer.GetSize());
    std::printf("bin,frequency_hz,level_db\n");
    for (int bin = 1; bin < analyzer.GetBinCount(); ++bin) {
        const double frequency = bin * kSampleRate / analyzer.GetSize();
        const float level = spectrum.GetValue(static_cast<float>(frequency));
        if (level > -60.0f)
            std::printf("%d,%.1f,%.2f\n", bin, frequency, level);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "validate") == 0)
        return SondrelHost::RunValidateCommand(argc - 2, argv + 2, argv[0]);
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
