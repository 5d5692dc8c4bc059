// The invisible action button of the skins.
#include "Orvik/DataModel/GUIWidgets/InvisibleActionButton.h"

namespace Orvik::DataModel::GUIWidgets {

// Binds the action before the input control, which takes its holder, and puts that control in
// front of the light widget's own targets.
CGUIInvisibleActionButton::CGUIInvisibleActionButton(Objects::IConstAction& action)
    : m_action(action, *this), m_control(&CLightWidget::GetUserMouseTarget(), &CLightWidget::GetUserKeyboardTarget(),
                                         *this, m_action.GetHolder(), m_state) {
    ConnectGraphics();
    SetAutoFocus(true);
}

// Done here because m_graphics is already destroyed when the base destructor runs.
CGUIInvisibleActionButton::~CGUIInvisibleActionButton() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
