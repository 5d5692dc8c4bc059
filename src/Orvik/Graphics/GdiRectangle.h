// Rectangles handed to GDI and read back from it: {x, y, width, height} is left x, top y, right
// x + width, bottom y + height (right and bottom exclusive), the sums clamped to the int range.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Platform/Win32.h"

namespace Orvik::Graphics {

inline RECT ToGdiRect(const Core::C2DRectangle& rectangle) {
    return {rectangle.x, rectangle.y, rectangle.GetRight(), rectangle.GetBottom()};
}

inline Core::C2DRectangle FromGdiRect(const RECT& rect) {
    return {rect.left, rect.top, Core::ClampToInt(std::int64_t{rect.right} - rect.left),
            Core::ClampToInt(std::int64_t{rect.bottom} - rect.top)};
}

} // namespace Orvik::Graphics
