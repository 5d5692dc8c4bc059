// The mouse control of the image slider: the knob's drag, wheel, resets and fine-edit dialog, and a
// left press on the track that moves the thumb to the pointer before the drag starts.
#pragma once

#include "Orvik/DataModel/GUIWidgets/ParamKnobMouseControl.h"
#include "Orvik/DataModel/GUIWidgets/SkinParamLinearSliderGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

// A left press off the thumb (on the track or beside it) without Alt sets the position of the point
// under the pointer (its share of the track between the margins, see SLinearMeterGeometry), then
// drags from there; a press on the thumb drags from where the thumb is. The jump and the drag are one
// gesture: the param control takes one capture for both. Everything else is CParamKnobMouseControl's,
// whose pixel range the slider keeps at the track's length between the margins. The graphics are
// not owned and outlive the target.
class CParamSliderMouseTarget : public CParamKnobMouseControl {
public:
    CParamSliderMouseTarget(GUI::IMouseTarget* next, GUI::CLightWidget& widget, CPushableWidgetState& state,
                            Controls::IParamControl& control, CSkinParamLinearSliderGraphics& graphics);

    void OnLeftButtonDown(const GUI::IMouseEvent& event) override;

private:
    CSkinParamLinearSliderGraphics* m_graphics;
};

} // namespace Orvik::DataModel::GUIWidgets
