// Surfaces: allocation with checked sizes, and the pixel conversion of every depth.
#include "Surface.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

namespace Platform::Internal {

namespace {

// One channel out of a masked pixel, scaled to 0..255.
BYTE Extract(DWORD raw, DWORD mask) {
    // An absent channel reads as 0. Without this test the shift would be 32 and the division below
    // would be by zero.
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t maximum = mask >> shift;
    const std::uint64_t value = (raw & mask) >> shift;
    // Adding half the maximum rounds to the nearest value. With mask 0x7C00 the shift is 10 and
    // the maximum 31, so a field of 16 gives (16 * 255 + 15) / 31 = 132. The 64-bit type leaves
    // room for the multiplication even with a 32-bit mask.
    return static_cast<BYTE>((value * 255 + maximum / 2) / maximum);
}

// The inverse of Extract: scales 0..255 down to the width of the mask, rounding to nearest, and
// moves it into place. For mask 0x7C00, 132 gives (132 * 31 + 127) / 255 = 16, the field that
// Extract turned into 132.
DWORD Insert(BYTE channel, DWORD mask) {
    if (mask == 0)
        return 0;
    const int shift = std::countr_zero(mask);
    const std::uint64_t maximum = mask >> shift;
    return static_cast<DWORD>(((channel * maximum + 127) / 255) << shift) & mask;
}

// An index stored in the pixels may lie past a short colour table; it then reads as black instead
// of running off the vector. Table colours carry alpha 0.
Pixel EntryPixel(const CSurface& surface, unsigned index) {
    if (index >= surface.palette.size())
        return 0;
    const RGBQUAD& entry = surface.palette[index];
    return PixelOf(entry.rgbBlue, entry.rgbGreen, entry.rgbRed, 0);
}

// Remembers the last colour's table index: runs of one colour are the rule.
class CNearestCache {
public:
    // Keeps a reference, so the surface must outlive the cache and its palette must not change
    // while the cache is in use; a remembered index would otherwise be stale.
    explicit CNearestCache(const CSurface& surface) : m_surface(surface) {}
    unsigned Index(Pixel pixel) {
        // Alpha plays no part in the match, so pixels that differ only in alpha share one lookup.
        pixel &= 0x00FFFFFF;
        // The flag is needed because black equals the initial m_pixel: without it a first black
        // pixel would get index 0 without a search.
        if (!m_valid || pixel != m_pixel) {
            m_pixel = pixel;
            m_index = static_cast<unsigned>(NearestEntry(m_surface.palette, pixel));
            m_valid = true;
        }
        return m_index;
    }

private:
    const CSurface& m_surface;
    bool m_valid = false;
    Pixel m_pixel = 0;
    unsigned m_index = 0;
};

// Reads one pixel from the start of its row. Packed depths hold the leftmost pixel in the highest
// bits: at 1 bit, x = 10 is byte 1 shifted right by 5; at 4 bits, x = 4 is the high half of byte 2
// and x = 5 the low half. Coordinates are not checked here.
Pixel Decode(const CSurface& surface, const BYTE* row, int x) {
    switch (surface.bitsPerPixel) {
    case 1:
        return EntryPixel(surface, (row[x >> 3] >> (7 - (x & 7))) & 1);
    case 4:
        return EntryPixel(surface, (row[x >> 1] >> ((x & 1) != 0 ? 0 : 4)) & 0xF);
    case 8:
        return EntryPixel(surface, row[x]);
    case 16: {
        // The 16-bit value is put together low byte first, then split by masks that are stored
        // red, green, blue, while PixelOf takes blue first.
        const DWORD raw = static_cast<DWORD>(row[x * 2]) | (static_cast<DWORD>(row[x * 2 + 1]) << 8);
        return PixelOf(Extract(raw, surface.masks[2]), Extract(raw, surface.masks[1]), Extract(raw, surface.masks[0]),
                       0);
    }
    case 24:
        return PixelOf(row[x * 3], row[x * 3 + 1], row[x * 3 + 2], 0);
    default: {
        Pixel pixel;
        std::memcpy(&pixel, row + x * 4, 4);
        return pixel;
    }
    }
}

// The counterpart of Decode. At 1 and 4 bits several pixels share a byte, so only the bits of this
// pixel are replaced. The cache must have been made for the same surface, since its indices refer
// to that palette.
void Encode(CSurface& surface, BYTE* row, int x, Pixel pixel, CNearestCache& cache) {
    switch (surface.bitsPerPixel) {
    case 1: {
        const BYTE bit = static_cast<BYTE>(0x80 >> (x & 7));
        if (cache.Index(pixel) != 0)
            row[x >> 3] |= bit;
        else
            row[x >> 3] &= static_cast<BYTE>(~bit);
        return;
    }
    case 4: {
        const unsigned index = cache.Index(pixel);
        BYTE& target = row[x >> 1];
        target = (x & 1) != 0 ? static_cast<BYTE>((target & 0xF0) | index)
                              : static_cast<BYTE>((target & 0x0F) | (index << 4));
        return;
    }
    case 8:
        row[x] = static_cast<BYTE>(cache.Index(pixel));
        return;
    case 16: {
        const DWORD raw = Insert(static_cast<BYTE>(pixel >> 16), surface.masks[0]) |
                          Insert(static_cast<BYTE>(pixel >> 8), surface.masks[1]) |
                          Insert(static_cast<BYTE>(pixel), surface.masks[2]);
        row[x * 2] = static_cast<BYTE>(raw);
        row[x * 2 + 1] = static_cast<BYTE>(raw >> 8);
        return;
    }
    case 24:
        row[x * 3] = static_cast<BYTE>(pixel);
        row[x * 3 + 1] = static_cast<BYTE>(pixel >> 8);
        row[x * 3 + 2] = static_cast<BYTE>(pixel >> 16);
        return;
    default:
        std::memcpy(row + x * 4, &pixel, 4);
        return;
    }
}

} // namespace

std::shared_ptr<CSurface> CreateSurface(long long width, long long height, int bitsPerPixel, bool bottomUp,
                                        int rowAlignment) {
    // Each side is bounded before the product is formed, so the product is at most 2^56 and cannot
    // overflow.
    if (width <= 0 || height <= 0 || width > MaxSurfacePixels || height > MaxSurfacePixels ||
        width * height > MaxSurfacePixels)
        return nullptr;
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 16 && bitsPerPixel != 24 &&
        bitsPerPixel != 32)
        return nullptr;
    const long long rowBits = width * bitsPerPixel;
    const long long alignBits = rowAlignment * 8LL;
    // Rounds the row up to whole alignment units. Ten pixels of 24 bits are 240 bits: with
    // alignment 4 that is 8 units or 32 bytes, with alignment 2 it is 15 units or 30 bytes.
    const long long stride = (rowBits + alignBits - 1) / alignBits * rowAlignment;
    const long long bytes = stride * height;
    auto surface = std::make_shared<CSurface>();
    // The trailing parentheses zero the memory, and nothrow turns a failed allocation of the
    // pixels into a null result instead of an exception.
    surface->storage.reset(new (std::nothrow) BYTE[static_cast<std::size_t>(bytes)]());
    if (surface->storage == nullptr)
        return nullptr;
    surface->width = static_cast<int>(width);
    surface->height = static_cast<int>(height);
    surface->bitsPerPixel = bitsPerPixel;
    surface->stride = static_cast<std::ptrdiff_t>(stride);
    surface->bottomUp = bottomUp;
    surface->bits = surface->storage.get();
    if (bitsPerPixel <= 8) {
        // One entry for each index the depth can hold: 2, 16 or 256.
        surface->palette.assign(std::size_t{1} << bitsPerPixel, RGBQUAD{0, 0, 0, 0});
        if (bitsPerPixel == 1)
            surface->palette[1] = RGBQUAD{255, 255, 255, 0};
    } else if (bitsPerPixel == 16) {
        surface->masks[0] = 0x7C00;
        surface->masks[1] = 0x03E0;
        surface->masks[2] = 0x001F;
    } else if (bitsPerPixel == 32) {
        surface->masks[0] = 0x00FF0000;
        surface->masks[1] = 0x0000FF00;
        surface->masks[2] = 0x000000FF;
    }
    return surface;
}

int NearestEntry(const std::vector<RGBQUAD>& palette, Pixel pixel) {
    const int blue = static_cast<BYTE>(pixel);
    const int green = static_cast<BYTE>(pixel >> 8);
    const int red = static_cast<BYTE>(pixel >> 16);
    int best = 0;
    // Above the largest possible distance, 3 * 255 * 255 = 195075, so the first entry is always
    // taken. An empty table leaves the result at 0.
    int bestDistance = 1 << 30;
    for (std::size_t index = 0; index < palette.size(); ++index) {
        const int db = palette[index].rgbBlue - blue;
        const int dg = palette[index].rgbGreen - green;
        const int dr = palette[index].rgbRed - red;
        const int distance = db * db + dg * dg + dr * dr;
        // The strict comparison is what keeps the lower index on a tie.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(index);
        }
    }
    return best;
}

Pixel ReadPixel(const CSurface& surface, int x, int y) { return Decode(surface, surface.Row(y), x); }

// Starts with an empty cache, so at 8 bits and below every call searches the whole table; WriteRow
// and FillRow share one cache across their pixels.
void WritePixel(CSurface& surface, int x, int y, Pixel pixel) {
    CNearestCache cache(surface);
    Encode(surface, surface.Row(y), x, pixel, cache);
}

void ReadRow(const CSurface& surface, int x, int y, int count, Pixel* pixels) {
    const BYTE* row = surface.Row(y);
    if (surface.bitsPerPixel == 32) {
        std::memcpy(pixels, row + x * 4, static_cast<std::size_t>(count) * 4);
        return;
    }
    for (int index = 0; index < count; ++index)
        pixels[index] = Decode(surface, row, x + index);
}

void WriteRow(CSurface& surface, int x, int y, int count, const Pixel* pixels) {
    BYTE* row = surface.Row(y);
    if (surface.bitsPerPixel == 32) {
        // memmove allows the source pixels to overlap the row being written.
        std::memmove(row + x * 4, pixels, static_cast<std::size_t>(count) * 4);
        return;
    }
    CNearestCache cache(surface);
    for (int index = 0; index < count; ++index)
        Encode(surface, row, x + index, pixels[index], cache);
}

void FillRow(CSurface& surface, int x, int y, int count, Pixel pixel) {
    BYTE* row = surface.Row(y);
    if (surface.bitsPerPixel == 32) {
        Pixel* target = reinterpret_cast<Pixel*>(row) + x;
        std::fill_n(target, count, pixel);
        return;
    }
    CNearestCache cache(surface);
    for (int index = 0; index < count; ++index)
        Encode(surface, row, x + index, pixel, cache);
}

bool SameFormat(const CSurface& first, const CSurface& second) {
    if (first.bitsPerPixel != second.bitsPerPixel)
        return false;
    // Equal depth is not enough here: 5-5-5 and 5-6-5 pixels are both 16 bits, yet the same raw
    // value means different colours.
    if (first.bitsPerPixel == 16 || first.bitsPerPixel == 32)
        return std::equal(std::begin(first.masks), std::end(first.masks), std::begin(second.masks));
    if (first.bitsPerPixel <= 8)
        return false; // tables may differ; convert through colours
    return true;
}

} // namespace Platform::Internal
