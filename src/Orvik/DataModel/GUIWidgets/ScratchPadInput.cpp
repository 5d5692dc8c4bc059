// The scratch pad's pixel ranges, step size and z dialog.
#include "Orvik/DataModel/GUIWidgets/ScratchPadInput.h"

#include "Orvik/DataModel/GUIWidgets/ParamFineEditDialog.h"

#include "Orvik/Core/FloatToInt.h"

#include <cmath>

namespace Orvik::DataModel::GUIWidgets {

// To the nearest whole pixel, halves up, so that every range set reads back as it was.
int CScratchPadPixelRanges::Get(EAxis axis) const {
    // The floor has to come before the truncation, which rounds toward zero: a range of -3 gives
    // floor(-2.5) = -3, while truncating -2.5 directly would read back as -2.
    return Core::SaturatingTruncateToInt(std::floor(m_ranges[axis] + 0.5f));
}

namespace {

// Visible positions take precedence over the pixel range: 5 positions have 4 gaps, so the unit is
// 1 / 4 = 0.25. Without positions, a range of 40 gives 0.025, and a fine ratio of 10 in fine mode
// brings that down to 0.0025.
float ScratchPadStepUnit(const Controls::IParamControl& control, float pixelRange) {
    const float positions = control.GetVisiblePositions();
    if (positions > 0.0f)
        return positions > 1.0f ? 1.0f / (positions - 1.0f) : 0.0f;
    // Guards the division below; StepPosition takes the 0 as "write nothing".
    if (pixelRange == 0.0f)
        return 0.0f;
    return 1.0f / pixelRange * FineFactor(control, control.IsFineMode());
}

} // namespace

float FineFactor(const Controls::IParamControl& control, bool fine) {
    const int ratio = control.GetFineRatio();
    // The ratio is tested before the division, so a ratio of 0 yields a factor of 1 instead of
    // dividing by zero.
    return fine && ratio >= 1 ? 1.0f / static_cast<float>(ratio) : 1.0f;
}

void StepPosition(Controls::IParamControl& control, float pixelRange, float steps) {
    const float unit = ScratchPadStepUnit(control, pixelRange);
    if (unit != 0.0f)
        control.SetPosition(control.GetPosition() + unit * steps);
}

void FollowShift(bool shift, Controls::IParamControl& first, Controls::IParamControl& second) {
    first.SetFineMode(shift);
    second.SetFineMode(shift);
}

void FollowShift(bool shift, Controls::IParamControl& first, Controls::IParamControl& second,
                 Controls::IParamControl& third) {
    FollowShift(shift, first, second);
    third.SetFineMode(shift);
}

void ResetInOwnCapture(Controls::IParamControl& control) {
    control.BeginCapture();
    control.ResetToDefault();
    control.EndCapture();
}

void WheelStepInOwnCapture(Controls::IParamControl& control, float pixelRange, const GUI::IMouseWheelEvent& event) {
    // Shift has to reach the control before the step, because ScratchPadStepUnit reads fine mode
    // back from the control and not from the event.
    control.SetFineMode(event.IsModifierKeyDown(GUI::kModifierShift));
    control.BeginCapture();
    StepPosition(control, pixelRange, static_cast<float>(event.GetWheelSteps()));
    control.EndCapture();
    control.SetFineMode(false);
}

void CScratchPadInputBase::OpenZDialog(const Core::C2DPoint& point) {
    if (m_fineEdit)
        m_dialog.Open<CGUISysParamFineEditDialog>(*m_z, *m_widget, point);
}

} // namespace Orvik::DataModel::GUIWidgets
