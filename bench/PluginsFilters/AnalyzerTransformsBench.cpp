// The analyzer core against the cost of its own transforms: a stereo frame needs 2·k/N real
// transforms of size N, and everything the core does around them (storing and windowing the
// samples, folding the powers, the curves in dB) is measured against them. Per setting (Precision
// 1 to 10 at Speed 100 and 200) it times, repetition after repetition in a rotating order, one
// second of audio through the core (blocks of 882 frames, the outputs updated after each block, as
// AnalyzerPeerBench runs it), and the same number of transforms of the same size with the
// framework's FFT and with FFTW's real-to-complex plan (FFTW_MEASURE). It prints the medians of the
// times per stereo frame and of the ratios within a repetition: core ÷ the framework's transforms,
// core ÷ FFTW's, and the framework's FFT ÷ FFTW.
//
// The transforms run in batches of eight on a windowed frame of the same audio; the framework's FFT
// works in place, so its input is copied back before each batch, and FFTW's likewise. Every side
// is timed by the processor time of the thread, which a machine shared with other work inflates far
// less than the wall clock.
//
//   taskset -c 3 build/release/bench/AnalyzerTransformsBench [repetitions] [precision speed]
//   build/release/bench/AnalyzerTransformsBench --core precision speed seconds
//
// The second form only runs the core on that many seconds of audio, for a profiler (perf record).
#include "InterleavedTimes.h"
#include "SondrelMultiBenchSupport.h"
#include "TransformPair.h"

#include "Orvik/Audio/DSP/Algorithm/FFTAnalyzer.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kBlockFrames = 882;
// One second of audio in whole blocks (50 of them).
constexpr int kFrames = static_cast<int>(kSampleRate) / kBlockFrames * kBlockFrames;

struct SSetting {
    int precision;
    float speed;
};

// The windowed frame both transforms take: the left channel's first N samples of the audio.
void FillWindowedFrame(double* frame, int size, const std::vector<float>& interleaved) {
    Orvik::Audio::DSP::Algorithm::FillAnalysisWindow(frame, size);
    for (int j = 0; j < size; ++j)
        frame[j] *= static_cast<double>(interleaved[static_cast<std::size_t>(2 * (j % kFrames))]);
}

void Measure(int repetitions, const std::vector<SSetting>& settings) {
    const std::vector<float> input = Bench::MakeToneOverNoise(kFrames, kSampleRate);
    std::printf("%4s %5s %6s %3s %12s %12s %12s %10s %10s %10s\n", "P", "Speed", "N", "k", "core ns/fr", "ours ns/fr",
                "FFTW ns/fr", "core/ours", "core/FFTW", "ours/FFTW");
    for (const SSetting& setting : settings) {
        Bench::CSondrelMultiBlocks core(kSampleRate, kBlockFrames, setting.precision, setting.speed);
        const auto& analyzer = core.Core().GetAnalyzer(0);
        const int size = analyzer.GetSize();
        const int overlap = analyzer.GetOverlap();
        // The transforms of one second of audio: 2·k·frames/N, not whole.
        const double count = 2.0 * overlap * kFrames / size;
        Bench::CTransformPair transforms(size);
        FillWindowedFrame(transforms.Input(), size, input);
        Bench::CInterleavedTimes times;
        times.MeasureOwnTimes(3, repetitions, [&](int side) {
            if (side == 1)
                return transforms.Ours(count);
            if (side == 2)
                return transforms.Theirs(count);
            const double start = Bench::ThreadSeconds();
            core.Blocks(input.data(), kFrames);
            return Bench::ThreadSeconds() - start;
        });
        const double toNanosecondsPerFrame = 1e9 / kFrames;
        std::printf("%4d %5.0f %6d %3d %12.3f %12.3f %12.3f %10.3f %10.3f %10.3f\n", setting.precision,
                    static_cast<double>(setting.speed), size, overlap, toNanosecondsPerFrame * times.MedianTime(0),
                    toNanosecondsPerFrame * times.MedianTime(1), toNanosecondsPerFrame * times.MedianTime(2),
                    times.MedianRatio(0, 1), times.MedianRatio(0, 2), times.MedianRatio(1, 2));
        std::fflush(stdout);
    }
}

// Only the core, for a profiler.
void RunCore(const SSetting& setting, int seconds) {
    const std::vector<float> input = Bench::MakeToneOverNoise(kFrames, kSampleRate);
    Bench::CSondrelMultiBlocks core(kSampleRate, kBlockFrames, setting.precision, setting.speed);
    for (int second = 0; second < seconds; ++second)
        core.Blocks(input.data(), kFrames);
    std::printf("%d seconds of audio at Precision %d, Speed %.0f\n", seconds, setting.precision,
                static_cast<double>(setting.speed));
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::strcmp(argv[1], "--core") == 0) {
        RunCore({std::atoi(argv[2]), static_cast<float>(std::atof(argv[3]))}, std::max(1, std::atoi(argv[4])));
        return EXIT_SUCCESS;
    }
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    std::vector<SSetting> settings;
    if (argc > 3) {
        settings.push_back({std::atoi(argv[2]), static_cast<float>(std::atof(argv[3]))});
    } else {
        for (const float speed : {100.0f, 200.0f})
            for (int precision = 1; precision <= 10; ++precision)
                settings.push_back({precision, speed});
    }
    Measure(repetitions, settings);
    return EXIT_SUCCESS;
}
