// The curve y scale widget: vertical labels, its graphics connected last when built and first
// disconnected.
#include "Orvik/DataModel/GUIWidgets/CurveYScale.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIYCurveRuler::CGUIYCurveRuler(Controls::IConstCurveObject& curve) : m_viewer(curve) {
    m_graphics.SetOrientation(1);
    SetMouseSensitive(false);
    ConnectGraphics();
}

CGUIYCurveRuler::~CGUIYCurveRuler() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
