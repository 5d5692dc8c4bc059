// The picture of the image joystick: one thumb image, chosen by the widget's pushable state and
// placed over the graphic's rectangle by the positions of an x and a y param.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/Controls/ParamViewer.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/ImageCatalog.h"

namespace Orvik::DataModel::GUIWidgets {

// The thumb's centre travels from hm to W - hm pixels as x goes from 0 to 1, and from H - vm up to
// vm as y goes from 0 to 1 (W x H the size, hm and vm the margins). Only the thumb is drawn and
// hit (through the image's mask when it has one); the rest of the rectangle shows what lies below,
// so the graphic is always transparent. A state without an image draws nothing and is never hit.
// The thumb's size is that of the normal image (index 1). The state and the viewers are not owned
// and must outlive the graphic.
class CImageJoystickGraphics : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    static constexpr int kImageCount = 5; // one per PushableWidget::EStateValue

    CImageJoystickGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state, Controls::IParamViewer& x,
                           Controls::IParamViewer& y);
    ~CImageJoystickGraphics() override;
    CImageJoystickGraphics(const CImageJoystickGraphics&) = delete;
    CImageJoystickGraphics& operator=(const CImageJoystickGraphics&) = delete;

    // The pixels kept free left and right (top and bottom) of the thumb centre's travel. A change
    // raises the margins-changed event and repaints.
    void SetHorizontalMargin(int margin);
    void SetVerticalMargin(int margin);
    int GetHorizontalMargin() const { return m_horizontalMargin; }
    int GetVerticalMargin() const { return m_verticalMargin; }
    Core::IEventProvider& GetMarginsChangedEvent() { return m_marginsChangedEvent; }

    // The thumb image of a state, copied or alpha-blended, with an optional hit mask; an index
    // outside 0 to 4 is ignored. The thumb is placed again.
    void SetImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hitMask);
    void SetAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hitMask);
    // The thumb's centre in its image; -1 stands for half the normal image's width (height).
    void SetThumbCentre(const Core::C2DPoint& centre);

    Core::C2DSize GetThumbSize() const { return m_catalog.GetImageSize(PushableWidget::kStateNormal); }
    // The thumb's top-left corner for the current positions, size and margins.
    Core::C2DPoint ComputeThumbPosition() const;
    // Where the thumb was drawn last.
    Core::C2DPoint GetThumbPosition() const { return m_thumbPosition; }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override;
    bool HitTest(const Core::C2DPoint& point) override;
    bool IsTransparent() override { return true; }

private:
    // Repaints the thumb where it was and where it is now, and keeps the new place.
    void MoveThumb();

    Core::C2DPoint m_thumbPosition;
    Core::C2DPoint m_thumbCentre{-1, -1};
    Graphics::CDynamicImageCatalog m_catalog;
    Core::TIConstValue<PushableWidget::EStateValue>* m_state;
    Controls::IParamViewer* m_x;
    Controls::IParamViewer* m_y;
    int m_horizontalMargin = 0;
    int m_verticalMargin = 0;
    Core::TCommand<CImageJoystickGraphics> m_moveCommand{this, &CImageJoystickGraphics::MoveThumb};
    Core::TCommand<C2DGraphicsBase> m_redrawCommand{this, &C2DGraphicsBase::Invalidate};
    Core::CEventProvider m_marginsChangedEvent;
};

} // namespace Orvik::DataModel::GUIWidgets
