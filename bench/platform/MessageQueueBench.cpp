// The message queues under a GUI: posted messages through PeekMessageA and DispatchMessageA, a
// SendMessageA round trip to a window of another thread, and one AdvanceTime step that runs a few
// hundred window timers (a skin's widgets each have one).
#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <benchmark/benchmark.h>

#include <future>
#include <thread>

namespace {

// Measures message delivery to a bare window whose procedure answers WM_USER with wParam + 1.
// Posted messages and timers stay on the benchmark's own thread, while the send round trip gives
// the window to a second thread with its own message loop. QuitMessage ends that loop, and the
// thread is joined before the desktop mode goes back to Test.
constexpr UINT QuitMessage = WM_USER + 1;

LRESULT QueueBenchProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER)
        return static_cast<LRESULT>(wParam + 1);
    if (message == QuitMessage) {
        // The procedure runs on the thread that owns the window, so this ends the owner's
        // GetMessageA loop even though the message was sent from another thread.
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

HWND QueueBenchWindow() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = QueueBenchProcedure;
    windowClass.lpszClassName = "Orvik::QueueBenchWindow";
    // The class outlives the window, so a repeated registration fails and the window is created
    // from the class already there.
    RegisterClassA(&windowClass);
    return CreateWindowExA(0, windowClass.lpszClassName, "bench", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr,
                           nullptr);
}

void BM_PostedMessageDispatch(benchmark::State& state) {
    HWND window = QueueBenchWindow();
    constexpr int Batch = 1000;
    MSG message;
    for (auto _ : state) {
        for (int i = 0; i < Batch; ++i)
            PostMessageA(window, WM_USER, static_cast<WPARAM>(i), 0);
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            benchmark::DoNotOptimize(DispatchMessageA(&message));
    }
    state.SetItemsProcessed(state.iterations() * Batch);
    DestroyWindow(window);
}
BENCHMARK(BM_PostedMessageDispatch);

void BM_CrossThreadSendRoundTrip(benchmark::State& state) {
    Platform::Desktop::SetMode(Platform::Desktop::EMode::Host, Platform::Desktop::EClock::RealTime);
    std::promise<HWND> made;
    std::thread owner([&made] {
        HWND window = QueueBenchWindow();
        // Hands over the handle only once the window exists; the benchmark thread waits for it in
        // get().
        made.set_value(window);
        MSG message;
        while (GetMessageA(&message, nullptr, 0, 0) > 0)
            DispatchMessageA(&message);
        // A window can be destroyed only by the thread that created it.
        DestroyWindow(window);
    });
    HWND window = made.get_future().get();
    // Each reply becomes the next argument, 0, 1, 2 and so on, so every send depends on the one
    // before.
    WPARAM value = 0;
    for (auto _ : state)
        value = static_cast<WPARAM>(SendMessageA(window, WM_USER, value, 0));
    benchmark::DoNotOptimize(value);
    SendMessageA(window, QuitMessage, 0, 0);
    owner.join();
    Platform::Desktop::SetMode(Platform::Desktop::EMode::Test);
}
BENCHMARK(BM_CrossThreadSendRoundTrip)->UseRealTime();

void BM_AdvanceTimeStepWithTimers(benchmark::State& state) {
    const int timers = static_cast<int>(state.range(0));
    HWND window = QueueBenchWindow();
    // The interval of 10 matches the AdvanceTime step below; change both together.
    for (int id = 0; id < timers; ++id)
        SetTimer(window, static_cast<UINT_PTR>(id), 10, nullptr);
    for (auto _ : state)
        Platform::Desktop::AdvanceTime(10); // one step: every timer falls due once
    state.SetItemsProcessed(state.iterations() * timers);
    DestroyWindow(window);
}
BENCHMARK(BM_AdvanceTimeStepWithTimers)->Arg(300);

} // namespace
