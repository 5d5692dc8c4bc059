// The window manager's hot paths under a GUI: handle checks and property lookups with a few
// hundred windows, and a same-thread SendMessageA through a subclass chain of two (as a framework
// window wrapped by its widget adapter is).
#include "Platform/Win32.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Counts the panes and their children but not the top-level window: 10 panes and 290 children.
constexpr int WindowCount = 300;
constexpr const char* PropertyName = "_CWidgetBase::Ptr_";

// Answers WM_USER with wParam + 1, so a sender can feed each result into its next message;
// everything else gets default handling.
LRESULT CountingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_USER)
        return static_cast<LRESULT>(wParam + 1);
    return DefWindowProcA(window, message, wParam, lParam);
}

// Globals, because a window procedure is handed no pointer to the one it replaced. One pair serves
// one subclassed window at a time.
WNDPROC innerPrevious = nullptr;
WNDPROC outerPrevious = nullptr;

LRESULT InnerSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(innerPrevious, window, message, wParam, lParam);
}

LRESULT OuterSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return CallWindowProcA(outerPrevious, window, message, wParam, lParam);
}

// A skin-sized tree: one top-level window, ten panes, the rest children of the panes, each with
// the two properties the toolkit sets.
class CWindowTree {
public:
    CWindowTree() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = CountingProcedure;
        windowClass.lpszClassName = "Orvik::BenchWindow";
        RegisterClassA(&windowClass);
        top = CreateWindowExA(0, windowClass.lpszClassName, "bench", WS_OVERLAPPEDWINDOW, 0, 0, 800, 600, nullptr,
                              nullptr, nullptr, nullptr);
        std::vector<HWND> panes;
        for (int i = 0; i < 10; ++i)
            panes.push_back(CreateWindowExA(0, windowClass.lpszClassName, nullptr, WS_CHILD | WS_VISIBLE, 0, i * 50,
                                            800, 50, top, nullptr, nullptr, nullptr));
        // A copy, so that panes stays the list of parents while windows grows below.
        windows = panes;
        // Starts at 10, after the panes, and deals children out in turn: window 10 goes to pane 0,
        // window 299 to pane 9, 29 to each pane.
        for (int i = static_cast<int>(windows.size()); i < WindowCount; ++i)
            windows.push_back(CreateWindowExA(0, windowClass.lpszClassName, nullptr, WS_CHILD | WS_VISIBLE, i, 0, 20,
                                              20, panes[static_cast<std::size_t>(i) % panes.size()], nullptr, nullptr,
                                              nullptr));
        for (HWND window : windows) {
            SetPropA(window, "_CWindowBase::Ptr_", reinterpret_cast<HANDLE>(1));
            SetPropA(window, PropertyName, reinterpret_cast<HANDLE>(window));
        }
    }
    // Destroying the top-level window destroys its panes and their children too, so the handles in
    // windows need no calls of their own.
    ~CWindowTree() { DestroyWindow(top); }

    HWND top = nullptr;
    std::vector<HWND> windows;
};

void BM_IsWindow(benchmark::State& state) {
    CWindowTree tree;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(IsWindow(tree.windows[next]));
        // Steps through all the windows and wraps from 299 to 0, so the lookups don't keep hitting
        // one handle.
        next = (next + 1) % tree.windows.size();
    }
}
BENCHMARK(BM_IsWindow);

void BM_GetPropA(benchmark::State& state) {
    CWindowTree tree;
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(GetPropA(tree.windows[next], PropertyName));
        next = (next + 1) % tree.windows.size();
    }
}
BENCHMARK(BM_GetPropA);

void BM_SendMessageThroughTwoSubclasses(benchmark::State& state) {
    CWindowTree tree;
    HWND window = tree.windows.back();
    // Order matters: the inner procedure replaces CountingProcedure, then the outer replaces the
    // inner, so a message runs outer, inner, CountingProcedure. Both stay installed while the tree
    // is destroyed, so the saved pointers must remain set.
    innerPrevious =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(InnerSubclass)));
    outerPrevious =
        reinterpret_cast<WNDPROC>(SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(OuterSubclass)));
    // Each answer is the next wParam, which chains the sends: after three iterations value is 3.
    WPARAM value = 0;
    for (auto _ : state)
        value = static_cast<WPARAM>(SendMessageA(window, WM_USER, value, 0));
    benchmark::DoNotOptimize(value);
}
BENCHMARK(BM_SendMessageThroughTwoSubclasses);

} // namespace
