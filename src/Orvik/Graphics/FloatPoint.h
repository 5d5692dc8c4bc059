// A position in sub-pixel coordinates, as anti-aliased lines and points take it.
#pragma once

namespace Orvik::Graphics {

class CFloatPoint {
public:
    CFloatPoint() = default;
    CFloatPoint(float x, float y) : x(x), y(y) {}

    bool operator==(const CFloatPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const CFloatPoint& other) const { return !(*this == other); }

    float x = 0.0f;
    float y = 0.0f;
};

} // namespace Orvik::Graphics
