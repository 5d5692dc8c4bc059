// The software rasteriser of lines and points: Cohen-Sutherland clipping in float and in integers,
// whole-pixel (Bresenham) lines, anti-aliased (Wu) lines with their end gaps and anti-aliased
// points, and the four DIB pixel formats with the pixel target that writes straight into DIB
// memory. The routines are generic over the pixel operations of their target, which supplies:
//   int GetOpacity() const;                  the coverage of a full pixel, 1 to 255
//   void Blend(int x, int y, int alpha);     moves the pixel toward the colour by alpha (1 to 255)
//   void Write(int x, int y);                writes the colour opaquely
// and may supply, to address the two pixels of a pair once:
//   template <bool kYMajor> void BlendPair(int p, int q, int next, int first);
//                                            as Blend of (p, q + 1) with `next` when not 0, then of
//                                            (p, q) with `first` when not 0; (q, p) when y-major
//   template <bool kYMajor> void BlendPairInside(int p, int q, int next, int first);
//                                            as BlendPair where both pixels lie inside the bounds:
//                                            it may rewrite a pixel whose coverage is 0 unchanged
// Coordinates reaching these routines may come from formulas: a segment or point with a
// non-finite coordinate, or whose clipped ends are not finite and inside the bounds, draws nothing,
// and every value is compared before it is converted to int.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Core/FloatToInt.h"
#include "Orvik/Graphics/Color.h"
#include "Orvik/Graphics/FloatPoint.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace Orvik::Graphics::Rasterizer {

// The clip bounds, right and bottom inclusive.
struct CFloatBounds {
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// The clip bounds of whole-pixel drawing, right and bottom inclusive.
struct CIntBounds {
    int left = 0;
    int right = -1;
    int top = 0;
    int bottom = -1;
};

// The outcode of a point: bit 1 below, else bit 2 above; bit 4 right of, else bit 8 left of.
template <class TBounds, class TValue> int ComputeOutcode(const TBounds& bounds, TValue x, TValue y) {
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

namespace Detail {

// Where the segment (a0, b0) -> (a1, b1) crosses a = edge: the b of that point.
inline float Intercept(float edge, float a0, float b0, float a1, float b1) {
    return b0 + (edge - a0) * (b1 - b0) / (a1 - a0);
}
// In integers the product is taken in 64 bits (differences of int32 ends can exceed 32 bits) and
// divided with truncation toward zero; the point lies between the ends, so it fits in an int.
inline int Intercept(int edge, int a0, int b0, int a1, int b1) {
    return static_cast<int>(b0 + (std::int64_t{edge} - a0) * (std::int64_t{b1} - b0) / (std::int64_t{a1} - a0));
}

} // namespace Detail

// Cohen-Sutherland, in float or in integers: false when the segment lies outside the bounds.
// Rounding could make an end move back and forth between two edges; after more moves than a
// segment can need, the segment is rejected.
template <class TBounds, class TValue>
bool ClipSegment(const TBounds& bounds, TValue& x0, TValue& y0, TValue& x1, TValue& y1) {
    if (bounds.right < bounds.left || bounds.bottom < bounds.top)
        return false;
    int code0 = ComputeOutcode(bounds, x0, y0);
    int code1 = ComputeOutcode(bounds, x1, y1);
    for (int moves = 0; code0 != 0 || code1 != 0; ++moves) {
        if ((code0 & code1) != 0 || moves == 8)
            return false;
        const bool first = code0 != 0;
        const int code = first ? code0 : code1;
        TValue x{};
        TValue y{};
        if ((code & 3) != 0) {
            y = (code & 1) != 0 ? bounds.bottom : bounds.top;
            x = Detail::Intercept(y, y0, x0, y1, x1);
        } else {
            x = (code & 4) != 0 ? bounds.right : bounds.left;
            y = Detail::Intercept(x, x0, y0, x1, y1);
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

// The whole-pixel (Bresenham) line, both ends drawn opaquely.
template <class TPixels>
void DrawLine(TPixels& pixels, const CIntBounds& bounds, Core::C2DPoint from, Core::C2DPoint to) {
    if (!ClipSegment(bounds, from.x, from.y, to.x, to.y))
        return;
    const bool steep = std::abs(to.y - from.y) > std::abs(to.x - from.x);
    if (steep) {
        std::swap(from.x, from.y);
        std::swap(to.x, to.y);
    }
    if (to.x < from.x)
        std::swap(from, to);
    const int dx = to.x - from.x;
    const int ady = std::abs(to.y - from.y);
    const int ystep = from.y < to.y ? 1 : -1;
    int error = dx / 2;
    int y = from.y;
    for (int x = from.x; x <= to.x; ++x) {
        if (steep)
            pixels.Write(y, x);
        else
            pixels.Write(x, y);
        error -= ady;
        if (error < 0) {
            y += ystep;
            error += dx;
        }
    }
}

template <class TPixels>
void DrawPolyline(TPixels& pixels, const CIntBounds& bounds, const Core::C2DPoint* points, int count) {
    if (points == nullptr)
        return;
    for (int i = 1; i < count; ++i)
        DrawLine(pixels, bounds, points[i - 1], points[i]);
}

// A whole-pixel point: written opaquely when inside the bounds.
template <class TPixels> void DrawPoint(TPixels& pixels, const CIntBounds& bounds, const Core::C2DPoint& point) {
    if (bounds.left <= point.x && point.x <= bounds.right && bounds.top <= point.y && point.y <= bounds.bottom)
        pixels.Write(point.x, point.y);
}

template <class TPixels>
void DrawPoints(TPixels& pixels, const CIntBounds& bounds, const Core::C2DPoint* points, int count) {
    if (points == nullptr)
        return;
    for (int i = 0; i < count; ++i)
        DrawPoint(pixels, bounds, points[i]);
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

// v - trunc(v), for values the clipping has brought within the int range.
inline double Fraction(double value) { return value - Core::TruncateToInt(value); }

// Addresses pixels by (major, minor) coordinates, exchanging them for a y-major line; the choice
// is made once per line, so that the pixel loops carry no test of it.
template <bool kYMajor, class TPixels> class CMajorMinor {
public:
    explicit CMajorMinor(TPixels& pixels) : m_pixels(pixels) {}

    void WeightedPlot(int p, int q, double weight) {
        const int alpha = ToCoverage(m_pixels.GetOpacity(), weight);
        if (alpha != 0)
            Blend(p, q, alpha);
    }
    // An end: q weighted by `weight`, and q + 1 by `nextWeight` where it lies inside the bounds.
    void EndPlot(int p, int q, double weight, double nextWeight, bool nextInside) {
        if constexpr (requires { m_pixels.template BlendPairInside<kYMajor>(p, q, 0, 0); }) {
            if (nextInside) {
                const int opacity = m_pixels.GetOpacity();
                m_pixels.template BlendPairInside<kYMajor>(p, q, ToCoverage(opacity, nextWeight),
                                                           ToCoverage(opacity, weight));
                return;
            }
        }
        WeightedPlot(p, q, weight);
        if (nextInside)
            WeightedPlot(p, q + 1, nextWeight);
    }
    // The two pixels q and q + 1 share the opacity by the fraction; kInside: both lie inside the
    // bounds.
    template <bool kInside = false> void PairPlot(int p, int q, double fraction) {
        const int opacity = m_pixels.GetOpacity();
        const int alpha = ToCoverage(opacity, fraction);
        if constexpr (kInside && requires { m_pixels.template BlendPairInside<kYMajor>(p, q, alpha, alpha); }) {
            m_pixels.template BlendPairInside<kYMajor>(p, q, alpha, opacity - alpha);
        } else if constexpr (requires { m_pixels.template BlendPair<kYMajor>(p, q, alpha, alpha); }) {
            m_pixels.template BlendPair<kYMajor>(p, q, alpha, opacity - alpha);
        } else {
            if (alpha != 0)
                Blend(p, q + 1, alpha);
            if (opacity - alpha > 0)
                Blend(p, q, opacity - alpha);
        }
    }
    void Write(int p, int q) {
        if constexpr (kYMajor)
            m_pixels.Write(q, p);
        else
            m_pixels.Write(p, q);
    }

private:
    void Blend(int p, int q, int alpha) {
        if constexpr (kYMajor)
            m_pixels.Blend(q, p, alpha);
        else
            m_pixels.Blend(p, q, alpha);
    }

    TPixels& m_pixels;
};

// The Wu line in (major, minor) coordinates, p0 <= p1, both ends inside the bounds; `limit` is the
// last minor coordinate of the bounds.
template <bool kYMajor, class TPixels>
void DrawWuLine(TPixels& pixels, float p0, float q0, float p1, float q1, float limit) {
    const double gradient = p1 == p0 ? 0.0 : static_cast<double>((q1 - q0) / (p1 - p0));
    CMajorMinor<kYMajor, TPixels> target(pixels);

    // The ends, each weighted by the part of its pixel the line covers along the major axis.
    const int first = Core::TruncateToInt(p0 + 0.5);
    const double firstMinor = q0 + gradient * (first - p0);
    const int firstRow = Core::TruncateToInt(firstMinor);
    const double firstFraction = firstMinor - firstRow;
    const double firstGap = 1.0 - Fraction(p0 + 0.5);
    target.EndPlot(first, firstRow, (1.0 - firstFraction) * firstGap, firstFraction * firstGap, firstRow + 1 <= limit);
    double intery = firstMinor + gradient;

    const int last = Core::TruncateToInt(p1 + 0.5);
    const double lastMinor = q1 + gradient * (last - p1);
    const int lastRow = Core::TruncateToInt(lastMinor);
    const double lastFraction = lastMinor - lastRow;
    const double lastGap = Fraction(p1 + 0.5);
    target.EndPlot(last, lastRow, (1.0 - lastFraction) * lastGap, lastFraction * lastGap, lastRow + 1 <= limit);

    constexpr float kOneLevel = 0.003921569f; // 1/255: less than this moves no coverage level
    if (std::fabs(q1 - q0) >= kOneLevel) {
        // Rounding keeps the span's rows within one of the ends' rows, so with a row of margin the
        // pair never reaches past the bounds.
        const auto span = [&]<bool kInside>() {
            for (int p = first + 1; p < last; ++p) {
                const int row = Core::TruncateToInt(intery);
                target.template PairPlot<kInside>(p, row, intery - row);
                intery += gradient;
            }
        };
        if (std::max(firstRow, lastRow) + 2.0 <= limit)
            span.template operator()<true>();
        else
            span.template operator()<false>();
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
    if (p1 < p0) {
        std::swap(p0, p1);
        std::swap(q0, q1);
    }
    if (yMajor)
        Detail::DrawWuLine<true>(pixels, p0, q0, p1, q1, bounds.right);
    else
        Detail::DrawWuLine<false>(pixels, p0, q0, p1, q1, bounds.bottom);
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
    // Truncation toward zero leaves a negative fraction left of or above the origin; held within
    // 0..1, the four weights stay within 0..1 and add up to one point.
    const double fx = std::clamp(static_cast<double>(point.x - ix), 0.0, 1.0);
    const double fy = std::clamp(static_cast<double>(point.y - iy), 0.0, 1.0);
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

namespace Orvik::Graphics {

// The DIB pixel formats. Each gives the memory unit of its rows, the row stride in units (the
// 4-byte-aligned DIB row), a pixel's address in its row, the value of a colour, and reads, opaque
// writes and blends of one pixel. A blend with coverage a moves each channel v toward the colour's
// channel k by floor((k - v) x a / 256), in the channel's own width.
namespace Detail {

inline int BlendChannel(int value, int target, int alpha) { return value + (((target - value) * alpha) >> 8); }

} // namespace Detail

// 32 bits: the word A << 24 | R << 16 | G << 8 | B, premultiplied colour.
struct CDIB32BGRIterator {
    using TUnit = std::uint32_t;
    static constexpr int kBitsPerPixel = 32;
    static int GetStride(int width) { return width; }
    static TUnit* Address(TUnit* row, int x) { return row + x; }
    static std::uint32_t ToValue(const CColor& color) {
        return 0xFF000000u | std::uint32_t{color.red} << 16 | std::uint32_t{color.green} << 8 | color.blue;
    }
    static CColor Read(const TUnit* pixel) {
        return {static_cast<std::uint8_t>(*pixel >> 16), static_cast<std::uint8_t>(*pixel >> 8),
                static_cast<std::uint8_t>(*pixel)};
    }
    static void Write(TUnit* pixel, std::uint32_t value) { *pixel = value; }
    // The alpha becomes a + A - A x a / 255 with A the alpha before: the coverage on a transparent
    // pixel, 255 on an opaque one, and never below a colour channel, so a pixel blended twice
    // stays a valid premultiplied colour.
    static void Blend(TUnit* pixel, std::uint32_t value, int alpha) {
        // v + floor((k - v) x a / 256) = (v x (256 - a) + k x a) / 256, never negative and below
        // 2^16: red and blue move together in the two 16-bit halves of one word.
        const std::uint32_t old = *pixel;
        const auto a = static_cast<std::uint32_t>(alpha);
        const std::uint32_t redBlue = (((old & 0xFF00FFu) * (256 - a) + (value & 0xFF00FFu) * a) >> 8) & 0xFF00FFu;
        const std::uint32_t green = (((old & 0xFF00u) * (256 - a) + (value & 0xFF00u) * a) >> 8) & 0xFF00u;
        const std::uint32_t before = old >> 24;
        const std::uint32_t newAlpha = a + before - before * a / 255;
        *pixel = newAlpha << 24 | redBlue | green;
    }
    // Blend of pixel[0] by `first` and of pixel[1] by `next` at once; a coverage of 0 rewrites its
    // pixel unchanged.
    static void BlendAdjacent(TUnit* pixel, std::uint32_t value, int first, int next) {
#if defined(__SSE2__)
        // The eight channels of the two pixels in 16-bit lanes, where every step of Blend stays
        // below 2^16: (v x 256 - v x a + k x a) >> 8 for the colour, a + A - floor(A x a / 255) for
        // the alpha, with floor(x / 255) = (x + 1 + ((x + 1) >> 8)) >> 8 for x up to 255 x 255.
        const __m128i zero = _mm_setzero_si128();
        const __m128i old = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(pixel)), zero);
        __m128i alphas = _mm_cvtsi32_si128(first | next << 16);
        alphas = _mm_unpacklo_epi16(alphas, alphas);
        alphas = _mm_unpacklo_epi32(alphas, alphas);
        const __m128i colour = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(value)), zero);
        const __m128i product = _mm_mullo_epi16(old, alphas);
        const __m128i channels = _mm_srli_epi16(
            _mm_add_epi16(_mm_sub_epi16(_mm_slli_epi16(old, 8), product), _mm_mullo_epi16(colour, alphas)), 8);
        const __m128i successor = _mm_add_epi16(product, _mm_set1_epi16(1));
        const __m128i quotient = _mm_srli_epi16(_mm_add_epi16(successor, _mm_srli_epi16(successor, 8)), 8);
        const __m128i alpha = _mm_sub_epi16(_mm_add_epi16(alphas, old), quotient);
        const __m128i alphaLanes = _mm_set_epi16(-1, 0, 0, 0, -1, 0, 0, 0);
        const __m128i result = _mm_or_si128(_mm_and_si128(alphaLanes, alpha), _mm_andnot_si128(alphaLanes, channels));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(pixel), _mm_packus_epi16(result, result));
#else
        Blend(pixel, value, first);
        Blend(pixel + 1, value, next);
#endif
    }
};

// 24 bits: the bytes B, G, R.
struct CDIB24BGRIterator {
    using TUnit = std::uint8_t;
    static constexpr int kBitsPerPixel = 24;
    static int GetStride(int width) { return (3 * width + 3) & ~3; }
    static TUnit* Address(TUnit* row, int x) { return row + 3 * x; }
    static std::uint32_t ToValue(const CColor& color) {
        return std::uint32_t{color.red} << 16 | std::uint32_t{color.green} << 8 | color.blue;
    }
    static CColor Read(const TUnit* pixel) { return {pixel[2], pixel[1], pixel[0]}; }
    static void Write(TUnit* pixel, std::uint32_t value) {
        pixel[0] = static_cast<std::uint8_t>(value);
        pixel[1] = static_cast<std::uint8_t>(value >> 8);
        pixel[2] = static_cast<std::uint8_t>(value >> 16);
    }
    static void Blend(TUnit* pixel, std::uint32_t value, int alpha) {
        for (int channel = 0; channel < 3; ++channel)
            pixel[channel] = static_cast<std::uint8_t>(
                Detail::BlendChannel(pixel[channel], static_cast<int>((value >> (8 * channel)) & 0xFF), alpha));
    }
};

// 16 bits: 5-5-5, red in bits 10-14, green 5-9, blue 0-4, bit 15 zero.
struct CDIB16BGRIterator {
    using TUnit = std::uint16_t;
    static constexpr int kBitsPerPixel = 16;
    static int GetStride(int width) { return width + (width & 1); }
    static TUnit* Address(TUnit* row, int x) { return row + x; }
    static std::uint32_t ToValue(const CColor& color) {
        return ((color.red & 0xF8u) << 7) + ((color.green & 0xF8u) << 2) + (color.blue >> 3u);
    }
    static CColor Read(const TUnit* pixel) {
        return {static_cast<std::uint8_t>(((*pixel >> 10) & 0x1F) << 3),
                static_cast<std::uint8_t>(((*pixel >> 5) & 0x1F) << 3),
                static_cast<std::uint8_t>((*pixel & 0x1F) << 3)};
    }
    static void Write(TUnit* pixel, std::uint32_t value) { *pixel = static_cast<TUnit>(value); }
    static void Blend(TUnit* pixel, std::uint32_t value, int alpha) {
        unsigned result = 0;
        for (int shift = 0; shift <= 10; shift += 5) {
            const int channel = Detail::BlendChannel((*pixel >> shift) & 0x1F, (value >> shift) & 0x1F, alpha);
            result |= static_cast<unsigned>(channel) << shift;
        }
        *pixel = static_cast<TUnit>(result);
    }
};

// 8 bits: the grey level (r + 2g + b) >> 2, over the grey-ramp colour table.
struct CDIB8MonoIterator {
    using TUnit = std::uint8_t;
    static constexpr int kBitsPerPixel = 8;
    static int GetStride(int width) { return (width + 3) & ~3; }
    static TUnit* Address(TUnit* row, int x) { return row + x; }
    static std::uint32_t ToValue(const CColor& color) { return (color.red + 2u * color.green + color.blue) >> 2; }
    static CColor Read(const TUnit* pixel) { return {*pixel, *pixel, *pixel}; }
    static void Write(TUnit* pixel, std::uint32_t value) { *pixel = static_cast<TUnit>(value); }
    static void Blend(TUnit* pixel, std::uint32_t value, int alpha) {
        *pixel = static_cast<TUnit>(Detail::BlendChannel(*pixel, static_cast<int>(value), alpha));
    }
};

// The rasteriser's pixel target over DIB memory of one format: rows bottom-up, pixels addressed
// directly, always at full opacity. The caller keeps every coordinate inside the bitmap.
template <class TFormat> class TDIBPixels {
public:
    using TUnit = typename TFormat::TUnit;

    TDIBPixels(void* bits, int width, int height, const CColor& color)
        : m_bits(static_cast<TUnit*>(bits)), m_height(height), m_stride(TFormat::GetStride(width)),
          m_value(TFormat::ToValue(color)) {}

    int GetOpacity() const { return 255; }
    void Blend(int x, int y, int alpha) { TFormat::Blend(At(x, y), m_value, alpha); }
    void Write(int x, int y) { TFormat::Write(At(x, y), m_value); }
    template <bool kYMajor> void BlendPair(int p, int q, int next, int first) {
        TUnit* pixel = kYMajor ? At(q, p) : At(p, q);
        // The neighbour at minor + 1: the next pixel of the row, or the row above in memory.
        TUnit* neighbour = kYMajor ? TFormat::Address(pixel, 1) : pixel - m_stride;
        if (next != 0)
            TFormat::Blend(neighbour, m_value, next);
        if (first != 0)
            TFormat::Blend(pixel, m_value, first);
    }
    template <bool kYMajor> void BlendPairInside(int p, int q, int next, int first) {
        if constexpr (kYMajor && requires(TUnit * pixel) { TFormat::BlendAdjacent(pixel, 0u, 0, 0); })
            TFormat::BlendAdjacent(At(q, p), m_value, first, next);
        else
            BlendPair<kYMajor>(p, q, next, first);
    }
    TUnit* At(int x, int y) const {
        return TFormat::Address(m_bits + static_cast<std::ptrdiff_t>(m_height - 1 - y) * m_stride, x);
    }

private:
    TUnit* m_bits;
    int m_height;
    int m_stride;
    std::uint32_t m_value;
};

} // namespace Orvik::Graphics
