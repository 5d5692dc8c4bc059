// The clock of timed objects (animated links, histories over time): milliseconds since it was last
// restarted, read from the high-resolution counter, or from a clock the owner is given instead.
#pragma once

#include "Orvik/System/PreciseCPUWatch.h"

namespace Orvik::DataModel {

class IElapsedClock {
public:
    // Runs from now.
    virtual void Restart() = 0;
    // Milliseconds since the last restart; never negative.
    virtual double GetElapsedMilliseconds() const = 0;
    virtual ~IElapsedClock() = default;
};

// The performance counter: elapsed ticks times 1000 (a 64-bit product), as a double, divided by
// the ticks per second; 0 without a counter frequency.
class CPreciseElapsedClock : public virtual IElapsedClock {
public:
    void Restart() override { m_watch.Start(); }
    double GetElapsedMilliseconds() const override {
        const std::int64_t frequency = m_watch.GetFrequency();
        if (frequency <= 0)
            return 0.0;
        return static_cast<double>(m_watch.GetElapsedTicks() * 1000) / static_cast<double>(frequency);
    }

private:
    System::CPreciseCPUWatch m_watch;
};

} // namespace Orvik::DataModel
