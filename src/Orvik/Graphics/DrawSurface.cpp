// The GDI draw surface.
#include "Orvik/Graphics/DrawSurface.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/Graphics/AlphaTextRenderer.h"
#include "Orvik/Graphics/GdiRectangle.h"
#include "Orvik/Graphics/IBitmap.h"
#include "Orvik/Graphics/IFont.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/IOffscreen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Orvik::Graphics {

namespace {

// Carries out drawing on one owned GDI device context. Lines and points go to a pen made on first
// use, fills to a brush kept until the colour changes, and bitmaps through a temporary memory
// device context. Text goes to GDI directly, or to CAlphaTextRenderer when the surface has a
// 32-bit bitmap. AttachHandle is where a device context is let go, so construction, destruction
// and detaching pass through it. SaveState and RestoreState calls must be paired.
constexpr double kRadiansPerDegree = 0.017453292519943295;

int RoundHalfUp(double value) { return Core::TruncateToInt(value + 0.5); }

// Negative sizes count as empty too, which keeps StretchBlt from mirroring: it flips the picture
// when source and destination sizes differ in sign.
bool IsEmpty(const Core::C2DSize& size) { return size.width <= 0 || size.height <= 0; }

int GetBitsPerPixel(HBITMAP bitmap) {
    BITMAP description{};
    // GetObject returns 0 on failure; with a depth of 0, AlphaBlit uses the constant opacity
    // without per-pixel alpha.
    return GetObject(bitmap, sizeof(description), &description) != 0 ? description.bmBitsPixel : 0;
}

// Left and top need no branch because DT_LEFT and DT_TOP are zero. GDI honours DT_VCENTER and
// DT_BOTTOM only together with DT_SINGLELINE.
UINT ToDrawTextFormat(const CTextFormat& format) {
    UINT flags = 0;
    if (format.IsSingleLine())
        flags |= DT_SINGLELINE;
    if (format.IsWordWrap())
        flags |= DT_WORDBREAK;
    if (format.horizontalAlignment == CTextFormat::kHCenter)
        flags |= DT_CENTER;
    else if (format.horizontalAlignment == CTextFormat::kRight)
        flags |= DT_RIGHT;
    if (format.verticalAlignment == CTextFormat::kVCenter)
        flags |= DT_VCENTER;
    else if (format.verticalAlignment == CTextFormat::kBottom)
        flags |= DT_BOTTOM;
    return flags;
}

// The text must not be null, since strlen reads it. The clamp keeps a huge length from turning
// negative in the cast.
int TextLength(const char* text) { return static_cast<int>(std::min<size_t>(std::strlen(text), INT32_MAX)); }

Core::C2DSize GetTextExtent(HDC dc, const char* text) {
    SIZE extent{};
    GetTextExtentPoint32A(dc, text, TextLength(text), &extent);
    return {extent.cx, extent.cy};
}

// Selects `source` into a temporary memory device context compatible with `dc` for `blit`.
template <class TBlit> void BlitFrom(HDC dc, HBITMAP source, TBlit blit) {
    if (dc == nullptr || source == nullptr)
        return;
    HDC memory = CreateCompatibleDC(dc);
    HGDIOBJ previous = SelectObject(memory, source);
    blit(memory);
    // GDI allows a bitmap in just one device context at a time, so selecting the old one back
    // frees the source for the next blit.
    SelectObject(memory, previous);
    DeleteDC(memory);
}

void CopyBlit(HDC dc, HBITMAP source, const Core::C2DPoint& from, const Core::C2DPoint& to, const Core::C2DSize& size) {
    if (IsEmpty(size))
        return;
    BlitFrom(dc, source,
             [&](HDC memory) { BitBlt(dc, to.x, to.y, size.width, size.height, memory, from.x, from.y, SRCCOPY); });
}

// Per-pixel alpha exactly for 32-bit sources, which hold premultiplied colours.
void AlphaBlit(HDC dc, HBITMAP source, const Core::C2DPoint& from, const Core::C2DPoint& to, const Core::C2DSize& size,
               int opacity) {
    if (IsEmpty(size))
        return;
    // The opacity range is 0 to 255, as only the low eight bits are kept. For a 32-bit source it
    // scales the pixels' own alpha; for others it applies evenly.
    const BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(opacity & 0xFF),
                              GetBitsPerPixel(source) == 32 ? AC_SRC_ALPHA : BYTE{0}};
    BlitFrom(dc, source, [&](HDC memory) {
        AlphaBlend(dc, to.x, to.y, size.width, size.height, memory, from.x, from.y, size.width, size.height, blend);
    });
}

void StretchBlit(HDC dc, HBITMAP source, const Core::C2DRectangle& from, const Core::C2DRectangle& to) {
    if (IsEmpty({from.width, from.height}) || IsEmpty({to.width, to.height}))
        return;
    BlitFrom(dc, source, [&](HDC memory) {
        // The stretch mode is a setting of the destination device context, so the old one is put
        // back for whoever stretches on it next.
        const int previousMode = SetStretchBltMode(dc, HALFTONE);
        StretchBlt(dc, to.x, to.y, to.width, to.height, memory, from.x, from.y, from.width, from.height, SRCCOPY);
        SetStretchBltMode(dc, previousMode);
    });
}

} // namespace

// With y pointing down, the text runs along (cos, -sin) and its height along (sin, cos); the start
// is shifted by whatever part of either points left or up. For an extent of 100 x 20, 30 degrees
// moves the start down 50, 180 degrees moves it right 100 and down 20, and 270 degrees moves it
// right 20.
Core::C2DPoint GetRotatedTextStart(const Core::C2DPoint& topLeft, const Core::C2DSize& extent, float angle) {
    const double a = angle * kRadiansPerDegree;
    const double s = std::sin(a);
    const double c = std::cos(a);
    const double w = extent.width;
    const double h = extent.height;
    Core::C2DPoint start = topLeft;
    if (s > 0 && c >= 0) {
        start.y += RoundHalfUp(w * s);
    } else if (s > 0) {
        start.x += RoundHalfUp(w * -c);
        start.y += RoundHalfUp(w * s + h * -c);
    } else if (s < 0 && c > 0) {
        start.x += RoundHalfUp(-s * h);
    } else if (s < 0 && c < 0) {
        // Both values are negative here, so 0.5 is subtracted to round their magnitude, and
        // subtracting the result moves the start down and right.
        start.y -= Core::TruncateToInt(h * c - 0.5);
        start.x -= Core::TruncateToInt(w * c + h * s - 0.5);
    }
    return start;
}

CDrawSurface::CDrawSurface(HDC dc) { AttachHandle(dc); }

CDrawSurface::~CDrawSurface() { AttachHandle(nullptr); }

void CDrawSurface::AttachHandle(HDC dc) {
    if (m_fillBrush != nullptr) {
        DeleteObject(m_fillBrush);
        m_fillBrush = nullptr;
    }
    // The pen was made for the old device context, so it goes first; GetPen makes another for the
    // new one.
    m_pen.reset();
    // The old bitmap goes back first, since a bitmap still selected cannot be deleted. m_window
    // still belongs to the old device context here and decides between ReleaseDC and DeleteDC.
    if (m_dc != nullptr) {
        if (m_previousBitmap != nullptr)
            SelectObject(m_dc, m_previousBitmap);
        if (m_window != nullptr)
            ReleaseDC(m_window, m_dc);
        else
            DeleteDC(m_dc);
    }
    m_previousBitmap = nullptr;
    m_dc = dc;
    m_window = dc != nullptr ? WindowFromDC(dc) : nullptr;
}

HDC CDrawSurface::DetachHandle() {
    HDC dc = m_dc;
    // Clearing m_dc first makes AttachHandle skip its release branch, so the caller receives a
    // device context that is still alive.
    m_dc = nullptr;
    AttachHandle(nullptr);
    return dc;
}

CPen& CDrawSurface::GetPen() {
    if (m_pen == nullptr)
        m_pen = std::make_unique<CPen>(m_dc);
    return *m_pen;
}

void CDrawSurface::SetColor(const CColor& color) {
    GetPen().SetColor(color);
    // Text takes its colour from the device context rather than from the pen, so both are set.
    SetTextColor(m_dc, color.ToColorRef());
}

void CDrawSurface::SetLineStyle(int style) { GetPen().SetStyle(style); }

void CDrawSurface::DrawLine(const CFloatPoint& from, const CFloatPoint& to) { GetPen().DrawLine(from, to); }

void CDrawSurface::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) { GetPen().DrawLine(from, to); }

void CDrawSurface::DrawPolyline(const CFloatPoint* points, int count) { GetPen().DrawPolyline(points, count); }

void CDrawSurface::DrawPolyline(const Core::C2DPoint* points, int count) { GetPen().DrawPolyline(points, count); }

void CDrawSurface::DrawPoint(const CFloatPoint& point) { GetPen().DrawPoint(point); }

void CDrawSurface::DrawPoint(const Core::C2DPoint& point) { GetPen().DrawPoint(point); }

void CDrawSurface::DrawPoints(const CFloatPoint* points, int count) { GetPen().DrawPoints(points, count); }

void CDrawSurface::DrawPoints(const Core::C2DPoint* points, int count) { GetPen().DrawPoints(points, count); }

void CDrawSurface::DrawRectangle(const Core::C2DRectangle& rectangle) { GetPen().DrawRectangle(rectangle); }

void CDrawSurface::SetFillColor(const CColor& color) {
    if (m_fillBrush != nullptr)
        DeleteObject(m_fillBrush);
    const LOGBRUSH brush{BS_SOLID, color.ToColorRef(), 0};
    m_fillBrush = CreateBrushIndirect(&brush);
    // The fill colour is also what GDI paints behind text while the background mode is OPAQUE.
    SetBkColor(m_dc, color.ToColorRef());
}

void CDrawSurface::FillRectangle(const Core::C2DRectangle& rectangle) {
    if (m_fillBrush == nullptr)
        return;
    const RECT rect = ToGdiRect(rectangle);
    FillRect(m_dc, &rect, m_fillBrush);
}

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                             const Core::C2DSize& size) {
    CopyBlit(m_dc, image.GetHandle(), source, destination, size);
}

void CDrawSurface::DrawImage(const IImage& image, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                             const Core::C2DSize& size, int opacity) {
    AlphaBlit(m_dc, image.GetHandle(), source, destination, size, opacity);
}

void CDrawSurface::StretchImage(const IImage& image, const Core::C2DRectangle& source,
                                const Core::C2DRectangle& destination) {
    StretchBlit(m_dc, image.GetHandle(), source, destination);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                              const Core::C2DSize& size) {
    CopyBlit(m_dc, bitmap.GetHandle(), source, destination, size);
}

void CDrawSurface::DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source, const Core::C2DPoint& destination,
                              const Core::C2DSize& size, int opacity) {
    AlphaBlit(m_dc, bitmap.GetHandle(), source, destination, size, opacity);
}

void CDrawSurface::StretchBitmap(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                 const Core::C2DRectangle& destination) {
    StretchBlit(m_dc, bitmap.GetHandle(), source, destination);
}

void CDrawSurface::DrawOffscreen(const IOffscreen& offscreen, const Core::C2DPoint& destination) {
    CopyBlit(m_dc, offscreen.GetHandle(), {0, 0}, destination, offscreen.GetSize());
}

void CDrawSurface::DrawOffscreen(const IOffscreen& offscreen, const Core::C2DPoint& destination, int opacity) {
    AlphaBlit(m_dc, offscreen.GetHandle(), {0, 0}, destination, offscreen.GetSize(), opacity);
}

void CDrawSurface::StretchOffscreen(const IOffscreen& offscreen, const Core::C2DRectangle& destination) {
    StretchBlit(m_dc, offscreen.GetHandle(), {{0, 0}, offscreen.GetSize()}, destination);
}

void CDrawSurface::CopySurface(const IDrawSurface& source, const Core::C2DPoint& sourcePoint,
                               const Core::C2DPoint& destination, const Core::C2DSize& size) {
    HDC sourceDc = source.GetHandle();
    if (m_dc == nullptr || sourceDc == nullptr || IsEmpty(size))
        return;
    BitBlt(m_dc, destination.x, destination.y, size.width, size.height, sourceDc, sourcePoint.x, sourcePoint.y,
           SRCCOPY);
}

const CFontDescription& CDrawSurface::RefreshFontDescription() {
    // Read without taking the handle over: the font stays the device context's.
    ReadFontDescription(static_cast<HFONT>(GetCurrentObject(m_dc, OBJ_FONT)), m_fontDescription);
    // When the font cannot be read, the description still holds the values of the previous call.
    return m_fontDescription;
}

void DrawGdiText(HDC dc, const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format,
                 float angle) {
    // A turned font takes the other path, where alignment, wrapping and the rectangle's size are
    // ignored and just its top-left corner counts.
    if (angle == 0.0f) {
        RECT rect = ToGdiRect(rectangle);
        DrawTextA(dc, text, TextLength(text), &rect, ToDrawTextFormat(format));
        return;
    }
    const Core::C2DPoint start = GetRotatedTextStart({rectangle.x, rectangle.y}, GetTextExtent(dc, text), angle);
    TextOutA(dc, start.x, start.y, text, TextLength(text));
}

void CDrawSurface::DrawText(const char* text, const Core::C2DPoint& position) {
    if (text == nullptr)
        return;
    // GDI text output does not maintain the alpha byte of a 32-bit bitmap, so such a surface hands
    // its text to the alpha renderer.
    if (IBitmap* bitmap = GetBitmap(); bitmap != nullptr && bitmap->GetBitsPerPixel() == 32) {
        CAlphaTextRenderer(*this, *bitmap).DrawText(text, position);
        return;
    }
    TextOutA(m_dc, position.x, position.y, text, TextLength(text));
}

void CDrawSurface::DrawText(const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format) {
    if (text == nullptr)
        return;
    if (IBitmap* bitmap = GetBitmap(); bitmap != nullptr && bitmap->GetBitsPerPixel() == 32) {
        CAlphaTextRenderer(*this, *bitmap).DrawText(text, rectangle, format);
        return;
    }
    // The angle is read from the selected font again, because SelectFont or RestoreState may have
    // changed the font since the last call.
    DrawGdiText(m_dc, text, rectangle, format, RefreshFontDescription().GetAngle());
}

// The previous font that SelectObject returns is not kept; RestoreState brings it back. The new
// handle has to stay alive while it is selected.
void CDrawSurface::SelectFont(const IFont& font) { SelectObject(m_dc, font.GetHandle()); }

void CDrawSurface::SetTextBackgroundTransparent(bool transparent) {
    SetBkMode(m_dc, transparent ? TRANSPARENT : OPAQUE);
}

Core::C2DSize CDrawSurface::GetTextSize(const char* text) {
    if (text == nullptr)
        return {};
    const Core::C2DSize extent = GetTextExtent(m_dc, text);
    const float angle = RefreshFontDescription().GetAngle();
    if (angle == 0.0f)
        return extent;
    // The box around a turned text takes a share of both sides: 100 x 20 at 30 degrees gives 20 x
    // 0.5 + 100 x 0.866 = 96.6, so 97 wide, and 20 x 0.866 + 100 x 0.5 = 67.3, so 67 high.
    const double a = angle / 180.0 * M_PI;
    const double s = std::fabs(std::sin(a));
    const double c = std::fabs(std::cos(a));
    return {RoundHalfUp(extent.height * s + extent.width * c), RoundHalfUp(extent.height * c + extent.width * s)};
}

Core::C2DSize CDrawSurface::GetTextSize(const char* text, const CTextFormat& format, int width) {
    if (text == nullptr)
        return {};
    if (format.IsSingleLine() || RefreshFontDescription().GetAngle() != 0.0f)
        return GetTextSize(text);
    RECT rect{0, 0, width, 0};
    // DT_CALCRECT makes DrawTextA measure without drawing: it takes the width and writes back the
    // edges it needs. As the rectangle starts at 0, 0, right and bottom are the size.
    DrawTextA(m_dc, text, TextLength(text), &rect, ToDrawTextFormat(format) | DT_CALCRECT);
    return {rect.right, rect.bottom};
}

// Offsets add up: moving by 10 and then by 5 shifts the origin by 15.
void CDrawSurface::OffsetOrigin(const Core::C2DPoint& delta) { OffsetViewportOrgEx(m_dc, delta.x, delta.y, nullptr); }

Core::C2DPoint CDrawSurface::GetOrigin() {
    POINT origin{};
    GetViewportOrgEx(m_dc, &origin);
    return {origin.x, origin.y};
}

Core::C2DRectangle CDrawSurface::GetClipRectangle() {
    RECT box{};
    GetClipBox(m_dc, &box);
    return FromGdiRect(box);
}

void CDrawSurface::IntersectClipRectangle(const Core::C2DRectangle& rectangle) {
    const RECT rect = ToGdiRect(rectangle);
    // This can shrink the clip but not widen it; RestoreState brings a wider one back.
    IntersectClipRect(m_dc, rect.left, rect.top, rect.right, rect.bottom);
}

void CDrawSurface::SaveState() {
    if (m_pen != nullptr)
        m_pen->Save();
    m_saveLevel = SaveDC(m_dc);
}

// SaveDC numbers nested states from 1, so two saves leave m_saveLevel at 2; the restores go to 2
// and then 1, and the level ends at 0.
void CDrawSurface::RestoreState() {
    RestoreDC(m_dc, m_saveLevel);
    if (m_pen != nullptr)
        m_pen->Restore();
    m_saveLevel = std::max(m_saveLevel - 1, 0);
}

// Forwards to the virtual form that is not const, so a derived surface overriding just that one
// gives the same answer through both.
const IBitmap* CDrawSurface::GetBitmap() const { return const_cast<CDrawSurface*>(this)->GetBitmap(); }

// Null stands for a surface without a bitmap of its own and sends DrawText down the plain GDI
// path.
IBitmap* CDrawSurface::GetBitmap() { return nullptr; }

} // namespace Orvik::Graphics
