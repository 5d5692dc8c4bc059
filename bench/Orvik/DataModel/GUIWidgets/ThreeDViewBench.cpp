// Frames of a 3D view through the WGL stand-in on Mesa's off-screen renderer — paint message,
// bind, clear, draw, SwapBuffers, release — in milliseconds per frame:
// - a 400 x 300 viewer showing two 3D x/y curves of 1024 positions each over lookup-table curves,
//   and a 3D grid, under a turned viewpoint;
// - the same viewer showing a 3D colour surface on its default 128 x 128 grid (16384 surface
//   evaluations and 16129 quads a frame), solid, over a spectrum recorded over time.
// With ORVIK_GRAPHICS_PNG_DIR set the last frame of each is written there as "three-d-view.png"
// and "three-d-color-surface.png".
#include "Orvik/DataModel/GUIWidgets/3DColorSurface.h"
#include "Orvik/DataModel/GUIWidgets/3DGrid.h"
#include "Orvik/DataModel/GUIWidgets/3DXYZCurves.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureSurface.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/GUI/OpenGL/3DCompositeObject.h"
#include "Orvik/GUI/OpenGL/GUI3DObjectViewer.h"
#include "Orvik/Math/LUTFunction.h"
#include "Orvik/Math/SweptCurvesFunction.h"
#include "Platform/Desktop.h"
#include "Platform/Desktop/Images.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Orvik::DataModel::GUIWidgets::C3DColorSurface;
using Orvik::DataModel::GUIWidgets::C3DGrid;
using Orvik::DataModel::GUIWidgets::C3DXYZCurves;
using Orvik::DataModel::Objects::CConstCaptureCurve;
using Orvik::Math::CLinearLookupTable;
using Orvik::Math::TLUTFunction;

constexpr int kViewWidth = 400;
constexpr int kViewHeight = 300;

// A curve over x in [0, 1] read by linear interpolation in a table of 1024 values, axes 0 to 1.
struct SLookupCurve {
    explicit SLookupCurve(double phase) {
        std::vector<float> values(1024);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double t = static_cast<double>(i) / 1023.0;
            values[i] = static_cast<float>(0.5 + 0.4 * std::sin(6.0 * t + phase) * std::exp(-t));
        }
        function.GetTable().SetMin(0.0f);
        function.GetTable().SetMax(1.0f);
        function.GetTable().SetValues(values.data(), static_cast<int>(values.size()));
        curve = std::make_unique<CConstCaptureCurve>(&function, false);
        for (auto* axis : {&curve->GetWritableInfo().GetXInfo(), &curve->GetWritableInfo().GetYInfo()}) {
            axis->SetMin(0.0f);
            axis->SetMax(1.0f);
            axis->SetDefault(0.0f);
        }
    }
    TLUTFunction<CLinearLookupTable> function;
    std::unique_ptr<CConstCaptureCurve> curve;
};

// The window the viewer lives in.
class CHostWidget : public Orvik::GUI::CWidget {
public:
    bool Create(Orvik::GUI::IWidget& parent) override { return CreateIn(parent.GetHandle()); }
    bool CreateIn(HWND parent) { return CreateChildWindow(parent, true, false, 0); }
};

// A 400 x 300 viewer in a window of its own, under a turned viewpoint, with the root's children
// centred on the axes.
struct SThreeDView {
    SThreeDView() {
        Platform::Desktop::SetMode(Platform::Desktop::EMode::Test);
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = DefWindowProcA;
        windowClass.lpszClassName = "OrvikThreeDViewBenchTop";
        windowClass.hInstance = GetModuleHandleA(nullptr);
        RegisterClassA(&windowClass);
        top = CreateWindowExA(0, "OrvikThreeDViewBenchTop", "", WS_POPUP | WS_VISIBLE, 0, 0, kViewWidth, kViewHeight,
                              nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
        host.SetSize({kViewWidth, kViewHeight});
        host.CreateIn(top);
        viewer.GetRoot()->SetPosition(-0.5f, -0.5f, -0.5f);
        viewer.SetTZ(-2.2f);
        viewer.SetRX(-25);
        viewer.SetRY(30);
        viewer.SetSize({kViewWidth, kViewHeight});
    }
    ~SThreeDView() {
        viewer.DestroyHandle();
        host.DestroyHandle();
        DestroyWindow(top);
    }
    void Show() {
        viewer.Create(host);
        Platform::Desktop::PumpUntilIdle();
    }
    // Paints `state`'s frames, then writes the last one as "<name>.png" when asked.
    void PaintFrames(benchmark::State& state, const char* name) {
        for (auto _ : state) {
            viewer.Invalidate();
            UpdateWindow(viewer.GetHandle());
        }
        if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR")) {
            if (const auto image = Platform::Desktop::CaptureWindow(viewer.GetHandle()))
                Platform::Desktop::SavePng(*image, std::string(folder) + "/" + name + ".png");
        }
    }

    HWND top = nullptr;
    CHostWidget host;
    Orvik::GUI::OpenGL::CGUI3DObjectViewer viewer{new Orvik::GUI::OpenGL::C3DCompositeObject};
};

struct SThreeDScene {
    SThreeDScene() {
        auto* first = new C3DXYZCurves(*curves[0].curve, *curves[1].curve);
        auto* second = new C3DXYZCurves(*curves[2].curve, *curves[3].curve);
        first->SetColor(255, 160, 40);
        second->SetColor(60, 200, 255);
        view.viewer.GetRoot()->AddChild(new C3DGrid(xInfo, yInfo, zInfo));
        view.viewer.GetRoot()->AddChild(first);
        view.viewer.GetRoot()->AddChild(second);
        view.Show();
    }

    SLookupCurve curves[4] = {SLookupCurve(0.0), SLookupCurve(1.3), SLookupCurve(2.1), SLookupCurve(0.4)};
    Orvik::DataModel::Objects::CParamInfo xInfo{Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    Orvik::DataModel::Objects::CParamInfo yInfo{Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    Orvik::DataModel::Objects::CParamInfo zInfo{Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    SThreeDView view;
};

// A spectrum recorded over the last second: 64 curves of the lookup tables at even times, read as
// a surface of (seconds into the past, -1 to 0; position on the curve, 0 to 1), values 0 to 1.
struct SColorSurfaceScene {
    SColorSurfaceScene() {
        function.SetSize(kRecordedCurves);
        function.SetDuration(1.0f);
        for (int i = 0; i < kRecordedCurves; ++i)
            function.Add(static_cast<float>(i) / (kRecordedCurves - 1), SLookupCurve(0.1 * i).function);
        Orvik::DataModel::Objects::CSurfaceInfo& info = surface.GetWritableInfo();
        for (auto* axis : {&info.GetXInfo(), &info.GetYInfo(), &info.GetZInfo()}) {
            axis->SetMin(0.0f);
            axis->SetMax(1.0f);
            axis->SetDefault(0.0f);
        }
        info.GetXInfo().SetMin(-1.0f);
        info.GetXInfo().SetMax(0.0f);
        auto* object = new C3DColorSurface(surface);
        object->SetLowColor({0, 0, 160});
        object->SetHighColor({255, 60, 0});
        view.viewer.GetRoot()->AddChild(object);
        view.Show();
    }

    static constexpr int kRecordedCurves = 64;
    Orvik::Math::CSweptCurvesFunction function;
    Orvik::DataModel::Objects::CConstCaptureSurface surface{&function, false};
    SThreeDView view;
};

void ThreeDViewFrame(benchmark::State& state) {
    SThreeDScene scene;
    scene.view.PaintFrames(state, "three-d-view");
}
BENCHMARK(ThreeDViewFrame)->Unit(benchmark::kMillisecond);

void ThreeDColorSurfaceFrame(benchmark::State& state) {
    SColorSurfaceScene scene;
    scene.view.PaintFrames(state, "three-d-color-surface");
}
BENCHMARK(ThreeDColorSurfaceFrame)->Unit(benchmark::kMillisecond);

} // namespace
