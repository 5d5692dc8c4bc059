// The keyboard control of the scratch pad and the joystick: the arrows and Page Up/Down step an x
// and a y param, "+" and "-" step a z param, "D" resets all three and "E" opens the fine-edit
// dialog of the z param.
#pragma once

#include "Orvik/DataModel/GUIWidgets/ScratchPadInput.h"
#include "Orvik/GUI/ForwardingTargets.h"

namespace Orvik::DataModel::GUIWidgets {

// Every key goes on to the next target after its handling here; Shift is fine mode of the three
// controls while it is held. With n the key's repeat count:
// - Up and Down step y by +n and -n, Left and Right x by -n and +n, Page Up and Page Down move y by
//   n pages of the control's page factor (5 steps by default). A step is one position of a param
//   with positions, else 1 / pixel range of the axis (finer in fine mode). The capture of the axis
//   begins with the key and ends when the key is released.
// - "+" and "-" step z by +n and -n (the other way for a reversed z), "D" or "d" resets x, y and z;
//   a character has no release of its own here, so each is a capture of its own.
// - "E" or "e" opens the fine-edit dialog of z at the widget's centre, unless fine edit is off.
class CScratchPadKeyboardControl : public GUI::CKeyboardTarget, public CScratchPadInputBase {
public:
    CScratchPadKeyboardControl(GUI::IKeyboardTarget* next, GUI::CLightWidget& widget, Controls::IParamControl& x,
                               Controls::IParamControl& y, Controls::IParamControl& z);

    // The arrows, Page Up and Page Down, and the characters "+", "-", "D", "d", "E" and "e"; any
    // other key is the next target's answer (none without one).
    bool WantsKey(const GUI::IKeyEvent& event) override;
    void OnKeyDown(const GUI::IKeyEvent& event) override;
    void OnKeyUp(const GUI::IKeyEvent& event) override;

private:
    // Begins the control's capture and moves it by `steps` units of the axis.
    void CapturedStep(Controls::IParamControl& control, CScratchPadPixelRanges::EAxis axis, float steps);
    void HandleCharacter(char character, int count);
    void FollowShift(const GUI::IKeyEvent& event);
};

} // namespace Orvik::DataModel::GUIWidgets
