// The image action button of the skins.
#include "Orvik/DataModel/GUIWidgets/ImageActionButton.h"

namespace Orvik::DataModel::GUIWidgets {

// The qualified CLightWidget calls fetch the base class's targets, since the button's own
// overrides return m_control, still being built here. m_action must be declared before m_control,
// which takes its holder.
CGUIImageActionButton::CGUIImageActionButton(Objects::IConstAction& action)
    : m_action(action, *this), m_control(&CLightWidget::GetUserMouseTarget(), &CLightWidget::GetUserKeyboardTarget(),
                                         *this, m_action.GetHolder(), m_state) {
    ConnectGraphics();
    SetAutoFocus(true);
}

CGUIImageActionButton::~CGUIImageActionButton() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
