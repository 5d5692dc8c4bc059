// A stopwatch on the platform's high-resolution counter, for precise timers and time-based
// objects. The cost of one counter read is measured once and taken off every measure.
#pragma once

#include <cstdint>

namespace Orvik::System {

// Not thread-safe: one thread at a time, or under its owner's lock.
class CPreciseCPUWatch {
public:
    // Stopped, reading 0.
    CPreciseCPUWatch();
    virtual ~CPreciseCPUWatch() = default;

    // Runs from now.
    void Start();
    // Stops at now; the elapsed time stays as it was.
    void Stop();
    // Stops at zero elapsed time (it reads 0 until started again).
    void Reset();
    bool IsRunning() const { return m_running; }

    // Counter ticks from the start to now (running) or to the stop, less the cost of a read;
    // never negative.
    std::int64_t GetElapsedTicks() const;
    // Counter ticks per second.
    std::int64_t GetFrequency() const { return m_frequency; }
    bool HasFrequency() const { return m_hasFrequency; }

    // Milliseconds in so many ticks (not negative), rounded to the nearest, halves up; 0 without
    // a frequency.
    std::int64_t TicksToMilliseconds(std::int64_t ticks) const;
    // Ticks in so many milliseconds, rounded toward zero; 0 without a frequency.
    std::int64_t MillisecondsToTicks(std::int64_t milliseconds) const;

    // The counter now.
    static std::int64_t ReadCounter();

private:
    std::int64_t m_start = 0;
    std::int64_t m_stop;
    bool m_running = false;
    std::int64_t m_frequency = 0;
    bool m_hasFrequency;
    std::int64_t m_overhead; // cost of one counter read, in ticks
};

} // namespace Orvik::System
