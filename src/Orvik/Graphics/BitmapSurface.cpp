// The bitmap draw surfaces.
#include "Orvik/Graphics/BitmapSurface.h"

#include "Orvik/Graphics/IImage.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace Orvik::Graphics {

namespace {

// Draws on bitmaps selected into memory device contexts. A factory picks the surface class by
// pixel depth; lines and points are then rasterised straight into the pixel memory, while shapes,
// images and copies go to the GDI base class. Each direct call re-reads origin and clip box, moves
// its points to device coordinates and hands both to the rasteriser, so Refresh has to run before
// the bounds are used. On 32-bit bitmaps, GDI calls with opaque content run between two passes
// over the affected pixels, which mark and then restore their alpha.
Core::C2DRectangle Intersect(const Core::C2DRectangle& a, const Core::C2DRectangle& b) {
    const int left = std::max(a.x, b.x);
    const int top = std::max(a.y, b.y);
    const int right = std::min(a.x + a.width, b.x + b.width);
    const int bottom = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give size 0, never a negative one: x from 0 to 10 against 20 to
    // 25 gives left 20, right 10 and width 0.
    return {left, top, std::max(right - left, 0), std::max(bottom - top, 0)};
}

// Logical to device coordinates; a sum beyond the int range is held at its end.
Core::C2DPoint Translate(const Core::C2DPoint& point, const Core::C2DPoint& origin) {
    // Adding in 64 bits and then clamping keeps a far point on its own side: 2147483647 + 10 stays
    // 2147483647 instead of wrapping to a negative coordinate.
    auto add = [](int a, int b) {
        return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, INT32_MIN, INT32_MAX));
    };
    return {add(point.x, origin.x), add(point.y, origin.y)};
}

CFloatPoint Translate(const CFloatPoint& point, const CFloatPoint& origin) {
    return {point.x + origin.x, point.y + origin.y};
}

// The alpha bytes that an opaque pass keeps while GDI draws; reused so that the passes allocate
// only when an area grows. User-interface thread only.
std::vector<std::uint8_t>& KeptAlphaBuffer() {
    // One buffer serves all surfaces, so an opaque pass must not start inside the draw step of
    // another: the inner pass would overwrite the alpha that the outer one still has to put back.
    static std::vector<std::uint8_t> buffer;
    return buffer;
}

} // namespace

CBitmapSurface::CBitmapSurface(HBITMAP bitmap, HDC dc) : CDrawSurface(nullptr), m_bitmap(bitmap) { AttachHandle(dc); }

CBitmapSurface::~CBitmapSurface() {
    // The adapter's record counts as owner of the handle, so it must be emptied before the member
    // is destroyed; otherwise the caller's bitmap would be deleted with the surface.
    m_bitmap.DetachHandle();
    AttachHandle(nullptr);
}

CBitmapSurface* CreateBitmapDrawSurface(HDC memoryDc) {
    if (memoryDc == nullptr)
        return nullptr;
    auto bitmap = static_cast<HBITMAP>(GetCurrentObject(memoryDc, OBJ_BITMAP));
    // A new memory device context holds a 1 x 1 device-dependent bitmap, so one without a selected
    // DIB section is turned away here too. On null the device context still belongs to the caller.
    if (GetBitmapBits(bitmap) == nullptr)
        return nullptr;
    switch (GetBitmapBitsPerPixel(bitmap)) {
    case 8:
        return new TDIBSurface<CDIB8MonoIterator>(bitmap, memoryDc);
    case 16:
        return new TDIBSurface<CDIB16BGRIterator>(bitmap, memoryDc);
    case 24:
        return new TDIBSurface<CDIB24BGRIterator>(bitmap, memoryDc);
    case 32:
        return new TDIBSurface<CDIB32BGRIterator>(bitmap, memoryDc);
    default:
        return new CBitmapSurface(bitmap, memoryDc);
    }
}

CBitmapSurface* CreateBitmapDrawSurface(HBITMAP bitmap, const IDrawSurface* reference) {
    if (bitmap == nullptr)
        return nullptr;
    HDC dc = CreateCompatibleDC(reference != nullptr ? reference->GetHandle() : nullptr);
    if (dc == nullptr)
        return nullptr;
    HGDIOBJ previous = SelectObject(dc, bitmap);
    if (previous == nullptr || previous == HGDI_ERROR) {
        // Selected into another device context already.
        DeleteDC(dc);
        return nullptr;
    }
    CBitmapSurface* surface = CreateBitmapDrawSurface(dc);
    if (surface == nullptr) {
        // Selecting the former object back frees the bitmap from this device context, so that it
        // can be selected into another one later.
        SelectObject(dc, previous);
        DeleteDC(dc);
        return nullptr;
    }
    // From here the surface answers for the device context and for putting the replaced object
    // back.
    surface->SetPreviousBitmap(previous);
    return surface;
}

template <class TFormat> TDIBSurface<TFormat>::TDIBSurface(HBITMAP bitmap, HDC dc) : CBitmapSurface(bitmap, dc) {
    BITMAP description{};
    // On failure m_bits stays null, which makes the line and point methods do nothing and leaves
    // the other operations to GDI alone.
    if (GetObject(bitmap, sizeof(description), &description) == 0)
        return;
    m_bits = description.bmBits;
    m_width = description.bmWidth;
    m_height = description.bmHeight;
}

template <class TFormat> void TDIBSurface<TFormat>::Refresh() {
    // Origin and clip can change between two calls, so they are read anew for each drawing
    // operation instead of being kept up to date.
    m_origin = GetOrigin();
    m_floatOrigin = {static_cast<float>(m_origin.x), static_cast<float>(m_origin.y)};
    Core::C2DRectangle clip = GetClipRectangle();
    clip.x += m_origin.x;
    clip.y += m_origin.y;
    // The rasteriser writes without checks: the box never reaches outside the bitmap.
    clip = Intersect(clip, {0, 0, m_width, m_height});
    // The bounds are inclusive: a clip of {10, 5, 20, 8} becomes left 10, right 29, top 5, bottom
    // 12. An empty clip gives right = left - 1, so no column lies within it.
    m_bounds = {clip.x, clip.x + clip.width - 1, clip.y, clip.y + clip.height - 1};
    m_floatBounds = {static_cast<float>(m_bounds.left), static_cast<float>(m_bounds.right),
                     static_cast<float>(m_bounds.top), static_cast<float>(m_bounds.bottom)};
}

template <class TFormat> void TDIBSurface<TFormat>::SetColor(const CColor& color) {
    CDrawSurface::SetColor(color);
    // The direct drawing takes its colour from this copy, not from the GDI pen, so both have to be
    // set together.
    m_color = color;
}

template <class TFormat> void TDIBSurface<TFormat>::DrawLine(const CFloatPoint& from, const CFloatPoint& to) {
    const CFloatPoint points[] = {from, to};
    DrawPolyline(points, 2);
}

template <class TFormat> void TDIBSurface<TFormat>::DrawLine(const Core::C2DPoint& from, const Core::C2DPoint& to) {
    const Core::C2DPoint points[] = {from, to};
    DrawPolyline(points, 2);
}

template <class TFormat> void TDIBSurface<TFormat>::DrawPolyline(const CFloatPoint* points, int count) {
    if (m_bits == nullptr || points == nullptr || count < 2)
        return;
    Refresh();
    TDIBPixels<TFormat> pixels = GetPixels();
    // Each inner point ends one segment and starts the next, so three points give two lines.
    // Origin, bounds and colour are fetched once and hold for the whole polyline.
    for (int i = 1; i < count; ++i)
        Rasterizer::DrawAntiAliasedLine(pixels, m_floatBounds, Translate(points[i - 1], m_floatOrigin),
                                        Translate(points[i], m_floatOrigin));
}

template <class TFormat> void TDIBSurface<TFormat>::DrawPolyline(const Core::C2DPoint* points, int count) {
    if (m_bits == nullptr || points == nullptr || count < 2)
        return;
    Refresh();
    TDIBPixels<TFormat> pixels = GetPixels();
    for (int i = 1; i < count; ++i)
        Rasterizer::DrawLine(pixels, m_bounds, Translate(points[i - 1], m_origin), Translate(points[i], m_origin));
}

template <class TFormat> void TDIBSurface<TFormat>::DrawPoint(const CFloatPoint& point) { DrawPoints(&point, 1); }

template <class TFormat> void TDIBSurface<TFormat>::DrawPoint(const Core::C2DPoint& point) { DrawPoints(&point, 1); }

template <class TFormat> void TDIBSurface<TFormat>::DrawPoints(const CFloatPoint* points, int count) {
    if (m_bits == nullptr || points == nullptr)
        return;
    Refresh();
    TDIBPixels<TFormat> pixels = GetPixels();
    // A count of 0 or less draws nothing, so unlike the polylines this needs no check of the
    // count.
    for (int i = 0; i < count; ++i)
        Rasterizer::DrawAntiAliasedPoint(pixels, m_floatBounds, Translate(points[i], m_floatOrigin));
}

template <class TFormat> void TDIBSurface<TFormat>::DrawPoints(const Core::C2DPoint* points, int count) {
    if (m_bits == nullptr || points == nullptr)
        return;
    Refresh();
    TDIBPixels<TFormat> pixels = GetPixels();
    for (int i = 0; i < count; ++i)
        Rasterizer::DrawPoint(pixels, m_bounds, Translate(points[i], m_origin));
}

template <class TFormat> void TDIBSurface<TFormat>::RestoreState() {
    // The base class goes first, so that the pen read below is the restored one. Without this step
    // m_color would keep the colour set after the state was saved, and lines would differ from
    // what GDI draws.
    CDrawSurface::RestoreState();
    LOGPEN pen{};
    HGDIOBJ selected = GetHandle() != nullptr ? GetCurrentObject(GetHandle(), OBJ_PEN) : nullptr;
    m_color = selected != nullptr && GetObject(selected, sizeof(pen), &pen) != 0 ? CColor::FromColorRef(pen.lopnColor)
                                                                                 : CColor();
}

template <class TFormat> HDC TDIBSurface<TFormat>::DetachHandle() {
    // With m_bits null, later line and point calls return at once and DrawOpaque runs its GDI call
    // without touching pixels, since the device context is no longer the surface's.
    m_bits = nullptr;
    return CDrawSurface::DetachHandle();
}

// Finds the pixels GDI wrote by their alpha. The first pass saves each alpha and sets it to 255,
// then GDI draws and leaves 0 where it writes, and the second pass turns each 0 into 255 and puts
// the saved alpha back elsewhere. `draw` runs exactly once on every path.
template <class TFormat>
template <class TDraw>
void TDIBSurface<TFormat>::DrawOpaque(const Core::C2DRectangle& area, TDraw draw) {
    if constexpr (TFormat::kBitsPerPixel != 32) {
        draw();
    } else {
        if (m_bits == nullptr) {
            draw();
            return;
        }
        // Supplies the origin and the bounds used for the device rectangle below, so it cannot
        // come later.
        Refresh();
        // One pixel around the area takes in what pens draw on its edges.
        const Core::C2DRectangle device = Intersect(
            {area.x + m_origin.x - 1, area.y + m_origin.y - 1, area.width + 2, area.height + 2},
            {m_bounds.left, m_bounds.top, m_bounds.right - m_bounds.left + 1, m_bounds.bottom - m_bounds.top + 1});
        // With origin 0, an area of {5, 5, 10, 4} grows to {4, 4, 12, 6} before it is cut to the
        // bounds. When nothing is left, there is no alpha to keep and GDI draws alone.
        if (device.width <= 0 || device.height <= 0) {
            draw();
            return;
        }
        TDIBPixels<TFormat> pixels = GetPixels();
        std::vector<std::uint8_t>& kept = KeptAlphaBuffer();
        const std::size_t width = static_cast<std::size_t>(device.width);
        // Old contents do not matter, because the first pass writes every byte of the new size
        // before the second one reads it.
        kept.resize(width * static_cast<std::size_t>(device.height));
        // Row by row through plain pointers, so that the compiler vectorises the passes: the
        // editor's repaints fill whole graphs through here.
        std::uint8_t* keptRow = kept.data();
        for (int y = device.y; y < device.y + device.height; ++y, keptRow += width) {
            std::uint32_t* row = pixels.At(device.x, y);
            for (std::size_t x = 0; x < width; ++x) {
                keptRow[x] = static_cast<std::uint8_t>(row[x] >> 24);
                // Without this mark, an untouched pixel that had alpha 0 before would look drawn
                // afterwards and become opaque.
                row[x] |= 0xFF000000u;
            }
        }
        draw();
        keptRow = kept.data();
        for (int y = device.y; y < device.y + device.height; ++y, keptRow += width) {
            std::uint32_t* row = pixels.At(device.x, y);
            for (std::size_t x = 0; x < width; ++x) {
                // Drawn (alpha 0 now): opaque; else the kept alpha. Without a branch, for the vectors.
                const std::uint32_t drawn = (row[x] >> 24) == 0 ? 0xFFu : 0u;
                // A pixel 0x40112233 is kept as 0x40 and marked 0xFF112233. If GDI writes
                // 0x00AABBCC over it, 0xFF | 0x40 gives 0xFFAABBCC; if not, 0 | 0x40 gives back
                // 0x40112233.
                row[x] = (row[x] & 0x00FFFFFFu) | (drawn | keptRow[x]) << 24;
            }
        }
    }
}

template <class TFormat> void TDIBSurface<TFormat>::DrawRectangle(const Core::C2DRectangle& rectangle) {
    // The qualified call goes to the GDI version; an unqualified one would come back to this
    // override and recurse without end.
    DrawOpaque(rectangle, [&] { CDrawSurface::DrawRectangle(rectangle); });
}

template <class TFormat> void TDIBSurface<TFormat>::FillRectangle(const Core::C2DRectangle& rectangle) {
    DrawOpaque(rectangle, [&] { CDrawSurface::FillRectangle(rectangle); });
}

template <class TFormat>
void TDIBSurface<TFormat>::DrawImage(const IImage& image, const Core::C2DPoint& source,
                                     const Core::C2DPoint& destination, const Core::C2DSize& size) {
    auto draw = [&] { CDrawSurface::DrawImage(image, source, destination, size); };
    // In a 32-bit source, alpha 0 can be a pixel's own value, which the opaque pass would take for
    // a GDI write and turn into 255. Other depths have no alpha to bring along.
    if (image.GetBitsPerPixel() == 32)
        draw();
    else
        DrawOpaque({destination, size}, draw);
}

template <class TFormat>
void TDIBSurface<TFormat>::StretchImage(const IImage& image, const Core::C2DRectangle& source,
                                        const Core::C2DRectangle& destination) {
    auto draw = [&] { CDrawSurface::StretchImage(image, source, destination); };
    if (image.GetBitsPerPixel() == 32)
        draw();
    else
        DrawOpaque(destination, draw);
}

template <class TFormat>
void TDIBSurface<TFormat>::DrawBitmap(const IBitmap& bitmap, const Core::C2DPoint& source,
                                      const Core::C2DPoint& destination, const Core::C2DSize& size) {
    auto draw = [&] { CDrawSurface::DrawBitmap(bitmap, source, destination, size); };
    // The same choice by source depth as in DrawImage; a bitmap without a handle may report any
    // depth it remembers, so the test is on depth alone.
    if (bitmap.GetBitsPerPixel() == 32)
        draw();
    else
        DrawOpaque({destination, size}, draw);
}

template <class TFormat>
void TDIBSurface<TFormat>::StretchBitmap(const IBitmap& bitmap, const Core::C2DRectangle& source,
                                         const Core::C2DRectangle& destination) {
    auto draw = [&] { CDrawSurface::StretchBitmap(bitmap, source, destination); };
    if (bitmap.GetBitsPerPixel() == 32)
        draw();
    else
        DrawOpaque(destination, draw);
}

template <class TFormat>
void TDIBSurface<TFormat>::CopySurface(const IDrawSurface& source, const Core::C2DPoint& sourcePoint,
                                       const Core::C2DPoint& destination, const Core::C2DSize& size) {
    auto draw = [&] { CDrawSurface::CopySurface(source, sourcePoint, destination, size); };
    const HDC sourceDc = source.GetHandle();
    // A surface has no depth query here, so the depth comes from the bitmap selected into its
    // device context. Without a device context or a bitmap it is 0, and the copy then takes the
    // opaque path.
    const HBITMAP sourceBitmap =
        sourceDc != nullptr ? static_cast<HBITMAP>(GetCurrentObject(sourceDc, OBJ_BITMAP)) : nullptr;
    if (GetBitmapBitsPerPixel(sourceBitmap) == 32)
        draw();
    else
        DrawOpaque({destination, size}, draw);
}

// The member bodies stand in this source file, so other files can link only to the formats
// instantiated here. A new format needs a line here as well as a case in CreateBitmapDrawSurface.
template class TDIBSurface<CDIB8MonoIterator>;
template class TDIBSurface<CDIB16BGRIterator>;
template class TDIBSurface<CDIB24BGRIterator>;
template class TDIBSurface<CDIB32BGRIterator>;

} // namespace Orvik::Graphics
