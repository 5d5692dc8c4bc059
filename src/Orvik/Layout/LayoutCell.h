// The layout tree: cells that compute the sizes and positions of the editor's widgets. Groups
// place their children in a row, a column, a stack or a table; leaves move and size one widget.
// Layout runs in two passes: UpdateSize measures bottom-up, Arrange places top-down with absolute
// positions in the client coordinates of the widget that holds the cells. After any change,
// UpdateLayout on the changed cell re-measures it and re-arranges it where it stands, or hands the
// work to its parent when its size or visibility changed. One thread at a time; no locks.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Core/Align.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Graphics/2DGraphics.h"
#include "Orvik/Layout/LayoutOptions.h"

namespace Orvik::Layout {

class IGroupLayoutCell;

class ILayoutCell : public virtual Graphics::I2DSize {
public:
    // Removes all children (groups and tables).
    virtual void ClearCells() = 0;
    // Layout at the stored origin.
    virtual void Relayout() = 0;
    // UpdateSize, then Arrange(origin).
    virtual void Layout(const Core::C2DPoint& origin) = 0;
    // The measuring pass for this cell.
    virtual void UpdateSize() = 0;
    // The arranging pass for this cell; the origin is absolute.
    virtual void Arrange(const Core::C2DPoint& origin) = 0;
    virtual bool HasParent() const = 0;
    // Not owned; the group calls it when it takes or releases the cell.
    virtual void SetParent(IGroupLayoutCell* parent) = 0;
    // Leaves the parent group without being deleted.
    virtual void RemoveFromParent() = 0;
    // Invisible cells take no room and are not measured.
    virtual void SetVisible(bool visible) = 0;
    virtual bool IsVisible() const = 0;
    // The cell and all its ancestors are visible.
    virtual bool IsVisibleInHierarchy() const = 0;
    // While off, a change only marks the cell dirty; groups pass the flag to their children.
    virtual void SetLayoutEnabled(bool enabled) = 0;
    virtual bool IsLayoutEnabled() const = 0;
    // Re-measures and re-arranges after a change.
    virtual void UpdateLayout() = 0;
};

class IGroupLayoutCell : public virtual ILayoutCell {
public:
    // Inserts the child in front of the insert position and leaves the position behind it, so a
    // run of calls keeps its order. Returns the group's own copy of the options, through which the
    // caller changes them later (valid while the child is in the group); null for a null cell.
    virtual ILayoutOptions* AddCell(ILayoutCell* cell, const CLayoutOptions& options, bool owned) = 0;
    // A child is deleted only when owned and deleteIfOwned; otherwise its parent link is cleared.
    virtual void RemoveCell(ILayoutCell* cell, bool deleteIfOwned) = 0;
    // Later AddCell calls insert behind that child; null: at the beginning.
    virtual void SetInsertPosition(ILayoutCell* after) = 0;
    // The child behind which AddCell inserts; null when it inserts at the beginning.
    virtual ILayoutCell* GetInsertPosition() const = 0;
    // While on, the size follows the content; while off, it is the fixed size.
    virtual void SetAutoWidth(bool automatic) = 0;
    virtual void SetAutoHeight(bool automatic) = 0;
    virtual void SetFixedSize(const Core::C2DSize& size) = 0;
    // Where the block of children sits when the group is larger than its content.
    virtual void SetAlignment(Core::Align::EHAlign horizontal, Core::Align::EVAlign vertical) = 0;
    virtual void SetHorizontalAlignment(Core::Align::EHAlign alignment) = 0;
    virtual Core::Align::EHAlign GetHorizontalAlignment() const = 0;
    virtual void SetVerticalAlignment(Core::Align::EVAlign alignment) = 0;
    virtual Core::Align::EVAlign GetVerticalAlignment() const = 0;
    // Room left and right (above and below) of the content, in pixels.
    virtual void SetHorizontalMargin(int margin) = 0;
    virtual int GetHorizontalMargin() const = 0;
    virtual void SetVerticalMargin(int margin) = 0;
    virtual int GetVerticalMargin() const = 0;
};

// The common part of every cell: size, origin, parent link, visibility and the layout switch.
// A new cell is dirty, visible, without parent and with layout disabled: nothing is measured or
// arranged until SetLayoutEnabled(true).
class CLayoutCell : public virtual ILayoutCell {
public:
    CLayoutCell();
    // A cell destroyed while still in a group leaves it first, so the group never keeps a
    // dangling child.
    ~CLayoutCell() override;
    CLayoutCell(const CLayoutCell&) = delete;
    CLayoutCell& operator=(const CLayoutCell&) = delete;

    Core::C2DSize GetSize() const override { return m_size; }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChangedEvent; }
    // Marks the cell dirty, so that a child resized by its group returns to its natural size at
    // its next measuring.
    void SetSize(const Core::C2DSize& size) override;

    void Relayout() override;
    void Layout(const Core::C2DPoint& origin) override;
    bool HasParent() const override { return m_parent != nullptr; }
    void SetParent(IGroupLayoutCell* parent) override { m_parent = parent; }
    void RemoveFromParent() override;
    void SetVisible(bool visible) override;
    bool IsVisible() const override { return m_visible; }
    bool IsVisibleInHierarchy() const override;
    void SetLayoutEnabled(bool enabled) override;
    bool IsLayoutEnabled() const override { return m_layoutEnabled; }
    void UpdateLayout() override;

protected:
    bool IsDirty() const { return m_dirty.IsDirty(); }
    void ClearDirty() { m_dirty.ClearDirty(); }
    // The position last given to Arrange; every Arrange stores it first.
    const Core::C2DPoint& GetOrigin() const { return m_origin; }
    void StoreOrigin(const Core::C2DPoint& origin) { m_origin = origin; }
    IGroupLayoutCell* GetParent() const { return m_parent; }

private:
    Core::CDirty m_dirty;
    Core::C2DPoint m_origin;
    Core::C2DSize m_size;
    IGroupLayoutCell* m_parent = nullptr;
    Core::CEventProvider m_sizeChangedEvent;
    bool m_layoutEnabled = false;
    bool m_visible = true;
    // Set by SetVisible until the next UpdateLayout that runs: the parent must re-arrange.
    bool m_visibilityChanged = false;
};

} // namespace Orvik::Layout
