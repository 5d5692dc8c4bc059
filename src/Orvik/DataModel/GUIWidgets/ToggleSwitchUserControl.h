// The mouse and keyboard control of the toggle switches (image and invisible): the switch holds its
// param at position 1 for as long as it is pressed and puts it back to 0 when let go, each press one
// capture gesture of the param control.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/ForwardingTargets.h"

namespace Orvik::DataModel::GUIWidgets {

// Every event is handled and then passed on to the next target of its kind, under the same
// operation. Nothing here is owned. The switch decides on its own pressed flag, not on the state
// shown, and mirrors it into the state's pushed flag.
// - To press: begin the capture, set position 1, set the pushed flag (nothing while pressed).
// - To let go: set position 0, end the capture, clear the pushed flag (nothing while not pressed).
// - Left down presses, left up lets go; a left double click presses and lets go of its own.
// - Leaving the widget while pressed lets go; coming back before the left button goes up presses
//   again, in a new capture. Once the button went up outside, coming back does nothing.
// - Enter, the arrows and the page keys press on key-down (auto-repeats change nothing) and let go
//   on key-up.
// The right button, the wheel, Alt and Shift mean nothing to the switch.
class CToggleSwitchUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    CToggleSwitchUserControl(GUI::IMouseTarget* nextMouseTarget, GUI::IKeyboardTarget* nextKeyboardTarget,
                             GUI::IWidgetBase& widget, Controls::IParamControl& control, CPushableWidgetState& state);
    CToggleSwitchUserControl(const CToggleSwitchUserControl&) = delete;
    CToggleSwitchUserControl& operator=(const CToggleSwitchUserControl&) = delete;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    // The press keys; for any other key the next target's answer (false without one).
    bool WantsKey(const GUI::IKeyEvent& event) override;

    // The switch holds its param at position 1.
    bool IsPressed() const { return m_pressed; }
    // The widget the switch was built for (kept for its owner; the switch asks nothing of it).
    GUI::IWidgetBase& GetWidget() const { return *m_widget; }

private:
    void Press();
    void LetGo();

    GUI::IWidgetBase* m_widget;
    Controls::IParamControl* m_control;
    CPushableWidgetState* m_state;
    bool m_pressed = false;
    // The switch was pressed when the pointer last left the widget: it is pressed again on
    // re-entry, until the left button goes up.
    bool m_pressedAtLeave = false;
};

} // namespace Orvik::DataModel::GUIWidgets
