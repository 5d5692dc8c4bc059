// The graphics that show skin pictures: one of several images, one frame of a film strip, or one
// image drawn as it is, tiled or stretched. Their owners fill the catalogs, then call UpdateSize.
#pragma once

#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/ImageCatalog.h"

namespace Orvik::Graphics {

// Shows the current image of its catalog, the part under the update rectangle at the same place.
class CMultiImageDrawer : public C2DGraphicsBase, public virtual I2DGraphics {
public:
    CDynamicImageCatalog& GetCatalog() { return m_catalog; }

    void Draw(IDrawSurface& surface, const ISimple2DRegion* updateRegion) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;

    int GetCurrentImage() const { return m_currentImage; }
    // Invalidates on a change.
    void SetCurrentImage(int index);
    Core::C2DSize GetMaxImageSize() const { return m_catalog.GetMaxImageSize(); }
    // The largest image's width and height.
    void UpdateSize();

private:
    CDynamicImageCatalog m_catalog;
    int m_currentImage = 0;
};

// Shows one frame of the current image, which holds `frame count` equal frames stacked top to
// bottom (vertical) or side by side.
class CMultiFilmStripDrawer : public C2DGraphicsBase, public virtual I2DGraphics {
public:
    CDynamicImageCatalog& GetCatalog() { return m_catalog; }

    void Draw(IDrawSurface& surface, const ISimple2DRegion* updateRegion) override;
    // The point is tested in the current frame.
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override;

    int GetFrameCount() const { return m_frameCount; }
    // A count below 1 (a skin may give 0) counts as 1. Set before UpdateSize and Draw.
    void SetFrameCount(int count);
    bool IsVertical() const { return m_vertical; }
    void SetVertical(bool vertical) { m_vertical = vertical; }
    int GetCurrentImage() const { return m_currentImage; }
    // Invalidates on a change, unless both positions show the same bitmap.
    void SetCurrentImage(int index);
    int GetFrame() const { return m_frame; }
    // Invalidates on a change.
    void SetFrame(int frame);
    // The largest image's width and height, the strip's dimension divided by the frame count.
    void UpdateSize();

private:
    // Where the current frame starts in the current image, along the strip.
    Core::C2DPoint GetFrameStart() const;

    CDynamicImageCatalog m_catalog;
    int m_frameCount = 1;
    bool m_vertical = true;
    int m_currentImage = 0;
    int m_frame = 0;
};

// Shows one image as it is (normal), tiled from its origin (repeat) or stretched over its size
// (stretch, drawn once into a cache that is redrawn only when the image or the size changes).
// Tiles smaller than kMinTileBlock in a dimension are drawn from a block of repeated tiles made
// once per image, so that a paint costs a bounded number of draws whatever the tile's size.
class CImageGraphics : public C2DGraphicsBase, public virtual I2DGraphics {
public:
    enum EDisplayMode { Normal = 0, Repeat = 1, Stretch = 2 };
    static constexpr int kMinTileBlock = 128;

    CImageGraphics();

    // Neither invalidates: the owner calls UpdateSize or Invalidate.
    void SetImage(const ISharedImage& image, const ISharedBitmap* hitMask);
    void SetAlphaImage(const ISharedImage& image, const ISharedBitmap* hitMask);
    // Null without an image.
    const ISharedImage* GetImage() const;
    Core::C2DSize GetImageSize() const { return m_catalog.GetImageSize(0); }
    void UpdateSize() { SetSize(GetImageSize()); }
    int GetDisplayMode() const { return m_displayMode; }
    // Any value other than Repeat and Stretch draws as Normal. Invalidates on a change.
    void SetDisplayMode(int mode);

    void Draw(IDrawSurface& surface, const ISimple2DRegion* updateRegion) override;
    // Stretched, the whole area hits.
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return m_catalog.IsTransparent(0); }

    // Brings the stretch cache to the graphic's size and draws the image into it when it is out of
    // date. Without a surface on the cache nothing is drawn and it stays out of date.
    void UpdateStretchCache();

private:
    void DrawTiles(IDrawSurface& surface, const Core::C2DRectangle& area);
    // Makes the block of tiles when the image changed and its tiles are small; leaves the block's
    // catalog empty when the image is drawn as it is.
    void UpdateTileBlock();

    CImageCatalog m_catalog{1};
    CImageCatalog m_tileBlock{1};
    bool m_tileBlockDirty = false;
    int m_displayMode = Normal;
    CDIBBitmap m_stretchCache;
    bool m_stretchCacheDirty = false;
};

} // namespace Orvik::Graphics
