// Many periodic commands on one timer of another provider: periods on a 10 ms grid, one
// underlying timer at their greatest common divisor, each command run when its own period is due.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Enable.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/System/TimerProvider.h"

#include <list>

namespace Orvik::System {

// Registered on its underlying provider exactly while it is enabled and has entries. Runs on the
// underlying provider's thread; AddTimer, RemoveTimer and SetEnabled are called on that thread
// (commands run by the serializer may call them) or while it does not tick.
class CTimerSerializer : public virtual Core::ICommand, public virtual ITimerProvider, public virtual Core::IEnable {
public:
    // Enabled, without entries; the provider is borrowed (null: none yet).
    explicit CTimerSerializer(ITimerProvider* underlying);
    ~CTimerSerializer() override;
    CTimerSerializer(const CTimerSerializer&) = delete;
    CTimerSerializer& operator=(const CTimerSerializer&) = delete;

    // Appends an entry, also for a command that has one already (it then runs once per entry).
    // The period is rounded up to a multiple of 10 ms, at least 10. A null command is ignored.
    void AddTimer(int periodMs, Core::ICommand* command) override;
    // Removes the command's first entry.
    void RemoveTimer(Core::ICommand*& command, bool deleteIt) override;
    // One tick of the underlying timer: runs every entry whose period is complete, in order.
    void Execute() override;

    void SetEnabled(bool enabled) override;
    bool IsEnabled() const override { return m_enabled; }
    Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }

    // Moves the registration to another provider; the serializer ends up enabled.
    void SetTimerProvider(ITimerProvider* underlying);
    // Every entry starts its period again from this tick on.
    void ResetCounters();

private:
    struct SEntry {
        Core::ICommand* command; // borrowed
        int count;               // milliseconds since the entry last ran
        int period;              // milliseconds, a multiple of 10
        bool removed;            // removed during a walk; freed once the walk is over
    };

    // A new tick re-registers the serializer while it is enabled.
    void ChangeTick(int tick);
    void Unregister();

    std::list<SEntry> m_entries; // in order of addition
    int m_tick = -1;             // milliseconds; -1 while there is no entry
    ITimerProvider* m_underlying;
    bool m_enabled = true;
    Core::CEventProvider m_enabledChangedEvent;
    int m_walks = 0; // Execute calls under way
};

} // namespace Orvik::System
