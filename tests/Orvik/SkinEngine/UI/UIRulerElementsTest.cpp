// Tests of the ruler and group-box elements of the skin UI reader: a ruler's margin, centring,
// height and cell, the curve scales' colour, margins and sizes, and which picture fills which part
// of an image group box.
#include "Orvik/DataModel/GUIWidgets/CurveXScale.h"
#include "Orvik/DataModel/GUIWidgets/CurveYScale.h"
#include "Orvik/DataModel/GUIWidgets/ImageGroupBox.h"
#include "Orvik/DataModel/GUIWidgets/Ruler.h"
#include "Orvik/SkinEngine/UI/UIWidgetElementFixture.h"

#include "Orvik/Graphics/ImageFileWriters.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using namespace Orvik;
using DataModel::GUIWidgets::CGUIRuler;
using DataModel::GUIWidgets::CImageGroupBoxGraphics;

// Loads small skins and checks the ruler, curve scale and group box widgets that come out of them.
// A test passes the skin's body to Load, fetches the resulting widget by type with Last, and reads
// the settings back from its graphics, its config or its layout cell. A test that loads a second
// skin fetches the widget again before looking at it, since the earlier pointer belongs to the
// earlier skin.
class UIRulerElementsTest : public testing::Test, public OrvikTest::CUIWidgetElementFixture {
protected:
    // The rulers refer to this parameter as gain.info and the curve scales to the curve c. It is a
    // plain character array, so the tests wrap it in std::string before joining it with a literal.
    static constexpr char kModel[] = R"(<PARAM id="gain" max="10"/><CURVE id="c" x_max="100"/>)";
};

// The margin of the ruler's own direction wins over the plain margin: v_margin when vertical,
// h_margin otherwise. Centring likewise looks at text_v_align or text_h_align.
TEST_F(UIRulerElementsTest, RulerMarginAndCentringFollowItsOrientation) {
    struct SCase {
        const char* attributes;
        int orientation, margin;
        bool centred;
    };
    // With margin 4 and v_margin 6 a vertical ruler gets 6, but h_margin 6 leaves it at 4. A value
    // that is not a number falls back to margin, so abc with margin 2 gives 2. Vertical with a
    // capital is not recognised: the ruler stays horizontal (0), ignores v_margin and ends with
    // margin 0.
    const SCase cases[] = {
        {R"(orientation="vertical" margin="4" v_margin="6")", 1, 6, false},
        {R"(orientation="vertical" margin="4" h_margin="6")", 1, 4, false},
        {R"(margin="4" h_margin="6" text_v_align="center")", 0, 6, false},
        {R"(margin="4" v_margin="x" text_h_align="center")", 0, 4, true},
        {R"(orientation="Vertical" v_margin="3" text_v_align="center")", 0, 0, false},
        {R"(orientation="vertical" v_margin="abc" margin="2" text_v_align="center")", 1, 2, true},
    };
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.attributes);
        ASSERT_TRUE(Load(std::string(kModel) + R"(<RULER param_info_id="gain.info" )" + test.attributes + "/>"));
        auto* ruler = Last<CGUIRuler>();
        ASSERT_NE(ruler, nullptr);
        EXPECT_EQ(ruler->GetRulerGraphics().GetOrientation(), test.orientation);
        EXPECT_EQ(ruler->GetRulerGraphics().GetMargin(), test.margin);
        EXPECT_EQ(ruler->GetRulerGraphics().IsCentered(), test.centred);
        // The 10 comes from the PARAM element's max, which shows that param_info_id found the
        // parameter.
        EXPECT_EQ(ruler->GetConfig().GetParamInfo().GetMax(), 10.0f);
    }
}

TEST_F(UIRulerElementsTest, RulerWithoutHeightIsAsHighAsItsLabels) {
    ASSERT_TRUE(Load(std::string(kModel) + R"(<RULER param_info_id="gain.info" font_size="20"/>)"));
    auto* ruler = Last<CGUIRuler>();
    ASSERT_NE(ruler, nullptr);
    // No height is given, so this is what the ruler worked out from its font. It is compared with
    // a lower bound because the exact height depends on the font in use.
    const int labelHeight = ruler->GetRulerGraphics().GetSize().height;
    EXPECT_GT(labelHeight, 15);
    EXPECT_TRUE(LastCell()->IsAutoWidth());
    // The computed height is fixed in the cell as well, while the width, given nowhere, stays
    // automatic.
    EXPECT_FALSE(LastCell()->IsAutoHeight());
    EXPECT_FALSE(ruler->IsMouseSensitive());

    ASSERT_TRUE(Load(std::string(kModel) + R"(<RULER param_info_id="gain.info" width="300" height="40"
positions_count="11" text_color="#FF0000" color="#0000FF"/>)"));
    ruler = Last<CGUIRuler>();
    EXPECT_EQ(ruler->GetRulerGraphics().GetSize(), Core::C2DSize(300, 40));
    EXPECT_FALSE(LastCell()->IsAutoWidth());
    EXPECT_EQ(ruler->GetConfig().GetPositionsCount(), 11);
    // Where both colours are given, color (blue) wins over text_color (red).
    EXPECT_EQ(ruler->GetRulerGraphics().GetTextDrawer().GetColor(), Graphics::CColor(0, 0, 255));
}

// Both scales get the same two margins and text_h_align, so the differing results show which axis
// each one follows: the X scale takes 5 and is centred, the Y scale takes 9 and is not.
TEST_F(UIRulerElementsTest, CurveScalesTakeTheTextColourTheirAxisMarginAndSize) {
    ASSERT_TRUE(Load(std::string(kModel) + R"(<ROW text_color="#FF0000"><CURVE_XSCALE curve_id="c" h_margin="5"
v_margin="9" text_h_align="center" width="200"/></ROW>)"));
    auto* x = Last<DataModel::GUIWidgets::CGUIXCurveRuler>();
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->GetRulerGraphics().GetTextDrawer().GetColor(), Graphics::CColor(255, 0, 0));
    EXPECT_EQ(x->GetRulerGraphics().GetMargin(), 5);
    EXPECT_TRUE(x->GetRulerGraphics().IsCentered());
    EXPECT_EQ(x->GetRulerGraphics().GetSize(), Core::C2DSize(200, 0));
    // The scale sits inside a ROW, so its cell is reached in two steps: the root's insert position
    // is the row, and the row's is the scale's cell.
    const auto* row = dynamic_cast<Layout::IGroupLayoutCell*>(rootCell.GetInsertPosition());
    ASSERT_NE(row, nullptr);
    const auto* cell = dynamic_cast<GUI::CLightWidgetLayoutCell*>(row->GetInsertPosition());
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->IsAutoWidth());
    EXPECT_TRUE(cell->IsAutoHeight());
    EXPECT_EQ(x->GetCurveViewer().GetCurve(), Model().GetObjects()->FindReadOnlyCurve("c"));

    ASSERT_TRUE(Load(std::string(kModel) + R"(<CURVE_YSCALE curve_id="c" h_margin="5" v_margin="9"
text_h_align="center" height="80" y_zoom="2"/>)"));
    auto* y = Last<DataModel::GUIWidgets::CGUIYCurveRuler>();
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->GetRulerGraphics().GetMargin(), 9);
    EXPECT_FALSE(y->GetRulerGraphics().IsCentered());
    EXPECT_EQ(y->GetRulerGraphics().GetSize(), Core::C2DSize(0, 80));
    EXPECT_EQ(y->GetCurveViewer().GetYConfig().GetZoom(), 2.0f);
}

// The suffixes must stand in the order of the part numbers, since the loops use one index for
// both.
TEST_F(UIRulerElementsTest, GroupBoxPicturesFillTheirPartsAndOnlyAFullSizeSizesTheGraphics) {
    // Each picture is as wide as its part's number plus one, so the part shows which one it got.
    const char* suffixes[] = {"top_left", "top_right", "bottom_left", "bottom_right", "top",
                              "left",     "right",     "bottom",      "center"};
    std::string attributes;
    for (int part = 0; part < CImageGroupBoxGraphics::kPartCount; ++part) {
        const std::string file = std::string("box_") + suffixes[part] + ".png";
        // RGBA takes 4 bytes a pixel and each picture is 2 pixels high, so part 2, 3 pixels wide,
        // needs 8 * 3 = 24 bytes.
        ASSERT_TRUE(ImageFilesTest::WriteRgbaPng(
            folder.File(file), part + 1, 2, std::vector<std::uint8_t>(static_cast<std::size_t>(8 * (part + 1)), 200)));
        attributes += std::string(" image_") + suffixes[part] + "=\"" + file + "\"";
    }
    ASSERT_TRUE(Load("<IMAGE_GROUP_BOX width=\"100\"" + attributes + "/>"));
    auto* box = Last<DataModel::GUIWidgets::CGUIImageGroupBox>();
    ASSERT_NE(box, nullptr);
    for (int part = 0; part < CImageGroupBoxGraphics::kPartCount; ++part)
        EXPECT_EQ(box->GetGroupBoxGraphics().GetPart(part).GetImageSize(), Core::C2DSize(part + 1, 2)) << part;
    // With only a width the graphics keep no size of their own; the width still reaches the cell,
    // whose height stays automatic.
    EXPECT_EQ(box->GetGroupBoxGraphics().GetSize(), Core::C2DSize(0, 0));
    EXPECT_TRUE(LastCell()->IsAutoHeight());
    EXPECT_FALSE(LastCell()->IsAutoWidth());

    // Both dimensions together do size the graphics. The missing picture does not fail the load;
    // its part is left at 0 by 0.
    ASSERT_TRUE(Load(R"(<IMAGE_GROUP_BOX width="100" height="50" image_center="missing.png"/>)"));
    box = Last<DataModel::GUIWidgets::CGUIImageGroupBox>();
    EXPECT_EQ(box->GetGroupBoxGraphics().GetSize(), Core::C2DSize(100, 50));
    EXPECT_EQ(box->GetGroupBoxGraphics().GetPart(CImageGroupBoxGraphics::kCenter).GetImageSize(), Core::C2DSize(0, 0));
}

} // namespace
