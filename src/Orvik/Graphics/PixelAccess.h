// Per-pixel access to bitmaps: straight into DIB memory for the 8-, 16-, 24- and 32-bit formats,
// and through GDI on a device context for any other depth.
#pragma once

#include "Orvik/Graphics/IBitmap.h"
#include "Orvik/Graphics/Rasterizer.h"

#include <cstddef>
#include <memory>

namespace Orvik::Graphics {

// y counts from the top row; the row in memory is height - 1 - (y + origin y). No bounds checks.
template <class TFormat> class TDIBPixelAccess : public IRGBPixelAccess {
public:
    TDIBPixelAccess(void* bits, int width, int height)
        : m_bits(static_cast<typename TFormat::TUnit*>(bits)), m_height(height), m_stride(TFormat::GetStride(width)) {}

    CColor GetPixel(const Core::C2DPoint& point) override { return TFormat::Read(At(point)); }
    void SetPixel(const Core::C2DPoint& point, const CColor& color) override {
        TFormat::Write(At(point), TFormat::ToValue(color));
    }

private:
    typename TFormat::TUnit* At(const Core::C2DPoint& point) const {
        const int row = m_height - 1 - (point.y + m_originY);
        return TFormat::Address(m_bits + static_cast<std::ptrdiff_t>(row) * m_stride, point.x + m_originX);
    }

    typename TFormat::TUnit* m_bits;
    int m_height;
    int m_stride;
    int m_originX = 0;
    int m_originY = 0;
};

// GDI GetPixel and SetPixel on a device context.
class CPixelAccess : public IRGBPixelAccess {
public:
    explicit CPixelAccess(HDC dc) : m_dc(dc) {}

    CColor GetPixel(const Core::C2DPoint& point) override;
    void SetPixel(const Core::C2DPoint& point, const CColor& color) override;

private:
    HDC m_dc;
};

// GDI pixel access on a draw surface of its own, which it deletes.
class CSysBitmapPixelAccess : public CPixelAccess {
public:
    explicit CSysBitmapPixelAccess(std::unique_ptr<IDrawSurface> surface);
    ~CSysBitmapPixelAccess() override;

private:
    std::unique_ptr<IDrawSurface> m_surface;
};

} // namespace Orvik::Graphics
