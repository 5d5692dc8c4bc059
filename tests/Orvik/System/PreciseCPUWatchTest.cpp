// Tests of the performance-counter stopwatch: a fresh or reset watch reads 0, a stopped one keeps
// its reading, and the conversions round as the schedulers need.
#include "Orvik/System/PreciseCPUWatch.h"

#include <gtest/gtest.h>

#include <cstdint>

using Orvik::System::CPreciseCPUWatch;

TEST(PreciseCPUWatch, FreshWatchReadsZeroAndKnowsItsFrequency) {
    CPreciseCPUWatch watch;
    EXPECT_FALSE(watch.IsRunning());
    EXPECT_EQ(watch.GetElapsedTicks(), 0);
    EXPECT_TRUE(watch.HasFrequency());
    EXPECT_EQ(watch.GetFrequency(), 1000000000);
}

TEST(PreciseCPUWatch, RunningWatchMovesOnAndAStoppedOneKeepsItsReading) {
    CPreciseCPUWatch watch;
    watch.Start();
    std::int64_t previous = watch.GetElapsedTicks();
    while (watch.GetElapsedTicks() == previous) {
    }
    EXPECT_GT(watch.GetElapsedTicks(), previous);
    watch.Stop();
    std::int64_t stopped = watch.GetElapsedTicks();
    EXPECT_GT(stopped, 0);
    EXPECT_EQ(watch.GetElapsedTicks(), stopped);
    watch.Reset();
    EXPECT_EQ(watch.GetElapsedTicks(), 0);
    EXPECT_FALSE(watch.IsRunning());
}

TEST(PreciseCPUWatch, ConvertsTicksToRoundedMilliseconds) {
    CPreciseCPUWatch watch; // 1e9 ticks per second
    struct SCase {
        std::int64_t ticks;
        std::int64_t milliseconds;
    };
    const SCase cases[] = {
        {0, 0},       {499999, 0},  {500000, 1},                                              // halves go up
        {1499999, 1}, {1500000, 2}, {2000000000, 2000}, {4000000000000000000, 4000000000000}, // no overflow on the way
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.ticks);
        EXPECT_EQ(watch.TicksToMilliseconds(c.ticks), c.milliseconds);
    }
    EXPECT_EQ(watch.MillisecondsToTicks(25), 25000000);
    EXPECT_EQ(watch.MillisecondsToTicks(0), 0);
}
