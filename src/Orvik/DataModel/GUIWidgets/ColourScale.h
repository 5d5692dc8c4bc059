// The colour scale widget: an opaque bar of a colour gradient over the range of a param
// description the skin names, as the legend of a colour map. It binds the description through a
// viewer configuration of its own (the skin binding sets the real description later) and takes no
// input: it is built not mouse sensitive.
#pragma once

#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/DataModel/GUIWidgets/ColourScaleGraphics.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the gradient through a CColorScaleGraphics on its own CParamViewerConfig; the builder sets
// the low and high colours and the orientation. The description must outlive the widget, or be
// replaced through the configuration before it goes.
class CGUIColorScaleViewer : public GUI::CLightWidget {
public:
    explicit CGUIColorScaleViewer(Objects::IConstParamInfo& description);
    ~CGUIColorScaleViewer() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    CColorScaleGraphics& GetColorScaleGraphics() { return m_graphics; }
    Controls::CParamViewerConfig& GetConfig() { return m_config; }

private:
    Controls::CParamViewerConfig m_config;
    CColorScaleGraphics m_graphics{&m_config};
};

} // namespace Orvik::DataModel::GUIWidgets
