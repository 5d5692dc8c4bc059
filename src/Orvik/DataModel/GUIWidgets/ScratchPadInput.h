// What the scratch pad's mouse and keyboard controls share: the three param controls they drive,
// the pixel ranges of the three axes, the size of one wheel or key step, and the fine-edit dialog of
// the z param.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/FineEditDialogHolder.h"
#include "Orvik/GUI/Events.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// The pixels a drag (or wheel or key step) needs to cross the whole range of the x, y and z params:
// set as whole pixels, kept as floats, read back rounded to the nearest whole pixel.
class CScratchPadPixelRanges {
public:
    enum EAxis : int { kX = 0, kY = 1, kZ = 2 };
    static constexpr float kDefaultPixelRange = 40.0f;

    void Set(EAxis axis, int pixels) { m_ranges[axis] = static_cast<float>(pixels); }
    int Get(EAxis axis) const;
    float operator[](EAxis axis) const { return m_ranges[axis]; }

private:
    float m_ranges[3] = {kDefaultPixelRange, kDefaultPixelRange, kDefaultPixelRange};
};

// Moves the control's position by `steps` units. The unit is one position of a control with
// positions (the fine ratio does not apply; with a single visible position or less there is no
// step), else the part of the range that one pixel of `pixelRange` crosses, finer by the fine
// ratio in fine mode, and nothing for a pixel range of 0. Without a step nothing is written (a
// control with a single position would otherwise be set to it).
void StepPosition(Controls::IParamControl& control, float pixelRange, float steps);
// What a pixel moves in fine mode (`fine`): 1 / fine ratio for a ratio of at least 1, else 1.
float FineFactor(const Controls::IParamControl& control, bool fine);

// Sets fine mode on the controls to whether Shift is held.
void FollowShift(bool shift, Controls::IParamControl& first, Controls::IParamControl& second);
void FollowShift(bool shift, Controls::IParamControl& first, Controls::IParamControl& second,
                 Controls::IParamControl& third);

// Begins the control's capture, resets it to its default and ends the capture: one gesture.
void ResetInOwnCapture(Controls::IParamControl& control);

// One turn of the wheel as a gesture of its own: inside one capture, the control moves by the
// event's notches in units of StepPosition, in fine mode while Shift is held; fine mode is off
// afterwards.
void WheelStepInOwnCapture(Controls::IParamControl& control, float pixelRange, const GUI::IMouseWheelEvent& event);

// The state of one input control of the pad (or joystick): the x, y and z controls and the widget
// (none owned), the pixel ranges (whole pixels, 40 each at first), whether the fine-edit dialog may
// open, and the dialog opened last (owned until the next opening).
class CScratchPadInputBase {
public:
    CScratchPadInputBase(GUI::CLightWidget& widget, Controls::IParamControl& x, Controls::IParamControl& y,
                         Controls::IParamControl& z)
        : m_widget(&widget), m_x(&x), m_y(&y), m_z(&z) {}
    CScratchPadInputBase(const CScratchPadInputBase&) = delete;
    CScratchPadInputBase& operator=(const CScratchPadInputBase&) = delete;

    void SetXPixelRange(int pixels) { m_pixelRanges.Set(CScratchPadPixelRanges::kX, pixels); }
    void SetYPixelRange(int pixels) { m_pixelRanges.Set(CScratchPadPixelRanges::kY, pixels); }
    void SetZPixelRange(int pixels) { m_pixelRanges.Set(CScratchPadPixelRanges::kZ, pixels); }
    int GetXPixelRange() const { return m_pixelRanges.Get(CScratchPadPixelRanges::kX); }
    int GetYPixelRange() const { return m_pixelRanges.Get(CScratchPadPixelRanges::kY); }
    int GetZPixelRange() const { return m_pixelRanges.Get(CScratchPadPixelRanges::kZ); }
    // Neither a double click nor "E" opens the dialog any more.
    void DisableFineEdit() { m_fineEdit = false; }
    // The dialog opened last, closed or not; null before the first opening.
    GUI::CWindow* GetDialog() const { return m_dialog.GetDialog(); }

protected:
    ~CScratchPadInputBase() = default;

    // Opens the fine-edit dialog of z at the point of the widget, unless fine edit is off.
    void OpenZDialog(const Core::C2DPoint& point);
    // Moves the control by `steps` units of the axis (see StepPosition).
    void Step(Controls::IParamControl& control, CScratchPadPixelRanges::EAxis axis, float steps) {
        StepPosition(control, m_pixelRanges[axis], steps);
    }

    GUI::CLightWidget* m_widget;
    Controls::IParamControl* m_x;
    Controls::IParamControl* m_y;
    Controls::IParamControl* m_z;
    CScratchPadPixelRanges m_pixelRanges;

private:
    bool m_fineEdit = true;
    CFineEditDialogHolder m_dialog;
};

} // namespace Orvik::DataModel::GUIWidgets
