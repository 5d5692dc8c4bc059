// Actions.
#include "Orvik/DataModel/Objects/Action.h"

namespace Orvik::DataModel::Objects {

// Wraps a command behind an enabled flag that Execute checks on each call.
CAction::CAction(Core::ICommand* command, bool takeOwnership)
    : m_command(command, takeOwnership ? Core::TOwnership<Core::ICommand>::kOwned
                                       : Core::TOwnership<Core::ICommand>::kNotOwned) {}

void CAction::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    // Stored before notifying, so a listener that calls IsEnabled gets the new state.
    m_enabled = enabled;
    m_enabledChangedEvent.Notify();
}

void CAction::Execute() {
    if (m_enabled && m_command.GetObject() != nullptr)
        m_command.GetObject()->Execute();
}

} // namespace Orvik::DataModel::Objects
