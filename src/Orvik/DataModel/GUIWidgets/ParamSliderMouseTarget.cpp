// The image slider's mouse control.
#include "Orvik/DataModel/GUIWidgets/ParamSliderMouseTarget.h"

namespace Orvik::DataModel::GUIWidgets {

CParamSliderMouseTarget::CParamSliderMouseTarget(GUI::IMouseTarget* next, GUI::CLightWidget& widget,
                                                 CPushableWidgetState& state, Controls::IParamControl& control,
                                                 CSkinParamLinearSliderGraphics& graphics)
    : CParamKnobMouseControl(next, widget, state, control), m_graphics(&graphics) {}

void CParamSliderMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event) {
    const SLinearMeterGeometry geometry = m_graphics->GetGeometry();
    const Core::C2DPoint pointer = event.GetPosition();
    const bool onThumb =
        m_graphics->GetThumbLayer().HitTest(Core::SaturatingSubtract(pointer, geometry.GetThumbPosition()));
    if (!onThumb && !event.IsModifierKeyDown(GUI::kModifierAlt)) {
        // The capture the drag begins next is the same one.
        GetControl().BeginCapture();
        GetControl().SetPosition(geometry.GetPositionAt(pointer));
    }
    CParamKnobMouseControl::OnLeftButtonDown(event);
}

} // namespace Orvik::DataModel::GUIWidgets
