// The editor as the host shows it, with the default skin at its natural size: one frame (new data
// for the twelve curves published by the filter, the skin's proxies taking their copies on their
// tick, then the repaint of the graph with its grid and both scales as the message loop runs it),
// in microseconds and frames per second; and the editor's opening through the property page (the
// skin chosen, parsed, linked to the plug-in's model, its widgets laid out and its images taken
// from the cache) up to the first painted frame, in milliseconds.
#include "EditorPage.h"
#include "GraphSession.h"
#include "SampleLayout.h"

#include "host/HostBenchSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kRate = 32000;
// One frame of 50 ms of audio, delivered as one block: the filter publishes its curves at its end.
constexpr int kFrameSamples = kRate / 20;

// The module loaded and registered once, in a scratch folder of the benchmark's own.
class CBenchModule {
public:
    CBenchModule() {
        SondrelBench::MakeScratchFolder("sondrel-editor-bench");
        std::string error;
        if (!module.Load(SONDREL_BENCH_MODULE, error) || FAILED(module.Register()))
            std::fprintf(stderr, "cannot load the plug-in module: %s\n", error.c_str());
    }
    SondrelHost::CPluginModule module;
};

SondrelHost::CPluginModule& Module() {
    static CBenchModule loaded;
    return loaded.module;
}

// The filter streaming in the host's graph, with the tones of the host's benchmarks.
class CRunningFilter {
public:
    CRunningFilter() : m_session(nullptr), m_pcm(SondrelBench::MakeBenchPcm(kRate, kRate)) {}
    bool Start(std::string& error) {
        const WAVEFORMATEX format = SondrelHost::MakeWaveFormat(SondrelHost::ESampleFormat::Pcm16, 2, kRate);
        return m_session.CreateFilter(Module(), error) && m_session.Connect(format, kFrameSamples, error) &&
               m_session.Start(error);
    }
    // The next 50 ms of the signal, round the second it holds.
    bool DeliverFrame(std::string& error) {
        const auto* bytes = reinterpret_cast<const BYTE*>(m_pcm.data() + 2 * m_position);
        m_position = (m_position + kFrameSamples) % kRate;
        return m_session.Deliver(bytes, kFrameSamples, error);
    }
    SondrelHost::CGraphSession& Session() { return m_session; }

private:
    SondrelHost::CGraphSession m_session;
    std::vector<short> m_pcm;
    int m_position = 0;
};

// The filter streaming and its editor open, as a host shows it; false, with the benchmark
// skipped for the reason, when either fails.
bool StartWithEditor(benchmark::State& state, CRunningFilter& filter, SondrelHost::CEditorPage& editor) {
    std::string error;
    if (filter.Start(error) && editor.Open(Module(), filter.Session().GetFilter(), error))
        return true;
    state.SkipWithError(error.c_str());
    return false;
}

void EditorFrame(benchmark::State& state) {
    std::string error;
    CRunningFilter filter;
    SondrelHost::CEditorPage editor;
    if (!StartWithEditor(state, filter, editor))
        return;
    // The skin settles: its timers run and the curves fill.
    for (int i = 0; i < 20; ++i) {
        filter.DeliverFrame(error);
        SondrelHost::CEditorPage::RunFrame();
    }
    for (auto _ : state) {
        state.PauseTiming();
        const bool delivered = filter.DeliverFrame(error);
        state.ResumeTiming();
        if (!delivered) {
            state.SkipWithError(error.c_str());
            break;
        }
        SondrelHost::CEditorPage::RunFrame();
    }
    state.counters["frames/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    editor.Close();
    filter.Session().Stop();
}
BENCHMARK(EditorFrame)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The default skin loaded from a destroyed skin window to its first painted frame: the open page
// is deactivated (the editor closes) outside the timing, then activated again (the skin chosen,
// read, linked, laid out and shown) and one frame runs.
void EditorOpening(benchmark::State& state) {
    std::string error;
    CRunningFilter filter;
    SondrelHost::CEditorPage editor;
    if (!StartWithEditor(state, filter, editor))
        return;
    SondrelHost::CEditorPage::RunFrame();
    for (auto _ : state) {
        state.PauseTiming();
        editor.Deactivate();
        state.ResumeTiming();
        if (!editor.Activate(error)) {
            state.SkipWithError(error.c_str());
            break;
        }
        SondrelHost::CEditorPage::RunFrame();
    }
    editor.Close();
    filter.Session().Stop();
}
BENCHMARK(EditorOpening)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
