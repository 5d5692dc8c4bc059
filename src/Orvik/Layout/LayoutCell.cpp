// The common part of every layout cell: size, visibility, the layout switch and UpdateLayout, the
// one entry point after a change.
#include "Orvik/Layout/LayoutCell.h"

namespace Orvik::Layout {

CLayoutCell::CLayoutCell() { m_dirty.SetDirty(); }

CLayoutCell::~CLayoutCell() { RemoveFromParent(); }

void CLayoutCell::SetSize(const Core::C2DSize& size) {
    if (size == m_size)
        return;
    m_size = size;
    m_dirty.SetDirty();
    m_sizeChangedEvent.Notify();
}

void CLayoutCell::Relayout() { Layout(m_origin); }

void CLayoutCell::Layout(const Core::C2DPoint& origin) {
    UpdateSize();
    Arrange(origin);
}

void CLayoutCell::RemoveFromParent() {
    if (m_parent == nullptr)
        return;
    m_parent->RemoveCell(this, false);
    m_parent = nullptr;
}

void CLayoutCell::SetVisible(bool visible) {
    if (visible == m_visible)
        return;
    m_visible = visible;
    m_visibilityChanged = true;
    UpdateLayout();
}

bool CLayoutCell::IsVisibleInHierarchy() const {
    if (!m_visible)
        return false;
    return m_parent == nullptr || m_parent->IsVisibleInHierarchy();
}

void CLayoutCell::SetLayoutEnabled(bool enabled) {
    m_layoutEnabled = enabled;
    if (enabled && m_dirty.IsDirty())
        UpdateLayout();
}

void CLayoutCell::UpdateLayout() {
    m_dirty.SetDirty();
    if (!m_layoutEnabled)
        return; // the flag waits for SetLayoutEnabled(true)
    const Core::C2DSize before = m_size;
    UpdateSize();
    // Same size and visibility: the siblings stay where they are, so the cell re-arranges in place.
    if (m_parent == nullptr || (!m_visibilityChanged && m_size == before))
        Arrange(m_origin);
    else
        m_parent->UpdateLayout();
    m_visibilityChanged = false;
}

} // namespace Orvik::Layout
