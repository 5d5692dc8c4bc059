// Tests of the string viewer widget: the text follows its string (and a newly connected one), the
// width follows the text, and the background stays transparent.
#include "Orvik/DataModel/GUIWidgets/StringViewerWidget.h"

#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/GUI/LightWidgetFixture.h"
#include "Orvik/Graphics/DibTestSupport.h"
#include "Orvik/Graphics/GraphicEventsRecorder.h"

#include <gtest/gtest.h>

#include <string>

using Orvik::DataModel::GUIWidgets::CGUIStringViewer;
using Orvik::DataModel::Objects::CCaptureString;
using Orvik::Graphics::CColor;

TEST(StringViewerWidget, FollowsItsStringAndGrowsWithTheText) {
    CCaptureString string;
    CCaptureString other; // outlives the widget that connects to it
    string.SetValue("Preset");
    CGUIStringViewer widget(string);
    EXPECT_STREQ(widget.GetStringViewer().GetValue(), "Preset");
    const int narrow = widget.GetSize().width;
    EXPECT_GT(narrow, 0);
    GraphicsTest::CGraphicEventsRecorder events(widget.GetTextDrawer());
    string.SetValue("A much longer preset name");
    EXPECT_FALSE(events.redraws.empty());
    EXPECT_GT(widget.GetSize().width, narrow);
    // The link phase connects the real string: its text shows.
    other.SetValue("Other");
    widget.GetStringViewer().Connect(&other);
    EXPECT_STREQ(widget.GetStringViewer().GetValue(), "Other");
    const size_t redraws = events.redraws.size();
    other.SetValue("Changed");
    EXPECT_GT(events.redraws.size(), redraws);
    string.SetValue("Not shown");
    EXPECT_STREQ(widget.GetStringViewer().GetValue(), "Changed");
}

// The text is drawn without filling its box: around the letters the surface keeps its pixels.
TEST(StringViewerWidget, DrawsItsTextOverATransparentBackground) {
    CCaptureString string;
    string.SetValue("Status");
    CGUIStringViewer widget(string);
    EXPECT_TRUE(widget.GetTextDrawer().IsTransparent());
    widget.GetTextDrawer().SetColor(CColor(255, 255, 255));
    widget.GetTextDrawer().SetAutoSize(false, false);
    widget.SetSize({80, 30});
    GraphicsTest::SDibTarget target(80, 30, 32);
    widget.GetGraphics()->Draw(*target.surface, nullptr);
    GraphicsTest::SaveDibForViewing(target.bitmap, "StringViewerWidget", 2);
    EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, 1, 1), 0u);
    EXPECT_EQ(GraphicsTest::ReadDibValue(target.bitmap, 78, 28), 0u);
    EXPECT_FALSE(GraphicsTest::NonZeroDibValues(target.bitmap).empty());
}
