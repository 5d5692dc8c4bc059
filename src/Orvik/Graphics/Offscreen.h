// The offscreen over a shared bitmap handle, the device-dependent offscreen of a given size that a
// window double-buffers in, and the draw surface that paints into an offscreen for one paint.
#pragma once

#include "Orvik/Graphics/DrawSurface.h"
#include "Orvik/Graphics/IOffscreen.h"
#include "Orvik/Graphics/SharedGdiHandle.h"

namespace Orvik::Graphics {

class COffscreen : public virtual IOffscreen {
public:
    // No bitmap.
    COffscreen();
    COffscreen(const COffscreen&) = delete;
    COffscreen& operator=(const COffscreen&) = delete;
    ~COffscreen() override;

    HBITMAP GetHandle() const override;
    HBITMAP GetHandle() override;
    Core::C2DSize GetSize() const override;
    // The surface selects the bitmap until it is deleted; a second surface made before that gets
    // no device context, so it is refused (null) as well.
    IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) const override;
    IDrawSurface* CreateDrawSurface(const IDrawSurface* reference) override;

    // Lets the current record go and takes a new one (count 1) owning the bitmap, which may be null.
    void Attach(HBITMAP bitmap);

private:
    CSharedDataRecord* m_record;
};

class CDDBOffscreen : public COffscreen, public virtual IOffscreen {
public:
    // A bitmap compatible with the reference surface's device context (the screen's when null); a
    // zero dimension, or a bitmap that cannot be made, leaves it without one.
    CDDBOffscreen(const Core::C2DSize& size, const IDrawSurface* reference);
};

// Paints into an offscreen's bitmap through a memory device context of its own. The bitmap stays
// with the offscreen: the surface selects back what it replaced before its device context goes.
class COffscreenSurface : public CDrawSurface {
public:
    // Without a device context (GetHandle null) when none can be made compatible with `referenceDc`
    // or when the bitmap is selected into another one already.
    COffscreenSurface(HBITMAP bitmap, HDC referenceDc);

    // Null: text on an offscreen always takes the GDI path.
    const IBitmap* GetBitmap() const override { return nullptr; }
    IBitmap* GetBitmap() override { return nullptr; }
};

} // namespace Orvik::Graphics
