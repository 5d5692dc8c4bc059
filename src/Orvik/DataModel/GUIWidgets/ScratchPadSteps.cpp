// The scratch pad's pixel ranges and step size.
#include "Orvik/DataModel/GUIWidgets/ScratchPadSteps.h"

#include "Orvik/Core/FloatToInt.h"

namespace Orvik::DataModel::GUIWidgets {

// Reads axis ranges back as whole pixels, works out the size of one wheel or key step, and holds
// the shared Shift and reset helpers. Shift and step size meet in the control: FollowShift sets
// its fine mode and ScratchPadStepUnit reads it back, so the mode must be set before the unit is
// computed.
int CScratchPadPixelRanges::Get(EAxis axis) const { return Core::SaturatingTruncateToInt(m_ranges[axis] + 0.5f); }

float ScratchPadStepUnit(const Controls::IParamControl& control, float pixelRange) {
    const float positions = control.GetVisiblePositions();
    // Three positions have two gaps, so one step is 0.5; fine mode is not consulted on this path.
    if (positions > 0.0f)
        return positions > 1.0f ? 1.0f / (positions - 1.0f) : 0.0f;
    if (pixelRange == 0.0f)
        return 0.0f;
    float unit = 1.0f / pixelRange;
    if (control.IsFineMode() && control.GetFineRatio() >= 1)
        unit /= static_cast<float>(control.GetFineRatio());
    return unit;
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

} // namespace Orvik::DataModel::GUIWidgets
