// The scoped form of a draw surface's SaveState/RestoreState brackets: every painting routine that
// changes origin, clip, font, colours or pen for a while takes one, so no way out of it forgets
// the restore.
#pragma once

#include "Orvik/Graphics/IDrawSurface.h"

namespace Orvik::Graphics {

// Saves the surface's state when made and restores it when destroyed, however the scope is left
// (early returns included). Guards nest as the brackets do: the inner one restores first. The
// surface must outlive the guard.
class CDrawSurfaceStateGuard {
public:
    explicit CDrawSurfaceStateGuard(IDrawSurface& surface) : m_surface(surface) { m_surface.SaveState(); }
    CDrawSurfaceStateGuard(const CDrawSurfaceStateGuard&) = delete;
    CDrawSurfaceStateGuard& operator=(const CDrawSurfaceStateGuard&) = delete;
    ~CDrawSurfaceStateGuard() { m_surface.RestoreState(); }

private:
    IDrawSurface& m_surface;
};

} // namespace Orvik::Graphics
