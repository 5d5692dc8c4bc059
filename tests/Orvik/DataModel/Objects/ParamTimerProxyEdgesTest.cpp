// More tests of the param timer proxies: gestures forwarded twice or unannounced, a change of the
// source that lands inside the proxy's own write, the refresh period as the skin window's timer
// serializer runs it, and refresh times out of any sane range.
#include "Orvik/DataModel/Objects/CaptureParamTimerProxy.h"

#include "Orvik/DataModel/RangedParam.h"
#include "Orvik/System/ThreadTestHelpers.h"
#include "Orvik/System/TimerSerializer.h"

#include <gtest/gtest.h>

#include <climits>
#include <utility>
#include <vector>

using Orvik::DataModel::Objects::CCaptureParamTimerProxy;
using Orvik::DataModel::Objects::CConstCaptureParamTimerProxy;
using OrvikTest::CEventCounter;
using OrvikTest::CManualTimerProvider;
using OrvikTest::CRangedParam;
using OrvikTest::SCaptureCounts;

namespace {

class ParamTimerProxyEdges : public testing::Test {
protected:
    CManualTimerProvider edgeTimers;
    CRangedParam edgeSource{0.0f, 1000.0f, 0.0f};
};

// A source that the audio side changes once more while it takes a write, as the streaming thread
// may do between the write and the proxy's clearing of its flag.
class CEdgeRacingParam : public CRangedParam {
public:
    CEdgeRacingParam() : CRangedParam(0.0f, 1000.0f, 5.0f) {}
    void SetValue(float value) override {
        CRangedParam::SetValue(value);
        if (raceTo >= 0.0f)
            CRangedParam::SetValue(std::exchange(raceTo, -1.0f));
    }
    float raceTo = -1.0f;
};

} // namespace

TEST_F(ParamTimerProxyEdges, BeginCaptureTwiceAnnouncesOnce) {
    CCaptureParamTimerProxy proxy(&edgeSource, &edgeTimers);
    SCaptureCounts captures(proxy);
    proxy.BeginCapture();
    proxy.BeginCapture();
    EXPECT_EQ(captures.begins.count, 1);
    EXPECT_TRUE(edgeSource.IsCapturing());
    edgeTimers.TickAll();
    EXPECT_EQ(captures.begins.count, 1);
}

// The source's own gesture has not been announced yet: the proxy's EndCapture still ends it on the
// source, and announces nothing, now or at the next tick.
TEST_F(ParamTimerProxyEdges, EndCaptureWhileNotAnnouncedCallsTheSourceAndAnnouncesNothing) {
    CCaptureParamTimerProxy proxy(&edgeSource, &edgeTimers);
    SCaptureCounts captures(proxy);
    edgeSource.BeginCapture();
    proxy.EndCapture();
    EXPECT_FALSE(edgeSource.IsCapturing());
    edgeTimers.TickAll();
    EXPECT_EQ(captures.begins.count, 0);
    EXPECT_EQ(captures.ends.count, 0);
}

// The written value equals the old one and nothing was pending, so the write itself announces
// nothing; the source's own later change must still reach the next tick.
TEST_F(ParamTimerProxyEdges, AChangeLandingInsideTheProxysWriteIsAnnouncedAtTheNextTick) {
    CEdgeRacingParam racing;
    CCaptureParamTimerProxy proxy(&racing, &edgeTimers);
    CEventCounter changed(proxy.GetValueChangedEvent());
    racing.raceTo = 6.0f;
    proxy.SetValue(5.0f);
    EXPECT_EQ(changed.count, 0);
    edgeTimers.TickAll();
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(proxy.GetValue(), 6.0f);
    edgeTimers.TickAll();
    EXPECT_EQ(changed.count, 1);
}

// The skin window's provider: a timer serializer over the window's timer (here a hand-driven
// one), which rounds periods up to 10 ms steps. A second entry at 10 ms makes each hand tick 10 ms.
TEST_F(ParamTimerProxyEdges, ARefreshTimeOf35MsRunsTheTickEvery40MsOnTheSkinWindowsProvider) {
    CManualTimerProvider window;
    Orvik::System::CTimerSerializer serializer(&window);
    OrvikTest::CFunctionCommand everyTenMs([] {});
    serializer.AddTimer(10, &everyTenMs);
    CConstCaptureParamTimerProxy proxy(&edgeSource, &serializer);
    EXPECT_EQ(proxy.GetRefreshTime(), 50);
    proxy.SetRefreshTime(35);
    EXPECT_EQ(proxy.GetRefreshTime(), 35);
    CEventCounter changed(proxy.GetValueChangedEvent());
    std::vector<int> tickTimes;
    for (int ms = 10; ms <= 120; ms += 10) {
        edgeSource.SetValue(static_cast<float>(ms));
        window.TickAll();
        if (changed.count > static_cast<int>(tickTimes.size()))
            tickTimes.push_back(ms);
    }
    EXPECT_EQ(tickTimes, (std::vector<int>{40, 80, 120}));
}

// Refresh times come unchecked from skins and model files: each leaves a proxy that ticks at a
// sane period, and GetRefreshTime answers the value given.
TEST_F(ParamTimerProxyEdges, RefreshTimesOutOfRangeReachTheProvidersRoundingIntact) {
    struct SCase {
        int given;
        int windowPeriod; // the serializer's own timer, its only entry being the proxy
    };
    const SCase cases[] = {{0, 10}, {-5, 10}, {INT_MAX, 2147483640}, {INT_MIN, 10}, {35, 40}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.given);
        CManualTimerProvider window;
        Orvik::System::CTimerSerializer serializer(&window);
        CCaptureParamTimerProxy proxy(&edgeSource, &serializer);
        proxy.SetRefreshTime(c.given);
        EXPECT_EQ(proxy.GetRefreshTime(), c.given);
        ASSERT_EQ(window.periods.size(), 1u);
        EXPECT_EQ(window.periods.begin()->second, c.windowPeriod);
        CEventCounter changed(proxy.GetValueChangedEvent());
        edgeSource.SetValue(edgeSource.GetValue() + 1.0f);
        window.TickAll(); // one tick of the serializer's timer is one whole period
        EXPECT_EQ(changed.count, 1);
    }
}
