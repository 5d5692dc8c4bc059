// The image action button of the skins.
#include "Orvik/DataModel/GUIWidgets/ImageActionButton.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIImageActionButton::CGUIImageActionButton(Objects::IConstAction& action)
    : m_action(&action),
      m_control(&CLightWidget::GetUserMouseTarget(), &CLightWidget::GetUserKeyboardTarget(), *this, m_action, m_state) {
    m_action.GetAfterChangeEvent().AddListener(m_attachCommand);
    m_action.GetBeforeChangeEvent().AddListener(m_detachCommand);
    ConnectGraphics();
    AttachAction();
    SetAutoFocus(true);
}

CGUIImageActionButton::~CGUIImageActionButton() {
    DisconnectGraphics();
    DetachAction();
    m_action.GetBeforeChangeEvent().RemoveListener(&m_detachCommand);
    m_action.GetAfterChangeEvent().RemoveListener(&m_attachCommand);
}

void CGUIImageActionButton::AttachAction() {
    Objects::IConstAction* action = m_action.Get();
    if (action != nullptr)
        action->GetEnabledChangedEvent().AddListener(m_followEnabledCommand);
    FollowActionEnabled();
}

void CGUIImageActionButton::DetachAction() {
    if (Objects::IConstAction* action = m_action.Get())
        action->GetEnabledChangedEvent().RemoveListener(&m_followEnabledCommand);
}

void CGUIImageActionButton::FollowActionEnabled() {
    const Objects::IConstAction* action = m_action.Get();
    SetEnabled(action != nullptr && action->IsEnabled());
}

} // namespace Orvik::DataModel::GUIWidgets
