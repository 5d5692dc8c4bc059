// The scratch pad's keyboard control: steps, resets and the z dialog.
#include "Orvik/DataModel/GUIWidgets/ScratchPadKeyboardControl.h"

#include <cstring>

namespace Orvik::DataModel::GUIWidgets {

namespace {

// Turns key presses into steps, resets and the z dialog, and passes each press and release on to
// the next target. OnKeyDown first copies Shift into the controls' fine mode, since the step size
// depends on it, then picks the action by key code and leaves character keys to HandleCharacter.
// Arrow and page keys open a capture through CapturedStep that stays open until OnKeyUp, while the
// character keys close theirs at once. WantsKey names the keys handled here and also decides which
// releases end the captures.
constexpr const char* kWantedCharacters = "+-DEde";

bool IsWantedCharacter(char character) {
    // strchr also finds the terminating zero of the string, so without the first test a character
    // of 0 would count as wanted.
    return character != '\0' && std::strchr(kWantedCharacters, character) != nullptr;
}

// Takes the whole span of codes between the two constants, so it depends on their order: a key
// code added between them becomes wanted too.
bool IsWantedKeyCode(int key) { return key >= GUI::kKeyUp && key <= GUI::kKeyPageDown; }

} // namespace

CScratchPadKeyboardControl::CScratchPadKeyboardControl(GUI::IKeyboardTarget* next, GUI::CLightWidget& widget,
                                                       Controls::IParamControl& x, Controls::IParamControl& y,
                                                       Controls::IParamControl& z)
    : GUI::CKeyboardTarget(next), CScratchPadInputBase(widget, x, y, z) {}

bool CScratchPadKeyboardControl::WantsKey(const GUI::IKeyEvent& event) {
    const int key = event.GetKey();
    // A character key is judged by its character alone and any other key by its code; what neither
    // accepts is put to the next target.
    if (key == GUI::kKeyCharacter ? IsWantedCharacter(event.GetCharacter()) : IsWantedKeyCode(key))
        return true;
    return GUI::CKeyboardTarget::WantsKey(event);
}

void CScratchPadKeyboardControl::FollowShift(const GUI::IKeyEvent& event) {
    // The qualified name is needed because this member hides the free functions of the same name.
    GUIWidgets::FollowShift(event.IsModifierKeyDown(GUI::kModifierShift), *m_x, *m_y, *m_z);
}

void CScratchPadKeyboardControl::CapturedStep(Controls::IParamControl& control, CScratchPadPixelRanges::EAxis axis,
                                              float steps) {
    // The capture is left open on purpose: OnKeyUp ends it for the arrow and page keys,
    // HandleCharacter for z.
    control.BeginCapture();
    Step(control, axis, steps);
}

void CScratchPadKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event) {
    FollowShift(event);
    const int count = event.GetRepeatCount();
    const auto n = static_cast<float>(count);
    switch (event.GetKey()) {
    case GUI::kKeyUp:
        CapturedStep(*m_y, CScratchPadPixelRanges::kY, n);
        break;
    case GUI::kKeyDown:
        CapturedStep(*m_y, CScratchPadPixelRanges::kY, -n);
        break;
    case GUI::kKeyLeft:
        CapturedStep(*m_x, CScratchPadPixelRanges::kX, -n);
        break;
    case GUI::kKeyRight:
        CapturedStep(*m_x, CScratchPadPixelRanges::kX, n);
        break;
    case GUI::kKeyPageUp:
        // The repeat count multiplies the page factor: a count of 2 and a factor of 5 make 10
        // units, which is 0.25 of the range at 40 pixels without fine mode.
        CapturedStep(*m_y, CScratchPadPixelRanges::kY, n * m_y->GetPageStepFactor());
        break;
    case GUI::kKeyPageDown:
        CapturedStep(*m_y, CScratchPadPixelRanges::kY, -n * m_y->GetPageStepFactor());
        break;
    case GUI::kKeyCharacter:
        HandleCharacter(event.GetCharacter(), count);
        break;
    default:
        break;
    }
    GUI::CKeyboardTarget::OnKeyDown(event);
}

// The release of a character key comes as a key of its own, never as the character: the z step
// and the reset end their captures at once rather than leave them open.
void CScratchPadKeyboardControl::HandleCharacter(char character, int count) {
    switch (character) {
    case '+':
    case '-': {
        // The comparison flips the direction for a reversed control: "+" gives true != true, hence
        // -1, and "-" gives false != true, hence +1.
        const float direction = (character == '+') != m_z->IsReversed() ? 1.0f : -1.0f;
        CapturedStep(*m_z, CScratchPadPixelRanges::kZ, direction * static_cast<float>(count));
        m_z->EndCapture();
        break;
    }
    case 'D':
    case 'd':
        for (Controls::IParamControl* control : {m_x, m_y, m_z})
            ResetInOwnCapture(*control);
        break;
    case 'E':
    case 'e':
        OpenZDialog(Core::C2DPoint(m_widget->GetSize().width / 2, m_widget->GetSize().height / 2));
        break;
    default:
        break;
    }
}

void CScratchPadKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event) {
    if (WantsKey(event)) {
        // All three are ended whichever key was released, so EndCapture also reaches controls
        // whose capture this key did not begin.
        for (Controls::IParamControl* control : {m_x, m_y, m_z})
            control->EndCapture();
    }
    // Runs for unwanted keys as well, so fine mode follows the modifier state that each release
    // carries.
    FollowShift(event);
    GUI::CKeyboardTarget::OnKeyUp(event);
}

} // namespace Orvik::DataModel::GUIWidgets
