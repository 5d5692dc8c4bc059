// The clip region that paint code passes to drawers together with the draw surface.
#pragma once

#include "Orvik/Core/2DGeometry.h"

namespace Orvik::Graphics {

class ISimple2DRegion {
public:
    // {0, 0, 0, 0} when the region cannot be read.
    virtual Core::C2DRectangle GetBoundingBox() const = 0;
    virtual bool IsEmpty() const = 0;
    // A new region owned by the caller, independent of this one.
    virtual ISimple2DRegion* CreateCopy() const = 0;
    virtual void Intersect(const Core::C2DRectangle& rectangle) = 0;
    virtual void Offset(const Core::C2DPoint& delta) = 0;
    // The bounding box of the rectangle and the region together; the region is unchanged.
    virtual Core::C2DRectangle GetIntersectionBox(const Core::C2DRectangle& rectangle) const = 0;
    virtual ~ISimple2DRegion() = default;
};

} // namespace Orvik::Graphics
