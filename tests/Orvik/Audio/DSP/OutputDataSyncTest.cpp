// Tests of the default output data synchronisation: periods, the counter and unsafe rates.
#include "Orvik/Audio/DSP/OutputDataSync.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

using namespace Orvik::Audio::DSP;

TEST(OutputDataSync, NewSyncReportsASyncAsDueAtOnce) {
    COutputDataSync sync;
    EXPECT_TRUE(sync.IsSyncNeeded());
    EXPECT_EQ(sync.GetRefreshRate(), 0.0);
}

TEST(OutputDataSync, PeriodIsTheTruncatedQuotientOfSampleAndRefreshRates) {
    struct Case {
        double sampleRate;
        double refreshRate;
        int period;
    };
    // 48000 / 7 is 6857.14 and loses its fraction; 44100 / 50 is exactly 882. A zero on either
    // side gives period 0.
    const Case cases[] = {
        {48000.0, 7.0, 6857},
        {44100.0, 50.0, 882},
        {44100.0, 0.0, 0},
        {0.0, 50.0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sampleRate << " / " << c.refreshRate);
        // The same period whichever of the two rates arrives first.
        COutputDataSync rateFirst;
        rateFirst.SetSamplingRate(c.sampleRate);
        rateFirst.SetRefreshRate(c.refreshRate);
        EXPECT_EQ(rateFirst.GetPeriod(), c.period);
        COutputDataSync refreshFirst;
        refreshFirst.SetRefreshRate(c.refreshRate);
        refreshFirst.SetSamplingRate(c.sampleRate);
        EXPECT_EQ(refreshFirst.GetPeriod(), c.period);
        // The refresh rate is kept as it was set, even where a sample rate of 0 makes the period
        // 0.
        EXPECT_EQ(refreshFirst.GetRefreshRate(), c.refreshRate);
    }
}

TEST(OutputDataSync, SyncIsDueOnlyOnceAFullPeriodHasElapsedSinceTheReset) {
    COutputDataSync sync;
    sync.SetRefreshRate(7.0);
    sync.SetSamplingRate(48000.0);
    EXPECT_TRUE(sync.IsSyncNeeded()); // a rate change makes the first check due
    sync.ResetSync();
    EXPECT_FALSE(sync.IsSyncNeeded());
    // The period is 6857 samples. 6000 + 856 = 6856 is one short, and the single sample added
    // afterwards reaches it, so a sync is due at exactly the period and not only beyond it.
    sync.AddSamples(6000);
    sync.AddSamples(856);
    EXPECT_FALSE(sync.IsSyncNeeded());
    sync.AddSamples(1);
    EXPECT_TRUE(sync.IsSyncNeeded());
    // Elapsed samples go back to zero here, so a new full period has to pass.
    sync.ResetSync();
    EXPECT_FALSE(sync.IsSyncNeeded());
}

TEST(OutputDataSync, RefreshRateZeroPublishesEveryBlock) {
    COutputDataSync sync;
    sync.SetSamplingRate(44100.0);
    sync.SetRefreshRate(0.0);
    for (int block = 0; block < 3; ++block) {
        sync.AddSamples(64);
        EXPECT_TRUE(sync.IsSyncNeeded());
        sync.ResetSync();
        // With period 0 no samples need to elapse, so a sync is due again straight after the
        // reset.
        EXPECT_TRUE(sync.IsSyncNeeded());
    }
}

// Converting a double outside the int range, or NaN, to int is undefined in C++, so such quotients
// must be dealt with before the conversion. These cases fix the results: 0 where no positive
// period exists, INT_MAX where it is too long.
TEST(OutputDataSync, UnsafeRefreshRatesGiveADefinedPeriod) {
    struct Case {
        const char* what;
        double refreshRate;
        int period;
    };
    // Dividing by infinity gives 0, while dividing 44100 by 1e-300 gives about 4.4e304, far above
    // INT_MAX. The last case divides to exactly 2147483648, one more than INT_MAX, and so tests
    // the edge of the limit.
    const Case cases[] = {
        {"NaN", std::numeric_limits<double>::quiet_NaN(), 0},
        {"negative", -50.0, 0},
        {"negative infinity", -std::numeric_limits<double>::infinity(), 0},
        {"infinity", std::numeric_limits<double>::infinity(), 0},
        {"tiny", 1e-300, INT_MAX},
        {"denormal", std::numeric_limits<double>::denorm_min(), INT_MAX},
        {"just beyond the int range", 44100.0 / 2147483648.0, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        COutputDataSync sync;
        sync.SetSamplingRate(44100.0);
        sync.SetRefreshRate(c.refreshRate);
        EXPECT_EQ(sync.GetPeriod(), c.period);
        // The same rates in the other order: each setter has to recompute the period with the same
        // limits.
        COutputDataSync later;
        later.SetRefreshRate(c.refreshRate);
        later.SetSamplingRate(44100.0);
        EXPECT_EQ(later.GetPeriod(), c.period);
    }
}

TEST(OutputDataSync, NaNSamplingRateGivesPeriodZero) {
    COutputDataSync sync;
    sync.SetRefreshRate(50.0);
    // NaN makes every ordered comparison false, so a check written only as "less than or equal to
    // zero" would let it through.
    sync.SetSamplingRate(std::nan(""));
    EXPECT_EQ(sync.GetPeriod(), 0);
    EXPECT_TRUE(sync.IsSyncNeeded());
}

TEST(OutputDataSync, AddSamplesSaturatesAtTheLargestInt) {
    COutputDataSync sync;
    // The period is cut to INT_MAX, which lets the counter come close to its own limit before a
    // sync is due.
    sync.SetRefreshRate(1e-300); // longest period
    sync.SetSamplingRate(44100.0);
    sync.ResetSync();
    sync.AddSamples(INT_MAX - 10);
    EXPECT_FALSE(sync.IsSyncNeeded());
    // The plain sum would be INT_MAX + 502, a signed overflow. The counter stops at INT_MAX
    // instead, which equals the period, so the sync becomes due.
    sync.AddSamples(512);
    EXPECT_EQ(sync.GetElapsed(), INT_MAX);
    EXPECT_TRUE(sync.IsSyncNeeded());
    // Adding to a counter that is already full leaves it there; wrapping to a negative value would
    // make the sync not due again.
    sync.AddSamples(INT_MAX);
    EXPECT_EQ(sync.GetElapsed(), INT_MAX);
    EXPECT_TRUE(sync.IsSyncNeeded());
}
