// Speed of the audio path's stream loops (copy, fade, cross-fade), reported in ns per sample, over
// interleaved stereo host blocks (stride 2) and unit-stride work streams, at usual block sizes.
#include "Orvik/Audio/DSP/AudioStreamOperations.h"

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/DynamicAudioStream.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Orvik::Audio::DSP;

namespace {

constexpr int kChannels = 2;

using Streams = Orvik::Containers::IVector<IAudioStream>;

// Two channels of `frames` samples each, either interleaved in one host block or as two work
// streams of their own.
class CStereoBlock {
public:
    CStereoBlock(int frames, bool interleaved) : m_interleaved(frames * kChannels, 0.25f), m_work(kChannels) {
        for (int channel = 0; channel < kChannels; ++channel) {
            CAudioStream& stream = m_streams[channel];
            stream.buffer = m_interleaved.data();
            stream.offset = channel;
            stream.length = frames * kChannels;
            stream.stride = kChannels;
            auto& samples = m_work.GetItems().data[channel].GetSamples();
            samples.SetSize(frames, false);
            for (int k = 0; k < frames; ++k)
                samples.data[k] = 0.5f;
        }
        m_view = interleaved ? static_cast<Streams*>(&m_hostStreams) : &m_work;
    }

    Streams& GetStreams() { return *m_view; }

private:
    std::vector<float> m_interleaved;
    CAudioStream m_streams[kChannels];
    CAudioStreams m_hostStreams{kChannels, m_streams};
    CDynamicAudioStreams m_work;
    Streams* m_view;
};

// Runs process(frames, first, second, third) once per iteration over three stereo blocks of the
// benchmark's size and layout, and reports the time per sample of one channel.
template <class Process> void RunOverBlocks(benchmark::State& state, Process process) {
    const int frames = static_cast<int>(state.range(0));
    const bool interleaved = state.range(1) != 0;
    CStereoBlock first(frames, interleaved);
    CStereoBlock second(frames, interleaved);
    CStereoBlock third(frames, interleaved);
    for (auto _ : state) {
        process(frames, first.GetStreams(), second.GetStreams(), third.GetStreams());
        benchmark::ClobberMemory();
    }
    const double samples = static_cast<double>(state.iterations()) * frames * kChannels;
    state.counters["time_per_sample"] =
        benchmark::Counter(samples, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A step that keeps a fade under way over the whole block.
float StepWithinBlock(int frames) { return 1.0f / static_cast<float>(frames + 1); }

void CopyStreamsBench(benchmark::State& state) {
    RunOverBlocks(state, [](int frames, Streams& source, Streams& destination, Streams&) {
        CopyStreams(source, destination, frames);
    });
}

void FadeStreamsBench(benchmark::State& state) {
    RunOverBlocks(state, [](int frames, Streams& source, Streams& destination, Streams&) {
        float position = 0.0f;
        benchmark::DoNotOptimize(FadeStreams(source, destination, frames, position, StepWithinBlock(frames)));
    });
}

void CrossFadeStreamsBench(benchmark::State& state) {
    RunOverBlocks(state, [](int frames, Streams& dry, Streams& wet, Streams& destination) {
        float position = 0.0f;
        benchmark::DoNotOptimize(CrossFadeStreams(dry, wet, destination, frames, position, StepWithinBlock(frames)));
    });
}

// Frames per block, then 1 for an interleaved host block or 0 for unit-stride work streams.
void BlockSizes(benchmark::internal::Benchmark* bench) {
    bench->ArgNames({"frames", "interleaved"});
    for (int interleaved : {1, 0})
        for (int frames : {64, 512, 4096})
            bench->Args({frames, interleaved});
}

} // namespace

BENCHMARK(CopyStreamsBench)->Apply(BlockSizes);
BENCHMARK(FadeStreamsBench)->Apply(BlockSizes);
BENCHMARK(CrossFadeStreamsBench)->Apply(BlockSizes);
