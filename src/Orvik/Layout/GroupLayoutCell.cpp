// The layout group: its structure (entries and the insert position), its measuring of rows,
// columns and stacks, and its arranging pass (fractions, flex, placement).
#include "Orvik/Layout/GroupLayoutCell.h"

#include "Orvik/Core/FloatToInt.h"

#include <algorithm>

namespace Orvik::Layout {

namespace {

// Keeps children in a linked list and lays them out in two passes. MeasureContent works out the
// room they need; Arrange, called with the group's size already set, resizes children by
// fractions, then by flex, and finally hands each child its origin. The second pass builds on the
// stored size, content size and origin, so its steps depend on their order. Changes to the
// structure or settings end in UpdateLayout, except for moving the insert position, which affects
// only later AddCell calls.
bool IsKnownLayoutType(ELayoutType layoutType) {
    return layoutType == kHorizontal || layoutType == kVertical || layoutType == kStack;
}

bool IsPositionSet(const CLayoutOptions& options, bool xAxis) {
    return xAxis ? options.IsHorizontalPositionSet() : options.IsVerticalPositionSet();
}

} // namespace

CGroupLayoutCell::CGroupLayoutCell(const Core::C2DSize& fixedSize)
    : CGroupLayoutCell(fixedSize.width, fixedSize.height, 0, 0, 10, kHorizontal) {}

// m_insertPosition is initialised from m_entries, so m_entries must stay declared before it in the
// class.
CGroupLayoutCell::CGroupLayoutCell(int fixedWidth, int fixedHeight, int horizontalMargin, int verticalMargin,
                                   int spacing, ELayoutType layoutType)
    : CBaseGroupLayoutCell(horizontalMargin, verticalMargin, {fixedWidth, fixedHeight}),
      m_insertPosition(m_entries.end()), m_spacing(spacing), m_layoutType(layoutType) {}

CGroupLayoutCell::~CGroupLayoutCell() {
    for (CEntry& entry : m_entries)
        ReleaseEntry(entry, true);
    m_entries.clear();
}

// Returns the group's own copy of the options, through which the caller can change the child's
// layout later. The pointer stays good while other children come and go, since list nodes do not
// move, and ends with this entry. A null cell adds nothing and returns null.
ILayoutOptions* CGroupLayoutCell::AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned) {
    if (cell == nullptr)
        return nullptr;
    const CEntries::iterator added = m_entries.emplace(m_insertPosition, cell, options, owned);
    cell->SetParent(this);
    UpdateLayout();
    // Listening starts after the first layout, so that pass is not triggered a second time through
    // these options.
    ListenTo(*added);
    // Moving past the new entry keeps successive calls in order: adding A, then B, gives A, B.
    m_insertPosition = std::next(added);
    return &added->options;
}

void CGroupLayoutCell::RemoveCell(ILayoutCell* cell, bool deleteIfOwned) {
    const CEntries::iterator found =
        std::find_if(m_entries.begin(), m_entries.end(), [cell](const CEntry& entry) { return entry.cell == cell; });
    if (found != m_entries.end()) {
        // Must come before the erase, since it unhooks the listener from the options inside the
        // entry. An owned cell may be deleted here, so the caller's pointer can be dangling
        // afterwards.
        ReleaseEntry(*found, deleteIfOwned);
        m_entries.erase(found);
        // The erased entry may be the one the insert position pointed at, so the iterator is reset
        // before the relayout can lead to its use.
        m_insertPosition = m_entries.end();
        UpdateLayout();
    }
    m_insertPosition = m_entries.end();
}

// Names the cell that new ones follow; null means the front. With cells A, B, C, passing A makes
// the next AddCell insert between A and B.
void CGroupLayoutCell::SetInsertPosition(ILayoutCell* after) {
    if (after == GetInsertPosition())
        return;
    if (after == nullptr) {
        m_insertPosition = m_entries.begin();
        return;
    }
    const CEntries::iterator found =
        std::find_if(m_entries.begin(), m_entries.end(), [after](const CEntry& entry) { return entry.cell == after; });
    m_insertPosition = found == m_entries.end() ? found : std::next(found);
}

ILayoutCell* CGroupLayoutCell::GetInsertPosition() const {
    // The front has no predecessor, and stepping back from begin() is undefined. An empty list
    // also ends here, as its begin() equals its end().
    if (m_insertPosition == m_entries.begin())
        return nullptr;
    return std::prev(CEntries::const_iterator(m_insertPosition))->cell;
}

void CGroupLayoutCell::ClearCells() {
    // The entries leave the group before any child is emptied or deleted: emptying a child
    // re-lays it out, and a group that still listed its deleted siblings would measure them.
    CEntries entries;
    // Splicing moves the nodes without copying them, so the options keep their addresses and
    // ReleaseEntry can still unhook the listener from them.
    entries.splice(entries.begin(), m_entries);
    // After the splice an iterator to a moved entry belongs to the local list, so it has to be
    // reset here.
    m_insertPosition = m_entries.end();
    for (CEntry& entry : entries) {
        // False keeps an owned child alive, because its own cells are still to be cleared below;
        // the delete follows after that.
        ReleaseEntry(entry, false);
        if (entry.cell == nullptr)
            continue;
        entry.cell->ClearCells();
        if (entry.owned)
            delete entry.cell;
    }
    entries.clear();
    UpdateLayout();
}

void CGroupLayoutCell::SetLayoutEnabled(bool enabled) {
    for (CEntry& entry : m_entries)
        if (entry.cell != nullptr)
            entry.cell->SetLayoutEnabled(enabled);
    CLayoutCell::SetLayoutEnabled(enabled);
}

void CGroupLayoutCell::SetLayoutType(ELayoutType layoutType) {
    if (layoutType == m_layoutType)
        return;
    m_layoutType = layoutType;
    UpdateLayout();
}

void CGroupLayoutCell::SetSpacing(int spacing) {
    if (spacing == m_spacing)
        return;
    m_spacing = spacing;
    UpdateLayout();
}

// In a row with margin 5, spacing 10 and widths 30 and 50, the running extent goes 5, 45, 105;
// taking off the last spacing and adding the right margin gives 100. Without visible children a
// row or column measures as two margins along its direction and 0 across it, and a stack as 0 x 0.
void CGroupLayoutCell::MeasureContent(bool updateChildren) {
    const std::int64_t horizontalMargin = GetHorizontalMargin();
    const std::int64_t verticalMargin = GetVerticalMargin();
    if (!IsKnownLayoutType(m_layoutType)) {
        StoreContentSize(horizontalMargin, verticalMargin);
        return;
    }
    const bool horizontal = m_layoutType == kHorizontal;
    // Along a row or column: the running extent; across it (and both ways in a stack): the
    // largest extent of a child, margins included.
    std::int64_t running = horizontal ? horizontalMargin : verticalMargin;
    std::int64_t widest = 0;
    std::int64_t highest = 0;
    bool anyChild = false;
    for (CEntry& entry : m_entries) {
        // An invisible child takes neither room nor spacing.
        if (entry.cell == nullptr || !entry.cell->IsVisible())
            continue;
        // Children are measured before their sizes are read, so nested groups settle from the
        // inside out.
        if (updateChildren)
            entry.cell->UpdateSize();
        const Core::C2DSize size = entry.cell->GetSize();
        // Children sized as fractions take what the group gives them and must not enlarge it.
        const std::int64_t width = updateChildren && entry.options.HasWidthFraction() ? 0 : size.width;
        const std::int64_t height = updateChildren && entry.options.HasHeightFraction() ? 0 : size.height;
        const CLayoutOptions& options = entry.options;
        // A set position counts from the group's edge and so already covers the near side; only
        // the far margin is added. With margin 5 and width 50, position 20 gives 75, and no
        // position gives 60.
        const std::int64_t xExtent = options.IsHorizontalPositionSet()
                                         ? options.GetHorizontalPosition() + width + horizontalMargin
                                         : width + 2 * horizontalMargin;
        const std::int64_t yExtent = options.IsVerticalPositionSet()
                                         ? options.GetVerticalPosition() + height + verticalMargin
                                         : height + 2 * verticalMargin;
        switch (m_layoutType) {
        case kHorizontal:
            // A fixed position replaces the running extent, and the children after it continue
            // from there: position 200 and width 30 with spacing 10 leave it at 240.
            running =
                (options.IsHorizontalPositionSet() ? options.GetHorizontalPosition() : running) + width + m_spacing;
            highest = std::max(highest, yExtent);
            break;
        case kVertical:
            running = (options.IsVerticalPositionSet() ? options.GetVerticalPosition() : running) + height + m_spacing;
            widest = std::max(widest, xExtent);
            break;
        default:
            widest = std::max(widest, xExtent);
            highest = std::max(highest, yExtent);
            break;
        }
        anyChild = true;
    }
    if (m_layoutType == kStack) {
        StoreContentSize(widest, highest);
        return;
    }
    // Each visible child added a spacing behind it, and the last one has no neighbour to be kept
    // apart from.
    if (anyChild)
        running -= m_spacing;
    if (horizontal)
        StoreContentSize(running + horizontalMargin, highest);
    else
        StoreContentSize(widest, running + verticalMargin);
}

void CGroupLayoutCell::Arrange(const Core::C2DPoint& origin) {
    // Stored first because the placing methods read the origin back through GetOrigin.
    StoreOrigin(origin);
    if (!IsKnownLayoutType(m_layoutType))
        return;
    float flexSum = 0.0f;
    // Fractions come before flex, because flex shares out what the content leaves free. When a
    // fraction resized a child, the content is measured again with false, so that the new size
    // counts instead of 0.
    if (ApplyFractions(flexSum))
        MeasureContent(false);
    // A stack has no running direction to share out, so flex does nothing there. The test for 0
    // also protects the division in ApplyFlex. Measuring again afterwards lets PlaceInFlow align
    // the block by the grown or shrunken sizes.
    if (m_layoutType != kStack && flexSum != 0.0f && ApplyFlex(flexSum))
        MeasureContent(false);
    if (m_layoutType == kStack)
        PlaceInStack();
    else
        PlaceInFlow(m_layoutType == kHorizontal);
}

// Adds to flexSum without resetting it, so the caller passes 0. The sum takes in the same visible
// children that ApplyFlex later serves, which makes their shares add up to the whole free space.
bool CGroupLayoutCell::ApplyFractions(float& flexSum) {
    const Core::C2DSize size = GetSize();
    const std::int64_t innerWidth = static_cast<std::int64_t>(size.width) - 2 * std::int64_t{GetHorizontalMargin()};
    const std::int64_t innerHeight = static_cast<std::int64_t>(size.height) - 2 * std::int64_t{GetVerticalMargin()};
    bool changed = false;
    for (CEntry& entry : m_entries) {
        if (entry.cell == nullptr || !entry.cell->IsVisible())
            continue;
        flexSum += entry.options.GetFlex();
        // The call stands left of || so that it runs for every visible child; the other way round,
        // the first change would keep the rest from being resized.
        changed = ResizeByFractions(entry, innerWidth, innerHeight) || changed;
    }
    return changed;
}

// With 100 pixels free and three children of flex 1, the unit is 33.33. The first gets 33 and
// carries 0.33, the second gets 34 and carries -0.33, and the third gets 33, which makes 100 in
// total. flexSum must not be 0.
bool CGroupLayoutCell::ApplyFlex(float flexSum) {
    const bool horizontal = m_layoutType == kHorizontal;
    const Core::C2DSize size = GetSize();
    const Core::C2DSize content = GetContentSize();
    const std::int64_t freeSpace =
        horizontal ? std::int64_t{size.width} - content.width : std::int64_t{size.height} - content.height;
    if (freeSpace == 0)
        return false;
    // Negative when the content is larger than the group: the flex children shrink.
    const float unit = static_cast<float>(freeSpace) / flexSum;
    // The rounding remainder moves on to the next flex child, so the deltas add up to the free
    // space but for the last carry.
    float carry = 0.0f;
    bool changed = false;
    for (CEntry& entry : m_entries) {
        const float flex = entry.options.GetFlex();
        if (entry.cell == nullptr || !entry.cell->IsVisible() || flex == 0.0f)
            continue;
        carry += unit * flex;
        // Rounds to the nearest integer, halves away from zero, so shrinking mirrors growing.
        const int delta =
            carry >= 0.0f ? Core::SaturatingTruncateToInt(carry + 0.5f) : Core::SaturatingTruncateToInt(carry - 0.5f);
        carry -= static_cast<float>(delta);
        const Core::C2DSize current = entry.cell->GetSize();
        Core::C2DSize grown = current;
        int& along = horizontal ? grown.width : grown.height;
        along = Core::ClampToInt(std::int64_t{along} + delta);
        if (grown != current) {
            entry.cell->SetSize(grown);
            changed = true;
        }
    }
    return changed;
}

// A set position is an offset from the group's origin and ignores the margin; otherwise the child
// is aligned within the group's whole size. The result stays in 64 bits until the caller clamps
// it.
std::int64_t CGroupLayoutCell::PlaceAlong(const CEntry& entry, bool xAxis, const Core::C2DSize& child) const {
    const Core::C2DPoint& origin = GetOrigin();
    const Core::C2DSize size = GetSize();
    const CLayoutOptions& options = entry.options;
    if (xAxis)
        return options.IsHorizontalPositionSet() ? std::int64_t{origin.x} + options.GetHorizontalPosition()
                                                 : AlignInSpan(options.GetHorizontalAlignment(), origin.x, size.width,
                                                               child.width, GetHorizontalMargin());
    return options.IsVerticalPositionSet()
               ? std::int64_t{origin.y} + options.GetVerticalPosition()
               : AlignInSpan(options.GetVerticalAlignment(), origin.y, size.height, child.height, GetVerticalMargin());
}

void CGroupLayoutCell::PlaceInFlow(bool horizontal) {
    const Core::C2DPoint& origin = GetOrigin();
    const Core::C2DSize size = GetSize();
    const Core::C2DSize content = GetContentSize();
    // The block of children sits by the group's own alignment when the group is larger (or
    // smaller) than its content.
    std::int64_t cursor =
        horizontal ? std::int64_t{origin.x} + GetHorizontalMargin() +
                         AlignInSpan(GetHorizontalAlignment(), 0, std::int64_t{size.width} - content.width, 0, 0)
                   : std::int64_t{origin.y} + GetVerticalMargin() +
                         AlignInSpan(GetVerticalAlignment(), 0, std::int64_t{size.height} - content.height, 0, 0);
    for (CEntry& entry : m_entries) {
        if (entry.cell == nullptr)
            continue;
        if (!entry.cell->IsVisible()) {
            // An invisible child is still arranged, at 0, 0, but leaves the cursor where it is, so
            // its neighbours close up.
            entry.cell->Arrange({0, 0});
            continue;
        }
        const Core::C2DSize child = entry.cell->GetSize();
        // A child with a fixed position carries the cursor along.
        const std::int64_t along =
            IsPositionSet(entry.options, horizontal) ? PlaceAlong(entry, horizontal, child) : cursor;
        // Across the row or column the child is placed by its own options, independent of its
        // siblings.
        const std::int64_t across = PlaceAlong(entry, !horizontal, child);
        if (horizontal)
            entry.cell->Arrange({Core::ClampToInt(along), Core::ClampToInt(across)});
        else
            entry.cell->Arrange({Core::ClampToInt(across), Core::ClampToInt(along)});
        // The cursor advances from the unclamped 64-bit position, so clamping one child's origin
        // does not shift the next.
        cursor = along + (horizontal ? child.width : child.height) + m_spacing;
    }
}

// Children are placed independently of each other and may overlap. Unlike in a row or column,
// invisible ones get their regular place as well.
void CGroupLayoutCell::PlaceInStack() {
    for (CEntry& entry : m_entries) {
        if (entry.cell == nullptr)
            continue;
        const Core::C2DSize child = entry.cell->GetSize();
        entry.cell->Arrange(
            {Core::ClampToInt(PlaceAlong(entry, true, child)), Core::ClampToInt(PlaceAlong(entry, false, child))});
    }
}

} // namespace Orvik::Layout
