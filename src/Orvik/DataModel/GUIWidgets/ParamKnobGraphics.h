// The picture of the image knob and the image param button: one frame of a film strip chosen by
// the param's position, out of the strip image of the widget's pushable state.
#pragma once

#include "Orvik/DataModel/GUIWidgets/ParamFilmStripGraphics.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"

namespace Orvik::DataModel::GUIWidgets {

// Five strip images, indexed by the pushable state: 0 disabled, 1 normal, 2 focus, 3 hover, 4
// pushed. Disabling the widget shows the disabled strip at the frame of the present position.
class CParamKnobGraphics : public TParamFilmStripGraphics<PushableWidget::EStateValue> {
public:
    static constexpr int kImageCount = 5; // one per PushableWidget::EStateValue

    // The viewer is the param control's; both it and the state outlive the graphics.
    CParamKnobGraphics(Controls::IParamViewer& viewer, Core::TIConstValue<PushableWidget::EStateValue>& state);
};

} // namespace Orvik::DataModel::GUIWidgets
