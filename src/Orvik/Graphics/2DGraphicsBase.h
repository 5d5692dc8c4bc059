// The base every concrete graphic derives from: the stored size with its size-changed event, and
// the redraw event through which the graphic asks its owner to repaint part of it.
#pragma once

#include "Orvik/Graphics/2DGraphics.h"

namespace Orvik::Graphics {

// Drawing, hit testing and transparency stay with the derived graphic. Listeners of both events
// are never owned; those still registered when the graphic goes are dropped without a call.
class C2DGraphicsBase : public virtual I2DGraphics {
public:
    C2DGraphicsBase() = default;
    C2DGraphicsBase(const C2DGraphicsBase&) = delete;
    C2DGraphicsBase& operator=(const C2DGraphicsBase&) = delete;

    Core::C2DSize GetSize() const override { return m_size; }
    Core::IEventProvider& GetSizeChangedEvent() override { return m_sizeChangedEvent; }
    // Nothing when both dimensions equal the stored ones; otherwise stores the size with negative
    // dimensions as 0 and notifies. The size is compared as given, so a negative dimension over a
    // stored 0 notifies although the stored size stays the same.
    void SetSize(const Core::C2DSize& size) override;
    Core::TIArgEventProvider<const Core::C2DRectangle&>& GetRedrawEvent() override { return m_redrawEvent; }

    // Asks for a repaint of {0, 0} and the size that GetSize answers (a derived class's own answer
    // included); every setter of a visual property calls it after a change.
    void Invalidate();

protected:
    // Asks for a repaint of part of the graphic (a graphic that passes on the requests of a graphic
    // it draws with).
    void InvalidateRectangle(const Core::C2DRectangle& rectangle) { m_redrawEvent.Notify(rectangle); }
    // The area a Draw must cover: the bounding box of the update region, or the whole graphic
    // without one.
    Core::C2DRectangle GetUpdateRectangle(const ISimple2DRegion* updateRegion) const;

    // The setters of visual properties: stores the value and invalidates when it differs.
    template <class T> void SetVisualProperty(T& field, const T& value) {
        if (field == value)
            return;
        field = value;
        Invalidate();
    }

private:
    Core::C2DSize m_size;
    Core::CEventProvider m_sizeChangedEvent;
    // Declared last, so it is destroyed before the size-changed event.
    Core::TArgEventProvider<const Core::C2DRectangle&> m_redrawEvent;
};

} // namespace Orvik::Graphics
