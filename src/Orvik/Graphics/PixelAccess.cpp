// Pixel access through GDI.
#include "Orvik/Graphics/PixelAccess.h"

#include "Orvik/Graphics/IDrawSurface.h"

namespace Orvik::Graphics {

CColor CPixelAccess::GetPixel(const Core::C2DPoint& point) {
    return CColor::FromColorRef(::GetPixel(m_dc, point.x, point.y));
}

void CPixelAccess::SetPixel(const Core::C2DPoint& point, const CColor& color) {
    ::SetPixel(m_dc, point.x, point.y, color.ToColorRef());
}

// The base class is initialised before m_surface, so GetHandle is called while the parameter still
// holds the surface; the move empties it only afterwards. The surface must not be null.
CSysBitmapPixelAccess::CSysBitmapPixelAccess(std::unique_ptr<IDrawSurface> surface)
    : CPixelAccess(surface->GetHandle()), m_surface(std::move(surface)) {}

CSysBitmapPixelAccess::~CSysBitmapPixelAccess() = default;

} // namespace Orvik::Graphics
