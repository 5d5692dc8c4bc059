// The empty graphic of the invisible skin widgets.
#include "Orvik/Graphics/2DEmptyGraphics.h"

namespace Orvik::Graphics {

bool C2DEmptyGraphics::HitTest(const Core::C2DPoint& point) {
    return Core::C2DRectangle({}, GetSize()).Contains(point);
}

} // namespace Orvik::Graphics
