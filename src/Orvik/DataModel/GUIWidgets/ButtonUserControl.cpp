// The param buttons' mouse and keyboard control: push, release with a step, resets.
#include "Orvik/DataModel/GUIWidgets/ButtonUserControl.h"

#include "Orvik/DataModel/GUIWidgets/ScratchPadInput.h"

#include <cmath>

namespace Orvik::DataModel::GUIWidgets {

bool IsButtonPressKey(int key) { return key == GUI::kKeyReturn || (key >= GUI::kKeyUp && key <= GUI::kKeyPageDown); }

namespace {

// The one character the button takes: the reset key, in lower case only.
constexpr char kResetCharacter = 'd';

bool IsResetCharacter(const GUI::IKeyEvent& event) {
    return event.GetKey() == GUI::kKeyCharacter && event.GetCharacter() == kResetCharacter;
}

} // namespace

CButtonUserControl::CButtonUserControl(GUI::IMouseTarget* nextMouseTarget, GUI::IKeyboardTarget* nextKeyboardTarget,
                                       GUI::IWidgetBase& widget, Controls::IParamControl& control,
                                       CPushableWidgetState& state)
    : GUI::CMouseTarget(nextMouseTarget), GUI::CKeyboardTarget(nextKeyboardTarget), m_widget(&widget),
      m_control(&control), m_state(&state) {}

bool CButtonUserControl::IsPushed() const { return m_state->GetValue() == PushableWidget::kStatePushed; }

void CButtonUserControl::Push() {
    if (IsPushed())
        return;
    m_control->BeginCapture();
    m_state->SetPushed(true);
}

// Decided on the flag rather than on the state shown, so that a push made while the widget was
// disabled still ends its capture; only a button shown pushed steps.
void CButtonUserControl::Release(bool step) {
    if (!m_state->IsPushed())
        return;
    if (step && IsPushed())
        Step();
    m_control->EndCapture();
    m_state->SetPushed(false);
}

// In double precision: a positions count near the int range times a position near 1 neither
// overflows nor loses the step.
void CButtonUserControl::Step() {
    const double positions = std::trunc(static_cast<double>(m_control->GetVisiblePositions()));
    if (!(positions > 1.0))
        return;
    const double steps = positions - 1.0;
    const double current = std::trunc(static_cast<double>(m_control->GetPosition()) * steps + 0.5);
    if (current < steps)
        m_control->SetPosition(static_cast<float>((current + 1.0) / steps));
    else if (m_loop)
        m_control->SetPosition(0.0f);
}

void CButtonUserControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
    m_control->SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
    if (event.IsModifierKeyDown(GUI::kModifierAlt))
        ResetInOwnCapture(*m_control);
    else
        Push();
    GUI::CMouseTarget::OnLeftButtonDown(event);
}

void CButtonUserControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
    m_control->SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
    Release(m_widget->IsMouseOver());
    m_pushedAtLeave = false;
    GUI::CMouseTarget::OnLeftButtonUp(event);
}

// The double-click message stands for the second press: it is pressed and released here, so the
// button-up message that follows finds the button released and does nothing more.
void CButtonUserControl::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
    OnLeftButtonDown(event);
    OnLeftButtonUp(event);
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

void CButtonUserControl::OnRightButtonDown(const GUI::IMouseEvent& event) {
    m_control->BeginCapture();
    m_control->ResetToDefault();
    GUI::CMouseTarget::OnRightButtonDown(event);
}

void CButtonUserControl::OnRightButtonUp(const GUI::IMouseEvent& event) {
    m_control->EndCapture();
    GUI::CMouseTarget::OnRightButtonUp(event);
}

void CButtonUserControl::OnMouseLeave(const GUI::IEvent& event) {
    m_pushedAtLeave = IsPushed();
    Release(false);
    GUI::CMouseTarget::OnMouseLeave(event);
}

void CButtonUserControl::OnMouseEnter(const GUI::IMouseEvent& event) {
    if (m_pushedAtLeave)
        Push();
    GUI::CMouseTarget::OnMouseEnter(event);
}

void CButtonUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
    if (IsResetCharacter(event))
        m_control->ResetToDefault();
    else if (IsButtonPressKey(event.GetKey()))
        Push();
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CButtonUserControl::OnKeyUp(const GUI::IKeyEvent& event) {
    if (IsButtonPressKey(event.GetKey()))
        Release(true);
    GUI::CKeyboardTarget::OnKeyUp(event);
}

bool CButtonUserControl::WantsKey(const GUI::IKeyEvent& event) {
    return IsResetCharacter(event) || IsButtonPressKey(event.GetKey()) || GUI::CKeyboardTarget::WantsKey(event);
}

} // namespace Orvik::DataModel::GUIWidgets
