// Tests of the framework's events: a manual-reset event stays set for every wait, an auto-reset
// event's timed wait does not report a timeout as a failure.
#include "Orvik/System/Event.h"

#include <gtest/gtest.h>

#include <thread>

using Orvik::System::CEvent;
using Orvik::System::CWaitableEvent;

TEST(Event, StaysSetForEveryWaitUntilReset) {
    CEvent event;
    EXPECT_TRUE(event.Set());
    EXPECT_TRUE(event.Wait());
    EXPECT_TRUE(event.Wait());
    EXPECT_TRUE(event.Reset());
}

TEST(Event, ReleasesAThreadThatWaitsForIt) {
    CEvent event;
    bool waited = false;
    std::thread waiter([&] { waited = event.Wait(); });
    event.Set();
    waiter.join();
    EXPECT_TRUE(waited);
}

TEST(WaitableEvent, ZeroWaitOnAnUnsignalledEventReturnsAtOnceAsSuccess) {
    CWaitableEvent event;
    EXPECT_TRUE(event.Wait(0));
    EXPECT_TRUE(event.Wait(1));
}

TEST(WaitableEvent, WaitWithoutLimitReturnsOnceSetFromAnotherThread) {
    CWaitableEvent event;
    bool waited = false;
    std::thread waiter([&] { waited = event.Wait(-1); });
    event.Set();
    waiter.join();
    EXPECT_TRUE(waited);
}

TEST(WaitableEvent, EachSetReleasesOneWait) {
    CWaitableEvent event;
    event.Set();
    EXPECT_TRUE(event.Wait(-1)); // consumed: a second Wait(-1) would block
    event.Set();
    EXPECT_TRUE(event.Wait(-1));
}
