// The picture of the image slider.
#include "Orvik/DataModel/GUIWidgets/SkinParamLinearSliderGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

CSkinParamLinearSliderGraphics::CSkinParamLinearSliderGraphics(
    Controls::IParamViewer& viewer, Core::TIConstValue<GUI::IWidgetBase::EWidgetState>& state)
    : TGUISkinParamLinearMeterGraphics(viewer, state) {
    UpdateState();
    UpdateValue();
}

} // namespace Orvik::DataModel::GUIWidgets
