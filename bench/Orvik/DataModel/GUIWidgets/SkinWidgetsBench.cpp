// The skin widgets' drawing on the analyzer view's refresh tick: twelve overlapping curve graphs of
// 768 x 320 pixels, 768 samples each, with and without anti-aliasing, into a 32-bit DIB (the worst
// case per tick; the goal is under 2 ms a frame on one core), line and bar graphs; an XY curves
// graph of 1024 positions; a ruler of 12 labels; the curve grid and the curve scales repainted with
// the curves on every refresh (goal: grid and both scales under 0.5 ms together); and a surface
// colour map sampled afresh at each paint. Time per frame; with ORVIK_GRAPHICS_PNG_DIR set, one
// curve frame is written there as "skin-widgets-curves.png", the grid with its scales as
// "skin-widgets-grid.png" and the colour map as "skin-widgets-colour-map.png".
#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/DataModel/Controls/SurfaceViewer.h"
#include "Orvik/DataModel/GUIWidgets/CurveGraphGraphics.h"
#include "Orvik/DataModel/GUIWidgets/CurveGrid.h"
#include "Orvik/DataModel/GUIWidgets/CurveXScale.h"
#include "Orvik/DataModel/GUIWidgets/CurveYScale.h"
#include "Orvik/DataModel/GUIWidgets/RulerGraphics.h"
#include "Orvik/DataModel/GUIWidgets/SurfaceColourMapDrawer.h"
#include "Orvik/DataModel/GUIWidgets/XYCurvesGraphGraphics.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureSurface.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Platform/Desktop.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Orvik::DataModel::Controls::CCurveViewer;
using Orvik::DataModel::GUIWidgets::CCurveGraphics;
using Orvik::Graphics::CColor;

constexpr int kCurves = 12;
constexpr int kWidth = 768;
constexpr int kHeight = 320;

// A spectrum-like curve over x in [0, 1]: a level rising to the right with resonant dips and
// deterministic noise, read by linear interpolation in a table of 1024 values, as the analyzer's
// published curves are.
class CSpectrumFunction : public Orvik::Math::IFunction {
public:
    explicit CSpectrumFunction(int curve) : m_table(1025) {
        std::uint32_t seed = 0x9E3779B9u * static_cast<std::uint32_t>(curve + 1);
        for (std::size_t i = 0; i < m_table.size(); ++i) {
            const double t = static_cast<double>(i) / 1024.0;
            double level = 0.15 + 0.55 * t + 0.02 * curve;
            for (const double peak : {0.08, 0.23, 0.41, 0.67}) {
                const double distance = (t - peak - 0.01 * curve) * 60.0;
                level -= 0.22 / (1.0 + distance * distance);
            }
            seed = seed * 1664525u + 1013904223u;
            m_table[i] = static_cast<float>(level + ((seed >> 8) / 16777216.0 - 0.5) * 0.35 * t * t);
        }
    }
    float GetValue(float x) const override {
        const float at = std::fmin(std::fmax(x, 0.0f), 1.0f) * 1024.0f;
        const int index = static_cast<int>(at) < 1024 ? static_cast<int>(at) : 1023;
        const float fraction = at - static_cast<float>(index);
        return m_table[index] + (m_table[index + 1] - m_table[index]) * fraction;
    }
    IFunction* Clone() const override { return new CSpectrumFunction(*this); }
    const char* GetTypeId() const override { return "{bench-spectrum-function}"; }
    bool Serialize(Orvik::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream&) override { return false; }

private:
    std::vector<float> m_table;
};

// A curve over its function, both axes linear from 0 to 1, its viewer and a graphics on it.
struct SCurveGraph {
    explicit SCurveGraph(int index) : function(index), curve(&function, false), viewer(curve), graphics(&viewer) {
        for (Orvik::DataModel::Objects::CParamInfo* axis :
             {&curve.GetWritableInfo().GetXInfo(), &curve.GetWritableInfo().GetYInfo()}) {
            axis->SetMin(0.0f);
            axis->SetMax(1.0f);
        }
        graphics.SetSize({kWidth, kHeight});
        graphics.SetColor({static_cast<std::uint8_t>(60 + 15 * index), static_cast<std::uint8_t>(255 - 12 * index),
                           static_cast<std::uint8_t>(120 + 10 * (index % 4))});
    }
    CSpectrumFunction function;
    Orvik::DataModel::Objects::CConstCaptureCurve curve;
    CCurveViewer viewer;
    CCurveGraphics graphics;
};

struct SDibFrame {
    SDibFrame(int width, int height) : bitmap({width, height}, 32), surface(bitmap.CreateDrawSurface(nullptr)) {}
    void SaveForViewing(const char* name) {
        const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR");
        if (folder == nullptr)
            return;
        const Orvik::Core::C2DSize size = bitmap.GetSize();
        Platform::Desktop::SImage image;
        image.width = size.width;
        image.height = size.height;
        image.pixels.resize(static_cast<std::size_t>(size.width) * size.height * 4);
        const auto* bits = static_cast<const std::uint8_t*>(bitmap.GetBits());
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x) {
                const std::uint8_t* in = bits + (static_cast<std::size_t>(size.height - 1 - y) * size.width + x) * 4;
                std::uint8_t* out = &image.pixels[(static_cast<std::size_t>(y) * size.width + x) * 4];
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = 255;
            }
        Platform::Desktop::SavePng(image, std::string(folder) + "/" + name + ".png");
    }
    Orvik::Graphics::CDIBBitmap bitmap;
    std::unique_ptr<Orvik::Graphics::IDrawSurface> surface;
};

// Twelve graphs over one another, one frame per iteration, the frame cleared first as the host's
// back buffer is; args: anti-alias, graph style.
void BM_TwelveCurveGraphs(benchmark::State& state) {
    std::vector<std::unique_ptr<SCurveGraph>> graphs;
    for (int i = 0; i < kCurves; ++i) {
        graphs.push_back(std::make_unique<SCurveGraph>(i));
        graphs.back()->graphics.SetAntiAlias(state.range(0) != 0);
        graphs.back()->graphics.SetGraphStyle(static_cast<int>(state.range(1)));
    }
    SDibFrame frame(kWidth, kHeight);
    for (auto _ : state) {
        frame.bitmap.Clear();
        for (const auto& graph : graphs)
            graph->graphics.Draw(*frame.surface, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    if (state.range(0) != 0 && state.range(1) == 0)
        frame.SaveForViewing("skin-widgets-curves");
}
BENCHMARK(BM_TwelveCurveGraphs)
    ->ArgNames({"anti_alias", "bars"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// The frame clear alone, to subtract from the figures above.
void BM_FrameClear(benchmark::State& state) {
    SDibFrame frame(kWidth, kHeight);
    for (auto _ : state) {
        frame.bitmap.Clear();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameClear)->Unit(benchmark::kMicrosecond);

// An XY graph of two spectrum curves against each other at 1024 positions; args: anti-alias, graph
// style (0 dots, 1 path).
void BM_XYCurvesGraph(benchmark::State& state) {
    SCurveGraph x(1);
    SCurveGraph y(7);
    Orvik::DataModel::GUIWidgets::CXYCurvesGraphics graphics(&x.viewer, &y.viewer);
    graphics.SetSize({kHeight, kHeight});
    graphics.SetColor(CColor(255, 200, 0));
    graphics.SetAntiAlias(state.range(0) != 0);
    graphics.SetGraphStyle(static_cast<int>(state.range(1)));
    SDibFrame frame(kHeight, kHeight);
    for (auto _ : state) {
        graphics.Draw(*frame.surface, nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_XYCurvesGraph)
    ->ArgNames({"anti_alias", "path"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Unit(benchmark::kMicrosecond);

// A horizontal ruler of 12 labels (an integer param 0 to 11) across the curve view's width.
void BM_Ruler12Labels(benchmark::State& state) {
    Orvik::DataModel::Objects::CParamInfo description(Orvik::DataModel::Objects::kParamTypeInteger, 0.0f, 11.0f, 0.0f);
    Orvik::DataModel::Controls::CParamViewerConfig config(description);
    Orvik::DataModel::GUIWidgets::CGUIRulerGraphics ruler(&config);
    ruler.SetSize({kWidth, 20});
    ruler.SetColor(CColor(255, 255, 255));
    SDibFrame frame(kWidth, 20);
    for (auto _ : state) {
        ruler.Draw(*frame.surface, nullptr);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Ruler12Labels)->Unit(benchmark::kMicrosecond);

// The spectrum view's backdrop: a 768 x 320 curve grid with 12 vertical and 13 horizontal main
// lines and one subdivision per interval, the x scale under it and the y scale beside it, drawn
// into the frame in that order.
struct SGridAndScales {
    SGridAndScales() : graph(0), grid(graph.curve), xScale(graph.curve), yScale(graph.curve) {
        for (Orvik::DataModel::Controls::ICurveViewer* viewer :
             {&grid.GetCurveViewer(), &xScale.GetCurveViewer(), &yScale.GetCurveViewer()}) {
            viewer->GetXConfig().SetPositionsCount(13);
            viewer->GetYConfig().SetPositionsCount(14);
        }
        grid.SetSize({kWidth, kHeight});
        Orvik::DataModel::GUIWidgets::CGridGraphics& lines = grid.GetGridGraphics();
        lines.SetColor(CColor(90, 90, 90));
        lines.SetOriginColor(CColor(200, 200, 200));
        lines.SetSubdivColor(CColor(45, 45, 45));
        lines.SetSubdivPenStyle(2);
        lines.SetXSubdivCount(1);
        lines.SetYSubdivCount(1);
        xScale.SetSize({kWidth, 20});
        yScale.SetSize({50, kHeight});
        for (Orvik::DataModel::GUIWidgets::CGUIRulerGraphics* ruler :
             {&xScale.GetRulerGraphics(), &yScale.GetRulerGraphics()})
            ruler->SetColor(CColor(255, 255, 255));
    }
    SCurveGraph graph;
    Orvik::DataModel::GUIWidgets::CGUICurveGridViewer grid;
    Orvik::DataModel::GUIWidgets::CGUIXCurveRuler xScale;
    Orvik::DataModel::GUIWidgets::CGUIYCurveRuler yScale;
};

// args: what is drawn (0 the grid, 1 the x scale, 2 the y scale, 3 all three).
void BM_CurveGridAndScales(benchmark::State& state) {
    SGridAndScales scene;
    SDibFrame gridFrame(kWidth, kHeight);
    SDibFrame xFrame(kWidth, 20);
    SDibFrame yFrame(50, kHeight);
    const int part = static_cast<int>(state.range(0));
    for (auto _ : state) {
        if (part == 0 || part == 3)
            scene.grid.GetGraphics()->Draw(*gridFrame.surface, nullptr);
        if (part == 1 || part == 3)
            scene.xScale.GetGraphics()->Draw(*xFrame.surface, nullptr);
        if (part == 2 || part == 3)
            scene.yScale.GetGraphics()->Draw(*yFrame.surface, nullptr);
        benchmark::ClobberMemory();
    }
    if (part == 3)
        gridFrame.SaveForViewing("skin-widgets-grid");
}
BENCHMARK(BM_CurveGridAndScales)->ArgNames({"part"})->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);

// A surface z = f(x, y) of a few transcendental terms, as a formula surface computes it.
class CFormulaSurface : public Orvik::Math::IBinaryFunction {
public:
    float GetValue(float x, float y) const override {
        return 0.5f + 0.25f * std::sin(9.0f * x) * std::cos(7.0f * y) + 0.2f * std::exp(-4.0f * (x - y) * (x - y)) -
               0.1f;
    }
    IBinaryFunction* Clone() const override { return new CFormulaSurface(*this); }
    const char* GetTypeId() const override { return "{bench-formula-surface}"; }
    bool Serialize(Orvik::Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream&) override { return false; }
};

// A 400 x 200 colour map at one sample per pixel, blue to red: 80000 samples and the stretch at
// each paint.
void BM_SurfaceColourMap(benchmark::State& state) {
    CFormulaSurface function;
    Orvik::DataModel::Objects::CConstCaptureSurface surface(&function, false);
    for (Orvik::DataModel::Objects::CParamInfo* axis :
         {&surface.GetWritableInfo().GetXInfo(), &surface.GetWritableInfo().GetYInfo(),
          &surface.GetWritableInfo().GetZInfo()}) {
        axis->SetMin(0.0f);
        axis->SetMax(1.0f);
    }
    Orvik::DataModel::Controls::CSurfaceViewer viewer(surface);
    Orvik::DataModel::GUIWidgets::CGUISurfaceColorMapDrawer drawer(&viewer);
    drawer.SetSize({400, 200});
    drawer.SetLowColor(CColor(0, 0, 255));
    drawer.SetHighColor(CColor(255, 0, 0));
    SDibFrame frame(400, 200);
    for (auto _ : state) {
        drawer.Draw(*frame.surface, nullptr);
        benchmark::ClobberMemory();
    }
    frame.SaveForViewing("skin-widgets-colour-map");
}
BENCHMARK(BM_SurfaceColourMap)->Unit(benchmark::kMillisecond);

} // namespace
