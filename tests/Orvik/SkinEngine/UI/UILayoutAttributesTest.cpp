// Tests of the layout attribute readers of the skin UI reader: what each attribute does to the
// placement options and group cells, the pixel limits, the layout params a skin refers to, and the
// layout cells of widgets.
#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/GUI/GUITestLightWidget.h"
#include "Orvik/GUI/WidgetLayoutCells.h"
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

// Follows attribute text from a skin element to the values the layout works with and, where an id
// is referenced, on to the params that read and write them. The table-driven reader tests call the
// reader directly on attribute lists built by hand. The fixture tests first pre-parse the param
// references and then parse a body, because the references decide which params get published. They
// then compare each param with the live cell or options behind it. The widget cell tests add
// elements of their own to the parser, whose handlers record the cells built in document order.
struct SCounter : Core::ICommand {
    void Execute() override { ++count; }
    int count = 0;
};

class UILayoutAttributesTest : public testing::Test, public OrvikTest::CUIReaderFixture {
protected:
    // The params of the element with id "e", referred to as the skin would (".max" of h_align).
    bool ParseExposed(const std::string& body) {
        // The references must be read before the body: a property that nothing refers to gets no
        // param. Only the ".max" of h_align is named here, so tests that need the h_align param
        // itself pre-parse their own references.
        PreParseSkin(R"(<PARAM_TEXT param_id="e.h_align.max"/><PARAM_TEXT param_id="e.v_align"/>
<PARAM_TEXT param_id="e.flex"/><PARAM_TEXT param_id="e.h_margin"/><PARAM_TEXT param_id="e.v_margin"/>
<PARAM_TEXT param_id="e.internal_h_align"/><PARAM_TEXT param_id="e.internal_v_align"/>
<PARAM_TEXT param_id="e.display"/><PARAM_TEXT param_id="e.layout_type"/><PARAM_TEXT param_id="e.spacing"/>)");
        return ParseSkin(body);
    }
    // Gives null for an id that was not published, so callers check the result before using it.
    SkinEngine::IParam* Param(const char* id) { return Model().GetObjects()->FindParam(id); }
    // Relies on the insertion point standing at the cell added last. The result is null if the
    // group is empty or its last cell is of another type.
    Layout::CGroupLayoutCell* LastCell(Layout::IGroupLayoutCell& group) {
        return dynamic_cast<Layout::CGroupLayoutCell*>(group.GetInsertPosition());
    }
};

// One attribute list and the options expected from it. Horizontal alignment counts 0 left, 1
// center, 2 right; vertical alignment counts 0 top, 1 center, 2 bottom.
struct SOptionsCase {
    std::vector<std::pair<const char*, const char*>> attributes;
    int hAlign, vAlign, hPosition;
    // Kept apart from the position because 0 is a valid position: "abc" reads as 0 and still
    // counts as set, while a missing attribute leaves it unset.
    bool hPositionSet;
    // Width and height are fractions of one, so "50%" gives 0.5 and "150%" gives 1.5. They stay at
    // -1 if the text has no percent sign or no number before it, as with "120" or "%".
    float width, height, flex;
};

TEST(UILayoutAttributesReaderTest, PlacementAttributesApplyOnlyExactValues) {
    // Words match by exact case, so "Top" and "Left" fall back to center. Flex falls back to 0 for
    // text, for "nan" and for "1e999", which is too large for a float.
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
    // Plain TESTs have no fixture of their own, so one is made here and its reader serves all the
    // cases.
    OrvikTest::CUIReaderFixture fixture;
    for (const SOptionsCase& test : cases) {
        Containers::CNamedAttributes attributes;
        for (const auto& [name, value] : test.attributes)
            attributes.SetAttribute(name, value);
        // Fresh options for each case, so that a value set by one row cannot pass for the result
        // of the next.
        Layout::CLayoutOptions options;
        // No row expects 7, so a reader that skipped a missing flex would fail even the empty
        // case.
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
    // Null options are accepted and count as success, not as a read error.
    EXPECT_TRUE(fixture.reader->ReadLayoutAttributes(nullptr, Containers::CNamedAttributes()));
}

TEST(UILayoutAttributesReaderTest, MarginAttributesAlwaysSetAlignmentAndDisplay) {
    struct SCase {
        std::vector<std::pair<const char*, const char*>> attributes;
        int hAlign, vAlign;
        bool visible;
    };
    // Without an attribute the result is center, center and visible. "False" does not match
    // "false", so that cell stays visible.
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
        // Starts from values the empty case does not expect: the row passes only if the reader
        // writes center over right and bottom even when both attributes are missing.
        cell.SetAlignment(Core::Align::kRight, Core::Align::kBottom);
        // Starts from the opposite of the expected value, so each row shows that visibility was
        // written and not just left alone.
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
    // Both readers limit to 8192 pixels and take the default, 3 here, for text that is no number.
    // They differ below zero: a pixel quantity keeps its sign down to -8192, while a size keeps
    // only -1 and turns other negatives into 0, so "-5" gives -5 and 0.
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
    // The single margin of 4 fills both margins. Of the limits, max_h_margin replaces the usual
    // 100 with 50, min_spacing replaces -100 with -7, and the unreadable min_h_margin leaves -100
    // in place.
    ASSERT_TRUE(ParseExposed(R"(<ROW id="e" margin="4" spacing="6" flex="3" display="false" min_h_margin="x"
        max_h_margin="50" min_spacing="-7"/>)"));
    struct SCase {
        const char* id;
        const char* name;
        // In the table 0 goes with the on/off property, 1 with whole numbers and enumerations, and
        // 2 with the float flex.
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
        // The default is the value the element was read with, so it equals the current value as
        // long as nothing has been written.
        EXPECT_FLOAT_EQ(info.GetDefault(), test.value) << test.id;
        EXPECT_FLOAT_EQ(param->GetValue(), test.value) << test.id;
        // ValueToText hands over a text that the caller must free with delete[], hence the release
        // after the comparison.
        char* text = nullptr;
        info.GetValueToText().ValueToText(test.value, &text);
        EXPECT_STREQ(text, test.text) << test.id;
        delete[] text;
    }
    // Only ".max" of h_align was named: the param is published with that flag alone.
    SkinEngine::IConstParam* max = Model().GetObjects()->FindReadOnlyParam("e.h_align.max");
    ASSERT_NE(max, nullptr);
    // The largest h_align is 2, the number for right.
    EXPECT_FLOAT_EQ(max->GetValue(), 2.0f);
}

TEST_F(UILayoutAttributesTest, WritesReachTheLiveCellTruncatedAndUnclamped) {
    ASSERT_TRUE(ParseExposed(R"(<COLUMN id="e" margin="4"/>)"));
    // Taken after the parse, which builds the cell. The params below must act on this very object.
    Layout::CGroupLayoutCell* cell = LastCell(rootCell);
    ASSERT_NE(cell, nullptr);
    SkinEngine::IParam* layoutType = Param("e.layout_type");
    SkinEngine::IParam* margin = Param("e.h_margin");
    SkinEngine::IParam* internal = Param("e.internal_h_align");
    ASSERT_TRUE(layoutType != nullptr && margin != nullptr && internal != nullptr);
    SCounter changes;
    margin->GetValueChangedEvent().AddListener(&changes);
    // The float is cut, not rounded: 2.7 becomes 2. The write also notifies the listener exactly
    // once.
    margin->SetValue(2.7f);
    EXPECT_EQ(cell->GetHorizontalMargin(), 2);
    EXPECT_EQ(changes.count, 1);
    // A change made by other code is not announced: the cell has no change event.
    cell->SetHorizontalMargin(9);
    EXPECT_EQ(changes.count, 1);
    // The param reads the margin from the cell at each call, so it shows the 9 although no event
    // was raised.
    EXPECT_FLOAT_EQ(margin->GetValue(), 9.0f);
    // The counter is a local of this test, while the param belongs to the fixture's model and
    // outlives it. The listener must go before the counter does.
    margin->GetValueChangedEvent().RemoveListener(&changes);

    // Values outside the enumeration reach the setters as ints; the layout copes with them.
    const std::pair<float, int> values[] = {{7.0f, 7}, {-1.0f, -1}, {2147483648.0f, INT_MAX}};
    // 2147483648 is one more than an int can hold and ends as INT_MAX. The other two values pass
    // through unchanged, although the enumeration ends at 2.
    for (const auto& [value, expected] : values) {
        layoutType->SetValue(value);
        internal->SetValue(value);
        EXPECT_EQ(cell->GetLayoutType(), expected);
        EXPECT_EQ(cell->GetHorizontalAlignment(), expected);
        // Enabling the layout makes it run with the odd value. No result is checked, as the pass
        // only has to get through. Disabling it lets the next value trigger a run again.
        rootCell.SetLayoutEnabled(true);
        rootCell.SetLayoutEnabled(false);
    }
}

TEST_F(UILayoutAttributesTest, PlacementWritesReachTheLiveOptionsTruncatedAndUnclamped) {
    // Names h_align as a whole, which ParseExposed does not, so that the param can be written.
    PreParseSkin(R"(<PARAM_TEXT param_id="e.h_align"/><PARAM_TEXT param_id="e.flex"/>)");
    ASSERT_TRUE(ParseSkin(R"(<ROW id="e" width="40" height="10" flex="1"/>)"));
    SkinEngine::IParam* hAlign = Param("e.h_align");
    SkinEngine::IParam* flex = Param("e.flex");
    ASSERT_TRUE(hAlign != nullptr && flex != nullptr);
    EXPECT_STREQ(hAlign->GetInfo().GetName(), "H Align");
    // The root is larger than the 40 x 10 row, so the alignment has free space to work with.
    rootCell.SetFixedSize(Core::C2DSize(200, 100));
    // Values outside the enumeration reach the options as ints, and the layout places them.
    const std::pair<float, int> values[] = {{2.7f, 2}, {7.0f, 7}, {-1.0f, -1}, {-0.5f, 0}, {2147483648.0f, INT_MAX}};
    for (const auto& [value, expected] : values) {
        hAlign->SetValue(value);
        // Reading back gives the stored int: 2.7 returns as 2, and -0.5 returns as 0 because the
        // cut goes toward zero. INT_MAX converted to float is 2147483648 again.
        EXPECT_FLOAT_EQ(hAlign->GetValue(), static_cast<float>(expected)) << value;
        rootCell.SetLayoutEnabled(true);
        rootCell.SetLayoutEnabled(false);
    }
    // A float property keeps what is written.
    flex->SetValue(2.5f);
    EXPECT_FLOAT_EQ(flex->GetValue(), 2.5f);
}

TEST_F(UILayoutAttributesTest, ElementsWithoutIdPublishNothing) {
    // Three ways to miss: no id, an empty id, and an id that no reference names. The parse
    // succeeds in all three.
    ASSERT_TRUE(ParseExposed(R"(<ROW/><COLUMN id=""/><CELL id="other"/>)"));
    EXPECT_EQ(Model().GetObjects()->GetObject("e.h_align"), nullptr);
    EXPECT_EQ(Model().GetObjects()->GetObject("other.h_align"), nullptr);
}

} // namespace

namespace {

// The widgets of the builder tests, a base before the reader's fixture: the skin's model lets go of
// their cells' params before they go.
struct SBuilderWidgets {
    // Its 5 x 6 pixels differ from the 30 x 20 the handler passes, so a cell's fixed size tells
    // which of the two was used.
    GUITest::CTestLightWidget light{Core::C2DSize(5, 6)};
    GUITest::CRecordingWidget native;
    // Cells in the order of their elements, with null for a refused one. The pointers do not own:
    // the parent cell or the skin data does.
    std::vector<Layout::CGroupLayoutCell*> cells;
};

// The test elements LIGHT and NATIVE build the cell of a light or native widget; "test_flags"
// holds 'w' for an automatic width, 'h' for an automatic height and 'f' to use the fixed size
// 30 x 20; ORPHAN builds a light widget's cell while no parent cell is open. Their close pops.
class UIWidgetCellBuilderTest : public testing::Test, protected SBuilderWidgets, public OrvikTest::CUIReaderFixture {
protected:
    // The references come first, as the parse publishes only what they name. All three elements
    // share one pair of handlers, so the handlers must be in place before the body is parsed.
    bool Read(const std::string& references, const std::string& body) {
        PreParseSkin(references);
        for (const char* element : {"LIGHT", "NATIVE", "ORPHAN"}) {
            parser.RegisterBeginElementHandler(element, this, &UIWidgetCellBuilderTest::OnWidget);
            parser.RegisterEndElementHandler(element, this, &UIWidgetCellBuilderTest::OnWidgetEnd);
        }
        return ParseSkin(body);
    }
    SkinEngine::IParam* Param(const char* id) { return Model().GetObjects()->FindParam(id); }

private:
    bool OnWidget(const Containers::IConstNamedAttributes& attributes) {
        // A missing attribute means both sizes are automatic, while an empty one means neither is.
        // The two must therefore be told apart by null.
        const std::string flags =
            attributes.GetAttribute("test_flags") != nullptr ? attributes.GetAttribute("test_flags") : "wh";
        const bool autoWidth = flags.find('w') != std::string::npos;
        const bool autoHeight = flags.find('h') != std::string::npos;
        const bool fixed = flags.find('f') != std::string::npos;
        const Core::C2DSize size(30, 20);
        const std::string element = parser.GetCurrentElementName();
        // Remembered so that ORPHAN can take the parent away for the build alone.
        Layout::IGroupLayoutCell* parent = reader->GetWritableRootState().parentCell;
        if (element == "ORPHAN")
            reader->GetWritableRootState().parentCell = nullptr;
        // ORPHAN takes the light branch too, and differs only by the parent removed above.
        Layout::CGroupLayoutCell* cell =
            element == "NATIVE"
                ? reader->CreateWidgetLayoutCell(&native, attributes, size, autoWidth, autoHeight, fixed)
                : reader->CreateLightWidgetLayoutCell(&light, attributes, size, autoWidth, autoHeight, fixed);
        // Puts back the parent that ORPHAN removed. For the other elements it writes the same
        // value again.
        reader->GetWritableRootState().parentCell = parent;
        // Recorded before the result is returned, so a refused cell still takes its place in the
        // list as null. Returning false then makes the parse fail.
        cells.push_back(cell);
        return cell != nullptr;
    }
    bool OnWidgetEnd() {
        // Runs for a refused cell as well. Each build leaves one state to pop, and skipping it
        // would leave the wrong parent open for the elements that follow.
        reader->PopState();
        return true;
    }
};

TEST_F(UIWidgetCellBuilderTest, CellsTakeTheirTypeMarginsAndSizeFromTheElement) {
    struct SCase {
        const char* attributes;
        int layoutType, hMargin, vMargin, spacing;
        bool autoWidth, autoHeight;
        Core::C2DSize fixedSize;
    };
    // An automatic width keeps the widget's own size: "whf" gives 5 x 6, while "hf" and "f" give
    // 30 x 20. Column, 1, is the layout for missing or unknown words such as "Row". A v_margin of
    // 10 beats the general margin of 4, and a spacing of 99999 is limited to 8192.
    const SCase cases[] = {
        {R"(layout_type="row" margin="4" v_margin="10" spacing="3")", 0, 4, 10, 3, true, true, {5, 6}},
        {R"(layout_type="layer_stack" h_margin="2")", 2, 2, 0, 0, true, true, {5, 6}},
        {R"(layout_type="column" margin="x")", 1, 0, 0, 0, true, true, {5, 6}},
        {R"(layout_type="stack" spacing="99999")", 1, 0, 0, 8192, true, true, {5, 6}},
        {R"(layout_type="Row")", 1, 0, 0, 0, true, true, {5, 6}},
        {R"(test_flags="hf")", 1, 0, 0, 0, false, true, {30, 20}},
        {R"(test_flags="whf")", 1, 0, 0, 0, true, true, {5, 6}},
        {R"(test_flags="")", 1, 0, 0, 0, false, false, {5, 6}},
        {R"(test_flags="f")", 1, 0, 0, 0, false, false, {30, 20}},
    };
    // All the cases go into one skin as siblings, so the cell at index i belongs to case i.
    std::string body;
    for (const SCase& test : cases)
        body += std::string("<LIGHT ") + test.attributes + "/>";
    ASSERT_TRUE(Read("", body));
    // The loop below indexes both lists together, so a missing cell has to stop the test here.
    ASSERT_EQ(cells.size(), std::size(cases));
    for (std::size_t i = 0; i < cells.size(); ++i) {
        SCOPED_TRACE(cases[i].attributes);
        const Layout::CGroupLayoutCell& cell = *cells[i];
        EXPECT_NE(dynamic_cast<const GUI::CLightWidgetLayoutCell*>(&cell), nullptr);
        EXPECT_EQ(cell.GetLayoutType(), cases[i].layoutType);
        EXPECT_EQ(cell.GetHorizontalMargin(), cases[i].hMargin);
        EXPECT_EQ(cell.GetVerticalMargin(), cases[i].vMargin);
        EXPECT_EQ(cell.GetSpacing(), cases[i].spacing);
        EXPECT_EQ(cell.IsAutoWidth(), cases[i].autoWidth);
        EXPECT_EQ(cell.IsAutoHeight(), cases[i].autoHeight);
        EXPECT_EQ(cell.GetFixedSize(), cases[i].fixedSize);
        EXPECT_TRUE(cell.HasParent());
    }
    // The root's insertion point has moved on to the newest cell, so the cells were added in
    // document order.
    EXPECT_EQ(rootCell.GetInsertPosition(), cells.back());
}

TEST_F(UIWidgetCellBuilderTest, CellsArePlacedAndTheirGroupAttributesRead) {
    // One param comes from the placement options and one from the group cell, so both kinds are
    // covered for a widget.
    ASSERT_TRUE(Read(R"(<PARAM_TEXT param_id="w.h_align"/><PARAM_TEXT param_id="w.spacing"/>)",
                     R"(<NATIVE id="w" h_align="right" internal_v_align="top" display="false" spacing="7"/>)"));
    ASSERT_EQ(cells.size(), 1u);
    EXPECT_NE(dynamic_cast<GUI::CWidgetLayoutCell*>(cells[0]), nullptr);
    EXPECT_TRUE(cells[0]->HasParent());
    EXPECT_FALSE(cells[0]->IsVisible());
    EXPECT_EQ(cells[0]->GetVerticalAlignment(), Core::Align::kTop);
    // The placement options read are the live ones of the parent's entry.
    SkinEngine::IParam* hAlign = Param("w.h_align");
    ASSERT_NE(hAlign, nullptr);
    EXPECT_FLOAT_EQ(hAlign->GetValue(), 2.0f);
    EXPECT_NE(Param("w.spacing"), nullptr);
}

TEST_F(UIWidgetCellBuilderTest, VisibleParamIsNamedByTheWholeIdAndDrivesTheWidget) {
    // The third element has no id: it gets a cell but no param, and the parse still succeeds.
    ASSERT_TRUE(Read(R"(<PARAM_TEXT param_id="w.visible"/><PARAM_TEXT param_id="n.visible"/>)",
                     R"(<LIGHT id="w"/><NATIVE id="n"/><LIGHT/>)"));
    SkinEngine::IParam* visible = Param("w.visible");
    ASSERT_NE(visible, nullptr);
    const DataModel::Objects::IConstParamInfo& info = visible->GetInfo();
    // The layout properties carry a readable name such as "H Align", but here the name is the full
    // id.
    EXPECT_STREQ(info.GetName(), "w.visible");
    EXPECT_EQ(info.GetType(), 0);
    EXPECT_FLOAT_EQ(info.GetMin(), 0.0f);
    EXPECT_FLOAT_EQ(info.GetMax(), 1.0f);
    EXPECT_FLOAT_EQ(info.GetDefault(), 1.0f);
    char* text = nullptr;
    // Converts 0 although the current value is 1, since the text depends only on the argument.
    info.GetValueToText().ValueToText(0.0f, &text);
    EXPECT_STREQ(text, "Hide");
    delete[] text;

    auto* cell = dynamic_cast<GUI::CLightWidgetLayoutCell*>(cells[0]);
    ASSERT_NE(cell, nullptr);
    // The write goes through the cell to the widget, so both have to report hidden.
    visible->SetValue(0.0f);
    EXPECT_FALSE(cell->IsWidgetVisible());
    EXPECT_FALSE(light.IsShown());
    visible->SetValue(0.5f); // any value but 0 shows
    EXPECT_TRUE(cell->IsWidgetVisible());

    SkinEngine::IParam* nativeVisible = Param("n.visible");
    ASSERT_NE(nativeVisible, nullptr);
    nativeVisible->SetValue(0.0f);
    // The cast is to a reference, so a cell of the wrong type throws and fails the test, with no
    // null to check.
    EXPECT_FALSE(dynamic_cast<GUI::CWidgetLayoutCell&>(*cells[1]).IsWidgetVisible());
}

TEST_F(UIWidgetCellBuilderTest, ARefusedVisibleParamGivesNullWithTheCellStillOwned) {
    // The second "w" cannot take the name; its cell stays in the root cell, which owns it.
    EXPECT_FALSE(Read(R"(<PARAM_TEXT param_id="w.visible"/>)", R"(<LIGHT id="w"/><LIGHT id="w" h_align="left"/>)"));
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_NE(cells[0], nullptr);
    EXPECT_EQ(cells[1], nullptr);
    // The insertion point is past the first cell, which shows that the second was added to the
    // root although the caller got null.
    EXPECT_NE(rootCell.GetInsertPosition(), cells[0]);
    EXPECT_EQ(reader->GetCurrentParentCell(), &rootCell); // the close popped the refused cell
}

TEST_F(UIWidgetCellBuilderTest, ARefusedCellWithoutParentIsDeletedWithTheSkin) {
    // Nobody else would own it: the skin data deletes it at its clear (the leak checker of the
    // sanitized build sees it otherwise).
    EXPECT_FALSE(Read(R"(<PARAM_TEXT param_id="w.visible"/>)", R"(<LIGHT id="w"/><ORPHAN id="w"/>)"));
    ASSERT_EQ(cells.size(), 2u);
    // The handler gets null just as with a parent, so it has no pointer through which it could
    // free the cell.
    EXPECT_EQ(cells[1], nullptr);
}

} // namespace
