// The invisible param button of the skins.
#include "Orvik/DataModel/GUIWidgets/InvisibleParamButton.h"

namespace Orvik::DataModel::GUIWidgets {

// Puts the button's input control in front of the light widget's own targets and lends it the
// param control and the state, which are declared earlier and so already built.
CGUIInvisibleParamButton::CGUIInvisibleParamButton(Controls::IParamObject& param)
    : m_control(param), m_userControl(&CLightWidget::GetUserMouseTarget(), &CLightWidget::GetUserKeyboardTarget(),
                                      *this, m_control, m_state) {
    SetAutoFocus(true);
    ConnectGraphics();
}

CGUIInvisibleParamButton::~CGUIInvisibleParamButton() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
