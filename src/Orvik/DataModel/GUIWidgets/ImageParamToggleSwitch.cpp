// The image toggle switch of the skins.
#include "Orvik/DataModel/GUIWidgets/ImageParamToggleSwitch.h"

namespace Orvik::DataModel::GUIWidgets {

// Puts the switch's input control in front of the light widget's own targets; the qualified calls
// are needed because the overrides return m_userControl itself, which is not built yet at this
// point.
CGUIImageParamToggleSwitch::CGUIImageParamToggleSwitch(Controls::IParamObject& param)
    : m_control(param), m_userControl(&CLightWidget::GetUserMouseTarget(), &CLightWidget::GetUserKeyboardTarget(),
                                      *this, m_control, m_state) {
    SetAutoFocus(true);
    m_control.SetPositionsCount(kPositionsCount);
    ConnectGraphics();
}

CGUIImageParamToggleSwitch::~CGUIImageParamToggleSwitch() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
