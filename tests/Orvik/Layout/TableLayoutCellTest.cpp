// Tests of the table layout: column widths and row heights, fraction and fixed-height rows, the
// alignment of cells and of the block, and the structure of rows, cells and insert positions.
#include "Orvik/Layout/TableLayoutCell.h"

#include "Orvik/Layout/LayoutTestCell.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;
using Orvik::Layout::CLayoutOptions;
using Orvik::Layout::CTableLayoutCell;
using Orvik::Layout::ILayoutCell;
using Orvik::Layout::ITableLayoutRow;
using Orvik::Layout::Testing::AlignedCell;
using Orvik::Layout::Testing::Cell;
using Orvik::Layout::Testing::CTestLayoutCell;
using Orvik::Layout::Testing::FractionCell;
using Orvik::Layout::Testing::HiddenCell;
using Orvik::Layout::Testing::MakeCell;
using Orvik::Layout::Testing::Placed;
using Orvik::Layout::Testing::SCellPlacement;
using Orvik::Layout::Testing::SCellPlan;
namespace Align = Orvik::Core::Align;

// Checks a table layout in two ways: by comparing laid-out cells with expected sizes and
// positions, and by changing the rows and cells of a live table. For the first, a fixture turns a
// plan of rows and cells into a real table, enables it, lays it out at this origin and compares
// the results row by row. For the second, tests start from a two-row table whose layout is already
// enabled, so a change shows in its sizes and positions without a further layout call. A cell
// stays with the test unless the last argument of AddCell is true, which hands it to the table.
const C2DPoint kTableOrigin{100, 200};

// Visible cells take the columns in list order. A hidden one is skipped, so the cell after it
// moves up a column.
struct STableRowPlan {
    CTableLayoutCell::CRowOptions options;
    std::vector<SCellPlan> cells;
};

// Default options let the row follow its highest visible cell.
STableRowPlan Row(std::vector<SCellPlan> cells) { return {{}, std::move(cells)}; }
// The -1 leaves the fixed height unset. The fraction is taken of the height inside the margins: in
// a table 100 high with margins of 5, 0.5 gives 45.
STableRowPlan FractionRow(float fraction, std::vector<SCellPlan> cells) { return {{fraction, -1}, std::move(cells)}; }
// The -1.0f leaves the fraction unset, so the row is exactly this high even when a cell in it is
// taller.
STableRowPlan FixedRow(int height, std::vector<SCellPlan> cells) { return {{-1.0f, height}, std::move(cells)}; }

struct STableSetup {
    int horizontalMargin = 0;
    int verticalMargin = 0;
    int horizontalSpacing = 0;
    int verticalSpacing = 0;
    std::optional<int> fixedWidth; // auto width off with this width
    std::optional<int> fixedHeight;
    // Places the block of cells as a whole inside the margins, which shows when the table is
    // larger than its cells. Alignment within a column or row comes from the cell's own options.
    Align::EHAlign horizontalAlignment = Align::kLeft;
    Align::EVAlign verticalAlignment = Align::kTop;
};

STableSetup Table(int horizontalMargin, int verticalMargin, int horizontalSpacing, int verticalSpacing) {
    STableSetup setup;
    setup.horizontalMargin = horizontalMargin;
    setup.verticalMargin = verticalMargin;
    setup.horizontalSpacing = horizontalSpacing;
    setup.verticalSpacing = verticalSpacing;
    return setup;
}

// Takes the setup by value and returns it, so calls can be nested around Table(). An empty
// optional leaves that direction automatic.
STableSetup Fixed(STableSetup setup, std::optional<int> width, std::optional<int> height) {
    setup.fixedWidth = width;
    setup.fixedHeight = height;
    return setup;
}

STableSetup BlockAligned(STableSetup setup, Align::EHAlign horizontal, Align::EVAlign vertical) {
    setup.horizontalAlignment = horizontal;
    setup.verticalAlignment = vertical;
    return setup;
}

struct STableCase {
    const char* name;
    STableSetup setup;
    std::vector<STableRowPlan> rows;
    // Counts the margins on both sides, while the expected positions include the table's origin.
    C2DSize expectedSize;
    std::vector<SCellPlacement> expectedCells; // row by row
};

// Cells are centred unless their options say otherwise. In the first case the columns are 15 and
// 20 wide and the rows 7 and 9 high, so the table measures 4 + 15 + 2 + 20 + 4 = 45 by 4 + 7 + 3 +
// 9 + 4 = 27. The 10 x 5 cell has its slot at (104, 204) and moves in by 5 / 2 = 2 and 2 / 2 = 1,
// to (106, 205).
std::vector<STableCase> TableCases() {
    const std::optional<int> automatic;
    // Carries a position and a flex, yet its case expects the natural 10 x 10 at the table's
    // origin, just as for a plain cell.
    SCellPlan fixedAndFlex = Cell(10, 10);
    fixedAndFlex.options.SetHorizontalPosition(50);
    fixedAndFlex.options.SetVerticalPosition(50);
    fixedAndFlex.options.SetFlex(3.0f);
    // The hidden cell's row still counts two cells, so an empty second column and its spacing
    // remain: 20 + 2 + 0 = 22. With automatic height the 0.5 row counts as 0 while measuring,
    // giving 5 + 20 + 5 = 30; arranging then gives it half of the inner 20, so the next row starts
    // at 205 + 10 = 215. A cell taller than its fixed row is centred with a negative offset: 200 +
    // (12 - 30) / 2 = 191.
    return {
        {"columns as wide as their widest cell, rows as high as their highest",
         Table(4, 4, 2, 3),
         {Row({Cell(10, 5), Cell(20, 7)}), Row({Cell(15, 9)})},
         {45, 27},
         {Placed(10, 5, 106, 205), Placed(20, 7, 121, 204), Placed(15, 9, 104, 214)}},
        {"an invisible cell takes no column",
         Table(0, 0, 2, 0),
         {Row({HiddenCell(50, 50), Cell(10, 5)}), Row({Cell(20, 5)})},
         {22, 10},
         {Placed(50, 50, 0, 0), Placed(10, 5, 105, 200), Placed(20, 5, 100, 205)}},
        {"a fraction row in a fixed-height table",
         Fixed(Table(0, 5, 0, 0), automatic, 100),
         {FractionRow(0.5f, {AlignedCell(10, 30, Align::kLeft, Align::kTop)}), Row({Cell(10, 20)})},
         {10, 100},
         {Placed(10, 30, 100, 205), Placed(10, 20, 100, 250)}},
        {"a fraction row adds nothing while measuring",
         Table(0, 5, 0, 0),
         {FractionRow(0.5f, {AlignedCell(10, 30, Align::kLeft, Align::kTop)}), Row({Cell(10, 20)})},
         {10, 30},
         {Placed(10, 30, 100, 205), Placed(10, 20, 100, 215)}},
        {"a fixed-height row keeps its height",
         Table(0, 0, 0, 3),
         {FixedRow(12, {Cell(10, 30)}), Row({Cell(10, 20)})},
         {10, 35},
         {Placed(10, 30, 100, 191), Placed(10, 20, 100, 215)}},
        {"cells align inside their column and row",
         Table(0, 0, 0, 0),
         {Row({Cell(30, 20)}), Row({AlignedCell(10, 10, Align::kRight, Align::kBottom), Cell(10, 16)}),
          Row({AlignedCell(10, 10, Align::kLeft, Align::kTop)})},
         {40, 46},
         {Placed(30, 20, 100, 200), Placed(10, 10, 120, 226), Placed(10, 16, 130, 220), Placed(10, 10, 100, 236)}},
        {"the block of cells by the table's alignment",
         BlockAligned(Fixed(Table(2, 2, 0, 0), 50, 40), Align::kHCentre, Align::kBottom),
         {Row({Cell(10, 10)})},
         {50, 40},
         {Placed(10, 10, 120, 228)}},
        {"width fraction of the table, height fraction of the row",
         Fixed(Table(5, 0, 0, 0), 100, automatic),
         {FixedRow(20, {FractionCell(10, 10, 0.5f, 0.5f)})},
         {100, 20},
         {Placed(45, 10, 105, 205)}},
        {"fixed positions and flex are not used",
         Fixed(Table(0, 0, 0, 0), 100, automatic),
         {Row({fixedAndFlex})},
         {100, 10},
         {Placed(10, 10, 100, 200)}},
    };
}

class CTableCaseFixture {
public:
    explicit CTableCaseFixture(const STableCase& c)
        : table(c.setup.horizontalMargin, c.setup.verticalMargin, c.setup.horizontalSpacing, c.setup.verticalSpacing) {
        table.SetAlignment(c.setup.horizontalAlignment, c.setup.verticalAlignment);
        // An empty optional passes 0 here; the automatic flag set below for that direction makes
        // the table size itself instead.
        table.SetFixedSize({c.setup.fixedWidth.value_or(0), c.setup.fixedHeight.value_or(0)});
        table.SetAutoWidth(!c.setup.fixedWidth);
        table.SetAutoHeight(!c.setup.fixedHeight);
        for (const STableRowPlan& row : c.rows) {
            // The new row becomes the insert row, so the AddCell calls that follow fill it.
            table.AddRow(row.options);
            for (const SCellPlan& plan : row.cells) {
                cells.push_back(MakeCell(plan));
                // The table gets a raw pointer and no ownership. When the vector grows it moves
                // the unique_ptrs, not the cells they point to, so pointers handed over earlier
                // stay valid.
                table.AddCell(cells.back().get(), plan.options, false);
            }
        }
        table.SetLayoutEnabled(true);
        // The origin's coordinates are unequal and not zero, so a swapped axis or a forgotten
        // offset shows in the positions.
        table.Layout(kTableOrigin);
    }

    CTableLayoutCell table;
    std::vector<std::unique_ptr<CTestLayoutCell>> cells;
};

TEST(TableLayoutCell, MeasuresAndArrangesTheCases) {
    for (const STableCase& c : TableCases()) {
        SCOPED_TRACE(c.name);
        // A new table for each case, so no size or position carries over from the one before.
        CTableCaseFixture fixture(c);
        EXPECT_EQ(fixture.table.GetSize(), c.expectedSize);
        Orvik::Layout::Testing::ExpectPlacements(fixture.cells, c.expectedCells);
    }
}

// Two rows: (10, 5) (20, 7) and (15, 9), margins 4, spacings 2 and 3: 45 x 27.
class CTableStructureFixture : public ::testing::Test {
protected:
    // The body runs after the members are built, so the cells can be added although they are
    // declared below the table. Enabling layout as the last step measures and arranges the
    // finished table.
    CTableStructureFixture() : table(4, 4, 2, 3) {
        first = table.AddRow({});
        table.AddCell(&a, CLayoutOptions(), false);
        table.AddCell(&b, CLayoutOptions(), false);
        second = table.AddRow({});
        table.AddCell(&c, CLayoutOptions(), false);
        table.SetLayoutEnabled(true);
    }

    CTableLayoutCell table;
    CTestLayoutCell a{{10, 5}};
    CTestLayoutCell b{{20, 7}};
    CTestLayoutCell c{{15, 9}};
    // Starts outside the table: tests add it, or use it as a cell the table does not hold.
    CTestLayoutCell d{{1, 1}};
    ITableLayoutRow* first = nullptr;
    ITableLayoutRow* second = nullptr;
};

// The column count is the largest number of cells in one row, here 2, not the 3 cells in total.
// The insert positions follow the row and cell added last.
TEST_F(CTableStructureFixture, CountsFollowRowsAndCells) {
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_EQ(table.GetColumnCount(), 2);
    EXPECT_EQ(table.GetSize(), C2DSize(45, 27));
    EXPECT_EQ(table.GetInsertRow(), second);
    EXPECT_EQ(table.GetInsertPosition(), &c);
}

// The removed cell had widened the first column to 15. Without it the columns are 10 and 20, so
// the width is 8 + 2 + 30 = 40, and the height loses 9 for the row and 3 for the spacing. The
// insert positions fall back to the last remaining row and its last cell.
TEST_F(CTableStructureFixture, RemovingARowDropsItsHeightAndOneSpacing) {
    table.RemoveRow(second);
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_FALSE(c.HasParent());
    EXPECT_EQ(table.GetSize(), C2DSize(2 + 8 + 30, 7 + 8));
    EXPECT_EQ(table.GetInsertRow(), first);
    EXPECT_EQ(table.GetInsertPosition(), &b);
}

TEST_F(CTableStructureFixture, RemovingTheOnlyCellOfTheWidestRowLowersTheColumnCount) {
    table.RemoveCell(&c, false); // not the widest row: the count stays
    EXPECT_EQ(table.GetColumnCount(), 2);
    table.RemoveCell(&b, false);
    EXPECT_EQ(table.GetColumnCount(), 1);
    // The emptied second row is 0 high but still costs its spacing of 3. The second column
    // disappears together with its spacing, which leaves the two margins and the 10 of the
    // remaining cell.
    EXPECT_EQ(table.GetSize(), C2DSize(8 + 10, 3 + 8 + 5 + 0));
    table.RemoveCell(&a, false);
    EXPECT_EQ(table.GetColumnCount(), 0);
    // A table without cells keeps its previous content size.
    EXPECT_EQ(table.GetContentSize(), C2DSize(18, 16));
    EXPECT_EQ(table.GetSize(), C2DSize(18, 16));
    table.RemoveCell(&d, false); // not held: ignored
    // Losing their cells does not remove rows; both are still there, empty.
    EXPECT_EQ(table.GetRowCount(), 2);
}

// Ownership decides what happens to the cells of a removed row: the one added with true is
// deleted, while the fixture's cell merely loses its parent.
TEST_F(CTableStructureFixture, RowRemoveDeletesTheRowAndItsOwnedCells) {
    int destroyed = 0;
    table.SetInsertRow(second);
    table.AddCell(new CTestLayoutCell({3, 3}, &destroyed), CLayoutOptions(), true);
    second->Remove();
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(c.HasParent());
    EXPECT_EQ(table.GetRowCount(), 1);
    table.RemoveRow(second); // no longer held: only the insert positions move to the end
    EXPECT_EQ(table.GetRowCount(), 1);
    EXPECT_EQ(table.GetInsertRow(), first);
}

// A null insert row stands for the front of the table: a new row becomes the first one, but a cell
// has no row to go into and is refused.
TEST_F(CTableStructureFixture, InsertRowAndPositionChooseWhereRowsAndCellsGo) {
    table.SetInsertRow(nullptr);
    EXPECT_EQ(table.GetInsertRow(), nullptr);
    EXPECT_EQ(table.GetInsertPosition(), nullptr);
    EXPECT_EQ(table.AddCell(&d, CLayoutOptions(), false), nullptr);
    EXPECT_FALSE(d.HasParent());

    ITableLayoutRow* top = table.AddRow({});
    EXPECT_EQ(table.GetInsertRow(), top);
    table.AddCell(&d, CLayoutOptions(), false);
    EXPECT_EQ(table.GetRowCount(), 3);
    // Just the top margin: the cell is as high as its row, so centring adds nothing.
    EXPECT_EQ(d.arranged.y, 4); // the new first row

    // Choosing a row also moves the cell position to the last cell of that row.
    table.SetInsertRow(first);
    EXPECT_EQ(table.GetInsertPosition(), &b);
    table.SetInsertPosition(&a);
    EXPECT_EQ(table.GetInsertPosition(), &a);
    // Null clears the cell position alone; the row stays current.
    table.SetInsertPosition(nullptr);
    EXPECT_EQ(table.GetInsertPosition(), nullptr);
    EXPECT_EQ(table.GetInsertRow(), first);

    table.SetInsertPosition(&d); // the row holding the cell becomes current
    EXPECT_EQ(table.GetInsertRow(), top);
    EXPECT_EQ(table.GetInsertPosition(), &d);

    CTestLayoutCell stranger({1, 1});
    table.SetInsertPosition(&stranger); // not held: both positions to the end
    EXPECT_EQ(table.GetInsertRow(), second);
    EXPECT_EQ(table.GetInsertPosition(), &c);
}

// The new cell lands directly after the insert position, not at the end of the row, and then
// becomes the insert position itself.
TEST_F(CTableStructureFixture, AddCellInsertsInFrontOfTheCellInsertPosition) {
    table.SetInsertPosition(&a);
    CTestLayoutCell between({10, 5});
    table.AddCell(&between, CLayoutOptions(), false);
    EXPECT_EQ(table.GetInsertPosition(), &between);
    EXPECT_EQ(table.GetColumnCount(), 3);
    // Columns 15, 10 and 20 now: a, between, b.
    EXPECT_EQ(between.arranged.x, 4 + 15 + 2);
    // The added column moves this cell right by its width of 10 and one spacing of 2, from 21 to
    // 33. The first column is 15 wide because of the cell in the second row.
    EXPECT_EQ(b.arranged.x, 4 + 15 + 2 + 10 + 2);
}

// Clearing takes the rows away too, so there is no insert row afterwards and AddCell refuses cells
// again.
TEST_F(CTableStructureFixture, ClearCellsDeletesRowsAndOwnedCellsButNotTheChildrensCells) {
    int destroyed = 0;
    table.AddCell(new CTestLayoutCell({3, 3}, &destroyed), CLayoutOptions(), true);
    table.ClearCells();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(table.GetRowCount(), 0);
    EXPECT_EQ(table.GetColumnCount(), 0);
    EXPECT_FALSE(a.HasParent());
    // Clearing is not passed down: a cell that the table lets go keeps its own content.
    EXPECT_EQ(a.clearCount, 0);
    EXPECT_EQ(table.GetInsertRow(), nullptr);
    EXPECT_EQ(table.AddCell(&d, CLayoutOptions(), false), nullptr);
}

TEST(TableLayoutCell, AddCellWithoutARowAddsNothing) {
    CTableLayoutCell table(0, 0, 0, 0);
    CTestLayoutCell cell({1, 1});
    EXPECT_EQ(table.AddCell(&cell, CLayoutOptions(), false), nullptr);
    EXPECT_FALSE(cell.HasParent());
    EXPECT_EQ(table.GetColumnCount(), 0);
    // With a row in place, the refusal below can come from nothing but the null cell.
    table.AddRow({});
    EXPECT_EQ(table.AddCell(nullptr, CLayoutOptions(), false), nullptr);
    EXPECT_EQ(table.GetColumnCount(), 0);
}

TEST(TableLayoutCell, EnablesItselfBeforeItsCells) {
    CTableLayoutCell table(0, 0, 0, 0);
    CTestLayoutCell cell({1, 1});
    // Must be set before layout is enabled, because the cell reads the parent's flag at the moment
    // the call reaches it. A table that told its cells first would leave false here.
    cell.parentSeen = &table;
    table.AddRow({});
    table.AddCell(&cell, CLayoutOptions(), false);
    table.SetLayoutEnabled(true);
    EXPECT_TRUE(cell.parentEnabledWhenReached);
    EXPECT_TRUE(cell.IsLayoutEnabled());
}

TEST(TableLayoutCell, ChangingReturnedOptionsRelaysTheTable) {
    CTableLayoutCell table(0, 0, 0, 0);
    CTestLayoutCell wide({30, 10});
    CTestLayoutCell narrow({10, 10});
    table.AddRow({});
    table.AddCell(&wide, CLayoutOptions(), false);
    table.AddRow({});
    // The returned options are live: changing them arranges the table again. The column is 30
    // wide, so the 10 wide cell moves from the centred offset (30 - 10) / 2 = 10 to 30 - 10 = 20.
    Orvik::Layout::ILayoutOptions* options = table.AddCell(&narrow, CLayoutOptions(), false);
    table.SetLayoutEnabled(true);
    ASSERT_EQ(narrow.arranged.x, 10);
    options->SetHorizontalAlignment(Align::kRight);
    EXPECT_EQ(narrow.arranged.x, 20);
}

TEST(TableLayoutCell, DestructorDisablesCellsDeletesOwnedAndReleasesTheOthers) {
    int destroyed = 0;
    // Declared outside the block so that it outlives the table and can be examined after the
    // table's destructor has run.
    CTestLayoutCell kept({7, 7});
    {
        CTableLayoutCell table(0, 0, 0, 0);
        table.AddRow({});
        table.AddCell(new CTestLayoutCell({5, 5}, &destroyed), CLayoutOptions(), true);
        table.AddCell(&kept, CLayoutOptions(), false);
        table.SetLayoutEnabled(true);
        ASSERT_TRUE(kept.IsLayoutEnabled());
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(kept.HasParent());
    EXPECT_FALSE(kept.IsLayoutEnabled());
}

TEST(TableLayoutCell, SumsAndFractionsSaturateInsteadOfWrapping) {
    CTableLayoutCell table(0, 1000000000, 2000000000, 0);
    CTestLayoutCell left({2000000000, 10});
    CTestLayoutCell right({2000000000, 10});
    CTestLayoutCell tall({1, 1});
    table.AddRow({});
    table.AddCell(&left, CLayoutOptions(), false);
    table.AddCell(&right, CLayoutOptions(), false);
    // Infinity times the inner height is clamped to INT_MAX when rows are arranged. While
    // measuring, this row adds nothing, like other fraction rows in a table of automatic height.
    table.AddRow({std::numeric_limits<float>::infinity(), -1});
    table.AddCell(&tall, CLayoutOptions(), false);
    table.AddRow({std::numeric_limits<float>::quiet_NaN(), -1}); // no fraction: follows its cells
    CLayoutOptions nanWidth;
    // A NaN width counts as no fraction, so the cell keeps its natural width of 5.
    nanWidth.SetWidth(std::numeric_limits<float>::quiet_NaN());
    CTestLayoutCell natural({5, 6});
    table.AddCell(&natural, nanWidth, false);
    table.SetLayoutEnabled(true);
    table.Layout({0, 0});
    // Two columns and a spacing of 2000000000 add up to 6000000000, which stops at INT_MAX. The
    // height of 2000000016 still fits into an int.
    EXPECT_EQ(table.GetSize(), C2DSize(INT_MAX, 1000000000 + 10 + 6 + 1000000000));
    EXPECT_EQ(left.arranged.x, 0);
    // The first column and the spacing make 4000000000, clamped in the same way.
    EXPECT_EQ(right.arranged.x, INT_MAX);
    EXPECT_EQ(natural.GetSize(), C2DSize(5, 6));
    EXPECT_EQ(natural.arranged.y, INT_MAX); // below a row of saturated height
}

} // namespace
