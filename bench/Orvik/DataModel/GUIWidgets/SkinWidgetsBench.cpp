// The skin widgets' drawing on the analyzer view's refresh tick: twelve overlapping curve graphs of
// 768 x 320 pixels, 768 samples each, with and without anti-aliasing, into a 32-bit DIB (the worst
// case per tick; the goal is under 2 ms a frame on one core), line and bar graphs; an XY curves
// graph of 1024 positions; and a ruler of 12 labels. Time per frame; with ORVIK_GRAPHICS_PNG_DIR
// set, one curve frame is written there as "skin-widgets-curves.png".
#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/DataModel/GUIWidgets/CurveGraphGraphics.h"
#include "Orvik/DataModel/GUIWidgets/RulerGraphics.h"
#include "Orvik/DataModel/GUIWidgets/XYCurvesGraphGraphics.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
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

} // namespace
