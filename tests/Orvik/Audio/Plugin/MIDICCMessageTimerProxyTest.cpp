// Tests of the last-message timer proxy: changes gathered into one notification per tick, getters
// that read the message itself, the refresh period (also changed from inside a tick), silence after
// destruction, and proxies built and destroyed while the streaming thread keeps writing.
#include "Orvik/Audio/Plugin/MIDICCMessageTimerProxy.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/System/ThreadTestHelpers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

using namespace Orvik::Audio::Plugin;
using OrvikTest::CEventCounter;
using OrvikTest::CManualTimerProvider;

namespace {

// A message with all three fields set at once, as the host binding writes the last one.
void WriteMessage(CMIDICCMessage& message, int channel, int controller, int value) {
    CMIDICCMessage next;
    next.SetChannel(channel);
    next.SetController(controller);
    next.SetValue(value);
    message.Set(next, true);
}

} // namespace

TEST(MIDICCMessageTimerProxy, GathersChangesIntoOneNotificationPerTick) {
    CMIDICCMessage message;
    CManualTimerProvider timers;
    CConstMIDICCMessageTimerProxy proxy(message, &timers);
    CEventCounter changed(proxy.GetChangedEvent());

    timers.TickAll();
    EXPECT_EQ(changed.count, 0) << "no change, no notification";

    message.SetChannel(2);
    message.SetController(7);
    message.SetValue(100);
    EXPECT_EQ(changed.count, 0) << "changes wait for the tick";
    timers.TickAll();
    EXPECT_EQ(changed.count, 1);
    timers.TickAll();
    EXPECT_EQ(changed.count, 1);
}

TEST(MIDICCMessageTimerProxy, GettersReadTheMessageAtTheMomentOfTheCall) {
    CMIDICCMessage message;
    CManualTimerProvider timers;
    CConstMIDICCMessageTimerProxy proxy(message, &timers);
    const IConstMIDICCMessage& view = proxy;

    WriteMessage(message, 16, 127, 64);
    EXPECT_EQ(view.GetChannel(), 16);
    EXPECT_EQ(view.GetController(), 127);
    EXPECT_EQ(view.GetValue(), 64);
    EXPECT_EQ(view.GetData(), message.GetData());
}

TEST(MIDICCMessageTimerProxy, RunsOnTheProvidersTimerAtItsRefreshPeriod) {
    struct SCase {
        int period;
        int registered; // the provider's period
    };
    const SCase cases[] = {{100, 100}, {1, 1}, {0, 1}, {-5, 1}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.period);
        CMIDICCMessage message;
        CManualTimerProvider timers;
        CConstMIDICCMessageTimerProxy proxy(message, &timers);
        EXPECT_EQ(proxy.GetRefreshTime(), 50);
        ASSERT_EQ(timers.periods.size(), 1u);
        EXPECT_EQ(timers.periods.begin()->second, 50);
        Orvik::Core::ICommand* timerCommand = timers.periods.begin()->first;

        proxy.SetRefreshTime(c.period);
        EXPECT_EQ(proxy.GetRefreshTime(), c.period) << "the period is kept as given";
        ASSERT_EQ(timers.periods.size(), 1u);
        EXPECT_EQ(timers.periods.begin()->first, timerCommand) << "the same command, moved";
        EXPECT_EQ(timers.periods.begin()->second, c.registered);

        CEventCounter changed(proxy.GetChangedEvent());
        message.SetValue(3);
        timers.TickAll();
        EXPECT_EQ(changed.count, 1);
    }
}

// A listener that changes the period inside a tick must not delete the command that is running.
TEST(MIDICCMessageTimerProxy, RefreshTimeMayChangeInsideATick) {
    CMIDICCMessage message;
    CManualTimerProvider timers;
    CConstMIDICCMessageTimerProxy proxy(message, &timers);
    int nextPeriod = 100;
    CEventCounter changed(proxy.GetChangedEvent(), [&] { proxy.SetRefreshTime(nextPeriod); });

    message.SetValue(1);
    timers.TickAll();
    EXPECT_EQ(changed.count, 1);
    EXPECT_EQ(proxy.GetRefreshTime(), 100);
    ASSERT_EQ(timers.periods.size(), 1u);
    EXPECT_EQ(timers.periods.begin()->second, 100);

    nextPeriod = 20;
    message.SetValue(2);
    timers.TickAll();
    EXPECT_EQ(changed.count, 2);
    EXPECT_EQ(timers.periods.begin()->second, 20);
}

TEST(MIDICCMessageTimerProxy, DestroyedProxyReachesNoListener) {
    CMIDICCMessage message;
    CManualTimerProvider timers;
    OrvikTest::SCallCounter listener; // outlives the proxy's event
    auto proxy = std::make_unique<CConstMIDICCMessageTimerProxy>(message, &timers);
    proxy->GetChangedEvent().AddListener(&listener);

    message.SetValue(5); // pending when the proxy goes
    proxy.reset();
    EXPECT_TRUE(timers.periods.empty()) << "the timer is gone";
    message.SetValue(6);
    timers.TickAll();
    EXPECT_EQ(listener.count, 0);
}

// The streaming thread writes the last message without pause while the editor's thread builds,
// ticks and destroys proxies over it, as it does with each skin. Every message the editor reads is
// whole. Clean under the sanitizers; run it under the tsan preset by hand.
TEST(MIDICCMessageTimerProxy, ProxiesComeAndGoWhileTheStreamingThreadWrites) {
    constexpr int kProxies = 200;
    CMIDICCMessage message;
    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::thread streaming([&] {
        // Channel, controller and value tied together, so that a torn read shows.
        for (int i = 0; !stop.load(); ++i) {
            const int controller = i % 128;
            WriteMessage(message, controller % 16 + 1, controller, controller);
            written.fetch_add(1);
        }
    });

    CManualTimerProvider timers;
    int notifications = 0;
    int torn = 0;
    for (int round = 0; round < kProxies; ++round) {
        CConstMIDICCMessageTimerProxy proxy(message, &timers);
        CEventCounter changed(proxy.GetChangedEvent(), [&] {
            const SMIDICCMessageData data = proxy.GetData();
            if (data.value != data.controller || data.channel != data.controller % 16 + 1)
                ++torn;
        });
        // Once the writer has gone on after the proxy was built, a tick must announce it.
        const int before = written.load();
        while (written.load() < before + 2)
            std::this_thread::yield();
        timers.TickAll();
        EXPECT_GE(changed.count, 1);
        notifications += changed.count;
    }
    stop.store(true);
    streaming.join();
    EXPECT_EQ(notifications, kProxies);
    EXPECT_EQ(torn, 0);
}
