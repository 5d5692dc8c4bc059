// Tests of what every layout cell shares: the start state, the layout switch, UpdateLayout
// re-arranging in place or handing over to the parent, visibility and leaving a parent.
#include "Orvik/Layout/LayoutCell.h"

#include "Orvik/Layout/GroupLayoutCell.h"
#include "Orvik/Layout/LayoutTestCell.h"

#include <gtest/gtest.h>

namespace {

using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;
using Orvik::Layout::CGroupLayoutCell;
using Orvik::Layout::CLayoutOptions;
using Orvik::Layout::ILayoutOptions;
using Orvik::Layout::kHorizontal;
using Orvik::Layout::Testing::CTestLayoutCell;

// Exercises the behaviour cells share, using test cells that count their measures and arranges
// inside real row groups. Nothing is measured until layout is enabled, and a group hands that
// switch down to its children. From then on a change either re-arranges the cell where it stands,
// when its size stays the same, or passes to the parent, which places the siblings anew. The
// nested rows fixture makes the two paths visible through the sibling's arrange count and
// position. The last tests cover the size event and the ways a cell leaves its group: on request
// or by being destroyed.
class CSizeEventCounter : public Orvik::Core::ICommand {
public:
    void Execute() override { ++count; }
    int count = 0;
};

// While layout is off, adding, margins and visibility are stored without any measuring, so the row
// still reports (0, 0). Enabling the row catches up in one go: 3 + 20 + 3 = 26 wide, with the
// child at x = 3.
TEST(LayoutCell, NewCellIsDirtyVisibleParentlessAndWaitsForLayoutEnabled) {
    CGroupLayoutCell row(C2DSize(0, 0));
    CTestLayoutCell child({20, 10});
    EXPECT_TRUE(child.IsDirty());
    EXPECT_TRUE(child.IsVisible());
    EXPECT_FALSE(child.HasParent());
    EXPECT_FALSE(child.IsLayoutEnabled());

    row.AddCell(&child, CLayoutOptions(), false);
    row.SetHorizontalMargin(3);
    child.SetVisible(false);
    child.SetVisible(true);
    EXPECT_EQ(child.measureCount, 0);
    EXPECT_EQ(child.arrangeCount, 0);
    EXPECT_EQ(row.GetSize(), C2DSize(0, 0));

    row.SetLayoutEnabled(true);
    EXPECT_TRUE(child.IsLayoutEnabled());
    EXPECT_EQ(row.GetSize(), C2DSize(26, 10));
    EXPECT_EQ(child.arranged, C2DPoint(3, 0));
}

// The visible cell records whether its parent was already enabled when the switch reached it.
// False shows that the group turns itself on last, so its first layout finds children that are
// ready. Hidden children get the switch too, in both directions.
TEST(LayoutCell, GroupPassesLayoutEnabledToItsChildrenFirst) {
    CGroupLayoutCell row(C2DSize(0, 0));
    CTestLayoutCell visible({20, 10});
    CTestLayoutCell hidden({5, 5});
    hidden.SetVisible(false);
    visible.parentSeen = &row;
    row.AddCell(&visible, CLayoutOptions(), false);
    row.AddCell(&hidden, CLayoutOptions(), false);
    row.SetLayoutEnabled(true);
    EXPECT_FALSE(visible.parentEnabledWhenReached);
    EXPECT_TRUE(hidden.IsLayoutEnabled());
    row.SetLayoutEnabled(false);
    EXPECT_FALSE(visible.IsLayoutEnabled());
    EXPECT_FALSE(hidden.IsLayoutEnabled());
}

// A root row holding an inner row (with one cell) and a sibling cell behind it.
class CNestedRowsFixture : public ::testing::Test {
protected:
    // Inner is filled before it joins the root and layout is enabled on the root alone, so the
    // leaf is reached through both levels. The root then stands at (100, 50), which puts the
    // sibling at x = 100 + 20 = 120.
    CNestedRowsFixture() : root(0, 0, 0, 0, 0, kHorizontal), inner(0, 0, 0, 0, 0, kHorizontal) {
        innerOptions = inner.AddCell(&leaf, CLayoutOptions(), false);
        root.AddCell(&inner, CLayoutOptions(), false);
        root.AddCell(&sibling, CLayoutOptions(), false);
        root.SetLayoutEnabled(true);
        root.Layout({100, 50});
    }

    CGroupLayoutCell root;
    CGroupLayoutCell inner;
    CTestLayoutCell leaf{{20, 10}};
    CTestLayoutCell sibling{{30, 10}};
    // Options of the leaf within inner, not of inner within the root.
    ILayoutOptions* innerOptions = nullptr;
};

// Changing the alignment from centre to top is a real change, but inner stays 20 x 10, so the work
// ends there: one more arrange for the leaf and none for the sibling.
TEST_F(CNestedRowsFixture, UnchangedSizeReArrangesInPlace) {
    ASSERT_EQ(sibling.arranged, C2DPoint(120, 50));
    const int siblingArranges = sibling.arrangeCount;
    const int leafArranges = leaf.arrangeCount;
    innerOptions->SetVerticalAlignment(Orvik::Core::Align::kTop);
    EXPECT_EQ(leaf.arrangeCount, leafArranges + 1);
    EXPECT_EQ(sibling.arrangeCount, siblingArranges); // the root was not involved
}

// Inner grows from 20 to 25, so the root has to measure again: 25 + 30 = 55, and the sibling moves
// to 100 + 25 = 125.
TEST_F(CNestedRowsFixture, ChangedSizeHandsTheLayoutToTheParent) {
    leaf.Resize({25, 10});
    EXPECT_EQ(inner.GetSize(), C2DSize(25, 10));
    EXPECT_EQ(root.GetSize(), C2DSize(55, 10));
    EXPECT_EQ(sibling.arranged, C2DPoint(125, 50));
}

TEST_F(CNestedRowsFixture, HidingAChildReArrangesItsSiblings) {
    inner.SetVisible(false);
    EXPECT_EQ(root.GetSize(), C2DSize(30, 10));
    EXPECT_EQ(sibling.arranged, C2DPoint(100, 50));
    EXPECT_EQ(leaf.arranged, C2DPoint(0, 0)); // the hidden group was arranged at (0, 0)
    // Visibility in the hierarchy also depends on the parents; the leaf's own flag is untouched,
    // so showing inner again is enough to bring it back.
    EXPECT_FALSE(leaf.IsVisibleInHierarchy());
    EXPECT_TRUE(leaf.IsVisible());
    inner.SetVisible(true);
    EXPECT_EQ(sibling.arranged, C2DPoint(120, 50));
    EXPECT_TRUE(leaf.IsVisibleInHierarchy());
}

// The root has no parent to hand over to. It arranges its children again at its last position, and
// hidden or not it keeps its place at (100, 50).
TEST_F(CNestedRowsFixture, SetVisibleOnTheRootReArrangesItWhereItStands) {
    const int arranges = sibling.arrangeCount;
    root.SetVisible(false);
    EXPECT_EQ(sibling.arrangeCount, arranges + 1);
    EXPECT_EQ(sibling.arranged, C2DPoint(120, 50));
    EXPECT_FALSE(sibling.IsVisibleInHierarchy());
}

TEST_F(CNestedRowsFixture, SetVisibleWithTheSameValueDoesNothing) {
    const int arranges = sibling.arrangeCount;
    const int measures = leaf.measureCount;
    sibling.SetVisible(true);
    root.SetVisible(true);
    EXPECT_EQ(sibling.arrangeCount, arranges);
    EXPECT_EQ(leaf.measureCount, measures);
}

TEST_F(CNestedRowsFixture, ChildResizedByItsGroupReturnsToItsNaturalSize) {
    // Flex grows the sibling in a fixed-width root; without flex it measures its own size again.
    root.SetFixedSize({100, 10});
    root.SetAutoWidth(false);
    ILayoutOptions* siblingOptions = nullptr;
    // The fixture dropped the options returned for the sibling, so it is removed and added again
    // to get hold of them. Removal moves the insert position to the end, which keeps the sibling
    // behind inner.
    root.RemoveCell(&sibling, false);
    siblingOptions = root.AddCell(&sibling, CLayoutOptions(), false);
    siblingOptions->SetFlex(1.0f);
    // Inner's 20 and the sibling's 30 leave 50 free, and 30 + 50 = 80. Without a new measure, the
    // 80 would be taken for the natural size once flex is gone.
    EXPECT_EQ(sibling.GetSize(), C2DSize(80, 10));
    siblingOptions->SetFlex(0.0f);
    EXPECT_EQ(sibling.GetSize(), C2DSize(30, 10));
}

TEST(LayoutCell, SetSizeRaisesTheEventOnlyForAChange) {
    CTestLayoutCell cell({1, 1});
    CSizeEventCounter counter;
    cell.GetSizeChangedEvent().AddListener(counter);
    // A new cell has size (0, 0), whatever its natural size, so this is no change.
    cell.SetSize({0, 0});
    EXPECT_EQ(counter.count, 0);
    cell.SetSize({4, 0});
    cell.SetSize({4, 5});
    EXPECT_EQ(counter.count, 2);
    EXPECT_EQ(cell.GetSize(), C2DSize(4, 5));
}

// The cell asks to leave, so ownership goes back to the caller even though the row had been given
// it; the delete below is the test's duty.
TEST(LayoutCell, RemoveFromParentLeavesWithoutDeletingEvenWhenOwned) {
    int destroyed = 0;
    CGroupLayoutCell row(C2DSize(0, 0));
    auto* child = new CTestLayoutCell({20, 10}, &destroyed);
    row.AddCell(child, CLayoutOptions(), true);
    row.SetLayoutEnabled(true);
    ASSERT_EQ(row.GetSize(), C2DSize(20, 10));
    child->RemoveFromParent();
    EXPECT_FALSE(child->HasParent());
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(row.GetSize(), C2DSize(0, 0));
    delete child;
    EXPECT_EQ(destroyed, 1);
}

TEST(LayoutCell, CellDestroyedInsideAGroupLeavesIt) {
    CGroupLayoutCell row(C2DSize(0, 0));
    CTestLayoutCell kept({20, 10});
    auto* gone = new CTestLayoutCell({30, 10});
    row.AddCell(gone, CLayoutOptions(), false);
    row.AddCell(&kept, CLayoutOptions(), false);
    row.SetLayoutEnabled(true);
    ASSERT_EQ(row.GetSize(), C2DSize(60, 10));
    // The cell takes itself out of the row while being destroyed. The width drops from 30 + 10 +
    // 20 = 60 to 20 without any call on the row.
    delete gone;
    EXPECT_EQ(row.GetSize(), C2DSize(20, 10));
    // A full pass visits the remaining children; a pointer to the deleted cell left in the row
    // would be used here.
    row.Relayout();
    EXPECT_EQ(kept.arranged, C2DPoint(0, 0));
}

} // namespace
