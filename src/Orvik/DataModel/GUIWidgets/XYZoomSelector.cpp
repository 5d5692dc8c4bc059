// The XY zoom selector of the skins.
#include "Orvik/DataModel/GUIWidgets/XYZoomSelector.h"

namespace Orvik::DataModel::GUIWidgets {

// The base class's mouse target is named explicitly because this class's override returns
// m_mouseControl itself, which would then become its own next target.
CGUIXYZoomSelector::CGUIXYZoomSelector(Controls::IParamObject& xParam, Controls::IParamObject& yParam,
                                       Controls::IParamObject& xZoomParam, Controls::IParamObject& xOffsetParam,
                                       Controls::IParamObject& yZoomParam, Controls::IParamObject& yOffsetParam)
    : m_xControl(xParam), m_yControl(yParam), m_xZoomControl(xZoomParam), m_yZoomControl(yZoomParam),
      m_xOffsetControl(xOffsetParam), m_yOffsetControl(yOffsetParam),
      m_mouseControl(&CLightWidget::GetUserMouseTarget(), *this) {
    ConnectGraphics();
}

// Disconnects while m_graphics still exists; members are destroyed after this body.
CGUIXYZoomSelector::~CGUIXYZoomSelector() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
