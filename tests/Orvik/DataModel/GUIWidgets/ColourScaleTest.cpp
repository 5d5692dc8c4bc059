// Tests of the colour scale: the gradient's ends and bands, the vertical direction, a range of one
// value, opaque pixels, the bounded colour count, a first paint without a strip, the setters and
// the hosted widget.
#include "Orvik/DataModel/GUIWidgets/ColourScale.h"

#include "CurveTestObjects.h"
#include "Orvik/GUI/LightWidgetFixture.h"
#include "Orvik/Graphics/GraphicEventsRecorder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>

using Orvik::Core::C2DSize;
using Orvik::DataModel::Controls::CParamViewerConfig;
using Orvik::DataModel::GUIWidgets::CColorScaleGraphics;
using Orvik::DataModel::GUIWidgets::CGUIColorScaleViewer;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::kParamTypeFloat;
using Orvik::Graphics::CColor;

namespace {

// A scale over a float param from `min` to `max`, drawn into a cleared DIB of its size.
struct SScaleScene {
    SScaleScene(const C2DSize& size, float min = 0.0f, float max = 1.0f)
        : description(kParamTypeFloat, min, max, min), target(size.width, size.height, 32) {
        scale.SetSize(size);
    }
    void Draw(const std::string& name) {
        scale.Draw(*target.surface, nullptr);
        GraphicsTest::SaveDibForViewing(target.bitmap, "ColourScale" + name, 2);
    }
    std::uint32_t At(int x, int y) const { return GraphicsTest::ReadDibValue(target.bitmap, x, y); }

    CParamInfo description;
    CParamViewerConfig config{description};
    CColorScaleGraphics scale{&config};
    GraphicsTest::SDibTarget target;
};

// Each of red, green and blue within `tolerance` of the expected grey or colour.
::testing::AssertionResult Near(std::uint32_t pixel, std::uint32_t expected, int tolerance = 0) {
    for (int shift : {0, 8, 16, 24}) {
        const int a = static_cast<int>((pixel >> shift) & 0xFF);
        const int b = static_cast<int>((expected >> shift) & 0xFF);
        if (std::abs(a - b) > tolerance)
            return ::testing::AssertionFailure() << std::hex << pixel << " is not near " << expected;
    }
    return ::testing::AssertionSuccess();
}

} // namespace

// Black to white by default, one colour per pixel, opaque: the first is the low colour, the last
// the high colour.
TEST(ColourScaleGraphics, RunsFromTheLowColourToTheHighColourAcrossTheWidth) {
    SScaleScene scene({200, 10});
    scene.Draw("Default");
    EXPECT_TRUE(Near(scene.At(0, 5), 0xFF000000u));
    EXPECT_TRUE(Near(scene.At(199, 5), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(scene.At(100, 0), 0xFF808080u, 2));
    EXPECT_FALSE(scene.scale.IsTransparent());
    EXPECT_TRUE(scene.scale.HitTest({-1, -1}));
}

// Interpolated in hue, saturation and value: red (hue 0) to blue (hue 4) passes green (hue 2).
TEST(ColourScaleGraphics, InterpolatesInHueSaturationAndValue) {
    SScaleScene scene({201, 4});
    scene.scale.SetLowColor(CColor(255, 0, 0));
    scene.scale.SetHighColor(CColor(0, 0, 255));
    scene.Draw("RedToBlue");
    EXPECT_TRUE(Near(scene.At(0, 0), 0xFFFF0000u));
    EXPECT_TRUE(Near(scene.At(100, 0), 0xFF00FF00u, 3));
    EXPECT_TRUE(Near(scene.At(200, 0), 0xFF0000FFu));
}

// Five positions give five bands: the band centres hold t = 0, 1/4, ... 1 (the half-tone stretch
// blends their borders).
TEST(ColourScaleGraphics, GivesOneBandPerVisiblePosition) {
    SScaleScene scene({200, 10});
    scene.config.SetPositionsCount(5);
    scene.Draw("FiveBands");
    const std::uint32_t greys[] = {0x00, 0x3F, 0x7F, 0xBF, 0xFF};
    for (int band = 0; band < 5; ++band) {
        SCOPED_TRACE(band);
        const std::uint32_t grey = greys[band];
        EXPECT_TRUE(Near(scene.At(20 + 40 * band, 5), 0xFF000000u | grey << 16 | grey << 8 | grey, 1));
    }
}

TEST(ColourScaleGraphics, PutsTheHighColourAtTheTopWhenVertical) {
    SScaleScene scene({10, 100});
    scene.scale.SetVertical();
    scene.Draw("Vertical");
    EXPECT_TRUE(Near(scene.At(5, 0), 0xFFFFFFFFu));
    EXPECT_TRUE(Near(scene.At(5, 99), 0xFF000000u));
}

// A range of one value reads t = value - min, no division: the low colour throughout.
TEST(ColourScaleGraphics, ReadsARangeOfOneValueWithoutDividing) {
    SScaleScene scene({50, 4}, 3.0f, 3.0f);
    scene.scale.SetLowColor(CColor(200, 0, 0));
    scene.scale.SetHighColor(CColor(0, 0, 200));
    scene.Draw("OneValue");
    for (int x : {0, 25, 49})
        EXPECT_TRUE(Near(scene.At(x, 1), 0xFFC80000u)) << x;
}

// A size or positions count of any size computes at most 16384 colours; a first paint with a
// count of 1 or less has nothing to stretch and leaves the surface alone.
TEST(ColourScaleGraphics, BoundsTheColoursAndSkipsAFirstPaintWithoutStrip) {
    SkinWidgetsTest::CLambdaFunction toValue([](float p) { return p; });
    SkinWidgetsTest::CLambdaFunction toPosition([](float v) { return v; });
    for (const int positions : {-1, 10000000}) {
        SCOPED_TRACE(positions);
        SScaleScene scene({100000, 1});
        scene.config.SetResponseCurveFunction(toValue, toPosition);
        if (positions > 0)
            scene.config.SetPositionsCount(positions);
        toValue.readAt.clear();
        scene.scale.Draw(*scene.target.surface, nullptr);
        EXPECT_EQ(toValue.readAt.size(), size_t{CColorScaleGraphics::kMaxColors});
        EXPECT_TRUE(Near(scene.At(99999, 0), 0xFFFFFFFFu, 1));
    }
    SScaleScene single({1, 10});
    single.Draw("Single");
    EXPECT_TRUE(GraphicsTest::NonZeroDibValues(single.target.bitmap).empty());
}

TEST(ColourScaleGraphics, RepaintsOnItsSettersAndOnConfigurationChanges) {
    SScaleScene scene({20, 20});
    GraphicsTest::CGraphicEventsRecorder events(scene.scale);
    scene.scale.SetLowColor(CColor(1, 2, 3));
    scene.scale.SetHighColor(CColor(4, 5, 6));
    scene.scale.SetVertical();
    scene.scale.SetVertical();
    EXPECT_TRUE(scene.scale.IsVertical());
    EXPECT_EQ(events.redraws.size(), 3u);
    scene.config.SetZoom(2.0f);
    EXPECT_EQ(events.redraws.size(), 4u);
}

struct SScaleDescriptionHolder {
    CParamInfo description{kParamTypeFloat, 0.0f, 1.0f, 0.0f};
};
class ColourScaleWidget : protected SScaleDescriptionHolder, public GUITest::CLightWidgetFixture {};

TEST_F(ColourScaleWidget, ShowsTheGradientAndIsNotMouseSensitive) {
    auto* widget = new CGUIColorScaleViewer(description);
    widget->SetSize({100, 16});
    widget->GetColorScaleGraphics().SetLowColor(CColor(0, 0, 255));
    widget->GetColorScaleGraphics().SetHighColor(CColor(255, 0, 0));
    Host(widget);
    Capture("ColourScaleWidget");
    EXPECT_FALSE(widget->IsMouseSensitive());
    EXPECT_EQ(PixelAt({0, 8}), RGB(0, 0, 255));
    // The last position's running sum ends a rounding past 1: still the high colour, not black.
    EXPECT_EQ(PixelAt({99, 8}), RGB(255, 0, 0));
}
