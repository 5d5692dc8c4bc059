// The curve grid widget: its graphics connected last when built and first disconnected.
#include "Orvik/DataModel/GUIWidgets/CurveGrid.h"

namespace Orvik::DataModel::GUIWidgets {

CGUICurveGridViewer::CGUICurveGridViewer(Controls::IConstCurveObject& curve) : m_viewer(curve) {
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUICurveGridViewer::~CGUICurveGridViewer() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
