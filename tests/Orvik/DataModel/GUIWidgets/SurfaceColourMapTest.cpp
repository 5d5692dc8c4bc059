// Tests of the surface colour map: the sample grid from the rate or the positions counts and its
// stretch, the colours between the low and high colour in hue, saturation and value, the rows from
// the bottom up, the bitmap that only grows, the previous picture kept, the setters that do not
// repaint, the extra pixels, and the hosted widget.
#include "Orvik/DataModel/GUIWidgets/SurfaceColourMap.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/GUI/LightWidgetFixture.h"
#include "Orvik/Graphics/DibTestSupport.h"
#include "Orvik/Graphics/GraphicEventsRecorder.h"
#include "Orvik/Graphics/RecordingDrawSurface.h"
#include "SurfaceTestObjects.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

using Orvik::Core::C2DSize;
using Orvik::DataModel::Controls::CSurfaceViewer;
using Orvik::DataModel::GUIWidgets::CGUISurfaceColorMap;
using Orvik::DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using Orvik::Graphics::CColor;

namespace {

// A drawer of `size` on a viewer of a test surface, drawn into a cleared DIB of its size.
struct SColourMapScene {
    SColourMapScene(const C2DSize& size, std::function<float(float, float)> function)
        : surface(std::move(function)), target(size.width, size.height, 32) {
        drawer.SetSize(size);
    }
    void Draw(const std::string& name) {
        drawer.Draw(*target.surface, nullptr);
        GraphicsTest::SaveDibForViewing(target.bitmap, "ColourMap" + name, 2);
    }
    std::uint32_t At(int x, int y) const { return GraphicsTest::ReadDibValue(target.bitmap, x, y); }
    // A sample of the last picture: column i, row r from the top.
    std::uint32_t SampleAt(int i, int r) const { return GraphicsTest::ReadDibValue(drawer.GetSampleBitmap(), i, r); }
    std::vector<std::string> Record() {
        GraphicsTest::CRecordingDrawSurface recording;
        drawer.Draw(recording, nullptr);
        return recording.GetLog();
    }

    SkinWidgetsTest::CTestSurface surface;
    CSurfaceViewer viewer{surface};
    CGUISurfaceColorMapDrawer drawer{&viewer};
    GraphicsTest::SDibTarget target;
};

::testing::AssertionResult NearColour(std::uint32_t pixel, std::uint32_t expected, int tolerance) {
    for (int shift : {0, 8, 16, 24}) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return ::testing::AssertionFailure() << std::hex << pixel << " is not near " << expected;
    }
    return ::testing::AssertionSuccess();
}

std::uint32_t Grey(int level) {
    const auto value = static_cast<std::uint32_t>(level);
    return 0xFF000000u | value << 16 | value << 8 | value;
}

} // namespace

// One evaluation per sample: 200 x 100 at rate 0.5 is a 100 x 50 grid stretched over 200 x 100;
// 64 X positions give 64 columns whatever the rate.
TEST(SurfaceColourMapDrawer, SamplesAtTheRateOrOncePerPositionAndStretches) {
    const struct {
        float rate;
        int xPositions;
        C2DSize samples;
    } cases[] = {{0.5f, -1, {100, 50}}, {1.0f, -1, {200, 100}}, {0.5f, 64, {64, 50}}, {3.0f, 64, {64, 300}}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.rate) + " " + std::to_string(test.xPositions));
        SColourMapScene scene({200, 100}, [](float x, float y) { return x * y; });
        scene.drawer.SetSampleRate(test.rate);
        if (test.xPositions > 0)
            scene.viewer.GetXConfig().SetPositionsCount(test.xPositions);
        const std::vector<std::string> log = scene.Record();
        EXPECT_EQ(scene.surface.Evaluations(), test.samples.width * test.samples.height);
        EXPECT_EQ(scene.drawer.GetSampledSize(), test.samples);
        EXPECT_EQ(scene.drawer.GetSampleBitmap().GetSize(), test.samples);
        const std::string stretch = "StretchBitmap(0, 0, " + std::to_string(test.samples.width) + ", " +
                                    std::to_string(test.samples.height) + ", 0, 0, 200, 100)";
        EXPECT_EQ(log, std::vector<std::string>{stretch});
    }
}

// Black to white gives greys trunc(255 z); red (hue 0) to blue (hue 4) passes pure green (hue 2);
// white to red keeps hue 0 with the saturation rising.
TEST(SurfaceColourMapDrawer, ColoursSamplesAlongAStraightLineInHueSaturationAndValue) {
    SColourMapScene scene({11, 3}, [](float x, float) { return x; });
    scene.Draw("BlackToWhite");
    for (int i = 0; i <= 10; ++i)
        EXPECT_TRUE(NearColour(scene.SampleAt(i, 1), Grey(255 * i / 10), 1)) << i;
    EXPECT_EQ(scene.SampleAt(0, 1), Grey(0));
    EXPECT_EQ(scene.SampleAt(10, 1), Grey(255));
    scene.drawer.SetLowColor(CColor(255, 0, 0));
    scene.drawer.SetHighColor(CColor(0, 0, 255));
    scene.Draw("RedToBlue");
    EXPECT_EQ(scene.SampleAt(0, 1), 0xFFFF0000u);
    EXPECT_TRUE(NearColour(scene.SampleAt(5, 1), 0xFF00FF00u, 1));
    EXPECT_EQ(scene.SampleAt(10, 1), 0xFF0000FFu);
    scene.drawer.SetLowColor(CColor(255, 255, 255));
    scene.drawer.SetHighColor(CColor(255, 0, 0));
    EXPECT_EQ(scene.drawer.GetGradient().lowHue, 0.0f);
    scene.Draw("WhiteToRed");
    for (int i = 0; i <= 10; ++i) {
        const std::uint32_t pixel = scene.SampleAt(i, 1);
        EXPECT_EQ(pixel >> 16 & 0xFF, 255u) << i;
        EXPECT_EQ(pixel >> 8 & 0xFF, pixel & 0xFF) << i;
    }
    EXPECT_TRUE(NearColour(scene.SampleAt(5, 1), 0xFFFF7F7Fu, 1));
}

// Y position 0 is at the bottom: the top row shows the high colour, the bottom row the low one.
TEST(SurfaceColourMapDrawer, PutsYPositionZeroAtTheBottom) {
    SColourMapScene scene({20, 10}, [](float, float y) { return y; });
    scene.Draw("BottomUp");
    for (int x : {0, 10, 19}) {
        EXPECT_EQ(scene.At(x, 0), Grey(255)) << x;
        EXPECT_EQ(scene.At(x, 9), Grey(0)) << x;
    }
    EXPECT_GT(scene.At(5, 3) & 0xFF, scene.At(5, 6) & 0xFF);
}

// The bitmap never shrinks; with fewer than two samples on an axis nothing is sampled and the
// previous picture is stretched again; before any picture nothing is drawn.
TEST(SurfaceColourMapDrawer, GrowsItsBitmapOnlyAndKeepsThePreviousPicture) {
    SColourMapScene scene({200, 100}, [](float x, float) { return x; });
    scene.drawer.SetSampleRate(0.001f);
    EXPECT_TRUE(scene.Record().empty());
    EXPECT_EQ(scene.surface.Evaluations(), 0);
    scene.drawer.SetSampleRate(1.0f);
    scene.Draw("Full");
    scene.drawer.SetSampleRate(0.5f);
    scene.Draw("Half");
    EXPECT_EQ(scene.drawer.GetSampleBitmap().GetSize(), (C2DSize{200, 100}));
    EXPECT_EQ(scene.drawer.GetSampledSize(), (C2DSize{100, 50}));
    const int evaluations = scene.surface.Evaluations();
    scene.viewer.GetYConfig().SetPositionsCount(1);
    EXPECT_EQ(scene.Record(), std::vector<std::string>{"StretchBitmap(0, 0, 100, 50, 0, 0, 200, 100)"});
    EXPECT_EQ(scene.surface.Evaluations(), evaluations);
}

// The setters store without repainting; any change the viewer announces repaints; the anti-alias
// flag is only stored.
TEST(SurfaceColourMapDrawer, StoresItsSettingsWithoutRepaintingAndRepaintsOnViewerChanges) {
    SColourMapScene scene({40, 20}, [](float x, float) { return x; });
    GraphicsTest::CGraphicEventsRecorder events(scene.drawer);
    scene.drawer.SetLowColor(CColor(1, 2, 3));
    scene.drawer.SetHighColor(CColor(4, 5, 6));
    scene.drawer.SetAntiAlias(true);
    scene.drawer.SetSampleRate(2.0f);
    EXPECT_TRUE(events.redraws.empty());
    EXPECT_EQ(scene.drawer.GetLowColor(), CColor(1, 2, 3));
    EXPECT_TRUE(scene.drawer.IsAntiAlias());
    EXPECT_EQ(scene.drawer.GetSampleRate(), 2.0f);
    scene.viewer.GetZConfig().SetLogScale(true);
    EXPECT_EQ(events.redraws.size(), 1u);
    EXPECT_FALSE(scene.drawer.IsTransparent());
    EXPECT_TRUE(scene.drawer.HitTest({-3, 500}));
}

TEST(SurfaceColourMapDrawer, ReportsExtraPixelsOfZoomedAxes) {
    SColourMapScene scene({300, 100}, [](float, float) { return 0.0f; });
    OrvikTest::CEventCounter extraPixels(scene.drawer.GetExtraPixelsEvent());
    EXPECT_EQ(scene.drawer.GetXExtraPixels(), 0.0f);
    scene.viewer.GetXConfig().SetZoom(2.0f);
    EXPECT_EQ(scene.drawer.GetXExtraPixels(), 300.0f);
    scene.viewer.GetYConfig().SetZoom(3.0f);
    EXPECT_EQ(scene.drawer.GetYExtraPixels(), 200.0f);
    scene.drawer.SetSize({100, 100});
    EXPECT_EQ(extraPixels.count, 3);
}

// Built before the fixture's widget, destroyed after it.
struct SColourMapSurfaceHolder {
    SkinWidgetsTest::CTestSurface surface{[](float x, float) { return x; }};
};
class SurfaceColourMapWidget : protected SColourMapSurfaceHolder, public GUITest::CLightWidgetFixture {};

TEST_F(SurfaceColourMapWidget, ShowsTheSurfaceAndIsNotMouseSensitive) {
    auto* widget = new CGUISurfaceColorMap(surface);
    widget->SetSize({100, 20});
    widget->GetDrawer().SetHighColor(CColor(0, 255, 0));
    Host(widget);
    Capture("SurfaceColourMapWidget");
    EXPECT_FALSE(widget->IsMouseSensitive());
    EXPECT_EQ(PixelAt({0, 10}), RGB(0, 0, 0));
    EXPECT_EQ(PixelAt({99, 10}), RGB(0, 255, 0));
    EXPECT_LT(GetGValue(PixelAt({30, 10})), GetGValue(PixelAt({70, 10})));
}
