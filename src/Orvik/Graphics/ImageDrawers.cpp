// The image, film-strip and single-image graphics.
#include "Orvik/Graphics/ImageDrawers.h"

#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/ISimple2DRegion.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Orvik::Graphics {

namespace {

// The remainder of a division by a positive divisor, from 0 to divisor - 1 also for negative values:
// tiles continue to the left of and above the origin as they do after it.
int PositiveModulo(int value, int divisor) {
    const int remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

} // namespace

void CMultiImageDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* updateRegion) {
    const Core::C2DRectangle area = GetUpdateRectangle(updateRegion);
    m_catalog.DrawPart(m_currentImage, surface, area, {area.x, area.y});
}

bool CMultiImageDrawer::HitTest(const Core::C2DPoint& point) { return m_catalog.HitTest(m_currentImage, point, {}); }

bool CMultiImageDrawer::IsTransparent() { return m_catalog.IsTransparent(m_currentImage); }

void CMultiImageDrawer::SetCurrentImage(int index) { SetVisualProperty(m_currentImage, index); }

void CMultiImageDrawer::UpdateSize() { SetSize(GetMaxImageSize()); }

void CMultiFilmStripDrawer::SetFrameCount(int count) { m_frameCount = std::max(count, 1); }

Core::C2DPoint CMultiFilmStripDrawer::GetFrameStart() const {
    const Core::C2DSize size = m_catalog.GetImageSize(m_currentImage);
    // In 64 bits: a large image times a large frame number passes the int range.
    const int along = m_vertical ? size.height : size.width;
    const int start = Core::ClampToInt(std::int64_t{along} * m_frame / m_frameCount);
    return m_vertical ? Core::C2DPoint{0, start} : Core::C2DPoint{start, 0};
}

void CMultiFilmStripDrawer::Draw(IDrawSurface& surface, const ISimple2DRegion* updateRegion) {
    const Core::C2DRectangle area = GetUpdateRectangle(updateRegion);
    Core::C2DRectangle source = area;
    source.SaturatingOffset(GetFrameStart());
    m_catalog.DrawPart(m_currentImage, surface, source, {area.x, area.y});
}

bool CMultiFilmStripDrawer::HitTest(const Core::C2DPoint& point) {
    return m_catalog.HitTest(m_currentImage, Core::SaturatingAdd(point, GetFrameStart()), {});
}

bool CMultiFilmStripDrawer::IsTransparent() { return m_catalog.IsTransparent(m_currentImage); }

void CMultiFilmStripDrawer::SetCurrentImage(int index) {
    if (index == m_currentImage)
        return;
    const bool sameImage = m_catalog.IsSameImage(m_currentImage, index);
    m_currentImage = index;
    if (!sameImage)
        Invalidate();
}

void CMultiFilmStripDrawer::SetFrame(int frame) { SetVisualProperty(m_frame, frame); }

void CMultiFilmStripDrawer::UpdateSize() {
    Core::C2DSize size = m_catalog.GetMaxImageSize();
    if (m_vertical)
        size.height /= m_frameCount;
    else
        size.width /= m_frameCount;
    SetSize(size);
}

CImageGraphics::CImageGraphics() : m_stretchCache({0, 0}, 32) {}

void CImageGraphics::SetImage(const ISharedImage& image, const ISharedBitmap* hitMask) {
    m_catalog.SetImage(0, image, hitMask);
    m_stretchCacheDirty = true;
    m_tileBlockDirty = true;
}

void CImageGraphics::SetAlphaImage(const ISharedImage& image, const ISharedBitmap* hitMask) {
    m_catalog.SetAlphaImage(0, image, hitMask);
    m_stretchCacheDirty = true;
    m_tileBlockDirty = true;
}

const ISharedImage* CImageGraphics::GetImage() const {
    const CImageElement* element = m_catalog.GetElement(0);
    return element != nullptr ? &element->GetImage() : nullptr;
}

void CImageGraphics::SetDisplayMode(int mode) { SetVisualProperty(m_displayMode, mode); }

void CImageGraphics::UpdateStretchCache() {
    const Core::C2DSize size = GetSize();
    if (m_stretchCache.GetSize() != size) {
        m_stretchCache.Resize(size);
        // A fresh cache shows nothing until an image is stretched into it.
        m_stretchCache.Clear();
        m_stretchCacheDirty = true;
    }
    const ISharedImage* image = GetImage();
    if (!m_stretchCacheDirty || image == nullptr)
        return;
    const std::unique_ptr<IDrawSurface> surface(m_stretchCache.CreateDrawSurface(nullptr));
    if (surface == nullptr)
        return;
    surface->StretchImage(*image, {{0, 0}, image->GetSize()}, {{0, 0}, size});
    m_stretchCacheDirty = false;
}

void CImageGraphics::UpdateTileBlock() {
    if (!m_tileBlockDirty)
        return;
    m_tileBlockDirty = false;
    m_tileBlock.SetCount(0);
    m_tileBlock.SetCount(1);
    CImageElement* element = m_catalog.GetElement(0);
    const Core::C2DSize tile = GetImageSize();
    if (element == nullptr || tile.width <= 0 || tile.height <= 0)
        return;
    const int across = (kMinTileBlock + tile.width - 1) / tile.width;
    const int down = (kMinTileBlock + tile.height - 1) / tile.height;
    if (across == 1 && down == 1)
        return;
    // A strip of tiles side by side, then the strip stacked: across + down copies, each pixel
    // word copied unchanged at the image's own depth, so a blended block blends as its tiles did.
    const ISharedImage& image = element->GetImage();
    const int depth = image.GetBitsPerPixel();
    CDIBBitmap strip({tile.width * across, tile.height}, depth);
    CDIBBitmap block({tile.width * across, tile.height * down}, depth);
    // Each surface goes before its bitmap is drawn from: a bitmap is selected in one DC at a time.
    {
        const std::unique_ptr<IDrawSurface> surface(strip.CreateDrawSurface(nullptr));
        if (surface == nullptr)
            return;
        for (int column = 0; column < across; ++column)
            surface->DrawImage(image, {0, 0}, {column * tile.width, 0}, tile);
    }
    {
        const std::unique_ptr<IDrawSurface> surface(block.CreateDrawSurface(nullptr));
        if (surface == nullptr)
            return;
        for (int row = 0; row < down; ++row)
            surface->DrawBitmap(strip, {0, 0}, {0, row * tile.height}, strip.GetSize());
    }
    const std::unique_ptr<ISharedImage> blockImage(block.CreateSharedImage());
    if (blockImage == nullptr)
        return;
    if (element->IsTransparent())
        m_tileBlock.SetAlphaImage(0, *blockImage, nullptr);
    else
        m_tileBlock.SetImage(0, *blockImage, nullptr);
}

void CImageGraphics::DrawTiles(IDrawSurface& surface, const Core::C2DRectangle& area) {
    UpdateTileBlock();
    // The block repeats the image a whole number of times, so its tiling shows the same pixels.
    const CImageCatalog& tiles = m_tileBlock.GetElement(0) != nullptr ? m_tileBlock : m_catalog;
    const Core::C2DSize tile = tiles.GetImageSize(0);
    if (tile.width <= 0 || tile.height <= 0)
        return;
    // Rows top to bottom, tiles left to right; the first row and column start inside a tile.
    int sourceY = PositiveModulo(area.y, tile.height);
    std::int64_t y = area.y;
    for (std::int64_t rowsLeft = area.height; rowsLeft > 0;) {
        const int rowHeight = static_cast<int>(std::min<std::int64_t>(tile.height - sourceY, rowsLeft));
        int sourceX = PositiveModulo(area.x, tile.width);
        std::int64_t x = area.x;
        for (std::int64_t columnsLeft = area.width; columnsLeft > 0;) {
            const int tileWidth = static_cast<int>(std::min<std::int64_t>(tile.width - sourceX, columnsLeft));
            tiles.DrawPart(0, surface, {sourceX, sourceY, tileWidth, rowHeight},
                           {static_cast<int>(x), static_cast<int>(y)});
            x += tileWidth;
            columnsLeft -= tileWidth;
            sourceX = 0;
        }
        y += rowHeight;
        rowsLeft -= rowHeight;
        sourceY = 0;
    }
}

void CImageGraphics::Draw(IDrawSurface& surface, const ISimple2DRegion* updateRegion) {
    const Core::C2DRectangle area = GetUpdateRectangle(updateRegion);
    switch (m_displayMode) {
    case Repeat:
        DrawTiles(surface, area);
        break;
    case Stretch: {
        UpdateStretchCache();
        // Only the cache's own pixels: a blend from outside its bitmap would draw nothing at all.
        const Core::C2DRectangle part = Core::C2DRectangle::Intersection(area, {{0, 0}, m_stretchCache.GetSize()});
        if (m_stretchCache.GetHandle() == nullptr || part.width <= 0 || part.height <= 0)
            break;
        const Core::C2DPoint corner{part.x, part.y};
        const Core::C2DSize size{part.width, part.height};
        if (GetImage() != nullptr && !IsTransparent())
            surface.DrawBitmap(m_stretchCache, corner, corner, size);
        else
            surface.DrawBitmap(m_stretchCache, corner, corner, size, 255);
        break;
    }
    default:
        m_catalog.DrawPart(0, surface, area, {area.x, area.y});
        break;
    }
}

bool CImageGraphics::HitTest(const Core::C2DPoint& point) {
    switch (m_displayMode) {
    case Repeat: {
        const Core::C2DSize tile = GetImageSize();
        if (tile.width <= 0 || tile.height <= 0)
            return false;
        return m_catalog.HitTest(0, {PositiveModulo(point.x, tile.width), PositiveModulo(point.y, tile.height)}, {});
    }
    case Stretch:
        UpdateStretchCache();
        return true;
    default:
        return m_catalog.HitTest(0, point, {});
    }
}

} // namespace Orvik::Graphics
