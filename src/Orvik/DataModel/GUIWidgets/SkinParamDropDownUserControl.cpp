// The reset input of the param menu buttons.
#include "Orvik/DataModel/GUIWidgets/SkinParamDropDownUserControl.h"

#include "Orvik/DataModel/GUIWidgets/ScratchPadInput.h"

namespace Orvik::DataModel::GUIWidgets {

namespace {

// Puts a reset to the default in front of a button's own mouse and keyboard targets. Each of the
// two base classes forwards its own kind of event. WantsKey and OnKeyDown share one character
// test, so the keys announced and the keys handled stay the same.
bool IsResetCharacter(const GUI::IKeyEvent& event) {
    const char character = event.GetCharacter();
    return character == 'd' || character == 'D';
}

} // namespace

CSkinParamDropDownUserControl::CSkinParamDropDownUserControl(GUI::IMouseTarget* nextMouseTarget,
                                                             GUI::IKeyboardTarget* nextKeyboardTarget,
                                                             Controls::IParamControl& control)
    : GUI::CMouseTarget(nextMouseTarget), GUI::CKeyboardTarget(nextKeyboardTarget), m_control(&control) {}

void CSkinParamDropDownUserControl::OnRightClick(const GUI::IMouseEvent& event) {
    // The control is used after the next target returns, so this object must survive that call.
    GUI::CMouseTarget::OnRightClick(event);
    ResetInOwnCapture(*m_control);
}

bool CSkinParamDropDownUserControl::WantsKey(const GUI::IKeyEvent& event) {
    // For a reset character the next target is not asked.
    return IsResetCharacter(event) || GUI::CKeyboardTarget::WantsKey(event);
}

void CSkinParamDropDownUserControl::OnKeyDown(const GUI::IKeyEvent& event) {
    if (IsResetCharacter(event))
        m_control->ResetToDefault();
    GUI::CKeyboardTarget::OnKeyDown(event);
}

} // namespace Orvik::DataModel::GUIWidgets
