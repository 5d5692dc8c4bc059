// What the host's default report costs: whole runs of the host (module load and registration, the
// graph, a minute of 16-bit stereo at 44.1 kHz streamed from a file, the tail, the report) with the
// peaks from the loudest levels over the input (the default, which reads the curves at every
// publication) against the same runs with the peaks from the instant curve at the end, at the
// default settings and at the heaviest (Precision 10, Speed 200); and the host's whole run at
// blocks of 256 against the plug-in's own work through the graph on the same audio (streamed from
// memory through a graph built once, as BindingOverheadBench's host side). Repetition after
// repetition in a rotating order; prints the medians of the times and of the ratios within a
// repetition.
//
//   taskset -c 5 build/release/bench/PeakReportBench [repetitions]
#include "HostRun.h"
#include "SampleLayout.h"

#include "host/HostBenchSupport.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr std::int64_t kFrames = 60 * static_cast<std::int64_t>(kRate);
constexpr int kSmallBlock = 256;

struct SSide {
    const char* name;
    SondrelHost::EPeakSource peaks;
    bool heaviest;
    int blockFrames; // 0: the host's default
};

// The host runs; the last side is the graph alone.
constexpr SSide kRuns[] = {
    {"loudest", SondrelHost::EPeakSource::Loudest, false, 0},
    {"instant", SondrelHost::EPeakSource::Instant, false, 0},
    {"loudest P10 S200", SondrelHost::EPeakSource::Loudest, true, 0},
    {"instant P10 S200", SondrelHost::EPeakSource::Instant, true, 0},
    {"loudest, blocks of 256", SondrelHost::EPeakSource::Loudest, false, kSmallBlock},
};
constexpr int kRunCount = static_cast<int>(sizeof(kRuns) / sizeof(kRuns[0]));
constexpr int kSides = kRunCount + 1;

} // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const std::string folder = SondrelBench::MakeScratchFolder("sondrel-peak-report-bench");
    if (folder.empty())
        return EXIT_FAILURE;
    const std::vector<short> pcm = SondrelBench::MakeBenchPcm(kRate, kFrames);
    const std::string input = folder + "/long.wav";
    if (!SondrelBench::WriteBenchWav(input, pcm, kRate))
        return EXIT_FAILURE;

    std::FILE* sink = std::fopen("/dev/null", "w");
    std::vector<SondrelHost::SHostOptions> options(kRunCount);
    for (int run = 0; run < kRunCount; ++run) {
        SondrelHost::SHostOptions& option = options[static_cast<std::size_t>(run)];
        option.inputFile = input;
        option.registryFolder = folder;
        option.peakSource = kRuns[run].peaks;
        option.progress = false;
        if (kRuns[run].blockFrames > 0)
            option.blockFrames = kRuns[run].blockFrames;
        if (kRuns[run].heaviest)
            option.params = {{"Precision", 10.0}, {"Speed", 200.0}};
    }

    // The plug-in's own work: the module loaded and the graph built once, outside the timing.
    SondrelHost::CPluginModule module;
    SondrelHost::CGraphSession session(nullptr);
    std::string error;
    const WAVEFORMATEX format = SondrelHost::MakeWaveFormat(SondrelHost::ESampleFormat::Pcm16, 2, kRate);
    if (!module.Load(SONDREL_BENCH_MODULE, error) || FAILED(module.Register()) ||
        !session.CreateFilter(module, error) || !session.Connect(format, kSmallBlock, error) || !session.Start(error)) {
        std::fprintf(stderr, "cannot start the graph: %s\n", error.c_str());
        return EXIT_FAILURE;
    }
    const auto run = [&](int side) {
        if (side == kRunCount)
            return SondrelBench::StreamThroughHost(session, pcm, kSmallBlock);
        return SondrelHost::RunHostWithOptions(options[static_cast<std::size_t>(side)], sink, sink) ==
               SondrelHost::kExitSuccess;
    };
    SondrelBench::CInterleavedTimes times;
    const bool measured = times.Measure(kSides, repetitions, run);
    std::fclose(sink);
    if (!measured) {
        std::fprintf(stderr, "a run failed\n");
        return EXIT_FAILURE;
    }
    for (int side = 0; side < kSides; ++side) {
        std::printf("%-32s %9.1f ms\n", side < kRunCount ? kRuns[side].name : "graph alone, blocks of 256",
                    1000.0 * times.MedianTime(side));
    }
    std::printf("loudest / instant, defaults         %6.3f\n", times.MedianRatio(0, 1));
    std::printf("loudest / instant, P10 S200         %6.3f\n", times.MedianRatio(2, 3));
    std::printf("host / graph alone, blocks of 256   %6.3f\n", times.MedianRatio(4, kRunCount));
    std::filesystem::remove_all(folder);
    return EXIT_SUCCESS;
}
