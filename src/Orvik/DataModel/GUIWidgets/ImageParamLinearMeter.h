// The linear meter of the skins: a read-only param shown as a straight track whose selected part
// grows with the value, with a thumb at the value's point. It takes no input.
#pragma once

#include "Orvik/DataModel/Controls/ParamViewer.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamLinearMeterGraphics.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Draws the enabled pictures, or the disabled ones while the widget is disabled (see
// CGUIImageParamLinearMeterGraphics); binds the param through its viewer (the builder builds it on
// the skin model's placeholder param and connects the named one later). It has no controls of its
// own and is built not mouse sensitive, so a click reaches what lies under it; made mouse sensitive
// it takes the clicks and still changes nothing. The param must outlive the meter, or be replaced
// through the viewer's Connect before it goes.
class CGUIImageParamLinearMeter : public GUI::CLightWidget {
public:
    explicit CGUIImageParamLinearMeter(Controls::IConstParamObject& param);
    ~CGUIImageParamLinearMeter() override;

    // The binding target of the param, and the builder's access to its configuration.
    Controls::CParamViewer& GetParamViewer() { return m_viewer; }
    // The orientation, margins, centres and pictures, filled by the builder.
    CGUIImageParamLinearMeterGraphics& GetMeterGraphics() { return m_graphics; }

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }

private:
    Controls::CParamViewer m_viewer;
    CGUIImageParamLinearMeterGraphics m_graphics{m_viewer, GetState()};
};

} // namespace Orvik::DataModel::GUIWidgets
