// The analyzer core against the plain FFTW analyzer doing the same work on the same stereo audio:
// both run one second of audio in blocks of 882 frames with a curve update after each block,
// alternately, repetition after repetition; the medians of their times and of the ratio of each
// pair are printed per setting. With --check it instead runs both on three seconds at small and
// default sizes and fails unless every curve point of the core lies within 0.001 dB of the peer's.
//
//   taskset -c 3 build/release/bench/AnalyzerPeerBench [repetitions]
//   build/release/bench/AnalyzerPeerBench --check
#include "PlainAnalyzer.h"
#include "SondrelMultiBenchSupport.h"

#include "PluginsFilters/SondrelMulti.h"

#include "Orvik/Audio/DSP/AudioStreams.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace {

constexpr double kSampleRate = 44100.0;
constexpr int kBlockFrames = 882;

std::vector<float> MakeInput(int frames) { return Bench::MakeToneOverNoise(frames, kSampleRate); }

// The core at a sample rate with every parameter at its default but precision and speed, fed
// through its process call as a plug-in feeds it.
class CCoreRun {
public:
    CCoreRun(int precision, float speed) {
        Bench::SetUpSondrelMulti(m_core, kSampleRate, static_cast<float>(precision), speed);
        m_data.inputs = &m_inputs;
        m_data.outputs = &m_inputs;
        m_data.samplesCount = kBlockFrames;
    }

    void Block(const float* interleaved) {
        for (int channel = 0; channel < 2; ++channel)
            m_streams[channel].SetInterleavedChannel(const_cast<float*>(interleaved), channel, 2, kBlockFrames);
        m_core.Process(m_data);
        m_core.UpdateOutputs();
    }

    const PluginsFilters::CSondrelMulti& Core() const { return m_core; }

private:
    PluginsFilters::CSondrelMulti m_core;
    Orvik::Audio::DSP::CAudioStream m_streams[2];
    Orvik::Audio::DSP::CAudioStreams m_inputs{2, m_streams};
    Orvik::Audio::DSP::CProcessData m_data;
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

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

// Seconds for one second of audio.
template <class Run> double Time(Run& run, const std::vector<float>& input, int frames) {
    const auto start = std::chrono::steady_clock::now();
    for (int position = 0; position < frames; position += kBlockFrames)
        run.Block(input.data() + 2 * position);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Measure(int repetitions) {
    const int frames = static_cast<int>(kSampleRate) / kBlockFrames * kBlockFrames;
    const std::vector<float> input = MakeInput(frames);
    const SSetting settings[] = {{5, 100.0f}, {8, 200.0f}, {10, 200.0f}};
    std::printf("%6s %3s %14s %14s %12s\n", "N", "k", "core (ms/s)", "FFTW (ms/s)", "core/FFTW");
    for (const SSetting& setting : settings) {
        CCoreRun core(setting.precision, setting.speed);
        CPeerRun peer(core.Core());
        Time(core, input, frames); // warm: tables, caches
        Time(peer, input, frames);
        std::vector<double> ours, theirs, ratios;
        for (int r = 0; r < repetitions; ++r) {
            double a = 0.0, b = 0.0;
            if (r % 2 == 0) {
                a = Time(core, input, frames);
                b = Time(peer, input, frames);
            } else {
                b = Time(peer, input, frames);
                a = Time(core, input, frames);
            }
            ours.push_back(a);
            theirs.push_back(b);
            ratios.push_back(a / b);
        }
        const auto& analyzer = core.Core().GetAnalyzer(0);
        std::printf("%6d %3d %14.3f %14.3f %12.3f\n", analyzer.GetSize(), analyzer.GetOverlap(), 1000.0 * Median(ours),
                    1000.0 * Median(theirs), Median(ratios));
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
