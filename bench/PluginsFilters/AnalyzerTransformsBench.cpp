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

#include "Orvik/Audio/DSP/Algorithm/FFT.h"

#include <fftw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kBlockFrames = 882;
// One second of audio in whole blocks (50 of them).
constexpr int kFrames = static_cast<int>(kSampleRate) / kBlockFrames * kBlockFrames;
// Transforms timed back to back between two refills of the framework's in-place input; few enough
// that values that grow by about sqrt(N) per transform stay far from overflow.
constexpr int kTransformsPerBatch = 8;

struct SSetting {
    int precision;
    float speed;
};

struct CFFTWFree {
    void operator()(void* p) const { fftw_free(p); }
};
using CAlignedDoubles = std::unique_ptr<double[], CFFTWFree>;

CAlignedDoubles AllocateDoubles(int count) {
    return CAlignedDoubles(static_cast<double*>(fftw_malloc(sizeof(double) * static_cast<std::size_t>(count))));
}

// The transforms of one setting: `count` per second of audio (2·k·frames/N, not whole), timed with
// the framework's FFT or with FFTW on the same windowed frame.
class CTransforms {
public:
    CTransforms(int size, double count, const std::vector<float>& interleaved)
        : m_size(size), m_count(count), m_frame(AllocateDoubles(size)), m_work(AllocateDoubles(size)),
          m_fftwInput(AllocateDoubles(size)), m_fftwOutput(fftw_alloc_complex(static_cast<std::size_t>(size / 2 + 1))) {
        // Planning with FFTW_MEASURE overwrites the arrays, so the plan comes first.
        m_plan = fftw_plan_dft_r2c_1d(size, m_fftwInput.get(), m_fftwOutput, FFTW_MEASURE);
        const double last = static_cast<double>(size - 1);
        for (int j = 0; j < size; ++j) {
            const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(j) / last);
            m_frame[static_cast<std::size_t>(j)] =
                static_cast<double>(interleaved[static_cast<std::size_t>(2 * (j % kFrames))]) * window;
        }
        std::memcpy(m_fftwInput.get(), m_frame.get(), sizeof(double) * static_cast<std::size_t>(size));
        m_fft.SetCount(size);
        m_fft.Forward(m_work.get()); // builds the tables outside the timing
    }
    ~CTransforms() {
        fftw_destroy_plan(m_plan);
        fftw_free(m_fftwOutput);
    }
    CTransforms(const CTransforms&) = delete;
    CTransforms& operator=(const CTransforms&) = delete;

    // Processor seconds for the transforms of one second of audio. Both sides copy the frame into
    // their input before each batch (the framework's FFT works in place and needs it; FFTW's copy
    // is the same few bytes, so that the two times differ in their transforms alone).
    double Ours() {
        return Timed(m_work.get(), [this] { m_fft.Forward(m_work.get()); });
    }
    double Theirs() {
        return Timed(m_fftwInput.get(), [this] { fftw_execute(m_plan); });
    }

private:
    template <class Transform> double Timed(double* input, const Transform& transform) {
        const int whole = static_cast<int>(std::ceil(m_count));
        const double start = Bench::ThreadSeconds();
        for (int done = 0; done < whole; done += kTransformsPerBatch) {
            std::memcpy(input, m_frame.get(), sizeof(double) * static_cast<std::size_t>(m_size));
            const int batch = std::min(kTransformsPerBatch, whole - done);
            for (int i = 0; i < batch; ++i)
                transform();
        }
        return (Bench::ThreadSeconds() - start) * m_count / whole;
    }

    int m_size;
    double m_count;
    CAlignedDoubles m_frame;
    CAlignedDoubles m_work;
    CAlignedDoubles m_fftwInput;
    fftw_complex* m_fftwOutput;
    fftw_plan m_plan = nullptr;
    Orvik::Audio::DSP::Algorithm::TFFT<double> m_fft;
};

void Measure(int repetitions, const std::vector<SSetting>& settings) {
    const std::vector<float> input = Bench::MakeToneOverNoise(kFrames, kSampleRate);
    std::printf("%4s %5s %6s %3s %12s %12s %12s %10s %10s %10s\n", "P", "Speed", "N", "k", "core ns/fr", "ours ns/fr",
                "FFTW ns/fr", "core/ours", "core/FFTW", "ours/FFTW");
    for (const SSetting& setting : settings) {
        Bench::CSondrelMultiBlocks core(kSampleRate, kBlockFrames, setting.precision, setting.speed);
        const auto& analyzer = core.Core().GetAnalyzer(0);
        const int size = analyzer.GetSize();
        const int overlap = analyzer.GetOverlap();
        CTransforms transforms(size, 2.0 * overlap * kFrames / size, input);
        Bench::CInterleavedTimes times;
        times.MeasureOwnTimes(3, repetitions, [&](int side) {
            if (side == 1)
                return transforms.Ours();
            if (side == 2)
                return transforms.Theirs();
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
