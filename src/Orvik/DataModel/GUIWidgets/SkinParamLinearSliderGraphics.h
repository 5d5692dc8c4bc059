// The picture of the image slider: the linear track and thumb in four pictures per family, one per
// state of the widget (disabled, normal, focused, mouse over).
#pragma once

#include "Orvik/DataModel/GUIWidgets/ParamLinearMeterGraphics.h"
#include "Orvik/GUI/ObjectInterfaces.h"

namespace Orvik::DataModel::GUIWidgets {

// The widget's own state value indexes the pictures as it is: 0 disabled, 1 normal, 2 focused
// without the mouse over it, 3 the mouse over it.
class CSkinParamLinearSliderGraphics
    : public TGUISkinParamLinearMeterGraphics<GUI::IWidgetBase::EWidgetState, 4, GUI::IWidgetBase::EWidgetState> {
public:
    // The viewer is the slider's control and the state value the slider's own; both outlive the
    // picture.
    CSkinParamLinearSliderGraphics(Controls::IParamViewer& viewer,
                                   Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state);

    GUI::IWidgetBase::EWidgetState MapState(GUI::IWidgetBase::EWidgetState state) const override { return state; }
};

} // namespace Orvik::DataModel::GUIWidgets
