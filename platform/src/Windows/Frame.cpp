// The non-client area that the stand-in paints itself (there is no WM_NCPAINT), in a flat look of
// system colours at exactly the frame metrics: the outer frame (COLOR_ACTIVEBORDER or
// COLOR_INACTIVEBORDER for a sizing frame, COLOR_BTNFACE for a dialog frame, COLOR_WINDOWFRAME for a
// border), the caption bar (COLOR_ACTIVECAPTION or COLOR_INACTIVECAPTION), the client edge
// (COLOR_BTNSHADOW) and the scroll bars: arrow boxes (COLOR_BTNFACE), the track (COLOR_SCROLLBAR)
// and the thumb (COLOR_BTNSHADOW) for nPos and nPage; the corner between two bars is COLOR_BTNFACE.
// The caption bar shows the window's text in DEFAULT_GUI_FONT (COLOR_CAPTIONTEXT or
// COLOR_INACTIVECAPTIONTEXT).
#include "WindowManager.h"

#include "Text/TextEngine.h"

#include <algorithm>

using namespace Platform::Internal;

namespace {

void Fill(CSurface& surface, RECT rect, int colourIndex) {
    rect.left = std::max<LONG>(rect.left, 0);
    rect.top = std::max<LONG>(rect.top, 0);
    rect.right = std::min<LONG>(rect.right, surface.width);
    rect.bottom = std::min<LONG>(rect.bottom, surface.height);
    const Pixel pixel = PixelOfColour(GetSysColor(colourIndex));
    for (LONG y = rect.top; y < rect.bottom && rect.left < rect.right; ++y)
        FillRow(surface, rect.left, y, rect.right - rect.left, pixel);
}

// The thumb's start and length along a track of `length` pixels; none for a bar without a range.
std::pair<int, int> Thumb(const SScrollBar& bar, int length, int minimum) {
    const long long range = static_cast<long long>(bar.max) - bar.min + 1;
    if (range <= 1 || length <= 0)
        return {0, 0};
    long long size = bar.page == 0 ? minimum : length * static_cast<long long>(bar.page) / range;
    size = std::clamp<long long>(size, std::min(minimum, length), length);
    const long long positions = range - std::max<long long>(bar.page, 1);
    const long long offset =
        positions <= 0 ? 0 : (length - size) * std::clamp<long long>(bar.pos - bar.min, 0, positions) / positions;
    return {static_cast<int>(offset), static_cast<int>(size)};
}

// One bar along `box`: arrow boxes at both ends, the track, the thumb.
void PaintBar(CSurface& surface, const RECT& box, const SScrollBar& bar, bool vertical) {
    const int arrow = GetSystemMetrics(vertical ? SM_CYVSCROLL : SM_CXHSCROLL);
    const int start = vertical ? box.top : box.left;
    const int end = vertical ? box.bottom : box.right;
    const int first = std::min(start + arrow, end);
    const int last = std::max(end - arrow, first);
    const auto along = [&](int from, int to) {
        return vertical ? RECT{box.left, from, box.right, to} : RECT{from, box.top, to, box.bottom};
    };
    Fill(surface, along(start, first), COLOR_BTNFACE);
    Fill(surface, along(last, end), COLOR_BTNFACE);
    Fill(surface, along(first, last), COLOR_SCROLLBAR);
    const auto [offset, size] = Thumb(bar, last - first, GetSystemMetrics(vertical ? SM_CYVTHUMB : SM_CXHTHUMB));
    Fill(surface, along(first + offset, first + offset + size), COLOR_BTNSHADOW);
}

} // namespace

namespace Platform::Internal {

void PaintFrameLocked(const CWindowRecord& record, CSurface& surface, bool active) {
    const RECT frame = FrameOf(record);
    if (frame.left == 0 && frame.top == 0 && frame.right == 0 && frame.bottom == 0)
        return;
    const int width = surface.width;
    const int height = surface.height;
    int outer = 0;
    int outerColour = COLOR_WINDOWFRAME;
    if ((record.style & WS_THICKFRAME) != 0) {
        outer = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
        outerColour = active ? COLOR_ACTIVEBORDER : COLOR_INACTIVEBORDER;
    } else if ((record.style & WS_DLGFRAME) != 0 || (record.exStyle & WS_EX_DLGMODALFRAME) != 0) {
        outer = GetSystemMetrics(SM_CXDLGFRAME);
        outerColour = COLOR_BTNFACE;
    } else if ((record.style & WS_BORDER) != 0) {
        outer = GetSystemMetrics(SM_CXBORDER);
    }
    Fill(surface, RECT{0, 0, width, outer}, outerColour);
    Fill(surface, RECT{0, height - outer, width, height}, outerColour);
    Fill(surface, RECT{0, 0, outer, height}, outerColour);
    Fill(surface, RECT{width - outer, 0, width, height}, outerColour);
    int top = outer;
    if ((record.style & WS_CAPTION) == WS_CAPTION) {
        const int caption = GetSystemMetrics((record.exStyle & WS_EX_TOOLWINDOW) != 0 ? SM_CYSMCAPTION : SM_CYCAPTION);
        const RECT bar{outer, top, width - outer, top + caption};
        Fill(surface, bar, active ? COLOR_ACTIVECAPTION : COLOR_INACTIVECAPTION);
        DrawCaptionTitle(surface, bar, record.text,
                         GetSysColor(active ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTIONTEXT));
        top += caption;
    }
    RECT inner{outer, top, width - outer, height - outer};
    if ((record.exStyle & WS_EX_CLIENTEDGE) != 0) {
        const int edge = GetSystemMetrics(SM_CXEDGE);
        Fill(surface, RECT{inner.left, inner.top, inner.right, inner.top + edge}, COLOR_BTNSHADOW);
        Fill(surface, RECT{inner.left, inner.bottom - edge, inner.right, inner.bottom}, COLOR_BTNSHADOW);
        Fill(surface, RECT{inner.left, inner.top, inner.left + edge, inner.bottom}, COLOR_BTNSHADOW);
        Fill(surface, RECT{inner.right - edge, inner.top, inner.right, inner.bottom}, COLOR_BTNSHADOW);
        InflateRect(&inner, -edge, -edge);
    }
    const DWORD style = FrameStyleOf(record);
    const bool vertical = (style & WS_VSCROLL) != 0;
    const bool horizontal = (style & WS_HSCROLL) != 0;
    const int barWidth = GetSystemMetrics(SM_CXVSCROLL);
    const int barHeight = GetSystemMetrics(SM_CYHSCROLL);
    const int clientRight = vertical ? inner.right - barWidth : inner.right;
    const int clientBottom = horizontal ? inner.bottom - barHeight : inner.bottom;
    if (vertical)
        PaintBar(surface, RECT{clientRight, inner.top, inner.right, clientBottom}, record.scroll[SB_VERT], true);
    if (horizontal)
        PaintBar(surface, RECT{inner.left, clientBottom, clientRight, inner.bottom}, record.scroll[SB_HORZ], false);
    if (vertical && horizontal)
        Fill(surface, RECT{clientRight, clientBottom, inner.right, inner.bottom}, COLOR_BTNFACE);
}

} // namespace Platform::Internal
