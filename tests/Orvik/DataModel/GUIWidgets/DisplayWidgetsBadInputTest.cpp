// Tests of the display widgets against what skins and models may hand them: pen styles and colours
// of any kind, sizes of 0 and 8192, axes with huge positions counts, zooms and offsets or defaults
// that are not finite, sample rates of 1e30, -1 and NaN, surfaces whose values are not finite, and
// texts far wider than the widget. Each case draws something sensible or nothing, and ends.
#include "Orvik/DataModel/GUIWidgets/CurveXScale.h"
#include "Orvik/DataModel/GUIWidgets/CurveYScale.h"
#include "Orvik/DataModel/GUIWidgets/GridGraphics.h"
#include "Orvik/DataModel/GUIWidgets/ParamTextWidget.h"
#include "Orvik/DataModel/GUIWidgets/StringViewerWidget.h"
#include "Orvik/DataModel/GUIWidgets/SurfaceColourMapDrawer.h"

#include "CurveTestObjects.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/Graphics/DibTestSupport.h"
#include "Orvik/Graphics/RecordingDrawSurface.h"
#include "RulerLabels.h"
#include "SurfaceTestObjects.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using Orvik::Core::C2DSize;
using Orvik::DataModel::Controls::CParamViewerConfig;
using Orvik::DataModel::Controls::CSurfaceViewer;
using Orvik::DataModel::GUIWidgets::CGridGraphics;
using Orvik::DataModel::GUIWidgets::CGUISurfaceColorMapDrawer;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::kParamTypeFloat;
using Orvik::Graphics::CColor;

namespace {

constexpr float kBadInputNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kBadInputInfinity = std::numeric_limits<float>::infinity();

// A grid on two float axes 0 to 1 (default 0), main lines red, drawn into a cleared DIB of its size.
struct SBadGrid {
    // The bitmap is at least 1 x 1 even where the grid's size has a 0, so a scene can be built for
    // an empty grid too; the grid itself gets the size unchanged.
    explicit SBadGrid(const C2DSize& size)
        : target(size.width > 0 ? size.width : 1, size.height > 0 ? size.height : 1, 32) {
        grid.SetSize(size);
        grid.SetColor(CColor(255, 0, 0));
    }
    void Draw() { grid.Draw(*target.surface, nullptr); }
    bool Painted(int x, int y) const { return GraphicsTest::ReadDibValue(target.bitmap, x, y) != 0; }
    // Adds 1 for each painted pixel of one row. A horizontal line lying in that row paints all its
    // columns, so callers pick a row between such lines, or hide them, when they mean to count
    // vertical ones.
    int PaintedColumns(int row) const {
        int painted = 0;
        for (int x = 0; x < target.bitmap.GetSize().width; ++x)
            painted += Painted(x, row);
        return painted;
    }

    // The members are built in this order: the description before the configs that take it, and
    // the configs before the grid that is given their addresses. Reordering them would hand over
    // objects not yet constructed.
    CParamInfo description{kParamTypeFloat, 0.0f, 1.0f, 0.0f};
    CParamViewerConfig xConfig{description};
    CParamViewerConfig yConfig{description};
    CGridGraphics grid{&xConfig, &yConfig};
    GraphicsTest::SDibTarget target;
};

// A colour map drawer of `size` over a test surface, drawn into a cleared DIB.
struct SBadColourMap {
    SBadColourMap(const C2DSize& size, std::function<float(float, float)> function)
        : surface(std::move(function)), target(size.width > 0 ? size.width : 1, size.height > 0 ? size.height : 1, 32) {
        drawer.SetSize(size);
    }
    void Draw() { drawer.Draw(*target.surface, nullptr); }

    // The same rule of order as in the grid scene: the viewer is built from the surface and the
    // drawer from the viewer, so each must be declared after the one it uses.
    SkinWidgetsTest::CTestSurface surface;
    CSurfaceViewer viewer{surface};
    CGUISurfaceColorMapDrawer drawer{&viewer};
    GraphicsTest::SDibTarget target;
};

struct SBadInputCase {
    const char* name;
    std::function<void()> run;
};

// The lambdas capture nothing and each builds its own scenes, so a case can be added, moved or
// removed without touching the others. The name is what a failure reports.
const SBadInputCase kDisplayWidgetsBadInputs[] = {
    {"GridPenStylesAndColoursOfAnyKind",
     [] {
         for (const int style : {-7, 5, 99, INT_MIN, INT_MAX}) {
             SBadGrid scene({64, 16});
             scene.xConfig.SetPositionsCount(5);
             scene.grid.SetPenStyle(style);
             scene.grid.SetOriginPenStyle(style);
             scene.grid.SetSubdivPenStyle(style);
             scene.grid.SetXSubdivCount(1);
             scene.grid.SetColor(CColor(1, 254, 128));
             scene.Draw();
             // Five positions over 64 pixels lie about 16 pixels apart, so the second main line is
             // expected at column 16. It must show whatever style number was set.
             EXPECT_TRUE(scene.Painted(16, 3)) << style;
         }
     }},
    {"GridOf8192PixelsAndOfNone",
     [] {
         SBadGrid wide({8192, 4});
         wide.grid.HideYLines();
         wide.Draw();
         // With the y lines hidden only vertical lines can paint row 2, so 8192 painted columns
         // mean that they reach every column up to the last.
         EXPECT_EQ(wide.PaintedColumns(2), 8192);
         for (const C2DSize& none : {C2DSize{0, 0}, C2DSize{0, 8192}, C2DSize{8192, 0}}) {
             SBadGrid scene(none);
             GraphicsTest::CRecordingDrawSurface recording;
             // Drawn into a recording surface instead of the bitmap: an empty log shows that no
             // drawing call was made at all, which blank pixels alone would not prove.
             scene.grid.Draw(recording, nullptr);
             EXPECT_TRUE(recording.GetLog().empty());
         }
     }},
    {"GridWithHugePositionsCounts",
     [] {
         SBadGrid scene({100, 50});
         // INT_MAX positions, each with INT_MAX subdivisions, cannot be walked one by one, and
         // their product does not fit an int. The drawing has to be bounded by the 100 pixels,
         // which then are all painted.
         scene.xConfig.SetPositionsCount(INT_MAX);
         scene.yConfig.SetPositionsCount(INT_MAX);
         scene.grid.SetXSubdivCount(INT_MAX);
         scene.Draw();
         EXPECT_EQ(scene.PaintedColumns(25), 100);
     }},
    {"GridWithHugeZoomAndOffsets",
     [] {
         // No pixels are checked in this loop: the case holds when each Draw returns, whatever the
         // offset does to the line positions.
         for (const float offset : {1e30f, -1e30f, 1e8f, -1e8f, kBadInputNaN}) {
             SBadGrid scene({101, 20});
             scene.xConfig.SetPositionsCount(11);
             scene.xConfig.SetZoom(2.0f);
             scene.xConfig.SetOffset(offset);
             scene.yConfig.SetZoom(1e30f);
             scene.grid.SetXSubdivCount(3);
             scene.Draw();
         }
         // Steps of 0.2 from a default at -1e8 still reach the visible range: its main lines show.
         SBadGrid far({101, 20});
         far.xConfig.SetPositionsCount(11);
         far.xConfig.SetZoom(2.0f);
         far.xConfig.SetOffset(1e8f);
         far.grid.HideYLines();
         far.Draw();
         // The visible range of 1 holds five steps of 0.2, hence 5 or 6 lines, with one line of
         // slack below. Floats near 1e8 are 8 apart, so stepping there in float by 0.2 would not
         // move at all.
         EXPECT_GE(far.PaintedColumns(10), 4);
         EXPECT_LE(far.PaintedColumns(10), 6);
     }},
    {"GridWithSubdivisionCountsOfAnySize",
     [] {
         for (const int count : {INT_MAX, 1000000, -5, INT_MIN}) {
             SBadGrid scene({101, 20});
             scene.xConfig.SetPositionsCount(11);
             scene.yConfig.SetPositionsCount(3);
             scene.grid.SetXSubdivCount(count);
             scene.grid.SetYSubdivCount(count);
             scene.Draw();
             // Eleven positions over 101 pixels put main lines at columns 0, 10 and so on to 100,
             // which makes 11. A count below 1 adds nothing to them, while a huge one fills the
             // gaps so that all 101 columns are painted.
             EXPECT_EQ(scene.PaintedColumns(3), count > 0 ? 101 : 11) << count;
         }
     }},
    {"GridWithDefaultsThatAreNotFinite",
     [] {
         for (const float position : {kBadInputNaN, kBadInputInfinity, -kBadInputInfinity}) {
             SkinWidgetsTest::CLambdaFunction toValue([](float p) { return p; });
             // Whatever value is asked for, the default included, its position is not finite, so
             // there is no point from which lines could be laid out. Both functions are declared
             // before the scene and so outlive the configs that are given them.
             SkinWidgetsTest::CLambdaFunction toPosition([position](float) { return position; });
             SBadGrid scene({50, 20});
             scene.xConfig.SetResponseCurveFunction(toValue, toPosition);
             scene.yConfig.SetResponseCurveFunction(toValue, toPosition);
             scene.Draw();
             EXPECT_TRUE(GraphicsTest::NonZeroDibValues(scene.target.bitmap).empty());
         }
     }},
    {"CurveScalesWithHugeCountsAndWideLabels",
     [] {
         SkinWidgetsTest::CTestCurve curve([](float) { return kBadInputNaN; });
         Orvik::DataModel::GUIWidgets::CGUIXCurveRuler x(curve);
         Orvik::DataModel::GUIWidgets::CGUIYCurveRuler y(curve);
         x.SetSize({200, 20});
         y.SetSize({20, 200});
         for (Orvik::DataModel::GUIWidgets::CGUIRulerGraphics* ruler : {&x.GetRulerGraphics(), &y.GetRulerGraphics()})
             ruler->GetLabelFormatter().SetContent(std::string(300, 'W').c_str());
         x.GetCurveViewer().GetXConfig().SetPositionsCount(INT_MAX);
         y.GetCurveViewer().GetYConfig().SetPositionsCount(INT_MAX);
         // The bound follows the ruler's length of 200 pixels and not its INT_MAX positions: at
         // most 404 entries, however wide the label text is.
         EXPECT_LE(SkinWidgetsTest::DrawLabels(x.GetRulerGraphics()).size(), 2u * 202u);
         EXPECT_LE(SkinWidgetsTest::DrawLabels(y.GetRulerGraphics()).size(), 2u * 202u);
         // A range that is not finite labels what it can.
         curve.GetWritableInfo().GetXInfo().SetMax(kBadInputInfinity);
         curve.GetWritableInfo().GetYInfo().SetMin(kBadInputNaN);
         x.GetCurveViewer().GetXConfig().SetZoom(1e30f);
         GraphicsTest::SDibTarget target(200, 200, 32);
         // Nothing is compared after these draws; returning from them with an infinite maximum, a
         // NaN minimum and a zoom of 1e30 is the whole check.
         x.GetGraphics()->Draw(*target.surface, nullptr);
         y.GetGraphics()->Draw(*target.surface, nullptr);
     }},
    {"ColourMapSampleRatesOfAnyKind",
     [] {
         const struct {
             float rate;
             int samples;
         } rates[] = {{1e30f, CGUISurfaceColorMapDrawer::kMaxSamplesPerAxis * 2},
                      {-1.0f, 0},
                      {kBadInputNaN, 0},
                      {kBadInputInfinity, CGUISurfaceColorMapDrawer::kMaxSamplesPerAxis * 2}};
         for (const auto& test : rates) {
             SBadColourMap scene({200, 100}, [](float x, float y) { return x + y; });
             scene.viewer.GetYConfig().SetPositionsCount(2);
             scene.drawer.SetSampleRate(test.rate);
             scene.Draw();
             // The y axis has 2 positions and so 2 rows of samples, while the x axis stops at
             // kMaxSamplesPerAxis however large the rate, hence the product. A negative or NaN
             // rate must not evaluate the surface even once.
             EXPECT_EQ(scene.surface.Evaluations(), test.samples) << test.rate;
         }
         SBadColourMap huge({8192, 2}, [](float x, float) { return x; });
         huge.Draw();
         // Only the width is cut to the limit; the height of 2 is kept. The parentheses around the
         // expected size keep the comma inside its braces from splitting the macro's arguments.
         EXPECT_EQ(huge.drawer.GetSampledSize(), (C2DSize{CGUISurfaceColorMapDrawer::kMaxSamplesPerAxis, 2}));
         SBadColourMap none({0, 100}, [](float x, float) { return x; });
         none.Draw();
         EXPECT_EQ(none.surface.Evaluations(), 0);
     }},
    {"ColourMapOfValuesThatAreNotFinite",
     [] {
         const struct {
             float value;
             std::uint32_t colour;
         } values[] = {
             {kBadInputNaN, 0xFF000000u}, {kBadInputInfinity, 0xFFFFFFFFu}, {-kBadInputInfinity, 0xFF000000u}};
         // Expected words are alpha, red, green, blue from the top byte down: plus infinity takes
         // the white end, minus infinity the black one, and NaN is drawn as black too. All are
         // opaque.
         for (const auto& test : values) {
             SBadColourMap scene({4, 4}, [&test](float, float) { return test.value; });
             scene.Draw();
             EXPECT_EQ(GraphicsTest::ReadDibValue(scene.drawer.GetSampleBitmap(), 1, 1), test.colour) << test.value;
         }
     }},
    {"TextsFarWiderThanTheWidget",
     [] {
         Orvik::DataModel::Objects::CCaptureParam param;
         param.GetWritableInfo().SetMin(-1e30f);
         // The span of 2e30 is still a finite float, but written out in full the value 1e30 has 31
         // digits before the decimal point.
         param.GetWritableInfo().SetMax(1e30f);
         param.SetValue(1e30f);
         Orvik::DataModel::GUIWidgets::CGUIParamTextWidget text(param);
         Orvik::DataModel::Objects::CCaptureString string;
         string.SetValue(std::string(10000, 'M').c_str());
         Orvik::DataModel::GUIWidgets::CGUIStringViewer viewer(string);
         EXPECT_GT(viewer.GetSize().width, 1000);
         GraphicsTest::SDibTarget target(50, 20, 32);
         text.GetGraphics()->Draw(*target.surface, nullptr);
         viewer.GetGraphics()->Draw(*target.surface, nullptr);
         // The first drawing puts a widget as wide as its text on a small bitmap. With auto size
         // off the widget itself is 50 x 20, so the second one covers a text that overflows its
         // own widget.
         viewer.GetTextDrawer().SetAutoSize(false, false);
         viewer.SetSize({50, 20});
         viewer.GetGraphics()->Draw(*target.surface, nullptr);
     }},
};

} // namespace

// The expectations are not fatal, so one failing case does not keep the later ones from running,
// and the trace tells which case failed. A case that does not end holds up the whole test.
TEST(DisplayWidgetsBadInput, DrawsSomethingSensibleOrNothingAndEnds) {
    for (const SBadInputCase& test : kDisplayWidgetsBadInputs) {
        SCOPED_TRACE(test.name);
        test.run();
    }
}
