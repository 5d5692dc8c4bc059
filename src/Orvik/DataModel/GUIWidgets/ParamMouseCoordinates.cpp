// The XY param pad of the skins.
#include "Orvik/DataModel/GUIWidgets/ParamMouseCoordinates.h"

namespace Orvik::DataModel::GUIWidgets {

// Builds the two param controls before the mouse control that writes through them, connects the
// graphics once all members exist and disconnects them before any is destroyed.
CGUIParamMouseCoordinates::CGUIParamMouseCoordinates(Controls::IParamObject& xParam, Controls::IParamObject& yParam)
    : m_xControl(xParam), m_yControl(yParam),
      m_mouseControl(&CLightWidget::GetUserMouseTarget(), m_graphics, m_xControl, m_yControl) {
    ConnectGraphics();
}

CGUIParamMouseCoordinates::~CGUIParamMouseCoordinates() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
