// The mouse and keyboard control of the param buttons (image and invisible): a press and release
// over the button steps its param to the next position, wrapping to the first one or stopping on
// the last, each step one capture gesture of the param control.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/ForwardingTargets.h"

namespace Orvik::DataModel::GUIWidgets {

// The keys that press the param buttons and the toggle switches (down) and let them go (up): Enter,
// the arrows, Page Up and Page Down. Space is not one of them.
bool IsButtonPressKey(int key);

// Every event is handled and then passed on to the next target of its kind, under the same
// operation. Nothing here is owned.
// - To push: begin the control's capture and set the state's pushed flag (nothing while pushed).
// - To release: step when the widget shows pushed (and, for the left button, when the mouse is over
//   it), end the capture, clear the pushed flag (nothing while not pushed). The step goes from
//   position p of n visible positions (n truncated) to the next one, (trunc(p (n - 1) + 0.5) + 1) /
//   (n - 1), from the last one to 0 when looping, else nowhere; a param with fewer than two positions
//   (continuous, or one position) is never moved.
// - Left down pushes, left up releases; Alt + left down resets the param to its default in a capture
//   of its own and pushes nothing. Both follow Shift into fine mode, which refines the positions.
// - A left double click is a press and a release of its own: a double click steps twice.
// - Leaving the widget while pushed ends the capture without a step and pops the button up; coming
//   back before the left button goes up pushes it again (a new capture), so the release still steps.
// - The right button resets to the default inside a capture that its release ends.
// - Enter, the arrows and the page keys push on key-down (auto-repeats change nothing) and release
//   on key-up: one step a press. Lower-case "d" resets to the default without a capture.
//
// A press while the widget is disabled (state 0: never shown pushed) still begins a capture and
// sets the flag; its release then ends both without a step, so no capture is left open.
class CButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    CButtonUserControl(GUI::IMouseTarget* nextMouseTarget, GUI::IKeyboardTarget* nextKeyboardTarget,
                       GUI::IWidgetBase& widget, Controls::IParamControl& control, CPushableWidgetState& state);
    CButtonUserControl(const CButtonUserControl&) = delete;
    CButtonUserControl& operator=(const CButtonUserControl&) = delete;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;

    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;
    // The push keys and the character "d"; for any other key the next target's answer (false
    // without one).
    bool WantsKey(const GUI::IKeyEvent& event) override;

    // Whether a step from the last position wraps to the first (on from construction); read at the
    // next such step.
    void SetLoop(bool loop) { m_loop = loop; }
    bool IsLoop() const { return m_loop; }
    // The widget shows pushed (its state is PushableWidget::kStatePushed).
    bool IsPushed() const;

private:
    void Push();
    void Release(bool step);
    void Step();

    GUI::IWidgetBase* m_widget;
    Controls::IParamControl* m_control;
    CPushableWidgetState* m_state;
    bool m_loop = true;
    // The button was pushed when the pointer last left the widget: it is pushed again on re-entry,
    // until the left button goes up.
    bool m_pushedAtLeave = false;
};

} // namespace Orvik::DataModel::GUIWidgets
