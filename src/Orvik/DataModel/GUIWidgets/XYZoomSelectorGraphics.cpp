// The picture of the XY zoom selector.
#include "Orvik/DataModel/GUIWidgets/XYZoomSelectorGraphics.h"

#include "Orvik/Graphics/DrawSurfaceStateGuard.h"
#include "Orvik/Graphics/IDrawSurface.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the selection as one frame whose position is kept here and whose size is kept in the frame
// itself. Repaint requests from the frame come back through the relay, which shifts them before
// invalidating.
CGUIXYZoomSelectorGraphics::CGUIXYZoomSelectorGraphics() { m_frame.GetRedrawEvent().AddListener(m_redrawRelay); }

// The relay is declared after the frame and so destroyed before it; the frame's event must not
// keep a pointer to it.
CGUIXYZoomSelectorGraphics::~CGUIXYZoomSelectorGraphics() { m_frame.GetRedrawEvent().RemoveListener(&m_redrawRelay); }

void CGUIXYZoomSelectorGraphics::SetSelection(const Core::C2DRectangle& selection) {
    // Read before the members change, because GetSelection builds its result from them.
    const Core::C2DRectangle previous = GetSelection();
    const Core::C2DPoint position(selection.x, selection.y);
    const Core::C2DSize size(selection.width, selection.height);
    if (position == m_framePosition && size == m_frame.GetSize())
        return;
    m_framePosition = position;
    m_frame.SetSize(size);
    InvalidateRectangle(previous);
    InvalidateRectangle(GetSelection());
}

void CGUIXYZoomSelectorGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion*) {
    const Graphics::CDrawSurfaceStateGuard state(surface);
    surface.OffsetOrigin(m_framePosition);
    // The frame draws its whole outline whatever the region, which is in this graphic's coordinates.
    m_frame.Draw(surface, nullptr);
}

bool CGUIXYZoomSelectorGraphics::HitTest(const Core::C2DPoint& point) {
    return Core::C2DRectangle({}, GetSize()).Contains(point);
}

void CGUIXYZoomSelectorGraphics::RelayFrameRedraw(const Core::C2DRectangle& rectangle) {
    Core::C2DRectangle moved = rectangle;
    // With the frame at (30, 20), a request for {0, 0, 10, 5} becomes {30, 20, 10, 5}.
    moved.SaturatingOffset(m_framePosition);
    InvalidateRectangle(moved);
}

} // namespace Orvik::DataModel::GUIWidgets
