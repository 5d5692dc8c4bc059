// The indexed pictures of the image drawers: elements that draw their image copied or blended and
// may carry a hit mask, and the catalog that holds them by position.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Core/DynamicVector.h"

#include <cstdint>

namespace Orvik::Graphics {

class IDrawSurface;
class ISharedBitmap;
class ISharedImage;

// Holds shared copies of its image and of its hit mask (null for none).
class CImageElement {
public:
    CImageElement(const ISharedImage& image, const ISharedBitmap* hitMask);
    virtual ~CImageElement();
    CImageElement(const CImageElement&) = delete;
    CImageElement& operator=(const CImageElement&) = delete;

    // The image's part under `source`, at `destination`.
    virtual void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                          const Core::C2DPoint& destination) = 0;
    // The whole image at `destination`.
    virtual void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) = 0;
    virtual bool IsTransparent() = 0;

    const ISharedImage& GetImage() const { return *m_image; }
    const ISharedBitmap* GetHitMask() const { return m_hitMask; }

private:
    ISharedImage* m_image;
    ISharedBitmap* m_hitMask;
};

// Copies its image: opaque.
class CNormalImageElement : public CImageElement {
public:
    using CImageElement::CImageElement;
    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& destination) override;
    void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) override;
    bool IsTransparent() override { return false; }
};

// Blends its image with an opacity: transparent.
class CAlphaImageElement : public CImageElement {
public:
    CAlphaImageElement(const ISharedImage& image, const ISharedBitmap* hitMask, std::uint8_t opacity = 255)
        : CImageElement(image, hitMask), m_opacity(opacity) {}
    void DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source, const Core::C2DPoint& destination) override;
    void Draw(IDrawSurface& surface, const Core::C2DPoint& destination) override;
    bool IsTransparent() override { return true; }

private:
    std::uint8_t m_opacity;
};

// Positions 0 to count - 1, each empty or holding an element the catalog owns. An index outside
// them is ignored by the setters and answered as an empty position.
class CImageCatalog {
public:
    explicit CImageCatalog(int count);
    virtual ~CImageCatalog();
    CImageCatalog(const CImageCatalog&) = delete;
    CImageCatalog& operator=(const CImageCatalog&) = delete;

    int GetCount() const { return m_elements.size; }
    // Deletes the elements from `count` on; new positions are empty.
    void SetCount(int count);
    // Replaces the element at a valid position with one that copies the image, or blends it.
    void SetImage(int index, const ISharedImage& image, const ISharedBitmap* hitMask);
    void SetAlphaImage(int index, const ISharedImage& image, const ISharedBitmap* hitMask);

    // 0 x 0 for an empty position.
    Core::C2DSize GetImageSize(int index) const;
    // The largest width and, separately, the largest height of all positions.
    Core::C2DSize GetMaxImageSize() const;
    // True for an empty position.
    bool IsTransparent(int index) const;
    void DrawPart(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                  const Core::C2DPoint& destination) const;
    // Both positions hold images with the same bitmap handle.
    bool IsSameImage(int first, int second) const;
    // Whether `point - origin` hits the element: a mask pixel of brightness 51 or more when there
    // is a mask (nothing outside it), else the image's rectangle. Never for an empty position.
    bool HitTest(int index, const Core::C2DPoint& point, const Core::C2DPoint& origin) const;
    // The element at a valid position, or null.
    CImageElement* GetElement(int index) const;

private:
    void Replace(int index, CImageElement* element);

    Core::TDynamicVector<CImageElement*> m_elements;
};

// A catalog that starts empty and is sized by its owner.
class CDynamicImageCatalog : public CImageCatalog {
public:
    CDynamicImageCatalog() : CImageCatalog(0) {}
};

} // namespace Orvik::Graphics
