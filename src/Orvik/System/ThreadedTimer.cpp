// The threaded timer.
#include "Orvik/System/ThreadedTimer.h"

namespace Orvik::System {

// The loop is declared before the synchronised timer, so it already exists when its address is
// passed on.
CThreadedTimer::CThreadedTimer(IThreadInvoker* target) : m_target(target), m_synchronizedTimer(&m_loop, m_target) {}

void CThreadedTimer::AddTimer(int periodMs, Core::ICommand* command) {
    m_synchronizedTimer.AddTimer(periodMs, command);
}

void CThreadedTimer::RemoveTimer(Core::ICommand*& command, bool deleteIt) {
    m_synchronizedTimer.RemoveTimer(command, deleteIt);
}

void CThreadedTimer::SetEnabled(bool enabled) {
    if (enabled == m_enabled.load())
        return;
    m_enabled.store(enabled);
    if (!enabled)
        m_loop.Stop();
    else if (!m_loop.IsActive())
        m_loop.Start();
    // Sent only on a real change, and after the loop was started or stopped, so listeners find the
    // switch complete.
    m_enabledChangedEvent.Notify();
}

} // namespace Orvik::System
