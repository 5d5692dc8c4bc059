// Tests of the layout group's measuring and arranging: rows, columns and stacks with margins,
// spacing, alignments, fixed positions, fractions and flex, as one table of cases over test cells
// of fixed natural size, and the saturation of values that skins and models may send.
#include "Orvik/Layout/GroupLayoutCell.h"

#include "Orvik/Layout/LayoutTestCell.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

namespace {

using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;
using Orvik::Layout::CGroupLayoutCell;
using Orvik::Layout::CLayoutOptions;
using Orvik::Layout::ELayoutType;
using Orvik::Layout::ILayoutOptions;
using Orvik::Layout::kHorizontal;
using Orvik::Layout::kStack;
using Orvik::Layout::kVertical;
using Orvik::Layout::Testing::AlignedCell;
using Orvik::Layout::Testing::Cell;
using Orvik::Layout::Testing::CTestLayoutCell;
using Orvik::Layout::Testing::FlexCell;
using Orvik::Layout::Testing::FractionCell;
using Orvik::Layout::Testing::HiddenCell;
using Orvik::Layout::Testing::MakeCell;
using Orvik::Layout::Testing::Placed;
using Orvik::Layout::Testing::PositionedCell;
using Orvik::Layout::Testing::SCellPlacement;
using Orvik::Layout::Testing::SCellPlan;
namespace Align = Orvik::Core::Align;

// Checks how a layout group measures itself and places its children. A table of cases runs through
// one fixture, which builds a group from a plan, switches layout on and lays the group out at (7,
// 11) before size and placements are compared. The remaining tests work on live groups: they
// insert, remove, clear, destroy and reconfigure, and read what the test cells record, such as the
// last arranged point, the number of arranges and the number of destructions. Most of them depend
// on order: cells and options first, then layout enabled, then a baseline count, then the change
// under test.
const C2DPoint kGroupMeasureOrigin{7, 11};
// Expected point of a child that was never arranged, used by the unknown layout type case. It has
// to equal the point a test cell holds before its first arrange, and it lies far from the
// positions the other cases produce.
const C2DPoint kNeverArranged{-9999, -9999};

// The group under test: type, margins, spacing, a fixed size where auto is off, content alignment.
struct SGroupSetup {
    ELayoutType type = kHorizontal;
    int horizontalMargin = 0;
    int verticalMargin = 0;
    int spacing = 0;
    std::optional<int> fixedWidth; // auto width off with this width
    std::optional<int> fixedHeight;
    Align::EHAlign horizontalAlignment = Align::kLeft;
    Align::EVAlign verticalAlignment = Align::kTop;

    // Works on a copy, so calls can be chained on a temporary. An empty optional leaves that axis
    // automatic, and both axes are overwritten: Fixed(70, kAuto) fixes the width and keeps the
    // height measured from the children.
    SGroupSetup Fixed(std::optional<int> width, std::optional<int> height) const {
        SGroupSetup setup = *this;
        setup.fixedWidth = width;
        setup.fixedHeight = height;
        return setup;
    }
    // Takes plain ints so that a case can pass values with no enumerator, such as the 5 in the
    // case on alignments outside 0-2. The group's alignment moves the whole run of children along
    // the row or column; across it, the children's own alignment decides.
    SGroupSetup Aligned(int horizontal, int vertical) const {
        SGroupSetup setup = *this;
        setup.horizontalAlignment = static_cast<Align::EHAlign>(horizontal);
        setup.verticalAlignment = static_cast<Align::EVAlign>(vertical);
        return setup;
    }
};

// Leaves both axes automatic and the alignment at left and top; cases that need more chain Fixed
// and Aligned onto the result.
SGroupSetup Group(ELayoutType type, int horizontalMargin, int verticalMargin, int spacing) {
    SGroupSetup setup;
    setup.type = type;
    setup.horizontalMargin = horizontalMargin;
    setup.verticalMargin = verticalMargin;
    setup.spacing = spacing;
    return setup;
}

struct SGroupCase {
    const char* name;
    SGroupSetup setup;
    // Listed in the order they are added, which is also the order along the row or column.
    std::vector<SCellPlan> children;
    // Includes the margins. An empty row with margins 4 and 6 expects {8, 0}: the margin counts
    // twice along the row and not at all across it, while an empty stack expects {0, 0}.
    C2DSize expectedSize;
    // One entry per child in the same order, hidden children included. Positions are absolute: a
    // fixed position of (40, 3) in a group at (7, 11) gives (47, 14), without the margin of 5, and
    // the next child follows at 47 + 10 + 10 = 67.
    std::vector<SCellPlacement> expectedChildren;
};

// The empty optional: an automatic axis in Fixed, and an unset position in PositionedCell.
const std::optional<int> kAuto;

// Expected values follow from the origin (7, 11), with y growing downward. First case: the width
// is 5 + 20 + 10 + 30 + 5 = 70 and the height 3 + 12 + 3 = 18. The first child starts at x = 7 + 5
// = 12 and, centred in the 12 high inner area, at y = 11 + 3 + (12 - 8) / 2 = 16; the second
// starts at x = 12 + 20 + 10 = 42. A hidden child in a row or column adds neither its size nor a
// gap and lands at the absolute (0, 0).
std::vector<SGroupCase> GroupCases() {
    // Rounding in the flex cases must neither lose nor add a pixel. Three children of 20 in a
    // width of 70 share 10 as 3, 4 and 3; in a width of 53 the two flex children share -7 as -4
    // and -3, giving 16 and 17. A width fraction refers to the width inside the margins: 0.5 of
    // 100 - 20 is 40. In an automatic row it first counts as 0, so the group measures 10 + 0 + 10
    // + 20 + 10 = 50, and then the child gets half of 30, which is 15.
    return {
        {"row with margins and spacing",
         Group(kHorizontal, 5, 3, 10),
         {Cell(20, 8), Cell(30, 12)},
         {70, 18},
         {Placed(20, 8, 12, 16), Placed(30, 12, 42, 14)}},
        {"empty row", Group(kHorizontal, 4, 6, 10), {}, {8, 0}, {}},
        {"empty column", Group(kVertical, 4, 6, 10), {}, {0, 12}, {}},
        {"empty stack", Group(kStack, 4, 6, 10), {}, {0, 0}, {}},
        {"invisible child in a row",
         Group(kHorizontal, 0, 0, 10),
         {Cell(20, 8), HiddenCell(50, 50), Cell(30, 12)},
         {60, 12},
         {Placed(20, 8, 7, 13), Placed(50, 50, 0, 0), Placed(30, 12, 37, 11)}},
        {"invisible child in a column",
         Group(kVertical, 0, 0, 5),
         {Cell(10, 20), HiddenCell(50, 50), Cell(30, 6)},
         {30, 31},
         {Placed(10, 20, 17, 11), Placed(50, 50, 0, 0), Placed(30, 6, 7, 36)}},
        {"invisible child in a stack is placed but takes no room",
         Group(kStack, 2, 2, 10),
         {Cell(10, 20), HiddenCell(40, 4), Cell(30, 6)},
         {34, 24},
         {Placed(10, 20, 19, 13), Placed(40, 4, 4, 21), Placed(30, 6, 9, 20)}},
        {"flex spreads the carry",
         Group(kHorizontal, 0, 0, 0).Fixed(70, kAuto),
         {FlexCell(20, 10, 1), FlexCell(20, 10, 1), FlexCell(20, 10, 1)},
         {70, 10},
         {Placed(23, 10, 7, 11), Placed(24, 10, 30, 11), Placed(23, 10, 54, 11)}},
        {"narrow row shrinks its flex children",
         Group(kHorizontal, 0, 0, 0).Fixed(53, kAuto),
         {FlexCell(20, 10, 1), Cell(20, 10), FlexCell(20, 10, 1)},
         {53, 10},
         {Placed(16, 10, 7, 11), Placed(20, 10, 23, 11), Placed(17, 10, 43, 11)}},
        {"flex in a column",
         Group(kVertical, 0, 0, 0).Fixed(kAuto, 30),
         {FlexCell(10, 10, 1), FlexCell(10, 5, 2)},
         {10, 30},
         {Placed(10, 15, 7, 11), Placed(10, 15, 7, 26)}},
        {"flex is not used in a stack",
         Group(kStack, 0, 0, 0).Fixed(40, 40),
         {FlexCell(10, 10, 1)},
         {40, 40},
         {Placed(10, 10, 22, 26)}},
        {"width fraction of a fixed group",
         Group(kHorizontal, 10, 0, 10).Fixed(100, kAuto),
         {FractionCell(30, 10, 0.5f, -1.0f), Cell(20, 10)},
         {100, 10},
         {Placed(40, 10, 17, 11), Placed(20, 10, 67, 11)}},
        {"width fraction counts as 0 while measuring",
         Group(kHorizontal, 10, 0, 10),
         {FractionCell(30, 10, 0.5f, -1.0f), Cell(20, 10)},
         {50, 10},
         {Placed(15, 10, 17, 11), Placed(20, 10, 42, 11)}},
        {"fractions in a stack",
         Group(kStack, 0, 0, 0).Fixed(40, 40),
         {FractionCell(5, 5, 0.5f, 0.25f)},
         {40, 40},
         {Placed(20, 10, 17, 26)}},
        {"fixed positions carry the cursor",
         Group(kHorizontal, 5, 0, 10),
         {Cell(20, 10), PositionedCell(10, 10, 40, 3), Cell(10, 10)},
         {75, 13},
         {Placed(20, 10, 12, 12), Placed(10, 10, 47, 14), Placed(10, 10, 67, 12)}},
        {"row centred in a wider group, children by their own alignment",
         Group(kHorizontal, 10, 4, 0).Fixed(100, 40).Aligned(Align::kHCentre, 0),
         {AlignedCell(20, 10, 0, Align::kTop), AlignedCell(20, 11, 0, Align::kVCentre),
          AlignedCell(20, 12, 0, Align::kBottom)},
         {100, 40},
         {Placed(20, 10, 27, 15), Placed(20, 11, 47, 25), Placed(20, 12, 67, 35)}},
        {"row right-aligned in a wider group",
         Group(kHorizontal, 10, 4, 0).Fixed(100, 40).Aligned(Align::kRight, 0),
         {Cell(20, 10)},
         {100, 40},
         {Placed(20, 10, 77, 26)}},
        {"halving truncates toward zero",
         Group(kHorizontal, 0, 0, 0).Fixed(15, 5).Aligned(Align::kHCentre, 0),
         {Cell(20, 10)},
         {15, 5},
         {Placed(20, 10, 5, 9)}},
        {"column at the bottom of a taller group",
         Group(kVertical, 3, 2, 4).Fixed(50, 60).Aligned(0, Align::kBottom),
         {AlignedCell(10, 10, Align::kLeft, 0), AlignedCell(20, 10, Align::kRight, 0),
          AlignedCell(30, 10, Align::kHCentre, 0)},
         {50, 60},
         {Placed(10, 10, 10, 31), Placed(20, 10, 34, 45), Placed(30, 10, 17, 59)}},
        {"stack places each child on its own",
         Group(kStack, 3, 2, 0).Fixed(50, 40).Aligned(2, 2),
         {AlignedCell(10, 10, Align::kLeft, Align::kTop), AlignedCell(10, 10, Align::kRight, Align::kBottom),
          PositionedCell(10, 10, 1, kAuto)},
         {50, 40},
         {Placed(10, 10, 10, 13), Placed(10, 10, 44, 39), Placed(10, 10, 8, 26)}},
        {"alignments outside 0-2 place like 0",
         Group(kHorizontal, 2, 3, 0).Fixed(100, 40).Aligned(5, 0),
         {AlignedCell(10, 10, 7, -1)},
         {100, 40},
         {Placed(10, 10, 9, 14)}},
        {"unknown layout type measures the margins and places nothing",
         Group(static_cast<ELayoutType>(7), 6, 9, 0),
         {Cell(20, 20)},
         {6, 9},
         {Placed(20, 20, kNeverArranged.x, kNeverArranged.y)}},
    };
}

// Builds the case's group with its children, enables layout and lays it out at the test origin.
class CGroupCaseFixture {
public:
    // An automatic axis passes 0 as its fixed size; the value has no effect because SetAutoWidth
    // or SetAutoHeight keeps that axis measured.
    explicit CGroupCaseFixture(const SGroupCase& c)
        : group(c.setup.fixedWidth.value_or(0), c.setup.fixedHeight.value_or(0), c.setup.horizontalMargin,
                c.setup.verticalMargin, c.setup.spacing, c.setup.type) {
        group.SetAlignment(c.setup.horizontalAlignment, c.setup.verticalAlignment);
        group.SetAutoWidth(!c.setup.fixedWidth);
        group.SetAutoHeight(!c.setup.fixedHeight);
        for (const SCellPlan& plan : c.children) {
            // Each cell lives in its own heap object, so the pointer given to the group stays
            // valid when the vector grows.
            children.push_back(MakeCell(plan));
            // The false leaves ownership with the vector; with true, both the group and the
            // unique_ptr would delete the cell.
            group.AddCell(children.back().get(), plan.options, false);
        }
        // Enabled after the children are in, so the case starts from one complete group instead of
        // a relayout per added child.
        group.SetLayoutEnabled(true);
        // Enabling alone lays the group out where it stands; this call moves it to the test
        // origin, which the expected positions include.
        group.Layout(kGroupMeasureOrigin);
    }

    // Declared before the children and so destroyed after them: a cell that leaves its group while
    // being destroyed still finds the group alive.
    CGroupLayoutCell group;
    std::vector<std::unique_ptr<CTestLayoutCell>> children;
};

TEST(GroupLayoutCell, MeasuresAndArrangesTheCases) {
    for (const SGroupCase& c : GroupCases()) {
        // The cases share the same expectations, so the name in the trace is what tells which one
        // failed.
        SCOPED_TRACE(c.name);
        CGroupCaseFixture fixture(c);
        EXPECT_EQ(fixture.group.GetSize(), c.expectedSize);
        Orvik::Layout::Testing::ExpectPlacements(fixture.children, c.expectedChildren);
    }
}

// 2000000000 fits an int, but the sum of two does not. The width would be five times that value
// (two margins, two cells, one gap) and the second cell would start at three times it; both must
// stop at INT_MAX. The first cell's x is the margin alone and stays exact.
TEST(GroupLayoutCell, SumsSaturateInsteadOfWrapping) {
    CGroupLayoutCell row(0, 0, 2000000000, 0, 2000000000, kHorizontal);
    CTestLayoutCell first({2000000000, 1});
    CTestLayoutCell second({2000000000, 1});
    row.AddCell(&first, CLayoutOptions(), false);
    row.AddCell(&second, CLayoutOptions(), false);
    row.SetLayoutEnabled(true);
    row.Layout({0, 0});
    EXPECT_EQ(row.GetSize(), C2DSize(INT_MAX, 1));
    EXPECT_EQ(first.arranged, C2DPoint(2000000000, 0));
    EXPECT_EQ(second.arranged, C2DPoint(INT_MAX, 0));
}

// Converting NaN or an out-of-range float to int is undefined in C++, so the group has to settle
// such values before it forms a size. The child's size is checked, since the group's own width is
// fixed at 100.
TEST(GroupLayoutCell, UndefinedFractionsAndFlexGiveDefinedSizes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float width;
        float flex;
        C2DSize expected;
    };
    // -1 stands for no fraction and 0 for no flex, so each case exercises one of the two values.
    // Even 1e30 of a width of 100 is far beyond int and saturates. In the last case the lone child
    // holds the whole flex sum, so its share is -1e30 / -1e30 = 1 and it grows by the free 80 from
    // 20 to 100.
    const Case cases[] = {
        {"NaN fraction keeps the natural width", nan, 0.0f, {20, 10}},
        {"infinite fraction saturates", infinity, 0.0f, {INT_MAX, 10}},
        {"huge fraction saturates", 1e30f, 0.0f, {INT_MAX, 10}},
        {"NaN flex adds nothing", -1.0f, nan, {20, 10}},
        {"infinite flex adds nothing", -1.0f, infinity, {20, 10}},
        {"a huge negative flex alone still takes the free space", -1.0f, -1e30f, {100, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CGroupLayoutCell row(C2DSize(100, 10));
        // The size constructor leaves auto size on; without this call the row would shrink to its
        // child and there would be no free space or fixed width to work with.
        row.SetAutoWidth(false);
        CTestLayoutCell child({20, 10});
        CLayoutOptions options;
        options.SetWidth(c.width);
        options.SetFlex(c.flex);
        row.AddCell(&child, options, false);
        row.SetLayoutEnabled(true);
        EXPECT_EQ(child.GetSize(), c.expected);
        // The child is declared after the row and would be destroyed first, so it is taken out
        // while both are alive.
        row.RemoveCell(&child, false);
    }
}

// The x positions of cells of width 10 in a row without spacing tell their order.
std::vector<int> RowOrder(const std::vector<const CTestLayoutCell*>& cells) {
    // One entry per cell in the order given, holding its slot in the row: x = 20 gives 2. Passing
    // the cells in the expected order therefore yields 0, 1, 2 and so on. This holds only for a
    // row at x = 0 without margins.
    std::vector<int> order;
    for (const CTestLayoutCell* cell : cells)
        order.push_back(cell->arranged.x / 10);
    return order;
}

// A row without margins or spacing whose layout is on before any cell is added, so each change
// shows in the positions at once. The cells are members declared after the row and are not owned
// by it; they are destroyed first.
class CGroupStructureFixture : public ::testing::Test {
protected:
    CGroupStructureFixture() : row(0, 0, 0, 0, 0, kHorizontal) { row.SetLayoutEnabled(true); }

    CGroupLayoutCell row;
    CTestLayoutCell a{{10, 10}};
    CTestLayoutCell b{{10, 10}};
    CTestLayoutCell c{{10, 10}};
    CTestLayoutCell d{{10, 10}};
};

// A null cell is refused with a null result and changes nothing. The insert position is the cell
// behind which the next one goes, and each add moves it to the new cell. That is why c and d,
// added at the front, end up as c, d and not d, c.
TEST_F(CGroupStructureFixture, AddCellKeepsCallOrderAtTheInsertPosition) {
    EXPECT_EQ(row.AddCell(nullptr, CLayoutOptions(), false), nullptr);
    EXPECT_EQ(row.GetInsertPosition(), nullptr);
    row.AddCell(&a, CLayoutOptions(), false);
    row.AddCell(&b, CLayoutOptions(), false);
    EXPECT_EQ(row.GetInsertPosition(), &b);
    EXPECT_TRUE(a.HasParent());

    // Null means the front of the group, not the end.
    row.SetInsertPosition(nullptr);
    EXPECT_EQ(row.GetInsertPosition(), nullptr);
    row.AddCell(&c, CLayoutOptions(), false);
    row.AddCell(&d, CLayoutOptions(), false);
    EXPECT_EQ(row.GetInsertPosition(), &d);
    EXPECT_EQ(RowOrder({&c, &d, &a, &b}), (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(CGroupStructureFixture, InsertPositionBehindACellOrAtTheEnd) {
    row.AddCell(&a, CLayoutOptions(), false);
    row.AddCell(&b, CLayoutOptions(), false);
    row.SetInsertPosition(&a);
    EXPECT_EQ(row.GetInsertPosition(), &a);
    row.AddCell(&c, CLayoutOptions(), false);
    EXPECT_EQ(RowOrder({&a, &c, &b}), (std::vector<int>{0, 1, 2}));

    row.SetInsertPosition(&d); // not in the group: the end
    // The end is reported as the last cell, so asking for an unknown cell reads back as b.
    EXPECT_EQ(row.GetInsertPosition(), &b);
    row.AddCell(&d, CLayoutOptions(), false);
    EXPECT_EQ(RowOrder({&a, &c, &b, &d}), (std::vector<int>{0, 1, 2, 3}));
}

// Covers both ways through RemoveCell: a cell that is not in the row, and the very cell that marks
// the insert position, which must not be kept as a position once it is gone.
TEST_F(CGroupStructureFixture, RemoveCellMovesTheInsertPositionToTheEndWhetherFoundOrNot) {
    row.AddCell(&a, CLayoutOptions(), false);
    row.AddCell(&b, CLayoutOptions(), false);
    row.SetInsertPosition(nullptr);
    // c was never added; the cells stay as they are, yet the insert position still jumps from the
    // front to the last cell.
    row.RemoveCell(&c, true);
    EXPECT_EQ(row.GetInsertPosition(), &b);

    row.SetInsertPosition(&a);
    row.RemoveCell(&a, true); // not owned: only detached
    EXPECT_FALSE(a.HasParent());
    EXPECT_EQ(row.GetInsertPosition(), &b);
    EXPECT_EQ(row.GetSize(), C2DSize(10, 10));
    // b stood at x = 10 behind a, so the removal also has to close the gap at once.
    EXPECT_EQ(b.arranged, C2DPoint(0, 0));
}

// Deletion needs both the ownership given to AddCell and the true given to RemoveCell. With false,
// even an owned cell is only detached, and the caller must delete it from then on.
TEST(GroupLayoutCell, RemoveCellDeletesOnlyOwnedCellsWhenAsked) {
    int destroyed = 0;
    CGroupLayoutCell row(C2DSize(0, 0));
    auto* kept = new CTestLayoutCell({10, 10}, &destroyed);
    auto* deleted = new CTestLayoutCell({10, 10}, &destroyed);
    row.AddCell(kept, CLayoutOptions(), true);
    row.AddCell(deleted, CLayoutOptions(), true);
    row.RemoveCell(kept, false);
    EXPECT_EQ(destroyed, 0);
    EXPECT_FALSE(kept->HasParent());
    row.RemoveCell(deleted, true);
    EXPECT_EQ(destroyed, 1);
    // The row gave the cell up without deleting it, so the test has to free it.
    delete kept;
}

TEST(GroupLayoutCell, ChangingReturnedOptionsRelaysTheGroupAtOnce) {
    CGroupLayoutCell row(C2DSize(100, 10));
    row.SetAutoWidth(false);
    CTestLayoutCell child({20, 10});
    // The returned object is the group's own copy of the options, and changes made through it
    // reach the group.
    ILayoutOptions* options = row.AddCell(&child, CLayoutOptions(), false);
    row.SetLayoutEnabled(true);
    ASSERT_EQ(child.arranged, C2DPoint(0, 0));
    // The single flex child takes the whole free width: 20 + 80 = 100.
    options->SetFlex(1.0f);
    EXPECT_EQ(child.GetSize(), C2DSize(100, 10));
    options->SetHorizontalPosition(5);
    EXPECT_EQ(child.arranged, C2DPoint(5, 0));

    // The options given to AddCell are copied: the caller's object is never listened to.
    row.RemoveCell(&child, false);
    CLayoutOptions callerOptions;
    ILayoutOptions* second = row.AddCell(&child, callerOptions, false);
    EXPECT_NE(second, &callerOptions);
    // Taken after the second AddCell, whose own layout pass would otherwise be counted. The
    // SetFlex below is a real change from 0 to 3, so a group listening to the caller's object
    // would arrange again.
    const int arranges = child.arrangeCount;
    callerOptions.SetFlex(3.0f);
    EXPECT_EQ(child.arrangeCount, arranges);
}

// Clearing goes down the tree before cells are dropped: owned cells are deleted, and a cell that
// is not owned is also told to clear itself but survives. Width before: 4 + 10 + 10 + 5 + 10 + 7 +
// 4 = 50; afterwards the two margins remain, 8.
TEST(GroupLayoutCell, ClearCellsEmptiesTheSubtreeDeletesOwnedAndReleasesTheOthers) {
    int destroyed = 0;
    CGroupLayoutCell root(0, 0, 4, 0, 10, kHorizontal);
    auto* ownedGroup = new CGroupLayoutCell(C2DSize(0, 0));
    auto* grandchild = new CTestLayoutCell({10, 10}, &destroyed);
    ownedGroup->AddCell(grandchild, CLayoutOptions(), true);
    auto* ownedLeaf = new CTestLayoutCell({5, 5}, &destroyed);
    CTestLayoutCell kept({7, 7});
    root.AddCell(ownedGroup, CLayoutOptions(), true);
    root.AddCell(ownedLeaf, CLayoutOptions(), true);
    root.AddCell(&kept, CLayoutOptions(), false);
    root.SetLayoutEnabled(true);
    ASSERT_EQ(root.GetSize(), C2DSize(50, 10));

    root.ClearCells();
    EXPECT_EQ(destroyed, 2); // the grandchild through its group, and the owned leaf
    EXPECT_EQ(kept.clearCount, 1);
    EXPECT_FALSE(kept.HasParent());
    EXPECT_EQ(root.GetSize(), C2DSize(8, 0));
    // With no cells left, the end and the front are the same position, reported as null.
    EXPECT_EQ(root.GetInsertPosition(), nullptr);
}

// Emptying a child group re-lays that child out; its group must not measure siblings it has
// already deleted.
TEST(GroupLayoutCell, ClearCellsSurvivesChildrenThatRelayOutWhileEmptied) {
    int destroyed = 0;
    CGroupLayoutCell root(C2DSize(0, 0));
    for (int i = 0; i < 3; ++i) {
        auto* group = new CGroupLayoutCell(C2DSize(0, 0));
        // The cell belongs to its inner group, which belongs to the root, so the count of 3 is
        // reached only if deletion passes through both levels. The widths 10, 11 and 12 plus two
        // default gaps of 10 make 53.
        group->AddCell(new CTestLayoutCell({10 + i, 10}, &destroyed), CLayoutOptions(), true);
        root.AddCell(group, CLayoutOptions(), true);
    }
    root.SetLayoutEnabled(true);
    ASSERT_EQ(root.GetSize(), C2DSize(53, 10));
    root.ClearCells();
    EXPECT_EQ(destroyed, 3);
    EXPECT_EQ(root.GetSize(), C2DSize(0, 0));
}

TEST(GroupLayoutCell, DestructorDeletesOwnedChildrenAndReleasesTheOthers) {
    int destroyed = 0;
    // Declared outside the block so that it outlives the row and can show that its parent link was
    // cut.
    CTestLayoutCell kept({7, 7});
    {
        CGroupLayoutCell row(C2DSize(0, 0));
        row.AddCell(new CTestLayoutCell({5, 5}, &destroyed), CLayoutOptions(), true);
        row.AddCell(&kept, CLayoutOptions(), false);
        row.SetLayoutEnabled(true);
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_FALSE(kept.HasParent());
    // Destroying a group does not clear the cells it merely referred to, unlike ClearCells, which
    // does.
    EXPECT_EQ(kept.clearCount, 0);
}

TEST(GroupLayoutCell, SettersRelayOutOnlyOnAChange) {
    CGroupLayoutCell row(0, 0, 0, 0, 0, kHorizontal);
    CTestLayoutCell child({10, 10});
    row.AddCell(&child, CLayoutOptions(), false);
    row.SetLayoutEnabled(true);
    // Each call repeats the value the row already has, from its constructor or its start state, so
    // none may cause a layout pass.
    const std::function<void()> unchanged[] = {
        [&] { row.SetSpacing(0); },
        [&] { row.SetLayoutType(kHorizontal); },
        [&] { row.SetHorizontalMargin(0); },
        [&] { row.SetVerticalMargin(0); },
        [&] { row.SetAlignment(Align::kLeft, Align::kTop); },
        [&] { row.SetHorizontalAlignment(Align::kLeft); },
        [&] { row.SetVerticalAlignment(Align::kTop); },
        [&] { row.SetAutoWidth(true); },
        [&] { row.SetAutoHeight(true); },
        [&] { row.SetAutoSize(true); },
        [&] {
            row.SetFixedSize({0, 0});
        },
    };
    const int arranges = child.arrangeCount;
    for (const auto& set : unchanged)
        set();
    EXPECT_EQ(child.arrangeCount, arranges);

    row.SetLayoutType(kVertical);
    row.SetSpacing(3);
    row.SetHorizontalMargin(2);
    // One arrange for each of the three setters, even for the spacing, which moves nothing with a
    // single child.
    EXPECT_EQ(child.arrangeCount, arranges + 3);
    // Now a column: 2 + 10 + 2 wide and 10 high, as a lone child has no gap.
    EXPECT_EQ(row.GetSize(), C2DSize(14, 10));
    row.SetFixedSize({40, 30});
    // The fixed size takes effect only once auto size is off; the content size goes on reporting
    // the measured 14 x 10.
    row.SetAutoSize(false);
    EXPECT_EQ(row.GetSize(), C2DSize(40, 30));
    EXPECT_EQ(row.GetContentSize(), C2DSize(14, 10));
}

// The size given to the constructor is merely stored. It shows up per axis when auto is switched
// off, as the height of 60 does at the end while the width stays that of the empty content.
TEST(GroupLayoutCell, FixedSizeConstructorMakesAnAutoSizedRowWithSpacing10) {
    CGroupLayoutCell row(C2DSize(80, 60));
    EXPECT_EQ(row.GetLayoutType(), kHorizontal);
    EXPECT_EQ(row.GetSpacing(), 10);
    EXPECT_EQ(row.GetHorizontalMargin(), 0);
    EXPECT_EQ(row.GetVerticalMargin(), 0);
    EXPECT_TRUE(row.IsAutoWidth());
    EXPECT_TRUE(row.IsAutoHeight());
    EXPECT_EQ(row.GetFixedSize(), C2DSize(80, 60));
    EXPECT_EQ(row.GetHorizontalAlignment(), Align::kLeft);
    EXPECT_EQ(row.GetVerticalAlignment(), Align::kTop);
    EXPECT_EQ(row.GetSize(), C2DSize(0, 0));
    row.SetLayoutEnabled(true);
    EXPECT_EQ(row.GetSize(), C2DSize(0, 0)); // the empty content, since auto size is on
    row.SetAutoHeight(false);
    EXPECT_EQ(row.GetSize(), C2DSize(0, 60));
}

} // namespace
