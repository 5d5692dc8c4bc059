// The draw surface that carries out every operation of the contract with GDI on one device
// context, and the adapted-surface interface through which paint code takes its device context
// back.
#pragma once

#include "Orvik/Graphics/FontDescription.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/Pen.h"

#include <memory>

namespace Orvik::Graphics {

class IAdaptedDrawSurface : public virtual IDrawSurface {
public:
    // Hands the device context back: the surface frees its brush and pen, keeps no device context
    // and will neither release nor delete the returned one.
    virtual HDC DetachHandle() = 0;
};

// Where a rotated text must start so that its bounding box begins at `topLeft`: (width, height) is
// its unturned extent, the angle in degrees counter-clockwise. Every quadrant places the box at the
// top-left corner; angles between 90 and 180 degrees move the start right by width x |cos| and
// down by width x sin + height x |cos|.
Core::C2DPoint GetRotatedTextStart(const Core::C2DPoint& topLeft, const Core::C2DSize& extent, float angle);

// A text in a rectangle by GDI alone: DrawTextA with the format's flags, or, for a font turned by
// `angle` degrees, TextOutA from the rotated start of the rectangle.
void DrawGdiText(HDC dc, const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format, float angle);

class CAlphaTextRenderer;

class CDrawSurface : public IAdaptedDrawSurface {
public:
    // Takes the device context (owned: a window's is released with ReleaseDC, any other deleted).
    explicit CDrawSurface(HDC dc);
    CDrawSurface(const CDrawSurface&) = delete;
    CDrawSurface& operator=(const CDrawSurface&) = delete;
    ~CDrawSurface() override;

    HDC GetHandle() const override { return m_dc; }
    HDC DetachHandle() override;
    void SetColor(const CColor& color) override;
    void SetLineStyle(int style) override;
    void DrawLine(const CFloatPoint& from, const CFloatPoint& to) override;
    void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) override;
    void DrawPolyline(const CFloatPoint* points, int count) override;
    void DrawPolyline(const Core::C2DPoint* points, int count) override;
    void DrawPoint(const CFloatPoint& point) override;
    void DrawPoint(const Core::C2DPoint& point) override;
    void DrawPoints(const CFloatPoint* points, int count) override;
    void DrawPoints(const Core::C2DPoint* points, int count) override;
    void DrawRectangle(const Core::C2DRectangle& rectangle) override;
    void SetFillColor(const CColor& color) override;
    // Fills nothing before the first SetFillColor.
    void FillRectangle(const Core::C2DRectangle& rectangle) override;
    void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                   const Core::C2DSize& size) override;
    void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                   const Core::C2DSize& size, int opacity) override;
    void StretchImage(const IImage& image, const Core::C2DRectangle& source,
                      const Core::C2DRectangle& destination) override;
    void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                    const Core::C2DSize& size) override;
    void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                    const Core::C2DSize& size, int opacity) override;
    void StretchBitmap(const IBitmap& bitmap, const Core::C2DRectangle& source,
                       const Core::C2DRectangle& destination) override;
    void DrawOffscreen(const IOffscreen& offscreen, const Core::C2DPoint& destination) override;
    void DrawOffscreen(const IOffscreen& offscreen, const Core::C2DPoint& destination, int opacity) override;
    void StretchOffscreen(const IOffscreen& offscreen, const Core::C2DRectangle& destination) override;
    void CopySurface(const IDrawSurface& source, const Core::C2DPoint& sourcePoint, const Core::C2DPoint& destination,
                     const Core::C2DSize& size) override;
    // On a surface whose bitmap has 32 bits per pixel, both forms keep the bitmap's alpha valid.
    void DrawText(const char* text, const Core::C2DPoint& position) override;
    void DrawText(const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format) override;
    void SelectFont(const IFont& font) override;
    void SetTextBackgroundTransparent(bool transparent) override;
    Core::C2DSize GetTextSize(const char* text) override;
    Core::C2DSize GetTextSize(const char* text, const CTextFormat& format, int width) override;
    void OffsetOrigin(const Core::C2DPoint& delta) override;
    Core::C2DPoint GetOrigin() override;
    Core::C2DRectangle GetClipRectangle() override;
    void IntersectClipRectangle(const Core::C2DRectangle& rectangle) override;
    void SaveState() override;
    void RestoreState() override;
    const IBitmap* GetBitmap() const override;
    IBitmap* GetBitmap() override;

protected:
    // Frees the brush and the pen, selects the previously selected bitmap back, releases the
    // current device context, then takes `dc` (which may be null). The save level is kept.
    void AttachHandle(HDC dc);
    // What a surface's own bitmap replaced in its memory device context; selected back when the
    // device context is let go.
    void SetPreviousBitmap(HGDIOBJ previous) { m_previousBitmap = previous; }
    // The font selected in the device context, read back into the description and returned.
    const CFontDescription& RefreshFontDescription();
    CPen& GetPen();

private:
    friend class CAlphaTextRenderer;

    HDC m_dc = nullptr;
    CFontDescription m_fontDescription;
    HWND m_window = nullptr;
    HBRUSH m_fillBrush = nullptr;
    int m_saveLevel = 0;
    std::unique_ptr<CPen> m_pen;
    HGDIOBJ m_previousBitmap = nullptr;
};

} // namespace Orvik::Graphics
