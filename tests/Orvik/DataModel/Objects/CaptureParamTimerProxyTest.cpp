// Tests of the param timer proxies: notifications gathered between ticks, pause and resume, the
// writable proxy's edits notified once, the refresh period, and a source written on another thread.
#include "Orvik/DataModel/Objects/CaptureParamTimerProxy.h"

#include "Orvik/DataModel/AtomicParam.h"
#include "Orvik/DataModel/RangedParam.h"
#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

using Orvik::DataModel::Objects::CCaptureParamTimerProxy;
using Orvik::DataModel::Objects::CConstCaptureParamTimerProxy;
using Orvik::DataModel::Objects::IConstParamInfo;
using OrvikTest::CAtomicParam;
using OrvikTest::CEventCounter;
using OrvikTest::CManualTimerProvider;
using OrvikTest::CRangedParam;
using OrvikTest::SCaptureCounts;

namespace {

// Records the proxy's events in order, with the value read inside the value event.
struct STimerProxyEventLog {
    // The value is cut to a whole number to keep the entries readable, so tests should write whole
    // numbers; 5.5 would be logged as "value 5".
    explicit STimerProxyEventLog(Orvik::DataModel::TIConstCaptureObject<float, IConstParamInfo>& proxy)
        : begin(proxy.GetBeginCaptureEvent(), [this] { events.push_back("begin"); }),
          value(proxy.GetValueChangedEvent(),
                [this, &proxy] { events.push_back("value " + std::to_string(static_cast<int>(proxy.GetValue()))); }),
          end(proxy.GetEndCaptureEvent(), [this] { events.push_back("end"); }) {}
    // Declared before the counters, whose callbacks append to it, so it is built first and
    // destroyed last.
    std::vector<std::string> events;
    CEventCounter begin;
    CEventCounter value;
    CEventCounter end;
};

// Holds what the proxies point to. Tests create their proxies as locals, so a proxy is gone before
// the timers and the source are destroyed.
class ParamTimerProxy : public testing::Test {
protected:
    CManualTimerProvider timers;
    CRangedParam source{0.0f, 1000.0f, 0.0f};
};

} // namespace

TEST_F(ParamTimerProxy, ShowsTheSourcesValueAndDescriptionAndRegistersAt50Ms) {
    CConstCaptureParamTimerProxy proxy(&source, &timers);
    source.SetValue(7.0f);
    // No tick has run yet: reading goes through to the source at once, and what waits for the
    // timer is the notification.
    EXPECT_EQ(proxy.GetValue(), 7.0f);
    // Compares addresses: the proxy shares the source's description and keeps no copy that could
    // go stale.
    EXPECT_EQ(&proxy.GetInfo(), &source.GetInfo());
    EXPECT_EQ(proxy.GetRefreshTime(), 50);
    EXPECT_EQ(timers.calls, std::vector<std::string>{"add 50"});
}

TEST_F(ParamTimerProxy, AHundredSourceChangesGiveOneEventAtTheNextTick) {
    CConstCaptureParamTimerProxy proxy(&source, &timers);
    STimerProxyEventLog log(proxy);
    for (int i = 1; i <= 100; ++i)
        source.SetValue(static_cast<float>(i));
    // The writes leave one pending mark, not a queue. The tick reports whatever the source holds
    // then, so the 99 earlier values go unannounced.
    EXPECT_TRUE(log.events.empty());
    timers.TickAll();
    EXPECT_EQ(log.events, std::vector<std::string>{"value 100"});
    // A second tick without a new change stays silent, which shows that delivery cleared the mark.
    timers.TickAll();
    EXPECT_EQ(log.value.count, 1);
}

TEST_F(ParamTimerProxy, AGestureIsDeliveredAsBeginValueEndOverTicks) {
    CConstCaptureParamTimerProxy proxy(&source, &timers);
    STimerProxyEventLog log(proxy);
    source.BeginCapture();
    source.SetValue(5.0f);
    // The proxy's capture state is the one its listeners have been told about, so it trails the
    // source until the tick.
    EXPECT_FALSE(proxy.IsCapturing());
    timers.TickAll();
    EXPECT_TRUE(proxy.IsCapturing());
    source.SetValue(6.0f);
    source.EndCapture();
    // One tick carries both the value and the end, with the value first, so listeners receive the
    // final value before the gesture closes.
    timers.TickAll();
    EXPECT_FALSE(proxy.IsCapturing());
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "value 5", "value 6", "end"}));
}

TEST_F(ParamTimerProxy, AGestureBetweenTwoTicksGivesOnlyTheValue) {
    CConstCaptureParamTimerProxy proxy(&source, &timers);
    STimerProxyEventLog log(proxy);
    source.BeginCapture();
    source.SetValue(5.0f);
    // At the tick the source is not capturing, just as at the last delivery, so there is no begin
    // or end to report. The value change is pending by itself and still arrives.
    source.EndCapture();
    timers.TickAll();
    EXPECT_EQ(log.events, std::vector<std::string>{"value 5"});
}

TEST_F(ParamTimerProxy, StartsWithTheSourcesCaptureState) {
    // Begun before the proxy exists. The proxy adopts the state on construction, and a begin event
    // at the first tick would announce what it already shows.
    source.BeginCapture();
    CConstCaptureParamTimerProxy proxy(&source, &timers);
    EXPECT_TRUE(proxy.IsCapturing());
    STimerProxyEventLog log(proxy);
    timers.TickAll();
    EXPECT_TRUE(log.events.empty());
}

TEST_F(ParamTimerProxy, APausedProxyDeliversWhatIsPendingAtTheFirstTickAfterResuming) {
    CConstCaptureParamTimerProxy proxy(&source, &timers);
    STimerProxyEventLog log(proxy);
    proxy.SetPaused(true);
    EXPECT_TRUE(proxy.IsPaused());
    source.BeginCapture();
    source.SetValue(3.0f);
    source.SetValue(4.0f);
    // Ticks during the pause must leave the pending marks alone; clearing them would lose the
    // gesture and the value.
    timers.TickAll();
    timers.TickAll();
    EXPECT_TRUE(log.events.empty());
    proxy.SetPaused(false);
    EXPECT_TRUE(log.events.empty()); // nothing at once
    timers.TickAll();
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "value 4"}));
}

TEST_F(ParamTimerProxy, UpdateProxyValueDeliversAPendingChangeAtOnce) {
    CConstCaptureParamTimerProxy proxy(&source, &timers);
    STimerProxyEventLog log(proxy);
    proxy.UpdateProxyValue();
    EXPECT_TRUE(log.events.empty());
    source.SetValue(2.0f);
    // Delivers outside the timer and uses up the pending mark, so the tick below has nothing to
    // repeat.
    proxy.UpdateProxyValue();
    EXPECT_EQ(log.events, std::vector<std::string>{"value 2"});
    timers.TickAll();
    EXPECT_EQ(log.value.count, 1);
}

TEST_F(ParamTimerProxy, SetRefreshTimeMovesTheSameCommandToTheNewPeriod) {
    CConstCaptureParamTimerProxy proxy(&source, &timers);
    ASSERT_EQ(timers.periods.size(), 1u);
    // The command's address identifies the registration; finding it under the new period shows
    // that it was moved, not replaced.
    Orvik::Core::ICommand* command = timers.periods.begin()->first;
    proxy.SetRefreshTime(100);
    EXPECT_EQ(proxy.GetRefreshTime(), 100);
    EXPECT_EQ(timers.calls, (std::vector<std::string>{"add 50", "remove", "add 100"}));
    EXPECT_EQ(timers.periods, (std::map<Orvik::Core::ICommand*, int>{{command, 100}}));
}

TEST_F(ParamTimerProxy, APeriodBelowOneMillisecondIsRegisteredAsOne) {
    CConstCaptureParamTimerProxy proxy(&source, &timers);
    proxy.SetRefreshTime(0);
    // The getter returns the requested number unchanged; the lower limit of 1 ms applies to the
    // registration alone.
    EXPECT_EQ(proxy.GetRefreshTime(), 0);
    EXPECT_EQ(timers.periods.begin()->second, 1);
    proxy.SetRefreshTime(-5);
    EXPECT_EQ(timers.periods.begin()->second, 1);
}

TEST_F(ParamTimerProxy, ChangingTheRefreshTimeFromInsideAListenerOfATickIsSafe) {
    CConstCaptureParamTimerProxy proxy(&source, &timers);
    // The listener runs inside TickAll, so the proxy removes and re-adds its command while that
    // command is executing.
    CEventCounter slowDown(proxy.GetValueChangedEvent(), [&proxy] { proxy.SetRefreshTime(200); });
    source.SetValue(1.0f);
    timers.TickAll();
    EXPECT_EQ(slowDown.count, 1);
    EXPECT_EQ(timers.periods.begin()->second, 200);
    // A further change shows that the command is still ticked after it was moved.
    source.SetValue(2.0f);
    timers.TickAll();
    EXPECT_EQ(slowDown.count, 2);
}

TEST_F(ParamTimerProxy, DestructionDetachesFromTheSourceAndTheTimers) {
    { CConstCaptureParamTimerProxy proxy(&source, &timers); }
    EXPECT_TRUE(timers.periods.empty());
    source.SetValue(9.0f); // would reach a destroyed proxy
    source.BeginCapture();
}

TEST_F(ParamTimerProxy, WritableEditsNotifyAtOnceAndNoTickRepeatsThem) {
    CCaptureParamTimerProxy proxy(&source, &timers);
    STimerProxyEventLog log(proxy);
    proxy.BeginCapture();
    proxy.SetValue(8.0f);
    proxy.EndCapture();
    // The edits also reach the source, whose own events come back to the proxy. Those echoes must
    // not be left pending, or the ticks below would report the edits a second time.
    EXPECT_EQ(log.events, (std::vector<std::string>{"begin", "value 8", "end"}));
    EXPECT_EQ(source.GetValue(), 8.0f);
    EXPECT_FALSE(source.IsCapturing());
    timers.TickAll();
    timers.TickAll();
    EXPECT_EQ(log.events.size(), 3u);
}

TEST_F(ParamTimerProxy, AGestureBegunByAValueListenerDuringATickIsNotEndedByThatTick) {
    CCaptureParamTimerProxy proxy(&source, &timers);
    source.BeginCapture();
    // Brings the proxy into the capturing state before the log is attached, so this first begin is
    // not recorded.
    timers.TickAll();
    STimerProxyEventLog log(proxy);
    // A listener that starts the next gesture as soon as it sees a value outside one.
    CEventCounter restart(proxy.GetValueChangedEvent(), [&proxy] {
        // When the value event runs, the proxy already reads as not capturing although no end has
        // been raised, so the new gesture can start here.
        if (!proxy.IsCapturing())
            proxy.BeginCapture();
    });
    source.SetValue(6.0f);
    source.EndCapture();
    timers.TickAll();
    // There is no "end" for the old gesture: after the value event the tick has to look at the
    // state again, or it would announce an end while the new gesture is open.
    EXPECT_EQ(log.events, (std::vector<std::string>{"value 6", "begin"}));
    EXPECT_TRUE(proxy.IsCapturing());
    EXPECT_TRUE(source.IsCapturing());
    timers.TickAll();
    EXPECT_EQ(log.events.size(), 2u);
}

TEST_F(ParamTimerProxy, WritingTheCurrentValueWithNothingPendingFiresNothing) {
    CCaptureParamTimerProxy proxy(&source, &timers);
    CEventCounter changed(proxy.GetValueChangedEvent());
    proxy.SetValue(0.0f);
    EXPECT_EQ(changed.count, 0);
    source.SetValue(5.0f); // pending
    // The source already holds 5, so this write changes nothing there. It still delivers the
    // pending notice at once, which leaves nothing for the tick.
    proxy.SetValue(5.0f);
    EXPECT_EQ(changed.count, 1);
    timers.TickAll();
    EXPECT_EQ(changed.count, 1);
}

TEST_F(ParamTimerProxy, WritableEditsAreNotifiedWhilePaused) {
    CCaptureParamTimerProxy proxy(&source, &timers);
    SCaptureCounts captures(proxy);
    CEventCounter changed(proxy.GetValueChangedEvent());
    // A pause holds back what comes from the source; edits made through the proxy are still
    // reported at once.
    proxy.SetPaused(true);
    proxy.BeginCapture();
    proxy.SetValue(3.0f);
    EXPECT_EQ(captures.begins.count, 1);
    EXPECT_EQ(changed.count, 1);
    proxy.EndCapture();
    proxy.SetPaused(false);
    // After resuming, the first tick must not replay the edits already announced during the pause.
    timers.TickAll();
    EXPECT_EQ(captures.ends.count, 1);
    EXPECT_EQ(changed.count, 1);
}

// The writer hammers the source on its own thread while the test ticks the proxy: every delivery
// comes on the ticking thread, and once the writer is done one tick brings the proxy level.
TEST(ParamTimerProxyThreads, AWriterThreadHammersTheSourceWhileTicksRun) {
    CManualTimerProvider timers;
    CAtomicParam source;
    CCaptureParamTimerProxy proxy(&source, &timers);
    const std::thread::id tickThread = std::this_thread::get_id();
    // Atomic because a delivery on the wrong thread, the very case it detects, would write it from
    // there. The plain counters below rely on deliveries staying on the ticking thread.
    std::atomic<bool> wrongThread{false};
    int begins = 0;
    int ends = 0;
    CEventCounter changed(proxy.GetValueChangedEvent(), [&] {
        if (std::this_thread::get_id() != tickThread)
            wrongThread = true;
    });
    CEventCounter began(proxy.GetBeginCaptureEvent(), [&] { ++begins; });
    CEventCounter ended(proxy.GetEndCaptureEvent(), [&] { ++ends; });

    constexpr int kWrites = 20000;
    std::atomic<bool> done{false};
    std::thread writer([&] {
        for (int i = 1; i <= kWrites; ++i) {
            // Gestures open at 1, 101, 201 and so on and close at 50, 150, 250. The last write,
            // 20000, falls outside a gesture, so the source ends up not capturing.
            if (i % 100 == 1)
                source.BeginCapture();
            source.SetValue(static_cast<float>(i));
            if (i % 100 == 50)
                source.EndCapture();
        }
        // Set after the last write, so the loop may stop with a change still pending.
        done = true;
    });
    int ticks = 0;
    while (!done.load()) {
        timers.TickAll();
        EXPECT_GE(proxy.GetValue(), 0.0f);
        ++ticks;
    }
    writer.join();
    // Runs after the join, when the source can no longer change, and picks up whatever the last
    // tick in the loop missed.
    timers.TickAll();

    EXPECT_FALSE(wrongThread.load());
    EXPECT_EQ(proxy.GetValue(), static_cast<float>(kWrites));
    EXPECT_FALSE(proxy.IsCapturing());
    // A gesture that falls between two ticks is not reported, so the number of begins varies from
    // run to run; what must hold is that they balance.
    EXPECT_EQ(begins, ends);
    // A tick gives at most one value event, however many writes came before it; the extra one is
    // the tick after the join.
    EXPECT_LE(changed.count, ticks + 1);
    EXPECT_GE(changed.count, 1);
}
