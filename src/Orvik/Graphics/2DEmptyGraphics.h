// The graphic of the invisible skin widgets (invisible buttons, switches and pads): it draws nothing
// and lets whatever lies beneath show, but catches the mouse over its whole area.
#pragma once

#include "Orvik/Graphics/2DGraphicsBase.h"

namespace Orvik::Graphics {

class C2DEmptyGraphics : public C2DGraphicsBase, public virtual I2DGraphics {
public:
    // 0 x 0 until its owner sizes it.
    C2DEmptyGraphics() = default;

    void Draw(IDrawSurface&, const ISimple2DRegion*) override {}
    // A point of {0, 0, width, height}; nothing at 0 x 0.
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return true; }
};

} // namespace Orvik::Graphics
