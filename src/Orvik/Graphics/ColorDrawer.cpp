// The solid colour graphic.
#include "Orvik/Graphics/ColorDrawer.h"

#include "Orvik/Graphics/IDrawSurface.h"

namespace Orvik::Graphics {

// Draw sets the surface's fill colour before filling, since FillRectangle takes no colour of its
// own, and leaves that colour set afterwards.
void CColorDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* updateRegion) {
    const Core::C2DRectangle area = GetUpdateRectangle(updateRegion);
    surface.SetFillColor(m_color);
    surface.FillRectangle(area);
}

void CColorDrawer::SetColor(const CColor& color) { SetVisualProperty(m_color, color); }

} // namespace Orvik::Graphics
