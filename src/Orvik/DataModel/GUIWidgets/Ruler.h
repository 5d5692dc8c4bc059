// The ruler widget: a strip of value labels along the axis of a param description the skin names.
// It binds the description through a viewer configuration of its own (the skin binding sets the
// real description later) and takes no input: it is built not mouse sensitive.
#pragma once

#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/DataModel/GUIWidgets/RulerGraphics.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the labels through a CGUIRulerGraphics on its own CParamViewerConfig; the builder sets
// orientation, margin, centring, colour and font. The description must outlive the widget, or be
// replaced through the configuration before it goes.
class CGUIRuler : public GUI::CLightWidget {
public:
    explicit CGUIRuler(Objects::IConstParamInfo& description);
    ~CGUIRuler() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    CGUIRulerGraphics& GetRulerGraphics() { return m_graphics; }
    Controls::CParamViewerConfig& GetConfig() { return m_config; }

private:
    Controls::CParamViewerConfig m_config;
    CGUIRulerGraphics m_graphics{&m_config};
};

} // namespace Orvik::DataModel::GUIWidgets
