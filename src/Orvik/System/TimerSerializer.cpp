// The timer serializer.
#include "Orvik/System/TimerSerializer.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>

namespace Orvik::System {

using Core::ICommand;

namespace {

constexpr int kGridMs = 10; // every period is a multiple of this, and at least this

// Up to the next multiple of the grid; periods too large for an int stay at the largest multiple.
int RoundPeriod(int periodMs) {
    constexpr std::int64_t kLargest = std::numeric_limits<int>::max() / kGridMs * kGridMs;
    std::int64_t period = std::max<std::int64_t>(periodMs, kGridMs);
    period = (period + kGridMs - 1) / kGridMs * kGridMs;
    return static_cast<int>(std::min(period, kLargest));
}

} // namespace

CTimerSerializer::CTimerSerializer(ITimerProvider* underlying) : m_underlying(underlying) {}

CTimerSerializer::~CTimerSerializer() {
    if (m_enabled && m_tick != -1)
        Unregister();
}

void CTimerSerializer::AddTimer(int periodMs, ICommand* command) {
    if (command == nullptr)
        return;
    int period = RoundPeriod(periodMs);
    m_entries.push_back({command, 0, period, false});
    ChangeTick(m_tick == -1 ? period : std::gcd(m_tick, period));
}

void CTimerSerializer::RemoveTimer(ICommand*& command, bool deleteIt) {
    auto entry = std::find_if(m_entries.begin(), m_entries.end(),
                              [command](const SEntry& e) { return !e.removed && e.command == command; });
    if (entry != m_entries.end()) {
        // A walk under way may stand on this entry: it is only marked, and freed after the walk.
        if (m_walks > 0)
            entry->removed = true;
        else
            m_entries.erase(entry);
    }
    if (deleteIt && command != nullptr) {
        delete command;
        command = nullptr;
    }

    int tick = -1;
    for (const SEntry& remaining : m_entries) {
        if (!remaining.removed)
            tick = tick == -1 ? remaining.period : std::gcd(tick, remaining.period);
    }
    if (tick == -1) {
        Unregister();
        m_tick = -1;
        return;
    }
    ChangeTick(std::max(tick, kGridMs));
}

void CTimerSerializer::Execute() {
    const int tick = m_tick;
    if (tick <= 0 || m_entries.empty())
        return;
    ++m_walks;
    // Entries added by the commands of this walk are not visited: they start with the next tick.
    const auto last = std::prev(m_entries.end());
    for (auto entry = m_entries.begin();; ++entry) {
        if (!entry->removed) {
            // Compared before adding, so that a count near a huge period cannot overflow.
            if (tick >= entry->period - entry->count) {
                entry->count = 0;
                entry->command->Execute();
            } else {
                entry->count += tick;
            }
        }
        if (entry == last)
            break;
    }
    if (--m_walks == 0)
        m_entries.remove_if([](const SEntry& e) { return e.removed; });
}

void CTimerSerializer::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    if (enabled && m_tick != -1) {
        if (m_underlying != nullptr)
            m_underlying->AddTimer(m_tick, this);
    } else {
        Unregister();
    }
    m_enabledChangedEvent.Notify();
}

void CTimerSerializer::SetTimerProvider(ITimerProvider* underlying) {
    SetEnabled(false);
    m_underlying = underlying;
    SetEnabled(true);
}

void CTimerSerializer::ResetCounters() {
    for (SEntry& entry : m_entries)
        entry.count = 0;
}

void CTimerSerializer::ChangeTick(int tick) {
    if (tick == m_tick)
        return;
    m_tick = tick;
    if (m_enabled) {
        SetEnabled(false);
        SetEnabled(true);
    }
}

void CTimerSerializer::Unregister() {
    if (m_underlying == nullptr)
        return;
    ICommand* self = this;
    m_underlying->RemoveTimer(self, false);
}

} // namespace Orvik::System
