// Window painting under a GUI refresh: one full paint cycle of an 800 x 600 window with 20 child
// windows (invalidate, WM_PAINT with a back buffer copied in, capture), and a capture alone.
#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <benchmark/benchmark.h>

namespace {

// Paints and captures a window tree whose windows all share one procedure. CScene builds the tree
// and pumps messages until idle, so the first paints fall outside the timing. PaintCycle then
// invalidates, pumps and captures in each iteration, while Capture leaves out the first two steps,
// so comparing the results shows what repainting adds.
constexpr int Width = 800;
constexpr int Height = 600;

LRESULT PaintProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT)
        return DefWindowProcA(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    // BeginPaint validates the update region; without it WM_PAINT would keep coming back.
    HDC dc = BeginPaint(window, &paint);
    HDC memory = CreateCompatibleDC(dc);
    // Sized to the right and bottom edges, not the width and height, so that window coordinates
    // work unshifted in the buffer. It is made from the window's DC because a new memory DC is
    // monochrome.
    HBITMAP buffer = CreateCompatibleBitmap(dc, paint.rcPaint.right, paint.rcPaint.bottom);
    HGDIOBJ old = SelectObject(memory, buffer);
    // A system colour index plus one stands in for a brush handle, so there is nothing to delete.
    FillRect(memory, &paint.rcPaint, reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_WINDOW + 1)));
    BitBlt(dc, 0, 0, paint.rcPaint.right, paint.rcPaint.bottom, memory, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    DeleteObject(buffer);
    DeleteDC(memory);
    EndPaint(window, &paint);
    return 0;
}

class CScene {
public:
    CScene() {
        WNDCLASSA windowClass{};
        windowClass.lpfnWndProc = PaintProcedure;
        windowClass.lpszClassName = "OrvikPaintBench";
        windowClass.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        RegisterClassA(&windowClass);
        top = CreateWindowExA(0, "OrvikPaintBench", "", WS_POPUP | WS_VISIBLE, 0, 0, Width, Height, nullptr, nullptr,
                              nullptr, nullptr);
        // Five columns and four rows with gaps of 10: index 19 lands at 640, 450 and ends at 790,
        // 590, inside the parent.
        for (int index = 0; index < 20; ++index)
            CreateWindowExA(0, "OrvikPaintBench", "", WS_CHILD | WS_VISIBLE, (index % 5) * 160, (index / 5) * 150, 150,
                            140, top, nullptr, nullptr, nullptr);
        Platform::Desktop::PumpUntilIdle();
    }
    // Destroying the parent destroys its children too.
    ~CScene() { DestroyWindow(top); }
    HWND top = nullptr;
};

void PaintCycle(benchmark::State& state) {
    CScene scene;
    for (auto _ : state) {
        InvalidateRect(scene.top, nullptr, TRUE);
        Platform::Desktop::PumpUntilIdle();
        auto image = Platform::Desktop::CaptureWindow(scene.top);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(PaintCycle)->Unit(benchmark::kMicrosecond);

void Capture(benchmark::State& state) {
    CScene scene;
    for (auto _ : state) {
        auto image = Platform::Desktop::CaptureWindow(scene.top);
        benchmark::DoNotOptimize(image);
    }
}
BENCHMARK(Capture)->Unit(benchmark::kMicrosecond);

} // namespace
