// Tests of the XY curves graph: the shared abscissas of both curves, the diagonal of two equal
// curves, dots against a path, the background kept through the cache, the bounded sample count and
// size, the extra pixels, the hit test and the hosted widget.
#include "Orvik/DataModel/GUIWidgets/XYCurvesGraph.h"

#include "Orvik/Graphics/Offscreen.h"

#include "CurveTestObjects.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/GUI/LightWidgetFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using Orvik::Core::C2DSize;
using Orvik::DataModel::Controls::CCurveViewer;
using Orvik::DataModel::GUIWidgets::CXYCurvesGraphics;
using Orvik::DataModel::GUIWidgets::CXYCurvesViewer;
using Orvik::Graphics::CColor;
using SkinWidgetsTest::AlphaAt;
using SkinWidgetsTest::CTestCurve;

namespace {

// Two curves over linear axes 0 to 1, their viewers and the graphics, drawn into a cleared DIB.
struct SXYScene {
    SXYScene(const C2DSize& size, std::function<float(float)> x, std::function<float(float)> y)
        : xCurve(std::move(x)), yCurve(std::move(y)),
          target(size.width > 0 ? size.width : 1, size.height > 0 ? size.height : 1, 32) {
        graphics.SetSize(size);
        graphics.SetColor(CColor(255, 255, 255));
    }
    void Draw(const std::string& name) {
        xCurve.ReadAt().clear();
        yCurve.ReadAt().clear();
        graphics.Draw(*target.surface, nullptr);
        GraphicsTest::SaveDibForViewing(target.bitmap, "XYCurves" + name, 4);
    }
    int LitPixels() const { return static_cast<int>(GraphicsTest::NonZeroDibValues(target.bitmap).size()); }

    CTestCurve xCurve;
    CTestCurve yCurve;
    CCurveViewer xViewer{xCurve};
    CCurveViewer yViewer{yCurve};
    CXYCurvesGraphics graphics{&xViewer, &yViewer};
    GraphicsTest::SDibTarget target;
};

float Identity(float x) { return x; }

} // namespace

TEST(XYCurvesGraphics, TwoEqualCurvesLieOnTheDiagonalFromBottomLeftToTopRight) {
    SXYScene scene({101, 101}, Identity, Identity);
    scene.graphics.SetPositionsCount(101);
    scene.Draw("Diagonal");
    const auto lit = GraphicsTest::NonZeroDibValues(scene.target.bitmap);
    ASSERT_EQ(lit.size(), 101u);
    for (const auto& [point, value] : lit)
        EXPECT_EQ(point.first + point.second, 100) << point.first << ", " << point.second;
    EXPECT_NE(AlphaAt(scene.target.bitmap, 0, 100), 0);
    EXPECT_NE(AlphaAt(scene.target.bitmap, 100, 0), 0);
}

// Both curves are read at the same abscissas, a running sum of 1 / (count - 1) from 0 to 1.
TEST(XYCurvesGraphics, ReadsBothCurvesAtTheSameAbscissas) {
    SXYScene scene({50, 50}, Identity, [](float t) { return 1.0f - t; });
    scene.graphics.SetPositionsCount(2);
    scene.Draw("TwoPositions");
    EXPECT_EQ(scene.xCurve.ReadAt(), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(scene.yCurve.ReadAt(), (std::vector<float>{0.0f, 1.0f}));
    EXPECT_EQ(scene.LitPixels(), 2); // two dots: bottom-left... and top-right
    EXPECT_NE(AlphaAt(scene.target.bitmap, 0, 0), 0);
    EXPECT_NE(AlphaAt(scene.target.bitmap, 49, 49), 0);
}

TEST(XYCurvesGraphics, GraphStyleOneJoinsThePointsAnyOtherDrawsDots) {
    const struct {
        int style;
        bool joined;
    } cases[] = {{1, true}, {0, false}, {5, false}, {-1, false}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.style);
        SXYScene scene({101, 101}, Identity, [](float t) { return t * t; });
        scene.graphics.SetPositionsCount(11);
        scene.graphics.SetGraphStyle(test.style);
        scene.Draw(test.joined ? "Curve" : "Dots");
        if (test.joined)
            EXPECT_GE(scene.LitPixels(), 101);
        else
            EXPECT_EQ(scene.LitPixels(), 11);
    }
}

// Anti-aliased dots keep the rasteriser's weights: probe an inner one.
TEST(XYCurvesGraphics, AntiAliasedDotsLightTheirNeighbourhood) {
    SXYScene scene({101, 101}, Identity, Identity);
    scene.graphics.SetPositionsCount(3);
    scene.graphics.SetAntiAlias(true);
    scene.Draw("SmoothDots");
    int around = 0;
    for (int y = 49; y <= 51; ++y)
        for (int x = 49; x <= 51; ++x)
            around += AlphaAt(scene.target.bitmap, x, y);
    EXPECT_GT(around, 0);
    EXPECT_EQ(AlphaAt(scene.target.bitmap, 25, 25), 0);
}

// Through the cache of a surface without reachable pixels, the background stays under the dots.
TEST(XYCurvesGraphics, KeepsTheBackgroundOfASurfaceWithoutReachablePixels) {
    SXYScene scene({101, 101}, Identity, Identity);
    scene.graphics.SetGraphStyle(CXYCurvesGraphics::kCurve);
    scene.graphics.SetColor(CColor(255, 0, 0));
    Orvik::Graphics::CDDBOffscreen offscreen({101, 101}, nullptr);
    {
        const std::unique_ptr<Orvik::Graphics::IDrawSurface> surface(offscreen.CreateDrawSurface(nullptr));
        ASSERT_TRUE(surface);
        surface->SetFillColor(CColor(0, 128, 0));
        surface->FillRectangle({0, 0, 101, 101});
        scene.graphics.Draw(*surface, nullptr);
    }
    scene.target.surface->DrawOffscreen(offscreen, {0, 0});
    GraphicsTest::SaveDibForViewing(scene.target.bitmap, "XYCurvesThroughCache", 4);
    const auto colourAt = [&](int x, int y) {
        return GraphicsTest::ReadDibValue(scene.target.bitmap, x, y) & 0xFFFFFF;
    };
    EXPECT_EQ(colourAt(50, 50), 0xFF0000u);
    EXPECT_EQ(colourAt(0, 0), 0x008000u);
    EXPECT_EQ(colourAt(100, 100), 0x008000u);
}

// A stored count of any size costs at most 65536 samples a paint and is kept as set; a graph
// without pixels draws nothing, also on a surface that would need a cache.
TEST(XYCurvesGraphics, BoundsTheSamplesAndSkipsAnEmptyGraph) {
    SXYScene scene({64, 64}, Identity, Identity);
    scene.graphics.SetPositionsCount(10000000);
    scene.Draw("Capped");
    EXPECT_EQ(scene.xCurve.ReadAt().size(), 65536u);
    EXPECT_GT(scene.xCurve.ReadAt().back(), 0.999f);
    EXPECT_EQ(scene.graphics.GetPositionsCount(), 10000000);
    for (const C2DSize size : {C2DSize{0, 64}, C2DSize{64, 0}, C2DSize{0, 0}}) {
        scene.graphics.SetSize(size);
        Orvik::Graphics::CDDBOffscreen offscreen({64, 64}, nullptr);
        const std::unique_ptr<Orvik::Graphics::IDrawSurface> surface(offscreen.CreateDrawSurface(nullptr));
        scene.xCurve.ReadAt().clear();
        scene.graphics.Draw(*surface, nullptr);
        EXPECT_TRUE(scene.xCurve.ReadAt().empty());
    }
    scene.graphics.SetSize({64, 64});
    scene.graphics.SetPositionsCount(1);
    scene.Draw("OnePosition");
    EXPECT_TRUE(scene.xCurve.ReadAt().empty());
}

TEST(XYCurvesGraphics, ExtraPixelsFollowEachCurvesValueZoomAndEveryPointHits) {
    SXYScene scene({200, 100}, Identity, Identity);
    OrvikTest::CEventCounter extraPixels(scene.graphics.GetExtraPixelsChangedEvent());
    scene.xViewer.GetYConfig().SetZoom(2.0f);
    scene.yViewer.GetYConfig().SetZoom(3.0f);
    scene.graphics.SetSize({100, 100});
    EXPECT_EQ(extraPixels.count, 3);
    EXPECT_FLOAT_EQ(scene.graphics.GetXExtraPixels(), 100.0f);
    EXPECT_FLOAT_EQ(scene.graphics.GetYExtraPixels(), 200.0f);
    EXPECT_TRUE(scene.graphics.HitTest({-5, 1000}));
    EXPECT_TRUE(scene.graphics.IsTransparent());
}

struct SXYCurvesHolder {
    CTestCurve xCurve{Identity};
    CTestCurve yCurve{Identity};
};
class XYCurvesGraphWidget : protected SXYCurvesHolder, public GUITest::CLightWidgetFixture {};

TEST_F(XYCurvesGraphWidget, ShowsThePairAndIsNotMouseSensitive) {
    auto* widget = new CXYCurvesViewer(xCurve, yCurve);
    widget->SetSize({81, 81});
    widget->GetXYCurvesGraphics().SetGraphStyle(CXYCurvesGraphics::kCurve);
    widget->GetXYCurvesGraphics().SetColor(CColor(255, 255, 0));
    Host(widget);
    Capture("XYCurvesGraphWidget");
    EXPECT_FALSE(widget->IsMouseSensitive());
    EXPECT_EQ(PixelAt({40, 40}), RGB(255, 255, 0));
    EXPECT_NE(PixelAt({0, 0}), RGB(255, 255, 0));
}
