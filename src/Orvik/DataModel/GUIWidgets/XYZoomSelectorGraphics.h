// The picture of the XY zoom selector: nothing but the frame of the rectangle being selected, drawn
// over whatever lies beneath the selector.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/2DRectangleGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

// The frame is an outline rectangle graphic placed at the selection's position and sized to it;
// with a selection of 0 x 0 (the start, and after each release) nothing is drawn. The whole area
// catches the mouse, so a drag can start anywhere on it, and the area is transparent.
class CGUIXYZoomSelectorGraphics : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    CGUIXYZoomSelectorGraphics();
    ~CGUIXYZoomSelectorGraphics() override;

    // Moves and sizes the frame to the rectangle (in the selector's pixels, width and height not
    // negative). When it moved or changed size, the old frame's rectangle and then the new one are
    // repainted; the same rectangle again repaints nothing.
    void SetSelection(const Core::C2DRectangle& selection);
    Core::C2DRectangle GetSelection() const { return {m_framePosition, m_frame.GetSize()}; }

    // White until the builder sets it; a change repaints the frame.
    const Graphics::CColor& GetFrameColor() const { return m_frame.GetColor(); }
    void SetFrameColor(const Graphics::CColor& color) { m_frame.SetColor(color); }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override;
    // Any point of {0, 0, width, height}.
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return true; }

private:
    // The frame asks for repaints in its own coordinates; they are passed on moved by its position.
    void RelayFrameRedraw(const Core::C2DRectangle& rectangle);

    Graphics::C2DRectangleGraphics m_frame;
    Core::C2DPoint m_framePosition;
    Core::TArgCommand<CGUIXYZoomSelectorGraphics, const Core::C2DRectangle&> m_redrawRelay{
        this, &CGUIXYZoomSelectorGraphics::RelayFrameRedraw};
};

} // namespace Orvik::DataModel::GUIWidgets
