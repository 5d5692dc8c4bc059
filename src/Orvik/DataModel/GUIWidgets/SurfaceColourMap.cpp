// The surface colour map widget: its drawer connected last when built and first disconnected.
#include "Orvik/DataModel/GUIWidgets/SurfaceColourMap.h"

namespace Orvik::DataModel::GUIWidgets {

CGUISurfaceColorMap::CGUISurfaceColorMap(Controls::IConstSurfaceObject& surface) : m_viewer(surface) {
    SetMouseSensitive(false);
    ConnectGraphics();
}

CGUISurfaceColorMap::~CGUISurfaceColorMap() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
