// Actions bound to member functions of a target object, so that skins and menus can run the
// editor's operations and those of the undo history. TActionWrapper runs the target's function at
// once on the calling thread; TConstAsyncActionWrapper queues it on a thread invoker, so that it runs
// after the widget or menu handler that started it has returned (the function may replace the skin
// that holds that widget, or run a modal menu loop of its own).
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/Objects/Action.h"
#include "Orvik/DataModel/Objects/ActionInfo.h"
#include "Orvik/System/AsyncCommand.h"
#include "Orvik/System/ThreadInvoker.h"

namespace Orvik::DataModel::Objects {

// What both wrappers take of their target besides the function they run: whether it is enabled
// and the event that announces a change of that, relayed as the wrapper's own enabled-changed
// event. The relay listens to the target's event from construction to destruction.
template <class Target> class TActionEnabledRelay {
public:
    using IsEnabledMethod = bool (Target::*)() const;
    using EventGetter = Core::IEventProvider& (Target::*)();

    // The target outlives the relay; either function may be null.
    TActionEnabledRelay(Target* target, IsEnabledMethod isEnabled, EventGetter eventGetter)
        : m_target(target), m_isEnabled(isEnabled), m_eventGetter(eventGetter) {
        if (m_eventGetter != nullptr)
            (m_target->*m_eventGetter)().AddListener(m_listener);
    }
    // The listener leaves the target's event before the own event goes.
    ~TActionEnabledRelay() {
        if (m_eventGetter != nullptr)
            (m_target->*m_eventGetter)().RemoveListener(&m_listener);
    }
    TActionEnabledRelay(const TActionEnabledRelay&) = delete;
    TActionEnabledRelay& operator=(const TActionEnabledRelay&) = delete;

    bool HasIsEnabled() const { return m_isEnabled != nullptr; }
    bool HasEvent() const { return m_eventGetter != nullptr; }
    // Only with an is-enabled function.
    bool AskTarget() const { return (m_target->*m_isEnabled)(); }
    Core::CEventProvider& GetEvent() { return m_enabledChangedEvent; }

private:
    void Relay() { m_enabledChangedEvent.Notify(); }

    Target* m_target;
    IsEnabledMethod m_isEnabled;
    EventGetter m_eventGetter;
    Core::CEventProvider m_enabledChangedEvent;
    Core::TCommand<TActionEnabledRelay> m_listener{this, &TActionEnabledRelay::Relay};
};

// An action that calls the target's function when executed, whatever its enabled state (menus and
// widgets look at that before they execute). Without an is-enabled function it keeps an enabled flag
// of its own, true at first. Runs on the caller's thread and takes no lock.
template <class Target> class TActionWrapper : public virtual IAction {
public:
    using ExecuteMethod = typename Core::TCommand<Target>::Method;
    using IsEnabledMethod = typename TActionEnabledRelay<Target>::IsEnabledMethod;
    using EventGetter = typename TActionEnabledRelay<Target>::EventGetter;
    using SetEnabledMethod = void (Target::*)(bool);

    // The target outlives the wrapper; the last three functions may be null. Name and comment are
    // empty until the owner sets them through GetWritableInfo.
    TActionWrapper(Target* target, ExecuteMethod execute, IsEnabledMethod isEnabled = nullptr,
                   EventGetter eventGetter = nullptr, SetEnabledMethod setEnabled = nullptr)
        : m_target(target), m_command(target, execute), m_setEnabled(setEnabled),
          m_relay(target, isEnabled, eventGetter) {}
    TActionWrapper(const TActionWrapper&) = delete;
    TActionWrapper& operator=(const TActionWrapper&) = delete;

    IActionInfo& GetWritableInfo() { return m_info; }
    const IConstActionInfo& GetInfo() const override { return m_info; }

    // The target's answer, which becomes the own flag, or the own flag without a function.
    bool IsEnabled() const override {
        if (m_relay.HasIsEnabled())
            m_enabled = m_relay.AskTarget();
        return m_enabled;
    }
    // Also raised whenever the target's event fires.
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_relay.GetEvent(); }
    // Nothing for the value the flag holds. Otherwise the flag takes it and the target's setter
    // gets it; the own event announces it unless the target has both a setter and an event, whose
    // firing is relayed.
    void SetEnabled(bool enabled) override {
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        if (m_setEnabled != nullptr)
            (m_target->*m_setEnabled)(enabled);
        if (m_setEnabled == nullptr || !m_relay.HasEvent())
            m_relay.GetEvent().Notify();
    }
    void Execute() override { m_command.Execute(); }

private:
    CActionInfo m_info;
    Target* m_target;
    Core::TCommand<Target> m_command;
    SetEnabledMethod m_setEnabled;
    TActionEnabledRelay<Target> m_relay;
    mutable bool m_enabled = true; // stores the target's last answer
};

// An action whose execution is posted to a thread invoker: Execute returns at once and the target's
// function runs later on the invoker's thread, once per execution. Enabled exactly when the
// target's is-enabled function says so, always without one; it cannot be disabled from outside.
// Executions still queued when the wrapper is destroyed run nothing.
template <class Target> class TConstAsyncActionWrapper : public virtual IConstAction {
public:
    using ExecuteMethod = typename Core::TCommand<Target>::Method;
    using IsEnabledMethod = typename TActionEnabledRelay<Target>::IsEnabledMethod;
    using EventGetter = typename TActionEnabledRelay<Target>::EventGetter;

    // The target outlives the wrapper; the invoker (not owned) outlives it too. The last two
    // functions may be null.
    TConstAsyncActionWrapper(Target* target, System::IThreadInvoker* invoker, ExecuteMethod execute,
                             IsEnabledMethod isEnabled = nullptr, EventGetter eventGetter = nullptr)
        : m_command(invoker, target, execute), m_relay(target, isEnabled, eventGetter) {}
    TConstAsyncActionWrapper(const TConstAsyncActionWrapper&) = delete;
    TConstAsyncActionWrapper& operator=(const TConstAsyncActionWrapper&) = delete;

    IActionInfo& GetWritableInfo() { return m_info; }
    const IConstActionInfo& GetInfo() const override { return m_info; }
    bool IsEnabled() const override { return !m_relay.HasIsEnabled() || m_relay.AskTarget(); }
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_relay.GetEvent(); }
    void Execute() override { m_command.Execute(); }

private:
    CActionInfo m_info;
    System::TAsyncCommand<Target> m_command;
    TActionEnabledRelay<Target> m_relay;
};

} // namespace Orvik::DataModel::Objects
