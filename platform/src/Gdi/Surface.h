// The pixel memory behind a bitmap, with the conversion of its pixels to and from one working
// form: 32 bits holding blue, green, red and alpha from the lowest byte up, as a 32-bit DIB keeps
// them in memory. Surfaces of 1, 4 and 8 bits map colours to the nearest table entry; 16-bit
// surfaces go through their masks; only 32-bit surfaces keep alpha (others read as alpha 0).
#pragma once

#include "Platform/Win32.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace Platform::Internal {

typedef std::uint32_t Pixel;

// The most pixels a bitmap may have.
constexpr long long MaxSurfacePixels = 1LL << 28;

constexpr Pixel PixelOf(BYTE blue, BYTE green, BYTE red, BYTE alpha) {
    return static_cast<Pixel>(blue) | (static_cast<Pixel>(green) << 8) | (static_cast<Pixel>(red) << 16) |
           (static_cast<Pixel>(alpha) << 24);
}
// A colour as a pixel with alpha 0, and back (the alpha dropped).
constexpr Pixel PixelOfColour(COLORREF colour) {
    return PixelOf(GetBValue(colour), GetGValue(colour), GetRValue(colour), 0);
}
constexpr COLORREF ColourOfPixel(Pixel pixel) {
    return RGB(static_cast<BYTE>(pixel >> 16), static_cast<BYTE>(pixel >> 8), static_cast<BYTE>(pixel));
}

struct CSurface {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 0;
    std::ptrdiff_t stride = 0; // bytes from one row to the next in memory
    bool bottomUp = false;     // the first row in memory is the bottom one
    BYTE* bits = nullptr;
    std::unique_ptr<BYTE[]> storage;
    std::vector<RGBQUAD> palette; // 1, 4 and 8 bits
    DWORD masks[3]{};             // red, green, blue of 16 and 32 bits
    DWORD compression = BI_RGB;

    BYTE* Row(int y) const { return bits + (bottomUp ? height - 1 - y : y) * stride; }
    RECT Bounds() const { return RECT{0, 0, width, height}; }
};

// A zeroed surface, or null for a size that is not positive, has more than MaxSurfacePixels or whose
// rows would not fit; `rowAlignment` is 4 for DIB sections, 2 for device-dependent bitmaps. The
// colour table is set to black and white for 1 bit, zeroes otherwise; 16 bits get 5-5-5 masks.
std::shared_ptr<CSurface> CreateSurface(long long width, long long height, int bitsPerPixel, bool bottomUp,
                                        int rowAlignment);

Pixel ReadPixel(const CSurface& surface, int x, int y);
void WritePixel(CSurface& surface, int x, int y, Pixel pixel);
// `count` pixels of row y from column x; the range must lie inside the surface.
void ReadRow(const CSurface& surface, int x, int y, int count, Pixel* pixels);
void WriteRow(CSurface& surface, int x, int y, int count, const Pixel* pixels);
void FillRow(CSurface& surface, int x, int y, int count, Pixel pixel);
// Whether the pixels of both surfaces convert without loss (same depth and layout).
bool SameFormat(const CSurface& first, const CSurface& second);
// The index of the table entry nearest to the colour: smallest squared distance, lower index on a tie.
int NearestEntry(const std::vector<RGBQUAD>& palette, Pixel pixel);

} // namespace Platform::Internal
