// Banded regions: construction, the boolean combinations by a sweep over both regions' bands, and
// the queries.
#include "Region.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace Platform::Internal {

namespace {

// Coordinates are computed in 64 bits and pass through here, so an overflow stops at the end of
// the range instead of wrapping round to the other side.
LONG ClampToLong(long long value) { return static_cast<LONG>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// Each mode gives false when a point is in neither region. CombineSpans relies on that to close
// its last span. The order of the arguments matters for RGN_DIFF, and an unknown mode keeps the
// first region.
bool Keeps(int mode, bool inFirst, bool inSecond) {
    switch (mode) {
    case RGN_AND:
        return inFirst && inSecond;
    case RGN_OR:
        return inFirst || inSecond;
    case RGN_XOR:
        return inFirst != inSecond;
    case RGN_DIFF:
        return inFirst && !inSecond;
    default:
        return inFirst;
    }
}

// One band of a rectangle list: rectangles [begin, end) sharing top and bottom.
struct SBand {
    std::size_t begin;
    std::size_t end;
};

// Rectangles of one band must be neighbours in the list, as only consecutive equal tops are
// grouped: tops 0, 0, 5 give the bands [0, 2) and [2, 3).
std::vector<SBand> BandsOf(const std::vector<RECT>& rects) {
    std::vector<SBand> bands;
    for (std::size_t index = 0; index < rects.size();) {
        std::size_t end = index + 1;
        while (end < rects.size() && rects[end].top == rects[index].top)
            ++end;
        bands.push_back({index, end});
        index = end;
    }
    return bands;
}

// The x edges of a band (left, right, left, right...): inside toggles at each.
struct SEdges {
    const RECT* rects = nullptr;
    std::size_t count = 0; // rectangles
    // Even edges are left sides and odd ones right sides, so edge 3 is the right side of the
    // second rectangle.
    LONG At(std::size_t edge) const { return edge % 2 == 0 ? rects[edge / 2].left : rects[edge / 2].right; }
};

// The spans [left, right) where the combination holds across the band's width.
void CombineSpans(SEdges first, SEdges second, int mode, std::vector<std::pair<LONG, LONG>>& spans) {
    spans.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    bool inFirst = false;
    bool inSecond = false;
    bool inside = false;
    LONG start = 0;
    // Both edge lists are swept together from left to right. For [0, 10) XOR [5, 15), a span opens
    // at 0, closes at 5 where both hold, opens again at 10 and closes at 15, giving [0, 5) and
    // [10, 15).
    while (i < first.count * 2 || j < second.count * 2) {
        LONG x = INT_MAX;
        if (i < first.count * 2)
            x = std::min(x, first.At(i));
        if (j < second.count * 2)
            x = std::min(x, second.At(j));
        // Every edge at x is consumed in both lists before the combination is tested. Rectangles
        // that touch, such as [0, 5) and [5, 10), therefore toggle twice at 5 and come out as one
        // span in a union.
        while (i < first.count * 2 && first.At(i) == x) {
            inFirst = !inFirst;
            ++i;
        }
        while (j < second.count * 2 && second.At(j) == x) {
            inSecond = !inSecond;
            ++j;
        }
        const bool keep = Keeps(mode, inFirst, inSecond);
        if (keep && !inside)
            start = x;
        else if (!keep && inside)
            spans.emplace_back(start, x);
        inside = keep;
    }
}

// Finds the band of the list that covers the row y, moving `next` forward (bands are visited top
// to bottom).
SEdges EdgesAt(const std::vector<RECT>& rects, const std::vector<SBand>& bands, std::size_t& next, LONG y) {
    // The position never moves back, so calls for one list must come with rows that do not
    // decrease; otherwise bands already passed would be missed.
    while (next < bands.size() && rects[bands[next].begin].bottom <= y)
        ++next;
    if (next < bands.size() && rects[bands[next].begin].top <= y)
        return {&rects[bands[next].begin], bands[next].end - bands[next].begin};
    // The row lies in a gap between bands or beyond the last one, and the empty edge list counts
    // as outside everywhere.
    return {};
}

} // namespace

CRegion CRegion::FromRect(long long left, long long top, long long right, long long bottom) {
    CRegion region;
    if (left > right)
        std::swap(left, right);
    if (top > bottom)
        std::swap(top, bottom);
    if (left != right && top != bottom)
        region.m_rects.push_back(RECT{ClampToLong(left), ClampToLong(top), ClampToLong(right), ClampToLong(bottom)});
    // Clamping can make different edges equal: 3,000,000,000 and 4,000,000,000 both become
    // INT_MAX. The rectangle is then empty and must not stay in the list, where Type would count
    // it.
    if (!region.m_rects.empty() &&
        (region.m_rects[0].left == region.m_rects[0].right || region.m_rects[0].top == region.m_rects[0].bottom))
        region.m_rects.clear();
    return region;
}

CRegion CRegion::Combine(const CRegion& first, const CRegion& second, int mode) {
    if (mode == RGN_COPY)
        return first;
    const std::vector<SBand> firstBands = BandsOf(first.m_rects);
    const std::vector<SBand> secondBands = BandsOf(second.m_rects);
    // The tops and bottoms of both regions cut the plane into strips. Neither region changes
    // inside a strip, so testing its top row is enough: rows 0 to 10 and 5 to 15 give the strips
    // 0-5, 5-10 and 10-15.
    std::vector<LONG> rows;
    rows.reserve((firstBands.size() + secondBands.size()) * 2);
    for (const RECT& rect : first.m_rects)
        rows.insert(rows.end(), {rect.top, rect.bottom});
    for (const RECT& rect : second.m_rects)
        rows.insert(rows.end(), {rect.top, rect.bottom});
    std::sort(rows.begin(), rows.end());
    // Without this, equal rows would form strips of no height.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());

    CRegion result;
    std::vector<std::pair<LONG, LONG>> spans;
    std::size_t nextFirst = 0;
    std::size_t nextSecond = 0;
    std::size_t previousBand = 0; // index in the result of the last band's first rectangle
    for (std::size_t row = 0; row + 1 < rows.size(); ++row) {
        const LONG top = rows[row];
        const LONG bottom = rows[row + 1];
        CombineSpans(EdgesAt(first.m_rects, firstBands, nextFirst, top),
                     EdgesAt(second.m_rects, secondBands, nextSecond, top), mode, spans);
        // A skipped strip leaves a gap, so the next band's top differs from the last bottom and
        // the two are not joined.
        if (spans.empty())
            continue;
        std::vector<RECT>& rects = result.m_rects;
        // A band that continues the one above with the same rectangles only extends it.
        const bool continues =
            !rects.empty() && rects.back().bottom == top && rects.size() - previousBand == spans.size() &&
            std::equal(spans.begin(), spans.end(), rects.begin() + static_cast<std::ptrdiff_t>(previousBand),
                       [](const std::pair<LONG, LONG>& span, const RECT& rect) {
                           return span.first == rect.left && span.second == rect.right;
                       });
        // Joining keeps a region's list in one form, which Type and operator== depend on: [0, 10)
        // over rows 0-5 united with [0, 10) over rows 5-9 is one rectangle, not two.
        if (continues) {
            // The whole band is extended, since its rectangles must keep a common bottom.
            for (std::size_t index = previousBand; index < rects.size(); ++index)
                rects[index].bottom = bottom;
            continue;
        }
        previousBand = rects.size();
        for (const auto& span : spans)
            rects.push_back(RECT{span.first, top, span.second, bottom});
    }
    return result;
}

int CRegion::Type() const {
    if (m_rects.empty())
        return NULLREGION;
    return m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

RECT CRegion::Box() const {
    if (m_rects.empty())
        return RECT{0, 0, 0, 0};
    // The bands run from top to bottom, so the first rectangle has the top and the last one the
    // bottom. Left and right can come from any band and need the loop.
    RECT box{m_rects.front().left, m_rects.front().top, m_rects.front().right, m_rects.back().bottom};
    for (const RECT& rect : m_rects) {
        box.left = std::min(box.left, rect.left);
        box.right = std::max(box.right, rect.right);
    }
    return box;
}

bool CRegion::Contains(int x, int y) const {
    // Bottoms never decrease along the list, so the first rectangle below y starts y's band.
    auto at = std::partition_point(m_rects.begin(), m_rects.end(), [y](const RECT& rect) { return rect.bottom <= y; });
    // The loop cannot stray into the next band, whose top is already below y. If y falls in a gap,
    // the first test ends it at once.
    for (; at != m_rects.end() && at->top <= y; ++at) {
        // Rectangles in a band run from left to right, so once x is before one of them, the rest
        // cannot contain it.
        if (x < at->left)
            return false;
        if (x < at->right)
            return true;
    }
    return false;
}

void CRegion::Offset(int dx, int dy) {
    for (RECT& rect : m_rects) {
        // The sum is made in 64 bits because adding in 32 could overflow before the clamp sees it.
        rect.left = ClampToLong(static_cast<long long>(rect.left) + dx);
        rect.right = ClampToLong(static_cast<long long>(rect.right) + dx);
        rect.top = ClampToLong(static_cast<long long>(rect.top) + dy);
        rect.bottom = ClampToLong(static_cast<long long>(rect.bottom) + dy);
    }
    // Clamping at the ends of the range can squash rectangles; drop those.
    std::erase_if(m_rects, [](const RECT& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; });
}

std::vector<RECT> CRegion::Clip(const RECT& area) const {
    std::vector<RECT> parts;
    auto at = std::partition_point(m_rects.begin(), m_rects.end(),
                                   [&area](const RECT& rect) { return rect.bottom <= area.top; });
    // The binary search skips the bands above the area and the loop stops at the first one below
    // it, so only bands that share rows with the area are visited.
    for (; at != m_rects.end() && at->top < area.bottom; ++at) {
        RECT part{std::max(at->left, area.left), std::max(at->top, area.top), std::min(at->right, area.right),
                  std::min(at->bottom, area.bottom)};
        // A rectangle in a matching band can still miss the area to the left or right, which
        // leaves a part of no or negative width. An empty area yields no parts at all.
        if (part.left < part.right && part.top < part.bottom)
            parts.push_back(part);
    }
    return parts;
}

bool CRegion::operator==(const CRegion& other) const {
    // With both end iterators given, lists of different lengths compare unequal. The comparison
    // goes rectangle by rectangle, so it relies on equal areas being cut into the same bands.
    return std::equal(m_rects.begin(), m_rects.end(), other.m_rects.begin(), other.m_rects.end(),
                      [](const RECT& a, const RECT& b) {
                          return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
                      });
}

} // namespace Platform::Internal
