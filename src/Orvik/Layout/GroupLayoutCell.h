// The layout group: places its children in a row, in a column or on top of each other, with
// margins, spacing between neighbours, children sized as fractions of the group and the free
// space of a row or column shared out by flex weights. The skin's ROW, COLUMN, CELL and
// LAYER_STACK elements and the widget cells are groups.
#pragma once

#include "Orvik/Layout/BaseGroupLayoutCell.h"

#include <list>

namespace Orvik::Layout {

// The skin names them "horizontal;vertical;stack". Another value measures as the margins and
// places nothing.
enum ELayoutType : int { kHorizontal = 0, kVertical = 1, kStack = 2 };

class CGroupLayoutCell : public CBaseGroupLayoutCell {
public:
    // Margins 0, spacing 10, a row.
    explicit CGroupLayoutCell(const Core::C2DSize& fixedSize);
    CGroupLayoutCell(int fixedWidth, int fixedHeight, int horizontalMargin, int verticalMargin, int spacing,
                     ELayoutType layoutType);
    // Deletes owned children and clears the others' parent links. It neither empties the
    // children nor leaves a parent of its own here: the cell part leaves it last.
    ~CGroupLayoutCell() override;

    ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned) override;
    // Whether or not the cell was found, the insert position goes back to the end.
    void RemoveCell(ILayoutCell* cell, bool deleteIfOwned) override;
    // A cell that the group does not hold moves the insert position to the end.
    void SetInsertPosition(ILayoutCell* after) override;
    ILayoutCell* GetInsertPosition() const override;
    // Empties the children's own cells too, then deletes owned children.
    void ClearCells() override;
    // Passes the flag to every child first (invisible ones too).
    void SetLayoutEnabled(bool enabled) override;
    void MeasureContent(bool updateChildren) override;
    void Arrange(const Core::C2DPoint& origin) override;

    ELayoutType GetLayoutType() const { return m_layoutType; }
    void SetLayoutType(ELayoutType layoutType);
    int GetSpacing() const { return m_spacing; }
    void SetSpacing(int spacing);

private:
    using CEntries = std::list<CEntry>;

    // Gives children sized as fractions of the group their sizes; reports whether any changed.
    bool ApplyFractions(float& flexSum);
    // Shares the free space of a row or column among the flex children; reports whether any
    // child changed.
    bool ApplyFlex(float flexSum);
    void PlaceInFlow(bool horizontal);
    void PlaceInStack();
    // Where a child placed on its own sits along one axis: its fixed position, else its alignment.
    std::int64_t PlaceAlong(const CEntry& entry, bool xAxis, const Core::C2DSize& child) const;

    CEntries m_entries;
    CEntries::iterator m_insertPosition; // AddCell inserts in front of it
    int m_spacing;
    ELayoutType m_layoutType;
};

} // namespace Orvik::Layout
