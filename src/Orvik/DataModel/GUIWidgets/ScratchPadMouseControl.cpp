// The scratch pad's mouse control: drag, wheel, resets and the z dialog.
#include "Orvik/DataModel/GUIWidgets/ScratchPadMouseControl.h"

namespace Orvik::DataModel::GUIWidgets {

namespace {

// Turns a left drag into positions of x and y, wheel turns into steps of z, and other clicks into
// resets or the z dialog. A drag is not summed up from event to event: StartSegment stores the
// pointer and both positions, and OnMouseDrag computes each new position from the distance to that
// stored point. The left press begins the gesture and the captures, and the release ends them only
// if that gesture was under way. Each handler does its own work first and then forwards the event.
bool IsShiftDown(const GUI::IMouseEvent& event) { return event.IsModifierKeyDown(GUI::kModifierShift); }

} // namespace

CScratchPadMouseControl::CScratchPadMouseControl(GUI::IMouseTarget* next, GUI::CLightWidget& widget,
                                                 Controls::IParamControl& x, Controls::IParamControl& y,
                                                 Controls::IParamControl& z)
    : GUI::CMouseTarget(next), CScratchPadInputBase(widget, x, y, z) {}

// Needed whenever the scale of the motion changes, since later drag events measure from this point
// and add to these positions.
void CScratchPadMouseControl::StartSegment(const Core::C2DPoint& point) {
    m_startPoint = point;
    m_xStart = m_x->GetPosition();
    m_yStart = m_y->GetPosition();
}

void CScratchPadMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
    // This branch leaves the gesture unpressed, so a drag that follows an Alt press does not move
    // x or y.
    if (event.IsModifierKeyDown(GUI::kModifierAlt)) {
        for (Controls::IParamControl* control : {m_x, m_y, m_z})
            ResetInOwnCapture(*control);
    } else {
        m_gesture.Press(GUI::kLeftButton, GUI::EGestureCapture::kNone);
        StartSegment(event.GetPosition());
        m_lastPoint = event.GetPosition();
        FollowShift(IsShiftDown(event), *m_x, *m_y);
        // Reading the mode back from the controls gives the first drag event something to compare
        // with; an unchanged mode then keeps the segment begun here.
        m_lastFine = m_x->IsFineMode() || m_y->IsFineMode();
        m_x->BeginCapture();
        m_y->BeginCapture();
    }
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CScratchPadMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
    if (m_gesture.IsPressed(GUI::kLeftButton)) {
        FollowShift(IsShiftDown(event), *m_x, *m_y);
        // Read back: a control refuses fine mode where the finer count is not accepted.
        const bool fine = m_x->IsFineMode() || m_y->IsFineMode();
        // Without a new segment the whole distance would be rescaled: at a range of 40 and a ratio
        // of 10, 20 pixels worth 0.5 would shrink to 0.05 when Shift goes down. Starting at the
        // last point, not the current one, still counts this event's motion, at the new scale.
        if (fine != m_lastFine)
            StartSegment(m_lastPoint);
        const Core::C2DPoint pointer = event.GetPosition();
        const float xRange = m_pixelRanges[CScratchPadPixelRanges::kX];
        const float yRange = m_pixelRanges[CScratchPadPixelRanges::kY];
        // A range of 0 would divide by zero. Otherwise, 10 pixels to the right at a range of 40
        // from a start of 0.2 give 0.45.
        if (xRange != 0.0f) {
            const float moved = static_cast<float>(pointer.x) - static_cast<float>(m_startPoint.x);
            m_x->SetPosition(moved / xRange * FineFactor(*m_x, fine) + m_xStart);
        }
        if (yRange != 0.0f) {
            // The operands are swapped compared with x because pointer y grows downward: moving
            // from 100 to 80 gives +20, an increase.
            const float moved = static_cast<float>(m_startPoint.y) - static_cast<float>(pointer.y);
            m_y->SetPosition(moved / yRange * FineFactor(*m_y, fine) + m_yStart);
        }
        m_lastFine = fine;
        m_lastPoint = pointer;
    }
    GUI::CMouseTarget::OnMouseDrag(event);
}

void CScratchPadMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
    if (m_gesture.Release(GUI::kLeftButton)) {
        m_x->EndCapture();
        m_y->EndCapture();
    }
    FollowShift(IsShiftDown(event), *m_x, *m_y);
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

void CScratchPadMouseControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
    for (Controls::IParamControl* control : {m_x, m_y, m_z}) {
        control->BeginCapture();
        control->ResetToDefault();
    }
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CScratchPadMouseControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
    for (Controls::IParamControl* control : {m_x, m_y, m_z})
        control->EndCapture();
    GUI::CMouseTarget::OnRightButtonUp(event);
}

void CScratchPadMouseControl::OnMouseWheel(const GUI::IMouseWheelEvent& event) {
    // This is the one handler that changes z's fine mode; the drag passes just x and y to
    // FollowShift. Two notches at a range of 40 move z by 0.05 when it has no positions.
    WheelStepInOwnCapture(*m_z, m_pixelRanges[CScratchPadPixelRanges::kZ], event);
    GUI::CMouseTarget::OnMouseWheel(event);
}

void CScratchPadMouseControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
    OpenZDialog(event.GetPosition());
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

} // namespace Orvik::DataModel::GUIWidgets
