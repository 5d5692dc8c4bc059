// The mouse control of the scratch pad and the joystick: a left drag moves an x and a y param with
// the pointer, the wheel moves a z param, a right click or Alt + left click resets all three, and a
// double click opens the fine-edit dialog of the z param.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/DataModel/GUIWidgets/ScratchPadInput.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/MouseGesture.h"

namespace Orvik::DataModel::GUIWidgets {

// Every event goes on to the next target after its handling here.
// - Left down (without Alt) begins the captures of x and y and starts a drag segment at the
//   pointer with the current positions; the drag sets x from the horizontal motion and y from the
//   vertical one (up increases y), a whole pixel range of motion crossing the whole range; the
//   release ends both captures. Shift is fine mode: 1 / fine ratio of the motion, and pressing or
//   releasing Shift mid-drag starts a new segment where the pointer was, so nothing jumps. An axis
//   whose pixel range is 0 does not move.
// - Alt + left down resets x, y and z, each in a capture of its own; a right button press resets
//   the three inside captures that its release ends.
// - The wheel moves z inside one capture: one position per notch for a param with positions, else
//   1 / pixel range per notch (finer with Shift).
// - A left double click opens the fine-edit dialog of z at the pointer, unless fine edit is off.
class CScratchPadMouseControl : public GUI::CMouseTarget, public CScratchPadInputBase {
public:
    CScratchPadMouseControl(GUI::IMouseTarget* next, GUI::CLightWidget& widget, Controls::IParamControl& x,
                            Controls::IParamControl& y, Controls::IParamControl& z);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

private:
    // Starts a drag segment at `point` with the current positions of x and y.
    void StartSegment(const Core::C2DPoint& point);

    GUI::CMouseGesture m_gesture; // the left button pressed without Alt: a drag
    bool m_lastFine = false;
    Core::C2DPoint m_startPoint;
    Core::C2DPoint m_lastPoint;
    float m_xStart = 0.0f;
    float m_yStart = 0.0f;
};

} // namespace Orvik::DataModel::GUIWidgets
