// The curve grid widget: the lines of a grid on the two axes of a curve, so that it lines up with a
// curve graph of the same curve laid over it. It binds the curve through its curve viewer (the skin
// binding connects the real curve later) and takes no input: it is built not mouse sensitive.
#pragma once

#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/DataModel/GUIWidgets/GridGraphics.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows a CGridGraphics on the X and Y configurations of its own CCurveViewer: the X configuration
// always gives the vertical lines, whatever the viewer's orientation. The builder configures the
// graphics and the viewer's axes. The curve must outlive the widget, or be replaced through the
// viewer's Connect before it goes.
class CGUICurveGridViewer : public GUI::CLightWidget {
public:
    explicit CGUICurveGridViewer(Controls::IConstCurveObject& curve);
    ~CGUICurveGridViewer() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    CGridGraphics& GetGridGraphics() { return m_graphics; }
    Controls::CCurveViewer& GetCurveViewer() { return m_viewer; }

private:
    Controls::CCurveViewer m_viewer;
    CGridGraphics m_graphics{&m_viewer.GetXConfig(), &m_viewer.GetYConfig()};
};

} // namespace Orvik::DataModel::GUIWidgets
