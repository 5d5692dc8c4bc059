// The common part of layout groups and tables: margins, fixed size and auto flags, the alignment
// of the block of children, the measuring pass and the entries that hold each child with the
// group's own copy of its options. Sums of sizes, margins and spacing come from skins and models;
// they are computed wide and saturated to the int range, never wrapped.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Layout/LayoutCell.h"

#include <cstdint>

namespace Orvik::Layout {

class CBaseGroupLayoutCell : public CLayoutCell, public virtual IGroupLayoutCell {
public:
    CBaseGroupLayoutCell(int horizontalMargin, int verticalMargin, const Core::C2DSize& fixedSize = {});

    // Each setter does nothing for an equal value; otherwise it stores and runs UpdateLayout.
    void SetAutoWidth(bool automatic) override;
    void SetAutoHeight(bool automatic) override;
    void SetFixedSize(const Core::C2DSize& size) override;
    void SetAlignment(Core::Align::EHAlign horizontal, Core::Align::EVAlign vertical) override;
    void SetHorizontalAlignment(Core::Align::EHAlign alignment) override;
    Core::Align::EHAlign GetHorizontalAlignment() const override { return m_horizontalAlignment; }
    void SetVerticalAlignment(Core::Align::EVAlign alignment) override;
    Core::Align::EVAlign GetVerticalAlignment() const override { return m_verticalAlignment; }
    void SetHorizontalMargin(int margin) override;
    int GetHorizontalMargin() const override { return m_horizontalMargin; }
    void SetVerticalMargin(int margin) override;
    int GetVerticalMargin() const override { return m_verticalMargin; }

    // Both auto flags at once.
    virtual void SetAutoSize(bool automatic);
    // Computes the content size: the room the children need, margins included. With
    // updateChildren the children are measured first and those sized as fractions of the group
    // count as 0; without it (from Arrange) their current sizes count as they are.
    virtual void MeasureContent(bool updateChildren) = 0;

    bool IsAutoWidth() const { return m_autoWidth; }
    bool IsAutoHeight() const { return m_autoHeight; }
    Core::C2DSize GetFixedSize() const { return {m_fixedWidth, m_fixedHeight}; }
    Core::C2DSize GetContentSize() const { return {m_contentWidth, m_contentHeight}; }

    // Measures a dirty group: the content size where auto is on, the fixed size elsewhere.
    void UpdateSize() override;

protected:
    // One child: the group's own copy of its options and whether the group deletes it.
    class CEntry {
    public:
        CEntry(ILayoutCell* cell, const CLayoutOptions& options, bool owned)
            : cell(cell), options(options), owned(owned) {}

        ILayoutCell* cell;
        CLayoutOptions options;
        bool owned;
    };

    // Starts listening to a new entry's options: a change re-lays the group out.
    void ListenTo(CEntry& entry);
    // Stops listening to the entry's options and lets its child go: deleted when owned and
    // deleteIfOwned, otherwise only its parent link is cleared. The entry itself is left to the
    // caller to free.
    void ReleaseEntry(CEntry& entry, bool deleteIfOwned);

    void StoreContentSize(std::int64_t width, std::int64_t height);

    // Where something of `size` starts in a span of `span` pixels that starts at `start`: left or
    // top adds the margin, right or bottom subtracts it, centring halves the whole difference
    // (truncating toward zero). An unknown alignment places like left or top.
    static std::int64_t AlignInSpan(int alignment, std::int64_t start, std::int64_t span, std::int64_t size,
                                    std::int64_t margin);
    // The inner size times a fraction of it, truncated; NaN and overflow saturate.
    static int FractionOf(std::int64_t inner, float fraction);
    // Gives a child whose options ask for fractions its size from these bases; reports whether the
    // child's size changed.
    static bool ResizeByFractions(const CEntry& entry, std::int64_t widthBase, std::int64_t heightBase);

private:
    Core::TCommand<CBaseGroupLayoutCell> m_relayoutCommand;
    int m_horizontalMargin;
    int m_verticalMargin;
    int m_fixedWidth = 0;
    int m_fixedHeight = 0;
    Core::Align::EHAlign m_horizontalAlignment = Core::Align::kLeft;
    Core::Align::EVAlign m_verticalAlignment = Core::Align::kTop;
    bool m_autoWidth = true;
    bool m_autoHeight = true;
    int m_contentWidth = 0;
    int m_contentHeight = 0;
};

} // namespace Orvik::Layout
