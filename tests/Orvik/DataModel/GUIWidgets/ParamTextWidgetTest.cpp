// Tests of the param text widget: the text follows the param's value and description and repaints,
// the system colours on an opaque background outside a skin, the width following the text, and the
// mouse passing through to what lies under it.
#include "Orvik/DataModel/GUIWidgets/ParamTextWidget.h"

#include "Orvik/GUI/GUITestLightWidget.h"
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/LightWidgetFixture.h"
#include "Orvik/Graphics/GraphicEventsRecorder.h"

#include <gtest/gtest.h>

#include <string>

using Orvik::DataModel::GUIWidgets::CGUIParamTextWidget;
using Orvik::DataModel::Objects::kParamTypeFloat;
using Orvik::DataModel::Objects::kParamTypeInteger;
using Orvik::Graphics::CColor;

class ParamTextWidget : public GUITest::CLightWidgetFixture {};

// The value and the description both reach the text; each change repaints, and the automatic width
// follows the text.
TEST_F(ParamTextWidget, FollowsItsParamsValueAndDescriptionAndItsTextsWidth) {
    CGUIParamTextWidget widget(param);
    const std::string atZero = widget.GetTextViewer().GetValue();
    const int narrow = widget.GetSize().width;
    EXPECT_GT(narrow, 0);
    EXPECT_EQ(widget.GetSize(), widget.GetTextDrawer().GetSize());
    GraphicsTest::CGraphicEventsRecorder events(widget.GetTextDrawer());
    param.SetValue(100.0f);
    EXPECT_NE(widget.GetTextViewer().GetValue(), atZero);
    EXPECT_FALSE(events.redraws.empty());
    EXPECT_GT(widget.GetSize().width, narrow);
    const std::string atHundred = widget.GetTextViewer().GetValue();
    const size_t redraws = events.redraws.size();
    param.GetWritableInfo().SetUnit("Hz");
    EXPECT_EQ(std::string(widget.GetTextViewer().GetValue()).find("Hz") != std::string::npos, true)
        << widget.GetTextViewer().GetValue();
    EXPECT_GT(events.redraws.size(), redraws);
    DescribeParam(param, kParamTypeInteger, 0.0f, 100.0f, 50.0f, 100.0f);
    EXPECT_NE(widget.GetTextViewer().GetValue(), atHundred);
}

// Outside a skin: the system's window text colour on its window colour, opaque; on a 32-bit back
// buffer the opaque text shows a white box (the stand-in's window colour is white too), so the probe
// sits away from the glyphs.
TEST_F(ParamTextWidget, KeepsTheSystemColoursOnAnOpaqueBackground) {
    auto* widget = new CGUIParamTextWidget(param);
    EXPECT_EQ(widget->GetTextDrawer().GetColor(), CColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT)));
    EXPECT_FALSE(widget->GetTextDrawer().IsTransparent());
    widget->GetTextDrawer().SetAutoSize(false, false);
    widget->SetSize({80, 30});
    Host(widget);
    Capture("ParamTextWidget");
    EXPECT_EQ(PixelAt({2, 2}), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(PixelAt({77, 27}), GetSysColor(COLOR_WINDOW));
    bool dark = false;
    for (int x = 20; x < 60; ++x)
        dark = dark || GetGValue(PixelAt({x, 15})) < 100;
    EXPECT_TRUE(dark) << "no text in the middle row";
}

// Not mouse sensitive: the mouse reaches the widget under the text.
TEST_F(ParamTextWidget, LetsTheMouseThroughToWhatLiesUnderIt) {
    auto* under = new GUITest::CTestLightWidget({100, 40});
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 40; ++y)
            under->content.hits.insert({x, y});
    auto* text = new CGUIParamTextWidget(param);
    text->SetPosition({10, 10});
    under->AddChild(text, true);
    Host(under);
    EXPECT_FALSE(text->IsMouseSensitive());
    EXPECT_EQ(Orvik::GUI::FindLightWidgetTarget(*under, {12, 12}), under);
    text->SetMouseSensitive(true);
    text->GetTextDrawer().SetBackgroundTransparent(false);
    EXPECT_EQ(Orvik::GUI::FindLightWidgetTarget(*under, {12, 12}), text);
}
