// The analyzer core against the plain FFTW analyzer doing the same work on the same stereo audio:
// both run one second of audio in blocks of 882 frames with a curve update after each block,
// alternately, repetition after repetition; the medians of their times and of the ratio of each
// pair are printed per setting. With --check it instead runs both on three seconds at small and
// default sizes and fails unless every curve point of the core lies within 0.001 dB of the peer's.
//
//   taskset -c 3 build/release/bench/AnalyzerPeerBench [repetitions]
//   build/release/bench/AnalyzerPeerBench --check
#include "InterleavedTimes.h"
#include "PlainAnalyzer.h"
#include "SondrelMultiBenchSupport.h"

#include "PluginsFilters/SondrelMulti.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kBlockFrames = 882;

std::vector<float> MakeInput(int frames) { return Bench::MakeToneOverNoise(frames, kSampleRate); }

// The core at a sample rate with every parameter at its default but precision and speed.
class CCoreRun : public Bench::CSondrelMultiBlocks {
public:
    CCoreRun(int precision, float speed) : CSondrelMultiBlocks(kSampleRate, kBlockFrames, precision, speed) {}
};

// Two plain analyzers set like the core's two.
class CPeerRun {
public:
    explicit CPeerRun(const PluginsFilters::CSondrelMulti& core)
        : m_left(core.GetAnalyzer(0)), m_right(core.GetAnalyzer(1)) {}

    void Block(const float* interleaved) {
        m_left.Process(interleaved, 2, kBlockFrames);
        m_right.Process(interleaved + 1, 2, kBlockFrames);
        m_left.UpdateCurves();
        m_right.UpdateCurves();
    }

    const Bench::CPlainAnalyzer& Analyzer(int index) const { return index == 0 ? m_left : m_right; }

private:
    Bench::CPlainAnalyzer m_left;
    Bench::CPlainAnalyzer m_right;
};

struct SSetting {
    int precision;
    float speed;
};

// The largest difference in dB between the core's curves and the peer's over points where either
// lies above the floor, and whether the curves agree on which points lie at the floor.
bool Compare(const SSetting& setting, double& largest, char (&where)[160]) {
    const int frames = 3 * static_cast<int>(kSampleRate) / kBlockFrames * kBlockFrames;
    const std::vector<float> input = MakeInput(frames);
    CCoreRun core(setting.precision, setting.speed);
    CPeerRun peer(core.Core());
    for (int position = 0; position < frames; position += kBlockFrames) {
        core.Block(input.data() + 2 * position);
        peer.Block(input.data() + 2 * position);
    }
    bool agree = true;
    largest = 0.0;
    for (int index = 0; index < 2; ++index) {
        const auto& analyzer = core.Core().GetAnalyzer(index);
        const auto& plain = peer.Analyzer(index);
        const Orvik::Math::CSplineLookupTable* tables[] = {&analyzer.GetCurrentTable(), &analyzer.GetPeakTable(),
                                                           &analyzer.GetAverageTable()};
        const std::vector<float>* curves[] = {&plain.Current(), &plain.Peak(), &plain.Average()};
        for (int curve = 0; curve < 3; ++curve) {
            for (int i = 0; i < tables[curve]->GetCount(); ++i) {
                const float ours = tables[curve]->GetSample(i);
                const float theirs = (*curves[curve])[static_cast<std::size_t>(i)];
                const double difference = std::fabs(static_cast<double>(ours) - theirs);
                if ((ours == analyzer.GetFloor()) != (theirs == analyzer.GetFloor())) {
                    agree = false;
                } else if (ours != analyzer.GetFloor() && difference > largest) {
                    largest = difference;
                    std::snprintf(where, sizeof where, "analyzer %d, curve %d, point %d: %.6f against %.6f", index,
                                  curve, i, static_cast<double>(ours), static_cast<double>(theirs));
                }
            }
        }
    }
    return agree;
}

int Check() {
    const SSetting settings[] = {{2, 100.0f}, {2, 200.0f}, {5, 100.0f}, {6, 200.0f}};
    bool passed = true;
    for (const SSetting& setting : settings) {
        double largest = 0.0;
        char where[160] = "";
        const bool agree = Compare(setting, largest, where);
        const bool ok = agree && largest < 0.001;
        std::printf("Precision %d, Speed %.0f: largest difference %.6f dB above the floor%s: %s\n", setting.precision,
                    static_cast<double>(setting.speed), largest, agree ? "" : ", floors differ", ok ? "ok" : "FAILED");
        if (largest > 0.0)
            std::printf("  largest at %s\n", where);
        passed = passed && ok;
    }
    return passed ? EXIT_SUCCESS : EXIT_FAILURE;
}

void Measure(int repetitions) {
    const int frames = static_cast<int>(kSampleRate) / kBlockFrames * kBlockFrames;
    const std::vector<float> input = MakeInput(frames);
    const SSetting settings[] = {{5, 100.0f}, {8, 200.0f}, {10, 200.0f}};
    std::printf("%6s %3s %14s %14s %12s\n", "N", "k", "core (ms/s)", "FFTW (ms/s)", "core/FFTW");
    for (const SSetting& setting : settings) {
        CCoreRun core(setting.precision, setting.speed);
        CPeerRun peer(core.Core());
        // Seconds for one second of audio.
        Bench::CInterleavedTimes times;
        times.Measure(2, repetitions, [&](int side) {
            for (int position = 0; position < frames; position += kBlockFrames) {
                if (side == 0)
                    core.Block(input.data() + 2 * position);
                else
                    peer.Block(input.data() + 2 * position);
            }
            return true;
        });
        const auto& analyzer = core.Core().GetAnalyzer(0);
        std::printf("%6d %3d %14.3f %14.3f %12.3f\n", analyzer.GetSize(), analyzer.GetOverlap(),
                    1000.0 * times.MedianTime(0), 1000.0 * times.MedianTime(1), times.MedianRatio(0, 1));
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--check") == 0)
        return Check();
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    Measure(repetitions);
    return EXIT_SUCCESS;
}
