// Test helpers of the text tests: fonts made from a few values, extents, and the ink of a text
// judged structurally (which pixels a call wrote, their bounding box) on DIB sections read straight
// from memory.
#pragma once

#include "GdiTestSupport.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <set>
#include <string>
#include <utility>

namespace PlatformTest {

inline LOGFONTA FontDescription(const char* face, LONG height, LONG weight = FW_NORMAL, LONG escapement = 0,
                                BYTE quality = DEFAULT_QUALITY) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfWeight = weight;
    font.lfEscapement = escapement;
    font.lfOrientation = escapement;
    font.lfQuality = quality;
    std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
    return font;
}

// A font selected into a DC for the helper's lifetime.
class CSelectedFont {
public:
    CSelectedFont(HDC dc, const LOGFONTA& description) : m_dc(dc), m_font(CreateFontIndirectA(&description)) {
        m_previous = SelectObject(dc, m_font);
    }
    ~CSelectedFont() {
        SelectObject(m_dc, m_previous);
        DeleteObject(m_font);
    }
    CSelectedFont(const CSelectedFont&) = delete;
    CSelectedFont& operator=(const CSelectedFont&) = delete;

private:
    HDC m_dc;
    HFONT m_font;
    HGDIOBJ m_previous = nullptr;
};

inline SIZE Extent(HDC dc, const std::string& text) {
    SIZE size{-1, -1};
    EXPECT_TRUE(GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size));
    return size;
}

inline SIZE ExtentIn(const LOGFONTA& font, const std::string& text) {
    CCanvas canvas(1, 1, 32);
    CSelectedFont selected(canvas.Dc(), font);
    return Extent(canvas.Dc(), text);
}

// White with alpha 255 on a 32-bit canvas: every pixel a GDI call writes turns to alpha 0.
constexpr std::uint32_t kUntouched = 0xFFFFFFFF;

typedef std::set<std::pair<int, int>> TextPixelSet;

// The pixels whose stored value differs from `background`.
inline TextPixelSet ChangedPixels(const CCanvas& canvas, std::uint32_t background = kUntouched) {
    TextPixelSet changed;
    for (int y = 0; y < canvas.Height(); ++y)
        for (int x = 0; x < canvas.Width(); ++x)
            if (canvas.At(x, y) != background)
                changed.insert({x, y});
    return changed;
}

// The pixels of `more` that `fewer` lacks: what a variant of a text (a bar, a mark) adds to its ink.
inline TextPixelSet AddedPixels(const TextPixelSet& more, const TextPixelSet& fewer) {
    TextPixelSet added;
    for (const auto& pixel : more)
        if (fewer.count(pixel) == 0)
            added.insert(pixel);
    return added;
}

// The bounding box of a set of pixels (right and bottom exclusive); all zero for an empty set.
inline RECT BoxOf(const TextPixelSet& pixels) {
    if (pixels.empty())
        return RECT{0, 0, 0, 0};
    RECT box{INT_MAX, INT_MAX, INT_MIN, INT_MIN};
    for (const auto& [x, y] : pixels) {
        box.left = std::min<LONG>(box.left, x);
        box.top = std::min<LONG>(box.top, y);
        box.right = std::max<LONG>(box.right, x + 1);
        box.bottom = std::max<LONG>(box.bottom, y + 1);
    }
    return box;
}

inline bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

inline std::string Describe(const RECT& rect) {
    return "{" + std::to_string(rect.left) + ", " + std::to_string(rect.top) + ", " + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom) + "}";
}

} // namespace PlatformTest
