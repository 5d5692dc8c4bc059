// The curve x scale widget: horizontal labels, its graphics connected last when built and first
// disconnected.
#include "Orvik/DataModel/GUIWidgets/CurveXScale.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIXCurveRuler::CGUIXCurveRuler(Controls::IConstCurveObject& curve) : m_viewer(curve) {
    SetMouseSensitive(false);
    ConnectGraphics();
}

CGUIXCurveRuler::~CGUIXCurveRuler() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
