// The enabled flag of an action button, copied from its held action.
#include "Orvik/DataModel/GUIWidgets/ActionEnabledMirror.h"

namespace Orvik::DataModel::GUIWidgets {

// Keeps the target's enabled flag equal to the held action's. The before-change event detaches the
// listener while the holder still has the old action, and the after-change event attaches it to
// the new one. Attaching also copies the flag, so the constructor ends with it.
CActionEnabledMirror::CActionEnabledMirror(Objects::IConstAction& action, Core::IEnable& target)
    : m_action(&action), m_target(&target) {
    m_action.GetAfterChangeEvent().AddListener(m_attachCommand);
    m_action.GetBeforeChangeEvent().AddListener(m_detachCommand);
    AttachAction();
}

CActionEnabledMirror::~CActionEnabledMirror() {
    DetachAction();
    // The commands are members and die before the holder, so they leave its events here.
    m_action.GetBeforeChangeEvent().RemoveListener(&m_detachCommand);
    m_action.GetAfterChangeEvent().RemoveListener(&m_attachCommand);
}

void CActionEnabledMirror::AttachAction() {
    if (Objects::IConstAction* action = m_action.Get())
        action->GetEnabledChangedEvent().AddListener(m_followEnabledCommand);
    // Runs for a null action too, which disables the target.
    FollowActionEnabled();
}

void CActionEnabledMirror::DetachAction() {
    if (Objects::IConstAction* action = m_action.Get())
        action->GetEnabledChangedEvent().RemoveListener(&m_followEnabledCommand);
}

void CActionEnabledMirror::FollowActionEnabled() {
    const Objects::IConstAction* action = m_action.Get();
    m_target->SetEnabled(action != nullptr && action->IsEnabled());
}

} // namespace Orvik::DataModel::GUIWidgets
