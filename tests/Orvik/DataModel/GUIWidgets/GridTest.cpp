// Tests of the grids: where the main, origin and subdivision lines of an axis fall (a table run
// along both axes), the painting order at crossings, single positions, a line per pixel, dashed
// pens on GDI and on a DIB, the setters, the extra pixels, and the two hosted widgets.
#include "Orvik/DataModel/GUIWidgets/Grid.h"
#include "Orvik/DataModel/GUIWidgets/CurveGrid.h"

#include "CurveTestObjects.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/GUI/LightWidgetFixture.h"
#include "Orvik/Graphics/DibTestSupport.h"
#include "Orvik/Graphics/DrawSurface.h"
#include "Orvik/Graphics/GraphicEventsRecorder.h"
#include "Orvik/Graphics/GraphicsTestSupport.h"
#include "Orvik/Graphics/LineStyle.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using Orvik::Core::C2DSize;
using Orvik::DataModel::Controls::CParamViewerConfig;
using Orvik::DataModel::GUIWidgets::CGridGraphics;
using Orvik::DataModel::GUIWidgets::CGUICurveGridViewer;
using Orvik::DataModel::GUIWidgets::CGUIGrid;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::kParamTypeFloat;
using Orvik::Graphics::CColor;

namespace {

constexpr std::uint32_t kGridMainRGB = 0xFF0000;
constexpr std::uint32_t kGridOriginRGB = 0x00FF00;
constexpr std::uint32_t kGridSubdivRGB = 0x0000FF;

// Two float axes 0 to 1 with the default 0 and a grid on them in the three colours above, drawn
// into a cleared DIB of its size.
struct SGridScene {
    explicit SGridScene(const C2DSize& size) : target(size.width, size.height, 32) {
        grid.SetSize(size);
        grid.SetColor(CColor(255, 0, 0));
        grid.SetOriginColor(CColor(0, 255, 0));
        grid.SetSubdivColor(CColor(0, 0, 255));
    }
    void Draw(const std::string& name) {
        grid.Draw(*target.surface, nullptr);
        GraphicsTest::SaveDibForViewing(target.bitmap, "Grid" + name);
    }
    std::uint32_t RGBAt(int x, int y) const { return GraphicsTest::ReadDibValue(target.bitmap, x, y) & 0xFFFFFF; }

    CParamInfo xDescription{kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    CParamInfo yDescription{kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    CParamViewerConfig xConfig{xDescription};
    CParamViewerConfig yConfig{yDescription};
    CGridGraphics grid{&xConfig, &yConfig};
    GraphicsTest::SDibTarget target;
};

// The pixel indexes along an axis (columns, or rows counted from the bottom) where the line across
// the grid at `across` has the colour `rgb`.
std::vector<int> IndexesOf(const SGridScene& scene, bool vertical, int across, std::uint32_t rgb) {
    const C2DSize size = scene.grid.GetSize();
    std::vector<int> indexes;
    for (int index = 0; index < (vertical ? size.width : size.height); ++index)
        if ((vertical ? scene.RGBAt(index, across) : scene.RGBAt(across, size.height - 1 - index)) == rgb)
            indexes.push_back(index);
    return indexes;
}

std::vector<int> Every(int from, int to, int step, int except = -1) {
    std::vector<int> values;
    for (int value = from; value <= to; value += step)
        if (value != except)
            values.push_back(value);
    return values;
}

// Multiples of 10 in [0, 320] that are not 20 modulo 40: the subdivisions of mains at 20, 60 ...
std::vector<int> ThreeSubdivisionsBetweenMainsAt20Modulo40() {
    std::vector<int> values;
    for (int value = 0; value <= 320; value += 10)
        if (value % 40 != 20)
            values.push_back(value);
    return values;
}

struct SGridAxisCase {
    const char* name;
    int extent;
    int positions; // -1: none
    float zoom;
    float offset;
    float defaultValue;
    int subdivisions;
    std::vector<int> mains;
    std::vector<int> origins;
    std::vector<int> subdivs;
};

} // namespace

// The same geometry along x (columns) and along y (rows from the bottom), the other axis hidden.
TEST(GridGraphics, PlacesMainOriginAndSubdivisionLinesAlongEitherAxis) {
    const SGridAxisCase cases[] = {
        {"ElevenFromTheStart", 301, 11, 1.0f, 0.0f, 0.0f, 0, Every(30, 300, 30), {0}, {}},
        // Main lines 40 pixels apart from column 20 (the origin at -20 is off the grid): three
        // subdivisions 10 pixels apart, also left of 20 and right of 300.
        {"PartialIntervals",
         321,
         11,
         1.25f,
         0.25f,
         0.0f,
         3,
         Every(20, 300, 40),
         {},
         ThreeSubdivisionsBetweenMainsAt20Modulo40()},
        // The default at -50: main lines still fill the visible range.
        {"DefaultOutside", 101, 11, 2.0f, 0.5f, 0.0f, 0, Every(10, 90, 20), {}, {}},
        // The first main line at p L = -1.2 truncates to 0.
        {"TruncatesTowardZero", 101, 11, 1.2f, 0.66f, 0.0f, 0, {0, 11, 23, 35, 47, 59, 71, 83, 95}, {}, {}},
        {"DefaultInTheMiddle", 101, 11, 1.0f, 0.0f, 0.5f, 1, Every(0, 100, 10, 50), {50}, Every(5, 95, 10)},
    };
    for (const bool vertical : {true, false}) {
        for (const SGridAxisCase& test : cases) {
            SCOPED_TRACE(std::string(test.name) + (vertical ? " vertical" : " horizontal"));
            SGridScene scene(vertical ? C2DSize{test.extent, 12} : C2DSize{12, test.extent});
            CParamInfo& description = vertical ? scene.xDescription : scene.yDescription;
            CParamViewerConfig& axis = vertical ? scene.xConfig : scene.yConfig;
            description.SetDefault(test.defaultValue);
            if (test.positions > 0)
                axis.SetPositionsCount(test.positions);
            axis.SetZoom(test.zoom);
            axis.SetOffset(test.offset);
            if (vertical) {
                scene.grid.HideYLines();
                scene.grid.SetXSubdivCount(test.subdivisions);
            } else {
                scene.grid.HideXLines();
                scene.grid.SetYSubdivCount(test.subdivisions);
            }
            scene.Draw(std::string(test.name) + (vertical ? "X" : "Y"));
            EXPECT_EQ(IndexesOf(scene, vertical, 6, kGridMainRGB), test.mains);
            EXPECT_EQ(IndexesOf(scene, vertical, 6, kGridOriginRGB), test.origins);
            EXPECT_EQ(IndexesOf(scene, vertical, 6, kGridSubdivRGB), test.subdivs);
        }
    }
}

// Vertical subdivisions and mains, the horizontal origin, horizontal subdivisions and mains, the
// vertical origin last.
TEST(GridGraphics, PaintsInTheOrderThatDecidesTheColourAtCrossings) {
    SGridScene scene({301, 201});
    scene.xConfig.SetPositionsCount(11);
    scene.yConfig.SetPositionsCount(11);
    scene.grid.SetXSubdivCount(1);
    scene.grid.SetYSubdivCount(1);
    scene.Draw("Crossings");
    // Rows count from the bottom: the y origin at row 200, its mains at 180, 160 ... 0.
    EXPECT_EQ(IndexesOf(scene, false, 7, kGridMainRGB), Every(20, 200, 20));
    EXPECT_EQ(scene.RGBAt(30, 200), kGridOriginRGB); // horizontal origin over a vertical main
    EXPECT_EQ(scene.RGBAt(15, 180), kGridMainRGB);   // horizontal main over a vertical subdivision
    EXPECT_EQ(scene.RGBAt(30, 190), kGridSubdivRGB); // horizontal subdivision over a vertical main
    EXPECT_EQ(scene.RGBAt(0, 180), kGridOriginRGB);  // the vertical origin over everything
    EXPECT_EQ(scene.RGBAt(0, 200), kGridOriginRGB);
    EXPECT_EQ(scene.RGBAt(7, 7), 0u);
}

// One visible position: the vertical origin alone along x, nothing along y; a size of 0 draws
// nothing, not even the origins.
TEST(GridGraphics, DrawsOnlyTheVerticalOriginForSinglePositionsAndNothingWithoutArea) {
    SGridScene scene({50, 40});
    scene.xConfig.SetPositionsCount(1);
    scene.yConfig.SetPositionsCount(1);
    scene.Draw("SinglePositions");
    EXPECT_EQ(IndexesOf(scene, true, 20, kGridOriginRGB), std::vector<int>{0});
    EXPECT_EQ(GraphicsTest::NonZeroDibValues(scene.target.bitmap).size(), 40u);
    for (const C2DSize& empty : {C2DSize{0, 40}, C2DSize{50, 0}}) {
        SGridScene none({50, 40});
        none.grid.SetSize(empty);
        none.Draw("Empty");
        EXPECT_TRUE(GraphicsTest::NonZeroDibValues(none.target.bitmap).empty());
    }
}

// Without a positions count a main line per pixel, and with a positions count far above the pixels
// each pixel's line once in the main colour: the vertical origin goes over them, the horizontal
// one first, under the main line of the step below it (which rounds onto the origin's row).
TEST(GridGraphics, DrawsALineForEachPixelWithoutAPositionsCountOrForStepsBelowAPixel) {
    SGridScene perPixel({20, 20});
    perPixel.Draw("LinePerPixel");
    EXPECT_EQ(IndexesOf(perPixel, true, 10, kGridMainRGB), Every(1, 19, 1));
    EXPECT_EQ(IndexesOf(perPixel, true, 10, kGridOriginRGB), std::vector<int>{0});
    EXPECT_EQ(perPixel.RGBAt(10, 19), kGridMainRGB);

    SGridScene scene({40, 30});
    scene.xConfig.SetPositionsCount(1000000);
    scene.yConfig.SetPositionsCount(1000000);
    scene.grid.SetXSubdivCount(5);
    scene.grid.HideYLines();
    scene.Draw("SubPixelX");
    EXPECT_EQ(IndexesOf(scene, true, 10, kGridMainRGB), Every(1, 39, 1));
    EXPECT_EQ(IndexesOf(scene, true, 10, kGridOriginRGB), std::vector<int>{0});
    SGridScene rows({30, 40});
    rows.yConfig.SetPositionsCount(1000000);
    rows.grid.HideXLines();
    rows.Draw("SubPixelY");
    EXPECT_EQ(IndexesOf(rows, false, 10, kGridMainRGB), Every(0, 39, 1));
}

// Dashed pens leave their gaps unpainted where GDI draws them; a DIB surface draws the same lines
// solid.
TEST(GridGraphics, LeavesTheGapsOfDashedLinesUnpaintedOnGdiAndDrawsSolidOnADib) {
    CParamInfo description(kParamTypeFloat, 0.0f, 1.0f, 0.0f);
    CParamViewerConfig xConfig(description);
    CParamViewerConfig yConfig(description);
    xConfig.SetPositionsCount(3);
    CGridGraphics grid(&xConfig, &yConfig);
    grid.SetSize({41, 40});
    grid.HideYLines();
    grid.SetColor(CColor(255, 0, 0));
    grid.SetPenStyle(Orvik::Graphics::LineStyle::kDash);
    constexpr COLORREF kBackground = RGB(9, 9, 9);
    GraphicsTest::CDibCanvas canvas(41, 40);
    canvas.Fill(kBackground);
    {
        Orvik::Graphics::CDrawSurface surface(canvas.ReleaseDc());
        grid.Draw(surface, nullptr);
    }
    int dashes = 0;
    int gaps = 0;
    for (int y = 0; y < 40; ++y) {
        const COLORREF pixel = canvas.Pixel(20, y);
        dashes += pixel == RGB(255, 0, 0);
        gaps += pixel == kBackground;
    }
    EXPECT_GT(dashes, 20);
    EXPECT_GT(gaps, 5);
    EXPECT_EQ(dashes + gaps, 40);
    GraphicsTest::SDibTarget dib(41, 40, 32);
    grid.Draw(*dib.surface, nullptr);
    for (int y = 0; y < 40; ++y)
        EXPECT_EQ(GraphicsTest::ReadDibValue(dib.bitmap, 20, y) & 0xFFFFFF, kGridMainRGB) << y;
}

TEST(GridGraphics, SettersRepaintOnlyOnAChangeAndHidingIsOneWay) {
    SGridScene scene({30, 20});
    GraphicsTest::CGraphicEventsRecorder events(scene.grid);
    scene.grid.SetColor(CColor(255, 0, 0));
    scene.grid.SetPenStyle(0);
    scene.grid.SetOriginColor(CColor(0, 255, 0));
    scene.grid.SetOriginPenStyle(0);
    scene.grid.SetSubdivColor(CColor(0, 0, 255));
    scene.grid.SetSubdivPenStyle(0);
    scene.grid.SetXSubdivCount(0);
    scene.grid.SetYSubdivCount(0);
    EXPECT_TRUE(events.redraws.empty());
    scene.grid.SetColor(CColor(255, 0, 1));
    scene.grid.SetPenStyle(2);
    scene.grid.SetOriginColor(CColor(0, 255, 1));
    scene.grid.SetOriginPenStyle(3);
    scene.grid.SetSubdivColor(CColor(1, 0, 255));
    scene.grid.SetSubdivPenStyle(4);
    scene.grid.SetXSubdivCount(2);
    scene.grid.SetYSubdivCount(3);
    EXPECT_EQ(events.redraws.size(), 8u);
    scene.grid.HideXLines();
    scene.grid.HideXLines();
    scene.grid.HideYLines();
    EXPECT_EQ(events.redraws.size(), 10u);
    EXPECT_FALSE(scene.grid.AreXLinesShown());
    EXPECT_FALSE(scene.grid.AreYLinesShown());
    // A change of either axis repaints the whole grid.
    scene.yConfig.SetPositionsCount(4);
    ASSERT_EQ(events.redraws.size(), 11u);
    EXPECT_EQ(events.redraws.back(), Orvik::Core::C2DRectangle(0, 0, 30, 20));
    EXPECT_TRUE(scene.grid.HitTest({-5, 100}));
    EXPECT_TRUE(scene.grid.IsTransparent());
}

TEST(GridGraphics, ReportsExtraPixelsOfZoomedAxesOnSizeAndZoomChanges) {
    SGridScene scene({300, 100});
    OrvikTest::CEventCounter extraPixels(scene.grid.GetExtraPixelsEvent());
    EXPECT_EQ(scene.grid.GetXExtraPixels(), 0.0f);
    EXPECT_EQ(scene.grid.GetYExtraPixels(), 0.0f);
    scene.xConfig.SetZoom(2.0f);
    EXPECT_EQ(scene.grid.GetXExtraPixels(), 300.0f);
    EXPECT_EQ(extraPixels.count, 1);
    scene.yConfig.SetZoom(1.5f);
    EXPECT_EQ(scene.grid.GetYExtraPixels(), 50.0f);
    scene.grid.SetSize({200, 100});
    EXPECT_EQ(scene.grid.GetXExtraPixels(), 200.0f);
    EXPECT_EQ(extraPixels.count, 3);
    scene.xConfig.SetPositionsCount(5); // no zoom change
    EXPECT_EQ(extraPixels.count, 3);
}

struct SGridDescriptionsHolder {
    CParamInfo xDescription{kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    CParamInfo yDescription{kParamTypeFloat, 0.0f, 1.0f, 0.0f};
};
class GridWidget : protected SGridDescriptionsHolder, public GUITest::CLightWidgetFixture {};

TEST_F(GridWidget, ShowsTheGridOfItsDescriptionsAndIsNotMouseSensitive) {
    auto* widget = new CGUIGrid(xDescription, yDescription);
    widget->SetSize({101, 51});
    widget->GetXConfig().SetPositionsCount(11);
    widget->GetYConfig().SetPositionsCount(6);
    widget->GetGridGraphics().SetColor(CColor(255, 255, 0));
    widget->GetGridGraphics().SetOriginColor(CColor(0, 255, 255));
    Host(widget);
    Capture("GridWidget");
    EXPECT_FALSE(widget->IsMouseSensitive());
    EXPECT_EQ(PixelAt({40, 5}), RGB(255, 255, 0));
    EXPECT_EQ(PixelAt({5, 40}), RGB(255, 255, 0));
    EXPECT_EQ(PixelAt({0, 5}), RGB(0, 255, 255));
    EXPECT_EQ(PixelAt({5, 50}), RGB(0, 255, 255));
    EXPECT_NE(PixelAt({45, 5}), RGB(255, 255, 0));
}

// Built before the fixture's widget, destroyed after it.
struct SGridCurveHolder {
    SkinWidgetsTest::CTestCurve curve{[](float x) { return x; }};
};
class CurveGridWidget : protected SGridCurveHolder, public GUITest::CLightWidgetFixture {};

// The X configuration gives the vertical lines also when the viewer is vertical; a change of an
// axis repaints.
TEST_F(CurveGridWidget, TakesTheVerticalLinesFromTheXAxisWhateverTheOrientation) {
    auto* widget = new CGUICurveGridViewer(curve);
    widget->SetSize({101, 51});
    widget->GetCurveViewer().SetVertical(true);
    widget->GetCurveViewer().GetXConfig().SetPositionsCount(11);
    widget->GetCurveViewer().GetYConfig().SetPositionsCount(3);
    widget->GetGridGraphics().SetColor(CColor(255, 255, 0));
    Host(widget);
    Capture("CurveGridWidget");
    EXPECT_FALSE(widget->IsMouseSensitive());
    EXPECT_EQ(PixelAt({10, 10}), RGB(255, 255, 0));
    EXPECT_EQ(PixelAt({90, 10}), RGB(255, 255, 0));
    EXPECT_EQ(PixelAt({45, 25}), RGB(255, 255, 0)); // the y axis's middle row
    EXPECT_NE(PixelAt({45, 10}), RGB(255, 255, 0));
    GraphicsTest::CGraphicEventsRecorder events(widget->GetGridGraphics());
    widget->GetCurveViewer().GetXConfig().SetPositionsCount(3);
    EXPECT_FALSE(events.redraws.empty());
    EXPECT_EQ(PixelAt({50, 10}), RGB(255, 255, 0));
}
