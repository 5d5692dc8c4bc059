// The cost of an injected mouse move in an editor-sized window: the hit test over 200 child
// windows, WM_NCHITTEST, WM_SETCURSOR and the dispatch of WM_MOUSEMOVE, as every move of the pointer
// over the editor pays it.
#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int InputBenchChildren = 200;
bool inputBenchTransparent = false;

LRESULT InputBenchProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCHITTEST && inputBenchTransparent && GetWindowLongPtrA(window, GWLP_ID) != 0)
        return HTTRANSPARENT;
    return DefWindowProcA(window, message, wParam, lParam);
}

// A top-level window with 200 children: side by side in a grid (`stacked` false) or all over one
// another, every one but the lowest answering HTTRANSPARENT (`stacked` true, the worst case).
class CInputBenchTree {
public:
    explicit CInputBenchTree(bool stacked) {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = InputBenchProcedure;
        windowClass.lpszClassName = "Orvik::InputBenchWindow";
        RegisterClassA(&windowClass);
        top = CreateWindowExA(0, windowClass.lpszClassName, "bench", WS_POPUP | WS_VISIBLE, 0, 0, 800, 400, nullptr,
                              nullptr, nullptr, nullptr);
        for (int i = 0; i < InputBenchChildren; ++i) {
            const int x = stacked ? 0 : (i % 20) * 40;
            const int y = stacked ? 0 : (i / 20) * 40;
            const auto id =
                reinterpret_cast<HMENU>(static_cast<std::intptr_t>(stacked && i + 1 < InputBenchChildren ? i + 1 : 0));
            CreateWindowExA(0, windowClass.lpszClassName, nullptr, WS_CHILD | WS_VISIBLE, x, y, stacked ? 800 : 40,
                            stacked ? 400 : 40, top, id, nullptr, nullptr);
        }
        inputBenchTransparent = stacked;
        Platform::Desktop::PumpUntilIdle();
    }
    ~CInputBenchTree() {
        DestroyWindow(top);
        inputBenchTransparent = false;
        Platform::Desktop::ResetInput();
    }

    HWND top = nullptr;
};

void MoveAndDispatch(benchmark::State& state, bool stacked) {
    CInputBenchTree tree(stacked);
    int step = 0;
    MSG message;
    for (auto _ : state) {
        step = (step + 1) % 400;
        Platform::Desktop::MoveMouse(POINT{5 + step * 2 % 790, 5 + step % 390});
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
    }
}

void BM_MouseMoveOver200Children(benchmark::State& state) { MoveAndDispatch(state, false); }
BENCHMARK(BM_MouseMoveOver200Children);

void BM_MouseMoveThrough200TransparentChildren(benchmark::State& state) { MoveAndDispatch(state, true); }
BENCHMARK(BM_MouseMoveThrough200TransparentChildren);

} // namespace
