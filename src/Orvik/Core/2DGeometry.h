// The plain records of positions, sizes and rectangles that the graphics layer, the widgets and
// the layout pass to each other by value, with the few operations whose edge rules they share.
#pragma once

#include <cstdint>

namespace Orvik::Core {

// A 64-bit sum or difference brought back into the int range: the sums x + width and y + height of
// skin-sized rectangles may pass it, and results that fit are unchanged.
int ClampToInt(std::int64_t value);

class C2DPoint {
public:
    C2DPoint() = default;
    C2DPoint(int x, int y) : x(x), y(y) {}

    bool operator==(const C2DPoint& other) const { return x == other.x && y == other.y; }
    bool operator!=(const C2DPoint& other) const { return !(*this == other); }
    C2DPoint& operator+=(const C2DPoint& other) {
        x += other.x;
        y += other.y;
        return *this;
    }
    void Negate() {
        x = -x;
        y = -y;
    }

    int x = 0;
    int y = 0;
};

// Field by field in 64 bits, each result clamped to the int range: positions and offsets near the
// ends of the range (skins may place things there) stop at the limit instead of wrapping round.
inline C2DPoint SaturatingAdd(const C2DPoint& a, const C2DPoint& b) {
    return {ClampToInt(std::int64_t{a.x} + b.x), ClampToInt(std::int64_t{a.y} + b.y)};
}
inline C2DPoint SaturatingSubtract(const C2DPoint& a, const C2DPoint& b) {
    return {ClampToInt(std::int64_t{a.x} - b.x), ClampToInt(std::int64_t{a.y} - b.y)};
}

class C2DSize {
public:
    C2DSize() = default;
    C2DSize(int width, int height) : width(width), height(height) {}

    bool operator==(const C2DSize& other) const { return width == other.width && height == other.height; }
    bool operator!=(const C2DSize& other) const { return !(*this == other); }
    C2DSize& operator+=(const C2DSize& other) {
        width += other.width;
        height += other.height;
        return *this;
    }
    void Negate() {
        width = -width;
        height = -height;
    }

    int width = 0;
    int height = 0;
};

// Covers the columns x to x + width - 1 and the rows y to y + height - 1; a width or height of 0
// or less is empty.
class C2DRectangle {
public:
    C2DRectangle() = default;
    C2DRectangle(int x, int y, int width, int height) : x(x), y(y), width(width), height(height) {}
    C2DRectangle(const C2DPoint& position, const C2DSize& size)
        : x(position.x), y(position.y), width(size.width), height(size.height) {}
    // Both corners are inside: (2, 3) and (2, 3) give {2, 3, 1, 1}.
    static C2DRectangle FromCorners(const C2DPoint& first, const C2DPoint& last) {
        return {first.x, first.y, ClampToInt(std::int64_t{last.x} - first.x + 1),
                ClampToInt(std::int64_t{last.y} - first.y + 1)};
    }

    bool operator==(const C2DRectangle& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
    bool operator!=(const C2DRectangle& other) const { return !(*this == other); }

    bool Contains(const C2DPoint& point) const {
        return x <= point.x && point.x < GetRight64() && y <= point.y && point.y < GetBottom64();
    }
    // The first column and row after the rectangle, as GDI takes them (x + width, y + height),
    // clamped to the int range.
    int GetRight() const { return ClampToInt(GetRight64()); }
    int GetBottom() const { return ClampToInt(GetBottom64()); }
    std::int64_t GetRight64() const { return std::int64_t{x} + width; }
    std::int64_t GetBottom64() const { return std::int64_t{y} + height; }
    // Moves the rectangle by delta, the position saturating as SaturatingAdd does; the size stays.
    void SaturatingOffset(const C2DPoint& delta) {
        const C2DPoint moved = SaturatingAdd({x, y}, delta);
        x = moved.x;
        y = moved.y;
    }
    // Makes a negative width or height positive, keeping the covered area.
    void Normalize();
    // Rectangles that do not overlap give a width or height of 0 at the larger corner.
    static C2DRectangle Intersection(const C2DRectangle& a, const C2DRectangle& b);
    // Removes `other` where what remains is still one rectangle (a strip along one side); a hole
    // in the middle cannot be expressed and leaves this rectangle unchanged.
    void Subtract(const C2DRectangle& other);

    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

} // namespace Orvik::Core
