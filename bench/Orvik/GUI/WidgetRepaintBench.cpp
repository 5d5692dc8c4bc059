// The repaint road of a spectrum view: a native widget of 800 x 400 whose graphics draw twelve
// polylines of 512 points. Each frame invalidates twelve strips through the toolkit, runs
// UpdateWindow and paints; with a 32-bit back buffer (type 2) only the stale strips are rendered
// and the paint rectangles copied, without one (type 0) the graphics draw straight into the paint
// context. An exposure of the whole window with the back buffer only copies it.
#include "Orvik/GUI/Widget.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/ISimple2DRegion.h"
#include "Platform/Desktop.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;

constexpr int kWidth = 800;
constexpr int kHeight = 400;
constexpr int kCurves = 12;
constexpr int kPoints = 512;

// The points are computed once in the constructor, so a timed frame pays for filling and drawing
// but not for the sines.
class CCurvesGraphics : public Orvik::Graphics::C2DGraphicsBase {
public:
    CCurvesGraphics() {
        for (int curve = 0; curve < kCurves; ++curve) {
            std::vector<C2DPoint> points(kPoints);
            for (int i = 0; i < kPoints; ++i) {
                const double phase = 0.05 * i + 0.7 * curve;
                // Multiplying before dividing spreads the integer x over the full width: i = 0
                // gives 0, i = 10 gives 7990 / 511 = 15, and i = 511 gives 799, the last column.
                // The y value swings at most 133 around 200, so it stays within 67 to 333.
                points[i] = {i * (kWidth - 1) / (kPoints - 1),
                             static_cast<int>(kHeight / 2 + (kHeight / 3) * std::sin(phase) * std::cos(0.013 * i))};
            }
            m_curves.push_back(std::move(points));
        }
    }
    // The region argument is ignored: each call issues the fill and all the polylines, however
    // little is stale.
    void Draw(Orvik::Graphics::IDrawSurface& surface, const Orvik::Graphics::ISimple2DRegion*) override {
        ++draws;
        surface.SetFillColor({10, 12, 20});
        surface.FillRectangle({0, 0, kWidth, kHeight});
        for (int curve = 0; curve < kCurves; ++curve) {
            // Red runs from 60 to 225 for curve 11, so the cast loses nothing.
            surface.SetColor({static_cast<unsigned char>(60 + 15 * curve), 200, 120});
            surface.DrawPolyline(m_curves[curve].data(), kPoints);
        }
    }
    bool HitTest(const C2DPoint&) override { return true; }
    // Draw fills the whole area before the lines, so nothing behind the view shows through.
    bool IsTransparent() override { return false; }

    long draws = 0;

private:
    std::vector<std::vector<C2DPoint>> m_curves;
};

class CSpectrumView : public Orvik::GUI::CWidget {
public:
    bool Create(Orvik::GUI::IWidget& parent) override { return CreateIn(parent.GetHandle()); }
    // Takes a raw handle because the fixture's top window is a plain Win32 window with no IWidget
    // to pass to Create.
    bool CreateIn(HWND parent) { return CreateChildWindow(parent, false, false, 0); }
    Orvik::Graphics::I2DGraphics* GetGraphics() override { return &graphics; }
    CCurvesGraphics graphics;
};

// A top-level window holding the view, created in test mode.
struct SRepaintFixture {
    explicit SRepaintFixture(int offscreenType) {
        Platform::Desktop::SetMode(Platform::Desktop::EMode::Test);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "OrvikRepaintBenchTop";
        windowClass.hInstance = GetModuleHandleA(nullptr);
        // The result is not checked: a later fixture in the same process finds the class already
        // registered and can still create its window.
        RegisterClassA(&windowClass);
        top = CreateWindowExA(0, "OrvikRepaintBenchTop", "", WS_POPUP | WS_VISIBLE, 0, 0, kWidth, kHeight, nullptr,
                              nullptr, GetModuleHandleA(nullptr), nullptr);
        view.SetSize({kWidth, kHeight});
        view.graphics.SetSize({kWidth, kHeight});
        view.CreateIn(top);
        view.SetDoubleBuffered(offscreenType);
        // Handles the messages left from creation here, before the timed loop starts.
        Platform::Desktop::PumpUntilIdle();
    }
    ~SRepaintFixture() {
        view.DestroyHandle();
        DestroyWindow(top);
        Platform::Desktop::PumpUntilIdle();
    }
    void InvalidateStrips() {
        // A strip is 800 / 12 = 66 pixels, and its left 33 are invalidated: 0 to 32, 66 to 98, up
        // to 726 to 758. The gaps keep the twelve rectangles apart, and together they cover 396 of
        // the 800 columns.
        constexpr int strip = kWidth / kCurves;
        for (int i = 0; i < kCurves; ++i)
            view.InvalidateRectangle(C2DRectangle(i * strip, 0, strip / 2, kHeight));
    }

    HWND top = nullptr;
    CSpectrumView view;
};

void RepaintFrame(benchmark::State& state) {
    SRepaintFixture fixture(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        fixture.InvalidateStrips();
        // UpdateWindow sends the paint message at once, so the painting falls inside the
        // iteration.
        UpdateWindow(fixture.view.GetHandle());
    }
    state.counters["draws/frame"] = static_cast<double>(fixture.view.graphics.draws) / state.iterations();
    state.SetLabel(state.range(0) == 0 ? "no back buffer" : "32-bit back buffer");
}
BENCHMARK(RepaintFrame)->Arg(2)->Arg(0)->Unit(benchmark::kMicrosecond);

void ExposeWholeWindow(benchmark::State& state) {
    SRepaintFixture fixture(2);
    // Drops the draws made while the fixture was set up, so the counter covers only the exposures.
    fixture.view.graphics.draws = 0;
    for (auto _ : state) {
        Platform::Desktop::ExposeWindow(fixture.view.GetHandle());
        UpdateWindow(fixture.view.GetHandle());
    }
    state.counters["draws/frame"] = static_cast<double>(fixture.view.graphics.draws) / state.iterations();
    state.SetLabel("buffer copy only");
}
BENCHMARK(ExposeWholeWindow)->Unit(benchmark::kMicrosecond);

} // namespace
