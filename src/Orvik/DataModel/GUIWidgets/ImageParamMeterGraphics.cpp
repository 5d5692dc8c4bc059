// The film-strip picture of the image meter.
#include "Orvik/DataModel/GUIWidgets/ImageParamMeterGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIImageParamMeterGraphics::CGUIImageParamMeterGraphics(Controls::IParamViewer& viewer,
                                                         Core::TIConstValue<InactiveWidget::EStateValue>& state)
    : TParamFilmStripGraphics(viewer, state, kImageCount) {}

} // namespace Orvik::DataModel::GUIWidgets
