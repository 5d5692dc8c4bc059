// The surface colour map widget: a surface of the data model as a flat picture coloured from a low
// to a high colour, under grids and scales like a curve graph. It binds the surface through its
// surface viewer (the skin binding connects the real surface later) and takes no input: it is
// built not mouse sensitive.
#pragma once

#include "Orvik/DataModel/Controls/SurfaceViewer.h"
#include "Orvik/DataModel/GUIWidgets/SurfaceColourMapDrawer.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows a CGUISurfaceColorMapDrawer on its own CSurfaceViewer; the builder sets the colours, the
// sample rate and the viewer's axes. The surface must outlive the widget, or be replaced through
// the viewer's Connect before it goes.
class CGUISurfaceColorMap : public GUI::CLightWidget {
public:
    explicit CGUISurfaceColorMap(Controls::IConstSurfaceObject& surface);
    ~CGUISurfaceColorMap() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_drawer; }
    CGUISurfaceColorMapDrawer& GetDrawer() { return m_drawer; }
    Controls::CSurfaceViewer& GetSurfaceViewer() { return m_viewer; }

private:
    Controls::CSurfaceViewer m_viewer;
    CGUISurfaceColorMapDrawer m_drawer{&m_viewer};
};

} // namespace Orvik::DataModel::GUIWidgets
