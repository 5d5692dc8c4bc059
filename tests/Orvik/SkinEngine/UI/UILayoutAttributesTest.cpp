// Tests of the layout attribute readers of the skin UI reader: what each attribute does to the
// placement options and group cells, the pixel limits, and the layout params a skin refers to.
#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/Layout/LayoutOptions.h"
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"
#include "Orvik/SkinEngine/UIAttributeValues.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Orvik;

struct SCounter : Core::ICommand {
    void Execute() override { ++count; }
    int count = 0;
};

class UILayoutAttributesTest : public testing::Test, public OrvikTest::CUIReaderFixture {
protected:
    // The params of the element with id "e", referred to as the skin would (".max" of h_align).
    bool ParseExposed(const std::string& body) {
        PreParseSkin(R"(<PARAM_TEXT param_id="e.h_align.max"/><PARAM_TEXT param_id="e.v_align"/>
<PARAM_TEXT param_id="e.flex"/><PARAM_TEXT param_id="e.h_margin"/><PARAM_TEXT param_id="e.v_margin"/>
<PARAM_TEXT param_id="e.internal_h_align"/><PARAM_TEXT param_id="e.internal_v_align"/>
<PARAM_TEXT param_id="e.display"/><PARAM_TEXT param_id="e.layout_type"/><PARAM_TEXT param_id="e.spacing"/>)");
        return ParseSkin(body);
    }
    SkinEngine::IParam* Param(const char* id) { return Model().GetObjects()->FindParam(id); }
    Layout::CGroupLayoutCell* LastCell(Layout::IGroupLayoutCell& group) {
        return dynamic_cast<Layout::CGroupLayoutCell*>(group.GetInsertPosition());
    }
};

struct SOptionsCase {
    std::vector<std::pair<const char*, const char*>> attributes;
    int hAlign, vAlign, hPosition;
    bool hPositionSet;
    float width, height, flex;
};

TEST(UILayoutAttributesReaderTest, PlacementAttributesApplyOnlyExactValues) {
    const std::vector<SOptionsCase> cases = {
        {{}, 1, 1, 0, false, -1.0f, -1.0f, 0.0f},
        {{{"h_align", "left"}, {"v_align", "bottom"}}, 0, 2, 0, false, -1.0f, -1.0f, 0.0f},
        {{{"h_align", "right"}, {"v_align", "top"}}, 2, 0, 0, false, -1.0f, -1.0f, 0.0f},
        {{{"h_align", "center"}, {"v_align", "Top"}}, 1, 1, 0, false, -1.0f, -1.0f, 0.0f},
        {{{"h_align", "Left"}}, 1, 1, 0, false, -1.0f, -1.0f, 0.0f},
        {{{"h_position", "abc"}}, 1, 1, 0, true, -1.0f, -1.0f, 0.0f},
        {{{"h_position", "12"}}, 1, 1, 12, true, -1.0f, -1.0f, 0.0f},
        {{{"h_position", "-99999999999"}}, 1, 1, -SkinEngine::kMaxLayoutPixels, true, -1.0f, -1.0f, 0.0f},
        {{{"width", "50%"}, {"height", "150%"}}, 1, 1, 0, false, 0.5f, 1.5f, 0.0f},
        {{{"width", "120"}, {"height", "%"}}, 1, 1, 0, false, -1.0f, -1.0f, 0.0f},
        {{{"width", ""}, {"height", "x%"}}, 1, 1, 0, false, -1.0f, -1.0f, 0.0f},
        {{{"flex", "2.5"}}, 1, 1, 0, false, -1.0f, -1.0f, 2.5f},
        {{{"flex", "much"}}, 1, 1, 0, false, -1.0f, -1.0f, 0.0f},
        {{{"flex", "1e999"}}, 1, 1, 0, false, -1.0f, -1.0f, 0.0f},
        {{{"flex", "nan"}}, 1, 1, 0, false, -1.0f, -1.0f, 0.0f},
    };
    OrvikTest::CUIReaderFixture fixture;
    for (const SOptionsCase& test : cases) {
        Containers::CNamedAttributes attributes;
        for (const auto& [name, value] : test.attributes)
            attributes.SetAttribute(name, value);
        Layout::CLayoutOptions options;
        options.SetFlex(7.0f); // flex is always set
        ASSERT_TRUE(fixture.reader->ReadLayoutAttributes(&options, attributes));
        const std::string label = test.attributes.empty() ? "none" : test.attributes[0].first;
        EXPECT_EQ(options.GetHorizontalAlignment(), test.hAlign) << label;
        EXPECT_EQ(options.GetVerticalAlignment(), test.vAlign) << label;
        EXPECT_EQ(options.IsHorizontalPositionSet(), test.hPositionSet) << label;
        EXPECT_EQ(options.GetHorizontalPosition(), test.hPosition) << label;
        EXPECT_FLOAT_EQ(options.GetWidth(), test.width) << label;
        EXPECT_FLOAT_EQ(options.GetHeight(), test.height) << label;
        EXPECT_FLOAT_EQ(options.GetFlex(), test.flex) << label;
    }
    EXPECT_TRUE(fixture.reader->ReadLayoutAttributes(nullptr, Containers::CNamedAttributes()));
}

TEST(UILayoutAttributesReaderTest, MarginAttributesAlwaysSetAlignmentAndDisplay) {
    struct SCase {
        std::vector<std::pair<const char*, const char*>> attributes;
        int hAlign, vAlign;
        bool visible;
    };
    const std::vector<SCase> cases = {
        {{}, 1, 1, true},
        {{{"internal_h_align", "left"}, {"internal_v_align", "bottom"}}, 0, 2, true},
        {{{"internal_h_align", "right"}, {"internal_v_align", "top"}, {"display", "false"}}, 2, 0, false},
        {{{"internal_h_align", "Right"}, {"display", "False"}}, 1, 1, true},
    };
    OrvikTest::CUIReaderFixture fixture;
    for (const SCase& test : cases) {
        Containers::CNamedAttributes attributes;
        for (const auto& [name, value] : test.attributes)
            attributes.SetAttribute(name, value);
        Layout::CGroupLayoutCell cell(0, 0, 0, 0, 0, Layout::kVertical);
        cell.SetAlignment(Core::Align::kRight, Core::Align::kBottom);
        cell.SetVisible(!test.visible);
        ASSERT_TRUE(fixture.reader->ReadMarginAttributes(cell, attributes));
        EXPECT_EQ(cell.GetHorizontalAlignment(), test.hAlign);
        EXPECT_EQ(cell.GetVerticalAlignment(), test.vAlign);
        EXPECT_EQ(cell.IsVisible(), test.visible);
    }
}

TEST(UILayoutAttributesReaderTest, PixelQuantitiesAreLimited) {
    struct SCase {
        const char* value;
        int pixels;
        int size;
    };
    const SCase cases[] = {
        {"2000000000", 8192, 8192},
        {"-99999999999", -8192, 0},
        {"-1", -1, -1},
        {"-5", -5, 0},
        {"120", 120, 120},
        {"abc", 3, 3},
    };
    for (const SCase& test : cases) {
        Containers::CNamedAttributes attributes;
        attributes.SetAttribute("v", test.value);
        EXPECT_EQ(SkinEngine::GetPixelAttribute(attributes, "v", 3), test.pixels) << test.value;
        EXPECT_EQ(SkinEngine::GetSizeAttribute(attributes, "v", 3), test.size) << test.value;
    }
}

TEST_F(UILayoutAttributesTest, ExposedParamsDescribeTheirProperty) {
    ASSERT_TRUE(ParseExposed(R"(<ROW id="e" margin="4" spacing="6" flex="3" display="false" min_h_margin="x"
        max_h_margin="50" min_spacing="-7"/>)"));
    struct SCase {
        const char* id;
        const char* name;
        int type;
        float min, max, value;
        const char* text; // of the value
    };
    const SCase cases[] = {
        {"e.v_align", "V Align", 1, 0, 2, 1, "center"},
        {"e.flex", "Flex", 2, 0, 100, 3, "3"},
        {"e.h_margin", "H Margin", 1, -100, 50, 4, "4"},
        {"e.v_margin", "V Margin", 1, -100, 100, 4, "4"},
        {"e.internal_h_align", "Internal H-Align", 1, 0, 2, 1, "center"},
        {"e.internal_v_align", "Internal V-Align", 1, 0, 2, 1, "center"},
        {"e.display", "Display", 0, 0, 1, 0, "false"},
        {"e.layout_type", "Layout", 1, 0, 2, 0, "horizontal"},
        {"e.spacing", "Spacing", 1, -7, 100, 6, "6"},
    };
    for (const SCase& test : cases) {
        SkinEngine::IParam* param = Param(test.id);
        ASSERT_NE(param, nullptr) << test.id;
        const DataModel::Objects::IConstParamInfo& info = param->GetInfo();
        EXPECT_STREQ(info.GetName(), test.name) << test.id;
        EXPECT_EQ(info.GetType(), test.type) << test.id;
        EXPECT_FLOAT_EQ(info.GetMin(), test.min) << test.id;
        EXPECT_FLOAT_EQ(info.GetMax(), test.max) << test.id;
        EXPECT_FLOAT_EQ(info.GetDefault(), test.value) << test.id;
        EXPECT_FLOAT_EQ(param->GetValue(), test.value) << test.id;
        char* text = nullptr;
        info.GetValueToText().ValueToText(test.value, &text);
        EXPECT_STREQ(text, test.text) << test.id;
        delete[] text;
    }
    // Only ".max" of h_align was named: the param is published with that flag alone.
    SkinEngine::IConstParam* max = Model().GetObjects()->FindReadOnlyParam("e.h_align.max");
    ASSERT_NE(max, nullptr);
    EXPECT_FLOAT_EQ(max->GetValue(), 2.0f);
}

TEST_F(UILayoutAttributesTest, WritesReachTheLiveCellTruncatedAndUnclamped) {
    ASSERT_TRUE(ParseExposed(R"(<COLUMN id="e" margin="4"/>)"));
    Layout::CGroupLayoutCell* cell = LastCell(rootCell);
    ASSERT_NE(cell, nullptr);
    SkinEngine::IParam* layoutType = Param("e.layout_type");
    SkinEngine::IParam* margin = Param("e.h_margin");
    SkinEngine::IParam* internal = Param("e.internal_h_align");
    ASSERT_TRUE(layoutType != nullptr && margin != nullptr && internal != nullptr);
    SCounter changes;
    margin->GetValueChangedEvent().AddListener(&changes);
    margin->SetValue(2.7f);
    EXPECT_EQ(cell->GetHorizontalMargin(), 2);
    EXPECT_EQ(changes.count, 1);
    // A change made by other code is not announced: the cell has no change event.
    cell->SetHorizontalMargin(9);
    EXPECT_EQ(changes.count, 1);
    EXPECT_FLOAT_EQ(margin->GetValue(), 9.0f);
    margin->GetValueChangedEvent().RemoveListener(&changes);

    // Values outside the enumeration reach the setters as ints; the layout copes with them.
    const std::pair<float, int> values[] = {{7.0f, 7}, {-1.0f, -1}, {2147483648.0f, INT_MAX}};
    for (const auto& [value, expected] : values) {
        layoutType->SetValue(value);
        internal->SetValue(value);
        EXPECT_EQ(cell->GetLayoutType(), expected);
        EXPECT_EQ(cell->GetHorizontalAlignment(), expected);
        rootCell.SetLayoutEnabled(true);
        rootCell.SetLayoutEnabled(false);
    }
}

TEST_F(UILayoutAttributesTest, ElementsWithoutIdPublishNothing) {
    ASSERT_TRUE(ParseExposed(R"(<ROW/><COLUMN id=""/><CELL id="other"/>)"));
    EXPECT_EQ(Model().GetObjects()->GetObject("e.h_align"), nullptr);
    EXPECT_EQ(Model().GetObjects()->GetObject("other.h_align"), nullptr);
}

} // namespace
