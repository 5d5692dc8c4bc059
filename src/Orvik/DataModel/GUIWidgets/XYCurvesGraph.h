// The XY curves graph widget: plots two curves of the data model against each other, the first
// across and the second upwards, as dots or a connected path. It binds each curve through a curve
// viewer of its own (the skin binding connects the real curves later) and takes no input: it is
// built not mouse sensitive.
#pragma once

#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/DataModel/GUIWidgets/XYCurvesGraphGraphics.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the pair through a CXYCurvesGraphics on its two CCurveViewer members, X first; the builder
// configures the graphics. Both curves must outlive the widget, or be replaced through the
// viewers' Connect before they go.
class CXYCurvesViewer : public GUI::CLightWidget {
public:
    CXYCurvesViewer(Controls::IConstCurveObject& xCurve, Controls::IConstCurveObject& yCurve);
    ~CXYCurvesViewer() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    CXYCurvesGraphics& GetXYCurvesGraphics() { return m_graphics; }
    Controls::CCurveViewer& GetXViewer() { return m_xViewer; }
    Controls::CCurveViewer& GetYViewer() { return m_yViewer; }

private:
    Controls::CCurveViewer m_xViewer;
    Controls::CCurveViewer m_yViewer;
    CXYCurvesGraphics m_graphics{&m_xViewer, &m_yViewer};
};

} // namespace Orvik::DataModel::GUIWidgets
