// The alpha-preserving text path.
#include "Orvik/Graphics/AlphaTextRenderer.h"

#include "Orvik/Graphics/DrawSurface.h"
#include "Orvik/Graphics/Rasterizer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Orvik::Graphics {

namespace {

// TextOutA takes an int count, so a longer string is cut at INT32_MAX instead of wrapping to a
// negative length.
int ClampedLength(const char* text) { return static_cast<int>(std::min<std::size_t>(std::strlen(text), INT32_MAX)); }

} // namespace

CAlphaTextRenderer::CAlphaTextRenderer(CDrawSurface& target, IBitmap& bitmap) : m_target(target), m_bitmap(bitmap) {
    const Core::C2DSize size = bitmap.GetSize();
    m_targetWidth = size.width;
    m_targetHeight = size.height;
}

CAlphaTextRenderer::~CAlphaTextRenderer() { Release(); }

// Draws the text twice into scratch surfaces, in colour over a copy of the target and in white as
// a coverage mask, then merges both into the bitmap. WriteBack also runs when Prepare fails,
// because it releases whatever Prepare had created.
void CAlphaTextRenderer::DrawText(const char* text, const Core::C2DPoint& position) {
    m_target.RefreshFontDescription();
    const Core::C2DSize size = m_target.GetTextSize(text);
    if (Prepare(position, size)) {
        TextOutA(m_colorSurface->GetHandle(), 0, 0, text, ClampedLength(text));
        TextOutA(m_maskSurface->GetHandle(), 0, 0, text, ClampedLength(text));
    }
    WriteBack();
}

void CAlphaTextRenderer::DrawText(const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format) {
    const float angle = m_target.RefreshFontDescription().GetAngle();
    if (Prepare({rectangle.x, rectangle.y}, {rectangle.width, rectangle.height})) {
        // Keeps the full size even where the scratch is cut at the target's edge, so alignment and
        // wrapping do not depend on the cut.
        const Core::C2DRectangle local{0, 0, rectangle.width, rectangle.height};
        DrawGdiText(m_colorSurface->GetHandle(), text, local, format, angle);
        DrawGdiText(m_maskSurface->GetHandle(), text, local, format, angle);
    }
    WriteBack();
}

bool CAlphaTextRenderer::Prepare(const Core::C2DPoint& position, const Core::C2DSize& size) {
    const Core::C2DPoint origin = m_target.GetOrigin();
    m_x = position.x + origin.x;
    m_y = position.y + origin.y;
    // Cuts at the right and bottom edges only: on a target 100 wide, a text 50 wide gets 20
    // columns at x 80 but all 50 at x -10, where WriteBack skips the first 10.
    m_scratchWidth = std::min(size.width, std::max(m_targetWidth - m_x, 0));
    m_scratchHeight = std::min(size.height, std::max(m_targetHeight - m_y, 0));
    if (m_scratchWidth < 1 || m_scratchHeight < 1)
        return false;
    m_colorScratch.Resize({m_scratchWidth, m_scratchHeight});
    m_maskScratch.Resize({m_scratchWidth, m_scratchHeight});
    m_colorSurface.reset(m_colorScratch.CreateDrawSurface(&m_target));
    m_maskSurface.reset(m_maskScratch.CreateDrawSurface(&m_target));
    if (m_colorSurface == nullptr || m_maskSurface == nullptr)
        return false;
    HDC targetDc = m_target.GetHandle();
    HDC colorDc = m_colorSurface->GetHandle();
    HDC maskDc = m_maskSurface->GetHandle();
    HGDIOBJ font = GetCurrentObject(targetDc, OBJ_FONT);

    // Only the colour copy is clipped: the mask just tells the coverage of what is drawn.
    m_region = CreateRectRgn(0, 0, 0, 0);
    if (GetClipRgn(targetDc, m_region) == 1) {
        // The region is in device coordinates, so it moves by the text's device position.
        // SelectClipRgn copies it, which leaves m_region for Release to delete.
        OffsetRgn(m_region, -m_x, -m_y);
        SelectClipRgn(colorDc, m_region);
    }

    BitBlt(colorDc, 0, 0, m_scratchWidth, m_scratchHeight, targetDc, position.x, position.y, SRCCOPY);
    auto* copy = static_cast<std::uint32_t*>(m_colorScratch.GetBits());
    // GDI text output clears the top byte of the pixels it writes, so 0xFF marks those that
    // WriteBack must leave alone, including the ones outside the clip region.
    for (std::size_t i = 0, count = std::size_t(m_scratchWidth) * m_scratchHeight; i < count; ++i)
        copy[i] |= 0xFF000000u;

    SetTextColor(colorDc, GetTextColor(targetDc));
    m_colorFont = SelectObject(colorDc, font);
    SetBkMode(colorDc, GetBkMode(targetDc));
    SetTextColor(maskDc, RGB(255, 255, 255));
    m_maskFont = SelectObject(maskDc, font);
    SetBkMode(maskDc, GetBkMode(targetDc));
    return true;
}

// Puts the previous fonts back before the surfaces go, so the target's font is no longer selected
// in them. A repeated call does nothing.
void CAlphaTextRenderer::Release() {
    if (m_colorSurface != nullptr && m_colorFont != nullptr)
        SelectObject(m_colorSurface->GetHandle(), m_colorFont);
    if (m_maskSurface != nullptr && m_maskFont != nullptr)
        SelectObject(m_maskSurface->GetHandle(), m_maskFont);
    m_colorFont = nullptr;
    m_maskFont = nullptr;
    m_colorSurface.reset();
    m_maskSurface.reset();
    if (m_region != nullptr)
        DeleteObject(m_region);
    m_region = nullptr;
}

void CAlphaTextRenderer::WriteBack() {
    // Read before Release, which nulls both surfaces.
    const bool drawn = m_colorSurface != nullptr && m_maskSurface != nullptr;
    Release();
    auto* target = static_cast<std::uint32_t*>(m_bitmap.GetBits());
    if (!drawn || target == nullptr || m_scratchWidth < 1 || m_scratchHeight < 1)
        return;
    const auto* color = static_cast<const std::uint32_t*>(m_colorScratch.GetBits());
    const TDIBPixels<CDIB24BGRIterator> mask(m_maskScratch.GetBits(), m_scratchWidth, m_scratchHeight, {});
    const int startX = std::max(m_x, 0);
    const int startY = std::max(m_y, 0);
    const int firstColumn = startX - m_x;
    const int firstRow = startY - m_y;
    for (int j = firstRow; j < m_scratchHeight; ++j) {
        const int ty = startY + j - firstRow;
        // Rows are stored bottom-up: row 0 of a scratch 20 high is at index 19.
        const std::uint32_t* colorRow = color + std::ptrdiff_t(m_scratchHeight - 1 - j) * m_scratchWidth;
        std::uint32_t* targetRow = target + std::ptrdiff_t(m_targetHeight - 1 - ty) * m_targetWidth;
        for (int i = firstColumn; i < m_scratchWidth; ++i) {
            const std::uint32_t c = colorRow[i];
            if ((c >> 24) == 0xFF)
                continue; // untouched by the text
            const std::uint8_t* m = mask.At(i, j);
            // Green counts twice: red 255, green 128 and blue 0 give 511 >> 2 = 127.
            const unsigned coverage = (m[2] + 2u * m[1] + m[0]) >> 2;
            std::uint32_t& pixel = targetRow[startX + i - firstColumn];
            const unsigned before = pixel >> 24;
            // Lays the coverage over the existing alpha: 128 over 100 gives (128 * 155 + 25500) /
            // 255 = 177, and 255 stays 255.
            unsigned alpha = (coverage * (255 - before) + before * 255) / 255;
            // Premultiplied pixels need an alpha no smaller than any colour channel: 177 with a
            // red of 200 becomes 200.
            alpha = std::max({alpha, (c >> 16) & 0xFFu, (c >> 8) & 0xFFu, c & 0xFFu});
            // The colour is stored unchanged because GDI has already blended the text with the
            // copied background.
            pixel = alpha << 24 | (c & 0x00FFFFFFu);
        }
    }
}

} // namespace Orvik::Graphics
