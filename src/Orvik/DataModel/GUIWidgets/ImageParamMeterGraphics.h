// The picture of the image meter: one frame of a film strip chosen by the param's position, out of
// the enabled or the disabled strip image.
#pragma once

#include "Orvik/DataModel/GUIWidgets/ParamFilmStripGraphics.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"

namespace Orvik::DataModel::GUIWidgets {

// Two strip images, indexed by the inactive state: 0 disabled, 1 enabled. Until the owner sets the
// frames count the position is mapped to 2 frames of a strip counted as one frame.
class CGUIImageParamMeterGraphics : public TParamFilmStripGraphics<InactiveWidget::EStateValue> {
public:
    static constexpr int kImageCount = 2; // one per InactiveWidget::EStateValue

    // The viewer is the meter's; both it and the state outlive the graphics.
    CGUIImageParamMeterGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<InactiveWidget::EStateValue>& state);
};

} // namespace Orvik::DataModel::GUIWidgets
