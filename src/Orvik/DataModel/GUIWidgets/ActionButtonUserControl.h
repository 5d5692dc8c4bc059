// The mouse and keyboard control of the action buttons (image and invisible, and through them the
// menu buttons): a left click or Return on the button pushes it and, released on it, runs the
// action it holds.
#pragma once

#include "Orvik/Core/ConnectablePointer.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/DataModel/Objects/Action.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/MouseGesture.h"

namespace Orvik::DataModel::GUIWidgets {

// Every event is handled and then passed on to the next target of its kind. The button counts as
// pushed while its state is PushableWidget::kStatePushed.
// - Left button down pushes; left button up releases and, when the mouse is over the button and it
//   was pushed, runs the action. Moving out while pushed releases it, coming back before the button
//   (or Return) goes up pushes it again, so only a release over the button runs the action. A
//   button-up without its press (pressed elsewhere) does nothing.
// - A left double click is a press and a release of its own: a double click runs the action twice.
// - Return down pushes (key repeats change nothing); Return up releases and runs the action once.
// The action is the one the holder holds at that moment; with none (a holder connected to null)
// nothing runs. Nothing here is owned.
class CActionButtonUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    CActionButtonUserControl(GUI::IMouseTarget* nextMouseTarget, GUI::IKeyboardTarget* nextKeyboardTarget,
                             GUI::IWidgetBase& widget, Core::TConnectablePointer<Objects::IConstAction>& action,
                             CPushableWidgetState& state);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnMouseLeave(const GUI::IEvent& event) override;
    void OnMouseEnter(const GUI::IMouseEvent& event) override;

    // Return, and whatever the next keyboard target wants (nothing without one).
    bool WantsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

protected:
    // For the controls of the buttons built on this one (the menu buttons).
    bool IsPushed() const;
    // Writes the state's pushed flag (when it differs) and updates the state; a release
    // (pushed false) of a button that was pushed runs the action when `execute` is true. A flag set
    // while the button was disabled (state 0, so not pushed) is cleared all the same, so that a
    // press on a disabled button does not leave it pushed once it is enabled again.
    void SetPushed(bool pushed, bool execute);
    GUI::IWidgetBase& GetWidget() const { return *m_widget; }

private:
    // The left button's press and release, told to the gesture; the release runs the action when it
    // ends a press seen here, the button was pushed and the mouse is over it.
    void PressLeft();
    void ReleaseLeft();

    GUI::IWidgetBase* m_widget;
    Core::TConnectablePointer<Objects::IConstAction>* m_action;
    CPushableWidgetState* m_state;
    GUI::CMouseGesture m_gesture;
    // The button was pushed when the mouse left it: it is pushed again when the mouse comes back
    // before the left button or Return goes up.
    bool m_pushedWhenLeft = false;
};

} // namespace Orvik::DataModel::GUIWidgets
