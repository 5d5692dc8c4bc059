// What the curve graph and the XY curves graph share to put a curve on the screen: the bounded
// conversion of positions to pixels and the drawing target (the surface itself, or a cache bitmap
// for a surface whose pixels cannot be reached).
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/Color.h"
#include "Orvik/Graphics/DrawSurfaceStateGuard.h"
#include "Orvik/Graphics/IDrawSurface.h"

#include <cstdint>
#include <memory>
#include <optional>

namespace Orvik::DataModel::GUIWidgets {

// Every pixel coordinate is limited to +-2^20 before it is converted or handed to a surface: far
// beyond any widget, yet small enough that the rasterisers' arithmetic stays exact.
inline constexpr float kMaxPixelCoordinate = 1048576.0f;
// The most samples one paint takes, whatever a skin gives as sample rate or positions count.
inline constexpr int kMaxSamplesPerPaint = 65536;

// An integer pixel coordinate limited to +-kMaxPixelCoordinate.
int LimitPixel(std::int64_t pixel);
// A float pixel coordinate limited to +-kMaxPixelCoordinate; NaN gives -kMaxPixelCoordinate.
float LimitPixelCoordinate(float coordinate);
// int(coordinate + 0.5) (truncated toward zero) of the limited coordinate.
int RoundPixel(float coordinate);
// A value position scaled over `extent` pixels: position x (extent - 1), limited. A position that
// is not finite lies far outside on its side: +inf above the top, -inf and NaN below the bottom.
float ScaleValuePosition(float position, int extent);
// The row of a value position in a graph `height` pixels high, row 0 the top of the range:
// height - int(v (height - 1) + 0.5) - 1, and the float form (height - 1) - v (height - 1).
int ValueRow(float position, int height);
float ValueRowFloat(float position, int height);
// The column of a value position in a graph `width` pixels wide, column 0 the bottom of the range:
// int(v (width - 1) + 0.5), and the float form v (width - 1).
int ValueColumn(float position, int width);
float ValueColumnFloat(float position, int width);

// The target of one paint of a curve graphic. A surface whose bitmap exposes its pixels (a DIB
// surface) is drawn on directly. Any other surface gets the graphic's cache bitmap, brought to the
// graphic's size (re-created only when the size differs), with a surface of its own clipped to the
// clip rectangle: cleared to transparent (kTransparent) or filled with the surface's pixels under
// the clip rectangle (kCopyOfBackground). Deliver puts the cache back on the surface at the clip
// rectangle: alpha-blended for a transparent cache, copied for a copy of the background. The
// temporary surface is released with the target in every case.
class CCurveGraphTarget {
public:
    enum class ECache { kTransparent, kCopyOfBackground };

    CCurveGraphTarget(Graphics::IDrawSurface& surface, Graphics::CDIBBitmap& cache, const Core::C2DSize& size,
                      const Core::C2DRectangle& clip, ECache kind);
    CCurveGraphTarget(const CCurveGraphTarget&) = delete;
    CCurveGraphTarget& operator=(const CCurveGraphTarget&) = delete;
    ~CCurveGraphTarget();

    // Null when the cache has no surface (a bitmap that could not be made): nothing is drawn.
    Graphics::IDrawSurface* Get() { return m_target; }
    // Runs paint(target) with the target's state saved, its background transparent (which also
    // leaves the gaps of dashed and dotted lines untouched) and the pen in `color` and `penStyle`,
    // then delivers. Nothing without a target.
    template <class Paint> void PaintCurve(const Graphics::CColor& color, int penStyle, Paint paint) {
        if (m_target == nullptr)
            return;
        {
            const Graphics::CDrawSurfaceStateGuard state(*m_target);
            m_target->SetTextBackgroundTransparent(true);
            m_target->SetColor(color);
            m_target->SetLineStyle(penStyle);
            paint(*m_target);
        }
        Deliver();
    }
    // Puts what was drawn into the cache onto the surface; nothing for a direct target.
    void Deliver();

private:
    void ReleaseCacheSurface();

    Graphics::IDrawSurface& m_surface;
    Graphics::CDIBBitmap& m_cache;
    Core::C2DRectangle m_clip;
    ECache m_kind;
    std::unique_ptr<Graphics::IDrawSurface> m_cacheSurface;
    // The cache surface's state while the target draws on it (its clip), restored before it goes.
    std::optional<Graphics::CDrawSurfaceStateGuard> m_cacheState;
    Graphics::IDrawSurface* m_target = nullptr;
};

} // namespace Orvik::DataModel::GUIWidgets
