// Test helper: a clock for timed objects that moves only when the test advances it.
#pragma once

#include "Orvik/DataModel/ElapsedClock.h"

namespace OrvikTest {

class CManualClock : public virtual Orvik::DataModel::IElapsedClock {
public:
    void Restart() override { m_start = now; }
    double GetElapsedMilliseconds() const override { return now - m_start; }

    double now = 0.0; // milliseconds

private:
    double m_start = 0.0;
};

} // namespace OrvikTest
