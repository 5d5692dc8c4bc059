// The light-widget host on the editor's two hot paths: a mouse move over a tree of about 200 light
// widgets four levels deep (injected through the platform: hit test, WM_NCHITTEST, dispatch, the
// target search and the enter/leave routing), and one frame of twelve curve widgets, each a
// 512-point polyline, drawn by the root's recursive graphics into an 800 x 400 32-bit bitmap, and
// painted through the adapter's back buffer with everything invalidated.
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Platform/Desktop.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;
using Orvik::GUI::ILightWidget;
using Orvik::GUI::LightWidgets::CGraphicsLightWidget;

// Content that is hit everywhere, optionally a polyline drawn with the surface's pen.
class CAdapterBenchContent : public Orvik::Graphics::C2DGraphicsBase {
public:
    explicit CAdapterBenchContent(const C2DSize& size, std::vector<Orvik::Graphics::CFloatPoint> points = {},
                                  bool hits = true)
        : m_points(std::move(points)), m_hits(hits) {
        SetSize(size);
    }
    void Draw(Orvik::Graphics::IDrawSurface& surface, const Orvik::Graphics::ISimple2DRegion*) override {
        if (!m_points.empty()) {
            ++curvesDrawn;
            surface.SetColor(color);
            surface.DrawPolyline(m_points.data(), static_cast<int>(m_points.size()));
        }
    }
    bool HitTest(const C2DPoint&) override { return m_hits; }
    bool IsTransparent() override { return true; }

    Orvik::Graphics::CColor color{255, 255, 255};
    static inline long curvesDrawn = 0;

private:
    std::vector<Orvik::Graphics::CFloatPoint> m_points;
    bool m_hits;
};

ILightWidget* AddAdapterBenchWidget(ILightWidget* parent, const C2DPoint& position,
                                    Orvik::Graphics::I2DGraphics* content) {
    auto* widget = new CGraphicsLightWidget(content);
    widget->SetPosition(position);
    if (parent != nullptr)
        parent->AddChild(widget, true);
    return widget;
}

// A visible 800 x 400 top-level window holding an adapter of the same size over the given root.
class CAdapterBenchWindow {
public:
    explicit CAdapterBenchWindow(ILightWidget* root) {
        Platform::Desktop::SetMode(Platform::Desktop::EMode::Test);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "Orvik::AdapterBenchWindow";
        RegisterClassA(&windowClass);
        top = CreateWindowExA(0, windowClass.lpszClassName, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 400, nullptr,
                              nullptr, nullptr, nullptr);
        adapter = std::make_unique<Orvik::GUI::CLightWidgetAdapter>(root, true);
        adapter->Create(*Orvik::GUI::WidgetFromHandle(top));
        Platform::Desktop::PumpUntilIdle();
    }
    ~CAdapterBenchWindow() {
        adapter.reset();
        DestroyWindow(top);
        Platform::Desktop::PumpUntilIdle();
        Platform::Desktop::ResetInput();
    }

    HWND top = nullptr;
    std::unique_ptr<Orvik::GUI::CLightWidgetAdapter> adapter;
};

// Root, 4 panels of 200 x 400, 4 groups of 200 x 100 in each, 12 leaves of 50 x 33 in each group:
// 213 light widgets, four levels.
ILightWidget* MakeAdapterBenchTree() {
    ILightWidget* root = AddAdapterBenchWidget(nullptr, {}, new CAdapterBenchContent({800, 400}, {}, false));
    for (int panel = 0; panel < 4; ++panel) {
        ILightWidget* panelWidget =
            AddAdapterBenchWidget(root, {panel * 200, 0}, new CAdapterBenchContent({200, 400}, {}, false));
        for (int group = 0; group < 4; ++group) {
            ILightWidget* groupWidget =
                AddAdapterBenchWidget(panelWidget, {0, group * 100}, new CAdapterBenchContent({200, 100}, {}, false));
            for (int leaf = 0; leaf < 12; ++leaf)
                AddAdapterBenchWidget(groupWidget, {(leaf % 4) * 50, (leaf / 4) * 33},
                                      new CAdapterBenchContent({50, 33}));
        }
    }
    return root;
}

void BM_AdapterMouseMoveOver213LightWidgets(benchmark::State& state) {
    CAdapterBenchWindow window(MakeAdapterBenchTree());
    HWND adapterWindow = window.adapter->GetHandle();
    int step = 0;
    MSG message;
    for (auto _ : state) {
        step = (step + 1) % 400;
        // Diagonal sweeps: most moves cross into another leaf, some stay inside one.
        Platform::Desktop::MoveMouseTo(adapterWindow, POINT{3 + step * 7 % 794, 3 + step * 3 % 394});
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }
    // The moves reach the light widgets: one more onto a leaf leaves it hovered.
    Platform::Desktop::MoveMouseTo(adapterWindow, POINT{25, 15});
    Platform::Desktop::PumpUntilIdle();
    if (window.adapter->GetCursor() == nullptr)
        state.SkipWithError("no light widget is hovered");
}
BENCHMARK(BM_AdapterMouseMoveOver213LightWidgets);

// Twelve spectrum-like curves of 512 points across the 800 x 400 area.
ILightWidget* MakeAdapterBenchFrame() {
    ILightWidget* root = AddAdapterBenchWidget(nullptr, {}, new CAdapterBenchContent({800, 400}, {}, false));
    for (int curve = 0; curve < 12; ++curve) {
        std::vector<Orvik::Graphics::CFloatPoint> points(512);
        for (int i = 0; i < 512; ++i) {
            const double t = i / 511.0;
            const double level = 0.5 + 0.3 * std::sin(t * 9.0 + curve) * (1.0 - t) + 0.01 * curve +
                                 0.05 * std::sin(t * 173.0 * (curve + 1));
            points[static_cast<std::size_t>(i)] = {static_cast<float>(t * 799.0), static_cast<float>(level * 399.0)};
        }
        auto* content = new CAdapterBenchContent({800, 400}, std::move(points));
        content->color = {static_cast<std::uint8_t>(60 + 15 * curve), static_cast<std::uint8_t>(255 - 12 * curve),
                          static_cast<std::uint8_t>(90 + 10 * curve)};
        AddAdapterBenchWidget(root, {}, content);
    }
    return root;
}

void BM_AdapterEditorFrameIntoTheBackBuffer(benchmark::State& state) {
    CAdapterBenchWindow window(MakeAdapterBenchFrame());
    Orvik::Graphics::CDIBBitmap buffer({800, 400}, 32);
    const std::unique_ptr<Orvik::Graphics::IDrawSurface> surface(buffer.CreateDrawSurface(nullptr));
    Orvik::Graphics::I2DGraphics* graphics = window.adapter->GetGraphics();
    for (auto _ : state) {
        window.adapter->GetRootLightWidget()->Invalidate();
        buffer.Clear();
        graphics->Draw(*surface, nullptr);
        benchmark::DoNotOptimize(buffer.GetBits());
    }
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR")) {
        Platform::Desktop::SImage image;
        image.width = 800;
        image.height = 400;
        image.pixels.resize(800U * 400U * 4U);
        const auto* bits = static_cast<const std::uint8_t*>(buffer.GetBits());
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 800; ++x)
                for (int c = 0; c < 4; ++c)
                    image.pixels[(static_cast<std::size_t>(y) * 800 + x) * 4 + c] =
                        c == 3 ? 255 : bits[(static_cast<std::size_t>(399 - y) * 800 + x) * 4 + c];
        Platform::Desktop::SavePng(image, std::string(folder) + "/adapter-frame.png");
    }
}
BENCHMARK(BM_AdapterEditorFrameIntoTheBackBuffer)->Unit(benchmark::kMicrosecond);

// The whole road of one frame: the root invalidated through the toolkit, UpdateWindow, the paint
// rendering the stale back buffer and copying it to the window.
void BM_AdapterEditorFramePainted(benchmark::State& state) {
    CAdapterBenchWindow window(MakeAdapterBenchFrame());
    HWND adapterWindow = window.adapter->GetHandle();
    CAdapterBenchContent::curvesDrawn = 0;
    for (auto _ : state) {
        window.adapter->GetRootLightWidget()->Invalidate();
        UpdateWindow(adapterWindow);
    }
    state.counters["curves/frame"] = static_cast<double>(CAdapterBenchContent::curvesDrawn) / state.iterations();
}
BENCHMARK(BM_AdapterEditorFramePainted)->Unit(benchmark::kMicrosecond);

} // namespace
