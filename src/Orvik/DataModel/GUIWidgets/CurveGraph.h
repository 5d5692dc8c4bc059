// The curve graph widget: shows one curve of the data model over its whole area as a line or bar
// graph. It binds the curve through its curve viewer (the skin binding connects the real curve to
// it later) and takes no input: it is built not mouse sensitive.
#pragma once

#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/DataModel/GUIWidgets/CurveGraphGraphics.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the curve through a CCurveGraphics on its own CCurveViewer; the builder configures the
// graphics (colour, pen and graph style, sample rate, anti-alias) and the viewer's axes. The curve
// must outlive the widget, or be replaced through the viewer's Connect before it goes.
class CGUICurveViewer : public GUI::CLightWidget {
public:
    explicit CGUICurveViewer(Controls::IConstCurveObject& curve);
    ~CGUICurveViewer() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    CCurveGraphics& GetCurveGraphics() { return m_graphics; }
    Controls::CCurveViewer& GetCurveViewer() { return m_viewer; }

private:
    Controls::CCurveViewer m_viewer;
    CCurveGraphics m_graphics{&m_viewer};
};

} // namespace Orvik::DataModel::GUIWidgets
