// Tests of the layout elements of the skin UI reader: the cells that COLUMN, ROW, CELL,
// LAYER_STACK, TABLE and TABLE_ROW build, where they land, and one laid-out skin checked by the
// cells' coordinates.
#include "Orvik/Containers/NamedAttributes.h"
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace Orvik;

// Where the layout put a cell: the origin is the layout's own business, read here through a member
// pointer taken in a derived class.
struct SOriginReader : Layout::CLayoutCell {
    static Core::C2DPoint Of(const Layout::CLayoutCell& cell) { return (cell.*(&SOriginReader::GetOrigin))(); }
};

class UILayoutElementsTest : public testing::Test, public OrvikTest::CUIReaderFixture {
protected:
    static Layout::CGroupLayoutCell* LastGroup(const Layout::IGroupLayoutCell& group) {
        return dynamic_cast<Layout::CGroupLayoutCell*>(group.GetInsertPosition());
    }
    static Layout::CBaseGroupLayoutCell* LastCell(const Layout::IGroupLayoutCell& group) {
        return dynamic_cast<Layout::CBaseGroupLayoutCell*>(group.GetInsertPosition());
    }
};

TEST_F(UILayoutElementsTest, GroupElementsPickTheirLayoutType) {
    struct SCase {
        const char* element;
        int layoutType;
    };
    const SCase cases[] = {
        {"<COLUMN/>", 1},
        {"<ROW/>", 0},
        {"<LAYER_STACK/>", 2},
        {"<CELL/>", 1},
        {R"(<CELL layout_type="row"/>)", 0},
        {R"(<CELL layout_type="ROW"/>)", 1},
        {R"(<CELL layout_type="layer_stack"/>)", 2},
        {R"(<CELL layout_type="stack"/>)", 1},
    };
    for (const SCase& test : cases) {
        ASSERT_TRUE(ParseSkin(test.element)) << test.element;
        const Layout::CGroupLayoutCell* cell = LastGroup(rootCell);
        ASSERT_NE(cell, nullptr) << test.element;
        EXPECT_EQ(cell->GetLayoutType(), test.layoutType) << test.element;
    }
}

TEST_F(UILayoutElementsTest, GroupSizesMarginsAndSpacing) {
    struct SCase {
        const char* element;
        int hMargin, vMargin, spacing;
        bool autoWidth, autoHeight;
        int fixedWidth, fixedHeight;
    };
    const SCase cases[] = {
        {"<ROW/>", 0, 0, 0, true, true, -1, -1},
        {R"(<ROW margin="4" v_margin="10" spacing="3"/>)", 4, 10, 3, true, true, -1, -1},
        {R"(<COLUMN width="200"/>)", 0, 0, 0, false, true, 200, -1},
        {R"(<COLUMN height="abc" h_margin="2"/>)", 2, 0, 0, true, true, -1, -1},
        {R"(<COLUMN width="2000000000" height="-50" margin="99999" spacing="-99999"/>)", 8192, 8192, -8192, false,
         false, 8192, 0},
    };
    for (const SCase& test : cases) {
        ASSERT_TRUE(ParseSkin(test.element)) << test.element;
        const Layout::CGroupLayoutCell* cell = LastGroup(rootCell);
        ASSERT_NE(cell, nullptr) << test.element;
        EXPECT_EQ(cell->GetHorizontalMargin(), test.hMargin) << test.element;
        EXPECT_EQ(cell->GetVerticalMargin(), test.vMargin) << test.element;
        EXPECT_EQ(cell->GetSpacing(), test.spacing) << test.element;
        EXPECT_EQ(cell->IsAutoWidth(), test.autoWidth) << test.element;
        EXPECT_EQ(cell->IsAutoHeight(), test.autoHeight) << test.element;
        EXPECT_EQ(cell->GetFixedSize().width, test.fixedWidth) << test.element;
        EXPECT_EQ(cell->GetFixedSize().height, test.fixedHeight) << test.element;
    }
}

TEST_F(UILayoutElementsTest, TableRowOutsideATableIsAnErrorAndKeepsTheStacksBalanced) {
    EXPECT_FALSE(ParseSkin(R"(<COLUMN><TABLE_ROW text_color="#FF0000"/></COLUMN>)"));
    const std::vector<std::string> messages = Messages();
    EXPECT_NE(std::find(messages.begin(), messages.end(), "E Cannot TABLE_ROW element outside a TABLE element."),
              messages.end());
    EXPECT_EQ(reader->GetCurrentTextColor(), 0u);
    EXPECT_EQ(reader->GetCurrentParentCell(), &rootCell);
}

TEST_F(UILayoutElementsTest, AttachingWithoutParentRegistersNothing) {
    reader->GetWritableRootState().parentCell = nullptr;
    // On the stack: were it registered with the skin data, the clear would free it.
    Layout::CGroupLayoutCell cell(0, 0, 0, 0, 0, Layout::kVertical);
    EXPECT_TRUE(reader->AttachCell(&cell, Containers::CNamedAttributes()));
    EXPECT_EQ(reader->GetCurrentParentCell(), &cell);
    reader->PopState();
    data.Disconnect();
    data.Clear();
    EXPECT_FALSE(cell.HasParent());
}

TEST_F(UILayoutElementsTest, CellsRefusedByARowlessTableAreDeletedWithTheSkin) {
    // The table has no row, so it refuses the column; the skin data must own and delete it
    // (the leak checker of the sanitized build sees it otherwise).
    EXPECT_TRUE(ParseSkin(R"(<TABLE><COLUMN width="5"/></TABLE>)"));
}

// One laid-out skin, read section by section so that each section is the last cell of the root: a
// row of fixed cells with margins and spacing, a column, a 2 x 3 table whose second row is opened
// inside a column, and a layer stack. Cells are found from the insertion points, which stand after
// the last cell of each group.
TEST_F(UILayoutElementsTest, LaidOutSkinPlacesEveryCell) {
    ASSERT_TRUE(ParseSkin(R"(<ROW margin="4" v_margin="10" spacing="6">
  <CELL width="20" height="30"/><CELL width="40" height="10" v_align="top"/></ROW>)"));
    const Layout::CGroupLayoutCell* row = LastGroup(rootCell);
    ASSERT_TRUE(ParseSkin(R"(<COLUMN spacing="2"><CELL width="8" height="8"/><CELL width="8" height="8"/></COLUMN>)"));
    const Layout::CGroupLayoutCell* column = LastGroup(rootCell);
    ASSERT_TRUE(ParseSkin(R"(<TABLE spacing="3" v_spacing="5">
  <TABLE_ROW height="12"/><CELL width="10" height="10"/><CELL width="10" height="10"/><CELL width="10" height="10"/>
  <COLUMN><TABLE_ROW/></COLUMN>
  <CELL width="10" height="10"/><CELL width="10" height="10"/><CELL width="10" height="10"/>
</TABLE>)"));
    auto* table = dynamic_cast<Layout::CTableLayoutCell*>(rootCell.GetInsertPosition());
    ASSERT_TRUE(ParseSkin(R"(<LAYER_STACK><CELL width="30" height="30"/>
  <CELL width="10" height="10" h_align="right" v_align="bottom"/></LAYER_STACK>)"));
    const Layout::CGroupLayoutCell* stack = LastGroup(rootCell);
    ASSERT_TRUE(row != nullptr && column != nullptr && table != nullptr && stack != nullptr);
    rootCell.SetLayoutEnabled(true);

    // The row: margins 4 and 10 around 20 + 6 + 40 pixels, as tall as its taller cell.
    EXPECT_EQ(row->GetSize().width, 4 + 20 + 6 + 40 + 4);
    EXPECT_EQ(row->GetSize().height, 10 + 30 + 10);
    const Layout::CBaseGroupLayoutCell* rowLast = LastCell(*row);
    ASSERT_NE(rowLast, nullptr);
    EXPECT_EQ(SOriginReader::Of(*rowLast).x - SOriginReader::Of(*row).x, 4 + 20 + 6);
    EXPECT_EQ(SOriginReader::Of(*rowLast).y - SOriginReader::Of(*row).y, 10);

    // The column: two cells 2 pixels apart.
    EXPECT_EQ(column->GetSize().height, 8 + 2 + 8);
    const Layout::CBaseGroupLayoutCell* columnLast = LastCell(*column);
    ASSERT_NE(columnLast, nullptr);
    EXPECT_EQ(SOriginReader::Of(*columnLast).y - SOriginReader::Of(*column).y, 10);

    // The table: the second row was opened inside a column, which is itself an empty fourth cell of
    // the first row; the first row is 12 pixels high, 3 pixels between columns and 5 between rows.
    EXPECT_EQ(table->GetRowCount(), 2);
    EXPECT_EQ(table->GetColumnCount(), 4);
    EXPECT_EQ(table->GetSize().width, 3 * 10 + 3 * 3);
    const Layout::CBaseGroupLayoutCell* tableLast = LastCell(*table);
    ASSERT_NE(tableLast, nullptr);
    EXPECT_EQ(SOriginReader::Of(*tableLast).x - SOriginReader::Of(*table).x, 2 * (10 + 3));
    EXPECT_EQ(SOriginReader::Of(*tableLast).y - SOriginReader::Of(*table).y, 12 + 5);

    // The layer stack: the small cell in the bottom right corner of the large one.
    EXPECT_EQ(stack->GetLayoutType(), Layout::kStack);
    EXPECT_EQ(stack->GetSize().width, 30);
    const Layout::CBaseGroupLayoutCell* small = LastCell(*stack);
    ASSERT_NE(small, nullptr);
    EXPECT_EQ(SOriginReader::Of(*small).x - SOriginReader::Of(*stack).x, 20);
    EXPECT_EQ(SOriginReader::Of(*small).y - SOriginReader::Of(*stack).y, 20);
}

} // namespace
