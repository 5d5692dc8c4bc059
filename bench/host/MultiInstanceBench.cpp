// Many instances in one process, as a music host runs one per track: N filters made through the
// module's class factory, each in its own graph fed by its own streaming thread with 48 kHz stereo
// in blocks of 256, all started before any streams; the first four send their spectrum to the
// shared model's tracks; one editor (the first instance's, with the default skin) open on the main
// thread and refreshed at 50 Hz on the desktop's virtual clock, which the audio drives: frame k
// runs once every stream has reached k frames of 20 ms. Each N runs in a process of its own (forked
// before anything is loaded), so the resident memory of one count is not the heap of another.
// Per N it prints the multiple of real time of the whole process, the processor time per instance
// per second of audio (every thread of the process but the main one, and the streaming thread
// alone), the editor's frame (the main thread's processor time per frame of 20 ms: mean, 95th
// percentile and most; the skin's curves refresh on its 50 ms timer, so two frames in five
// repaint), and the resident memory at the end of the streams with the growth per added instance
// over one.
//
//   taskset -c 5,6 build/release/bench/MultiInstanceBench [SECONDS [N ...]]   (default 10, 1 8 32 64)
#include "EditorPage.h"
#include "GraphSession.h"
#include "SampleLayout.h"

#include "host/HostBenchSupport.h"

#include "Platform/Desktop.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <latch>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kRate = 48000;
constexpr int kBlockFrames = 256;
// The editor's refresh: 50 frames per second of audio.
constexpr int kFrameMilliseconds = 20;
constexpr std::int64_t kFrameSamples = kRate * kFrameMilliseconds / 1000;
// The shared model's tracks that instances can send to.
constexpr int kSharedTracks = 4;

// What one process measured, handed to the parent through a pipe.
struct SResult {
    int instances = 0;
    double audioSeconds = 0.0;
    double wallSeconds = 0.0;
    double processCpuSeconds = 0.0; // every thread over the streaming, the main thread's left out
    double streamCpuSeconds = 0.0;  // the streaming threads alone, summed
    double frameCpuMean = 0.0;      // the main thread's processor time per editor frame
    double frameCpuP95 = 0.0;
    double frameCpuMax = 0.0;
    double residentBytes = 0.0;
};

double ProcessCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) {
        return static_cast<double>(time.tv_sec) + 1e-6 * static_cast<double>(time.tv_usec);
    };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The process's resident memory now, in bytes (VmRSS of /proc/self/status).
double ResidentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0)
            return 1024.0 * std::atof(line.c_str() + 6);
    }
    return 0.0;
}

double Percentile(std::vector<double> values, double fraction) {
    if (values.empty())
        return 0.0;
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1))];
}

// The instance's send slot set in its saved state (the instance model's persistent "send_slot",
// 0 for none), which the filter then loads as a host restores a project's track.
bool SetSendSlot(SondrelHost::CGraphSession& session, int slot, std::string& error) {
    std::vector<BYTE> state;
    if (!session.SaveState(state, error))
        return false;
    static constexpr char kSlot[] = "<name>send_slot</name><value>0</value>";
    constexpr std::size_t kSlotLength = sizeof kSlot - 1;
    const auto found = std::search(state.begin(), state.end(), kSlot, kSlot + kSlotLength);
    if (found == state.end()) {
        error = "the saved state holds no send slot of 0";
        return false;
    }
    *(found + static_cast<std::ptrdiff_t>(kSlotLength - std::strlen("0</value>"))) = static_cast<BYTE>('0' + slot);
    return session.LoadState(state, error);
}

// The streams' positions drive the editor's clock: the main thread runs frame k once the slowest
// stream has passed k frames of 20 ms, and a stream waits before going more than two frames past
// the last frame run, so that every frame finds new curves as it would in a host playing in real
// time (unbounded, the streams end before the editor's first frames and these find nothing to do).
class CStreamClock {
public:
    explicit CStreamClock(int streams) : m_positions(static_cast<std::size_t>(streams)) {}
    // On stream `stream` after a block, at `frames` into its input: the main thread is woken when it
    // crosses a frame's time, and the stream waits while it is too far ahead of the editor.
    void Moved(int stream, std::int64_t frames) {
        std::atomic<std::int64_t>& position = m_positions[static_cast<std::size_t>(stream)];
        const std::int64_t before = position.exchange(frames, std::memory_order_release);
        if (before / kFrameSamples != frames / kFrameSamples)
            Wake();
        for (std::int64_t run = m_framesRun.load(std::memory_order_acquire); frames >= (run + kLead) * kFrameSamples;
             run = m_framesRun.load(std::memory_order_acquire))
            m_framesRun.wait(run, std::memory_order_acquire);
    }
    // Stream `stream` ended, at its end or failing: it holds the clock back no more.
    void Ended(int stream) {
        m_positions[static_cast<std::size_t>(stream)].store(INT64_MAX, std::memory_order_release);
        m_ended.fetch_add(1, std::memory_order_acq_rel);
        Wake();
    }
    // Waits until the slowest stream reaches `frames` or every stream ended, running the main
    // thread's messages every millisecond so that a message sent to its windows is answered.
    void WaitFor(std::int64_t frames) {
        while (Slowest() < frames && !AllEnded()) {
            std::unique_lock<std::mutex> lock(m_mutex);
            m_woken.wait_for(lock, std::chrono::milliseconds(1));
            lock.unlock();
            Platform::Desktop::PumpUntilIdle();
        }
    }
    // A frame has run: the streams waiting for it go on.
    void FrameRan() {
        m_framesRun.fetch_add(1, std::memory_order_acq_rel);
        m_framesRun.notify_all();
    }

private:
    static constexpr std::int64_t kLead = 2;
    bool AllEnded() const { return m_ended.load(std::memory_order_acquire) == static_cast<int>(m_positions.size()); }
    std::int64_t Slowest() const {
        std::int64_t slowest = INT64_MAX;
        for (const auto& position : m_positions)
            slowest = std::min(slowest, position.load(std::memory_order_acquire));
        return slowest;
    }
    void Wake() {
        { const std::lock_guard<std::mutex> lock(m_mutex); }
        m_woken.notify_one();
    }
    std::vector<std::atomic<std::int64_t>> m_positions;
    std::atomic<std::int64_t> m_framesRun{0};
    std::atomic<int> m_ended{0};
    std::mutex m_mutex;
    std::condition_variable m_woken;
};

// One count of instances in this process; false with the reason printed.
bool RunInstances(int instances, double seconds, SResult& result) {
    Platform::Desktop::SetMode(Platform::Desktop::EMode::Host, Platform::Desktop::EClock::Virtual);
    std::string error;
    SondrelHost::CPluginModule module;
    if (!module.Load(SONDREL_BENCH_MODULE, error) || FAILED(module.Register())) {
        std::fprintf(stderr, "cannot load the plug-in module: %s\n", error.c_str());
        return false;
    }
    const std::int64_t frames = static_cast<std::int64_t>(seconds * kRate);
    const std::vector<short> pcm = SondrelBench::MakeBenchPcm(kRate, frames);
    const WAVEFORMATEX format = SondrelHost::MakeWaveFormat(SondrelHost::ESampleFormat::Pcm16, 2, kRate);

    std::vector<std::unique_ptr<SondrelHost::CGraphSession>> sessions;
    for (int i = 0; i < instances; ++i) {
        auto session = std::make_unique<SondrelHost::CGraphSession>(nullptr);
        if (!session->CreateFilter(module, error) || (i < kSharedTracks && !SetSendSlot(*session, i + 1, error)) ||
            !session->Connect(format, kBlockFrames, error) || !session->Start(error)) {
            std::fprintf(stderr, "instance %d: %s\n", i + 1, error.c_str());
            return false;
        }
        sessions.push_back(std::move(session));
    }
    SondrelHost::CEditorPage editor;
    if (!editor.Open(module, sessions.front()->GetFilter(), error)) {
        std::fprintf(stderr, "cannot open the editor: %s\n", error.c_str());
        return false;
    }
    Platform::Desktop::AdvanceTime(kFrameMilliseconds); // the first paint

    CStreamClock clock(instances);
    std::latch go(1);
    std::atomic<bool> failed{false};
    std::vector<double> streamCpu(static_cast<std::size_t>(instances));
    std::vector<std::thread> threads;
    for (int i = 0; i < instances; ++i) {
        threads.emplace_back([&, i] {
            go.wait();
            const double start = Bench::ThreadSeconds();
            SondrelHost::CGraphSession& session = *sessions[static_cast<std::size_t>(i)];
            if (!SondrelBench::StreamThroughHost(session, pcm, kBlockFrames,
                                                 [&](std::int64_t position) { clock.Moved(i, position); }))
                failed = true;
            streamCpu[static_cast<std::size_t>(i)] = Bench::ThreadSeconds() - start;
            clock.Ended(i);
        });
    }

    // A frame's cost is the main thread's processor time from its start to the next frame's: the
    // clock's step and the editor's work it brings (the skin's timers, the commands the model thread
    // posts to the skin window, the repaints), with the waits for the audio between them.
    std::vector<double> frameCpu;
    const double mainStart = Bench::ThreadSeconds();
    const double processStart = ProcessCpuSeconds();
    const auto wallStart = std::chrono::steady_clock::now();
    go.count_down();
    double frameStart = mainStart;
    for (std::int64_t mark = kFrameSamples; mark <= frames; mark += kFrameSamples) {
        clock.WaitFor(mark);
        const double now = Bench::ThreadSeconds();
        if (mark > kFrameSamples)
            frameCpu.push_back(now - frameStart);
        frameStart = now;
        Platform::Desktop::AdvanceTime(kFrameMilliseconds);
        clock.FrameRan();
    }
    Platform::Desktop::PumpUntilIdle();
    frameCpu.push_back(Bench::ThreadSeconds() - frameStart);
    for (std::thread& thread : threads)
        thread.join();
    result.wallSeconds = SondrelBench::SecondsSince(wallStart);
    const double mainCpu = Bench::ThreadSeconds() - mainStart;
    result.processCpuSeconds = ProcessCpuSeconds() - processStart - mainCpu;
    result.residentBytes = ResidentBytes();
    if (failed) {
        std::fprintf(stderr, "a stream failed\n");
        return false;
    }
    result.instances = instances;
    result.audioSeconds = static_cast<double>(frames) / kRate;
    for (const double cpu : streamCpu)
        result.streamCpuSeconds += cpu;
    result.frameCpuP95 = Percentile(frameCpu, 0.95);
    result.frameCpuMax = Percentile(frameCpu, 1.0);
    result.frameCpuMean = mainCpu / static_cast<double>(frameCpu.size());

    editor.Close();
    for (auto& session : sessions)
        session->Stop();
    sessions.clear();
    return true;
}

// Runs one count in a child process; false when it failed.
bool RunInChild(int instances, double seconds, SResult& result) {
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0)
        return false;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return false;
    if (child == 0) {
        close(pipeEnds[0]);
        SResult measured;
        const bool ran = RunInstances(instances, seconds, measured);
        const bool written = ran && write(pipeEnds[1], &measured, sizeof measured) == sizeof measured;
        close(pipeEnds[1]);
        std::fflush(nullptr);
        _exit(written ? EXIT_SUCCESS : EXIT_FAILURE);
    }
    close(pipeEnds[1]);
    const bool read = ::read(pipeEnds[0], &result, sizeof result) == sizeof result;
    close(pipeEnds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return read && WIFEXITED(status) && WEXITSTATUS(status) == EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(0.1, std::atof(argv[1])) : 10.0;
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i)
        counts.push_back(std::max(1, std::atoi(argv[i])));
    if (counts.empty())
        counts = {1, 8, 32, 64};
    const std::string folder = SondrelBench::MakeScratchFolder("sondrel-multi-instance-bench");
    if (folder.empty())
        return EXIT_FAILURE;

    std::printf("%g s of 48 kHz stereo per instance, blocks of %d, editor frames of %d ms\n", seconds, kBlockFrames,
                kFrameMilliseconds);
    std::printf("%9s %10s %14s %14s %12s %12s %12s %10s %14s\n", "instances", "x realtime", "cpu/inst ms/s",
                "stream ms/s", "frame mean ms", "frame p95 ms", "frame max ms", "RSS MB", "MB per added");
    double residentOfOne = -1.0;
    int status = EXIT_SUCCESS;
    for (const int instances : counts) {
        SResult result;
        if (!RunInChild(instances, seconds, result)) {
            std::fprintf(stderr, "the run of %d instances failed\n", instances);
            status = EXIT_FAILURE;
            continue;
        }
        if (instances == 1)
            residentOfOne = result.residentBytes;
        const double perInstance = 1000.0 / (result.instances * result.audioSeconds);
        char added[32] = "-";
        if (instances > 1 && residentOfOne >= 0.0)
            std::snprintf(added, sizeof added, "%.2f",
                          (result.residentBytes - residentOfOne) / (instances - 1) / 1048576.0);
        std::printf("%9d %10.2f %14.2f %14.2f %12.3f %12.3f %12.3f %10.1f %14s\n", instances,
                    result.audioSeconds / result.wallSeconds, result.processCpuSeconds * perInstance,
                    result.streamCpuSeconds * perInstance, 1000.0 * result.frameCpuMean, 1000.0 * result.frameCpuP95,
                    1000.0 * result.frameCpuMax, result.residentBytes / 1048576.0, added);
        std::fflush(stdout);
    }
    std::filesystem::remove_all(folder);
    return status;
}
