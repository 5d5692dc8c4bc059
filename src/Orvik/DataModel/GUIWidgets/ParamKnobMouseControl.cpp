// The knob's mouse control: drag, wheel, resets and the fine-edit dialog.
#include "Orvik/DataModel/GUIWidgets/ParamKnobMouseControl.h"

#include "Orvik/DataModel/GUIWidgets/ParamFineEditDialog.h"
#include "Orvik/DataModel/GUIWidgets/ScratchPadInput.h"

namespace Orvik::DataModel::GUIWidgets {

namespace {

// Turns mouse events into captured changes of one param control, then passes each event on. A left
// press goes through BeginDrag, which records the pointer and position as a segment; OnMouseDrag
// computes the position from that segment's start, and the release closes the capture. The gesture
// object tells a real drag from a press that only reset the param. Wheel, right button and double
// click keep no drag state of their own.
bool IsShiftDown(const GUI::IMouseEvent& event) { return event.IsModifierKeyDown(GUI::kModifierShift); }

} // namespace

CParamKnobMouseControl::CParamKnobMouseControl(GUI::IMouseTarget* next, GUI::CLightWidget& widget,
                                               CPushableWidgetState& state, Controls::IParamControl& control)
    : GUI::CMouseTarget(next), m_widget(&widget), m_control(&control), m_state(&state) {}

void CParamKnobMouseControl::StartSegment(const Core::C2DPoint& point) {
    m_startPoint = point;
    m_startPosition = m_control->GetPosition();
}

// Fine mode must already be set by the caller: it is stored as the last known mode, and a stale
// one would make the first drag event start a new segment.
void CParamKnobMouseControl::BeginDrag(const GUI::IMouseEvent& event) {
    m_gesture.Press(GUI::kLeftButton, GUI::EGestureCapture::kNone);
    StartSegment(event.GetPosition());
    m_lastPoint = event.GetPosition();
    m_lastFine = m_control->IsFineMode();
    m_control->BeginCapture();
    m_state->SetPushed(true);
}

void CParamKnobMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
    m_control->SetFineMode(IsShiftDown(event));
    if (event.IsModifierKeyDown(GUI::kModifierAlt))
        ResetInOwnCapture(*m_control);
    else
        BeginDrag(event);
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

// Motion is measured from the segment's start, not from the previous event, so rounding errors do
// not add up.
void CParamKnobMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
    if (IsDragging()) {
        m_control->SetFineMode(IsShiftDown(event));
        // Read back: a control refuses fine mode where the finer count is not accepted.
        const bool fine = m_control->IsFineMode();
        // The new segment starts at the last handled point, so motion up to there keeps the old
        // factor and only the rest gets the new one.
        if (fine != m_lastFine)
            StartSegment(m_lastPoint);
        const Core::C2DPoint pointer = event.GetPosition();
        if (m_pixelRange != 0.0f) {
            // In floats: points at the ends of the int range must not overflow.
            const auto along = [this](const Core::C2DPoint& point) {
                return m_horizontal ? static_cast<float>(point.x) : -static_cast<float>(point.y);
            };
            const float moved = along(pointer) - along(m_startPoint);
            // With a range of 60, a start at 0.5 and a pointer going from y 100 to y 85, moved is
            // 15 and the position 0.5 + 15/60 = 0.75.
            m_control->SetPosition(m_startPosition + moved * FineFactor(*m_control, fine) / m_pixelRange);
        }
        m_lastFine = fine;
        m_lastPoint = pointer;
    }
    GUI::CMouseTarget::OnMouseDrag(event);
}

// The release point does not move the param; the last drag event has set the final position.
void CParamKnobMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
    m_control->SetFineMode(IsShiftDown(event));
    m_gesture.Release(GUI::kLeftButton);
    m_control->EndCapture();
    m_state->SetPushed(false);
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CParamKnobMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
    // Opened before the reset so that the change lies inside the capture.
    m_control->BeginCapture();
    m_control->ResetToDefault();
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CParamKnobMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
    m_control->EndCapture();
    GUI::CMouseTarget::OnRightButtonUp(event);
}

void CParamKnobMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event) {
    // The drag's pixel range also sets the size of a notch.
    WheelStepInOwnCapture(*m_control, m_pixelRange, event);
    GUI::CMouseTarget::OnMouseWheel(event);
}

void CParamKnobMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
    m_dialog.Open<CGUISysParamFineEditDialog>(*m_control, *m_widget, event.GetPosition());
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

} // namespace Orvik::DataModel::GUIWidgets
