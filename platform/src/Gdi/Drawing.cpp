// Drawing with the DC's pen and brush: the current position, lines with the dash patterns of
// cosmetic pens, rectangles, fills and single pixels. Every pixel written gets alpha 0.
#include "GdiObjects.h"

#include <algorithm>
#include <array>

using namespace Platform::Internal;

namespace {

// Draws lines, rectangles, fills and single pixels onto the surface behind a DC. The public calls
// hold the GDI lock and map logical points with ToDevice, and the drawing helpers work in surface
// coordinates. Lines are walked step by step and each pixel is tested against the clip, while
// fills write whole rows of the parts DrawableRectsLocked returns. The DC's position and dash
// phase carry a pattern from one LineTo to the next, and MoveToEx and Polyline start it afresh.
__extension__ typedef __int128 Wide;

// Runs of on and off pixels, starting with on.
struct SDashPattern {
    std::array<int, 6> runs{};
    int count = 0;
    // The sum of the runs in each pattern of PatternOf, so the remainder taken by On falls inside
    // one of them.
    int period = 0;
    // Even runs are on, odd ones off. For PS_DASHDOT, phase 40 leaves 16 after the remainder by
    // 24; less 9 and 6 that is 1, inside the third run, so the pixel is on.
    bool On(long long phase) const {
        long long at = phase % period;
        for (int index = 0; index < count; ++index) {
            if (at < runs[static_cast<std::size_t>(index)])
                return index % 2 == 0;
            at -= runs[static_cast<std::size_t>(index)];
        }
        return false;
    }
};

constexpr SDashPattern PatternOf(UINT style) {
    switch (style) {
    case PS_DASH:
        return {{18, 6}, 2, 24};
    case PS_DOT:
        return {{3, 3}, 2, 6};
    case PS_DASHDOT:
        return {{9, 6, 3, 6}, 4, 24};
    case PS_DASHDOTDOT:
        return {{9, 3, 3, 3, 3, 3}, 6, 24};
    default:
        // A single run of one pixel, always on: a solid line, also used for styles not listed
        // above.
        return {{1}, 1, 1};
    }
}

struct SPen {
    // Stays false for a PS_NULL pen or a handle that is no pen; the colours and the pattern are
    // then not set.
    bool visible = false;
    Pixel colour = 0;
    SDashPattern pattern;
    bool fillGaps = false; // OPAQUE background mode
    Pixel gapColour = 0;
};

SPen PenOfLocked(const CDcObject& dc) {
    SPen pen;
    const CPenObject* object = FindLocked<CPenObject>(dc.state.pen, OBJ_PEN);
    if (object == nullptr || object->pen.lopnStyle == PS_NULL)
        return pen;
    pen.visible = true;
    pen.colour = PixelOfColour(object->pen.lopnColor);
    pen.pattern = PatternOf(object->pen.lopnStyle);
    pen.fillGaps = dc.state.backMode == OPAQUE;
    pen.gapColour = PixelOfColour(dc.state.backColour);
    return pen;
}

void PlotLocked(CDcObject& dc, CSurface& surface, long long x, long long y, Pixel pixel) {
    // The bounds are tested in 64 bits before the casts, which could otherwise wrap a far
    // coordinate back onto the surface.
    if (x >= 0 && y >= 0 && x < surface.width && y < surface.height &&
        DrawableLocked(dc, static_cast<int>(x), static_cast<int>(y)))
        WritePixel(surface, static_cast<int>(x), static_cast<int>(y), pixel);
}

// A line between device points, the end point left out, continuing the DC's dash phase. Only the
// steps whose major coordinate lies on the surface are walked, so huge coordinates cost nothing.
void DrawSegmentLocked(CDcObject& dc, POINT from, POINT to, const SPen& pen) {
    // Differences need 64 bits: from INT_MIN to INT_MAX is 2^32 - 1.
    const long long dx = static_cast<long long>(to.x) - from.x;
    const long long dy = static_cast<long long>(to.y) - from.y;
    const long long steps = std::max(dx < 0 ? -dx : dx, dy < 0 ? -dy : dy);
    const long long phase = dc.dashPhase;
    // Advanced before the early return, so a segment with no surface to draw on still uses up its
    // share of the pattern. For PS_DASH, phase 20 and 10 steps leave 30 % 24 = 6.
    dc.dashPhase = static_cast<int>((phase + steps) % pen.pattern.period);
    CSurface* surface = SurfaceLocked(dc);
    if (!pen.visible || steps == 0 || surface == nullptr)
        return;
    // The longer axis moves one pixel each step, so the line has no gaps; a tie goes to x.
    const bool xMajor = (dx < 0 ? -dx : dx) >= (dy < 0 ? -dy : dy);
    const long long majorStart = xMajor ? from.x : from.y;
    const long long majorDirection = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const long long minorStart = xMajor ? from.y : from.x;
    const long long minorDelta = xMajor ? dy : dx;
    const long long minorLength = minorDelta < 0 ? -minorDelta : minorDelta;
    const long long minorDirection = minorDelta < 0 ? -1 : 1;
    const long long extent = xMajor ? surface->width : surface->height;
    // The steps i with majorStart + i * direction in [0, extent).
    long long first = majorDirection > 0 ? -majorStart : majorStart - (extent - 1);
    // Going right from -1000 on a surface 100 wide, the steps on it are 1000 to 1099.
    long long last = majorDirection > 0 ? extent - 1 - majorStart : majorStart;
    first = std::max(first, 0LL);
    // The last step is steps - 1, which leaves out the end point.
    last = std::min(last, steps - 1);
    for (long long step = first; step <= last; ++step) {
        // Counts from the segment's true start, so skipping the steps off the surface does not
        // shift the dashes.
        const bool on = pen.pattern.On(phase + step);
        if (!on && !pen.fillGaps)
            continue;
        // The minor offset rounded to the nearest pixel, halves away from the start.
        const long long offset = static_cast<long long>((Wide{2} * step * minorLength + steps) / (Wide{2} * steps));
        const long long major = majorStart + step * majorDirection;
        const long long minor = minorStart + offset * minorDirection;
        PlotLocked(dc, *surface, xMajor ? major : minor, xMajor ? minor : major, on ? pen.colour : pen.gapColour);
    }
}

void FillDeviceRectLocked(CDcObject& dc, const RECT& area, Pixel pixel) {
    CSurface* surface = SurfaceLocked(dc);
    if (surface == nullptr)
        return;
    // An empty or reversed area yields no parts, so Rectangle can pass the interior of a very thin
    // rectangle unchecked.
    for (const RECT& part : DrawableRectsLocked(dc, area)) {
        for (LONG y = part.top; y < part.bottom; ++y)
            FillRow(*surface, part.left, y, part.right - part.left, pixel);
    }
}

RECT DeviceRect(const CDcObject& dc, long long left, long long top, long long right, long long bottom) {
    const POINT topLeft = ToDevice(dc, left, top);
    const POINT bottomRight = ToDevice(dc, right, bottom);
    return RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

} // namespace

BOOL MoveToEx(HDC dc, int x, int y, POINT* previous) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return FALSE;
    if (previous != nullptr)
        *previous = object->state.position;
    // Kept in logical coordinates, so moving the viewport origin before LineTo moves the line's
    // start as well.
    object->state.position = POINT{x, y};
    object->dashPhase = 0;
    return TRUE;
}

BOOL LineTo(HDC dc, int x, int y) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return FALSE;
    const POINT from = ToDevice(*object, object->state.position.x, object->state.position.y);
    DrawSegmentLocked(*object, from, ToDevice(*object, x, y), PenOfLocked(*object));
    // The position moves on even if nothing was visible, and the dash phase is not reset, so
    // successive calls draw one continuous pattern.
    object->state.position = POINT{x, y};
    return TRUE;
}

BOOL Polyline(HDC dc, const POINT* points, int count) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr || points == nullptr || count < 2)
        return FALSE;
    const SPen pen = PenOfLocked(*object);
    // The current position is neither used nor changed. Each segment leaves out its end, which the
    // next one draws as its start, so only the last point stays undrawn.
    object->dashPhase = 0;
    for (int index = 1; index < count; ++index)
        DrawSegmentLocked(*object, ToDevice(*object, points[index - 1].x, points[index - 1].y),
                          ToDevice(*object, points[index].x, points[index].y), pen);
    return TRUE;
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return FALSE;
    RECT area =
        DeviceRect(*object, std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom));
    // With no width or height there is nothing to draw, yet the call succeeds.
    if (area.left == area.right || area.top == area.bottom)
        return TRUE;
    const SPen pen = PenOfLocked(*object);
    const std::optional<COLORREF> brush = BrushColourLocked(static_cast<HBRUSH>(object->state.brush));
    if (!pen.visible) {
        // Without an outline the interior reaches one pixel less to the right and bottom.
        if (brush)
            FillDeviceRectLocked(*object, RECT{area.left, area.top, area.right - 1, area.bottom - 1},
                                 PixelOfColour(*brush));
        return TRUE;
    }
    // The interior stops one pixel inside the outline on each side: a 10 by 5 rectangle has an 8
    // by 3 interior. Without a brush colour it is left as it was.
    if (brush)
        FillDeviceRectLocked(*object, RECT{area.left + 1, area.top + 1, area.right - 1, area.bottom - 1},
                             PixelOfColour(*brush));
    // Put back at the end, so a rectangle drawn between two LineTo calls does not disturb their
    // dashes.
    const int phase = object->dashPhase;
    object->dashPhase = 0;
    // Right and bottom are exclusive, hence the - 1. The path returns to its first corner, so the
    // end left out by each segment is drawn by the next and the dashes run on around the corners.
    const POINT corners[] = {{area.left, area.top},
                             {area.right - 1, area.top},
                             {area.right - 1, area.bottom - 1},
                             {area.left, area.bottom - 1},
                             {area.left, area.top}};
    // Here the corners coincide and each segment would have zero steps, so the single pixel is
    // filled instead.
    if (area.right - area.left == 1 && area.bottom - area.top == 1) {
        FillDeviceRectLocked(*object, area, pen.colour);
    } else {
        for (int index = 1; index < 5; ++index)
            DrawSegmentLocked(*object, corners[index - 1], corners[index], pen);
    }
    object->dashPhase = phase;
    return TRUE;
}

int FillRect(HDC dc, const RECT* rect, HBRUSH brush) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr || rect == nullptr)
        return 0;
    if (!IsBrushLocked(brush))
        return 0;
    const std::optional<COLORREF> colour = BrushColourLocked(brush);
    // A valid brush without a colour draws nothing and still counts as success; only a handle that
    // is no brush fails.
    if (colour)
        FillDeviceRectLocked(*object, DeviceRect(*object, rect->left, rect->top, rect->right, rect->bottom),
                             PixelOfColour(*colour));
    return 1;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return CLR_INVALID;
    const POINT at = ToDevice(*object, x, y);
    CSurface* surface = SurfaceLocked(*object);
    if (surface == nullptr || !DrawableLocked(*object, at.x, at.y))
        return CLR_INVALID;
    WritePixel(*surface, at.x, at.y, PixelOfColour(colour));
    // Read back from the surface, so the caller gets the colour actually stored, which can differ
    // from the one asked for.
    return ColourOfPixel(ReadPixel(*surface, at.x, at.y));
}

COLORREF GetPixel(HDC dc, int x, int y) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return CLR_INVALID;
    const POINT at = ToDevice(*object, x, y);
    CSurface* surface = SurfaceLocked(*object);
    // The clip applies to reading as well: a pixel outside it gives CLR_INVALID, just like an
    // unknown DC.
    if (surface == nullptr || !DrawableLocked(*object, at.x, at.y))
        return CLR_INVALID;
    return ColourOfPixel(ReadPixel(*surface, at.x, at.y));
}
