// The picture of the linear meter.
#include "Orvik/DataModel/GUIWidgets/ImageParamLinearMeterGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIImageParamLinearMeterGraphics::CGUIImageParamLinearMeterGraphics(
    Controls::IParamViewer& viewer, Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state)
    : TGUISkinParamLinearMeterGraphics(viewer, state) {
    UpdateState();
    UpdateValue();
}

} // namespace Orvik::DataModel::GUIWidgets
