// The grid widget: the lines of a grid over the axes of two param descriptions the skin names, the
// backdrop of a graph. It binds the descriptions through viewer configurations of its own (the skin
// binding sets the real descriptions later) and takes no input: it is built not mouse sensitive.
#pragma once

#include "Orvik/DataModel/Controls/ParamViewerConfig.h"
#include "Orvik/DataModel/GUIWidgets/GridGraphics.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows a CGridGraphics on its own x and y CParamViewerConfig, the x axis giving the vertical
// lines; the builder sets colours, pen styles, subdivisions and hides an axis it has no description
// for. A change of either configuration repaints the whole grid. The descriptions must outlive the
// widget, or be replaced through the configurations before they go.
class CGUIGrid : public GUI::CLightWidget {
public:
    CGUIGrid(Objects::IConstParamInfo& xDescription, Objects::IConstParamInfo& yDescription);
    ~CGUIGrid() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    CGridGraphics& GetGridGraphics() { return m_graphics; }
    Controls::CParamViewerConfig& GetXConfig() { return m_xConfig; }
    Controls::CParamViewerConfig& GetYConfig() { return m_yConfig; }

private:
    Controls::CParamViewerConfig m_xConfig;
    Controls::CParamViewerConfig m_yConfig;
    CGridGraphics m_graphics{&m_xConfig, &m_yConfig};
};

} // namespace Orvik::DataModel::GUIWidgets
