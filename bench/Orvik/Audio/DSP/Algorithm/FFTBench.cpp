// Benchmark of the real FFT against FFTW's double real-to-complex transform, with the ratio of the
// two printed per size after the runs. This file holds the DSP benchmarks' main function.
//
//   taskset -c 6 build/release/bench/DSPBench --benchmark_filter=RealFFT
//   taskset -c 6 build/release/bench/DSPBench --fft-sweep [repetitions]
//
// The second form times the two transforms repetition after repetition in a rotating order at
// every size from 64 to 16384, by the thread's processor time, and prints the medians of the times
// and of the ratios within a repetition (less swayed by a shared machine than the first form).
#include "InterleavedTimes.h"
#include "TransformPair.h"

#include "Orvik/Audio/DSP/Algorithm/FFT.h"

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kSmallestSize = 256;
constexpr int kLargestSize = 32768;
constexpr int kTransformsPerBatch = Bench::CTransformPair::kTransformsPerBatch;

const char* const kOurs = "RealFFT/Orvik/";
const char* const kReference = "RealFFT/FFTW/";

using Bench::AllocateDoubles;
using Bench::CAlignedDoubles;

void FillWithNoise(double* data, int n) {
    std::mt19937 generator(1234u);
    for (int i = 0; i < n; ++i)
        data[i] = static_cast<double>(generator()) / 4294967296.0 * 2.0 - 1.0;
}

// Times batches of transforms, refilling the input (untimed) before each batch, and reports the
// time of one transform.
template <class Transform>
void TimeBatches(benchmark::State& state, const double* input, double* buffer, int n, Transform&& transform) {
    using Clock = std::chrono::steady_clock;
    for (auto _ : state) {
        std::memcpy(buffer, input, sizeof(double) * static_cast<std::size_t>(n));
        const Clock::time_point start = Clock::now();
        for (int i = 0; i < kTransformsPerBatch; ++i)
            transform();
        const Clock::time_point end = Clock::now();
        benchmark::DoNotOptimize(buffer[1]);
        state.SetIterationTime(std::chrono::duration<double>(end - start).count() / kTransformsPerBatch);
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void OurRealFFT(benchmark::State& state, int n) {
    const CAlignedDoubles input = AllocateDoubles(n);
    const CAlignedDoubles buffer = AllocateDoubles(n);
    FillWithNoise(input.get(), n);
    Orvik::Audio::DSP::Algorithm::TFFT<double> fft;
    fft.SetCount(n);
    fft.Forward(buffer.get()); // builds the tables outside the timing
    TimeBatches(state, input.get(), buffer.get(), n, [&] { fft.Forward(buffer.get()); });
}

void FFTWRealToComplex(benchmark::State& state, int n) {
    const CAlignedDoubles input = AllocateDoubles(n);
    const CAlignedDoubles buffer = AllocateDoubles(n);
    fftw_complex* output = fftw_alloc_complex(static_cast<std::size_t>(n / 2 + 1));
    // Measuring overwrites the arrays, so the plan comes first.
    const fftw_plan plan = fftw_plan_dft_r2c_1d(n, buffer.get(), output, FFTW_MEASURE);
    FillWithNoise(input.get(), n);
    TimeBatches(state, input.get(), buffer.get(), n, [&] { fftw_execute(plan); });
    benchmark::DoNotOptimize(output[1][0]);
    fftw_destroy_plan(plan);
    fftw_free(output);
}

void Sweep(int repetitions) {
    std::printf("%8s %12s %12s %12s\n", "n", "Orvik (ns)", "FFTW (ns)", "Orvik/FFTW");
    for (int n = 64; n <= 16384; n *= 2) {
        // Enough transforms per run that a run takes a few hundred microseconds.
        const int count = std::max(Bench::CTransformPair::kTransformsPerBatch, (1 << 18) / n);
        Bench::CTransformPair pair(n);
        FillWithNoise(pair.Input(), n);
        Bench::CInterleavedTimes times;
        times.MeasureOwnTimes(2, repetitions,
                              [&](int side) { return (side == 0 ? pair.Ours(count) : pair.Theirs(count)) / count; });
        std::printf("%8d %12.1f %12.1f %12.3f\n", n, 1e9 * times.MedianTime(0), 1e9 * times.MedianTime(1),
                    times.MedianRatio(0, 1));
        std::fflush(stdout);
    }
}

// The console output, then a table of our time over FFTW's per size.
class CRatioReporter : public benchmark::ConsoleReporter {
public:
    // With repetitions the median stands for a benchmark, else its single run.
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.error_occurred)
                continue;
            const std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                m_medians[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                m_nanoseconds[name] = run.GetAdjustedRealTime();
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [name, nanoseconds] : m_medians)
            m_nanoseconds[name] = nanoseconds;
        std::printf("\n%8s %14s %14s %12s\n", "n", "Orvik (ns)", "FFTW (ns)", "Orvik/FFTW");
        for (int n = kSmallestSize; n <= kLargestSize; n *= 2) {
            const auto ours = m_nanoseconds.find(kOurs + std::to_string(n) + "/manual_time");
            const auto reference = m_nanoseconds.find(kReference + std::to_string(n) + "/manual_time");
            if (ours == m_nanoseconds.end() || reference == m_nanoseconds.end())
                continue;
            std::printf("%8d %14.1f %14.1f %12.2f\n", n, ours->second, reference->second,
                        ours->second / reference->second);
        }
    }

private:
    std::map<std::string, double> m_nanoseconds;
    std::map<std::string, double> m_medians;
};

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strcmp(argv[1], "--fft-sweep") == 0) {
        Sweep(argc >= 3 ? std::max(1, std::atoi(argv[2])) : 201);
        return 0;
    }
    for (int n = kSmallestSize; n <= kLargestSize; n *= 2) {
        benchmark::RegisterBenchmark((kOurs + std::to_string(n)).c_str(), OurRealFFT, n)->UseManualTime();
        benchmark::RegisterBenchmark((kReference + std::to_string(n)).c_str(), FFTWRealToComplex, n)->UseManualTime();
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    CRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
