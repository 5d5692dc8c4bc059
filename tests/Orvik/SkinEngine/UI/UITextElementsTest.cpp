// Tests of the text elements of the skin UI reader: the widget TEXT, TEXT_FIELD and PARAM_TEXT
// build, their format, font and colour, the sizing rule and its cells, their bindings, and the
// value format of a param's text.
#include "Orvik/DataModel/GUIWidgets/ParamTextControl.h"
#include "Orvik/DataModel/GUIWidgets/ParamTextWidget.h"
#include "Orvik/DataModel/GUIWidgets/StringEditableViewer.h"
#include "Orvik/DataModel/GUIWidgets/StringViewerWidget.h"
#include "Orvik/SkinEngine/UI/UIWidgetElementFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Orvik;
using Graphics::CTextFormat;
using GUI::LightWidgets::CTextLightWidget;

// Nothing is added to the shared element fixture, whose ParseSkin, Load, Last and LastCell carry
// these tests: a skin is read from a string, then the widget and cell it produced are inspected.
// Skins that declare a PARAM or a STRING go through Load, the plain TEXT skins through ParseSkin.
class UITextElementsTest : public testing::Test, public OrvikTest::CUIWidgetElementFixture {};

// With neither multiline nor a width given, the flags must be exactly kSingleLine, and the cell
// must take its size from the drawer's own measurement.
TEST_F(UITextElementsTest, OneWordTextIsSizedToItsTextOnOneLineCentred) {
    ASSERT_TRUE(ParseSkin(R"(<TEXT value="Spectrum"/>)"));
    auto* text = Last<CTextLightWidget>();
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text->GetText().GetValue(), "Spectrum");
    const Graphics::CTextDrawer& drawer = text->GetTextDrawer();
    EXPECT_EQ(drawer.GetFormat().flags, CTextFormat::kSingleLine);
    EXPECT_EQ(drawer.GetFormat().horizontalAlignment, CTextFormat::kHCenter);
    EXPECT_EQ(drawer.GetFormat().verticalAlignment, CTextFormat::kVCenter);
    EXPECT_TRUE(text->GetTextDrawer().IsTransparent());
    // A width of 0 measures the text without wrapping it. The bounds below are loose because glyph
    // sizes depend on the font; the exact check is that the cell equals this measurement.
    const Core::C2DSize measured = text->GetTextDrawer().MeasureText(0);
    EXPECT_GT(measured.width, 20);
    EXPECT_GT(measured.height, 5);
    ASSERT_NE(LastCell(), nullptr);
    EXPECT_EQ(LastCell()->GetFixedSize(), measured);
    EXPECT_FALSE(text->IsMouseSensitive());
}

// The same text is parsed twice: once without a width to learn the height of one line, then at 50
// pixels, where it must take at least two such lines.
TEST_F(UITextElementsTest, MultilineWordBreakWrapsAtTheGivenWidth) {
    ASSERT_TRUE(ParseSkin(R"(<TEXT value="wraps at fifty pixels" multiline="true" word_break="true"/>)"));
    // Read before the second parse, because Last then gives the new widget.
    const int oneLine = Last<CTextLightWidget>()->GetTextDrawer().MeasureText(0).height;
    ASSERT_TRUE(ParseSkin(R"(<TEXT value="wraps at fifty pixels" width="50" multiline="true" word_break="true"/>)"));
    auto* text = Last<CTextLightWidget>();
    ASSERT_NE(text, nullptr);
    // Equality, not a bit test: multiline must also have removed kSingleLine.
    EXPECT_EQ(text->GetTextDrawer().GetFormat().flags, CTextFormat::kWordWrap);
    const Core::C2DSize wrapped = text->GetTextDrawer().MeasureText(50);
    EXPECT_GE(wrapped.height, 2 * oneLine);
    // The width comes from the attribute and the height from the text wrapped at that width, so
    // the cell grows downwards with the number of lines.
    EXPECT_EQ(LastCell()->GetFixedSize(), Core::C2DSize(50, wrapped.height));
}

// Wrapping needs a width to wrap at. Without one kWordWrap is dropped, and since multiline has
// already taken away kSingleLine, no flag is left.
TEST_F(UITextElementsTest, WordBreakWithoutWidthIsCleared) {
    ASSERT_TRUE(ParseSkin(R"(<TEXT value="a b" multiline="true" word_break="true"/>)"));
    EXPECT_EQ(Last<CTextLightWidget>()->GetTextDrawer().GetFormat().flags, 0);
}

TEST_F(UITextElementsTest, AlignmentsAreExactWordsElseCentred) {
    struct SCase {
        const char* attributes;
        int horizontal, vertical;
    };
    // Matching is case-sensitive: "Left" and "BOTTOM" fall back to the centre just as an empty
    // value does. A row expecting kHCenter or kVCenter therefore can't tell a recognised word from
    // the fallback.
    const SCase cases[] = {
        {R"(text_h_align="left" text_v_align="top")", CTextFormat::kLeft, CTextFormat::kTop},
        {R"(text_h_align="right" text_v_align="bottom")", CTextFormat::kRight, CTextFormat::kBottom},
        {R"(text_h_align="Left" text_v_align="center")", CTextFormat::kHCenter, CTextFormat::kVCenter},
        {R"(text_h_align="" text_v_align="BOTTOM")", CTextFormat::kHCenter, CTextFormat::kVCenter},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        ASSERT_TRUE(ParseSkin(std::string("<TEXT value=\"x\" ") + test.attributes + "/>"));
        const CTextFormat& format = Last<CTextLightWidget>()->GetTextDrawer().GetFormat();
        EXPECT_EQ(format.horizontalAlignment, test.horizontal);
        EXPECT_EQ(format.verticalAlignment, test.vertical);
    }
}

// Colour and font size set on a ROW reach the TEXT inside it but must not leak to the TEXT after
// it, which stays black and smaller.
TEST_F(UITextElementsTest, TextTakesTheElementTreesFontAndColour) {
    ASSERT_TRUE(ParseSkin(R"(<ROW text_color="#FF8000" font_size="30"><TEXT value="big" text_color="#00FF00"/></ROW>
<TEXT value="small"/>)"));
    auto* small = Last<CTextLightWidget>();
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(small->GetTextDrawer().GetColor(), Graphics::CColor(0, 0, 0));
    // Kept as a plain number, since the next parse puts another widget behind Last.
    const int smallHeight = small->GetTextDrawer().MeasureText(0).height;
    // The row's own cell holds the big text: find it through the skin data's widgets.
    ASSERT_TRUE(ParseSkin(R"(<ROW text_color="#FF8000" font_size="30"><TEXT value="big"/></ROW>)"));
    auto* big = Last<CTextLightWidget>();
    ASSERT_NE(big, nullptr);
    // The colour is inherited from the row, read as red, green, blue: FF is 255, 80 is 128 and 00
    // is 0.
    EXPECT_EQ(big->GetTextDrawer().GetColor(), Graphics::CColor(255, 128, 0));
    EXPECT_GT(big->GetTextDrawer().MeasureText(0).height, smallHeight);
}

// A string_id instead of a value builds a different widget, a string viewer, which takes its text
// from the STRING's default.
TEST_F(UITextElementsTest, StringTextFollowsItsString) {
    ASSERT_TRUE(Load(R"(<STRING id="title" default="Left channel"/><TEXT string_id="title"/>)"));
    auto* viewer = Last<DataModel::GUIWidgets::CGUIStringViewer>();
    ASSERT_NE(viewer, nullptr);
    EXPECT_STREQ(viewer->GetStringViewer().GetValue(), "Left channel");
    EXPECT_TRUE(viewer->GetTextDrawer().IsTransparent());
}

// The field is mouse sensitive without being asked to be, unlike TEXT. A capture begun on its
// string control must show on the skin data until the matching EndCapture.
TEST_F(UITextElementsTest, TextFieldTakesTheMouseAndItsEditsAreGesturesOfTheSkin) {
    ASSERT_TRUE(Load(R"(<STRING id="name" default="abc"/><TEXT_FIELD string_id="name"/>)"));
    auto* field = Last<DataModel::GUIWidgets::CGUIStringEditableViewer>();
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(field->IsMouseSensitive());
    EXPECT_STREQ(field->GetStringControl().GetValue(), "abc");
    EXPECT_FALSE(data.IsCapturing());
    field->GetStringControl().BeginCapture();
    EXPECT_TRUE(data.IsCapturing());
    field->GetStringControl().EndCapture();
    EXPECT_FALSE(data.IsCapturing());
}

// The maximum of 1000 leaves room for 888.25, whose text is longer than that of 5, so the drawer
// must widen without a reload. A given width fixes the cell instead.
TEST_F(UITextElementsTest, ParamTextFollowsItsTextUnlessSized) {
    ASSERT_TRUE(Load(R"(<PARAM id="gain" max="1000" default="5"/><PARAM_TEXT param_id="gain"/>)"));
    auto* text = Last<DataModel::GUIWidgets::CGUIParamTextWidget>();
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->IsMouseSensitive());
    // Taken before SetValue, because the drawer's size changes with the param's text.
    const int narrow = text->GetTextDrawer().GetSize().width;
    Model().GetObjects()->FindParam("gain")->SetValue(888.25f);
    EXPECT_GT(text->GetTextDrawer().GetSize().width, narrow);
    ASSERT_TRUE(Load(R"(<PARAM id="gain" max="10" default="5"/><PARAM_TEXT param_id="gain" width="60"/>)"));
    EXPECT_EQ(LastCell()->GetFixedSize().width, 60);
}

TEST_F(UITextElementsTest, ValueFormatOfAParamText) {
    struct SCase {
        const char* attributes;
        const char* text;
    };
    // The param is 3.75 throughout: ".0" keeps no decimals and rounds to 4, while no format gives
    // one decimal, 3.8. The unreadable "x" gives the same text as no format, plus a warning that
    // is checked at the end.
    const SCase cases[] = {
        {R"(value_format=".0" content="{value} {unit}")", "4 dB"},
        {R"(content="{value} {unit}")", "3.8 dB"},
        {R"(value_format="x" content="{value} {unit}")", "3.8 dB"},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        ASSERT_TRUE(Load(std::string(R"(<PARAM id="gain" max="10" default="3.75" unit="dB"/>)") +
                         "<PARAM_TEXT param_id=\"gain\" " + test.attributes + "/>"));
        auto* text = Last<DataModel::GUIWidgets::CGUIParamTextWidget>();
        ASSERT_NE(text, nullptr);
        EXPECT_STREQ(text->GetTextViewer().GetValue(), test.text);
    }
    // The default content shows the param's own text: a value format changes nothing visible.
    ASSERT_TRUE(Load(R"(<PARAM id="gain" max="10" default="3.75" unit="dB"/><PARAM_TEXT param_id="gain"/>)"));
    // Copied into a string of its own so that it can be compared after the next Load has replaced
    // the widget.
    const std::string plain = Last<DataModel::GUIWidgets::CGUIParamTextWidget>()->GetTextViewer().GetValue();
    ASSERT_TRUE(
        Load(R"(<PARAM id="gain" max="10" default="3.75" unit="dB"/><PARAM_TEXT param_id="gain" value_format=".0"/>)"));
    EXPECT_EQ(Last<DataModel::GUIWidgets::CGUIParamTextWidget>()->GetTextViewer().GetValue(), plain);
    // Messages add up over the loads of this test, so a count of one shows that "x" was reported
    // once and that neither ".0" nor an absent format was.
    const std::vector<std::string> warnings = MessagesWith("Invalid value format");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_EQ(warnings[0], "W " + folder.File("skin.xml") + ", 'x' : Invalid value format. Using default.");
}

// An unset disabled or hover colour takes text_color, an unset focus takes the hover colour, and
// an unset pushed takes whatever focus ended up with.
TEST_F(UITextElementsTest, ParamTextControlStateColoursFallBackInOrder) {
    const Graphics::CColor red(255, 0, 0), green(0, 255, 0), blue(0, 0, 255);
    struct SCase {
        const char* attributes;
        Graphics::CColor disabled, focus, hover, pushed;
    };
    // In the third row focus is green, so pushed turns green too, while hover stays red because it
    // does not look at focus. In the last row the hover value lacks its "#" and counts as unset,
    // leaving focus and hover red; the pushed blue does not spread to them.
    const SCase cases[] = {
        {"", red, red, red, red},
        {R"(text_color_hover="#00FF00")", red, green, green, green},
        {R"(text_color_disabled="#0000FF" text_color_focus="#00FF00")", blue, green, red, green},
        {R"(text_color_pushed="#0000FF" text_color_hover="00FF00")", red, red, red, blue},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        ASSERT_TRUE(Load(std::string(R"(<PARAM id="gain" max="10"/><PARAM_TEXT_CONTROL param_id="gain" )") +
                         R"(text_color="#FF0000" )" + test.attributes + "/>"));
        auto* text = Last<DataModel::GUIWidgets::CGUIParamTextControl>();
        ASSERT_NE(text, nullptr);
        const DataModel::GUIWidgets::CTextControlGraphics& graphics = text->GetTextGraphics();
        // State indices run disabled, normal, focus, hover, pushed from 0 to 4, so entry 1 is
        // text_color itself and stays red in every row.
        EXPECT_EQ(graphics.GetStateColor(1), red);
        EXPECT_EQ(graphics.GetStateColor(0), test.disabled);
        EXPECT_EQ(graphics.GetStateColor(2), test.focus);
        EXPECT_EQ(graphics.GetStateColor(3), test.hover);
        EXPECT_EQ(graphics.GetStateColor(4), test.pushed);
        // The present state's colour is the drawer's.
        EXPECT_EQ(text->GetTextDrawer().GetColor(), red);
    }
}

// First come valid attributes, then ones that must be refused: a negative pixel_range gives 60,
// and "Horizontal" with a capital leaves the drag vertical.
TEST_F(UITextElementsTest, ParamTextControlBindsItsParamAndReadsItsDrag) {
    ASSERT_TRUE(Load(R"(<PARAM id="gain" max="10" default="2"/><PARAM_TEXT_CONTROL param_id="gain" pixel_range="200"
orientation="horizontal" width="70"/>)"));
    auto* text = Last<DataModel::GUIWidgets::CGUIParamTextControl>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->IsMouseSensitive());
    // One param_id feeds two bindings: the control that changes the param and the viewer that
    // shows its text through the read-only lookup.
    EXPECT_EQ(text->GetParamControl().GetParam(), Model().GetObjects()->FindParam("gain"));
    EXPECT_EQ(text->GetTextViewer().GetParam(), Model().GetObjects()->FindReadOnlyParam("gain"));
    EXPECT_EQ(text->GetMouseControl().GetPixelRange(), 200.0f);
    EXPECT_TRUE(text->GetMouseControl().IsHorizontal());
    EXPECT_EQ(LastCell()->GetFixedSize().width, 70);
    // A drag is a gesture of the whole skin.
    text->GetParamControl().BeginCapture();
    EXPECT_TRUE(data.IsCapturing());
    // Ends the capture begun above, so none is open when the next skin is loaded.
    text->GetParamControl().EndCapture();

    ASSERT_TRUE(Load(R"(<PARAM id="gain" max="10"/><PARAM_TEXT_CONTROL param_id="gain" pixel_range="-1"
orientation="Horizontal"/>)"));
    text = Last<DataModel::GUIWidgets::CGUIParamTextControl>();
    EXPECT_EQ(text->GetMouseControl().GetPixelRange(), 60.0f);
    EXPECT_FALSE(text->GetMouseControl().IsHorizontal());
}

} // namespace
