// The mouse and keyboard control of the action buttons.
#include "Orvik/DataModel/GUIWidgets/ActionButtonUserControl.h"

namespace Orvik::DataModel::GUIWidgets {

CActionButtonUserControl::CActionButtonUserControl(GUI::IMouseTarget* nextMouseTarget,
                                                   GUI::IKeyboardTarget* nextKeyboardTarget, GUI::IWidgetBase& widget,
                                                   Core::TConnectablePointer<Objects::IConstAction>& action,
                                                   CPushableWidgetState& state)
    : GUI::CMouseTarget(nextMouseTarget), GUI::CKeyboardTarget(nextKeyboardTarget), m_widget(&widget),
      m_action(&action), m_state(&state) {}

bool CActionButtonUserControl::IsPushed() const { return m_state->GetValue() == PushableWidget::kStatePushed; }

void CActionButtonUserControl::SetPushed(bool pushed, bool execute) {
    const bool wasPushed = IsPushed();
    m_state->SetPushed(pushed); // updates the state when the flag changes
    if (!pushed && execute && wasPushed) {
        if (Objects::IConstAction* action = m_action->Get())
            action->Execute();
    }
}

void CActionButtonUserControl::PressLeft() {
    m_gesture.Press(GUI::kLeftButton, GUI::EGestureCapture::kNone);
    SetPushed(true, false);
}

// A button-up whose press this control did not see (pressed elsewhere, released here) is no click:
// it neither releases a push by Return nor runs the action.
void CActionButtonUserControl::ReleaseLeft() {
    const bool click = m_gesture.Release(GUI::kLeftButton);
    m_pushedWhenLeft = false;
    if (click)
        SetPushed(false, m_widget->IsMouseOver());
}

void CActionButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
    PressLeft();
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CActionButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
    ReleaseLeft();
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

// The double-click message stands for the second press: it is pressed and released here, so the
// button-up message that follows finds the button released and runs nothing more.
void CActionButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
    PressLeft();
    ReleaseLeft();
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CActionButtonUserControl::OnMouseLeave(const GUI::IEvent& event) {
    m_pushedWhenLeft = IsPushed();
    SetPushed(false, false);
    GUI::CMouseTarget::OnMouseLeave(event);
}

void CActionButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
    if (m_pushedWhenLeft && !IsPushed())
        SetPushed(true, false);
    GUI::CMouseTarget::OnMouseEnter(event);
}

bool CActionButtonUserControl::WantsKey(const GUI::IKeyEvent& event) {
    return event.GetKey() == GUI::kKeyReturn || GUI::CKeyboardTarget::WantsKey(event);
}

void CActionButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
    if (event.GetKey() == GUI::kKeyReturn)
        SetPushed(true, false);
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CActionButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
    if (event.GetKey() == GUI::kKeyReturn) {
        // A push by Return that the mouse took away on leaving is not given back on its return.
        m_pushedWhenLeft = false;
        SetPushed(false, true);
    }
    GUI::CKeyboardTarget::OnKeyUp(event);
}

} // namespace Orvik::DataModel::GUIWidgets
