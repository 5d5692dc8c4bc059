// Tests of messages between threads: sends served inside the waiting calls, nested sends in both
// directions, the end of a thread that owns windows, window calls made from another thread, and
// the diagnostics that stop a wait which would never end.
#include "WindowTestSupport.h"

#include <atomic>
#include <cstdlib>
#include <future>
#include <thread>

using namespace PlatformTest;
namespace Desktop = Platform::Desktop;

namespace {

// Sends and posts messages between the test's thread and short-lived worker threads, and checks
// which thread runs each window procedure. Ping windows answer with a fixed procedure that counts
// calls on the wrong thread, while windows made by TopLevel record their messages and run the
// test's hook. Workers hand their window handles over through promises, so no test uses a handle
// before the window exists. The waits that cannot end run in death tests, whose child process is
// expected to stop with a message.
constexpr UINT PingMessage = WM_USER;       // wParam depth, lParam the partner window
constexpr UINT QuitMessage = WM_USER + 1;   // the worker's loop ends
constexpr UINT ThreadMessage = WM_USER + 2; // answers the thread that runs the procedure
constexpr const char* PingClass = "OrvikPingPongWindow";

// Atomic because ping procedures run on several threads at once.
std::atomic<int> wrongThreadCalls{0};
// Counts WM_DESTROY and WM_NCDESTROY together, so an ordinary DestroyWindow adds two for each ping
// window.
std::atomic<int> destroyMessages{0};

LRESULT PingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (GetWindowThreadProcessId(window, nullptr) != GetCurrentThreadId())
        ++wrongThreadCalls;
    switch (message) {
    case PingMessage:
        if (wParam == 0)
            return 1;
        // Names its own window as the partner, so the next call comes back here while this send is
        // still waiting. Depth n returns n + 1: depth 2 gives 1 + (1 + (1)) = 3.
        return 1 +
               SendMessageA(reinterpret_cast<HWND>(lParam), PingMessage, wParam - 1, reinterpret_cast<LPARAM>(window));
    case QuitMessage:
        PostQuitMessage(0);
        return 0;
    case ThreadMessage:
        return static_cast<LRESULT>(GetCurrentThreadId());
    case WM_DESTROY:
    case WM_NCDESTROY:
        ++destroyMessages;
        return 0;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}

// The window belongs to the thread that calls this. The class is registered on every call and the
// result ignored, since a repeat fails and leaves the first registration in place.
HWND PingWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = PingProcedure;
    windowClass.lpszClassName = PingClass;
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, PingClass, "ping", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

// A thread with a window of its own that runs a message loop until its window gets QuitMessage.
class CWorker {
public:
    CWorker() {
        std::promise<HWND> made;
        std::future<HWND> future = made.get_future();
        m_thread = std::thread([&made] {
            HWND window = PingWindow();
            made.set_value(window);
            MSG message;
            // Stops on 0, which WM_QUIT gives, and also on -1, which reports an error.
            while (GetMessageA(&message, nullptr, 0, 0) > 0)
                DispatchMessageA(&message);
            // Has to happen on this thread, because a window can only be destroyed by the thread
            // that created it.
            DestroyWindow(window);
        });
        // Holds the constructor back until the worker has made its window, so the handle can be
        // used as soon as the object exists.
        window = future.get();
    }
    ~CWorker() {
        // The loop ends only through this message, so it must precede the join, which would
        // otherwise wait forever.
        if (IsWindow(window))
            SendMessageA(window, QuitMessage, 0, 0);
        m_thread.join();
    }
    HWND window = nullptr;

private:
    std::thread m_thread;
};

// The counters are globals shared by the whole process, so each test has to start them at zero.
class CrossThread : public CMessageTest {
protected:
    CrossThread() {
        wrongThreadCalls = 0;
        destroyMessages = 0;
    }
};

enum class EPump { Peek, Get, Wait };

TEST_F(CrossThread, ASendFromAnotherThreadRunsOnTheOwnerInsideEachWaitingCall) {
    for (EPump pump : {EPump::Peek, EPump::Get, EPump::Wait}) {
        HWND window = TopLevel(WS_POPUP);
        hook = [](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
            if (message == ThreadMessage)
                return static_cast<LRESULT>(GetCurrentThreadId());
            return std::nullopt;
        };
        std::atomic<bool> answered{false};
        // Needs no atomic: the sender writes it before ending, and it is read only after the join.
        LRESULT result = 0;
        std::thread sender([&] {
            result = SendMessageA(window, ThreadMessage, 0, 0);
            answered = true;
            // Comes after the flag is set. It gives GetMessageA something to return and wakes a
            // WaitMessage that would otherwise sleep on although the answer is already there.
            PostMessageA(window, WM_APP, 0, 0);
        });
        MSG message;
        switch (pump) {
        case EPump::Peek: // a filter that matches nothing: sent messages are run whatever the filter
            while (!answered)
                PeekMessageA(&message, window, WM_APP + 1, WM_APP + 1, PM_NOREMOVE);
            break;
        case EPump::Get:
            // The sender posts WM_APP only once its send has returned, so getting it here proves
            // that the send was served inside this call.
            EXPECT_EQ(GetMessageA(&message, window, WM_APP, WM_APP), TRUE);
            EXPECT_EQ(message.message, static_cast<UINT>(WM_APP));
            break;
        case EPump::Wait:
            while (!answered)
                WaitMessage();
            break;
        }
        sender.join();
        EXPECT_EQ(result, static_cast<LRESULT>(GetCurrentThreadId())) << "ran on the owning thread";
        // Exactly one entry: the message reached the procedure once, however often the loop
        // called.
        EXPECT_EQ(Recorded({ThreadMessage}), (std::vector<SMessage>{{window, ThreadMessage}}));
        // The Peek and Wait rounds leave the posted WM_APP in the queue, which must not reach the
        // next round.
        Drain();
        DestroyWindow(window);
        Received().clear();
    }
}

TEST_F(CrossThread, NestedSendsBetweenTwoThreadsComplete) {
    CWorker worker;
    HWND own = PingWindow();
    // Each side's procedure sends to the other while the other waits in its own send.
    EXPECT_EQ(SendMessageA(worker.window, PingMessage, 20, reinterpret_cast<LPARAM>(own)), 21);
    // Depth 0 answers at once and does not use its partner, so a null one is allowed.
    EXPECT_EQ(SendMessageA(worker.window, PingMessage, 0, 0), 1);
    EXPECT_EQ(wrongThreadCalls, 0);
    DestroyWindow(own);
}

TEST_F(CrossThread, AThreadThatEndsDestroysItsWindowsSilentlyAndReleasesItsSenders) {
    // Manual reset, so it stays set even if the idle hook runs before the owner starts waiting, or
    // runs more than once.
    HANDLE go = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    std::promise<std::pair<HWND, HWND>> made;
    std::thread owner([&] {
        HWND window = PingWindow();
        HWND child = CreateWindowExA(0, PingClass, "child", WS_CHILD, 0, 0, 5, 5, window, nullptr, nullptr, nullptr);
        // The timer and the posted message are left pending on purpose; both must disappear with
        // the window when its thread ends.
        SetTimer(window, 1, 10, nullptr);
        PostMessageA(window, PingMessage, 0, 0);
        made.set_value({window, child});
        WaitForSingleObject(go, Desktop::GetWaitLimit()); // never pumps, then ends
    });
    const auto [window, child] = made.get_future().get();
    Desktop::SetIdleHook([&] { SetEvent(go); }); // the owner ends while this thread waits in its send
    SetLastError(0);
    // The owner ends without answering, so the waiting send is released with 0 instead of a thread
    // identifier.
    EXPECT_EQ(SendMessageA(window, ThreadMessage, 0, 0), 0);
    owner.join();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(destroyMessages, 0) << "no procedure is called for windows of an ended thread";
    EXPECT_EQ(wrongThreadCalls, 0);
    // The handle is dead by now: this send returns without waiting, and posting to it fails.
    EXPECT_EQ(SendMessageA(window, ThreadMessage, 0, 0), 0);
    EXPECT_FALSE(PostMessageA(window, PingMessage, 0, 0));
    EXPECT_FALSE(KillTimer(window, 1));
    CloseHandle(go);
}

TEST_F(CrossThread, WindowCallsFromAnotherThreadRunOnTheOwner) {
    HWND window = TopLevel(WS_POPUP, RECT{0, 0, 100, 100});
    Received().clear();
    struct SResults {
        // Starts at -1, which EXPECT_FALSE would reject, so a call that never ran cannot pass for
        // one that returned FALSE.
        BOOL wasDisabled = -1;
        BOOL wasVisible = -1;
        BOOL moved = FALSE;
        BOOL named = FALSE;
        BOOL movedAgain = FALSE;
    } results;
    // These calls act on a window of the main thread, so they need the loop below to be served.
    // Joining before pumping would leave both threads waiting.
    std::thread caller([&] {
        results.wasDisabled = EnableWindow(window, FALSE);
        results.wasVisible = ShowWindow(window, SW_SHOWNA);
        results.moved = SetWindowPos(window, nullptr, 10, 20, 300, 200, SWP_NOZORDER | SWP_NOACTIVATE);
        results.named = SetWindowTextA(window, "from the worker");
        results.movedAgain = MoveWindow(window, 11, 21, 300, 200, TRUE);
        // Posted last as the end mark: the loop stops on WM_APP without dispatching it.
        PostMessageA(window, WM_APP, 0, 0);
    });
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0 && message.message != WM_APP)
        DispatchMessageA(&message);
    caller.join();
    EXPECT_FALSE(results.wasDisabled);
    EXPECT_FALSE(results.wasVisible);
    EXPECT_TRUE(results.moved);
    EXPECT_TRUE(results.named);
    EXPECT_TRUE(results.movedAgain);
    EXPECT_FALSE(IsWindowEnabled(window));
    EXPECT_TRUE(IsWindowVisible(window));
    RECT rect;
    GetWindowRect(window, &rect);
    // The later MoveWindow decides: left is 11 rather than 10, and the bottom is 21 + 200 = 221.
    EXPECT_EQ(rect.left, 11);
    EXPECT_EQ(rect.bottom, 221);
    char text[32];
    GetWindowTextA(window, text, sizeof text);
    EXPECT_STREQ(text, "from the worker");
    // The recording procedure ran on this thread only: its list is not shared with the caller.
    EXPECT_EQ(Recorded({WM_ENABLE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_SETTEXT}),
              (std::vector<SMessage>{{window, WM_ENABLE},
                                     {window, WM_SHOWWINDOW},
                                     {window, WM_WINDOWPOSCHANGED},
                                     {window, WM_SETTEXT},
                                     {window, WM_WINDOWPOSCHANGED}}));
}

// --- Waits that would never end ------------------------------------------------------------------

class CrossThreadDeathTest : public CrossThread {
protected:
    // The threadsafe style runs the test again from the start in a new process instead of
    // continuing in a forked copy, which matters where other threads exist.
    CrossThreadDeathTest() { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

// The worker makes its window and then blocks without reading messages, so the send can only end
// at the limit of 200 ms. The 0x0402 in the expected text is ThreadMessage, WM_USER (0x0400) + 2.
TEST_F(CrossThreadDeathTest, ASendToAThreadThatNeverPumpsStopsWithADiagnostic) {
    EXPECT_DEATH(
        {
            Desktop::SetWaitLimit(200);
            std::promise<HWND> made;
            std::thread([&made] {
                made.set_value(PingWindow());
                HANDLE never = CreateEventA(nullptr, TRUE, FALSE, nullptr);
                WaitForSingleObject(never, INFINITE);
            }).detach();
            HWND window = made.get_future().get();
            SendMessageA(window, ThreadMessage, 0, 0);
        },
        "thread [0-9]+ waited 200 ms in test mode in SendMessageA for the answer of window 0x[0-9a-f]+ \\(class "
        "\"OrvikPingPongWindow\", thread [0-9]+\\) to message 0x0402");
}

TEST_F(CrossThreadDeathTest, WaitingWithoutAnIdleHookStopsWithADiagnostic) {
    EXPECT_DEATH(
        {
            Desktop::SetWaitLimit(100);
            WaitMessage();
        },
        "waited 100 ms in test mode in WaitMessage");
    // Here a window exists but nothing is posted to it, so the text must also say that the wait
    // was for a message of a window.
    EXPECT_DEATH(
        {
            Desktop::SetWaitLimit(100);
            HWND window = TopLevel(WS_POPUP);
            MSG message;
            GetMessageA(&message, window, 0, 0);
        },
        "waited 100 ms in test mode in GetMessageA for a message of window");
}

TEST_F(CrossThreadDeathTest, TheEnvironmentSetsTheWaitLimit) {
    // The child process of the death test starts afresh and reads the variable it inherits.
    setenv("ORVIK_WAIT_LIMIT_MS", "150", 1);
    EXPECT_DEATH(WaitMessage(), "waited 150 ms in test mode in WaitMessage");
    // Removed again so that later tests in this process do not inherit the short limit.
    unsetenv("ORVIK_WAIT_LIMIT_MS");
}

TEST_F(CrossThreadDeathTest, APumpThatNeverRunsDryStopsNamingTheWindowAndMessage) {
    EXPECT_DEATH(
        {
            Desktop::SetPumpLimit(1000);
            HWND window = TopLevel(WS_POPUP);
            hook = [](HWND self, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
                // Each WM_USER posts its successor, so the queue never empties and only the limit
                // of 1000 messages ends the pump.
                if (message == WM_USER)
                    PostMessageA(self, WM_USER, 0, 0);
                return std::nullopt;
            };
            PostMessageA(window, WM_USER, 0, 0);
            Desktop::PumpUntilIdle();
        },
        "PumpUntilIdle still found work after 1000 messages of thread [0-9]+; the last was message 0x0400 to "
        "window 0x[0-9a-f]+ \\(class \"OrvikRecordingWindow\"");
}

} // namespace
