// The film-strip picture of the image knob and the image param button.
#include "Orvik/DataModel/GUIWidgets/ParamKnobGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

CParamKnobGraphics::CParamKnobGraphics(Controls::IParamViewer& viewer,
                                       Core::TIConstValue<PushableWidget::EStateValue>& state)
    : TParamFilmStripGraphics(viewer, state, kImageCount) {}

} // namespace Orvik::DataModel::GUIWidgets
