// Bitmap creation: DIB sections from a BITMAPINFO, and bitmaps compatible with a DC.
#include "GdiObjects.h"

#include <algorithm>
#include <cstring>

using namespace Platform::Internal;

namespace Platform::Internal {

// Used both for files and for CreateDIBSection. It stores the compression before checking the
// rest, so after a false result the surface is half set up and the caller has to discard it.
bool SetSurfaceFormat(CSurface& surface, DWORD compression, const DWORD* masks, const RGBQUAD* colours,
                      std::size_t colourCount) {
    surface.compression = compression;
    if (compression == BI_BITFIELDS) {
        // At 32 bits just the usual order of red, green and blue is accepted, so there is no need
        // to store the masks.
        if (surface.bitsPerPixel == 32)
            return masks[0] == 0x00FF0000 && masks[1] == 0x0000FF00 && masks[2] == 0x000000FF;
        // At 16 bits each mask must be set and lie within the low 16 bits, as in 0xF800, 0x07E0
        // and 0x001F.
        if (surface.bitsPerPixel != 16 || masks[0] == 0 || masks[1] == 0 || masks[2] == 0 ||
            ((masks[0] | masks[1] | masks[2]) & 0xFFFF0000) != 0)
            return false;
        std::copy(masks, masks + 3, surface.masks);
        return true;
    }
    if (compression != BI_RGB)
        return false;
    // Surplus colours are dropped and missing ones become black: 2 colours for a palette of 16
    // leave 14 black entries.
    colourCount = std::min(colourCount, surface.palette.size());
    std::fill(surface.palette.begin(), surface.palette.end(), RGBQUAD{0, 0, 0, 0});
    std::copy(colours, colours + colourCount, surface.palette.begin());
    return true;
}

} // namespace Platform::Internal

HBITMAP CreateDIBSection(HDC, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section, DWORD) {
    // Cleared first, so that the caller sees null after any failure.
    if (bits != nullptr)
        *bits = nullptr;
    // Palette indices, file mappings and the old 12-byte header are not supported.
    if (info == nullptr || usage != DIB_RGB_COLORS || section != nullptr || info->bmiHeader.biSize < 40)
        return nullptr;
    const BITMAPINFOHEADER& header = info->bmiHeader;
    const long long height = header.biHeight;
    // A negative height asks for top-down rows. The surface gets the absolute height, and the
    // direction goes in as a separate argument.
    auto surface = CreateSurface(header.biWidth, height < 0 ? -height : height, header.biBitCount, height > 0, 4);
    if (surface == nullptr)
        return nullptr;
    // The colour table or the masks follow the header; later headers hold the masks themselves.
    const BYTE* after = reinterpret_cast<const BYTE*>(info) + header.biSize;
    DWORD masks[3]{};
    // Headers of 52 bytes or more hold the masks at offset 40; with a shorter one they come right
    // behind the header.
    if (header.biCompression == BI_BITFIELDS)
        std::memcpy(masks, header.biSize >= 52 ? reinterpret_cast<const BYTE*>(info) + 40 : after, sizeof masks);
    // A count of 0 stands for the whole palette. Above 8 bits no colours are passed on, whatever
    // biClrUsed says.
    const std::size_t colours = header.biClrUsed != 0 ? header.biClrUsed : surface->palette.size();
    if (!SetSurfaceFormat(*surface, header.biCompression, masks, reinterpret_cast<const RGBQUAD*>(after),
                          surface->bitsPerPixel <= 8 ? colours : 0))
        return nullptr;
    BITMAPINFOHEADER kept = header;
    kept.biSize = sizeof(BITMAPINFOHEADER);
    auto lock = LockGdi();
    // Fetched before the move, after which the surface pointer is empty.
    void* pixels = surface->bits;
    HBITMAP bitmap = AddBitmapLocked(std::move(surface), true, kept);
    if (bits != nullptr)
        *bits = pixels;
    return bitmap;
}

HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    // Held until the return, because the DC, its surface and the selected bitmap are all used
    // below.
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr || width < 0 || height < 0)
        return nullptr;
    // An empty size gives a bitmap of one monochrome pixel instead of a failure, as GDI does.
    if (width == 0 || height == 0)
        return AddBitmapLocked(CreateSurface(1, 1, 1, false, 2), false, BITMAPINFOHEADER{});
    const CSurface* like = SurfaceLocked(*object);
    const CBitmapObject* selected =
        object->screen ? nullptr : FindLocked<CBitmapObject>(object->state.bitmap, OBJ_BITMAP);
    // A window without pixels (beyond the surface budget) still makes bitmaps of the screen's depth.
    if (like == nullptr && object->window == nullptr)
        return nullptr;
    // With an ordinary bitmap, or none, selected, just the depth is taken over, or 32 bits if
    // there is no surface to copy it from.
    if (selected == nullptr || !selected->dibSection) {
        auto surface = CreateSurface(width, height, like == nullptr ? 32 : like->bitsPerPixel, false, 2);
        return surface == nullptr ? nullptr : AddBitmapLocked(std::move(surface), false, BITMAPINFOHEADER{});
    }
    // A DIB section of the same format as the one selected.
    auto surface = CreateSurface(width, height, like->bitsPerPixel, true, 4);
    if (surface == nullptr)
        return nullptr;
    // Palette, masks and compression are copied, so later changes to the selected bitmap's colours
    // do not reach the new one.
    surface->palette = like->palette;
    std::copy(std::begin(like->masks), std::end(like->masks), surface->masks);
    surface->compression = like->compression;
    // The other header fields are kept. The height is positive here, which matches the bottom-up
    // surface created above.
    BITMAPINFOHEADER header = selected->header;
    header.biWidth = width;
    header.biHeight = height;
    return AddBitmapLocked(std::move(surface), true, header);
}
