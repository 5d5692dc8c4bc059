// The clip region over a GDI region handle, and the emptiness test of a region handle.
#pragma once

#include "Orvik/Graphics/ISimple2DRegion.h"
#include "Platform/Win32.h"

namespace Orvik::Graphics {

// True when GetRgnBox fails or the box has no width or no height.
bool IsRegionEmpty(HRGN region);

class CSimple2DRegion : public ISimple2DRegion {
public:
    // A rectangular region of its own.
    explicit CSimple2DRegion(const Core::C2DRectangle& rectangle);
    // Over an existing region, deleted with this object when `owned`.
    CSimple2DRegion(HRGN region, bool owned);
    CSimple2DRegion(const CSimple2DRegion&) = delete;
    CSimple2DRegion& operator=(const CSimple2DRegion&) = delete;
    ~CSimple2DRegion() override;

    Core::C2DRectangle GetBoundingBox() const override;
    bool IsEmpty() const override;
    ISimple2DRegion* CreateCopy() const override;
    void Intersect(const Core::C2DRectangle& rectangle) override;
    void Offset(const Core::C2DPoint& delta) override;
    Core::C2DRectangle GetIntersectionBox(const Core::C2DRectangle& rectangle) const override;

    HRGN GetHandle() const { return m_region; }

private:
    HRGN m_region;
    bool m_owned;
};

} // namespace Orvik::Graphics
