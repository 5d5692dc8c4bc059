// The curve x scale widget: the values of a curve's X axis written along its width, under or over a
// graph of the curve, on the positions of a grid's main lines. It binds the curve through its curve
// viewer (the skin binding connects the real curve later) and takes no input: it is built not
// mouse sensitive.
#pragma once

#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/DataModel/GUIWidgets/RulerGraphics.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows a horizontal CGUIRulerGraphics on the X configuration of its own CCurveViewer; the builder
// sets margin, centring, colour, font and the label format, and the viewer's axes. A change of the
// configuration repaints the labels. The curve must outlive the widget, or be replaced through the
// viewer's Connect before it goes.
class CGUIXCurveRuler : public GUI::CLightWidget {
public:
    explicit CGUIXCurveRuler(Controls::IConstCurveObject& curve);
    ~CGUIXCurveRuler() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    CGUIRulerGraphics& GetRulerGraphics() { return m_graphics; }
    Controls::CCurveViewer& GetCurveViewer() { return m_viewer; }

private:
    Controls::CCurveViewer m_viewer;
    CGUIRulerGraphics m_graphics{&m_viewer.GetXConfig()};
};

} // namespace Orvik::DataModel::GUIWidgets
