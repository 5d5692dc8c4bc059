// What the binding costs: the same five seconds of 16-bit stereo streamed block by block through
// the plug-in module in the host's in-process graph (source, the filter's pins and processor, the
// sink) and fed to the analyzer core alone, alternately, repetition after repetition. Prints the
// medians of both times and of the ratio of each pair, per block size. The graph is built once per
// block size, outside the timing, as a host does before it streams. Then, per precision, the
// heap allocations that the streaming thread makes per second of audio streamed through the
// module once warm (this program's operator new counts them; the module's calls come here too).
//
// Both sides get the same audio: the same 16-bit blocks, which the core alone turns into floats
// with the binding's own conversion (linked here from the binding's library), and its outputs
// updated at the plug-in's 50 publications per second. Reading the audio is part of the work a
// core does in any host, so what is left between the two sides is the binding alone: the graph,
// the processor's per-block work and the publication of the curves to the editor's holders. Each
// side reads each block once from the five seconds in memory, as a host reads its input file: the
// host straight into the block its source delivers, the core alone into its own block.
//
//   taskset -c 7 build/release/bench/BindingOverheadBench [repetitions] [block] [module]
//
// `module` is another build of the plug-in module to stream through (a copy of an earlier build,
// for before and after figures from one run of the machine); by default the tree's own.
//
// With a block size only that size is timed and the allocations are not counted: for instruction
// counts, run it under callgrind collecting the two streaming functions, e.g.
//   valgrind --tool=callgrind --toggle-collect='*StreamThroughHost*'
//       --toggle-collect='*CCoreAlone::Stream*' build/release/bench/BindingOverheadBench 1 256
// glibc copies large blocks (16 KB at 4096 frames) with `rep movsb`, which callgrind counts once
// per byte, so a copy weighs on whichever side its buffers' alignment sends that way; with
// GLIBC_TUNABLES=glibc.cpu.x86_rep_movsb_threshold=2147483647 every copy runs the vector loop and
// the counts follow the time.
#include "GraphSession.h"
#include "SampleLayout.h"
#include "SignalSource.h"

#include "PluginsFilters/SondrelMultiBenchSupport.h"

#include "Orvik/Audio/DSP/AudioStreams.h"
#include "Orvik/Audio/DSP/OutputDataSync.h"
#include "OrvikExt/DXPlugin/SampleConversion.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

thread_local long long t_allocations = 0;
thread_local long long t_allocatedBytes = 0;

void* CountedAllocate(std::size_t size) {
    ++t_allocations;
    t_allocatedBytes += static_cast<long long>(size);
    if (void* block = std::malloc(size > 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) { return CountedAllocate(size); }
void* operator new[](std::size_t size) { return CountedAllocate(size); }
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

constexpr int kRate = 44100;
constexpr int kFrames = 5 * kRate;
constexpr double kPublicationsPerSecond = 50.0;

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : 0.5 * (values[middle - 1] + values[middle]);
}

double Seconds(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The core as the plug-in runs it, without the plug-in: each block of 16-bit samples read into
// one reused block and converted into one reused buffer of floats, then processed.
class CCoreAlone {
public:
    explicit CCoreAlone(int blockFrames)
        : m_blockFrames(blockFrames), m_block(2 * static_cast<std::size_t>(blockFrames)),
          m_values(2 * static_cast<std::size_t>(blockFrames)) {
        Bench::SetUpSondrelMulti(m_core, kRate, 5.0f, 100.0f);
        m_sync.SetRefreshRate(kPublicationsPerSecond);
        m_sync.SetSamplingRate(kRate);
        m_data.inputs = &m_inputs;
        m_data.outputs = &m_inputs;
    }

    [[gnu::noinline]] void Stream(const std::vector<short>& pcm) {
        const auto* bytes = reinterpret_cast<const BYTE*>(pcm.data());
        for (int position = 0; position < kFrames; position += m_blockFrames) {
            const int frames = std::min(m_blockFrames, kFrames - position);
            std::memcpy(m_block.data(), bytes + 4 * position, 4 * static_cast<std::size_t>(frames));
            OrvikExt::DXPlugin::ConvertToFloat(reinterpret_cast<const BYTE*>(m_block.data()), 16, 2 * frames,
                                               m_values.data());
            for (int channel = 0; channel < 2; ++channel)
                m_streams[channel].SetInterleavedChannel(m_values.data(), channel, 2, frames);
            m_data.samplesCount = frames;
            m_core.Process(m_data);
            m_sync.AddSamples(frames);
            if (m_sync.IsSyncNeeded()) {
                m_sync.ResetSync();
                m_core.UpdateOutputs();
            }
        }
    }

private:
    int m_blockFrames;
    std::vector<short> m_block;
    std::vector<float> m_values;
    PluginsFilters::CSondrelMulti m_core;
    Orvik::Audio::DSP::COutputDataSync m_sync;
    Orvik::Audio::DSP::CAudioStream m_streams[2];
    Orvik::Audio::DSP::CAudioStreams m_inputs{2, m_streams};
    Orvik::Audio::DSP::CProcessData m_data;
};

[[gnu::noinline]] bool StreamThroughHost(SondrelHost::CGraphSession& session, const std::vector<short>& pcm,
                                         int blockFrames) {
    std::string error;
    const auto* bytes = reinterpret_cast<const BYTE*>(pcm.data());
    for (int position = 0; position < kFrames; position += blockFrames) {
        const int frames = std::min(blockFrames, kFrames - position);
        const auto read = [&](BYTE* buffer, int capacity) {
            const int count = std::min(frames, capacity);
            std::memcpy(buffer, bytes + 4 * position, 4 * static_cast<std::size_t>(count));
            return static_cast<std::int64_t>(count);
        };
        std::int64_t delivered = 0;
        if (!session.DeliverRead(read, delivered, error) || delivered != frames) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const int onlyBlock = argc > 2 ? std::atoi(argv[2]) : 0;
    const char* modulePath = argc > 3 ? argv[3] : SONDREL_BENCH_MODULE;
    char pattern[] = "/tmp/sondrel-binding-bench-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr)
        return EXIT_FAILURE;
    setenv("ORVIK_REGISTRY_DIR", folder, 1);
    setenv("ORVIK_APPDATA_DIR", folder, 1);

    // The audio: two tones over noise, as 16-bit samples.
    SondrelHost::CSignalGenerator signal(kRate, {{1000.0, -6.0}, {5000.0, -20.0}}, -60.0);
    std::vector<float> generated(2 * static_cast<std::size_t>(kFrames));
    signal.Generate(generated.data(), kFrames);
    std::vector<short> pcm(generated.size());
    for (std::size_t i = 0; i < generated.size(); ++i)
        pcm[i] = static_cast<short>(generated[i] * 32767.0f);

    SondrelHost::CPluginModule module;
    std::string error;
    if (!module.Load(modulePath, error) || FAILED(module.Register())) {
        std::fprintf(stderr, "cannot load the plug-in module: %s\n", error.c_str());
        return EXIT_FAILURE;
    }
    std::printf("%6s %14s %14s %12s\n", "block", "host (ms)", "core (ms)", "host/core");
    for (const int block : {256, 1024, 4096}) {
        if (onlyBlock > 0 && block != onlyBlock)
            continue;
        SondrelHost::CGraphSession session(nullptr);
        const WAVEFORMATEX format = SondrelHost::MakeWaveFormat(SondrelHost::ESampleFormat::Pcm16, 2, kRate);
        if (!session.CreateFilter(module, error) || !session.Connect(format, block, error) || !session.Start(error)) {
            std::fprintf(stderr, "cannot start the graph: %s\n", error.c_str());
            return EXIT_FAILURE;
        }
        CCoreAlone core(block);
        std::vector<double> host, alone, ratios;
        StreamThroughHost(session, pcm, block); // warm
        core.Stream(pcm);
        for (int r = 0; r < repetitions; ++r) {
            double a = 0.0, b = 0.0;
            for (int order = 0; order < 2; ++order) {
                const auto start = std::chrono::steady_clock::now();
                if ((order == 0) == (r % 2 == 0)) {
                    if (!StreamThroughHost(session, pcm, block))
                        return EXIT_FAILURE;
                    a = Seconds(start);
                } else {
                    core.Stream(pcm);
                    b = Seconds(start);
                }
            }
            host.push_back(a);
            alone.push_back(b);
            ratios.push_back(a / b);
        }
        std::printf("%6d %14.2f %14.2f %12.3f\n", block, 1000.0 * Median(host), 1000.0 * Median(alone), Median(ratios));
    }

    if (onlyBlock > 0) {
        std::filesystem::remove_all(folder);
        return EXIT_SUCCESS;
    }
    std::printf("\n%9s %16s %16s\n", "precision", "allocations/s", "bytes/s");
    for (const int precision : {1, 5, 8, 10}) {
        SondrelHost::CGraphSession session(nullptr);
        const WAVEFORMATEX format = SondrelHost::MakeWaveFormat(SondrelHost::ESampleFormat::Pcm16, 2, kRate);
        if (!session.CreateFilter(module, error) || !session.SetParam("Precision", precision, error) ||
            !session.SetParam("Speed", 200.0, error) || !session.Connect(format, 1024, error) ||
            !session.Start(error)) {
            std::fprintf(stderr, "cannot start the graph: %s\n", error.c_str());
            return EXIT_FAILURE;
        }
        StreamThroughHost(session, pcm, 1024); // warm
        const long long allocations = t_allocations;
        const long long bytes = t_allocatedBytes;
        StreamThroughHost(session, pcm, 1024);
        const double seconds = static_cast<double>(kFrames) / kRate;
        std::printf("%9d %16.1f %16.0f\n", precision, static_cast<double>(t_allocations - allocations) / seconds,
                    static_cast<double>(t_allocatedBytes - bytes) / seconds);
    }
    std::filesystem::remove_all(folder);
    return EXIT_SUCCESS;
}
