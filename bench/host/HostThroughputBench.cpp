// Throughput of the host program on a long file: the whole run (module load and registration,
// graph, streaming the file through the filter block by block, the tail, the report) on a minute
// of 16-bit stereo at 44.1 kHz, in samples per second and as a multiple of real time; and what
// keeping the loudest spectrum (the curves read at every publication) costs over reading them
// once at the end.
#include "HostRun.h"

#include "host/HostBenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr int kSampleRate = 44100;
constexpr int kSeconds = 60;
constexpr std::int64_t kFrames = static_cast<std::int64_t>(kSampleRate) * kSeconds;

// A scratch folder with the long input file and the benchmark's own registry.
class CScratch {
public:
    CScratch() {
        char pattern[] = "/tmp/sondrel-host-bench-XXXXXX";
        const char* made = mkdtemp(pattern);
        folder = made != nullptr ? made : "/tmp";
        input = folder + "/long.wav";
        SondrelBench::WriteBenchWav(input, SondrelBench::MakeBenchPcm(kSampleRate, kFrames), kSampleRate);
    }
    ~CScratch() {
        std::remove(input.c_str());
        std::remove((folder + "/classes-root.reg").c_str());
        std::remove((folder + "/classes-root.reg.lock").c_str());
        rmdir(folder.c_str());
    }
    std::string folder;
    std::string input;
};

CScratch& Scratch() {
    static CScratch scratch;
    return scratch;
}

void RunOnLongFile(benchmark::State& state, int blockFrames, SondrelHost::EPeakSource peakSource) {
    SondrelHost::SHostOptions options;
    options.inputFile = Scratch().input;
    options.registryFolder = Scratch().folder;
    options.blockFrames = blockFrames;
    options.peakSource = peakSource;
    options.progress = false;
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) {
        if (SondrelHost::RunHostWithOptions(options, sink, sink) != SondrelHost::kExitSuccess) {
            state.SkipWithError("the host run failed (is the plug-in module built?)");
            break;
        }
    }
    std::fclose(sink);
    const double frames = static_cast<double>(kFrames) * static_cast<double>(state.iterations());
    state.counters["samples/s"] = benchmark::Counter(2.0 * frames, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(frames / kSampleRate, benchmark::Counter::kIsRate);
}
void HostRunOnLongFile(benchmark::State& state) {
    RunOnLongFile(state, static_cast<int>(state.range(0)), SondrelHost::EPeakSource::Loudest);
}
BENCHMARK(HostRunOnLongFile)->Arg(256)->Arg(1024)->Arg(4096)->Unit(benchmark::kMillisecond)->UseRealTime();

// 0: the peaks from the instant curve at the end of the input; 1: from the loudest levels.
void HostRunPeaksFrom(benchmark::State& state) {
    RunOnLongFile(state, 1024,
                  state.range(0) == 0 ? SondrelHost::EPeakSource::Instant : SondrelHost::EPeakSource::Loudest);
}
BENCHMARK(HostRunPeaksFrom)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
