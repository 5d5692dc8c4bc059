// A GDI bitmap, almost always a DIB section whose pixels are addressed directly: its handle, size,
// depth and pixels, draw surfaces on it, shared copies and per-pixel access.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Graphics/Color.h"
#include "Platform/Win32.h"

namespace Orvik::Graphics {

class IDrawSurface;
class ISharedImage;

// Reads and writes single pixels; y counts from the top row and no bounds are checked.
class IRGBPixelAccess {
public:
    virtual CColor GetPixel(const Core::C2DPoint& point) = 0;
    virtual void SetPixel(const Core::C2DPoint& point, const CColor& color) = 0;
    virtual ~IRGBPixelAccess() = default;
};

// Objects returned by the Create operations belong to the caller; the const forms do the same as
// the others.
class IBitmap {
public:
    virtual HBITMAP GetHandle() const = 0;
    virtual Core::C2DSize GetSize() const = 0;
    virtual int GetBitsPerPixel() const = 0;
    virtual const void* GetBits() const = 0;
    virtual void* GetBits() = 0;
    // A surface drawing into the bitmap, compatible with `reference` (the screen when null).
    virtual IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) const = 0;
    virtual IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) = 0;
    virtual void Clear() = 0;
    virtual ISharedImage* CreateSharedImage() = 0;
    virtual IRGBPixelAccess* CreatePixelAccess() const = 0;
    virtual IRGBPixelAccess* CreatePixelAccess() = 0;
    virtual ~IBitmap() = default;
};

class ISharedBitmap : public virtual IBitmap {
public:
    // A new bitmap on the same record, owned by the caller.
    virtual ISharedBitmap* CreateSharedCopy() const = 0;
    virtual ISharedBitmap* CreateSharedCopy() = 0;
    virtual int GetReferenceCount() const = 0;
};

} // namespace Orvik::Graphics
