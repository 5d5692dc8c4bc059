// What the scratch pad's mouse and keyboard controls share: the pixel ranges of the three axes and
// the size of one wheel or key step of a param control.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"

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

// Sets fine mode on the controls to whether Shift is held.
void FollowShift(bool shift, Controls::IParamControl& first, Controls::IParamControl& second);
void FollowShift(bool shift, Controls::IParamControl& first, Controls::IParamControl& second,
                 Controls::IParamControl& third);

// Begins the control's capture, resets it to its default and ends the capture: one gesture.
void ResetInOwnCapture(Controls::IParamControl& control);

} // namespace Orvik::DataModel::GUIWidgets
