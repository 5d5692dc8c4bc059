// Test windows for the toolkit's tests: a window class whose procedure a test can answer messages
// with, and a fixture that runs the desktop in test mode and leaves no window or pressed key behind.
#pragma once

#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

namespace GUITest {

// Consulted before the default handling: a value is the procedure's answer.
typedef std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> WindowHook;

// The procedure of the test windows; the fixture's hook answers first.
LRESULT TestWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class CGUIWindowTest : public testing::Test {
protected:
    CGUIWindowTest();
    ~CGUIWindowTest() override;

    HWND TopLevel(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT rect = {100, 100, 500, 400});
    HWND Child(HWND parent, DWORD style = WS_CHILD | WS_VISIBLE, RECT rect = {10, 20, 110, 70});

    // Presses or releases a key as the user would: the key message is queued as input for the window
    // and retrieved, which updates the thread's key state.
    void PressKey(HWND window, UINT virtualKey, bool down);

    WindowHook hook;

private:
    HWND Create(HWND parentOrOwner, DWORD style, RECT rect);

    std::vector<HWND> m_windows;
    std::vector<UINT> m_pressedKeys;
};

// Injected mouse input, each followed by running the thread's messages until none is left.
inline void MoveMouseAndPump(HWND window, POINT client) {
    Platform::Desktop::MoveMouseTo(window, client);
    Platform::Desktop::PumpUntilIdle();
}
inline void PressAndPump(Platform::Desktop::EButton button = Platform::Desktop::EButton::Left) {
    Platform::Desktop::PressButton(button);
    Platform::Desktop::PumpUntilIdle();
}
inline void ReleaseAndPump(Platform::Desktop::EButton button = Platform::Desktop::EButton::Left) {
    Platform::Desktop::ReleaseButton(button);
    Platform::Desktop::PumpUntilIdle();
}

// Runs the thread's messages as a dialog's message loop does, translating the keys into characters.
inline void PumpTranslatedMessages() {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace GUITest
