// The input the param menu buttons add in front of their action button: a right click or the key
// "d" resets the param to its default.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/GUI/ForwardingTargets.h"

namespace Orvik::DataModel::GUIWidgets {

// Every event goes on to the next target of its kind.
// - A right click is passed on first, then resets the param inside a capture of its own.
// - The character "d" or "D" resets the param without a capture, then goes on; both are wanted
//   besides whatever the next keyboard target wants (nothing without one).
// Nothing here is owned.
class CSkinParamDropDownUserControl : public GUI::CMouseTarget, public GUI::CKeyboardTarget {
public:
    CSkinParamDropDownUserControl(GUI::IMouseTarget* nextMouseTarget, GUI::IKeyboardTarget* nextKeyboardTarget,
                                  Controls::IParamControl& control);

    void OnRightClick(const GUI::IMouseEvent& event) override;
    bool WantsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;

private:
    Controls::IParamControl* m_control;
};

} // namespace Orvik::DataModel::GUIWidgets
