// The one interface every picture of the editor is painted through: lines, points, shapes, blits,
// text and the origin, clip and saved-state brackets of a device context, in its logical
// coordinates. Objects passed by reference stay owned by the caller.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Graphics/Color.h"
#include "Orvik/Graphics/FloatPoint.h"
#include "Orvik/Graphics/LineStyle.h"
#include "Orvik/Graphics/TextFormat.h"
#include "Platform/Win32.h"

namespace Orvik::Graphics {

class IBitmap;
class IFont;
class IImage;
class IOffscreen;

class IDrawSurface {
public:
    virtual HDC GetHandle() const = 0;
    // Line and text colour.
    virtual void SetColor(const CColor& color) = 0;
    // One of LineStyle (0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot); other values keep the
    // current style.
    virtual void SetLineStyle(int style) = 0;
    virtual void DrawLine(const CFloatPoint& from, const CFloatPoint& to) = 0;
    virtual void DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) = 0;
    virtual void DrawPolyline(const CFloatPoint* points, int count) = 0;
    virtual void DrawPolyline(const Core::C2DPoint* points, int count) = 0;
    virtual void DrawPoint(const CFloatPoint& point) = 0;
    virtual void DrawPoint(const Core::C2DPoint& point) = 0;
    virtual void DrawPoints(const CFloatPoint* points, int count) = 0;
    virtual void DrawPoints(const Core::C2DPoint* points, int count) = 0;
    virtual void DrawRectangle(const Core::C2DRectangle& rectangle) = 0;
    // Fill colour, and the background colour of opaque text.
    virtual void SetFillColor(const CColor& color) = 0;
    virtual void FillRectangle(const Core::C2DRectangle& rectangle) = 0;
    virtual void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                           const Core::C2DSize& size) = 0;
    virtual void DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                           const Core::C2DSize& size, int opacity) = 0;
    virtual void StretchImage(const IImage& image, const Core::C2DRectangle& source,
                              const Core::C2DRectangle& destination) = 0;
    virtual void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                            const Core::C2DSize& size) = 0;
    virtual void DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                            const Core::C2DSize& size, int opacity) = 0;
    virtual void StretchBitmap(const IBitmap& bitmap, const Core::C2DRectangle& source,
                               const Core::C2DRectangle& destination) = 0;
    virtual void DrawOffscreen(const IOffscreen& offscreen, const Core::C2DPoint& destination) = 0;
    virtual void DrawOffscreen(const IOffscreen& offscreen, const Core::C2DPoint& destination, int opacity) = 0;
    virtual void StretchOffscreen(const IOffscreen& offscreen, const Core::C2DRectangle& destination) = 0;
    virtual void CopySurface(const IDrawSurface& source, const Core::C2DPoint& sourcePoint,
                             const Core::C2DPoint& destination, const Core::C2DSize& size) = 0;
    virtual void DrawText(const char* text, const Core::C2DPoint& position) = 0;
    virtual void DrawText(const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format) = 0;
    // The font must stay alive while it is selected.
    virtual void SelectFont(const IFont& font) = 0;
    virtual void SetTextBackgroundTransparent(bool transparent) = 0;
    virtual Core::C2DSize GetTextSize(const char* text) = 0;
    virtual Core::C2DSize GetTextSize(const char* text, const CTextFormat& format, int width) = 0;
    // Moves logical (0, 0) by delta on the device.
    virtual void OffsetOrigin(const Core::C2DPoint& delta) = 0;
    // The device position of logical (0, 0).
    virtual Core::C2DPoint GetOrigin() = 0;
    virtual Core::C2DRectangle GetClipRectangle() = 0;
    virtual void IntersectClipRectangle(const Core::C2DRectangle& rectangle) = 0;
    // Brackets that nest: RestoreState gives back origin, clip, font, colours and pen of the
    // matching SaveState.
    virtual void SaveState() = 0;
    virtual void RestoreState() = 0;
    // The bitmap the surface draws into, when it is a bitmap surface; else null.
    virtual const IBitmap* GetBitmap() const = 0;
    virtual IBitmap* GetBitmap() = 0;
    virtual ~IDrawSurface() = default;
};

} // namespace Orvik::Graphics
