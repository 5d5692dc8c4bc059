// The image meter of the skins: a read-only param shown as one frame of a film-strip image, the
// read-only twin of the image knob. It takes no input.
#pragma once

#include "Orvik/DataModel/Controls/ParamViewer.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamMeterGraphics.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the frame of the param's position (see TParamFilmStripGraphics) out of the enabled strip,
// or the disabled one while the widget is disabled; binds the param through its viewer (the builder
// builds it on the skin model's placeholder param and connects the named one later). It has no
// controls of its own and is built not mouse sensitive, so a click reaches what lies under it; made
// mouse sensitive it takes the clicks and still changes nothing. The param must outlive the meter,
// or be replaced through the viewer's Connect before it goes.
class CGUIImageParamMeter : public GUI::CLightWidget {
public:
    explicit CGUIImageParamMeter(Controls::IConstParamObject& param);
    ~CGUIImageParamMeter() override;

    // The binding target of the param, and the builder's access to its configuration.
    Controls::CParamViewer& GetParamViewer() { return m_viewer; }
    // The strip images, frames count and direction, filled by the builder.
    CGUIImageParamMeterGraphics& GetMeterGraphics() { return m_graphics; }

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }

private:
    Controls::CParamViewer m_viewer;
    CInactiveWidgetState m_state{*this};
    CGUIImageParamMeterGraphics m_graphics{m_viewer, m_state};
};

} // namespace Orvik::DataModel::GUIWidgets
