// The common part of layout groups and tables: the settings that re-lay a group out, the
// measuring pass, the handling of child entries and the saturating arithmetic of placement.
#include "Orvik/Layout/BaseGroupLayoutCell.h"

#include "Orvik/Core/FloatToInt.h"

namespace Orvik::Layout {

// Turns changed settings and changed child options into relayouts, and holds the sizing steps that
// derived groups share. Setters store a differing value and then call UpdateLayout; a child's
// options reach the same method through m_relayoutCommand, which ListenTo hooks up and
// ReleaseEntry unhooks. UpdateSize has the derived MeasureContent fill the content size through
// StoreContentSize, then picks content or fixed size per axis. AlignInSpan takes a plain int and
// has one case for both axes, which holds only while the values compared here stay equal.
static_assert(Core::Align::kHCentre == static_cast<int>(Core::Align::kVCentre) &&
                  Core::Align::kRight == static_cast<int>(Core::Align::kBottom),
              "one placement serves both axes");

namespace {

// Stores a changed value and reports whether it changed.
template <class T> bool StoreChanged(T& field, T value) {
    if (field == value)
        return false;
    field = value;
    return true;
}

} // namespace

// Both auto flags start out true, so the fixed size takes effect only on an axis whose flag is
// later switched off.
CBaseGroupLayoutCell::CBaseGroupLayoutCell(int horizontalMargin, int verticalMargin, const Core::C2DSize& fixedSize)
    : m_relayoutCommand(this, &CBaseGroupLayoutCell::UpdateLayout), m_horizontalMargin(horizontalMargin),
      m_verticalMargin(verticalMargin), m_fixedWidth(fixedSize.width), m_fixedHeight(fixedSize.height) {}

void CBaseGroupLayoutCell::SetAutoWidth(bool automatic) {
    if (StoreChanged(m_autoWidth, automatic))
        UpdateLayout();
}

void CBaseGroupLayoutCell::SetAutoHeight(bool automatic) {
    if (StoreChanged(m_autoHeight, automatic))
        UpdateLayout();
}

void CBaseGroupLayoutCell::SetAutoSize(bool automatic) {
    // Both flags are stored before the test: joining the two calls with || would skip the height
    // whenever the width had changed. One relayout then covers both.
    const bool widthChanged = StoreChanged(m_autoWidth, automatic);
    const bool heightChanged = StoreChanged(m_autoHeight, automatic);
    if (widthChanged || heightChanged)
        UpdateLayout();
}

void CBaseGroupLayoutCell::SetFixedSize(const Core::C2DSize& size) {
    if (size == GetFixedSize())
        return;
    m_fixedWidth = size.width;
    m_fixedHeight = size.height;
    UpdateLayout();
}

void CBaseGroupLayoutCell::SetAlignment(Core::Align::EHAlign horizontal, Core::Align::EVAlign vertical) {
    if (horizontal == m_horizontalAlignment && vertical == m_verticalAlignment)
        return;
    m_horizontalAlignment = horizontal;
    m_verticalAlignment = vertical;
    UpdateLayout();
}

void CBaseGroupLayoutCell::SetHorizontalAlignment(Core::Align::EHAlign alignment) {
    if (StoreChanged(m_horizontalAlignment, alignment))
        UpdateLayout();
}

void CBaseGroupLayoutCell::SetVerticalAlignment(Core::Align::EVAlign alignment) {
    if (StoreChanged(m_verticalAlignment, alignment))
        UpdateLayout();
}

void CBaseGroupLayoutCell::SetHorizontalMargin(int margin) {
    if (StoreChanged(m_horizontalMargin, margin))
        UpdateLayout();
}

void CBaseGroupLayoutCell::SetVerticalMargin(int margin) {
    if (StoreChanged(m_verticalMargin, margin))
        UpdateLayout();
}

void CBaseGroupLayoutCell::UpdateSize() {
    if (!IsDirty())
        return;
    // Measured even when both axes are fixed, because the content size also serves the arranging
    // pass, for example to find the free space of a row.
    MeasureContent(true);
    SetSize({m_autoWidth ? m_contentWidth : m_fixedWidth, m_autoHeight ? m_contentHeight : m_fixedHeight});
    ClearDirty();
}

// The listener hangs on the options inside the entry, so the entry must stay at its address until
// ReleaseEntry has removed it.
void CBaseGroupLayoutCell::ListenTo(CEntry& entry) { entry.options.GetChangedEvent().AddListener(m_relayoutCommand); }

void CBaseGroupLayoutCell::ReleaseEntry(CEntry& entry, bool deleteIfOwned) {
    entry.options.GetChangedEvent().RemoveListener(&m_relayoutCommand);
    if (entry.cell == nullptr)
        return;
    // The link goes first, so that a child being deleted does not try to leave this group.
    entry.cell->SetParent(nullptr);
    if (entry.owned && deleteIfOwned)
        delete entry.cell;
}

// Callers sum in 64 bits and narrow here, so a sum beyond the int range becomes the nearest int
// limit.
void CBaseGroupLayoutCell::StoreContentSize(std::int64_t width, std::int64_t height) {
    m_contentWidth = Core::ClampToInt(width);
    m_contentHeight = Core::ClampToInt(height);
}

// With start 10, span 100, size 40 and margin 5, left gives 15, centre 40 and right 65. Centring
// leaves the margin out. A size larger than the span is allowed: size 141 centred gives 10 + (-41
// / 2) = -10.
std::int64_t CBaseGroupLayoutCell::AlignInSpan(int alignment, std::int64_t start, std::int64_t span, std::int64_t size,
                                               std::int64_t margin) {
    switch (alignment) {
    case Core::Align::kHCentre: // kVCentre has the same value
        return start + (span - size) / 2;
    case Core::Align::kRight: // and kBottom
        return start + span - margin - size;
    default:
        return start + margin;
    }
}

int CBaseGroupLayoutCell::FractionOf(std::int64_t inner, float fraction) {
    // The product is taken in float, as the fraction is stored, so in-range results stay those of
    // a float multiplication.
    return Core::SaturatingTruncateToInt(static_cast<float>(inner) * fraction);
}

// The caller must have ruled out a null cell. An axis without a fraction keeps its current size,
// and the result tells the caller whether the content has to be measured again.
bool CBaseGroupLayoutCell::ResizeByFractions(const CEntry& entry, std::int64_t widthBase, std::int64_t heightBase) {
    const Core::C2DSize current = entry.cell->GetSize();
    Core::C2DSize wanted = current;
    if (entry.options.HasWidthFraction())
        wanted.width = FractionOf(widthBase, entry.options.GetWidth());
    if (entry.options.HasHeightFraction())
        wanted.height = FractionOf(heightBase, entry.options.GetHeight());
    if (wanted == current)
        return false;
    entry.cell->SetSize(wanted);
    return true;
}

} // namespace Orvik::Layout
