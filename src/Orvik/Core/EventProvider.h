// Events: the subscription interface, and the framework's event provider, which runs its listener
// commands in the order they were added each time the event fires.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/ListenerList.h"
#include "Orvik/Core/Notify.h"

namespace Orvik::Core {

// Listeners are never owned by the event. Both AddListener forms return the listener, the handle
// by which the subscriber removes it later.
class IEventProvider {
public:
    // Same effect as the pointer form: implementations forward to it through the virtual table,
    // so overriding the pointer form governs both.
    virtual ICommand* AddListener(ICommand& command) = 0;
    virtual ICommand* AddListener(ICommand* command) = 0;
    virtual void RemoveListener(ICommand* command) = 0;
    // Null does nothing. Otherwise removes every entry of the command; with deleteIt the command
    // is deleted too and the caller's pointer set to null.
    virtual void ReleaseListener(ICommand*& command, bool deleteIt) = 0;
    virtual ~IEventProvider() = default;
};

// The framework's event. A listener may add, remove and delete listeners (itself included) and
// fire the event again while it runs: a listener that is still running is not re-entered, every
// other listener runs in the nested notification, and listeners appended during a notification
// run in it. Destroying the provider from one of its own listeners is not supported.
// Not thread-safe (see CMTEventProvider).
class CEventProvider : public virtual IEventProvider, public virtual INotify {
public:
    CEventProvider() = default;
    ~CEventProvider() override = default; // frees the entries; the listeners stay alive

    ICommand* AddListener(ICommand& command) override;
    // Appends; a command added twice runs twice per notification. A null command is not added.
    ICommand* AddListener(ICommand* command) override;
    void RemoveListener(ICommand* command) override;
    void ReleaseListener(ICommand*& command, bool deleteIt) override;
    void Notify() override;

protected:
    bool HasListeners() const { return !m_listeners.IsEmpty(); }

private:
    CListenerList m_listeners; // of ICommand*
};

} // namespace Orvik::Core
