// The toggle switches' mouse and keyboard control: press to position 1, let go to 0.
#include "Orvik/DataModel/GUIWidgets/ToggleSwitchUserControl.h"

#include "Orvik/DataModel/GUIWidgets/ButtonUserControl.h"

namespace Orvik::DataModel::GUIWidgets {

CToggleSwitchUserControl::CToggleSwitchUserControl(GUI::IMouseTarget* nextMouseTarget,
                                                   GUI::IKeyboardTarget* nextKeyboardTarget, GUI::IWidgetBase& widget,
                                                   Controls::IParamControl& control, CPushableWidgetState& state)
    : GUI::CMouseTarget(nextMouseTarget), GUI::CKeyboardTarget(nextKeyboardTarget), m_widget(&widget),
      m_control(&control), m_state(&state) {}

// Does nothing while already pressed, so a repeated key-down, or a click while a key is held,
// opens no second capture that the single LetGo would leave unmatched.
void CToggleSwitchUserControl::Press() {
    if (m_pressed)
        return;
    m_pressed = true;
    // The capture opens before the position changes, so that the move to 1 belongs to the gesture.
    m_control->BeginCapture();
    m_control->SetPosition(1.0f);
    m_state->SetPushed(true);
}

void CToggleSwitchUserControl::LetGo() {
    if (!m_pressed)
        return;
    m_pressed = false;
    // The return to 0 still falls inside the capture, which ends only afterwards.
    m_control->SetPosition(0.0f);
    m_control->EndCapture();
    m_state->SetPushed(false);
}

void CToggleSwitchUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
    Press();
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CToggleSwitchUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
    LetGo();
    m_pressedAtLeave = false;
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

// The double-click message stands for the second press: it is pressed and let go here, so the
// button-up message that follows finds the switch let go and does nothing more.
void CToggleSwitchUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
    // These are the switch's own handlers, so the next target receives a button-down and a
    // button-up before the double click itself.
    OnLeftButtonDown(event);
    OnLeftButtonUp(event);
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CToggleSwitchUserControl::OnMouseLeave(const GUI::IEvent& event) {
    // Must be read before LetGo, which clears the pressed flag.
    m_pressedAtLeave = m_pressed;
    LetGo();
    GUI::CMouseTarget::OnMouseLeave(event);
}

void CToggleSwitchUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
    // The flag is not cleared here: the next leave overwrites it and a left button-up resets it.
    if (m_pressedAtLeave)
        Press();
    GUI::CMouseTarget::OnMouseEnter(event);
}

void CToggleSwitchUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
    if (IsButtonPressKey(event.GetKey()))
        Press();
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CToggleSwitchUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
    if (IsButtonPressKey(event.GetKey()))
        LetGo();
    GUI::CKeyboardTarget::OnKeyUp(event);
}

bool CToggleSwitchUserControl::WantsKey(const GUI::IKeyEvent& event) {
    // A press key is claimed without asking the next target.
    return IsButtonPressKey(event.GetKey()) || GUI::CKeyboardTarget::WantsKey(event);
}

} // namespace Orvik::DataModel::GUIWidgets
