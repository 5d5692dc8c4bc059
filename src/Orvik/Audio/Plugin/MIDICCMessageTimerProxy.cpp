// The last MIDI message, relayed on the ticks of a timer.
#include "Orvik/Audio/Plugin/MIDICCMessageTimerProxy.h"

namespace Orvik::Audio::Plugin {

CConstMIDICCMessageTimerProxy::CConstMIDICCMessageTimerProxy(IConstMIDICCMessage& source,
                                                             System::ITimerProvider* timers)
    : m_source(&source), m_timer(timers, &m_timerCommand) {
    m_source->GetChangedEvent().AddListener(&m_sourceListener);
    m_timer.SetPeriod(m_refreshTime);
}

// The source's event is thread-safe: once the listener is off it, no notification still runs it.
CConstMIDICCMessageTimerProxy::~CConstMIDICCMessageTimerProxy() {
    m_source->GetChangedEvent().RemoveListener(&m_sourceListener);
    m_timer.Unregister();
}

void CConstMIDICCMessageTimerProxy::SetRefreshTime(int milliseconds) {
    m_timer.SetPeriod(milliseconds);
    m_refreshTime = milliseconds;
}

// A change that arrives while the listeners run is announced at the next tick.
void CConstMIDICCMessageTimerProxy::OnTimer() {
    if (m_pending.exchange(false))
        m_changedEvent.Notify();
}

} // namespace Orvik::Audio::Plugin
