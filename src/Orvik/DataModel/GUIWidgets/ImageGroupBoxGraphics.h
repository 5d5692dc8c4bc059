// The drawing of the image group box: a frame of nine skin images (four corners at their natural
// size, four edges and a centre tiled over the space between them) that fits any size, used as a
// resizable panel behind other widgets.
#pragma once

#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/ImageDrawers.h"

#include <array>

namespace Orvik::DataModel::GUIWidgets {

// The nine parts, indexed as the skin names their images ("image" + suffix): corners "_top_left",
// "_top_right", "_bottom_left", "_bottom_right" drawn once; edges "_top", "_left", "_right",
// "_bottom" and "_center" tiled from their top-left corner. The layout follows the size only
// (setting an image does not lay out again): each edge takes its thickness from its own image and
// its length from the corners beside it, the centre fits between the edges, no length below 0 (a
// box narrower than its corners lets them overlap). A missing image counts as 0 x 0. Tiling is
// bounded per paint: a tiled part draws from a block of whole tiles at least kTileBlock pixels
// each way, made when its image is set, so a 1 x 1 image over a large box costs a blit per block,
// not per pixel, with the same pixels. Hit tests and transparency are the parts' own.
class CImageGroupBoxGraphics : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    enum EPart {
        kTopLeft = 0,
        kTopRight = 1,
        kBottomLeft = 2,
        kBottomRight = 3,
        kTop = 4,
        kLeft = 5,
        kRight = 6,
        kBottom = 7,
        kCenter = 8,
        kPartCount = 9
    };
    // The least width and height of a tiled part's block of whole tiles.
    static constexpr int kTileBlock = 128;

    CImageGroupBoxGraphics();
    CImageGroupBoxGraphics(const CImageGroupBoxGraphics&) = delete;
    CImageGroupBoxGraphics& operator=(const CImageGroupBoxGraphics&) = delete;

    // Entry 0 of the part's catalog, alpha-blended or opaque as the image graphics' own setters
    // put it; then a repaint of the whole box. An index outside 0 to 8 is ignored.
    void SetPartAlphaImage(int part, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hitMask);
    void SetPartImage(int part, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hitMask);

    // Stores the size, then lays the parts out.
    void SetSize(const Core::C2DSize& size) override;
    // Each part where it meets the update region, only inside it.
    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override;
    // The first part whose rectangle holds the point and whose image hits at the point minus the
    // part's position.
    bool HitTest(const Core::C2DPoint& point) override;
    // Transparent when an image is, when all parts are empty, or when a row or column of the 3 x 3
    // grid mixes empty and filled parts; a lone centre, or a grid whose rows and columns are each
    // all filled or all empty, is opaque.
    bool IsTransparent() override;

    Core::C2DRectangle GetPartRectangle(int part) const { return {m_positions[part], m_sizes[part]}; }
    Graphics::CImageGraphics& GetPart(int part) { return m_parts[part]; }

private:
    void SetPart(int part, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hitMask, bool alpha);
    void Layout();
    bool IsEmpty(int part) const;
    // The graphics a part draws with: itself, or the block of tiles of a tiled part.
    Graphics::CImageGraphics& GetDrawing(int part);

    std::array<Graphics::CImageGraphics, kPartCount> m_parts;
    std::array<Core::C2DPoint, kPartCount> m_positions{};
    std::array<Core::C2DSize, kPartCount> m_sizes{};
    // The blocks of the tiled parts, kTop to kCenter.
    std::array<Graphics::CImageGraphics, kPartCount - kTop> m_tileBlocks;
};

} // namespace Orvik::DataModel::GUIWidgets
