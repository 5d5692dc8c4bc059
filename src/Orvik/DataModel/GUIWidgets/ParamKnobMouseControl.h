// The mouse control of knobs, sliders and text controls: a left drag moves one param with the
// pointer, the wheel steps it, Alt + left click or a right click resets it, and a double click
// opens the param's fine-edit dialog at the pointer.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/FineEditDialogHolder.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/ForwardingTargets.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/GUI/MouseGesture.h"

namespace Orvik::DataModel::GUIWidgets {

// Every event goes on to the next target after its handling here. Every change is one capture of
// the param control, so a host can record it as one gesture. The widget, the param control, the
// pushable state and the next target are not owned; the fine-edit dialog is.
// - Left down (without Alt) begins the capture, sets the pushed flag and starts a drag segment at
//   the pointer with the current position; the drag sets the position from the vertical motion (up
//   increases) or, when horizontal, from the horizontal one (right increases), a whole pixel range
//   of motion crossing the whole range; the release ends the capture and clears the flag. Shift is
//   fine mode (1 / fine ratio of the motion), and pressing or releasing it mid-drag starts a new
//   segment where the pointer was, so nothing jumps. A pixel range of 0 moves nothing.
// - Alt + left down resets to the default in a capture of its own and starts no drag; a right press
//   resets inside a capture that its release ends.
// - A wheel notch is one capture: one position of a param with positions (Shift refines the
//   positions themselves), else 1 / pixel range (a tenth of that with Shift, by default); fine mode
//   is off afterwards.
// - A left double click deletes the dialog opened before and opens a new one at the pointer.
class CParamKnobMouseControl : public GUI::CMouseTarget {
public:
    static constexpr float kDefaultPixelRange = 60.0f;

    CParamKnobMouseControl(GUI::IMouseTarget* next, GUI::CLightWidget& widget, CPushableWidgetState& state,
                           Controls::IParamControl& control);
    CParamKnobMouseControl(const CParamKnobMouseControl&) = delete;
    CParamKnobMouseControl& operator=(const CParamKnobMouseControl&) = delete;

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnMouseWheel(const GUI::IMouseWheelEvent& event) override;

    // Whole pixels of pointer travel for the whole range, kept as a float; 0 stops drags (and wheel
    // notches on a param without positions), a negative range turns them round.
    void SetPixelRange(int pixels) { m_pixelRange = static_cast<float>(pixels); }
    float GetPixelRange() const { return m_pixelRange; }
    // Drags along x instead of y.
    void SetHorizontal(bool horizontal) { m_horizontal = horizontal; }
    bool IsHorizontal() const { return m_horizontal; }
    // A left drag is under way.
    bool IsDragging() const { return m_gesture.IsPressed(GUI::kLeftButton); }
    // The dialog opened last, closed or not; null before the first opening.
    GUI::CWindow* GetDialog() const { return m_dialog.GetDialog(); }

protected:
    // What a left press without Alt does: begins the capture, sets the pushed flag and starts the
    // drag at the event's point. A derived target that places the param first calls it after.
    void BeginDrag(const GUI::IMouseEvent& event);
    Controls::IParamControl& GetControl() const { return *m_control; }
    GUI::CLightWidget& GetWidget() const { return *m_widget; }

private:
    // Starts a drag segment at `point` with the current position.
    void StartSegment(const Core::C2DPoint& point);

    GUI::CLightWidget* m_widget;
    Controls::IParamControl* m_control;
    CPushableWidgetState* m_state;
    GUI::CMouseGesture m_gesture; // the left button pressed without Alt: a drag
    bool m_lastFine = false;
    Core::C2DPoint m_startPoint;
    Core::C2DPoint m_lastPoint;
    float m_startPosition = 0.0f;
    float m_pixelRange = kDefaultPixelRange;
    bool m_horizontal = false;
    CFineEditDialogHolder m_dialog;
};

} // namespace Orvik::DataModel::GUIWidgets
