// The picture of the image buttons and switches: one of five images, chosen by the widget's pushable
// state (0 disabled, 1 normal, 2 focus, 3 hover, 4 pushed) and changed when the state changes.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/ImageDrawers.h"

namespace Orvik::DataModel::GUIWidgets {

// Drawing, hit test and transparency are those of the image of the current state (an empty entry
// draws nothing and catches no mouse). The builders fill the five entries, call FitToImages and then
// Invalidate; the image setters alone do not repaint.
class CPushableImageWidgetGraphics : public Graphics::C2DGraphicsBase, public virtual Graphics::I2DGraphics {
public:
    static constexpr int kImageCount = 5; // one per PushableWidget::EStateValue

    // Shows the state's current value from the start. The state outlives the graphics.
    explicit CPushableImageWidgetGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state);
    ~CPushableImageWidgetGraphics() override;
    CPushableImageWidgetGraphics(const CPushableImageWidgetGraphics&) = delete;
    CPushableImageWidgetGraphics& operator=(const CPushableImageWidgetGraphics&) = delete;

    // The image of a state, copied or alpha-blended, with an optional hit mask; an index outside 0 to
    // 4 is ignored.
    void SetImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hitMask);
    void SetAlphaImage(int index, const Graphics::ISharedImage& image, const Graphics::ISharedBitmap* hitMask);
    // The largest width and the largest height over the five images become the size.
    void FitToImages();
    // The image shown now: the state value.
    int GetCurrentImage() const { return m_drawer.GetCurrentImage(); }

    void Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) override;
    bool HitTest(const Core::C2DPoint& point) override { return m_drawer.HitTest(point); }
    bool IsTransparent() override { return m_drawer.IsTransparent(); }

private:
    // The state changed: show its image, repainting only when the image changes.
    void UpdateImage();
    // Every repaint the drawer asks for is this graphic's.
    void RelayRedraw(const Core::C2DRectangle& rectangle) { InvalidateRectangle(rectangle); }

    Core::TIConstValue<PushableWidget::EStateValue>* m_state; // not owned
    Graphics::CMultiImageDrawer m_drawer;
    Core::TCommand<CPushableImageWidgetGraphics> m_stateCommand{this, &CPushableImageWidgetGraphics::UpdateImage};
    Core::TArgCommand<CPushableImageWidgetGraphics, const Core::C2DRectangle&> m_redrawRelay{
        this, &CPushableImageWidgetGraphics::RelayRedraw};
};

} // namespace Orvik::DataModel::GUIWidgets
