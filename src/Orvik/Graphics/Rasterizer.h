// The software rasteriser of lines and points: float Cohen-Sutherland clipping, anti-aliased (Wu)
// lines with their end gaps and anti-aliased points. The routines are generic over the pixel
// operations of their target, which supplies:
//   int GetOpacity() const;                  the coverage of a full pixel, 1 to 255
//   void Blend(int x, int y, int alpha);     moves the pixel toward the colour by alpha (1 to 255)
//   void Write(int x, int y);                writes the colour opaquely
// Coordinates reaching these routines may come from formulas: a segment or point with a
// non-finite coordinate, or whose clipped ends are not finite and inside the bounds, draws nothing,
// and every value is compared before it is converted to int.
#pragma once

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/Graphics/FloatPoint.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace Orvik::Graphics::Rasterizer {

// The clip bounds, right and bottom inclusive.
struct CFloatBounds {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// The outcode of a point: bit 1 below, else bit 2 above; bit 4 right of, else bit 8 left of.
inline int ComputeOutcode(const CFloatBounds& bounds, float x, float y) {
    int code = 0;
    if (y > bounds.bottom)
        code |= 1;
    else if (y < bounds.top)
        code |= 2;
    if (x > bounds.right)
        code |= 4;
    else if (x < bounds.left)
        code |= 8;
    return code;
}

// Cohen-Sutherland in float: false when the segment lies outside the bounds. Rounding could make
// an end move back and forth between two edges; after more moves than a segment can need, the
// segment is rejected.
inline bool ClipSegment(const CFloatBounds& bounds, float& x0, float& y0, float& x1, float& y1) {
    int code0 = ComputeOutcode(bounds, x0, y0);
    int code1 = ComputeOutcode(bounds, x1, y1);
    for (int moves = 0; code0 != 0 || code1 != 0; ++moves) {
        if ((code0 & code1) != 0 || moves == 8)
            return false;
        const bool first = code0 != 0;
        const int code = first ? code0 : code1;
        float x = 0.0f;
        float y = 0.0f;
        if ((code & 3) != 0) {
            y = (code & 1) != 0 ? bounds.bottom : bounds.top;
            x = x0 + (y - y0) * (x1 - x0) / (y1 - y0);
        } else {
            x = (code & 4) != 0 ? bounds.right : bounds.left;
            y = y0 + (x - x0) * (y1 - y0) / (x1 - x0);
        }
        if (first) {
            x0 = x;
            y0 = y;
            code0 = ComputeOutcode(bounds, x0, y0);
        } else {
            x1 = x;
            y1 = y;
            code1 = ComputeOutcode(bounds, x1, y1);
        }
    }
    return true;
}

inline bool IsInside(const CFloatBounds& bounds, float x, float y) {
    return std::isfinite(x) && std::isfinite(y) && bounds.left <= x && x <= bounds.right && bounds.top <= y &&
           y <= bounds.bottom;
}

// A weight times the opacity, truncated and taken as a coverage byte. Weights lie in 0..1 except
// for ends at negative minor coordinates (truncation toward zero gives them a negative fraction);
// there the coverage stays within 0..255 instead of wrapping.
inline int ToCoverage(int opacity, double weight) { return std::clamp(Core::TruncateToInt(opacity * weight), 0, 255); }

namespace Detail {

inline double Fraction(double value) { return value - std::trunc(value); }

// Addresses pixels by (major, minor) coordinates, exchanging them for a y-major line.
template <class TPixels> class CMajorMinor {
public:
    CMajorMinor(TPixels& pixels, bool yMajor) : m_pixels(pixels), m_yMajor(yMajor) {}

    void WeightedPlot(int p, int q, double weight) {
        const int alpha = ToCoverage(m_pixels.GetOpacity(), weight);
        if (alpha != 0)
            Blend(p, q, alpha);
    }
    // The two pixels q and q + 1 share the opacity by the fraction.
    void PairPlot(int p, int q, double fraction) {
        const int opacity = m_pixels.GetOpacity();
        const int alpha = ToCoverage(opacity, fraction);
        if (alpha != 0)
            Blend(p, q + 1, alpha);
        if (opacity - alpha > 0)
            Blend(p, q, opacity - alpha);
    }
    void Write(int p, int q) {
        if (m_yMajor)
            m_pixels.Write(q, p);
        else
            m_pixels.Write(p, q);
    }

private:
    void Blend(int p, int q, int alpha) {
        if (m_yMajor)
            m_pixels.Blend(q, p, alpha);
        else
            m_pixels.Blend(p, q, alpha);
    }

    TPixels& m_pixels;
    bool m_yMajor;
};

} // namespace Detail

// The anti-aliased (Wu) line from -> to, both ends included with their gaps.
template <class TPixels>
void DrawAntiAliasedLine(TPixels& pixels, const CFloatBounds& bounds, CFloatPoint from, CFloatPoint to) {
    if (!std::isfinite(from.x) || !std::isfinite(from.y) || !std::isfinite(to.x) || !std::isfinite(to.y))
        return;
    if (!ClipSegment(bounds, from.x, from.y, to.x, to.y))
        return;
    if (!IsInside(bounds, from.x, from.y) || !IsInside(bounds, to.x, to.y))
        return;
    const bool yMajor = std::fabs(to.y - from.y) > std::fabs(to.x - from.x);
    float p0 = yMajor ? from.y : from.x;
    float q0 = yMajor ? from.x : from.y;
    float p1 = yMajor ? to.y : to.x;
    float q1 = yMajor ? to.x : to.y;
    const float limit = yMajor ? bounds.right : bounds.bottom;
    if (p1 < p0) {
        std::swap(p0, p1);
        std::swap(q0, q1);
    }
    const double gradient = p1 == p0 ? 0.0 : static_cast<double>((q1 - q0) / (p1 - p0));
    Detail::CMajorMinor<TPixels> target(pixels, yMajor);

    // The ends, each weighted by the part of its pixel the line covers along the major axis.
    const int first = Core::TruncateToInt(p0 + 0.5);
    const double firstMinor = q0 + gradient * (first - p0);
    const int firstRow = Core::TruncateToInt(firstMinor);
    const double firstFraction = firstMinor - firstRow;
    const double firstGap = 1.0 - Detail::Fraction(p0 + 0.5);
    target.WeightedPlot(first, firstRow, (1.0 - firstFraction) * firstGap);
    if (firstRow + 1 <= limit)
        target.WeightedPlot(first, firstRow + 1, firstFraction * firstGap);
    double intery = firstMinor + gradient;

    const int last = Core::TruncateToInt(p1 + 0.5);
    const double lastMinor = q1 + gradient * (last - p1);
    const int lastRow = Core::TruncateToInt(lastMinor);
    const double lastFraction = lastMinor - lastRow;
    const double lastGap = Detail::Fraction(p1 + 0.5);
    target.WeightedPlot(last, lastRow, (1.0 - lastFraction) * lastGap);
    if (lastRow + 1 <= limit)
        target.WeightedPlot(last, lastRow + 1, lastFraction * lastGap);

    constexpr float kOneLevel = 0.003921569f; // 1/255: less than this moves no coverage level
    if (std::fabs(q1 - q0) >= kOneLevel) {
        for (int p = first + 1; p < last; ++p) {
            target.PairPlot(p, Core::TruncateToInt(intery), Detail::Fraction(intery));
            intery += gradient;
        }
    } else if (std::fabs(q0 - std::trunc(q0 + 0.5)) >= kOneLevel) {
        // Parallel to the major axis between two rows: both share each pixel alike.
        const int row = Core::TruncateToInt(q0);
        for (int p = first + 1; p < last; ++p)
            target.PairPlot(p, row, q0 - row);
    } else {
        // Parallel to the major axis on whole pixels: drawn solid.
        const int row = Core::TruncateToInt(q0 + 0.5);
        for (int p = first + 1; p < last; ++p)
            target.Write(p, row);
    }
}

// The anti-aliased point: four pixels weighted by the point's position among them, each drawn
// only strictly inside the bounds (the first and last column and row receive nothing).
template <class TPixels> void DrawAntiAliasedPoint(TPixels& pixels, const CFloatBounds& bounds, CFloatPoint point) {
    // Beyond these limits no pixel of the four can lie strictly inside; NaN fails them too.
    if (!(point.x > bounds.left - 2.0f && point.x < bounds.right + 2.0f && point.y > bounds.top - 2.0f &&
          point.y < bounds.bottom + 2.0f))
        return;
    const int ix = Core::TruncateToInt(point.x);
    const int iy = Core::TruncateToInt(point.y);
    const double fx = point.x - ix;
    const double fy = point.y - iy;
    const struct {
        int x;
        int y;
        double weight;
    } corners[] = {
        {ix, iy, fx * fy},
        {ix + 1, iy, (1.0 - fx) * fy},
        {ix, iy + 1, fx * (1.0 - fy)},
        {ix + 1, iy + 1, (1.0 - fx) * (1.0 - fy)},
    };
    for (const auto& corner : corners) {
        const auto x = static_cast<float>(corner.x);
        const auto y = static_cast<float>(corner.y);
        if (!(bounds.left < x && x < bounds.right && bounds.top < y && y < bounds.bottom))
            continue;
        const int alpha = ToCoverage(pixels.GetOpacity(), corner.weight);
        if (alpha != 0)
            pixels.Blend(corner.x, corner.y, alpha);
    }
}

template <class TPixels>
void DrawAntiAliasedPolyline(TPixels& pixels, const CFloatBounds& bounds, const CFloatPoint* points, int count) {
    if (points == nullptr)
        return;
    for (int i = 1; i < count; ++i)
        DrawAntiAliasedLine(pixels, bounds, points[i - 1], points[i]);
}

template <class TPixels>
void DrawAntiAliasedPoints(TPixels& pixels, const CFloatBounds& bounds, const CFloatPoint* points, int count) {
    if (points == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        DrawAntiAliasedPoint(pixels, bounds, points[i]);
}

} // namespace Orvik::Graphics::Rasterizer
