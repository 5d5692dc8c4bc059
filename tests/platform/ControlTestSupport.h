// Test helpers for the native controls: a parent window whose recording procedure receives the
// controls' notifications, controls made inside it, and the notifications read back per control.
#pragma once

#include "WindowTestSupport.h"

#include <string>
#include <vector>

namespace PlatformTest {

class CControlTest : public CMessageTest {
protected:
    CControlTest() {
        Platform::Desktop::ResetInput();
        parent = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {100, 100, 500, 400});
        Platform::Desktop::PumpUntilIdle();
    }
    ~CControlTest() override {
        ReleaseCapture();
        Platform::Desktop::ResetInput();
    }

    HWND Control(const char* className, const char* text, DWORD style, RECT rect, HWND in = nullptr) {
        return CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, rect.left, rect.top,
                               rect.right - rect.left, rect.bottom - rect.top, in == nullptr ? parent : in, nullptr,
                               nullptr, nullptr);
    }

    // The WM_COMMAND codes the parent received from the control, in order.
    static std::vector<WORD> Commands(HWND control) {
        std::vector<WORD> codes;
        for (const SReceived& received : Received()) {
            if (received.message == WM_COMMAND && reinterpret_cast<HWND>(received.lParam) == control)
                codes.push_back(HIWORD(received.wParam));
        }
        return codes;
    }

    // The thread's messages run until none is left, keys translated into characters as a message
    // loop does.
    static void Pump() {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    static POINT ScreenPoint(HWND window, POINT client) {
        ClientToScreen(window, &client);
        return client;
    }

    HWND parent = nullptr;
};

} // namespace PlatformTest
