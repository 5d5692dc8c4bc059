// The invisible toggle switch of the skins.
#include "Orvik/DataModel/GUIWidgets/InvisibleParamToggleSwitch.h"

namespace Orvik::DataModel::GUIWidgets {

// Links the param control and the state to an input control placed in front of the light widget's
// own targets.
CGUIInvisibleParamToggleSwitch::CGUIInvisibleParamToggleSwitch(Controls::IParamObject& param)
    : m_control(param), m_userControl(&CLightWidget::GetUserMouseTarget(), &CLightWidget::GetUserKeyboardTarget(),
                                      *this, m_control, m_state) {
    SetAutoFocus(true);
    m_control.SetPositionsCount(kPositionsCount);
    ConnectGraphics();
}

// The picture is a member, gone before the base destructor runs, so it is disconnected here.
CGUIInvisibleParamToggleSwitch::~CGUIInvisibleParamToggleSwitch() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
