// The clip region over a GDI region handle.
#include "Orvik/Graphics/Simple2DRegion.h"

#include "Orvik/Graphics/GdiRectangle.h"

namespace Orvik::Graphics {

namespace {

// A failed GetRgnBox, as for a null handle, gives a default rectangle instead of an error.
Core::C2DRectangle GetRegionBox(HRGN region) {
    RECT box{};
    if (GetRgnBox(region, &box) == ERROR)
        return {};
    return FromGdiRect(box);
}

HRGN CreateRectangleRegion(const Core::C2DRectangle& rectangle) {
    const RECT rect = ToGdiRect(rectangle);
    return CreateRectRgnIndirect(&rect);
}

} // namespace

bool IsRegionEmpty(HRGN region) {
    const Core::C2DRectangle box = GetRegionBox(region);
    return box.width == 0 || box.height == 0;
}

// The region is made here, so it is owned and the destructor deletes it.
CSimple2DRegion::CSimple2DRegion(const Core::C2DRectangle& rectangle)
    : m_region(CreateRectangleRegion(rectangle)), m_owned(true) {}

CSimple2DRegion::CSimple2DRegion(HRGN region, bool owned) : m_region(region), m_owned(owned) {}

CSimple2DRegion::~CSimple2DRegion() {
    if (m_owned && m_region != nullptr)
        DeleteObject(m_region);
}

Core::C2DRectangle CSimple2DRegion::GetBoundingBox() const { return GetRegionBox(m_region); }

bool CSimple2DRegion::IsEmpty() const { return IsRegionEmpty(m_region); }

// The caller owns the returned object, and the copy owns its region even when this object only
// borrows its own.
ISimple2DRegion* CSimple2DRegion::CreateCopy() const {
    // CombineRgn needs an existing region as its destination, so an empty one is made first.
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    CombineRgn(copy, m_region, nullptr, RGN_COPY);
    return new CSimple2DRegion(copy, true);
}

// The region is changed in place under the same handle, so whoever else holds a borrowed handle
// sees the smaller region too.
void CSimple2DRegion::Intersect(const Core::C2DRectangle& rectangle) {
    HRGN clip = CreateRectangleRegion(rectangle);
    CombineRgn(m_region, m_region, clip, RGN_AND);
    DeleteObject(clip);
}

void CSimple2DRegion::Offset(const Core::C2DPoint& delta) { OffsetRgn(m_region, delta.x, delta.y); }

Core::C2DRectangle CSimple2DRegion::GetIntersectionBox(const Core::C2DRectangle& rectangle) const {
    // The temporary region takes the result, leaving m_region unchanged. The box fits the actual
    // overlap: if the region covers x 0 to 10 and 20 to 30, a rectangle from 5 to 15 gives 5 to
    // 10.
    HRGN both = CreateRectangleRegion(rectangle);
    CombineRgn(both, both, m_region, RGN_AND);
    const Core::C2DRectangle box = GetRegionBox(both);
    DeleteObject(both);
    return box;
}

} // namespace Orvik::Graphics
