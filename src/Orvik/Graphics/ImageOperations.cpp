// The image operations of the catalogs and the resource manager.
#include "Orvik/Graphics/ImageOperations.h"

#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Orvik/Graphics/IImage.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Orvik::Graphics {

namespace {

// The part of `source` that lies on an image of `size`.
Core::C2DRectangle ClipToImage(const Core::C2DRectangle& source, const Core::C2DSize& size) {
    const std::int64_t left = std::max(0, source.x);
    const std::int64_t top = std::max(0, source.y);
    const std::int64_t right = std::min<std::int64_t>(source.GetRight64(), size.width);
    const std::int64_t bottom = std::min<std::int64_t>(source.GetBottom64(), size.height);
    return {static_cast<int>(left), static_cast<int>(top), static_cast<int>(std::max<std::int64_t>(0, right - left)),
            static_cast<int>(std::max<std::int64_t>(0, bottom - top))};
}

// Draws the image into the bitmap through a surface of its own: blended with the opacity, or
// copied when there is none.
void DrawIntoBitmap(const IImage& image, IBitmap& bitmap, const int* opacity) {
    const std::unique_ptr<IDrawSurface> surface(bitmap.CreateDrawSurface(nullptr));
    if (surface == nullptr)
        return;
    if (opacity != nullptr)
        DrawImageAt(image, *surface, *opacity);
    else
        DrawImageAt(image, *surface);
}

// The 32-bit words of a DIB bitmap of the layer, or null.
std::uint32_t* WordsOf(IBitmap& bitmap) {
    return bitmap.GetBitsPerPixel() == 32 ? static_cast<std::uint32_t*>(bitmap.GetBits()) : nullptr;
}

std::size_t PixelCount(const Core::C2DSize& size) { return static_cast<std::size_t>(size.width) * size.height; }

} // namespace

CColor GetImagePixel(const IBitmap& bitmap, const Core::C2DPoint& point) {
    const Core::C2DSize size = bitmap.GetSize();
    if (point.x < 0 || point.y < 0 || point.x >= size.width || point.y >= size.height)
        return {};
    const std::unique_ptr<IRGBPixelAccess> access(bitmap.CreatePixelAccess());
    return access != nullptr ? access->GetPixel(point) : CColor{};
}

void DrawImageAt(const IImage& image, IDrawSurface& surface, int opacity) {
    surface.DrawImage(image, {0, 0}, {0, 0}, image.GetSize(), opacity);
}

void DrawImageAt(const IImage& image, IDrawSurface& surface) {
    surface.DrawImage(image, {0, 0}, {0, 0}, image.GetSize());
}

void CopyImageToBitmap(const IImage& image, IBitmap& bitmap, int opacity) { DrawIntoBitmap(image, bitmap, &opacity); }

void CopyImageToBitmap(const IImage& image, IBitmap& bitmap) { DrawIntoBitmap(image, bitmap, nullptr); }

void DrawImagePart(const IImage& image, IDrawSurface& surface, const Core::C2DRectangle& source,
                   const Core::C2DPoint& destination, int opacity) {
    const Core::C2DRectangle part = ClipToImage(source, image.GetSize());
    surface.DrawImage(image, {part.x, part.y}, destination, {part.width, part.height}, opacity);
}

void DrawImagePart(const IImage& image, IDrawSurface& surface, const Core::C2DRectangle& source,
                   const Core::C2DPoint& destination) {
    const Core::C2DRectangle part = ClipToImage(source, image.GetSize());
    surface.DrawImage(image, {part.x, part.y}, destination, {part.width, part.height});
}

ISharedBitmap* MakeAlphaMask(const IImage& image) {
    const Core::C2DSize size = image.GetSize();
    // The image blended onto transparent black: the alpha bytes become the image's alpha.
    CDIBBitmap grey(size, 32);
    grey.Clear();
    CopyImageToBitmap(image, grey, 255);
    std::uint32_t* words = WordsOf(grey);
    if (words == nullptr)
        return nullptr;
    for (std::size_t index = 0; index < PixelCount(size); ++index)
        words[index] = (words[index] >> 24) * 0x010101u + 0xFF000000u;
    // The platform's colour conversion into the black and white table decides each mask pixel.
    auto mask = std::make_unique<CDIBBitmap>(size, 1);
    const std::unique_ptr<IDrawSurface> surface(mask->CreateDrawSurface(nullptr));
    if (surface == nullptr)
        return nullptr;
    surface->DrawBitmap(grey, {0, 0}, {0, 0}, size);
    return mask.release();
}

ISharedImage* CombineImageWithMask(const IImage& image, const IImage& mask) {
    const Core::C2DSize size = image.GetSize();
    CDIBBitmap colours(size, 32);
    colours.Clear();
    CopyImageToBitmap(image, colours);
    // Cleared first, so that where a smaller mask does not reach the result is transparent black.
    CDIBBitmap greys(size, 32);
    greys.Clear();
    CopyImageToBitmap(mask, greys);
    CDIBBitmap result(size, 32);
    const std::uint32_t* colour = WordsOf(colours);
    const std::uint32_t* grey = WordsOf(greys);
    std::uint32_t* combined = WordsOf(result);
    if (colour == nullptr || grey == nullptr || combined == nullptr)
        return nullptr;
    for (std::size_t index = 0; index < PixelCount(size); ++index) {
        const std::uint32_t g = grey[index];
        const std::uint32_t d = ((g & 0xFF) + 2 * (g >> 8 & 0xFF) + (g >> 16 & 0xFF)) >> 2;
        const std::uint32_t c = colour[index];
        combined[index] =
            d << 24 | (c >> 16 & 0xFF) * d / 255 << 16 | (c >> 8 & 0xFF) * d / 255 << 8 | (c & 0xFF) * d / 255;
    }
    return result.CreateSharedImage();
}

} // namespace Orvik::Graphics
