// Blits between DCs: BitBlt's copy, StretchBlt's nearest-pixel and area-averaging resampling, and
// AlphaBlend's blending, each clipped to the destination DC.
#include "GdiObjects.h"

#include <algorithm>
#include <climits>
#include <cstring>

using namespace Platform::Internal;

namespace {

// Larger extents fail: they keep every product of the resampling inside 64 bits.
constexpr long long MaxBlitExtent = 1LL << 24;

// Filled by ResolveLocked and handed to the copying code. The pointers are borrowed from the GDI
// state, so they hold only while the caller keeps the GDI lock. Source and destination may be one
// and the same surface, which each blit has to handle before it writes.
struct SBlitSides {
    CDcObject* destinationDc = nullptr;
    CSurface* destination = nullptr;
    CSurface* source = nullptr;
    // ResolveLocked stores the whole requested rectangle, which may reach beyond the surface.
    // CopyLocked narrows it, but a resampling must leave it whole, because ForEachDrawableRun
    // counts columns and rows from its left and top.
    RECT target{};         // device coordinates of the destination
    // Kept in 64 bits because the sum of the argument and two origins can leave the int range.
    long long sourceX = 0; // device coordinates of the source rectangle
    long long sourceY = 0;
};

// Fails when either handle is no DC or either DC has no surface. Width and height come in as
// 64-bit values so that x + width cannot overflow before ToDevice clamps it.
bool ResolveLocked(HDC destination, int x, int y, long long width, long long height, HDC source, int sourceX,
                   int sourceY, SBlitSides& sides) {
    sides.destinationDc = FindDcLocked(destination);
    CDcObject* sourceDc = FindDcLocked(source);
    if (sides.destinationDc == nullptr || sourceDc == nullptr)
        return false;
    sides.destination = SurfaceLocked(*sides.destinationDc);
    sides.source = SurfaceLocked(*sourceDc);
    if (sides.destination == nullptr || sides.source == nullptr)
        return false;
    // Both corners are mapped separately, so origins move the rectangle without resizing it: with
    // x 2, width 4, a viewport origin of 5 and a device origin of 10, it runs from 17 to 21.
    const POINT topLeft = ToDevice(*sides.destinationDc, x, y);
    const POINT bottomRight =
        ToDevice(*sides.destinationDc, static_cast<long long>(x) + width, static_cast<long long>(y) + height);
    sides.target = RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    // Unlike the target, the source position is not clamped. It may be negative or past the
    // bitmap, and each blit deals with that in its own way.
    sides.sourceX = static_cast<long long>(sourceX) + sourceDc->state.origin.x + sourceDc->deviceOrigin.x;
    sides.sourceY = static_cast<long long>(sourceY) + sourceDc->state.origin.y + sourceDc->deviceOrigin.y;
    return true;
}

// One axis of a resampling: destination pixels [0, length) from source pixels [start, start +
// sourceLength) of a source [0, limit).
struct SAxis {
    // May be negative or beyond the limit; Sample and Cover test each pixel instead of cutting the
    // axis, which would change the scale.
    long long start;
    long long sourceLength;
    // Must be above zero, since both Nearest and Cover divide by it.
    long long length;
    long long limit;

    // The source pixel under the destination pixel's centre.
    long long Nearest(long long index) const { return start + ((2 * index + 1) * sourceLength) / (2 * length); }
    // The source pixels the destination pixel covers, with their weights in 1/length of a source pixel.
    template <class Visit> void Cover(long long index, Visit visit) const {
        // The axis is measured in units where a source pixel is `length` wide and a destination
        // pixel `sourceLength` wide, which keeps all of it in whole numbers. For 3 source pixels
        // on 2, destination pixel 0 covers units 0 to 3: source pixel 0 with weight 2 and source
        // pixel 1 with weight 1.
        const long long from = index * sourceLength;
        const long long to = from + sourceLength;
        for (long long pixel = from / length; pixel * length < to; ++pixel) {
            const long long source = start + pixel;
            // A skipped pixel adds no weight, so at the bitmap's edge the average is taken over
            // the pixels that exist and is not darkened by missing ones.
            if (source < 0 || source >= limit)
                continue;
            // The overlap of the two pixels' spans. Without skipped pixels the weights of one
            // destination pixel add up to sourceLength.
            visit(source, std::min(to, (pixel + 1) * length) - std::max(from, pixel * length));
        }
    }
};

// The colour of a destination pixel of a resampling: nearest pixel or area average; false when no
// source pixel of the bitmap lies under it.
bool Sample(const CSurface& source, const SAxis& columns, const SAxis& rows, bool average, long long column,
            long long row, Pixel& pixel) {
    // At equal sizes each destination pixel covers exactly one source pixel, so averaging would
    // give the same colour at a higher cost.
    if (!average || (columns.sourceLength == columns.length && rows.sourceLength == rows.length)) {
        // Nearest takes the centre: 4 source pixels on 2 give (1 * 4) / 4 = 1 and (3 * 4) / 4 = 3.
        // At equal lengths it would return the index itself, so the division is skipped.
        const long long x = columns.sourceLength == columns.length ? columns.start + column : columns.Nearest(column);
        const long long y = rows.sourceLength == rows.length ? rows.start + row : rows.Nearest(row);
        if (x < 0 || y < 0 || x >= columns.limit || y >= rows.limit)
            return false;
        pixel = ReadPixel(source, static_cast<int>(x), static_cast<int>(y));
        return true;
    }
    // With extents of at most 2^24 the weights add up to at most 2^48, and times 255 a channel's
    // sum stays below 2^56.
    unsigned long long sums[4]{};
    unsigned long long total = 0;
    // A source pixel counts by the area covered, the product of its row and column weights. For 3
    // by 3 pixels on 2 by 2, the first destination pixel has weights 4, 2, 2 and 1, a total of 9.
    rows.Cover(row, [&](long long y, long long rowWeight) {
        columns.Cover(column, [&](long long x, long long columnWeight) {
            const Pixel value = ReadPixel(source, static_cast<int>(x), static_cast<int>(y));
            const auto weight = static_cast<unsigned long long>(rowWeight * columnWeight);
            for (int channel = 0; channel < 4; ++channel)
                sums[channel] += ((value >> (channel * 8)) & 0xFF) * weight;
            total += weight;
        });
    });
    // Everything under the destination pixel was outside the bitmap; returning here also avoids
    // dividing by zero.
    if (total == 0)
        return false;
    pixel = 0;
    // Adding half the total rounds to nearest: a sum of 5 over 2 gives (5 + 1) / 2 = 3. The result
    // is at most 255, so no channel spills into the next.
    for (int channel = 0; channel < 4; ++channel)
        pixel |= static_cast<Pixel>((sums[channel] + total / 2) / total) << (channel * 8);
    return true;
}

// Calls `row` (device y, device x, count, destination column and row relative to the target) for
// every run of destination pixels the DC may draw.
template <class Row> void ForEachDrawableRun(SBlitSides& sides, Row row) {
    // Column and row are measured from the target's corner, not from the clipped part, so clipping
    // hides pixels without shifting the picture: a part starting at 13 in a target starting at 10
    // begins at column 3.
    for (const RECT& part : DrawableRectsLocked(*sides.destinationDc, sides.target)) {
        for (LONG y = part.top; y < part.bottom; ++y)
            row(y, part.left, part.right - part.left, static_cast<long long>(part.left) - sides.target.left,
                static_cast<long long>(y) - sides.target.top);
    }
}

// Copies the destination pixels whose source pixel lies in the source bitmap; one surface may be
// both, in any overlap, since the source is taken before anything is written.
void CopyLocked(SBlitSides& sides) {
    // Adding the shift to a destination coordinate gives the source coordinate. With sourceX 2 and
    // a target starting at 10 the shift is -8, so a bitmap 20 pixels wide can supply destination
    // columns 8 to 27.
    const long long shiftX = sides.sourceX - sides.target.left;
    const long long shiftY = sides.sourceY - sides.target.top;
    const long long left = std::max<long long>(sides.target.left, -shiftX);
    const long long top = std::max<long long>(sides.target.top, -shiftY);
    const long long right = std::min<long long>(sides.target.right, sides.source->width - shiftX);
    const long long bottom = std::min<long long>(sides.target.bottom, sides.source->height - shiftY);
    // Covers zero extents as well as a source rectangle wholly outside its bitmap. BitBlt reports
    // success for both.
    if (left >= right || top >= bottom)
        return;
    // Inside both the target and the source bitmap's image, so inside the int range.
    sides.target =
        RECT{static_cast<LONG>(left), static_cast<LONG>(top), static_cast<LONG>(right), static_cast<LONG>(bottom)};
    const CSurface* source = sides.source;
    std::shared_ptr<CSurface> snapshot;
    // Only the part to be copied is taken, so a small blit within a large surface does not
    // duplicate all of it.
    if (sides.source == sides.destination) {
        const int width = sides.target.right - sides.target.left;
        const int height = sides.target.bottom - sides.target.top;
        snapshot = CreateSurface(width, height, 32, false, 4);
        if (snapshot == nullptr)
            return;
        for (int y = 0; y < height; ++y)
            ReadRow(*sides.source, static_cast<int>(sides.target.left + shiftX),
                    static_cast<int>(sides.target.top + shiftY + y), width, reinterpret_cast<Pixel*>(snapshot->Row(y)));
        source = snapshot.get();
    }
    // The snapshot's pixel (0, 0) is the target's top left corner, so its offset is the negated
    // corner instead of the shift.
    const long long originX = source == sides.source ? shiftX : -static_cast<long long>(sides.target.left);
    const long long originY = source == sides.source ? shiftY : -static_cast<long long>(sides.target.top);
    // Bytes can be moved as they are only when the formats match and each pixel has whole bytes.
    // Below 8 bits several pixels share a byte and pixelBytes would be 0, so those rows go through
    // ReadRow and WriteRow.
    const bool raw = SameFormat(*source, *sides.destination) && source->bitsPerPixel >= 8;
    const std::size_t pixelBytes = static_cast<std::size_t>(source->bitsPerPixel / 8);
    // Shared by the runs, so memory is allocated again only when a longer run comes.
    std::vector<Pixel> buffer;
    ForEachDrawableRun(sides, [&](int y, int x, int count, long long, long long) {
        // These fit an int and lie inside the source, because the target was cut to the source's
        // image above.
        const int sx = static_cast<int>(x + originX);
        const int sy = static_cast<int>(y + originY);
        if (raw) {
            std::memmove(sides.destination->Row(y) + x * pixelBytes, source->Row(sy) + sx * pixelBytes,
                         static_cast<std::size_t>(count) * pixelBytes);
            return;
        }
        buffer.resize(static_cast<std::size_t>(count));
        ReadRow(*source, sx, sy, count, buffer.data());
        WriteRow(*sides.destination, x, y, count, buffer.data());
    });
}

// A 32-bit copy of a surface's colours (and alpha).
std::shared_ptr<CSurface> SnapshotOf(const CSurface& surface) {
    // The whole surface is copied, so source coordinates and the axes' limits hold for the copy
    // unchanged. Null when the surface cannot be created; the caller must check.
    auto snapshot = CreateSurface(surface.width, surface.height, 32, false, 4);
    if (snapshot != nullptr) {
        for (int row = 0; row < surface.height; ++row)
            ReadRow(surface, 0, row, surface.width, reinterpret_cast<Pixel*>(snapshot->Row(row)));
    }
    return snapshot;
}

// t(v) of the blend formulas: v / 255 rounded.
constexpr unsigned Scale(unsigned value) { return (value + 127) / 255; }

// Blends the four bytes alike, alpha included. With perPixel the source colours count as already
// multiplied by their alpha, so they are scaled by the constant alpha only and the destination by
// what the source alpha leaves. At constant alpha 255, a source byte of 100 with alpha 128 over
// 200 gives 100 + 100 = 200.
Pixel Blend(Pixel source, Pixel destination, unsigned constantAlpha, bool perPixel) {
    Pixel result = 0;
    const unsigned sourceAlpha = Scale((source >> 24) * constantAlpha);
    for (int shift = 0; shift < 32; shift += 8) {
        const unsigned s = (source >> shift) & 0xFF;
        const unsigned d = (destination >> shift) & 0xFF;
        // The minimum is needed where a source colour exceeds its alpha: 255 with alpha 0 over 255
        // would make 510 and run into the next channel. Without perPixel the weights add up to
        // 255, so no limit is needed: 100 over 200 at alpha 128 gives 38200 / 255, rounded to 150.
        const unsigned value = perPixel ? std::min(255u, Scale(s * constantAlpha) + Scale(d * (255 - sourceAlpha)))
                                        : Scale(s * constantAlpha + d * (255 - constantAlpha));
        result |= static_cast<Pixel>(value) << shift;
    }
    return result;
}

// Right and bottom are exclusive, hence the strict comparisons: 0 to 10 and 10 to 20 only touch.
bool Overlap(const RECT& first, const RECT& second) {
    return first.left < second.right && second.left < first.right && first.top < second.bottom &&
           second.top < first.bottom;
}

} // namespace

// Accepts SRCCOPY alone. The extents need no upper limit here, as a plain copy multiplies no
// coordinates.
BOOL BitBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY, DWORD rop) {
    if (rop != SRCCOPY || width < 0 || height < 0)
        return FALSE;
    auto lock = LockGdi();
    SBlitSides sides;
    if (!ResolveLocked(destination, x, y, width, height, source, sourceX, sourceY, sides))
        return FALSE;
    CopyLocked(sides);
    return TRUE;
}

// Zero extents fail, unlike in BitBlt, which keeps the axes' divisors above zero. Negative ones
// fail too, so nothing is mirrored.
BOOL StretchBlt(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, DWORD rop) {
    if (rop != SRCCOPY || width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0 || width > MaxBlitExtent ||
        height > MaxBlitExtent || sourceWidth > MaxBlitExtent || sourceHeight > MaxBlitExtent)
        return FALSE;
    auto lock = LockGdi();
    SBlitSides sides;
    if (!ResolveLocked(destination, x, y, width, height, source, sourceX, sourceY, sides))
        return FALSE;
    // Without a change of size the stretch mode makes no difference, and the row copy is far
    // cheaper than sampling.
    if (width == sourceWidth && height == sourceHeight) {
        CopyLocked(sides);
        return TRUE;
    }
    const SAxis columns{sides.sourceX, sourceWidth, width, sides.source->width};
    const SAxis rows{sides.sourceY, sourceHeight, height, sides.source->height};
    // The destination DC's mode decides; the source DC's is not looked at.
    const bool average = sides.destinationDc->state.stretchMode == HALFTONE;
    // A copy when the surfaces are one, so that what is written is never read again.
    std::shared_ptr<CSurface> snapshot;
    const CSurface* from = sides.source;
    if (sides.source == sides.destination) {
        snapshot = SnapshotOf(*from);
        if (snapshot == nullptr)
            return FALSE;
        from = snapshot.get();
    }
    ForEachDrawableRun(sides, [&](int deviceY, int deviceX, int count, long long column, long long row) {
        for (int index = 0; index < count; ++index) {
            Pixel pixel;
            // Where no source pixel lies under it, the destination pixel keeps its colour.
            if (Sample(*from, columns, rows, average, column + index, row, pixel))
                WritePixel(*sides.destination, deviceX + index, deviceY, pixel);
        }
    });
    return TRUE;
}

BOOL AlphaBlend(HDC destination, int x, int y, int width, int height, HDC source, int sourceX, int sourceY,
                int sourceWidth, int sourceHeight, BLENDFUNCTION blend) {
    if (width < 0 || height < 0 || sourceWidth < 0 || sourceHeight < 0 || width > MaxBlitExtent ||
        height > MaxBlitExtent || sourceWidth > MaxBlitExtent || sourceHeight > MaxBlitExtent ||
        blend.BlendOp != AC_SRC_OVER || (blend.AlphaFormat != 0 && blend.AlphaFormat != AC_SRC_ALPHA))
        return FALSE;
    auto lock = LockGdi();
    SBlitSides sides;
    if (!ResolveLocked(destination, x, y, width, height, source, sourceX, sourceY, sides))
        return FALSE;
    const bool perPixel = blend.AlphaFormat == AC_SRC_ALPHA;
    // Per-pixel alpha is read from the top byte of a 32-bit pixel, so other depths are refused.
    if (perPixel && sides.source->bitsPerPixel != 32)
        return FALSE;
    // The source rectangle must lie inside the source bitmap.
    const long long sourceRight = sides.sourceX + sourceWidth;
    const long long sourceBottom = sides.sourceY + sourceHeight;
    // Later steps rest on this test: the casts to LONG fit, and no sample falls outside the
    // bitmap, so the loop below can ignore what Sample returns.
    if (sides.sourceX < 0 || sides.sourceY < 0 || sourceRight > sides.source->width ||
        sourceBottom > sides.source->height)
        return FALSE;
    const RECT sourceRect{static_cast<LONG>(sides.sourceX), static_cast<LONG>(sides.sourceY),
                          static_cast<LONG>(sourceRight), static_cast<LONG>(sourceBottom)};
    // The blend reads and writes without a snapshot, so on a single surface the two rectangles
    // must be apart.
    if (sides.source == sides.destination && Overlap(sourceRect, sides.target))
        return FALSE;
    // Comes after the checks, so an empty blend with a bad handle still fails, and before the
    // axes, whose length must not be 0.
    if (width == 0 || height == 0 || sourceWidth == 0 || sourceHeight == 0)
        return TRUE;
    const SAxis columns{sides.sourceX, sourceWidth, width, sides.source->width};
    const SAxis rows{sides.sourceY, sourceHeight, height, sides.source->height};
    const bool average = sides.destinationDc->state.stretchMode == HALFTONE;
    const bool sameSize = width == sourceWidth && height == sourceHeight;
    const unsigned constantAlpha = blend.SourceConstantAlpha;
    std::vector<Pixel> sourceRow;
    std::vector<Pixel> destinationRow;
    ForEachDrawableRun(sides, [&](int deviceY, int deviceX, int count, long long column, long long row) {
        sourceRow.resize(static_cast<std::size_t>(count));
        destinationRow.resize(static_cast<std::size_t>(count));
        // Same-sized rows are read in one call; otherwise each pixel is sampled by itself.
        if (sameSize) {
            ReadRow(*sides.source, static_cast<int>(sides.sourceX + column), static_cast<int>(sides.sourceY + row),
                    count, sourceRow.data());
        } else {
            for (int index = 0; index < count; ++index)
                Sample(*sides.source, columns, rows, average, column + index, row,
                       sourceRow[static_cast<std::size_t>(index)]);
        }
        ReadRow(*sides.destination, deviceX, deviceY, count, destinationRow.data());
        for (std::size_t index = 0; index < destinationRow.size(); ++index)
            destinationRow[index] = Blend(sourceRow[index], destinationRow[index], constantAlpha, perPixel);
        WriteRow(*sides.destination, deviceX, deviceY, count, destinationRow.data());
    });
    return TRUE;
}
