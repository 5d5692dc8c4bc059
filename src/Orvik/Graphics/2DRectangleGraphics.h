// An outline rectangle around the graphic's area, in one colour and line style; the skin's zoom
// selector draws its selection frame with it.
#pragma once

#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/Color.h"
#include "Orvik/Graphics/LineStyle.h"

namespace Orvik::Graphics {

class C2DRectangleGraphics : public C2DGraphicsBase, public virtual I2DGraphics {
public:
    // White, solid.
    C2DRectangleGraphics() = default;

    // Nothing at 0 x 0; otherwise the outline of {0, 0, width, height} (a degenerate one when a
    // single dimension is 0), whatever the update region.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* updateRegion) override;
    // The frame never catches the mouse and shows what lies beneath.
    bool HitTest(const Core::C2DPoint&) override { return false; }
    bool IsTransparent() override { return true; }

    const CColor& GetColor() const { return m_color; }
    // Invalidates when the colour differs.
    void SetColor(const CColor& color);

private:
    CColor m_color{255, 255, 255};
    // Handed to the surface's SetLineStyle.
    int m_lineStyle = LineStyle::kSolid;
};

} // namespace Orvik::Graphics
