// The image param button of the skins.
#include "Orvik/DataModel/GUIWidgets/ImageParamButton.h"

namespace Orvik::DataModel::GUIWidgets {

// Builds the user control over the base widget's own input targets, named with their class because
// the overrides return that very control, and keeps the graphics connected until destruction.
CGUIImageParamButton::CGUIImageParamButton(Controls::IParamObject& param)
    : m_control(param), m_userControl(&CLightWidget::GetUserMouseTarget(), &CLightWidget::GetUserKeyboardTarget(),
                                      *this, m_control, m_state) {
    SetAutoFocus(true);
    ConnectGraphics();
}

CGUIImageParamButton::~CGUIImageParamButton() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
