// A device-dependent bitmap that a window double-buffers with: painted through a draw surface, then
// copied to the window with IDrawSurface::DrawOffscreen.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Platform/Win32.h"

namespace Orvik::Graphics {

class IDrawSurface;

class IOffscreen {
public:
    virtual HBITMAP GetHandle() const = 0;
    virtual HBITMAP GetHandle() = 0;
    // {0, 0} when there is no bitmap.
    virtual Core::C2DSize GetSize() const = 0;
    // Null when there is no bitmap; else a new surface owned by the caller, compatible with
    // `reference` (the screen when null).
    virtual IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) const = 0;
    virtual IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) = 0;
    virtual ~IOffscreen() = default;
};

} // namespace Orvik::Graphics
