// The mouse control of the XY zoom selector: a drag with the left button selects a rectangle,
// whose release zooms both axes onto it; Alt + left click and a right click reset the zoom.
#pragma once

#include "Orvik/DataModel/GUIWidgets/MouseCoordinatesMouseControl.h"
#include "Orvik/GUI/MouseGesture.h"

namespace Orvik::DataModel::GUIWidgets {

class CGUIXYZoomSelector;

// Each axis is shown through the zoom z and offset o of its position control's configuration: the
// param position p is at the view coordinate u = z (p - o) + o (x from the left, y from the
// bottom). The zoom and offset params are expected to drive those configurations (the skin links
// them); the control writes the params and reads the configurations.
// - Moves write the pointer's place into the x and y params as the base does, also during a drag.
// - Left down (without Alt) starts a selection of 1 x 1 at the pointer and begins the captures of
//   the four zoom and offset params; each drag shows the rectangle between the start point and the
//   pointer, both included, whichever way it is dragged.
// - Left up ends the selection: the pointer is clamped to the pixels that show the param range,
//   each axis's zoom is multiplied by the selector's size over the selection's (an axis one pixel
//   wide or less keeps its zoom), the zooms are read back from the params (which may clamp them)
//   and, on each axis whose zoom is not 1 then, the offset is set so that the selection's centre is
//   in the middle of the new view. The four captures end and the frame is hidden. An area one
//   pixel wide or high changes no zoom or offset, but the captures still end.
// - Alt + left down resets the four params as one gesture at the press; a right click resets them
//   at the release, as one gesture begun at the press. Right-button events are not passed on; a
//   right release whose press was not on the selector does nothing.
// Every other event, and every left-button event after it was handled, goes on to the next target.
class CGUIXYZoomSelectorMouseControl : public CMouseCoordinatesMouseControl {
public:
    // Reads the x and y controls and the graphics' size from the selector, which is not owned.
    CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* nextTarget, CGUIXYZoomSelector& selector);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;
    void OnLeftButtonUp(const GUI::IMouseEvent& event) override;
    void OnMouseDrag(const GUI::IMouseEvent& event) override;
    void OnRightButtonDown(const GUI::IMouseEvent& event) override;
    void OnRightButtonUp(const GUI::IMouseEvent& event) override;

private:
    // The zoom of both axes onto the selection that ends at `pointer`, for an area of at least
    // 2 x 2 pixels.
    void ZoomToSelection(const Core::C2DPoint& pointer, const Core::C2DSize& area);
    // The frame from the start point to the point, both included.
    void ShowSelectionTo(const Core::C2DPoint& point);
    void BeginCaptures();
    void EndCaptures();
    void ResetToDefaults();

    CGUIXYZoomSelector* m_selector;
    Core::C2DPoint m_start;
    // The left button while selecting (a press without Alt), the right button for a reset: each
    // release acts only after the press that began its captures.
    GUI::CMouseGesture m_gesture;
};

} // namespace Orvik::DataModel::GUIWidgets
