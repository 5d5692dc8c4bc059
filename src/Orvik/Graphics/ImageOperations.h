// What the image catalogs and the resource manager do with images: draw all or part of one, read a
// pixel, make a 1-bit hit mask of an image's alpha, and combine an image with a separate mask.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Graphics/Color.h"

namespace Orvik::Graphics {

class IBitmap;
class IDrawSurface;
class IImage;
class ISharedBitmap;
class ISharedImage;

// Black outside the bitmap or when its pixels cannot be read.
CColor GetImagePixel(const IBitmap& bitmap, const Core::C2DPoint& point);
// The whole image at (0, 0): blended with the opacity (0 to 255), or copied.
void DrawImageAt(const IImage& image, IDrawSurface& surface, int opacity);
void DrawImageAt(const IImage& image, IDrawSurface& surface);
// The whole image at (0, 0) of the bitmap: blended with the opacity, or copied.
void CopyImageToBitmap(const IImage& image, IBitmap& bitmap, int opacity);
void CopyImageToBitmap(const IImage& image, IBitmap& bitmap);
// The part of `source` that lies on the image, drawn at `destination` as given (a source clipped
// at its left or top does not move it): blended with the opacity, or copied.
void DrawImagePart(const IImage& image, IDrawSurface& surface, const Core::C2DRectangle& source,
                   const Core::C2DPoint& destination, int opacity);
void DrawImagePart(const IImage& image, IDrawSurface& surface, const Core::C2DRectangle& source,
                   const Core::C2DPoint& destination);
// A new 1-bit bitmap of the image's size: white where the image's alpha is above the middle grey,
// black elsewhere. Null when no bitmap can be made.
ISharedBitmap* MakeAlphaMask(const IImage& image);
// A new 32-bit image of the image's size whose alpha is the mask's brightness d and whose colours
// are the image's multiplied by d / 255. Where the mask does not reach, the result is black with
// alpha 0. Null when no bitmap can be made.
ISharedImage* CombineImageWithMask(const IImage& image, const IImage& mask);

} // namespace Orvik::Graphics
