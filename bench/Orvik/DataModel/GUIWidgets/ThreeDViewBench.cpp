// One frame of a 3D view through the WGL stand-in on Mesa's off-screen renderer: a 400 x 300
// viewer showing two 3D x/y curves of 1024 positions each over lookup-table curves, and a 3D grid,
// under a turned viewpoint — paint message, bind, clear, draw, SwapBuffers, release. Time per frame
// in milliseconds; with ORVIK_GRAPHICS_PNG_DIR set the frame is written there as
// "three-d-view.png".
#include "Orvik/DataModel/GUIWidgets/3DGrid.h"
#include "Orvik/DataModel/GUIWidgets/3DXYZCurves.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/GUI/OpenGL/3DCompositeObject.h"
#include "Orvik/GUI/OpenGL/GUI3DObjectViewer.h"
#include "Orvik/Math/LUTFunction.h"
#include "Platform/Desktop.h"
#include "Platform/Desktop/Images.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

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

struct SThreeDScene {
    SThreeDScene() {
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
        auto* first = new C3DXYZCurves(*curves[0].curve, *curves[1].curve);
        auto* second = new C3DXYZCurves(*curves[2].curve, *curves[3].curve);
        first->SetColor(255, 160, 40);
        second->SetColor(60, 200, 255);
        viewer.GetRoot()->AddChild(new C3DGrid(xInfo, yInfo, zInfo));
        viewer.GetRoot()->AddChild(first);
        viewer.GetRoot()->AddChild(second);
        viewer.GetRoot()->SetPosition(-0.5f, -0.5f, -0.5f);
        viewer.SetTZ(-2.2f);
        viewer.SetRX(-25);
        viewer.SetRY(30);
        viewer.SetSize({kViewWidth, kViewHeight});
        viewer.Create(host);
        Platform::Desktop::PumpUntilIdle();
    }
    ~SThreeDScene() {
        viewer.DestroyHandle();
        host.DestroyHandle();
        DestroyWindow(top);
    }

    SLookupCurve curves[4] = {SLookupCurve(0.0), SLookupCurve(1.3), SLookupCurve(2.1), SLookupCurve(0.4)};
    Orvik::DataModel::Objects::CParamInfo xInfo{Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    Orvik::DataModel::Objects::CParamInfo yInfo{Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    Orvik::DataModel::Objects::CParamInfo zInfo{Orvik::DataModel::Objects::kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    HWND top = nullptr;
    CHostWidget host;
    Orvik::GUI::OpenGL::CGUI3DObjectViewer viewer{new Orvik::GUI::OpenGL::C3DCompositeObject};
};

void ThreeDViewFrame(benchmark::State& state) {
    SThreeDScene scene;
    for (auto _ : state) {
        scene.viewer.Invalidate();
        UpdateWindow(scene.viewer.GetHandle());
    }
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR")) {
        if (const auto image = Platform::Desktop::CaptureWindow(scene.viewer.GetHandle()))
            Platform::Desktop::SavePng(*image, std::string(folder) + "/three-d-view.png");
    }
}
BENCHMARK(ThreeDViewFrame)->Unit(benchmark::kMillisecond);

} // namespace
