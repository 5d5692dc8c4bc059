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

namespace {

// Along one axis: removes the part of [start, start + length) that [otherStart, otherStart +
// otherLength) covers at its far end (when it reaches past that end) or at its near end.
void RemoveStrip(int& start, int& length, int otherStart, int otherLength) {
    if (start < otherStart) {
        const int cut = start + length - otherStart;
        if (start + length <= otherStart + otherLength && cut > 0)
            length -= cut;
        return;
    }
    const int cut = otherStart + otherLength - start;
    if (cut > 0) {
        length -= cut;
        start += cut;
    }
}

} // namespace

void C2DRectangle::Subtract(const C2DRectangle& other) {
    const bool spansHorizontally = !(x < other.x || other.x + other.width < x + width);
    if (spansHorizontally) {
        RemoveStrip(y, height, other.y, other.height); // a top or bottom strip goes
        return;
    }
    const bool spansVertically = other.y <= y && y + height <= other.y + other.height;
    if (spansVertically)
        RemoveStrip(x, width, other.x, other.width); // a left or right strip goes
}

} // namespace Orvik::Core
