// The contract of everything that paints itself: a size with a size-changed event, drawing on a
// draw surface within an update region, hit testing, transparency and redraw requests. Widgets
// own one graphic each; action descriptions keep one as their picture.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Core/ArgEventProvider.h"
#include "Orvik/Core/EventProvider.h"

namespace Orvik::Graphics {

class IDrawSurface;
class ISimple2DRegion;

class IConst2DSize {
public:
    virtual Core::C2DSize GetSize() const = 0;
    // Fires after the size changed.
    virtual Core::IEventProvider& GetSizeChangedEvent() = 0;
    virtual ~IConst2DSize() = default;
};

class I2DSize : public virtual IConst2DSize {
public:
    virtual void SetSize(const Core::C2DSize& size) = 0;
};

class I2DDrawer {
public:
    // A null update region is the whole area.
    virtual void Draw(IDrawSurface& surface, const ISimple2DRegion* updateRegion) = 0;
    // The point is in the graphic's own coordinates.
    virtual bool HitTest(const Core::C2DPoint& point) = 0;
    virtual ~I2DDrawer() = default;
};

class I2DGraphics : public virtual I2DDrawer, public virtual I2DSize {
public:
    // Listeners receive the rectangle to repaint, in the graphic's own coordinates.
    virtual Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEvent() = 0;
    // Whether what lies beneath must be painted first.
    virtual bool IsTransparent() = 0;
};

} // namespace Orvik::Graphics
