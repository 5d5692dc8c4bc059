// The picture of the image joystick.
#include "Orvik/DataModel/GUIWidgets/ImageJoystickGraphics.h"

#include "Orvik/Core/FloatToInt.h"

#include <cstdint>

namespace Orvik::DataModel::GUIWidgets {

namespace {

// The thumb's top-left along one axis: the position's share of the travel, rounded, after the
// margin, less the thumb's centre. In 64 bits: large sizes, margins or centres pass the int range.
int ThumbStart(double position, int size, int margin, int centre) {
    // Size 100 and margin 10 give a travel of 80. At position 0.5 the offset is 40.5, cut to 40,
    // and with a centre of 8 the thumb starts at 40 + 10 - 8 = 42.
    const std::int64_t travel = std::int64_t{size} - 2 * std::int64_t{margin};
    const double offset = position * static_cast<double>(travel) + 0.5;
    const std::int64_t start = std::int64_t{Core::TruncateToInt(offset)} + margin - centre;
    return Core::ClampToInt(start);
}

} // namespace

CImageJoystickGraphics::CImageJoystickGraphics(Core::TIConstValue<PushableWidget::EStateValue>& state,
                                               Controls::IParamViewer& x, Controls::IParamViewer& y)
    : m_state(&state), m_x(&x), m_y(&y) {
    m_catalog.SetCount(kImageCount);
    m_x->GetPositionChangedEvent().AddListener(m_moveCommand);
    m_y->GetPositionChangedEvent().AddListener(m_moveCommand);
    GetSizeChangedEvent().AddListener(m_moveCommand);
    // A state change only needs a repaint: the thumb's size comes from the normal image in every
    // state, so its place stays the same.
    m_state->GetValueChangedEvent().AddListener(m_redrawCommand);
    m_thumbPosition = ComputeThumbPosition();
}

CImageJoystickGraphics::~CImageJoystickGraphics() {
    // The state and the viewers outlive the graphic, and the commands are its members, so a
    // listener left behind would be called after its destruction.
    m_state->GetValueChangedEvent().RemoveListener(&m_redrawCommand);
    m_y->GetPositionChangedEvent().RemoveListener(&m_moveCommand);
    m_x->GetPositionChangedEvent().RemoveListener(&m_moveCommand);
}

void CImageJoystickGraphics::SetHorizontalMargin(int margin) {
    if (margin == m_horizontalMargin)
        return;
    m_horizontalMargin = margin;
    // Listeners already read the new margin here, while GetThumbPosition still gives the old
    // place.
    m_marginsChangedEvent.Notify();
    m_thumbPosition = ComputeThumbPosition();
    // Repaints the whole graphic, which covers the thumb's old and new places without MoveThumb.
    Invalidate();
}

void CImageJoystickGraphics::SetVerticalMargin(int margin) {
    if (margin == m_verticalMargin)
        return;
    m_verticalMargin = margin;
    m_marginsChangedEvent.Notify();
    m_thumbPosition = ComputeThumbPosition();
    Invalidate();
}

void CImageJoystickGraphics::SetImage(int index, const Graphics::ISharedImage& image,
                                      const Graphics::ISharedBitmap* hitMask) {
    m_catalog.SetImage(index, image, hitMask);
    // A new normal image can change the thumb's size, and with it a centre left at -1, so the
    // place is computed again.
    MoveThumb();
}

void CImageJoystickGraphics::SetAlphaImage(int index, const Graphics::ISharedImage& image,
                                           const Graphics::ISharedBitmap* hitMask) {
    m_catalog.SetAlphaImage(index, image, hitMask);
    MoveThumb();
}

void CImageJoystickGraphics::SetThumbCentre(const Core::C2DPoint& centre) {
    m_thumbCentre = centre;
    MoveThumb();
}

Core::C2DPoint CImageJoystickGraphics::ComputeThumbPosition() const {
    const Core::C2DSize size = GetSize();
    const Core::C2DSize thumb = GetThumbSize();
    // Each axis falls back on its own; a thumb 31 pixels wide gets the centre 15.
    const int cx = m_thumbCentre.x == -1 ? thumb.width / 2 : m_thumbCentre.x;
    const int cy = m_thumbCentre.y == -1 ? thumb.height / 2 : m_thumbCentre.y;
    // Pixel rows grow downwards while y grows upwards, hence 1.0 - y: at y = 1 the thumb's centre
    // lies at the vertical margin, near the top.
    return {ThumbStart(m_x->GetPosition(), size.width, m_horizontalMargin, cx),
            ThumbStart(1.0 - m_y->GetPosition(), size.height, m_verticalMargin, cy)};
}

void CImageJoystickGraphics::MoveThumb() {
    const Core::C2DPoint next = ComputeThumbPosition();
    const Core::C2DSize thumb = GetThumbSize();
    // The old place must be invalidated before m_thumbPosition is overwritten below.
    InvalidateRectangle({m_thumbPosition, thumb});
    InvalidateRectangle({next, thumb});
    m_thumbPosition = next;
}

void CImageJoystickGraphics::Draw(Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion* updateRegion) {
    Core::C2DRectangle area{m_thumbPosition, GetThumbSize()};
    if (updateRegion != nullptr)
        area = Core::C2DRectangle::Intersection(area, GetUpdateRectangle(updateRegion));
    if (area.width <= 0 || area.height <= 0)
        return;
    // From graphic to image coordinates: with the thumb at (42, 2) and an area starting at (50,
    // 2), the source starts at (8, 0) and is drawn at (50, 2).
    Core::C2DRectangle source = area;
    source.SaturatingOffset({-m_thumbPosition.x, -m_thumbPosition.y});
    m_catalog.DrawPart(m_state->GetValue(), surface, source, {area.x, area.y});
}

bool CImageJoystickGraphics::HitTest(const Core::C2DPoint& point) {
    // Tests the stored place that Draw uses, with the same state's image, so hits match the
    // picture.
    return m_catalog.HitTest(m_state->GetValue(), point, m_thumbPosition);
}

} // namespace Orvik::DataModel::GUIWidgets
