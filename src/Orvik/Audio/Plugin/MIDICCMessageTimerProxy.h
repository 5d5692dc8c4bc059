// The last MIDI control change as a skin model sees it: a read-only view of the message that the
// streaming thread writes, whose changes are announced on the ticks of the model's timer, at most
// once per tick, on the thread where the model's timer provider runs its commands.
#pragma once

#include "Orvik/Audio/Plugin/MIDICCMessage.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Core/RefreshTime.h"
#include "Orvik/DataModel/TimerRegistration.h"
#include "Orvik/System/TimerProvider.h"

#include <atomic>

namespace Orvik::Audio::Plugin {

// The getters read the source at the moment of the call, so a reader may see a newer message than
// the one that caused a notification. The source's changed event may fire on any thread: its
// listener only raises an atomic flag. Everything else (the ticks, the proxy's own changed event,
// SetRefreshTime) runs on the timer provider's thread. The source and the provider are borrowed
// and outlive the proxy.
class CConstMIDICCMessageTimerProxy : public virtual IConstMIDICCMessage, public virtual Core::IRefreshTime {
public:
    static constexpr int kDefaultRefreshTime = 50; // ms

    // Listens to the source and starts the timer at the default period. A null provider runs no
    // timer.
    CConstMIDICCMessageTimerProxy(IConstMIDICCMessage& source, System::ITimerProvider* timers);
    // Stops listening to the source, then stops the timer: after it, a change of the source
    // reaches no listener of the proxy.
    ~CConstMIDICCMessageTimerProxy() override;
    CConstMIDICCMessageTimerProxy(const CConstMIDICCMessageTimerProxy&) = delete;
    CConstMIDICCMessageTimerProxy& operator=(const CConstMIDICCMessageTimerProxy&) = delete;

    int GetChannel() const override { return m_source->GetChannel(); }
    int GetController() const override { return m_source->GetController(); }
    int GetValue() const override { return m_source->GetValue(); }
    SMIDICCMessageData GetData() const override { return m_source->GetData(); }
    // Notified on a tick that follows one or more changes of the source.
    Core::IEventProvider& GetChangedEvent() override { return m_changedEvent; }

    // The timer moves to the new period (at least 1 ms with the provider); the period given is what
    // GetRefreshTime returns. The timer command stays the same, so a listener of the proxy's own
    // changed event, which runs inside a tick, may call it.
    void SetRefreshTime(int milliseconds) override;
    int GetRefreshTime() const override { return m_refreshTime; }

protected:
    // One tick: the changed event when the source changed since the last tick, else nothing.
    virtual void OnTimer();

private:
    void OnSourceChanged() { m_pending.store(true); }
    void RunTimer() { OnTimer(); }

    Core::CEventProvider m_changedEvent;
    std::atomic<bool> m_pending{false};
    IConstMIDICCMessage* m_source; // borrowed
    Core::TCommand<CConstMIDICCMessageTimerProxy> m_sourceListener{this,
                                                                   &CConstMIDICCMessageTimerProxy::OnSourceChanged};
    Core::TCommand<CConstMIDICCMessageTimerProxy> m_timerCommand{this, &CConstMIDICCMessageTimerProxy::RunTimer};
    int m_refreshTime = kDefaultRefreshTime;
    DataModel::CTimerRegistration m_timer;
};

} // namespace Orvik::Audio::Plugin
