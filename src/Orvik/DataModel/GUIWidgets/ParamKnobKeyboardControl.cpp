// The knob's keyboard control: steps, pages, reset and the fine-edit dialog.
#include "Orvik/DataModel/GUIWidgets/ParamKnobKeyboardControl.h"

#include "Orvik/DataModel/GUIWidgets/ParamFineEditDialog.h"
#include "Orvik/DataModel/GUIWidgets/ScratchPadInput.h"

#include <cstring>

namespace Orvik::DataModel::GUIWidgets {

namespace {

// Turns key events into steps, resets and a dialog opening on one param control, then hands each
// event to the next target. OnKeyDown sets fine mode first and sends arrows and pages straight to
// CapturedStep, characters through HandleCharacter. The state that links a key down with later
// events is m_capture: it remembers what kind of key opened the control's capture, so that OnKeyUp
// or OnKillFocus can close it.
constexpr const char* kKnobCharacters = "+-DEde";

// The null character is ruled out first because strchr also finds the terminator and would accept
// it.
bool IsKnobCharacter(char character) { return character != '\0' && std::strchr(kKnobCharacters, character) != nullptr; }

// The range test holds only while the codes of the four arrows and both page keys lie between
// kKeyUp and kKeyPageDown.
bool IsKnobKeyCode(int key) { return key == GUI::kKeyShift || (key >= GUI::kKeyUp && key <= GUI::kKeyPageDown); }

} // namespace

CParamKnobKeyboardControl::CParamKnobKeyboardControl(GUI::IKeyboardTarget* next, GUI::CLightWidget& widget,
                                                     Controls::IParamControl& control)
    : GUI::CKeyboardTarget(next), m_widget(&widget), m_control(&control) {}

bool CParamKnobKeyboardControl::WantsKey(const GUI::IKeyEvent& event) {
    // A key not wanted never reaches the control, and the release that ends the gesture of "+" or
    // "-" comes as a key of no character: until then every key is wanted.
    if (m_capture == EKeyCapture::kCharacter)
        return true;
    const int key = event.GetKey();
    if (key == GUI::kKeyCharacter ? IsKnobCharacter(event.GetCharacter()) : IsKnobKeyCode(key))
        return true;
    return GUI::CKeyboardTarget::WantsKey(event);
}

void CParamKnobKeyboardControl::CapturedStep(float steps, EKeyCapture capture) {
    // The capture opens before the move so that the change falls inside it. A second step before
    // the release calls this again, yet one EndCapture closes them all.
    m_control->BeginCapture();
    // A character's capture stays one: its release is the one that ends it.
    if (m_capture != EKeyCapture::kCharacter)
        m_capture = capture;
    // With 60 steps per range and a page factor of 5, one Page Up moves a param without positions
    // by 5/60 of the range.
    StepPosition(*m_control, m_stepsPerRange, steps);
}

void CParamKnobKeyboardControl::OnKeyDown(const GUI::IKeyEvent& event) {
    // Set before the switch, because the size of the step below depends on it.
    m_control->SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
    const auto n = static_cast<float>(event.GetRepeatCount());
    const float page = m_control->GetPageStepFactor();
    switch (event.GetKey()) {
    case GUI::kKeyUp:
    case GUI::kKeyRight:
        CapturedStep(n, EKeyCapture::kKey);
        break;
    case GUI::kKeyDown:
    case GUI::kKeyLeft:
        CapturedStep(-n, EKeyCapture::kKey);
        break;
    case GUI::kKeyPageUp:
        CapturedStep(n * page, EKeyCapture::kKey);
        break;
    case GUI::kKeyPageDown:
        CapturedStep(-n * page, EKeyCapture::kKey);
        break;
    case GUI::kKeyCharacter:
        HandleCharacter(event.GetCharacter(), n);
        break;
    default:
        break;
    }
    GUI::CKeyboardTarget::OnKeyDown(event);
}

void CParamKnobKeyboardControl::HandleCharacter(char character, float count) {
    switch (character) {
    case '+':
    case '-': {
        // The inequality flips the sign on a reversed control: "+" gives true != true, so -1, and
        // "-" gives false != true, so +1.
        const float direction = (character == '+') != m_control->IsReversed() ? 1.0f : -1.0f;
        CapturedStep(direction * count, EKeyCapture::kCharacter);
        break;
    }
    case 'D':
    case 'd':
        m_control->ResetToDefault();
        break;
    case 'E':
    case 'e':
        m_dialog.Open<CGUISysParamFineEditDialog>(*m_control, *m_widget, Core::C2DPoint(0, 0));
        break;
    default:
        break;
    }
}

void CParamKnobKeyboardControl::EndKeyCapture() {
    m_control->EndCapture();
    m_capture = EKeyCapture::kNone;
}

void CParamKnobKeyboardControl::OnKeyUp(const GUI::IKeyEvent& event) {
    m_control->SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
    if (m_capture == EKeyCapture::kCharacter || WantsKey(event))
        EndKeyCapture();
    GUI::CKeyboardTarget::OnKeyUp(event);
}

void CParamKnobKeyboardControl::OnKillFocus(const GUI::IEvent& event) {
    // Without this test, losing the focus would also end a capture that no key began, such as a
    // mouse drag's on the same control.
    if (m_capture != EKeyCapture::kNone)
        EndKeyCapture();
    GUI::CKeyboardTarget::OnKillFocus(event);
}

} // namespace Orvik::DataModel::GUIWidgets
