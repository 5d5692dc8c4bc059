// Tests of the curves and surfaces over time: history sizes, the time axis, sampling on the timer
// with a hand-driven clock, pause gaps, reconnection, and the registration of the sampling command.
#include "Orvik/DataModel/Objects/CaptureSurfaceFromCurveOverTime.h"
#include "Orvik/DataModel/Objects/CurveFromParamOverTime.h"

#include "Orvik/DataModel/DescribedFunctions.h"
#include "Orvik/DataModel/ManualClock.h"
#include "Orvik/DataModel/RangedParam.h"
#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvik::DataModel::Objects::CCaptureSurfaceFromCurveOverTime;
using Orvik::DataModel::Objects::CCurveFromParamOverTime;
using Orvik::DataModel::Objects::HistorySampleCount;
using Orvik::Math::CSweptCurvesFunction;
using Orvik::Math::CSweptValues;
using OrvikTest::CDescribedCurve;
using OrvikTest::CEventCounter;
using OrvikTest::CManualClock;
using OrvikTest::CManualTimerProvider;
using OrvikTest::CRangedParam;
using OrvikTest::CScaledCurve;

namespace {

// Drives one curve by hand: Tick moves the clock and runs the timer commands, so each test decides
// the exact time and number of samples.
class CurveOverTime : public testing::Test {
protected:
    CurveOverTime() {
        param.GetWritableInfo().SetDefault(0.5f);
        param.GetWritableInfo().SetUnit("dB");
        // The member initializer connected the param before its unit and default were set;
        // connecting again makes the curve take them over.
        curve.Connect(&param); // again, with the description filled
        curve.SetClock(&clock, false);
    }

    void Tick(double milliseconds = 50.0) {
        // The clock moves before the timers run, so a sample taken in this tick carries the new
        // time.
        clock.now += milliseconds;
        timers.TickAll();
    }
    const CSweptValues& History() const { return curve.GetHistory(); }

    CManualTimerProvider timers;
    CManualClock clock;
    CRangedParam param{0.0f, 10.0f, 0.0f};
    // Declared last, so it is destroyed first, while the param, clock and timers it points at
    // still exist.
    CCurveFromParamOverTime curve{&param, &timers};
};

} // namespace

TEST(HistorySampleCount, IsTheDurationOverThePeriodLimitedTo16384) {
    struct SCase {
        float seconds;
        float refresh;
        unsigned samples;
    };
    // The count is the duration in milliseconds over the refresh time: 10 s at 50 ms gives 10000 /
    // 50 = 200. Larger results stop at 16384, so a billion seconds asks for no more than that, and
    // zero seconds give 0.
    const SCase cases[] = {
        {10.0f, 50.0f, 200}, {10.0f, 100.0f, 100}, {5.0f, 50.0f, 100},          {10.0f, 1.0f, 10000},
        {0.0f, 50.0f, 0},    {1e9f, 50.0f, 16384}, {2147483.647f, 1.0f, 16384},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.seconds);
        EXPECT_EQ(HistorySampleCount(c.seconds, c.refresh), c.samples);
    }
}

TEST_F(CurveOverTime, DefaultsToTenSecondsEvery50MsInA256SampleHistory) {
    EXPECT_EQ(curve.GetDuration(), 10000);
    EXPECT_EQ(curve.GetRefreshTime(), 50);
    // 10000 / 50 = 200 samples are needed, and the capacity is the next power of two, 256.
    EXPECT_EQ(History().GetCapacity(), 256);
    EXPECT_FALSE(curve.IsPaused());
    EXPECT_FALSE(curve.IsCapturing());
    EXPECT_EQ(timers.periods.size(), 1u);
    EXPECT_EQ(timers.periods.begin()->second, 50);
}

TEST_F(CurveOverTime, TheAxesAreTimeOverTheDurationAndTheParamsDescription) {
    curve.SetDuration(5000);
    EXPECT_EQ(History().GetCapacity(), 128);
    const auto& x = curve.GetInfo().GetXInfo();
    EXPECT_STREQ(x.GetName(), "time");
    EXPECT_STREQ(x.GetUnit(), "s");
    EXPECT_EQ(x.GetType(), 2);
    // Now is 0 on this axis and the past is negative, in seconds, so 5000 ms reach back to -5.
    EXPECT_EQ(x.GetMin(), -5.0f);
    EXPECT_EQ(x.GetMax(), 0.0f);
    EXPECT_EQ(x.GetDefault(), 0.0f);
    EXPECT_STREQ(curve.GetInfo().GetYInfo().GetUnit(), "dB");
    EXPECT_EQ(curve.GetInfo().GetYInfo().GetMax(), 10.0f);
}

TEST_F(CurveOverTime, ANegativeDurationCountsAsZero) {
    curve.SetDuration(-300);
    EXPECT_EQ(curve.GetDuration(), 0);
    EXPECT_EQ(curve.GetInfo().GetXInfo().GetMin(), 0.0f);
    // A duration of zero needs no samples by the division, yet the history still keeps room for
    // one.
    EXPECT_EQ(History().GetCapacity(), 1);
}

TEST_F(CurveOverTime, ARefreshTimeOfZeroIsStoredAsOneMillisecondAndReregistersTheSameCommand) {
    // The command is remembered before the change, so the last check can tell registering it again
    // from registering a new one.
    Orvik::Core::ICommand* command = timers.periods.begin()->first;
    timers.calls.clear();
    curve.SetRefreshTime(0);
    EXPECT_EQ(curve.GetRefreshTime(), 1);
    EXPECT_EQ(History().GetCapacity(), 16384); // 10000 samples rounded up
    // The old registration goes first, then the command returns with the new period. That period
    // is the stored 1, not the 0 that was asked for.
    EXPECT_EQ(timers.calls, (std::vector<std::string>{"remove", "add 1"}));
    EXPECT_EQ(timers.periods, (std::map<Orvik::Core::ICommand*, int>{{command, 1}}));
}

TEST_F(CurveOverTime, AHugeDurationDoesNotAllocateWithoutBound) {
    // At 50 ms this would be 40,000,000 samples; the duration is kept as given and only the
    // history is limited.
    curve.SetDuration(2000000000);
    EXPECT_EQ(curve.GetDuration(), 2000000000);
    EXPECT_EQ(History().GetCapacity(), 16384);
    // The longest int rounds up beyond the int range in float seconds: read back as the longest.
    curve.SetDuration(2147483647);
    EXPECT_EQ(curve.GetDuration(), 2147483647);
    EXPECT_EQ(History().GetCapacity(), 16384);
}

TEST_F(CurveOverTime, SamplesTheParamOnEveryTickAndAnnouncesIt) {
    CEventCounter changed(curve.GetValueChangedEvent());
    EXPECT_EQ(curve.GetValue().GetValue(0.0f), 0.5f); // no sample: the param's default
    param.SetValue(2.0f);
    Tick();
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(curve.GetValue().GetValue(0.0f), 2.0f);
    EXPECT_EQ(curve.GetValue().GetValue(-1.0f), 0.5f); // before the second sample
    param.SetValue(4.0f);
    Tick();
    EXPECT_EQ(curve.GetValue().GetValue(0.0f), 4.0f);
    // The samples 2 and 4 lie 50 ms apart, so 25 ms back is half-way between them: 3.
    EXPECT_NEAR(curve.GetValue().GetValue(-0.025f), 3.0f, 1e-3f);
    // A time after the newest sample reads the newest sample.
    EXPECT_EQ(curve.GetValue().GetValue(1.0f), 4.0f);
}

TEST_F(CurveOverTime, ASampleNoLaterThanTheNewestIsDroppedButStillAnnounced) {
    CEventCounter changed(curve.GetValueChangedEvent());
    param.SetValue(1.0f);
    Tick();
    param.SetValue(3.0f);
    // The clock stands still, so this sample has the same time as the one before; the 3 is not
    // stored, but the event still fires.
    Tick(0.0);
    EXPECT_EQ(changed.count, 2);
    EXPECT_EQ(curve.GetValue().GetValue(0.0f), 1.0f);
}

TEST_F(CurveOverTime, APauseGapIsInterpolatedAtTheRealTimeElapsed) {
    param.SetValue(0.0f);
    Tick();
    curve.SetPaused(true);
    EXPECT_TRUE(curve.IsPaused());
    CEventCounter changed(curve.GetValueChangedEvent());
    // The clock keeps running while the curve is paused, which makes the gap as wide as the time
    // that really passed.
    for (int i = 0; i < 60; ++i)
        Tick(); // 3 s
    EXPECT_EQ(changed.count, 0);
    curve.SetPaused(false);
    param.SetValue(6.0f);
    Tick();
    // Samples at 0.05 s (0) and 3.1 s (6): half-way back in the gap reads half the rise.
    EXPECT_NEAR(curve.GetValue().GetValue(-1.525f), 3.0f, 1e-3f);
}

TEST_F(CurveOverTime, ReconnectingKeepsTheSamplesAndTakesTheNewParamsDescription) {
    param.SetValue(2.0f);
    Tick();
    CRangedParam other(-5.0f, 5.0f, 1.0f);
    other.GetWritableInfo().SetDefault(-1.0f);
    CEventCounter changed(curve.GetValueChangedEvent());
    curve.Connect(&other);
    EXPECT_EQ(changed.count, 0);
    EXPECT_EQ(curve.GetValue().GetValue(0.0f), 2.0f);
    EXPECT_EQ(curve.GetValue().GetValue(-1.0f), -1.0f); // the new default
    EXPECT_EQ(curve.GetInfo().GetYInfo().GetMin(), -5.0f);
    Tick();
    EXPECT_EQ(curve.GetValue().GetValue(0.0f), 1.0f);
    curve.Disconnect(); // before `other` goes
}

TEST_F(CurveOverTime, DisconnectStopsSamplingWithoutAnEvent) {
    CEventCounter changed(curve.GetValueChangedEvent());
    curve.Disconnect();
    EXPECT_EQ(curve.GetSource(), nullptr);
    // With neither samples nor a source the curve reads 0, no longer the param's default of 0.5.
    EXPECT_EQ(curve.GetValue().GetValue(0.0f), 0.0f);
    Tick();
    EXPECT_EQ(changed.count, 0);
}

TEST_F(CurveOverTime, ANewRefreshTimeFromInsideTheSamplingRunIsSafeAndEmptiesTheHistory) {
    // The listener changes the period while the timer provider is still running the sampling
    // command, so removing and adding that command again must work from inside its own run.
    CEventCounter changed(curve.GetValueChangedEvent(), [this] { curve.SetRefreshTime(100); });
    param.SetValue(3.0f);
    Tick();
    EXPECT_EQ(timers.periods.begin()->second, 100);
    EXPECT_EQ(History().GetCapacity(), 128);
    // The new period empties the history, so even the sample of this very tick is gone.
    EXPECT_EQ(History().GetPointsCount(), 0);
}

TEST(CurveOverTimeLifetime, DestructionRemovesTheSamplingCommand) {
    CManualTimerProvider timers;
    CRangedParam param(0.0f, 1.0f, 0.0f);
    {
        CCurveFromParamOverTime curve(&param, &timers);
        EXPECT_EQ(timers.periods.size(), 1u);
    }
    // A command left behind would be run on a later tick, after its curve was destroyed.
    EXPECT_TRUE(timers.periods.empty());
}

namespace {

class SurfaceOverTime : public testing::Test {
protected:
    SurfaceOverTime() {
        source.Info().GetYInfo().SetDefault(-120.0f);
        source.Info().GetYInfo().SetUnit("dB");
        source.Info().GetXInfo().SetUnit("Hz");
        // The first connection, made by the member initializer, came before the units and the
        // default set above, so it is repeated to pick them up.
        surface.Connect(&source); // again, with the description filled
        surface.SetClock(&clock, false);
    }

    void Tick(double milliseconds = 100.0) {
        clock.now += milliseconds;
        timers.TickAll();
    }
    const CSweptCurvesFunction& History() const { return surface.GetHistory(); }

    CManualTimerProvider timers;
    CManualClock clock;
    CDescribedCurve source;
    CCaptureSurfaceFromCurveOverTime surface{&source, &timers};
};

} // namespace

TEST_F(SurfaceOverTime, DefaultsToTenSecondsEvery100MsInA128CurveHistory) {
    EXPECT_EQ(surface.GetRefreshTime(), 100);
    EXPECT_EQ(surface.GetDuration(), 10000);
    // 10000 / 100 = 100 curves are needed, rounded up to the next power of two.
    EXPECT_EQ(History().GetCapacity(), 128);
    EXPECT_EQ(timers.periods.begin()->second, 100);
}

TEST_F(SurfaceOverTime, TheAxesAreTimeThenTheCurvesXAndY) {
    EXPECT_STREQ(surface.GetInfo().GetXInfo().GetName(), "time");
    EXPECT_EQ(surface.GetInfo().GetXInfo().GetMin(), -10.0f);
    EXPECT_STREQ(surface.GetInfo().GetYInfo().GetUnit(), "Hz");
    EXPECT_STREQ(surface.GetInfo().GetZInfo().GetUnit(), "dB");
}

TEST_F(SurfaceOverTime, SamplesCopiesOfTheCurveAndInterpolatesBetweenThem) {
    EXPECT_EQ(surface.GetValue().GetValue(0.0f, 3.0f), -120.0f); // the default curve
    source.SetValue(CScaledCurve(1.0f));
    Tick();
    source.SetValue(CScaledCurve(3.0f));
    Tick();
    EXPECT_EQ(surface.GetValue().GetValue(0.0f, 2.0f), 6.0f);
    // Half-way between two ticks 100 ms apart, at y = 2: the older curve gives 1 * 2, the newer
    // one 3 * 2, and the middle of 2 and 6 is 4.
    EXPECT_NEAR(surface.GetValue().GetValue(-0.05f, 2.0f), 4.0f, 1e-3f);
}

TEST_F(SurfaceOverTime, ANewDurationIsAnnounced) {
    CEventCounter changed(surface.GetValueChangedEvent());
    surface.SetDuration(5000);
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(History().GetCapacity(), 64);
}

TEST_F(SurfaceOverTime, ReconnectingKeepsTheSamplesAndDisconnectIsAnnounced) {
    source.SetValue(CScaledCurve(2.0f));
    Tick();
    CDescribedCurve other;
    other.Info().GetYInfo().SetDefault(7.0f);
    CEventCounter changed(surface.GetValueChangedEvent());
    surface.Connect(&other);
    EXPECT_EQ(changed.count, 1); // the disconnect that comes first
    // The curve sampled from the first source survives the change: 2 * 1 = 2.
    EXPECT_EQ(surface.GetValue().GetValue(0.0f, 1.0f), 2.0f);
    // Five seconds back lies before the one sample, so the new source's default of 7 is read.
    EXPECT_EQ(surface.GetValue().GetValue(-5.0f, 1.0f), 7.0f);
    // Needed for lifetime too: `other` is a local and goes before the fixture's surface, which
    // must not stay connected to it.
    surface.Disconnect();
    EXPECT_EQ(changed.count, 2);
    EXPECT_EQ(surface.GetValue().GetValue(-5.0f, 1.0f), 0.0f);
}
