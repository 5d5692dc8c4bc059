// One refresh tick of the analyzer's view as a skin builds it: twelve overlapping curve graphs of
// 768 x 320 in a layer stack over a curve grid, with an x scale under them and a y scale beside
// them, in a skin window of a headless top-level window. Each tick changes every curve at once (one
// param that all twelve formula curves read), so the tick is the invalidation of the twelve graphs
// and the window's paint of them, the grid and the scales. Goal: under 2 ms a tick on one core.
// Beside it, the load of nested collections, whose cost must follow the number of items.
#include "Orvik/GUI/FrameWindow.h"
#include "Orvik/SkinEngine/SkinWindow.h"
#include "Platform/Desktop.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using namespace Orvik;

constexpr int kCurves = 12;

// The skin: a param "phase", twelve curves over it shaped like spectra, and the view.
std::string AnalyzerSkin(bool antiAlias) {
    std::string model = R"(<PARAM id="phase" max="100"/>)";
    std::string graphs;
    for (int curve = 0; curve < kCurves; ++curve) {
        const std::string id = "c" + std::to_string(curve);
        model += "<FORMULA_CURVE id=\"" + id + "\" formula=\"0.3 + 0.4*x + 0.15*sin(x*" + std::to_string(20 + curve) +
                 " + phase) - 0.1*cos(x*" + std::to_string(90 + 7 * curve) + ")\"/>";
        graphs += "<CURVE_GRAPH curve_id=\"" + id + "\" width=\"768\" height=\"320\" x_scale=\"log\" anti_alias=\"" +
                  (antiAlias ? "true" : "false") + "\"/>";
    }
    return R"(<SKIN background_color="#000000" text_color="#C0C0C0"><MODEL>)" + model +
           R"(</MODEL><ROW><CURVE_YSCALE curve_id="c0" width="40" height="320" y_positions_count="11"/><COLUMN>)"
           R"(<LAYER_STACK><CURVE_GRID curve_id="c0" width="768" height="320" x_scale="log" x_positions_count="12")"
           R"( y_positions_count="11" color="#404060"/>)" +
           graphs +
           R"(</LAYER_STACK><CURVE_XSCALE curve_id="c0" width="768" height="20" x_scale="log")"
           R"( x_positions_count="12"/></COLUMN></ROW></SKIN>)";
}

// Arg: anti-aliasing of the curves.
void BM_AnalyzerViewTick(benchmark::State& state) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvik-analyzer-view-bench";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "analyzer.xml").string();
    std::ofstream(path) << AnalyzerSkin(state.range(0) != 0);
    GUI::CFrameWindow parent;
    SkinEngine::CGUISkinWindow window;
    window.SetShowReport(false);
    if (!parent.Create(static_cast<HWND>(nullptr)) || window.PreParseSkin(path.c_str()) == nullptr ||
        !window.LoadSkin(parent.GetContentWidget(), path.c_str())) {
        state.SkipWithError("the skin did not load");
        std::filesystem::remove_all(folder);
        return;
    }
    Platform::Desktop::PumpUntilIdle();
    SkinEngine::IParam* phase = window.GetSkinData()->GetModel()->GetObjects()->FindParam("phase");
    float value = 0.0f;
    for (auto _ : state) {
        value = value < 99.0f ? value + 1.0f : 0.0f;
        phase->SetValue(value);
        UpdateWindow(window.GetHandle());
    }
    state.SetItemsProcessed(state.iterations());
    window.DestroyHandle();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_AnalyzerViewTick)->ArgName("anti_alias")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Collections nested `depth` deep with `count` items each, every innermost item an image in a row:
// the load and unload of the whole skin, per item built (items per second should not fall as the
// items grow).
std::string NestedCollectionsSkin(int depth, int count) {
    std::string body = R"(<IMAGE width="1" height="1"/>)";
    for (int level = depth - 1; level >= 0; --level) {
        const std::string prefix = level == 0 ? std::string() : "$i" + std::to_string(level - 1) + "$.";
        body = "<ROW><COLLECTION id=\"" + prefix + "c" + std::to_string(level) + "\" item_name=\"i" +
               std::to_string(level) + "\" count=\"" + std::to_string(count) + "\">" + body + "</COLLECTION></ROW>";
    }
    return "<SKIN>" + body + "</SKIN>";
}

// Args: depth, items per collection.
void BM_NestedCollectionsLoad(benchmark::State& state) {
    const auto depth = static_cast<int>(state.range(0));
    const auto count = static_cast<int>(state.range(1));
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "orvik-nested-collections-bench";
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "nested.xml").string();
    std::ofstream(path) << NestedCollectionsSkin(depth, count);
    GUI::CFrameWindow parent;
    SkinEngine::CGUISkinWindow window;
    window.SetShowReport(false);
    if (!parent.Create(static_cast<HWND>(nullptr))) {
        state.SkipWithError("no parent window");
        std::filesystem::remove_all(folder);
        return;
    }
    long items = 0;
    for (int level = 0, perLevel = 1; level < depth; ++level) {
        perLevel *= count;
        items += perLevel;
    }
    for (auto _ : state) {
        if (window.PreParseSkin(path.c_str()) == nullptr || !window.LoadSkin(parent.GetContentWidget(), path.c_str())) {
            state.SkipWithError("the skin did not load");
            break;
        }
        window.DestroyHandle();
        Platform::Desktop::PumpUntilIdle();
    }
    state.SetItemsProcessed(state.iterations() * items);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_NestedCollectionsLoad)
    ->ArgNames({"depth", "count"})
    ->Args({1, 512})
    ->Args({1, 2048})
    ->Args({2, 16})
    ->Args({2, 64})
    ->Args({3, 8})
    ->Args({3, 15})
    ->Unit(benchmark::kMillisecond);

} // namespace
