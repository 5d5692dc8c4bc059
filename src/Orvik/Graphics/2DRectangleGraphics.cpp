// The outline rectangle graphic.
#include "Orvik/Graphics/2DRectangleGraphics.h"

#include "Orvik/Graphics/IDrawSurface.h"

namespace Orvik::Graphics {

void C2DRectangleGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion*) {
    const Core::C2DSize size = GetSize();
    if (size.width == 0 && size.height == 0)
        return;
    surface.SetTextBackgroundTransparent(true); // the gaps of a styled line stay unpainted
    surface.SetColor(m_color);
    surface.SetLineStyle(m_lineStyle);
    surface.DrawRectangle({{0, 0}, size});
}

void C2DRectangleGraphics::SetColor(const CColor& color) { SetVisualProperty(m_color, color); }

} // namespace Orvik::Graphics
