// The image elements and the image catalog.
#include "Orvik/Graphics/ImageCatalog.h"

#include "Orvik/Graphics/IBitmap.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/IImage.h"
#include "Orvik/Graphics/ImageOperations.h"

#include <algorithm>
#include <cstdint>

namespace Orvik::Graphics {

// The element keeps its own shared copies, so the caller still owns the image and mask it passed
// and may delete them afterwards.
CImageElement::CImageElement(const ISharedImage& image, const ISharedBitmap* hitMask)
    : m_image(image.CreateSharedCopy()), m_hitMask(hitMask != nullptr ? hitMask->CreateSharedCopy() : nullptr) {}

CImageElement::~CImageElement() {
    delete m_hitMask;
    delete m_image;
}

void CNormalImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                   const Core::C2DPoint& destination) {
    DrawImagePart(GetImage(), surface, source, destination);
}

void CNormalImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination) {
    surface.DrawImage(GetImage(), {0, 0}, destination, GetImage().GetSize());
}

void CAlphaImageElement::DrawPart(IDrawSurface& surface, const Core::C2DRectangle& source,
                                  const Core::C2DPoint& destination) {
    DrawImagePart(GetImage(), surface, source, destination, m_opacity);
}

void CAlphaImageElement::Draw(IDrawSurface& surface, const Core::C2DPoint& destination) {
    surface.DrawImage(GetImage(), {0, 0}, destination, GetImage().GetSize(), m_opacity);
}

CImageCatalog::CImageCatalog(int count) : m_elements(count) {
    for (int index = 0; index < m_elements.size; ++index)
        m_elements.data[index] = nullptr;
}

CImageCatalog::~CImageCatalog() { SetCount(0); }

void CImageCatalog::SetCount(int count) {
    const int oldCount = m_elements.size;
    // Elements past the new end are deleted while their positions can still be reached, because
    // the vector holds bare pointers. From 5 to 3, positions 3 and 4 go; a negative count starts
    // at 0 and deletes them all.
    for (int index = count < 0 ? 0 : count; index < oldCount; ++index) {
        delete m_elements.data[index];
        m_elements.data[index] = nullptr;
    }
    m_elements.SetSize(count, true);
    // Runs only on growth: from 3 to 5 it sets positions 3 and 4 to null, the mark of an empty
    // position that GetElement's callers test for.
    for (int index = oldCount; index < m_elements.size; ++index)
        m_elements.data[index] = nullptr;
}

// The index is not checked here; both setters do that first. They also build the new element
// before this call, so an image taken from the old element is copied before that element is
// deleted.
void CImageCatalog::Replace(int index, CImageElement* element) {
    delete m_elements.data[index];
    m_elements.data[index] = element;
}

void CImageCatalog::SetImage(int index, const ISharedImage& image, const ISharedBitmap* hitMask) {
    if (index >= 0 && index < m_elements.size)
        Replace(index, new CNormalImageElement(image, hitMask));
}

void CImageCatalog::SetAlphaImage(int index, const ISharedImage& image, const ISharedBitmap* hitMask) {
    if (index >= 0 && index < m_elements.size)
        Replace(index, new CAlphaImageElement(image, hitMask, 255));
}

CImageElement* CImageCatalog::GetElement(int index) const {
    return index >= 0 && index < m_elements.size ? m_elements.data[index] : nullptr;
}

Core::C2DSize CImageCatalog::GetImageSize(int index) const {
    const CImageElement* element = GetElement(index);
    return element != nullptr ? element->GetImage().GetSize() : Core::C2DSize{};
}

Core::C2DSize CImageCatalog::GetMaxImageSize() const {
    Core::C2DSize largest;
    for (int index = 0; index < m_elements.size; ++index) {
        // An empty position adds 0 x 0 and changes nothing. Images of 100 x 20 and 30 x 50 give
        // 100 x 50, a size neither of them has.
        const Core::C2DSize size = GetImageSize(index);
        largest = {std::max(largest.width, size.width), std::max(largest.height, size.height)};
    }
    return largest;
}

bool CImageCatalog::IsTransparent(int index) const {
    CImageElement* element = GetElement(index);
    return element == nullptr || element->IsTransparent();
}

void CImageCatalog::DrawPart(int index, IDrawSurface& surface, const Core::C2DRectangle& source,
                             const Core::C2DPoint& destination) const {
    if (CImageElement* element = GetElement(index); element != nullptr)
        element->DrawPart(surface, source, destination);
}

bool CImageCatalog::IsSameImage(int first, int second) const {
    const CImageElement* a = GetElement(first);
    const CImageElement* b = GetElement(second);
    // Compares handles, not pixels, so equal pictures in separate bitmaps differ. An empty
    // position does not match even itself.
    return a != nullptr && b != nullptr && a->GetImage().GetHandle() == b->GetImage().GetHandle();
}

bool CImageCatalog::HitTest(int index, const Core::C2DPoint& point, const Core::C2DPoint& origin) const {
    const CImageElement* element = GetElement(index);
    if (element == nullptr)
        return false;
    // In 64 bits: a point and an origin far apart must not wrap around into the image.
    const std::int64_t x = std::int64_t{point.x} - origin.x;
    const std::int64_t y = std::int64_t{point.y} - origin.y;
    const auto inside = [x, y](const Core::C2DSize& size) {
        return x >= 0 && y >= 0 && x < size.width && y < size.height;
    };
    if (const ISharedBitmap* mask = element->GetHitMask(); mask != nullptr) {
        // The mask's own size decides, so a point on the image but beyond a smaller mask misses.
        // Passing this test also means x and y fit in an int for the casts below.
        if (!inside(mask->GetSize()))
            return false;
        const CColor colour = GetImagePixel(*mask, {static_cast<int>(x), static_cast<int>(y)});
        // Green counts twice, so the weights add up to 4 and the shift divides by 4: pure green of
        // 255 gives 510 >> 2 = 127.
        const int brightness = (colour.red + 2 * colour.green + colour.blue) >> 2;
        // In float, 51 / 255 computed this way lands just above 0.2f and hits, while 50 gives
        // about 0.196 and misses. An integer test must therefore keep 51 as a hit.
        return static_cast<float>(brightness) * (1.0f / 255.0f) > 0.2f;
    }
    // Without a mask the pixels are not looked at, so a see-through part of the image hits too.
    return inside(element->GetImage().GetSize());
}

} // namespace Orvik::Graphics
