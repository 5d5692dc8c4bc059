// What the binding costs: the same five seconds of 16-bit stereo streamed block by block through
// the plug-in module in the host's in-process graph (source, the filter's pins and processor, the
// sink) and fed to the analyzer core alone, repetition after repetition in a rotating order. The
// core alone runs twice: linked into this program (the old baseline, "bench") and from a bench-only
// module built from the same libraries with the plug-in module's link (whole archives,
// position-independent, a version script: "module"), so that the host and its baseline execute the
// same kind of code. A fourth side, "exch.", is the module's core alone trading its curves' tables
// after every update as the publication does, so that the core writes into tables alternating
// between two sets; "exch./mod." is what that costs the core. Prints the medians of the four times
// and of the ratios within a repetition, per block size. The graph is built once per block size, outside the
// timing, as a host does before it streams. Then, per precision, the heap allocations that the
// streaming thread makes per second of audio streamed through the module once warm (this program's
// operator new counts them; the modules' calls come here too).
//
// Every side gets the same audio: the same 16-bit blocks, which the core alone turns into floats
// with the binding's own conversion (CoreAloneStream.h), and its outputs updated at the plug-in's
// 50 publications per second. Reading the audio is part of the work a core does in any host, so
// what is left between the sides is the binding alone: the graph, the processor's per-block work
// and the publication of the curves to the editor's holders. Each side reads each block once from
// the five seconds in memory, as a host reads its input file: the host straight into the block its
// source delivers, the core alone into its own block.
//
//   taskset -c 7 build/release/bench/BindingOverheadBench [repetitions] [block] [module]
//
// `module` is another build of the plug-in module to stream through (a copy of an earlier build,
// for before and after figures from one run of the machine); by default the tree's own.
//
// With a block size only that size is timed and the allocations are not counted: for instruction
// counts, run it under callgrind collecting the three streaming functions and read their inclusive
// counts, e.g.
//   valgrind --tool=callgrind --callgrind-out-file=binding.out --toggle-collect='*StreamThroughHost*'
//       --toggle-collect='*StreamCoreAloneIn*' build/release/bench/BindingOverheadBench 1 256
//   callgrind_annotate --inclusive=yes binding.out | grep -E 'StreamThroughHost|StreamCoreAloneIn'
// glibc copies large blocks (16 KB at 4096 frames) with `rep movsb`, which callgrind counts once
// per byte, so a copy weighs on whichever side its buffers' alignment sends that way; with
// GLIBC_TUNABLES=glibc.cpu.x86_rep_movsb_threshold=2147483647 every copy runs the vector loop and
// the counts follow the time.
#include "GraphSession.h"
#include "SampleLayout.h"

#include "host/CoreAloneStream.h"
#include "host/HostBenchSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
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

// The old baseline: the core alone linked into this program (position-independent executable, its
// own layout and inlining), under a name of its own for callgrind.
[[gnu::noinline]] void StreamCoreAloneInBench(SondrelBench::CCoreAlone& core, const std::vector<short>& pcm) {
    core.Stream(pcm.data(), kFrames);
}

// The like-for-like baseline: the core alone in the bench-only module, built as the plug-in module is.
class CCoreAloneModule {
public:
    CCoreAloneModule() = default;
    CCoreAloneModule(const CCoreAloneModule&) = delete;
    CCoreAloneModule& operator=(const CCoreAloneModule&) = delete;
    bool Load(const char* path) {
        m_library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
        if (m_library == nullptr) {
            std::fprintf(stderr, "cannot load %s: %s\n", path, dlerror());
            return false;
        }
        const auto entry =
            reinterpret_cast<SondrelCoreAloneEntryFunction>(dlsym(m_library, kSondrelCoreAloneEntryName));
        m_entry = entry != nullptr ? entry() : nullptr;
        if (m_entry == nullptr)
            std::fprintf(stderr, "%s has no %s\n", path, kSondrelCoreAloneEntryName);
        return m_entry != nullptr;
    }
    ~CCoreAloneModule() {
        if (m_library != nullptr)
            dlclose(m_library);
    }
    const SSondrelCoreAloneEntry& Entry() const { return *m_entry; }

private:
    void* m_library = nullptr;
    const SSondrelCoreAloneEntry* m_entry = nullptr;
};

} // namespace

int main(int argc, char** argv) {
    const int repetitions = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    const int onlyBlock = argc > 2 ? std::atoi(argv[2]) : 0;
    const char* modulePath = argc > 3 ? argv[3] : SONDREL_BENCH_MODULE;
    const std::string folder = SondrelBench::MakeScratchFolder("sondrel-binding-bench");
    if (folder.empty())
        return EXIT_FAILURE;

    const std::vector<short> pcm = SondrelBench::MakeBenchPcm(kRate, kFrames);

    SondrelHost::CPluginModule module;
    std::string error;
    if (!module.Load(modulePath, error) || FAILED(module.Register())) {
        std::fprintf(stderr, "cannot load the plug-in module: %s\n", error.c_str());
        return EXIT_FAILURE;
    }
    CCoreAloneModule coreModule;
    if (!coreModule.Load(SONDREL_BENCH_CORE_MODULE))
        return EXIT_FAILURE;
    const SSondrelCoreAloneEntry& inModule = coreModule.Entry();
    std::printf("%6s %11s %11s %11s %11s %11s %11s %11s\n", "block", "host (ms)", "bench (ms)", "module (ms)",
                "exch. (ms)", "host/bench", "host/module", "exch./mod.");
    for (const int block : {256, 1024, 4096}) {
        if (onlyBlock > 0 && block != onlyBlock)
            continue;
        SondrelHost::CGraphSession session(nullptr);
        const WAVEFORMATEX format = SondrelHost::MakeWaveFormat(SondrelHost::ESampleFormat::Pcm16, 2, kRate);
        if (!session.CreateFilter(module, error) || !session.Connect(format, block, error) || !session.Start(error)) {
            std::fprintf(stderr, "cannot start the graph: %s\n", error.c_str());
            return EXIT_FAILURE;
        }
        SondrelBench::CCoreAlone inBench(block, kRate);
        void* const moduleCore = inModule.create(block, kRate, false);
        void* const exchangingCore = inModule.create(block, kRate, true);
        if (inModule.exchangedCount(exchangingCore) == 0) {
            std::fprintf(stderr, "the core alone exchanges no curve\n");
            return EXIT_FAILURE;
        }
        // The sides, each timed once per repetition in an order that rotates, so that none always
        // follows the same one.
        const auto run = [&](int side) {
            switch (side) {
            case 0:
                return SondrelBench::StreamThroughHost(session, pcm, block);
            case 1:
                StreamCoreAloneInBench(inBench, pcm);
                return true;
            case 2:
                inModule.stream(moduleCore, pcm.data(), kFrames);
                return true;
            default:
                inModule.stream(exchangingCore, pcm.data(), kFrames);
                return true;
            }
        };
        SondrelBench::CInterleavedTimes times;
        if (!times.Measure(4, repetitions, run))
            return EXIT_FAILURE;
        inModule.destroy(moduleCore);
        inModule.destroy(exchangingCore);
        std::printf("%6d %11.2f %11.2f %11.2f %11.2f %11.3f %11.3f %11.3f\n", block, 1000.0 * times.MedianTime(0),
                    1000.0 * times.MedianTime(1), 1000.0 * times.MedianTime(2), 1000.0 * times.MedianTime(3),
                    times.MedianRatio(0, 1), times.MedianRatio(0, 2), times.MedianRatio(3, 2));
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
        SondrelBench::StreamThroughHost(session, pcm, 1024); // warm
        const long long allocations = t_allocations;
        const long long bytes = t_allocatedBytes;
        SondrelBench::StreamThroughHost(session, pcm, 1024);
        const double seconds = static_cast<double>(kFrames) / kRate;
        std::printf("%9d %16.1f %16.0f\n", precision, static_cast<double>(t_allocations - allocations) / seconds,
                    static_cast<double>(t_allocatedBytes - bytes) / seconds);
    }
    std::filesystem::remove_all(folder);
    return EXIT_SUCCESS;
}
