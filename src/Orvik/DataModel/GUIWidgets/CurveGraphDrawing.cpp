// The bounded position-to-pixel conversions and the drawing target of the curve graphics.
#include "Orvik/DataModel/GUIWidgets/CurveGraphDrawing.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/Graphics/IBitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Orvik::DataModel::GUIWidgets {

// Turns value positions into bounded pixel coordinates and picks the surface a curve is drawn on.
// Positions are scaled, limited, rounded and, for rows, flipped, with limits before each
// conversion to int so that none overflows. The target chooses between surface and cache once, in
// its constructor; what lands in the cache shows only after Deliver, since the destructor just
// releases the cache surface.
int LimitPixel(std::int64_t pixel) {
    constexpr std::int64_t kMaxPixel = static_cast<std::int64_t>(kMaxPixelCoordinate);
    return static_cast<int>(std::clamp(pixel, -kMaxPixel, kMaxPixel));
}

float LimitPixelCoordinate(float coordinate) {
    // Tested first because NaN fails both comparisons in std::clamp and would come out unchanged.
    if (std::isnan(coordinate))
        return -kMaxPixelCoordinate;
    return std::clamp(coordinate, -kMaxPixelCoordinate, kMaxPixelCoordinate);
}

// Truncation makes negatives round toward zero: 2.5 gives 3, -1.7 gives -1.
int RoundPixel(float coordinate) { return Core::SaturatingTruncateToInt(LimitPixelCoordinate(coordinate) + 0.5f); }

float ScaleValuePosition(float position, int extent) {
    // Decided before scaling: infinity times a 1-pixel extent (0) would be NaN.
    if (std::isnan(position))
        return -kMaxPixelCoordinate;
    if (std::isinf(position))
        return position > 0.0f ? kMaxPixelCoordinate : -kMaxPixelCoordinate;
    return LimitPixelCoordinate(position * static_cast<float>(extent - 1));
}

// With height 100, position 1 gives row 0, 0.5 gives 100 - 50 - 1 = 49, and 0 gives 99. Minus
// infinity reaches 1048675 in 64 bits and is limited to 1048576.
int ValueRow(float position, int height) {
    return LimitPixel(std::int64_t{height} - RoundPixel(ScaleValuePosition(position, height)) - 1);
}

float ValueRowFloat(float position, int height) {
    return LimitPixelCoordinate(static_cast<float>(height - 1) - ScaleValuePosition(position, height));
}

int ValueColumn(float position, int width) { return RoundPixel(ScaleValuePosition(position, width)); }

float ValueColumnFloat(float position, int width) { return ScaleValuePosition(position, width); }

CCurveGraphTarget::CCurveGraphTarget(Graphics::IDrawSurface& surface, Graphics::CDIBBitmap& cache,
                                     const Core::C2DSize& size, const Core::C2DRectangle& clip, ECache kind)
    : m_surface(surface), m_cache(cache), m_clip(clip), m_kind(kind) {
    if (const Graphics::IBitmap* bitmap = surface.GetBitmap(); bitmap != nullptr && bitmap->GetBits() != nullptr) {
        m_target = &surface;
        // The cache surface stays null here, which is how Deliver knows a direct target.
        return;
    }
    const Core::C2DSize cacheSize = cache.GetSize();
    if (cacheSize.width != size.width || cacheSize.height != size.height)
        cache.Resize(size);
    m_cacheSurface.reset(cache.CreateDrawSurface(&surface));
    if (!m_cacheSurface)
        return;
    // Saved before clipping, so the clip is undone on release.
    m_cacheState.emplace(*m_cacheSurface);
    m_cacheSurface->IntersectClipRectangle(clip);
    // A cache of unchanged size is reused and would otherwise still show the previous paint.
    if (kind == ECache::kTransparent)
        cache.Clear();
    else
        m_cacheSurface->CopySurface(surface, {clip.x, clip.y}, {clip.x, clip.y}, {clip.width, clip.height});
    m_target = m_cacheSurface.get();
}

CCurveGraphTarget::~CCurveGraphTarget() { ReleaseCacheSurface(); }

void CCurveGraphTarget::ReleaseCacheSurface() {
    m_cacheState.reset();
    m_cacheSurface.reset();
}

void CCurveGraphTarget::Deliver() {
    if (!m_cacheSurface)
        return;
    // The cache surface goes before its bitmap is drawn, and a second call finds none and does
    // nothing.
    ReleaseCacheSurface();
    if (m_kind == ECache::kTransparent)
        m_surface.DrawBitmap(m_cache, {m_clip.x, m_clip.y}, {m_clip.x, m_clip.y}, {m_clip.width, m_clip.height}, 255);
    else
        m_surface.DrawBitmap(m_cache, {m_clip.x, m_clip.y}, {m_clip.x, m_clip.y}, {m_clip.width, m_clip.height});
}

} // namespace Orvik::DataModel::GUIWidgets
