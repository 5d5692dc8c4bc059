// Rectangle operations.
#include "Orvik/Core/2DGeometry.h"

#include <algorithm>

namespace Orvik::Core {

void C2DRectangle::Normalize() {
    if (width < 0) {
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
}

C2DRectangle C2DRectangle::Intersection(const C2DRectangle& a, const C2DRectangle& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

void C2DRectangle::Subtract(const C2DRectangle& other) {
    const bool spansHorizontally = !(x < other.x || other.x + other.width < x + width);
    if (!spansHorizontally) {
        const bool spansVertically = other.y <= y && y + height <= other.y + other.height;
        if (!spansVertically)
            return;
        if (x < other.x) {
            const int cut = x + width - other.x;
            if (x + width <= other.x + other.width && cut > 0)
                width -= cut; // the right part goes
        } else {
            const int cut = other.x + other.width - x;
            if (cut > 0) { // the left part goes
                width -= cut;
                x += cut;
            }
        }
        return;
    }
    if (y < other.y) {
        const int cut = y + height - other.y;
        if (y + height <= other.y + other.height && cut > 0)
            height -= cut; // the bottom part goes
    } else {
        const int cut = other.y + other.height - y;
        if (cut > 0) { // the top part goes
            height -= cut;
            y += cut;
        }
    }
}

} // namespace Orvik::Core
