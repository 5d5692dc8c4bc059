// The simplest graphic: a solid colour filling its area, used behind widgets and panes.
#pragma once

#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/Color.h"

namespace Orvik::Graphics {

class CColorDrawer : public C2DGraphicsBase, public virtual I2DGraphics {
public:
    // The hit-test answer holds for every point, also outside the size: false lets the mouse
    // through while the colour still paints.
    CColorDrawer(const CColor& color, bool hitTestAnswer) : m_color(color), m_hitTestAnswer(hitTestAnswer) {}

    // Fills the update region's bounding box (the whole area without one) and saves no state of
    // the surface.
    void Draw(IDrawSurface& surface, const ISimple2DRegion* updateRegion) override;
    bool HitTest(const Core::C2DPoint&) override { return m_hitTestAnswer; }
    bool IsTransparent() override { return false; }

    const CColor& GetColor() const { return m_color; }
    // Invalidates when the colour differs.
    void SetColor(const CColor& color);

private:
    CColor m_color;
    bool m_hitTestAnswer;
};

} // namespace Orvik::Graphics
