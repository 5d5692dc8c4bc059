// Rectangle operations.
#include "Orvik/Core/2DGeometry.h"

#include <algorithm>
#include <climits>

namespace Orvik::Core {

int ClampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

void C2DRectangle::Normalize() {
    if (width < 0) {
        x = ClampToInt(std::int64_t{x} + width);
        width = ClampToInt(-std::int64_t{width});
    }
    if (height < 0) {
        y = ClampToInt(std::int64_t{y} + height);
        height = ClampToInt(-std::int64_t{height});
    }
}

C2DRectangle C2DRectangle::Intersection(const C2DRectangle& a, const C2DRectangle& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const std::int64_t right = std::min(a.GetRight64(), b.GetRight64());
    const std::int64_t bottom = std::min(a.GetBottom64(), b.GetBottom64());
    return {left, top, ClampToInt(std::max<std::int64_t>(right - left, 0)),
            ClampToInt(std::max<std::int64_t>(bottom - top, 0))};
}

namespace {

// Along one axis: removes the part of [start, start + length) that [otherStart, otherStart +
// otherLength) covers at its far end (when it reaches past that end) or at its near end.
// The sums and differences are taken in 64 bits, the results clamped to the int range.
void RemoveStrip(int& start, int& length, int otherStart, int otherLength) {
    const std::int64_t end = std::int64_t{start} + length;
    const std::int64_t otherEnd = std::int64_t{otherStart} + otherLength;
    if (start < otherStart) {
        const std::int64_t cut = end - otherStart;
        if (end <= otherEnd && cut > 0)
            length = ClampToInt(length - cut);
        return;
    }
    const std::int64_t cut = otherEnd - start;
    if (cut > 0) {
        length = ClampToInt(length - cut);
        start = ClampToInt(start + cut);
    }
}

} // namespace

void C2DRectangle::Subtract(const C2DRectangle& other) {
    const bool spansHorizontally = !(x < other.x || other.GetRight64() < GetRight64());
    if (spansHorizontally) {
        RemoveStrip(y, height, other.y, other.height); // a top or bottom strip goes
        return;
    }
    const bool spansVertically = other.y <= y && GetBottom64() <= other.GetBottom64();
    if (spansVertically)
        RemoveStrip(x, width, other.x, other.width); // a left or right strip goes
}

} // namespace Orvik::Core
