// The picture of the linear meter: the linear track and thumb in two pictures per family, the
// disabled one and the enabled one.
#pragma once

#include "Orvik/DataModel/GUIWidgets/ParamLinearMeterGraphics.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/ObjectInterfaces.h"

namespace Orvik::DataModel::GUIWidgets {

// The enabled pictures whatever the hover or the focus; the disabled ones while the widget is.
class CGUIImageParamLinearMeterGraphics
    : public TGUISkinParamLinearMeterGraphics<InactiveWidget::EStateValue, 2, GUI::IWidgetBase::EWidgetState> {
public:
    // The viewer is the meter's and the state value the meter's own; both outlive the picture.
    CGUIImageParamLinearMeterGraphics(Controls::IParamViewer& viewer,
                                      Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state);

    InactiveWidget::EStateValue MapState(GUI::IWidgetBase::EWidgetState state) const override {
        return state != GUI::IWidgetBase::kStateDisabled ? InactiveWidget::kStateEnabled
                                                         : InactiveWidget::kStateDisabled;
    }
};

} // namespace Orvik::DataModel::GUIWidgets
