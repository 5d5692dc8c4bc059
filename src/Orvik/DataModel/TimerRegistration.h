// A timer command's registration with a timer provider: registered at a period, moved to another
// period in place, removed at the latest at destruction. The command itself stays its owner's.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/System/TimerProvider.h"

namespace Orvik::DataModel {

class CTimerRegistration {
public:
    // A period below 1 ms is registered as 1 ms: a period of 0 would make the command due on
    // every pass of the provider's loop.
    static int ProviderPeriod(int periodMs) { return periodMs < 1 ? 1 : periodMs; }

    // Not registered yet. A null provider never registers anything.
    CTimerRegistration(System::ITimerProvider* timers, Core::ICommand* command)
        : m_timers(timers), m_command(command) {}
    ~CTimerRegistration() { Unregister(); }
    CTimerRegistration(const CTimerRegistration&) = delete;
    CTimerRegistration& operator=(const CTimerRegistration&) = delete;

    // Registers the command, or moves it to the new period: the same command is removed without
    // being deleted and added again, so the command may change its own period while it runs.
    void SetPeriod(int periodMs) {
        if (m_timers == nullptr)
            return;
        Unregister();
        m_timers->AddTimer(ProviderPeriod(periodMs), m_command);
        m_registered = true;
    }

    // Stops the timer (the command is not deleted).
    void Unregister() {
        if (!m_registered)
            return;
        Core::ICommand* command = m_command;
        m_timers->RemoveTimer(command, false);
        m_registered = false;
    }

private:
    System::ITimerProvider* m_timers;
    Core::ICommand* m_command;
    bool m_registered = false;
};

} // namespace Orvik::DataModel
