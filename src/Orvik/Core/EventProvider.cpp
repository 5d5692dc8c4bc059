// The framework's event provider.
#include "Orvik/Core/EventProvider.h"

namespace Orvik::Core {

ICommand* CEventProvider::AddListener(ICommand& command) { return AddListener(&command); }

ICommand* CEventProvider::AddListener(ICommand* command) { return m_listeners.Add(command); }

void CEventProvider::RemoveListener(ICommand* command) { m_listeners.RemoveAll(command); }

void CEventProvider::ReleaseListener(ICommand*& command, bool deleteIt) { m_listeners.Release(command, deleteIt); }

void CEventProvider::Notify() {
    // Most events fire with nobody listening (a held value's own event, a curve nobody draws).
    if (!m_listeners.IsEmpty())
        m_listeners.ExecuteAll<ICommand>();
}

} // namespace Orvik::Core
