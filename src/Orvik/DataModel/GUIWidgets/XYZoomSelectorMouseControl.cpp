// The mouse control of the XY zoom selector.
#include "Orvik/DataModel/GUIWidgets/XYZoomSelectorMouseControl.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/DataModel/GUIWidgets/XYZoomSelector.h"

#include <algorithm>

namespace Orvik::DataModel::GUIWidgets {

namespace {

// Rounds a pixel coordinate computed from a zoom (a skin may allow any zoom, so the products may
// leave the int range): truncation of value + 0.5, saturating.
int RoundPixel(float coordinate) { return Core::SaturatingTruncateToInt(coordinate + 0.5f); }

// The pixels of an axis of `pixels` pixels (at least 2) that show the param range under zoom z and
// offset o, given as the distance of the range's start from the axis's start: the range covers the
// view from -(z - 1) o to z - (z - 1) o. A point beyond them is moved onto the nearest one.
int ClampToRangePixels(int coordinate, float zoom, float offsetFromStart, int pixels) {
    const float last = static_cast<float>(pixels - 1);
    const float zoomOffset = (zoom - 1.0f) * offsetFromStart;
    const int first = RoundPixel(-zoomOffset * last);
    const int end = RoundPixel((zoom - zoomOffset) * last);
    if (coordinate > end)
        coordinate = end;
    if (coordinate < first)
        coordinate = first;
    return coordinate;
}

// The new zoom of an axis: the old one times the area's length over the selection's, or the old one
// for a selection of one pixel or less.
float ZoomOnto(float zoom, int selectionLength, int pixels) {
    if (selectionLength <= 1)
        return zoom;
    return zoom * static_cast<float>(pixels) / static_cast<float>(selectionLength);
}

// The offset that shows the range position of `centre` (a view coordinate under the old zoom and
// offset) in the middle of the view under the new zoom: u = z (p - o) + o solved for p with the old
// pair, then for o with u = 0.5 and the new zoom.
float OffsetCentring(float centre, float zoom, float offset, float newZoom) {
    const float position = (centre + (zoom - 1.0f) * offset) / zoom;
    return (newZoom * position - 0.5f) / (newZoom - 1.0f);
}

} // namespace

CGUIXYZoomSelectorMouseControl::CGUIXYZoomSelectorMouseControl(GUI::IMouseTarget* nextTarget,
                                                               CGUIXYZoomSelector& selector)
    : CMouseCoordinatesMouseControl(nextTarget, selector.GetSelectorGraphics(), selector.GetXControl(),
                                    selector.GetYControl()),
      m_selector(&selector) {}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonDown(const GUI::IMouseEvent& event) {
    if (!event.IsModifierKeyDown(GUI::kModifierAlt)) {
        m_gesture.Press(GUI::kLeftButton, GUI::EGestureCapture::kNone);
        m_start = event.GetPosition();
        ShowSelectionTo(m_start);
        BeginCaptures();
    } else {
        BeginCaptures();
        ResetToDefaults();
        EndCaptures();
    }
    CMouseCoordinatesMouseControl::OnLeftButtonDown(event);
}

void CGUIXYZoomSelectorMouseControl::OnMouseDrag(const GUI::IMouseEvent& event) {
    // The host delivers drags only while its press holds; the pointer's place itself is written by
    // the move that comes with each drag.
    if (m_gesture.IsPressed(GUI::kLeftButton))
        ShowSelectionTo(event.GetPosition());
    CMouseCoordinatesMouseControl::OnMouseDrag(event);
}

void CGUIXYZoomSelectorMouseControl::OnLeftButtonUp(const GUI::IMouseEvent& event) {
    if (m_gesture.Release(GUI::kLeftButton)) {
        const Core::C2DPoint pointer = event.GetPosition();
        const Core::C2DSize area = GetAreaSize();
        if (area.width > 1 && area.height > 1)
            ZoomToSelection(pointer, area);
        // Also for an area too small to zoom: the press began them, and a capture left open would
        // hold the params' gesture for good.
        EndCaptures();
        m_selector->GetSelectorGraphics().SetSelection({pointer, {}});
    }
    CMouseCoordinatesMouseControl::OnLeftButtonUp(event);
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonDown(const GUI::IMouseEvent&) {
    m_gesture.Press(GUI::kRightButton, GUI::EGestureCapture::kNone);
    BeginCaptures();
}

void CGUIXYZoomSelectorMouseControl::OnRightButtonUp(const GUI::IMouseEvent&) {
    if (!m_gesture.Release(GUI::kRightButton))
        return;
    ResetToDefaults();
    EndCaptures();
}

void CGUIXYZoomSelectorMouseControl::ZoomToSelection(const Core::C2DPoint& pointer, const Core::C2DSize& area) {
    Controls::IParamControl& xControl = GetXControl();
    Controls::IParamControl& yControl = GetYControl();
    const float xZoom = xControl.GetZoom();
    const float xOffset = xControl.GetOffset();
    const float yZoom = yControl.GetZoom();
    const float yOffset = yControl.GetOffset();

    // Rows run downwards, so the y range starts at the top of the view: its offset from there is
    // 1 - o.
    const Core::C2DPoint end(ClampToRangePixels(pointer.x, xZoom, xOffset, area.width),
                             ClampToRangePixels(pointer.y, yZoom, 1.0f - yOffset, area.height));
    ShowSelectionTo(end);
    const Core::C2DRectangle selection = m_selector->GetSelectorGraphics().GetSelection();

    Controls::IParamObject& xZoomParam = *m_selector->GetXZoomControl().GetParam();
    Controls::IParamObject& yZoomParam = *m_selector->GetYZoomControl().GetParam();
    xZoomParam.SetValue(ZoomOnto(xZoom, selection.width, area.width));
    yZoomParam.SetValue(ZoomOnto(yZoom, selection.height, area.height));
    // The params may have clamped the zooms; the offsets are computed for what they hold.
    const float newXZoom = xZoomParam.GetValue();
    const float newYZoom = yZoomParam.GetValue();

    // The centre is taken as (x + (x + w)) / 2 over the last pixel's index, as the view coordinate
    // of the pixel x + w / 2 (summed as floats: near the int limits the int sum would overflow).
    if (newXZoom != 1.0f) {
        const float centre = (static_cast<float>(selection.x) + static_cast<float>(selection.GetRight())) / 2.0f /
                             static_cast<float>(area.width - 1);
        m_selector->GetXOffsetControl().GetParam()->SetValue(OffsetCentring(centre, xZoom, xOffset, newXZoom));
    }
    if (newYZoom != 1.0f) {
        const float centreFromTop = (static_cast<float>(selection.y) + static_cast<float>(selection.GetBottom())) /
                                    2.0f / static_cast<float>(area.height - 1);
        m_selector->GetYOffsetControl().GetParam()->SetValue(
            OffsetCentring(1.0f - centreFromTop, yZoom, yOffset, newYZoom));
    }
}

void CGUIXYZoomSelectorMouseControl::ShowSelectionTo(const Core::C2DPoint& point) {
    // Both corners belong to the selection whichever way it is dragged: a rectangle dragged up or
    // left is the same one dragged down and right (moving the origin by the negative extent would
    // leave out the start and the pointer).
    const Core::C2DPoint topLeft(std::min(m_start.x, point.x), std::min(m_start.y, point.y));
    const Core::C2DPoint bottomRight(std::max(m_start.x, point.x), std::max(m_start.y, point.y));
    m_selector->GetSelectorGraphics().SetSelection(Core::C2DRectangle::FromCorners(topLeft, bottomRight));
}

void CGUIXYZoomSelectorMouseControl::BeginCaptures() {
    for (Controls::CParamControl* control : m_selector->GetZoomAndOffsetControls())
        control->BeginCapture();
}

void CGUIXYZoomSelectorMouseControl::EndCaptures() {
    for (Controls::CParamControl* control : m_selector->GetZoomAndOffsetControls())
        control->EndCapture();
}

void CGUIXYZoomSelectorMouseControl::ResetToDefaults() {
    for (Controls::CParamControl* control : m_selector->GetZoomAndOffsetControls())
        control->ResetToDefault();
}

} // namespace Orvik::DataModel::GUIWidgets
