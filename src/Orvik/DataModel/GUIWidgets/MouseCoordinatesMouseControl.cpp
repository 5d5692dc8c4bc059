// The mouse control that writes the pointer's place into two params.
#include "Orvik/DataModel/GUIWidgets/MouseCoordinatesMouseControl.h"

namespace Orvik::DataModel::GUIWidgets {

CMouseCoordinatesMouseControl::CMouseCoordinatesMouseControl(GUI::IMouseTarget* nextTarget,
                                                             const Graphics::IConst2DSize& sizeSource,
                                                             Controls::IParamControl& xControl,
                                                             Controls::IParamControl& yControl)
    : GUI::CMouseTarget(nextTarget), m_sizeSource(&sizeSource), m_xControl(&xControl), m_yControl(&yControl) {}

void CMouseCoordinatesMouseControl::OnMouseMove(const GUI::IMouseEvent& event) {
    const Core::C2DRectangle area({}, GetAreaSize());
    const Core::C2DPoint pointer = event.GetPosition();
    if (area.Contains(pointer)) {
        // The last column and the top row are the ends of the range, so the divisor is the
        // distance from the first pixel to the last, not the pixel count.
        if (area.width > 1)
            m_xControl->SetPosition(static_cast<float>(pointer.x) / static_cast<float>(area.width - 1));
        if (area.height > 1)
            m_yControl->SetPosition(static_cast<float>(area.height - pointer.y - 1) /
                                    static_cast<float>(area.height - 1));
    }
    GUI::CMouseTarget::OnMouseMove(event);
}

} // namespace Orvik::DataModel::GUIWidgets
