// What the action buttons share: an action holder whose held action's enabled flag the button
// takes, following the holder when it is connected to another action.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/ConnectablePointer.h"
#include "Orvik/Core/Enable.h"
#include "Orvik/DataModel/Objects/Action.h"

namespace Orvik::DataModel::GUIWidgets {

// Owns the holder (initially on the given action) and copies the held action's enabled flag to the
// target at construction and whenever it changes; connecting the holder to another action moves
// the listener, so the old action reaches the target no more. A holder connected to null disables
// the target. Neither the action nor the target is owned; the target must outlive the mirror.
class CActionEnabledMirror {
public:
    CActionEnabledMirror(Objects::IConstAction& action, Core::IEnable& target);
    // Takes its listeners off the held action: the action outlives the mirror.
    ~CActionEnabledMirror();
    CActionEnabledMirror(const CActionEnabledMirror&) = delete;
    CActionEnabledMirror& operator=(const CActionEnabledMirror&) = delete;

    Core::TConnectablePointer<Objects::IConstAction>& GetHolder() { return m_action; }

private:
    // Joins the held action's enable-changed event and takes its enabled flag.
    void AttachAction();
    // Leaves the held action's enable-changed event.
    void DetachAction();
    void FollowActionEnabled();

    Core::TConnectablePointer<Objects::IConstAction> m_action;
    Core::IEnable* m_target;
    Core::TCommand<CActionEnabledMirror> m_attachCommand{this, &CActionEnabledMirror::AttachAction};
    Core::TCommand<CActionEnabledMirror> m_detachCommand{this, &CActionEnabledMirror::DetachAction};
    Core::TCommand<CActionEnabledMirror> m_followEnabledCommand{this, &CActionEnabledMirror::FollowActionEnabled};
};

} // namespace Orvik::DataModel::GUIWidgets
