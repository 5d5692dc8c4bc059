// The thread-safe event provider, for events subscribed to or fired from more than one thread.
#pragma once

#include "Orvik/Core/EventProvider.h"
#include "Orvik/System/CriticalSection.h"

#include <atomic>

namespace Orvik::System {

// Every operation runs under the provider's own recursive lock, and Notify holds it for the whole
// walk, listeners included. A listener may therefore subscribe, unsubscribe or fire on its own
// thread, while another thread that subscribes or fires waits until the notification is done.
// Listeners must not wait for a thread that needs this provider. An event without listeners is
// fired without the lock (a curve holder nobody watches, notified at every publication): a
// listener added meanwhile on another thread is as if added just after the notification. Events
// may share a tally of those among them that have listeners, so that a notifier of many events
// learns from one read that none of them has any.
class CMTEventProvider : public Core::CEventProvider {
public:
    CMTEventProvider() = default;
    // The lock (a member) goes before the listener list (the base).
    ~CMTEventProvider() override = default;

    // Takes the lock, then calls the pointer form, which takes it again.
    Core::ICommand* AddListener(Core::ICommand& command) override;
    Core::ICommand* AddListener(Core::ICommand* command) override;
    void RemoveListener(Core::ICommand* command) override;
    void ReleaseListener(Core::ICommand*& command, bool deleteIt) override;
    // Inline, as most events fired at every publication have no listener.
    void Notify() override {
        if (m_listening.load(std::memory_order_acquire))
            NotifyListeners();
    }

    // From now on `tally` (borrowed, null for none) counts this event while it has listeners,
    // beside the other events that share it; this event's destruction leaves it as it is.
    void SetListenedTally(std::atomic<int>* tally);

private:
    // Notify, for an event with listeners.
    void NotifyListeners();
    // Under the lock, after every change of the listeners.
    void NoteListeners();

    CCriticalSection m_lock;
    std::atomic<bool> m_listening{false};
    std::atomic<int>* m_listenedTally = nullptr; // borrowed
};

} // namespace Orvik::System
