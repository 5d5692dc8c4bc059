// A region as a banded list of rectangles: bands from top to bottom, each a row of disjoint,
// non-touching rectangles from left to right that share the band's top and bottom, and no two
// adjacent bands with the same rectangles. That form is unique, so equal regions have equal lists,
// and every operation costs time in the number of rectangles, never in the number of pixels.
#pragma once

#include "Platform/Win32.h"

#include <vector>

namespace Platform::Internal {

class CRegion {
public:
    CRegion() = default;
    // Normalised; empty when a side is 0 wide.
    static CRegion FromRect(long long left, long long top, long long right, long long bottom);
    static CRegion FromRect(const RECT& rect) { return FromRect(rect.left, rect.top, rect.right, rect.bottom); }

    // RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF (first less second), RGN_COPY (first).
    static CRegion Combine(const CRegion& first, const CRegion& second, int mode);

    bool IsEmpty() const { return m_rects.empty(); }
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int Type() const;
    // (0, 0, 0, 0) when empty.
    RECT Box() const;
    bool Contains(int x, int y) const;
    // Moves the region; coordinates are clamped to the int range.
    void Offset(int dx, int dy);
    const std::vector<RECT>& Rects() const { return m_rects; }
    // The parts of the rectangle inside the region, in banded order.
    std::vector<RECT> Clip(const RECT& rect) const;
    bool operator==(const CRegion& other) const;

private:
    std::vector<RECT> m_rects;
};

} // namespace Platform::Internal
