// The model reader: a generated model file of 2000 params, 2000 links of mixed kinds and 200
// formula params read by ReadModelFile (reads per second), and one source change propagated
// through a chain of 1000 param links (time per change).
#include "Orvik/CoreUtilities/MemMessageLog.h"
#include "Orvik/SkinEngine/ModelFiles.h"
#include "Orvik/SkinEngine/SkinModel.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

using namespace Orvik;

// Builds two model texts from string pieces, writes each to a temporary file and reads it back
// through ReadModelFile. The read benchmark constructs a fresh model and log in each iteration, so
// their setup and teardown are part of the time. The chain benchmark reads once before its timed
// loop, then only sets the first param and checks the last one afterwards. Both give the model a
// timer provider that keeps commands without running them.
constexpr int kReaderBenchParams = 2000;
constexpr int kReaderBenchLinks = 2000;
constexpr int kReaderBenchFormulas = 200;
constexpr int kReaderBenchStrings = 200;
constexpr int kReaderBenchChain = 1000;

// Timers that are registered and never fire: the animated links only register theirs.
class CReaderBenchTimers : public System::ITimerProvider {
public:
    void AddTimer(int periodMs, Core::ICommand* command) override { m_timers[command] = periodMs; }
    // The entry is erased before the delete, so the map never keeps a pointer to a freed command.
    // The caller's pointer is nulled only when the command is deleted.
    void RemoveTimer(Core::ICommand*& command, bool deleteIt) override {
        m_timers.erase(command);
        if (deleteIt) {
            delete command;
            command = nullptr;
        }
    }

private:
    std::map<Core::ICommand*, int> m_timers;
};

// Wraps past the last param, so each link end names a declared one: 2002 gives p2.
std::string ReaderBenchParam(int index) { return "p" + std::to_string(index % kReaderBenchParams); }

// One link of each kind in turn over the params (and the strings).
std::string ReaderBenchLink(int index) {
    const std::string from = ReaderBenchParam(index);
    // The offsets keep the links free of loops. By index modulo 4, remainder 0 feeds 1, remainders
    // 0, 1 and 3 feed 2, and remainder 2 feeds only strings. Wrapping keeps the remainder because
    // 2000 is a multiple of 4; other offsets or another param count can close a loop.
    switch (index % 4) {
    case 0:
        return "<PARAM_LINK from=\"" + from + "\" to=\"" + ReaderBenchParam(index + 1) + "\" normalized=\"true\"/>";
    case 1:
        return "<PARAM_MULTI_LINK from=\"" + from + ";" + ReaderBenchParam(index + 7) + "\" to=\"" +
               ReaderBenchParam(index + 13) + "\" mux_function=\"max\"/>";
    case 2:
        // Only s2, s6 and so on up to s198 are reached: 50 of the 200 strings, each the target of
        // 10 links.
        return "<PARAM_TO_STRING_LINK from=\"" + from + "\" to=\"s" + std::to_string(index % kReaderBenchStrings) +
               "\" value_format=\".2\"/>";
    default:
        return "<PARAM_ANIMATED_LINK from=\"" + from + "\" to=\"" + ReaderBenchParam(index + 3) +
               "\" duration_ms=\"100\"/>";
    }
}

std::string ReaderBenchModelText() {
    std::string text = "<MODEL id=\"bench\">";
    for (int index = 0; index < kReaderBenchParams; ++index)
        text += "<PARAM id=\"p" + std::to_string(index) + "\" min=\"0\" max=\"100\" default=\"" +
                std::to_string(index % 100) + "\" unit=\"dB\"/>";
    for (int index = 0; index < kReaderBenchStrings; ++index)
        text += "<STRING id=\"s" + std::to_string(index) + "\"/>";
    // Formula 5, for example, becomes "p5 * 2 + p16".
    for (int index = 0; index < kReaderBenchFormulas; ++index)
        text += "<FORMULA_PARAM id=\"f" + std::to_string(index) + "\" formula=\"" + ReaderBenchParam(index) +
                " * 2 + " + ReaderBenchParam(index * 3 + 1) + "\" exposed=\"true\"/>";
    for (int index = 0; index < kReaderBenchLinks; ++index)
        text += ReaderBenchLink(index);
    return text + "</MODEL>";
}

std::string ReaderBenchChainText() {
    std::string text = "<MODEL><PARAM id=\"c0\" max=\"100\" exposed=\"true\"/>";
    // Starts at 1 because c0 is already written, giving 1001 params for 1000 links. Each link
    // follows both params it names.
    for (int index = 1; index <= kReaderBenchChain; ++index)
        text += "<PARAM id=\"c" + std::to_string(index) + "\" max=\"100\"/><PARAM_LINK from=\"c" +
                std::to_string(index - 1) + "\" to=\"c" + std::to_string(index) + "\"/>";
    return text + "</MODEL>";
}

// A model file in a folder of its own, removed with it.
class CReaderBenchFile {
public:
    // The process id and the name keep parallel runs and the two benchmarks out of each other's
    // folders.
    CReaderBenchFile(const std::string& name, const std::string& text)
        : m_folder(std::filesystem::temp_directory_path() /
                   ("model-reader-bench-" + std::to_string(::getpid()) + "-" + name)) {
        std::filesystem::create_directories(m_folder);
        // The unnamed stream closes at the end of this statement, so the text is on disk before a
        // reader opens the file.
        std::ofstream(Path()) << text;
    }
    ~CReaderBenchFile() { std::filesystem::remove_all(m_folder); }
    std::string Path() const { return (m_folder / "bench.model").string(); }

private:
    std::filesystem::path m_folder;
};

void BM_ReadModelFile(benchmark::State& state) {
    const CReaderBenchFile file("read", ReaderBenchModelText());
    const std::string path = file.Path();
    // Declared before the model, so it outlives the model that holds its address.
    CReaderBenchTimers timers;
    for (auto _ : state) {
        CoreUtilities::CMemMessageLog log;
        SkinEngine::CSkinModel model(&timers, nullptr, &log);
        if (!SkinEngine::ReadModelFile(path.c_str(), model, &log)) {
            state.SkipWithError("the generated model did not read");
            break;
        }
        benchmark::DoNotOptimize(model.GetObjects());
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("items = reads");
}
BENCHMARK(BM_ReadModelFile)->Unit(benchmark::kMillisecond);

void BM_ParamLinkChainChange(benchmark::State& state) {
    const CReaderBenchFile file("chain", ReaderBenchChainText());
    CReaderBenchTimers timers;
    CoreUtilities::CMemMessageLog log;
    SkinEngine::CSkinModel model(&timers, nullptr, &log);
    if (!SkinEngine::ReadModelFile(file.Path().c_str(), model, &log)) {
        state.SkipWithError("the chain did not read");
        return;
    }
    SkinEngine::IParam* head = model.GetObjects()->FindParam("c0");
    SkinEngine::IParam* tail = model.GetObjects()->FindParam(("c" + std::to_string(kReaderBenchChain)).c_str());
    float value = 0.0f;
    for (auto _ : state) {
        // Goes 10, 20, 10 and so on, so that no two successive calls set the same value.
        value = value == 10.0f ? 20.0f : 10.0f;
        head->SetValue(value);
    }
    // Both values are exact as floats, so a plain comparison will do.
    if (tail == nullptr || tail->GetValue() != value)
        state.SkipWithError("the change did not reach the end of the chain");
    state.SetItemsProcessed(state.iterations());
    // Repeats kReaderBenchChain as text; change the two together.
    state.SetLabel("items = changes through 1000 links");
}
BENCHMARK(BM_ParamLinkChainChange)->Unit(benchmark::kMicrosecond);

} // namespace
