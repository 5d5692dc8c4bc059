// Tests of the curve graph: how many samples it takes and where, the rows and columns its eight
// rasterisers light on a DIB, the cache path of a surface without reachable pixels, the hit test,
// the setters and events, bounded drawing of unbounded numbers, and the hosted widget.
#include "Orvik/DataModel/GUIWidgets/CurveGraph.h"

#include "Orvik/Graphics/Offscreen.h"

#include "CurveTestObjects.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/GUI/LightWidgetFixture.h"
#include "Orvik/Graphics/GraphicEventsRecorder.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>

using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::DataModel::Controls::CCurveViewer;
using Orvik::DataModel::GUIWidgets::CCurveGraphics;
using Orvik::DataModel::GUIWidgets::CGUICurveViewer;
using Orvik::Graphics::CColor;
using SkinWidgetsTest::AlphaAt;
using SkinWidgetsTest::CTestCurve;

using SkinWidgetsTest::kInfinity;
using SkinWidgetsTest::kNaN;

namespace {

// A curve, its viewer and the graphics on it, drawn into a cleared 32-bit DIB of the same size.
struct SCurveScene {
    SCurveScene(const C2DSize& size, std::function<float(float)> function)
        : curve(std::move(function)), viewer(curve), target(size.width, size.height, 32) {
        graphics.SetSize(size);
        graphics.SetColor(CColor(255, 255, 255));
    }
    // Draws the whole graphic once and keeps the picture for a look.
    void Draw(const std::string& name) {
        curve.ReadAt().clear();
        graphics.Draw(*target.surface, nullptr);
        GraphicsTest::SaveDibForViewing(target.bitmap, "CurveGraph" + name, 4);
    }
    int Alpha(int x, int y) const { return AlphaAt(target.bitmap, x, y); }

    CTestCurve curve;
    CCurveViewer viewer;
    CCurveGraphics graphics{&viewer};
    GraphicsTest::SDibTarget target;
};

// The rows lit in a column, top to bottom.
std::vector<int> LitRows(const SCurveScene& scene, int x) {
    std::vector<int> rows;
    for (int y = 0; y < scene.target.bitmap.GetSize().height; ++y)
        if (scene.Alpha(x, y) != 0)
            rows.push_back(y);
    return rows;
}

} // namespace

// Which abscissas a line graph reads, from the sample rate or the X configuration's positions.
TEST(CurveGraphics, SamplesOncePerVisiblePositionOrPerStepOfTheSampleRate) {
    struct SCase {
        const char* name;
        int width;
        float sampleRate;
        int positionsCount; // -1: none
        size_t reads;       // the n samples, plus the tail's read at u = 1
        float secondAbscissa;
        float lastAbscissa;
    };
    const SCase cases[] = {
        {"rate 2 over 100 pixels: 200 samples half a pixel apart", 100, 2.0f, -1, 200, 0.5f / 99, 99.5f / 99},
        {"10 positions over 91 pixels: every 10 pixels", 91, 1.0f, 10, 10, 10.0f / 90, 1.0f},
        {"rate 0.3 stops short of the last column: a tail to u = 1", 100, 0.3f, -1, 31, (1 / 0.3f) / 99, 1.0f},
        {"one pixel at rate 1: a single sample draws nothing", 1, 1.0f, -1, 0, 0, 0},
        {"rate 0 draws nothing", 100, 0.0f, -1, 0, 0, 0},
        {"a negative rate draws nothing", 100, -1.0f, -1, 0, 0, 0},
        {"an infinite rate draws nothing", 100, kInfinity, -1, 0, 0, 0},
        {"one position draws nothing", 100, 1.0f, 1, 0, 0, 0},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        SCurveScene scene({test.width, 20}, [](float x) { return x; });
        scene.graphics.SetAntiAlias(true);
        scene.graphics.SetSampleRate(test.sampleRate);
        if (test.positionsCount > 0)
            scene.viewer.GetXConfig().SetPositionsCount(test.positionsCount);
        scene.Draw("Sampling");
        const std::vector<float>& reads = scene.curve.ReadAt();
        ASSERT_EQ(reads.size(), test.reads);
        if (test.reads == 0)
            continue;
        EXPECT_EQ(reads[0], 0.0f);
        EXPECT_NEAR(reads[1], test.secondAbscissa, 1e-5f);
        EXPECT_NEAR(reads.back(), test.lastAbscissa, 1e-5f);
    }
}

// A skin's sample rate or positions count of any size costs at most 65536 samples a paint.
TEST(CurveGraphics, TakesAtMost65536SamplesAPaint) {
    for (int positions : {-1, 1000000}) {
        SCOPED_TRACE(positions);
        SCurveScene scene({100, 20}, [](float x) { return x; });
        scene.graphics.SetSampleRate(1.0e9f);
        if (positions > 0)
            scene.viewer.GetXConfig().SetPositionsCount(positions);
        scene.Draw("Capped");
        const std::vector<float>& reads = scene.curve.ReadAt();
        ASSERT_GE(reads.size(), 65536u);
        EXPECT_LE(reads.size(), 65537u); // the tail's read at u = 1 may follow
        EXPECT_GT(reads[65535], 0.99f);  // the samples still span the whole graph
    }
}

// v = u on 101 x 51 without anti-aliasing: every column holds the pixel of the formula's row, and
// nothing lies far from the curve.
TEST(CurveGraphics, IntegerLineGraphLightsTheFormulasRowInEveryColumn) {
    SCurveScene scene({101, 51}, [](float x) { return x; });
    scene.Draw("IntegerLine");
    for (int x = 0; x < 101; ++x) {
        SCOPED_TRACE(x);
        const int row = 51 - static_cast<int>(x / 100.0f * 50 + 0.5f) - 1;
        const std::vector<int> rows = LitRows(scene, x);
        ASSERT_FALSE(rows.empty());
        EXPECT_NE(std::find(rows.begin(), rows.end(), row), rows.end());
        EXPECT_LE(rows.back() - rows.front(), 1);
    }
}

TEST(CurveGraphics, VerticalLineGraphRunsDownFromTheTopWithValueZeroAtTheLeft) {
    SCurveScene scene({51, 101}, [](float x) { return x; });
    scene.viewer.SetVertical(true);
    scene.Draw("VerticalLine");
    for (int y = 0; y < 101; ++y) {
        SCOPED_TRACE(y);
        const int column = static_cast<int>(y / 100.0f * 50 + 0.5f);
        EXPECT_NE(scene.Alpha(column, y), 0);
    }
    EXPECT_EQ(scene.Alpha(50, 0), 0);
    EXPECT_NE(scene.Alpha(0, 0), 0);
    EXPECT_NE(scene.Alpha(50, 100), 0);
}

// Bars of a constant curve fill each column (each row when vertical) from the base line, the Y
// default's position (0: the bottom row, the left column), to the value; a bar whose top is its
// base is one point.
TEST(CurveGraphics, BarGraphsFillFromTheBaseLineToTheValue) {
    struct SCase {
        const char* name;
        bool vertical;
        bool antiAlias;
        float value;
        int first; // the lit span across the curve axis, inclusive
        int last;
    };
    const SCase cases[] = {
        {"horizontal", false, false, 0.5f, 25, 50},
        {"vertical", true, false, 0.5f, 0, 25},
        {"top on the base: a point", false, false, 0.0f, 50, 50},
        {"horizontal, anti-aliased", false, true, 0.5f, 25, 50},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.name);
        const float value = test.value;
        SCurveScene scene(test.vertical ? C2DSize{51, 101} : C2DSize{101, 51}, [value](float) { return value; });
        scene.viewer.SetVertical(test.vertical);
        scene.graphics.SetGraphStyle(1);
        scene.graphics.SetAntiAlias(test.antiAlias);
        scene.Draw(std::string("Bars") + (test.vertical ? "Vertical" : "") + (test.antiAlias ? "Smooth" : ""));
        for (int along : {0, 1, 50, 99, 100}) {
            SCOPED_TRACE(along);
            for (int across = 0; across < 51; ++across) {
                const int alpha = test.vertical ? scene.Alpha(across, along) : scene.Alpha(along, across);
                const bool inBar = across >= test.first && across <= test.last;
                EXPECT_EQ(alpha != 0, inBar) << across;
            }
        }
    }
}

// Anti-aliased, each column's most covered pixel lies within a row of the exact float row.
TEST(CurveGraphics, AntiAliasedLineGraphPeaksWithinOneRowOfTheExactRow) {
    SCurveScene scene({101, 51}, [](float x) { return x; });
    scene.graphics.SetAntiAlias(true);
    scene.Draw("SmoothLine");
    for (int x = 1; x < 100; ++x) {
        SCOPED_TRACE(x);
        int peakRow = -1;
        int peak = 0;
        for (int y = 0; y < 51; ++y)
            if (scene.Alpha(x, y) > peak) {
                peak = scene.Alpha(x, y);
                peakRow = y;
            }
        const float exactRow = 50.0f - x / 100.0f * 50.0f;
        EXPECT_LE(std::abs(peakRow - exactRow), 1.0f);
    }
}

// On a surface whose pixels cannot be reached (a device-dependent offscreen), the curve comes
// through a transparent cache: the background stays where the curve is not.
TEST(CurveGraphics, DrawsThroughATransparentCacheWhereThePixelsAreOutOfReach) {
    SCurveScene scene({101, 51}, [](float x) { return x; });
    scene.graphics.SetColor(CColor(255, 0, 0));
    Orvik::Graphics::CDDBOffscreen offscreen({101, 51}, nullptr);
    {
        const std::unique_ptr<Orvik::Graphics::IDrawSurface> surface(offscreen.CreateDrawSurface(nullptr));
        ASSERT_TRUE(surface);
        ASSERT_EQ(surface->GetBitmap(), nullptr);
        surface->SetFillColor(CColor(0, 0, 128));
        surface->FillRectangle({0, 0, 101, 51});
        scene.graphics.Draw(*surface, nullptr);
        scene.graphics.Draw(*surface, nullptr); // the same cache again
    }
    scene.target.surface->DrawOffscreen(offscreen, {0, 0});
    GraphicsTest::SaveDibForViewing(scene.target.bitmap, "CurveGraphThroughCache", 4);
    const auto colourAt = [&](int x, int y) {
        return GraphicsTest::ReadDibValue(scene.target.bitmap, x, y) & 0xFFFFFF;
    };
    EXPECT_EQ(colourAt(0, 50), 0xFF0000u);
    EXPECT_EQ(colourAt(100, 0), 0xFF0000u);
    EXPECT_EQ(colourAt(50, 25), 0xFF0000u);
    EXPECT_EQ(colourAt(0, 0), 0x000080u);
    EXPECT_EQ(colourAt(100, 50), 0x000080u);
}

TEST(CurveGraphics, HitTestsABandAroundTheLineOrTheBarsColumn) {
    struct SCase {
        int graphStyle;
        int width;
        C2DPoint point;
        bool hit;
    };
    // v = u on 101 x 51: at x = 50 the curve's row is 25; the bars' base row is 50.
    const SCase cases[] = {
        {0, 101, {50, 23}, true},  {0, 101, {50, 22}, false}, {0, 101, {50, 26}, true},
        {0, 101, {50, 27}, false}, {1, 101, {50, 25}, true},  {1, 101, {50, 24}, false},
        {1, 101, {50, 49}, true},  {1, 101, {50, 50}, false}, {0, 1, {0, 50}, true}, // one column: u = 0
        {0, 0, {0, 50}, true},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(std::to_string(test.graphStyle) + " " + std::to_string(test.width) + " (" +
                     std::to_string(test.point.x) + ", " + std::to_string(test.point.y) + ")");
        SCurveScene scene({test.width, 51}, [](float x) { return x; });
        scene.graphics.SetGraphStyle(test.graphStyle);
        EXPECT_EQ(scene.graphics.HitTest(test.point), test.hit);
    }
}

TEST(CurveGraphics, SettersRepaintOnlyOnAChangeAndNeverStoreANaNRate) {
    SCurveScene scene({100, 50}, [](float x) { return x; });
    GraphicsTest::CGraphicEventsRecorder events(scene.graphics);
    scene.graphics.SetColor(CColor(255, 255, 255));
    scene.graphics.SetPenStyle(0);
    scene.graphics.SetGraphStyle(0);
    scene.graphics.SetSampleRate(1.0f);
    scene.graphics.SetSampleRate(kNaN);
    scene.graphics.SetAntiAlias(false);
    EXPECT_TRUE(events.redraws.empty());
    EXPECT_EQ(scene.graphics.GetSampleRate(), 1.0f);
    scene.graphics.SetSampleRate(2.0f);
    scene.graphics.SetColor(CColor(1, 2, 3));
    scene.graphics.SetAntiAlias(true);
    ASSERT_EQ(events.redraws.size(), 3u);
    EXPECT_EQ(events.redraws[0], C2DRectangle(0, 0, 100, 50));
    EXPECT_TRUE(scene.graphics.IsAntiAlias());
    EXPECT_TRUE(scene.graphics.IsTransparent());
}

// A change of the curve repaints the whole graph; zoom and size move the extra pixels.
TEST(CurveGraphics, FollowsTheCurveAndAnnouncesExtraPixels) {
    Orvik::DataModel::Objects::CCaptureCurve curve;
    CCurveViewer viewer(curve);
    CCurveGraphics graphics(&viewer);
    graphics.SetSize({200, 100});
    GraphicsTest::CGraphicEventsRecorder events(graphics);
    OrvikTest::CEventCounter extraPixels(graphics.GetExtraPixelsChangedEvent());
    curve.SetValue(SkinWidgetsTest::CLambdaFunction([](float) { return 0.5f; }));
    ASSERT_FALSE(events.redraws.empty());
    EXPECT_EQ(events.redraws.back(), C2DRectangle(0, 0, 200, 100));
    EXPECT_EQ(extraPixels.count, 0);
    viewer.GetXConfig().SetZoom(3.0f);
    EXPECT_EQ(extraPixels.count, 1);
    EXPECT_FLOAT_EQ(graphics.GetXExtraPixels(), 400.0f);
    viewer.GetYConfig().SetZoom(1.5f);
    EXPECT_EQ(extraPixels.count, 2);
    EXPECT_FLOAT_EQ(graphics.GetYExtraPixels(), 50.0f);
    graphics.SetSize({100, 100});
    EXPECT_EQ(extraPixels.count, 3);
    EXPECT_FLOAT_EQ(graphics.GetXExtraPixels(), 200.0f);
}

// Values that no widget can show (infinities, NaN, a far zoom) are drawn as far outside on their
// side, in every rasteriser; nothing converts out of range (the sanitizers watch) and the picture
// keeps only what lies inside.
TEST(CurveGraphics, DrawsUnboundedValuesFarOutsideOnTheirSide) {
    struct SCase {
        const char* name;
        float value;
    };
    const SCase cases[] = {{"+inf", kInfinity}, {"-inf", -kInfinity}, {"NaN", kNaN}, {"huge", 1.0e30f}};
    for (const SCase& test : cases)
        for (int graphStyle : {0, 1})
            for (bool antiAlias : {false, true})
                for (bool vertical : {false, true}) {
                    SCOPED_TRACE(std::string(test.name) + " style " + std::to_string(graphStyle) +
                                 (antiAlias ? " smooth" : "") + (vertical ? " vertical" : ""));
                    const float value = test.value;
                    SCurveScene scene({41, 41}, [value](float x) { return x < 0.5f ? 0.5f : value; });
                    scene.viewer.SetVertical(vertical);
                    scene.graphics.SetGraphStyle(graphStyle);
                    scene.graphics.SetAntiAlias(antiAlias);
                    scene.Draw("Unbounded");
                    // Along the curve axis and across it, value 0 at across = 40 (the bottom row
                    // or the left column... as seen from the value's side).
                    const auto alpha = [&](int along, int valueSide) {
                        const int across = vertical ? valueSide : 40 - valueSide;
                        return vertical ? scene.Alpha(across, along) : scene.Alpha(along, across);
                    };
                    // The left half sits in the middle; the right half is out of sight, high for
                    // +inf and huge, low for -inf and NaN. Only bars reach it: from the base line
                    // (value side 0) to the high edge, or one base pixel going down and away.
                    const bool high = test.value > 1.0f;
                    EXPECT_NE(alpha(5, 20), 0);
                    EXPECT_EQ(alpha(35, 20) != 0, graphStyle == 1 && high);
                    EXPECT_EQ(alpha(35, 40) != 0, graphStyle == 1 && high);
                    EXPECT_EQ(alpha(35, 0) != 0, graphStyle == 1);
                }
}

// The graphic allocates the line graph's point array and nothing per sample: a paint of twice the
// samples costs no more allocations, for lines and for bars (one surface call per bar), and a line
// of the DIB surface allocates nothing.
TEST(CurveGraphics, PaintAllocatesNothingPerSample) {
    GraphicsTest::SDibTarget probe(8, 8, 32);
    {
        const OrvikTest::CThreadAllocationCounter allocations;
        probe.surface->DrawLine(Orvik::Graphics::CFloatPoint(0, 0), Orvik::Graphics::CFloatPoint(5, 5));
        EXPECT_EQ(allocations.Count(), 0);
    }
    for (int graphStyle : {0, 1}) {
        SCOPED_TRACE(graphStyle);
        long long paintAllocations[2] = {};
        for (int half : {0, 1}) {
            SCurveScene scene({half == 0 ? 768 : 384, 320}, [](float x) { return x * x; });
            scene.graphics.SetGraphStyle(graphStyle);
            scene.graphics.SetAntiAlias(true);
            scene.curve.ReadAt().reserve(1024);
            scene.graphics.Draw(*scene.target.surface, nullptr);
            scene.curve.ReadAt().clear();
            const OrvikTest::CThreadAllocationCounter allocations;
            scene.graphics.Draw(*scene.target.surface, nullptr);
            paintAllocations[half] = allocations.Count();
        }
        EXPECT_EQ(paintAllocations[0], paintAllocations[1]);
    }
}

// The widget hosted as a skin places it: it shows its curve and takes no mouse input. The curve is
// a base before the fixture, so it outlives the hosted widget.
struct SIdentityCurveHolder {
    CTestCurve curve{[](float x) { return x; }};
};
class CurveGraphWidget : protected SIdentityCurveHolder, public GUITest::CLightWidgetFixture {};

TEST_F(CurveGraphWidget, ShowsItsCurveAndIsNotMouseSensitive) {
    auto* widget = new CGUICurveViewer(curve);
    widget->SetSize({101, 51});
    widget->GetCurveGraphics().SetColor(CColor(0, 255, 0));
    Host(widget);
    Capture("CurveGraphWidget");
    EXPECT_FALSE(widget->IsMouseSensitive());
    EXPECT_EQ(PixelAt({0, 50}), RGB(0, 255, 0));
    EXPECT_EQ(PixelAt({100, 0}), RGB(0, 255, 0));
    EXPECT_NE(PixelAt({0, 0}), RGB(0, 255, 0));
}
