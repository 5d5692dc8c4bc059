// Tests of the curve scales: the x scale's labels along the width and the y scale's up the height
// (from the default value both ways, centred or not, with margins), their texts in the axis's own
// text, the repaint on a zoom of the axis, and both hosted widgets.
#include "Orvik/DataModel/GUIWidgets/CurveXScale.h"
#include "Orvik/DataModel/GUIWidgets/CurveYScale.h"

#include "CurveTestObjects.h"
#include "Orvik/GUI/LightWidgetFixture.h"
#include "Orvik/Graphics/GraphicEventsRecorder.h"
#include "RulerLabels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvik::Core::C2DSize;
using Orvik::DataModel::GUIWidgets::CGUIRulerGraphics;
using Orvik::DataModel::GUIWidgets::CGUIXCurveRuler;
using Orvik::DataModel::GUIWidgets::CGUIYCurveRuler;
using Orvik::DataModel::Objects::kParamTypeInteger;
using Orvik::Graphics::CColor;

namespace {

// A curve whose X and Y axes are integers 0 to 10 (11 positions, a label per unit) with their
// default at `defaultValue`.
struct SScaleCurve : SkinWidgetsTest::CTestCurve {
    explicit SScaleCurve(float defaultValue = 0.0f) : CTestCurve([](float x) { return x; }) {
        for (Orvik::DataModel::Objects::CParamInfo* axis :
             {&GetWritableInfo().GetXInfo(), &GetWritableInfo().GetYInfo()}) {
            axis->SetType(kParamTypeInteger);
            axis->SetMax(10.0f);
            axis->SetDefault(defaultValue);
        }
    }
};

std::vector<std::string> ScaleTexts(const std::vector<SkinWidgetsTest::SLabel>& labels) {
    return SkinWidgetsTest::Texts(labels);
}

// The axis description's own text of whole values: two decimals.
std::vector<std::string> AxisTexts(const std::vector<int>& values) {
    std::vector<std::string> texts;
    for (const int value : values)
        texts.push_back(std::to_string(value) + ".00");
    return texts;
}

const std::vector<std::string> kScaleFromTheStart = AxisTexts({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10});

} // namespace

// On 301 pixels with 11 positions from the start: left edges at 0, 30 ... 300, or the labels
// centred there; a margin moves them in from both ends.
TEST(CurveXScale, PlacesLabelsOnTheXPositionsAtTheTop) {
    const struct {
        bool centered;
        int margin;
    } cases[] = {{false, 0}, {true, 0}, {false, 10}};
    for (const auto& test : cases) {
        SCOPED_TRACE(std::to_string(test.margin) + (test.centered ? " centred" : ""));
        SScaleCurve curve;
        CGUIXCurveRuler scale(curve);
        scale.GetCurveViewer().GetXConfig().SetPositionsCount(11);
        scale.SetSize({301 + 2 * test.margin, 20});
        CGUIRulerGraphics& ruler = scale.GetRulerGraphics();
        ruler.SetCentered(test.centered);
        ruler.SetMargin(test.margin);
        EXPECT_EQ(ruler.GetOrientation(), 0);
        const std::vector<SkinWidgetsTest::SLabel> labels = SkinWidgetsTest::DrawLabels(ruler);
        ASSERT_EQ(ScaleTexts(labels), kScaleFromTheStart);
        for (const SkinWidgetsTest::SLabel& label : labels) {
            SCOPED_TRACE(label.text);
            const int at = test.margin + 30 * std::stoi(label.text);
            EXPECT_EQ(label.x, at - (test.centered ? label.width / 2 : 0));
            EXPECT_EQ(label.y, 0);
        }
    }
}

// On 201 pixels: tops at rows 201, 181 ... 1 (the label of position 0 starts below the widget),
// right edges one pixel inside the right edge; a margin lifts them.
TEST(CurveYScale, PlacesLabelsOnTheYPositionsRightAligned) {
    for (const int margin : {0, 10}) {
        SCOPED_TRACE(margin);
        SScaleCurve curve;
        CGUIYCurveRuler scale(curve);
        scale.GetCurveViewer().GetYConfig().SetPositionsCount(11);
        scale.SetSize({60, 201 + 2 * margin});
        CGUIRulerGraphics& ruler = scale.GetRulerGraphics();
        EXPECT_EQ(ruler.GetOrientation(), 1);
        ruler.SetCentered(false);
        ruler.SetMargin(margin);
        const std::vector<SkinWidgetsTest::SLabel> labels = SkinWidgetsTest::DrawLabels(ruler);
        ASSERT_EQ(ScaleTexts(labels), kScaleFromTheStart);
        for (const SkinWidgetsTest::SLabel& label : labels) {
            SCOPED_TRACE(label.text);
            EXPECT_EQ(label.y, 201 + margin - 20 * std::stoi(label.text));
            EXPECT_EQ(label.x + label.width, 59);
        }
    }
}

// A default in the middle labels upwards from it, then downwards: the grid's main lines and origin.
TEST(CurveXScale, LabelsBothWaysFromADefaultInTheMiddle) {
    SScaleCurve curve(5.0f);
    CGUIXCurveRuler scale(curve);
    scale.GetCurveViewer().GetXConfig().SetPositionsCount(11);
    scale.SetSize({301, 20});
    scale.GetRulerGraphics().SetCentered(false);
    const std::vector<SkinWidgetsTest::SLabel> labels = SkinWidgetsTest::DrawLabels(scale.GetRulerGraphics());
    EXPECT_EQ(ScaleTexts(labels), AxisTexts({5, 6, 7, 8, 9, 10, 4, 3, 2, 1, 0}));
    for (const SkinWidgetsTest::SLabel& label : labels)
        EXPECT_EQ(label.x, 30 * std::stoi(label.text)) << label.text;
}

// Zooming the axis repaints the scale, which then labels the new visible range.
TEST(CurveXScale, RepaintsWithTheNewRangeWhenTheAxisIsZoomed) {
    SScaleCurve curve;
    CGUIXCurveRuler scale(curve);
    scale.GetCurveViewer().GetXConfig().SetPositionsCount(11);
    scale.SetSize({301, 20});
    scale.GetRulerGraphics().SetCentered(false);
    GraphicsTest::CGraphicEventsRecorder events(scale.GetRulerGraphics());
    scale.GetCurveViewer().GetXConfig().SetZoom(2.0f);
    EXPECT_FALSE(events.redraws.empty());
    const std::vector<SkinWidgetsTest::SLabel> labels = SkinWidgetsTest::DrawLabels(scale.GetRulerGraphics());
    EXPECT_EQ(ScaleTexts(labels), AxisTexts({0, 1, 2, 3, 4, 5}));
    for (const SkinWidgetsTest::SLabel& label : labels)
        EXPECT_EQ(label.x, 60 * std::stoi(label.text)) << label.text;
}

// The labels are the description's own text: with the default content a value format changes
// nothing; a content of "{value}" shows the format.
TEST(CurveYScale, WritesTheAxisOwnTextUnlessTheContentIsChanged) {
    SScaleCurve curve;
    CGUIYCurveRuler scale(curve);
    scale.GetCurveViewer().GetYConfig().SetPositionsCount(3);
    scale.SetSize({60, 101});
    scale.GetRulerGraphics().GetLabelFormatter().SetValueFormat("%.3f");
    EXPECT_EQ(ScaleTexts(SkinWidgetsTest::DrawLabels(scale.GetRulerGraphics())), AxisTexts({0, 5, 10}));
    scale.GetRulerGraphics().GetLabelFormatter().SetContent("{value}");
    EXPECT_EQ(ScaleTexts(SkinWidgetsTest::DrawLabels(scale.GetRulerGraphics())),
              (std::vector<std::string>{"0.000", "5.000", "10.000"}));
}

// Built before the fixture's widget, destroyed after it.
struct SScaleCurveHolder {
    SScaleCurve curve;
};
class CurveScaleWidget : protected SScaleCurveHolder, public GUITest::CLightWidgetFixture {
protected:
    // Whether a bright (text) pixel lies in the rectangle.
    bool BrightIn(int x0, int y0, int x1, int y1) {
        const Platform::Desktop::SImage image = Capture("CurveScaleProbe");
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const POINT client = ToClient({x, y});
                if (GetGValue(image.At(client.x, client.y)) > 128)
                    return true;
            }
        return false;
    }
};

TEST_F(CurveScaleWidget, ShowsTheXScaleAndIsNotMouseSensitive) {
    auto* widget = new CGUIXCurveRuler(curve);
    widget->GetCurveViewer().GetXConfig().SetPositionsCount(6); // 0, 2 ... 10, 60 pixels apart
    widget->SetSize({301, 20});
    widget->GetRulerGraphics().SetColor(CColor(255, 255, 255));
    widget->GetRulerGraphics().SetCentered(false);
    Host(widget);
    Capture("CurveXScaleWidget");
    EXPECT_FALSE(widget->IsMouseSensitive());
    EXPECT_TRUE(BrightIn(0, 0, 8, 19));     // "0.00"
    EXPECT_TRUE(BrightIn(120, 0, 128, 19)); // "4.00"
    EXPECT_FALSE(BrightIn(32, 0, 56, 19));  // between "0.00" and "2.00"
}

TEST_F(CurveScaleWidget, ShowsTheYScaleAndIsNotMouseSensitive) {
    auto* widget = new CGUIYCurveRuler(curve);
    widget->GetCurveViewer().GetYConfig().SetPositionsCount(3);
    widget->SetSize({60, 101});
    widget->GetRulerGraphics().SetColor(CColor(255, 255, 255));
    widget->GetRulerGraphics().SetCentered(true);
    Host(widget);
    Capture("CurveYScaleWidget");
    EXPECT_FALSE(widget->IsMouseSensitive());
    EXPECT_EQ(widget->GetRulerGraphics().GetOrientation(), 1);
    // Centred on rows 0, 50 and 100, right-aligned: "5" around row 50 at the right.
    EXPECT_TRUE(BrightIn(45, 46, 58, 54));
    EXPECT_FALSE(BrightIn(0, 46, 25, 54));
    EXPECT_FALSE(BrightIn(0, 20, 59, 30));
}
