// Tests of window timers on the desktop clock: AdvanceTime's steps, the period grid, replacement,
// the minimum period, ids, removal, threads woken by their timers, the real-time clock of host
// mode and the pump.
#include "WindowTestSupport.h"

#include <future>
#include <thread>

using namespace PlatformTest;
namespace Desktop = Platform::Desktop;

namespace {

// Checks when window timers fire by moving the desktop clock and counting what the recording
// procedure received. Most tests follow one path: SetTimer on a pop-up, Received().clear(),
// AdvanceTime on the same thread, which also delivers what came due, then a look at the recorded
// WM_TIMER messages. Where the clock has to move without delivery, AdvanceTime runs on a second
// thread that is joined at once. Ticks reads the shared list, so a count covers everything since
// the last clear.
class WindowTimer : public CMessageTest {
protected:
    // The WM_TIMER ids the window's procedure received, in order.
    std::vector<WPARAM> Ticks(HWND window) {
        std::vector<WPARAM> ids;
        for (const SReceived& received : Received()) {
            if (received.window == window && received.message == WM_TIMER)
                ids.push_back(received.wParam);
        }
        return ids;
    }
    std::size_t TickCount(HWND window) { return Ticks(window).size(); }
};

TEST_F(WindowTimer, AdvanceTimeRunsEachDueTimeOfThePeriod) {
    struct SCase {
        UINT period;
        ULONGLONG advance;
        std::size_t ticks;
    };
    // Ticks are advance divided by period, rounded down, with periods below 10 raised to 10: 200 /
    // 50 gives 4, period 3 gives 100 / 10 = 10, and period 0 gives 30 / 10 = 3. The largest period
    // must simply not fire, which would show a wrapped due time.
    const SCase cases[] = {
        {50, 200, 4}, {50, 49, 0}, {3, 100, 10}, {0, 30, 3}, {1000, 999, 0}, {0xFFFFFFFFU, 100000, 0},
    };
    for (const SCase& c : cases) {
        HWND window = TopLevel(WS_POPUP);
        Received().clear();
        ASSERT_EQ(SetTimer(window, 9, c.period, nullptr), 9U);
        Desktop::AdvanceTime(c.advance);
        EXPECT_EQ(TickCount(window), c.ticks) << "period " << c.period << ", advance " << c.advance;
        DestroyWindow(window);
    }
}

TEST_F(WindowTimer, SettingTheSameTimerAgainReplacesThePeriodAndRestartsIt) {
    HWND window = TopLevel(WS_POPUP);
    SetTimer(window, 1, 50, nullptr);
    Desktop::AdvanceTime(40);
    // Set again at 40, the timer is next due at 140. Advancing by 99 reaches 139, past the old due
    // time of 50 and one short of the new one; 101 more reaches 240, which covers 140 and 240.
    SetTimer(window, 1, 100, nullptr);
    Received().clear();
    Desktop::AdvanceTime(99);
    EXPECT_EQ(TickCount(window), 0U) << "restarted: the first run was not at 50";
    Desktop::AdvanceTime(101);
    EXPECT_EQ(TickCount(window), 2U) << "every 100 ms now";
}

TEST_F(WindowTimer, AClockJumpQueuesOneMessageAndKeepsTheGrid) {
    HWND window = TopLevel(WS_POPUP);
    SetTimer(window, 1, 50, nullptr);
    // Another thread moves the clock: this thread takes its messages only later.
    std::thread([] { Desktop::AdvanceTime(520); }).join();
    Received().clear();
    EXPECT_EQ(DispatchAll(), (std::vector<UINT>{WM_TIMER})) << "one however many periods passed";
    // The clock goes from 520 to 549, so the count of 1 is still the message dispatched above. Had
    // the grid restarted at the late delivery, the next tick would be due at 570 and the step to
    // 550 would add nothing.
    Desktop::AdvanceTime(29);
    EXPECT_EQ(TickCount(window), 1U);
    Desktop::AdvanceTime(1);
    EXPECT_EQ(TickCount(window), 2U) << "the next one at 550, on the grid of the SetTimer call";
}

TEST_F(WindowTimer, AnyIdIsATimerIdAndEachWindowHasItsOwn) {
    HWND first = TopLevel(WS_POPUP);
    HWND second = TopLevel(WS_POPUP);
    // A value near the top of the range shows that ids pass through at full pointer width.
    const UINT_PTR address = ~UINT_PTR{0} - 7; // the toolkit's ids are command addresses
    EXPECT_EQ(SetTimer(first, 0, 10, nullptr), 1U) << "id 0 answers non-zero";
    EXPECT_EQ(SetTimer(first, address, 20, nullptr), address);
    EXPECT_EQ(SetTimer(second, 0, 20, nullptr), 1U);
    Received().clear();
    Desktop::AdvanceTime(20);
    // SetTimer answers 1 for id 0, yet the message carries the 0 that was asked for. The first
    // window ticks at 10 and 20 for id 0 and at 20 for the other id, with id 0 ahead at the shared
    // time.
    EXPECT_EQ(Ticks(first), (std::vector<WPARAM>{0, 0, address}));
    EXPECT_EQ(Ticks(second), (std::vector<WPARAM>{0}));
    const auto lParams = [&] {
        std::vector<LPARAM> values;
        for (const SReceived& received : Received())
            values.push_back(received.lParam);
        return values;
    }();
    // Four ticks in all, three for the first window and one for the second; lParam is 0 because no
    // timer procedure was given.
    EXPECT_EQ(lParams, (std::vector<LPARAM>{0, 0, 0, 0}));
}

TEST_F(WindowTimer, KillTimerAndDestructionStopTheTimer) {
    HWND window = TopLevel(WS_POPUP);
    HWND child = Child(window);
    // Counts are compared with this starting value, so timers that already exist do not matter.
    const std::size_t timers = Desktop::CountTimers();
    SetTimer(window, 1, 10, nullptr);
    SetTimer(child, 2, 10, nullptr);
    SetTimer(child, 2, 10, nullptr);
    EXPECT_EQ(Desktop::CountTimers(), timers + 2) << "setting a timer again replaces it";
    EXPECT_TRUE(KillTimer(window, 1));
    EXPECT_EQ(Desktop::CountTimers(), timers + 1);
    EXPECT_FALSE(KillTimer(window, 1));
    EXPECT_FALSE(KillTimer(window, 3));
    Received().clear();
    Desktop::AdvanceTime(10);
    EXPECT_EQ(Recorded({WM_TIMER}), (std::vector<SMessage>{{child, WM_TIMER}}));
    // A timer due but not yet taken goes with its window too.
    std::thread([] { Desktop::AdvanceTime(10); }).join();
    // The second thread has made the child's timer due, but this thread has not fetched the
    // message yet. Destroying the window must drop it, so the pump below finds nothing.
    DestroyWindow(child);
    EXPECT_EQ(Desktop::CountTimers(), timers) << "a window's timers go with it";
    Received().clear();
    Desktop::PumpUntilIdle();
    EXPECT_TRUE(Received().empty());
    EXPECT_EQ(SetTimer(child, 2, 10, nullptr), 0U);
    EXPECT_FALSE(KillTimer(child, 2));
    EXPECT_EQ(SetTimer(nullptr, 2, 10, nullptr), 0U) << "thread timers are not offered";
}

TEST_F(WindowTimer, TimersComeAfterEveryOtherMessageAndWithTheirProcedure) {
    HWND window = TopLevel(WS_POPUP);
    // A TIMERPROC is a plain function pointer, so the lambda cannot capture and hands its results
    // over through statics.
    static HWND procedureWindow = nullptr;
    static UINT_PTR procedureId = 0;
    TIMERPROC procedure = [](HWND timerWindow, UINT, UINT_PTR id, DWORD) {
        procedureWindow = timerWindow;
        procedureId = id;
    };
    SetTimer(window, 5, 10, procedure);
    // The hook posts a second message while the first is being handled, so the queue refills
    // during AdvanceTime with the timer already due.
    hook = [&](HWND self, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_USER)
            PostMessageA(self, WM_USER + 1, 0, 0);
        return std::nullopt;
    };
    PostMessageA(window, WM_USER, 0, 0);
    Received().clear();
    Desktop::AdvanceTime(10);
    EXPECT_EQ(Recorded(), (std::vector<SMessage>{{window, WM_USER}, {window, WM_USER + 1}}))
        << "the timer procedure, not the window's, gets WM_TIMER";
    EXPECT_EQ(procedureWindow, window);
    EXPECT_EQ(procedureId, 5U);
}

TEST_F(WindowTimer, AThreadWaitingForMessagesIsWokenByItsTimer) {
    // An auto-reset event that starts unsignalled; the wait below succeeds only after the owner
    // thread has taken a WM_TIMER.
    HANDLE ticked = CreateEventA(nullptr, FALSE, FALSE, nullptr);
    std::promise<HWND> made;
    std::thread owner([&] {
        HWND window = TopLevel(WS_POPUP);
        SetTimer(window, 1, 50, nullptr);
        // Published only after SetTimer, so the main thread cannot advance the clock before the
        // timer exists.
        made.set_value(window);
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0 && message.message != WM_USER) {
            if (message.message == WM_TIMER)
                SetEvent(ticked);
        }
        // The window has to be destroyed here, on its own thread; the fixture's clean-up passes
        // over windows of other threads.
        DestroyWindow(window);
    });
    HWND window = made.get_future().get();
    Desktop::AdvanceTime(50);
    EXPECT_EQ(WaitForSingleObject(ticked, Desktop::GetWaitLimit()), WAIT_OBJECT_0);
    PostMessageA(window, WM_USER, 0, 0);
    owner.join();
    CloseHandle(ticked);
}

TEST_F(WindowTimer, HostModeOnTheRealTimeClockWaitsForTheTimer) {
    Desktop::SetMode(Desktop::EMode::Host, Desktop::EClock::RealTime);
    HWND window = TopLevel(WS_POPUP);
    const ULONGLONG before = Desktop::GetTime();
    SetTimer(window, 3, 20, nullptr);
    MSG message;
    ASSERT_EQ(GetMessageA(&message, nullptr, 0, 0), TRUE);
    EXPECT_EQ(message.message, static_cast<UINT>(WM_TIMER));
    EXPECT_EQ(message.wParam, 3U);
    // A lower bound only, since a real wait may last longer than the 20 ms period.
    EXPECT_GE(Desktop::GetTime() - before, 20U);
    Desktop::SetMode(Desktop::EMode::Test);
    EXPECT_EQ(Desktop::GetClock(), Desktop::EClock::Virtual);
    // Read again after the switch, because the earlier value came from the other clock.
    const ULONGLONG virtualNow = Desktop::GetTime();
    Desktop::AdvanceTime(5);
    EXPECT_EQ(Desktop::GetTime(), virtualNow + 5) << "test mode moves only with AdvanceTime";
}

TEST_F(WindowTimer, ThePumpLeavesQuitQueued) {
    HWND window = TopLevel(WS_POPUP);
    PostMessageA(window, WM_USER, 0, 0);
    PostQuitMessage(7);
    Received().clear();
    Desktop::PumpUntilIdle();
    EXPECT_EQ(Recorded(), (std::vector<SMessage>{{window, WM_USER}}));
    MSG message;
    // GetMessageA returns FALSE only for WM_QUIT, whose wParam is the exit code, so the 7 shows
    // that the pump left it in the queue.
    EXPECT_EQ(GetMessageA(&message, nullptr, 0, 0), FALSE);
    EXPECT_EQ(message.wParam, 7U);
}

} // namespace
