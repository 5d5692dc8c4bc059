// Tests of the rulers: where each label goes (horizontal and vertical, centred or not, anchored at
// the default value), how many labels an axis gets, the label texts with the formatter's own
// settings, the setters, the bounded walk for odd default positions, and the hosted widget.
#include "Orvik/DataModel/GUIWidgets/Ruler.h"

#include "CurveTestObjects.h"
#include "Orvik/GUI/LightWidgetFixture.h"
#include "Orvik/Graphics/GraphicEventsRecorder.h"
#include "RulerLabels.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

using Orvik::Core::C2DSize;
using Orvik::DataModel::Controls::CParamViewerConfig;
using Orvik::DataModel::GUIWidgets::CGUIRuler;
using Orvik::DataModel::GUIWidgets::CGUIRulerGraphics;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::kParamTypeFloat;
using Orvik::DataModel::Objects::kParamTypeInteger;
using Orvik::Graphics::CColor;

using SkinWidgetsTest::DrawLabels;
using SkinWidgetsTest::SLabel;
using SkinWidgetsTest::Texts;

namespace {

// A ruler over an integer param 0 to 10 (11 positions, a label per unit) with the given default,
// 111 pixels long, margin 5: positions 10 pixels apart from 5 to 105.
struct SRulerScene {
    explicit SRulerScene(float defaultValue, int orientation = 0)
        : description(kParamTypeInteger, 0.0f, 10.0f, defaultValue) {
        ruler.SetOrientation(orientation);
        ruler.SetMargin(5);
        ruler.SetCentered(false);
        ruler.SetSize(orientation == 0 ? C2DSize{111, 20} : C2DSize{60, 111});
    }
    CParamInfo description;
    CParamViewerConfig config{description};
    CGUIRulerGraphics ruler{&config};
};

} // namespace

TEST(RulerGraphics, PlacesHorizontalLabelsFromTheDefaultUpwardsThenDownwards) {
    const struct {
        float defaultValue;
        bool centered;
        std::vector<std::string> texts;
    } cases[] = {
        {0.0f, false, {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10"}},
        {5.0f, false, {"5", "6", "7", "8", "9", "10", "4", "3", "2", "1", "0"}},
        {5.0f, true, {"5", "6", "7", "8", "9", "10", "4", "3", "2", "1", "0"}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.defaultValue) + (test.centered ? " centred" : ""));
        SRulerScene scene(test.defaultValue);
        scene.ruler.SetCentered(test.centered);
        const std::vector<SLabel> labels = DrawLabels(scene.ruler);
        ASSERT_EQ(Texts(labels), test.texts);
        for (const SLabel& label : labels) {
            SCOPED_TRACE(label.text);
            const int position = 5 + 10 * std::stoi(label.text);
            EXPECT_GT(label.width, 0);
            EXPECT_EQ(label.x, position - (test.centered ? label.width / 2 : 0));
            EXPECT_EQ(label.y, 0);
        }
    }
}

TEST(RulerGraphics, PlacesVerticalLabelsRightAlignedFromTheBottomUp) {
    for (bool centered : {false, true}) {
        SCOPED_TRACE(centered);
        SRulerScene scene(0.0f, 1);
        scene.ruler.SetCentered(centered);
        const std::vector<SLabel> labels = DrawLabels(scene.ruler);
        ASSERT_EQ(labels.size(), 11u);
        const int lift = centered ? labels.front().height / 2 : 0;
        for (const SLabel& label : labels) {
            SCOPED_TRACE(label.text);
            // Position 0 falls on row height - margin, one row below the last row of the axis.
            EXPECT_EQ(label.y, 111 - 10 * std::stoi(label.text) - 5 - lift);
            EXPECT_EQ(label.x + label.width, 60 - 1);
        }
    }
}

// Without a positions count the label count is the width, also for a vertical ruler; a count of
// 1 or less draws nothing.
TEST(RulerGraphics, CountsLabelsByTheWidthWithoutAPositionsCount) {
    const struct {
        int orientation;
        C2DSize size;
        size_t labels;
    } cases[] = {{0, {3, 20}, 3}, {1, {3, 100}, 3}, {0, {5, 20}, 5}, {0, {1, 20}, 0}, {1, {1, 100}, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.orientation) + ": " + std::to_string(test.size.width));
        CParamInfo description(kParamTypeFloat, 0.0f, 1.0f, 0.0f);
        CParamViewerConfig config(description);
        CGUIRulerGraphics ruler(&config);
        ruler.SetOrientation(test.orientation);
        ruler.SetSize(test.size);
        EXPECT_EQ(DrawLabels(ruler).size(), test.labels);
    }
}

// The labels follow the config's description, copied at each paint, and the formatter's own value
// format set by the builder survives the copies.
TEST(RulerGraphics, FormatsLabelsWithTheFormattersOwnSettingsAcrossDescriptions) {
    SRulerScene scene(0.0f);
    scene.ruler.GetLabelFormatter().SetContent("{value}");
    scene.ruler.GetLabelFormatter().SetValueFormat("%.1f");
    EXPECT_EQ(DrawLabels(scene.ruler).front().text, "0.0");
    scene.description.SetMax(20.0f);
    scene.description.SetDefault(20.0f);
    const std::vector<SLabel> labels = DrawLabels(scene.ruler);
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front().text, "20.0");
}

// A default position that is not finite draws nothing; one far outside draws the labels of the
// axis only, not the hundreds the walk from there would pass.
TEST(RulerGraphics, BoundsTheWalkForOddDefaultPositions) {
    SRulerScene scene(0.0f);
    scene.config.SetZoom(2.0f);
    scene.config.SetOffset(100.0f); // the default's position: 2 (0 - 100) + 100 = -100
    const std::vector<SLabel> labels = DrawLabels(scene.ruler);
    EXPECT_EQ(labels.size(), 6u); // (11 - 1) / 2 + 1 visible positions
    SkinWidgetsTest::CLambdaFunction toValue([](float p) { return p; });
    SkinWidgetsTest::CLambdaFunction toPosition([](float) { return std::numeric_limits<float>::quiet_NaN(); });
    CParamInfo continuous(kParamTypeFloat, 0.0f, 1.0f, 0.0f);
    CParamViewerConfig config(continuous);
    config.SetResponseCurveFunction(toValue, toPosition);
    CGUIRulerGraphics unplaced(&config);
    unplaced.SetSize({111, 20});
    ASSERT_TRUE(std::isnan(config.GetDefaultPosition(false)));
    EXPECT_TRUE(DrawLabels(unplaced).empty());
}

TEST(RulerGraphics, SettersRepaintOnChangeAndFitTheHeightToTheText) {
    SRulerScene scene(0.0f);
    GraphicsTest::CGraphicEventsRecorder events(scene.ruler);
    scene.ruler.SetColor(scene.ruler.GetTextDrawer().GetColor());
    scene.ruler.SetMargin(5);
    scene.ruler.SetCentered(false);
    EXPECT_TRUE(events.redraws.empty());
    scene.ruler.SetColor(CColor(10, 20, 30));
    EXPECT_EQ(scene.ruler.GetTextDrawer().GetColor(), CColor(10, 20, 30));
    scene.ruler.SetOrientation(1);
    EXPECT_EQ(events.redraws.size(), 2u);
    scene.config.SetZoom(2.0f); // any change of the configuration
    EXPECT_EQ(events.redraws.size(), 3u);
    scene.ruler.SetSize({100, 0});
    scene.ruler.FitHeightToText();
    EXPECT_EQ(scene.ruler.GetSize().width, 100);
    EXPECT_GT(scene.ruler.GetSize().height, 0);
    EXPECT_EQ(scene.ruler.GetSize().height, scene.ruler.GetTextDrawer().GetSize().height);
}

struct SRulerDescriptionHolder {
    CParamInfo description{kParamTypeInteger, 0.0f, 10.0f, 0.0f};
};
class RulerWidget : protected SRulerDescriptionHolder, public GUITest::CLightWidgetFixture {};

TEST_F(RulerWidget, ShowsItsLabelsAndIsNotMouseSensitive) {
    auto* widget = new CGUIRuler(description);
    widget->SetSize({221, 20});
    widget->GetRulerGraphics().SetMargin(10);
    widget->GetRulerGraphics().SetColor(CColor(255, 255, 255));
    Host(widget);
    const Platform::Desktop::SImage image = Capture("RulerWidget");
    EXPECT_FALSE(widget->IsMouseSensitive());
    // Text near both ends and the middle (labels "0" at 10, "5" at 110, "10" at 210, centred).
    const auto whiteAround = [&](int x0, int x1) {
        for (int y = 0; y < 20; ++y)
            for (int x = x0; x <= x1; ++x)
                if (GetGValue(PixelAt({x, y})) > 128) // anti-aliased text: bright, not pure white
                    return true;
        return false;
    };
    EXPECT_TRUE(whiteAround(6, 14));
    EXPECT_TRUE(whiteAround(106, 114));
    EXPECT_TRUE(whiteAround(200, 220));
    EXPECT_FALSE(whiteAround(17, 23)); // between "0" and "1"
}
