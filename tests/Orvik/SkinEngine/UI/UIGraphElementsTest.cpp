// Tests of the graph elements of the skin UI reader: the drawing settings each element hands its
// graphics, its viewer attributes and bindings, the grid's missing axes, and the drawing settings
// a skin reads and drives as params named after the element's id.
#include "Orvik/DataModel/GUIWidgets/ColourScale.h"
#include "Orvik/DataModel/GUIWidgets/CurveGraph.h"
#include "Orvik/DataModel/GUIWidgets/CurveGrid.h"
#include "Orvik/DataModel/GUIWidgets/Grid.h"
#include "Orvik/DataModel/GUIWidgets/SurfaceColourMap.h"
#include "Orvik/DataModel/GUIWidgets/XYCurvesGraph.h"
#include "Orvik/SkinEngine/UI/UIWidgetElementFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using DataModel::GUIWidgets::CGUICurveViewer;
using DataModel::GUIWidgets::CXYCurvesGraphics;
using DataModel::GUIWidgets::CXYCurvesViewer;
using Graphics::CColor;

const CColor kRed(255, 0, 0);
const CColor kBlack(0, 0, 0);

// Each test feeds a skin fragment through Load, or through Build when no curve or surface is
// named, then fetches the widget with Last or First and compares the settings that reached its
// graphics, viewer or cell. Build itself expects the load to fail, so it fits only fragments with
// an unresolved link; a fragment that links must go through Load. Widgets and published params can
// be inspected even after such a failed load, which the table-driven tests rely on.
class UIGraphElementsTest : public testing::Test, public OrvikTest::CUIWidgetElementFixture {
protected:
    // The widgets are built whether or not the link phase finds their objects; these skins name
    // none, so the link phase reports each and the load fails.
    void Build(const std::string& body) { EXPECT_FALSE(Load(body)); }
    // The text of the param's value `value` in its own description.
    std::string ParamText(const char* id, float value) {
        // ValueToText hands over an array that the caller must free with delete[], so the text is
        // copied into a string first. A null text becomes the empty string. The param is
        // dereferenced unchecked, so the id must name a published param.
        char* text = nullptr;
        Model().GetObjects()->FindReadOnlyParam(id)->GetInfo().GetValueToText().ValueToText(value, &text);
        const std::string result = text != nullptr ? text : "";
        delete[] text;
        return result;
    }
};

// The expected pen numbers equal the GDI pen styles: solid is 0, "dash" is 1 and "dash_dot_dot" is
// 4. A graph style of 1 is the bar graph, and 0 is what an absent or unknown keyword gives.
TEST_F(UIGraphElementsTest, CurveGraphReadsItsDrawingSettings) {
    struct SCase {
        const char* attributes;
        CColor color;
        int penStyle, graphStyle;
        bool antiAlias;
        float sampleRate;
    };
    // The second row also has a blank before the '#', which must not stop the colour from being
    // read. The last two rows keep bad values apart from good ones: "dash_dot_dot" still gives 4
    // beside a graph style and a sample rate that are both rejected.
    const SCase cases[] = {
        {"", kBlack, 0, 0, true, 1.0f},
        {R"(color=" #FF0000" pen_style="dash" graph_style="bargraph" anti_alias="false" sample_rate="0.5")", kRed, 1, 1,
         false, 0.5f},
        // Colours without '#' keep the default; keywords are exact; no number is 1.
        {R"(color="FF0000" pen_style="DASH" graph_style="curve" anti_alias="False" sample_rate="abc")", kBlack, 0, 0,
         true, 1.0f},
        {R"(pen_style="dash_dot_dot" graph_style="Bargraph" sample_rate="nan")", kBlack, 4, 0, true, 1.0f},
    };
    for (const SCase& test : cases) {
        // Names the attributes of the failing row in the output, since the expectations below are
        // shared by the whole table.
        SCOPED_TRACE(test.attributes);
        Build(std::string("<CURVE_GRAPH ") + test.attributes + "/>");
        auto* graph = Last<CGUICurveViewer>();
        ASSERT_NE(graph, nullptr);
        const DataModel::GUIWidgets::CCurveGraphics& graphics = graph->GetCurveGraphics();
        EXPECT_EQ(graphics.GetColor(), test.color);
        EXPECT_EQ(graphics.GetPenStyle(), test.penStyle);
        EXPECT_EQ(graphics.GetGraphStyle(), test.graphStyle);
        EXPECT_EQ(graphics.IsAntiAlias(), test.antiAlias);
        // NaN compares unequal even to itself, so this equality also proves that "nan" was
        // replaced by 1 and not passed on to the graphics.
        EXPECT_EQ(graphics.GetSampleRate(), test.sampleRate);
        EXPECT_FALSE(graph->IsMouseSensitive());
    }
}

TEST_F(UIGraphElementsTest, CurveGraphColourDefaultsToTheTextColourAndItsSizeToAutomatic) {
    Build(R"(<CURVE_GRAPH text_color="#FF0000" width="120" mouse_sensitive="true"/>)");
    auto* graph = Last<CGUICurveViewer>();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetCurveGraphics().GetColor(), kRed);
    // The height is not given, so it arrives as 0 in the size while the cell keeps its automatic
    // height. The given width of 120 turns automatic sizing off for that direction only.
    EXPECT_EQ(graph->GetCurveGraphics().GetSize(), Core::C2DSize(120, 0));
    EXPECT_TRUE(graph->IsMouseSensitive());
    EXPECT_FALSE(LastCell()->IsAutoWidth());
    EXPECT_TRUE(LastCell()->IsAutoHeight());
}

TEST_F(UIGraphElementsTest, CurveGraphBindsItsCurveAndReadsItsAxes) {
    ASSERT_TRUE(Load(R"(<CURVE id="spectrum" x_max="100"/>
<CURVE_GRAPH curve_id="spectrum" x_zoom="2" y_offset="0.25" orientation="vertical"/>)"));
    auto* graph = Last<CGUICurveViewer>();
    ASSERT_NE(graph, nullptr);
    // Compares pointers: the viewer must refer to the very curve object the model holds under that
    // id, not to an equal one.
    EXPECT_EQ(graph->GetCurveViewer().GetCurve(), Model().GetObjects()->FindReadOnlyCurve("spectrum"));
    EXPECT_EQ(graph->GetCurveViewer().GetXConfig().GetZoom(), 2.0f);
    EXPECT_EQ(graph->GetCurveViewer().GetYConfig().GetOffset(), 0.25f);
    EXPECT_TRUE(graph->GetCurveViewer().IsVertical());
}

TEST_F(UIGraphElementsTest, XYGraphKnowsOnlyItsOwnKeywordsAndReadsEachCurvesAxes) {
    Build(R"(<XY_CURVES_GRAPH graph_style="bargraph"/>)");
    // "bargraph" is a valid style for CURVE_GRAPH but unknown here, so the style stays at the
    // default, dots.
    EXPECT_EQ(Last<CXYCurvesViewer>()->GetXYCurvesGraphics().GetGraphStyle(), CXYCurvesGraphics::kDots);
    EXPECT_EQ(Last<CXYCurvesViewer>()->GetXYCurvesGraphics().GetPositionsCount(), 1024);
    // Axis attributes of this element carry the prefix of the curve they belong to. The bare
    // x_zoom="7" is there as a decoy that must reach neither viewer.
    ASSERT_TRUE(Load(R"(<CURVE id="a"/><CURVE id="b"/><XY_CURVES_GRAPH graph_style="curve" positions_count="10"
x_curve_id="a" y_curve_id="b" x_curve.x_zoom="3" y_curve.y_offset="0.5" x_zoom="7"/>)"));
    auto* graph = Last<CXYCurvesViewer>();
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetXYCurvesGraphics().GetGraphStyle(), CXYCurvesGraphics::kCurve);
    EXPECT_EQ(graph->GetXYCurvesGraphics().GetPositionsCount(), 10);
    EXPECT_EQ(graph->GetXViewer().GetCurve(), Model().GetObjects()->FindReadOnlyCurve("a"));
    EXPECT_EQ(graph->GetYViewer().GetCurve(), Model().GetObjects()->FindReadOnlyCurve("b"));
    EXPECT_EQ(graph->GetXViewer().GetXConfig().GetZoom(), 3.0f);
    // The y curve has no zoom of its own, so its x axis stays at 1; a value of 7 would mean the
    // unprefixed attribute leaked in, and 3 that the two viewers were mixed up.
    EXPECT_EQ(graph->GetYViewer().GetXConfig().GetZoom(), 1.0f);
    EXPECT_EQ(graph->GetYViewer().GetYConfig().GetOffset(), 0.5f);
}

TEST_F(UIGraphElementsTest, CurveGraphPublishesItsExtraPixelsAndAntiAliasing) {
    // The PARAM_TEXT elements make the link phase look the params up by name, so a successful load
    // already shows that the graph published them.
    ASSERT_TRUE(Load(R"(<CURVE id="c"/><CURVE_GRAPH id="g" curve_id="c" width="200" height="100" x_zoom="3"/>
<PARAM_TEXT param_id="g.x_extra_pixels"/><PARAM_TEXT param_id="g.y_extra_pixels"/>
<PARAM_TEXT param_id="g.anti_alias"/>)"));
    auto* graph = Model().GetObjects()->FindReadOnlyParam("g.x_extra_pixels");
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(Model().GetObjects()->FindParam("g.x_extra_pixels"), nullptr) << "read-only";
    // Extra pixels are what the zoomed drawing needs beyond the widget's size: 200 * (3 - 1) = 400
    // across. The y zoom is left at 1, so the height of 100 gives 100 * (1 - 1) = 0.
    EXPECT_EQ(graph->GetValue(), 400.0f);
    EXPECT_EQ(graph->GetInfo().GetType(), 1);
    // This is 2^31, one more than INT_MAX, because a float cannot hold 2147483647 exactly and
    // rounds it up.
    EXPECT_EQ(graph->GetInfo().GetMax(), 2147483648.0f);
    EXPECT_EQ(ParamValue("g.y_extra_pixels"), 0.0f);

    SkinEngine::IParam* antiAlias = Model().GetObjects()->FindParam("g.anti_alias");
    ASSERT_NE(antiAlias, nullptr);
    EXPECT_EQ(antiAlias->GetValue(), 1.0f);
    // The text is asked for a value passed in, not for the current one: the param still holds 1
    // while 0 is turned into "Off".
    EXPECT_EQ(ParamText("g.anti_alias", 0.0f), "Off");
    EXPECT_EQ(ParamText("g.anti_alias", 1.0f), "On");
    // Writing the param must change the widget's drawing settings directly, without another load.
    antiAlias->SetValue(0.0f);
    auto* widget = First<CGUICurveViewer>();
    ASSERT_NE(widget, nullptr);
    EXPECT_FALSE(widget->GetCurveGraphics().IsAntiAlias());
    // A value above the range is clamped to 1, and the clamped value is what both the param and
    // the widget then show.
    antiAlias->SetValue(5.0f);
    EXPECT_EQ(antiAlias->GetValue(), 1.0f);
    EXPECT_TRUE(widget->GetCurveGraphics().IsAntiAlias());
}

TEST_F(UIGraphElementsTest, AGraphWithoutIdPublishesNothing) {
    // The texts name params nobody made: the link phase fails on them.
    EXPECT_FALSE(Load(R"(<CURVE_GRAPH width="200"/><XY_CURVES_GRAPH id=""/><PARAM_TEXT param_id=".x_extra_pixels"/>
<PARAM_TEXT param_id=".anti_alias"/><PARAM_TEXT param_id=".positions_count"/>)"));
    // A leading dot is what joining an empty id with the setting's name would give, so these
    // lookups would catch params published for the missing id or for id="".
    EXPECT_EQ(Model().GetObjects()->FindReadOnlyParam(".x_extra_pixels"), nullptr);
    EXPECT_EQ(Model().GetObjects()->FindReadOnlyParam(".anti_alias"), nullptr);
    EXPECT_EQ(Model().GetObjects()->FindReadOnlyParam(".positions_count"), nullptr);
}

// The top of the float range is 2^31, which does not fit an int. A plain conversion would be
// undefined behaviour, so the count has to stop at INT_MAX, for values far past the range such as
// 1e20 too.
TEST_F(UIGraphElementsTest, XYGraphPositionsCountWrittenAtTheTopOfItsRangeSaturates) {
    ASSERT_TRUE(Load(
        R"(<CURVE id="c"/><XY_CURVES_GRAPH id="xy" x_curve_id="c" y_curve_id="c" width="40" height="30" graph_style="curve"/>
<PARAM_TEXT param_id="xy.positions_count"/><PARAM_TEXT param_id="xy.graph_style"/>)"));
    auto* graph = First<CXYCurvesViewer>();
    ASSERT_NE(graph, nullptr);
    SkinEngine::IParam* count = Model().GetObjects()->FindParam("xy.positions_count");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count->GetValue(), 1024.0f);
    count->SetValue(2147483648.0f);
    EXPECT_EQ(graph->GetXYCurvesGraphics().GetPositionsCount(), INT_MAX);
    count->SetValue(1e20f);
    EXPECT_EQ(graph->GetXYCurvesGraphics().GetPositionsCount(), INT_MAX);

    SkinEngine::IParam* style = Model().GetObjects()->FindParam("xy.graph_style");
    ASSERT_NE(style, nullptr);
    // The param mirrors the style read from the skin: "curve" is 1 and dots are 0, so writing 0
    // below switches the drawing back to dots.
    EXPECT_EQ(style->GetValue(), 1.0f);
    EXPECT_EQ(ParamText("xy.graph_style", 0.0f), "Dots");
    style->SetValue(0.0f);
    EXPECT_EQ(graph->GetXYCurvesGraphics().GetGraphStyle(), CXYCurvesGraphics::kDots);
}

// The subdivision colour falls back to the main colour, and the main colour to the text colour.
// The origin colour skips the main one: with only color="#00FF00" given, the origin stays red from
// the text colour while the subdivisions turn green.
TEST_F(UIGraphElementsTest, CurveGridColoursFallBackToTheMainColourThenTheTextColour) {
    struct SCase {
        const char* attributes;
        CColor origin, main, subdiv;
    };
    const CColor green(0, 255, 0), blue(0, 0, 255);
    const SCase cases[] = {
        {"", kRed, kRed, kRed},
        {R"(color="#00FF00")", kRed, green, green},
        {R"(color="#00FF00" subdiv_color="#0000FF" origin_color="#000000")", kBlack, green, blue},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        // The text colour is red in each row, so a red result marks a fallback to it and cannot be
        // confused with a black default.
        Build(std::string(R"(<CURVE_GRID text_color="#FF0000" )") + test.attributes + "/>");
        auto* grid = Last<DataModel::GUIWidgets::CGUICurveGridViewer>();
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetGridGraphics().GetOriginColor(), test.origin);
        EXPECT_EQ(grid->GetGridGraphics().GetColor(), test.main);
        EXPECT_EQ(grid->GetGridGraphics().GetSubdivColor(), test.subdiv);
    }
    Build(R"(<CURVE_GRID origin_pen_style="dot" pen_style="dash" subdiv_pen_style="dash_dot"
x_subdiv_count="4" y_subdiv_count="x"/>)");
    const auto& graphics = Last<DataModel::GUIWidgets::CGUICurveGridViewer>()->GetGridGraphics();
    EXPECT_EQ(graphics.GetOriginPenStyle(), 2);
    EXPECT_EQ(graphics.GetPenStyle(), 1);
    EXPECT_EQ(graphics.GetSubdivPenStyle(), 3);
    EXPECT_EQ(graphics.GetXSubdivCount(), 4);
    // The "x" given for y_subdiv_count is not a number and reads as 0, without disturbing the
    // count of 4 read for the other axis.
    EXPECT_EQ(graphics.GetYSubdivCount(), 0);
}

TEST_F(UIGraphElementsTest, GridDrawsOnlyTheAxesItHasAndWarnsWithoutAny) {
    // "level.info" is the description that comes with the param "level", so the y axis takes its
    // maximum of 10 from there. No x description is named, which must leave the x lines off and
    // not fail the load.
    ASSERT_TRUE(Load(R"(<PARAM id="level" max="10"/><GRID y_param_info_id="level.info" y_zoom="2"/>)"));
    auto* grid = Last<DataModel::GUIWidgets::CGUIGrid>();
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->GetGridGraphics().AreXLinesShown());
    EXPECT_TRUE(grid->GetGridGraphics().AreYLinesShown());
    EXPECT_EQ(grid->GetYConfig().GetParamInfo().GetMax(), 10.0f);
    EXPECT_EQ(grid->GetYConfig().GetZoom(), 2.0f);
    EXPECT_TRUE(MessagesWith("not connected").empty());

    // A grid without axes is only worth a warning: the load still succeeds and the widget exists,
    // with nothing to draw.
    ASSERT_TRUE(Load(R"(<GRID/>)"));
    grid = Last<DataModel::GUIWidgets::CGUIGrid>();
    ASSERT_NE(grid, nullptr);
    EXPECT_FALSE(grid->GetGridGraphics().AreXLinesShown());
    EXPECT_FALSE(grid->GetGridGraphics().AreYLinesShown());
    // Comparing the whole list checks that exactly one message is written, as well as its level
    // prefix and the skin file it names.
    EXPECT_EQ(MessagesWith("not connected"),
              (std::vector<std::string>{"W " + folder.File("skin.xml") +
                                        ", not connected to any parameter information (x or y)"}));
}

TEST_F(UIGraphElementsTest, ColorScaleColoursAndOrientation) {
    Build(R"(<COLOR_SCALE orientation="horizontal"/>)");
    auto* scale = Last<DataModel::GUIWidgets::CGUIColorScaleViewer>();
    ASSERT_NE(scale, nullptr);
    EXPECT_FALSE(scale->GetColorScaleGraphics().IsVertical());
    // Without colours the gradient runs from black to white: the value goes from 0 to 255 and the
    // saturation at the high end is 0.
    EXPECT_EQ(scale->GetColorScaleGraphics().GetGradient().lowValue, 0.0f);
    EXPECT_EQ(scale->GetColorScaleGraphics().GetGradient().highValue, 255.0f);
    EXPECT_EQ(scale->GetColorScaleGraphics().GetGradient().highSaturation, 0.0f);
    Build(R"(<COLOR_SCALE orientation="vertical" low_color="#FF0000" high_color="#0000FF"/>)");
    scale = Last<DataModel::GUIWidgets::CGUIColorScaleViewer>();
    EXPECT_TRUE(scale->GetColorScaleGraphics().IsVertical());
    EXPECT_EQ(scale->GetColorScaleGraphics().GetGradient().lowSaturation, 1.0f);
    EXPECT_EQ(scale->GetColorScaleGraphics().GetGradient().lowHue, 0.0f);
    // Hue is counted in sixths of the colour circle, so blue at 240 degrees is 240 / 60 = 4 and
    // red is 0.
    EXPECT_EQ(scale->GetColorScaleGraphics().GetGradient().highHue, 4.0f);
}

TEST_F(UIGraphElementsTest, SurfaceColourMapSettingsAndExtraPixels) {
    struct SCase {
        const char* attributes;
        CColor low, high;
        bool antiAlias;
        float sampleRate;
    };
    const SCase cases[] = {
        {"", kBlack, CColor(255, 255, 255), true, 1.0f},
        {R"(low_color="#FF0000" high_color="#000000" anti_alias="false" sample_rate="0.5")", kRed, kBlack, false, 0.5f},
        {R"(sample_rate="nan" low_color="red")", kBlack, CColor(255, 255, 255), true, 1.0f},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        // The zoom is the same in each row, so the extra pixels stay at 50 * (2 - 1) = 50 whatever
        // the drawing attributes are. The map names no surface, which is why the load fails
        // although the text finds its param.
        Build(std::string(R"(<SURFACE_COLORMAP_2DPLOT id="map" width="50" height="20" x_zoom="2" )") + test.attributes +
              R"(/><PARAM_TEXT param_id="map.x_extra_pixels"/>)");
        auto* map = First<DataModel::GUIWidgets::CGUISurfaceColorMap>();
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->GetDrawer().GetLowColor(), test.low);
        EXPECT_EQ(map->GetDrawer().GetHighColor(), test.high);
        EXPECT_EQ(map->GetDrawer().IsAntiAlias(), test.antiAlias);
        EXPECT_EQ(map->GetDrawer().GetSampleRate(), test.sampleRate);
        EXPECT_EQ(ParamValue("map.x_extra_pixels"), 50.0f);
    }
}

} // namespace
