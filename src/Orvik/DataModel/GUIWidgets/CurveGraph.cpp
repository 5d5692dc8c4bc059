// The curve graph widget: its graphics connected last when built and first disconnected.
#include "Orvik/DataModel/GUIWidgets/CurveGraph.h"

namespace Orvik::DataModel::GUIWidgets {

CGUICurveViewer::CGUICurveViewer(Controls::IConstCurveObject& curve) : m_viewer(curve) {
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUICurveViewer::~CGUICurveViewer() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
