// The image slider's mouse control.
#include "Orvik/DataModel/GUIWidgets/ParamSliderMouseTarget.h"

namespace Orvik::DataModel::GUIWidgets {

// Puts a jump to the pointer in front of the knob control's left press, then hands the same event
// on to start the drag.
CParamSliderMouseTarget::CParamSliderMouseTarget(GUI::IMouseTarget* next, GUI::CLightWidget& widget,
                                                 CPushableWidgetState& state, Controls::IParamControl& control,
                                                 CSkinParamLinearSliderGraphics& graphics)
    : CParamKnobMouseControl(next, widget, state, control), m_graphics(&graphics) {}

void CParamSliderMouseTarget::OnLeftButtonDown(const GUI::IMouseEvent& event) {
    const Core::C2DPoint pointer = event.GetPosition();
    // Alt + click is the base class's reset, so it must not move the thumb first.
    if (!m_graphics->HitsThumb(pointer) && !event.IsModifierKeyDown(GUI::kModifierAlt)) {
        // The capture the drag begins next is the same one.
        GetControl().BeginCapture();
        // Inside the capture, so the jump belongs to the gesture.
        GetControl().SetPosition(m_graphics->GetGeometry().GetPositionAt(pointer));
    }
    // Comes after the jump, so the drag starts from the new position.
    CParamKnobMouseControl::OnLeftButtonDown(event);
}

} // namespace Orvik::DataModel::GUIWidgets
