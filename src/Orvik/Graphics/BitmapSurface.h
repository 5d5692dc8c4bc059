// Draw surfaces over a bitmap selected into a memory device context: the GDI surface that answers
// with its bitmap, and the DIB surfaces of 8, 16, 24 and 32 bits that draw lines and points
// themselves, straight into the pixel memory, and leave everything else to GDI.
#pragma once

#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/DrawSurface.h"
#include "Orvik/Graphics/Rasterizer.h"

namespace Orvik::Graphics {

class CBitmapSurface : public CDrawSurface {
public:
    // Owns the memory device context (deleted at the end), not the bitmap.
    CBitmapSurface(HBITMAP bitmap, HDC dc);
    // Leaves the bitmap alive and selected nowhere.
    ~CBitmapSurface() override;

    const IBitmap* GetBitmap() const override { return &m_bitmap; }
    IBitmap* GetBitmap() override { return &m_bitmap; }

    // The object that the creator's SelectObject of the bitmap replaced, selected back at the end.
    using CDrawSurface::SetPreviousBitmap;

private:
    CBitmapAdapter m_bitmap;
};

// The surface for the bitmap selected into `memoryDc`: a DIB surface of its format for 8, 16, 24
// and 32 bits, a plain bitmap surface for other DIB sections, null for a device-dependent bitmap
// or none. The surface takes the device context.
CBitmapSurface* CreateBitmapDrawSurface(HDC memoryDc);

// Selects the bitmap into a new memory device context compatible with the reference surface's (the
// screen's when null) and makes its surface; on failure everything is put back and freed.
CBitmapSurface* CreateBitmapDrawSurface(HBITMAP bitmap, const IDrawSurface* reference);

template <class TFormat> class TDIBSurface : public CBitmapSurface {
public:
    TDIBSurface(HBITMAP bitmap, HDC dc);

    void SetColor(const CColor& color) override;
    void DrawLine(const CFloatPoint& from, const CFloatPoint& to) override;
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
    void DrawPolyline(const CFloatPoint* points, int count) override;
    void DrawPolyline(const Core::C2DPoint* points, int count) override;
    void DrawPoint(const CFloatPoint& point) override;
    void DrawPoint(const Core::C2DPoint& point) override;
    void DrawPoints(const CFloatPoint* points, int count) override;
    void DrawPoints(const Core::C2DPoint* points, int count) override;
    // The drawing colour is read back from the pen now selected (black without one).
    void RestoreState() override;
    // Ends the surface's own drawing.
    HDC DetachHandle() override;

    // What GDI writes on a 32-bit DIB carries alpha 0: these make the pixels they wrote opaque.
    void DrawRectangle(const Core::C2DRectangle& rectangle) override;
    void FillRectangle(const Core::C2DRectangle& rectangle) override;
    void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                   const Core::C2DSize& size) override;
    void StretchImage(const IImage& image, const Core::C2DRectangle& source,
                      const Core::C2DRectangle& destination) override;
    void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                    const Core::C2DSize& size) override;
    void StretchBitmap(const IBitmap& bitmap, const Core::C2DRectangle& source,
                       const Core::C2DRectangle& destination) override;
    void CopySurface(const IDrawSurface& source, const Core::C2DPoint& sourcePoint, const Core::C2DPoint& destination,
                     const Core::C2DSize& size) override;
    using CDrawSurface::DrawBitmap;
    using CDrawSurface::DrawImage;

private:
    // Origin and clip box of the device context, the clip cut to the bitmap.
    void Refresh();
    TDIBPixels<TFormat> GetPixels() const { return {m_bits, m_width, m_height, m_color}; }
    // Runs `draw` (a GDI operation within the device rectangle `area`); on 32 bits, the pixels it
    // wrote (alpha 0 afterwards) become opaque and every other pixel keeps its alpha.
    template <class TDraw> void DrawOpaque(const Core::C2DRectangle& area, TDraw draw);

    void* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    CColor m_color;
    Core::C2DPoint m_origin;
    CFloatPoint m_floatOrigin;
    Rasterizer::CIntBounds m_bounds;
    Rasterizer::CFloatBounds m_floatBounds;
};

} // namespace Orvik::Graphics
