// Text on 32-bit bitmap surfaces without punching holes in their alpha: GDI draws the text into
// an opaque copy of the destination and into a coverage mask, and only the pixels the text changed
// are written back, with an alpha computed from the coverage.
#pragma once

#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/TextFormat.h"

#include <memory>

namespace Orvik::Graphics {

class CDrawSurface;
class IDrawSurface;

// Made for one DrawText call on a surface whose bitmap has 32 bits per pixel.
class CAlphaTextRenderer {
public:
    CAlphaTextRenderer(CDrawSurface& target, IBitmap& bitmap);
    CAlphaTextRenderer(const CAlphaTextRenderer&) = delete;
    CAlphaTextRenderer& operator=(const CAlphaTextRenderer&) = delete;
    ~CAlphaTextRenderer();

    // The text is not null.
    void DrawText(const char* text, const Core::C2DPoint& position);
    void DrawText(const char* text, const Core::C2DRectangle& rectangle, const CTextFormat& format);

private:
    // Scratch bitmaps no larger than the text's rectangle cut at the target's right and bottom;
    // false when nothing of it lies on the target or a scratch surface cannot be made.
    bool Prepare(const Core::C2DPoint& position, const Core::C2DSize& size);
    // Frees the scratch state and writes the pixels the text touched into the target.
    void WriteBack();
    void Release();

    CDrawSurface& m_target;
    IBitmap& m_bitmap;
    int m_x = 0;
    int m_y = 0;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    int m_scratchWidth = 0;
    int m_scratchHeight = 0;
    CDIBBitmap m_colorScratch{{0, 0}, 32};
    CDIBBitmap m_maskScratch{{0, 0}, 24};
    std::unique_ptr<IDrawSurface> m_colorSurface;
    std::unique_ptr<IDrawSurface> m_maskSurface;
    HRGN m_region = nullptr;
    HGDIOBJ m_colorFont = nullptr;
    HGDIOBJ m_maskFont = nullptr;
};

} // namespace Orvik::Graphics
