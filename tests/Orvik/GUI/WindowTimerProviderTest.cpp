// Tests of the window timers: periods on the desktop's virtual clock, timers kept without a window
// and armed when it is created, re-registration, removal and who deletes the commands.
#include "Orvik/GUI/WindowTimerProvider.h"

#include "GUITestWindows.h"

#include <gtest/gtest.h>

using namespace Orvik::GUI;

namespace {

// Checks a window timer provider by advancing the desktop's virtual clock and counting how often
// commands run and are deleted. The fixture's hook stands in for a widget: creation of the window
// leads to StartAllTimers, each timer message to ExecuteTimer, and the owner struct carries the
// window handle between the hook and the provider. Commands write through references to counters
// that belong to the fixture or the test, so the counters must outlive them.
class CTimerTestCommand : public Orvik::Core::ICommand {
public:
    CTimerTestCommand(int& runs, int& deletions) : m_runs(runs), m_deletions(deletions) {}
    ~CTimerTestCommand() override { ++m_deletions; }
    void Execute() override { ++m_runs; }

private:
    int& m_runs;
    int& m_deletions;
};

struct STimerTestOwner {
    HWND handle = nullptr;
    HWND GetHandle() const { return handle; }
};

// A window that serves its timers as a native widget does: WM_TIMER runs them, WM_CREATE arms them.
class WindowTimers : public GUITest::CGUIWindowTest {
protected:
    WindowTimers() {
        // Returning std::nullopt leaves the message to the window's own handling; returning 0 ends
        // it here.
        hook = [this](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
            // m_served starts as null, so messages of windows are ignored until CreateServedWindow
            // has set it.
            if (m_served != kAnyNewWindow && window != m_served)
                return std::nullopt;
            switch (message) {
            case WM_NCCREATE:
                // WM_NCCREATE arrives before WM_CREATE, so the owner already answers the handle
                // when StartAllTimers runs.
                owner.handle = window;
                break;
            case WM_CREATE:
                provider.StartAllTimers();
                return 0;
            case WM_TIMER:
                // A false result means that the id belongs to none of the provider's timers; such
                // messages are counted.
                if (provider.ExecuteTimer(wParam))
                    return 0;
                ++foreignTimerMessages;
                break;
            case WM_NCDESTROY:
                owner.handle = nullptr;
                break;
            }
            return std::nullopt;
        };
    }

    // The window's handle is unknown until its first message: every new window is served.
    HWND CreateServedWindow() {
        // Must be set before TopLevel, because the creation messages arrive before that call
        // returns the handle.
        m_served = kAnyNewWindow;
        HWND window = TopLevel(WS_POPUP);
        m_served = window;
        return window;
    }

    // Declared before the provider, which is given its address, and therefore destroyed after it.
    STimerTestOwner owner;
    TGUIWin32TimerProvider<STimerTestOwner> provider{&owner};
    int runs = 0;
    int deletions = 0;
    int foreignTimerMessages = 0;

private:
    // Differs from null so that "serve any window" can be told from "serve none yet".
    static inline HWND const kAnyNewWindow = reinterpret_cast<HWND>(static_cast<std::intptr_t>(-1));
    HWND m_served = nullptr;
};

TEST_F(WindowTimers, StartWhenTheWindowIsCreated) {
    CTimerTestCommand command(runs, deletions);
    provider.AddTimer(50, &command);
    // Time that passes without a window is not made up later: the 50 ms count from the window's
    // creation, so 49 ms give no run, 50 ms one and 200 ms four.
    Platform::Desktop::AdvanceTime(200);
    EXPECT_EQ(runs, 0) << "no window, no timer";

    CreateServedWindow();
    Platform::Desktop::AdvanceTime(49);
    EXPECT_EQ(runs, 0);
    Platform::Desktop::AdvanceTime(1);
    EXPECT_EQ(runs, 1);
    Platform::Desktop::AdvanceTime(150);
    EXPECT_EQ(runs, 4) << "every 50 ms";
}

TEST_F(WindowTimers, ReAddingChangesThePeriodNowAndTheWindowCreatedAgainUsesTheFirst) {
    CTimerTestCommand command(runs, deletions);
    HWND window = CreateServedWindow();
    provider.AddTimer(50, &command);
    // The same command pointer again replaces the running period. Two timers side by side would
    // give 4 + 2 = 6 runs in 200 ms instead of 2.
    provider.AddTimer(100, &command);
    Platform::Desktop::AdvanceTime(200);
    EXPECT_EQ(runs, 2) << "the window's timer runs at 100 ms";

    // The record outlives the window: no AddTimer follows, yet the WM_CREATE of the next window
    // arms the timer again.
    DestroyWindow(window);
    CreateServedWindow();
    runs = 0;
    Platform::Desktop::AdvanceTime(200);
    EXPECT_EQ(runs, 4) << "the first recorded period, 50 ms";
}

TEST_F(WindowTimers, RemovingStopsTheTimerAndDeletesOnlyWhenAsked) {
    struct SRemovalCase {
        bool deleteIt;
        int deletionsAfter;
        bool pointerNulled;
    };
    CreateServedWindow();
    // Both cases share one window and one provider, so the counters are reset for each.
    for (const SRemovalCase& removal : {SRemovalCase{true, 1, true}, SRemovalCase{false, 0, false}}) {
        SCOPED_TRACE(removal.deleteIt);
        runs = 0;
        deletions = 0;
        Orvik::Core::ICommand* command = new CTimerTestCommand(runs, deletions);
        // RemoveTimer nulls the pointer passed to it when it deletes, so a second copy is kept for
        // the delete below.
        Orvik::Core::ICommand* const added = command;
        provider.AddTimer(20, command);
        Platform::Desktop::AdvanceTime(20);
        ASSERT_EQ(runs, 1);
        provider.RemoveTimer(command, removal.deleteIt);
        EXPECT_EQ(deletions, removal.deletionsAfter);
        EXPECT_EQ(command == nullptr, removal.pointerNulled);
        // Five more periods of 20 ms; a window timer left running would show up in
        // foreignTimerMessages even though the command no longer runs.
        Platform::Desktop::AdvanceTime(100);
        EXPECT_EQ(runs, 1) << "stopped";
        EXPECT_EQ(foreignTimerMessages, 0) << "its window timer was killed";
        if (!removal.deleteIt)
            delete added;
    }
}

TEST_F(WindowTimers, RemovingACommandNeverAddedLeavesTheOthersRunning) {
    int strangerRuns = 0;
    int strangerDeletions = 0;
    CTimerTestCommand command(runs, deletions);
    CreateServedWindow();
    provider.AddTimer(30, &command);
    Orvik::Core::ICommand* stranger = new CTimerTestCommand(strangerRuns, strangerDeletions);
    // The delete request holds even for a command that was never added: it is deleted and the
    // pointer nulled.
    provider.RemoveTimer(stranger, true);
    EXPECT_EQ(stranger, nullptr);
    EXPECT_EQ(strangerDeletions, 1);
    Orvik::Core::ICommand* none = nullptr;
    provider.RemoveTimer(none, true);
    // 90 ms at a period of 30 ms make three runs, so neither removal disturbed the remaining
    // timer.
    Platform::Desktop::AdvanceTime(90);
    EXPECT_EQ(runs, 3);
}

TEST_F(WindowTimers, IgnoreTimerIdsThatAreNotTheirs) {
    CTimerTestCommand command(runs, deletions);
    HWND window = CreateServedWindow();
    provider.AddTimer(1000, &command);
    // Set directly on the window, behind the provider's back, and due long before the provider's
    // own timer at 1000 ms.
    SetTimer(window, 7, 10, nullptr);
    Platform::Desktop::AdvanceTime(10);
    EXPECT_EQ(foreignTimerMessages, 1) << "passed on to the window's own handling";
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(provider.ExecuteTimer(0));
}

TEST(WindowTimersLifetime, TheProviderDeletesNoCommand) {
    int runs = 0;
    int deletions = 0;
    CTimerTestCommand command(runs, deletions);
    {
        STimerTestOwner windowless;
        TGUIWin32TimerProvider<STimerTestOwner> provider(&windowless);
        provider.AddTimer(10, &command);
    }
    // The provider is gone while the command still lives on the stack, so any deletion counted
    // here would be the provider's.
    EXPECT_EQ(deletions, 0);
}

} // namespace
