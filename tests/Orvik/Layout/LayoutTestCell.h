// A leaf cell for the layout tests: it has a fixed natural size (which it takes again whenever it
// is measured while dirty, as widget cells do) and records how it was measured and arranged.
#pragma once

#include "Orvik/Layout/LayoutCell.h"
#include "Orvik/Layout/LayoutOptions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

namespace Orvik::Layout::Testing {

class CTestLayoutCell : public CLayoutCell {
public:
    explicit CTestLayoutCell(const Core::C2DSize& natural, int* destroyedCount = nullptr)
        : natural(natural), m_destroyedCount(destroyedCount) {}
    ~CTestLayoutCell() override {
        if (m_destroyedCount != nullptr)
            ++*m_destroyedCount;
    }

    void UpdateSize() override {
        ++measureCount;
        if (!IsDirty())
            return;
        SetSize(natural);
        ClearDirty();
    }
    void Arrange(const Core::C2DPoint& origin) override {
        StoreOrigin(origin);
        arranged = origin;
        ++arrangeCount;
    }
    void ClearCells() override { ++clearCount; }
    void SetLayoutEnabled(bool enabled) override {
        // What the parent's flag was when the flag reached this cell: tells the order in which a
        // group passes it down.
        parentEnabledWhenReached = parentSeen != nullptr && parentSeen->IsLayoutEnabled();
        CLayoutCell::SetLayoutEnabled(enabled);
    }
    // Changes the natural size and lays the change out, as a widget whose content changed does.
    void Resize(const Core::C2DSize& size) {
        natural = size;
        UpdateLayout();
    }
    using CLayoutCell::IsDirty;

    Core::C2DSize natural;
    Core::C2DPoint arranged{-9999, -9999}; // never arranged yet
    int arrangeCount = 0;
    int measureCount = 0;
    int clearCount = 0;
    const ILayoutCell* parentSeen = nullptr;
    bool parentEnabledWhenReached = false;

private:
    int* m_destroyedCount;
};

// A test cell that a case adds to its group: natural size, visibility and the options it is
// added with.
struct SCellPlan {
    Core::C2DSize natural;
    bool visible = true;
    CLayoutOptions options;
};

inline SCellPlan Cell(int width, int height) {
    SCellPlan plan;
    plan.natural = {width, height};
    return plan;
}

inline SCellPlan HiddenCell(int width, int height) {
    SCellPlan plan = Cell(width, height);
    plan.visible = false;
    return plan;
}

// Alignments as plain ints, so that cases can give values outside the known ones.
inline SCellPlan AlignedCell(int width, int height, int horizontal, int vertical) {
    SCellPlan plan = Cell(width, height);
    plan.options.SetHorizontalAlignment(static_cast<Core::Align::EHAlign>(horizontal));
    plan.options.SetVerticalAlignment(static_cast<Core::Align::EVAlign>(vertical));
    return plan;
}

inline SCellPlan FractionCell(int width, int height, float widthFraction, float heightFraction) {
    SCellPlan plan = Cell(width, height);
    plan.options.SetWidth(widthFraction);
    plan.options.SetHeight(heightFraction);
    return plan;
}

inline SCellPlan FlexCell(int width, int height, float flex) {
    SCellPlan plan = Cell(width, height);
    plan.options.SetFlex(flex);
    return plan;
}

inline SCellPlan PositionedCell(int width, int height, std::optional<int> x, std::optional<int> y) {
    SCellPlan plan = Cell(width, height);
    if (x)
        plan.options.SetHorizontalPosition(*x);
    if (y)
        plan.options.SetVerticalPosition(*y);
    return plan;
}

inline std::unique_ptr<CTestLayoutCell> MakeCell(const SCellPlan& plan) {
    auto cell = std::make_unique<CTestLayoutCell>(plan.natural);
    cell->SetVisible(plan.visible);
    return cell;
}

// Where a case expects a test cell to end up: its size and the origin it was arranged at.
struct SCellPlacement {
    Core::C2DSize size;
    Core::C2DPoint position;
};

inline SCellPlacement Placed(int width, int height, int x, int y) { return {{width, height}, {x, y}}; }

inline void ExpectPlacements(const std::vector<std::unique_ptr<CTestLayoutCell>>& cells,
                             const std::vector<SCellPlacement>& expected) {
    ASSERT_EQ(cells.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(cells[i]->GetSize(), expected[i].size);
        EXPECT_EQ(cells[i]->arranged, expected[i].position);
    }
}

} // namespace Orvik::Layout::Testing
