// Test helpers for the window manager: a window class whose procedure records every message it
// receives (and may answer some itself), and a fixture that leaves no window behind.
#pragma once

#include "Platform/Desktop.h"
#include "Platform/Win32.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <vector>

namespace PlatformTest {

// One received message: the window and the message number (the parameters where a test needs them).
struct SMessage {
    HWND window;
    UINT message;
    bool operator==(const SMessage&) const = default;
};
std::ostream& operator<<(std::ostream& out, const SMessage& message);

struct SReceived {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

// Every message the recording procedure has seen, oldest first.
std::vector<SReceived>& Received();
// The recorded (window, message) pairs, for comparison as lists; `only` keeps those messages.
std::vector<SMessage> Recorded(const std::vector<UINT>& only = {});
// The recorded messages of one window.
std::vector<UINT> RecordedFor(HWND window);

// A hook consulted before the default handling: a value is the procedure's answer.
typedef std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> MessageHook;

// The class of the recording procedure.
constexpr const char* RecordingClass = "OrvikRecordingWindow";
LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

class CWindowTest : public testing::Test {
protected:
    CWindowTest();
    ~CWindowTest() override;

    HWND TopLevel(DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT rect = {100, 100, 500, 400},
                  HWND owner = nullptr, DWORD exStyle = 0);
    HWND Child(HWND parent, DWORD style = WS_CHILD | WS_VISIBLE, RECT rect = {10, 20, 110, 70}, DWORD exStyle = 0);

    MessageHook hook;
};

// The window fixture for message tests: the desktop in test mode with its default knobs, and the
// calling thread's queue empty at the start and at the end.
class CMessageTest : public CWindowTest {
protected:
    CMessageTest();
    ~CMessageTest() override;

    // Removes and returns every queued message of the thread without dispatching (WM_QUIT included;
    // a WM_PAINT validates its window).
    static std::vector<MSG> Drain();
    // Removes and dispatches every queued message; their numbers in order (sent messages not counted).
    static std::vector<UINT> DispatchAll();
};

// The calling thread's next PeekMessageA(PM_REMOVE) message number, or 0 when there is none.
UINT NextMessage(HWND window = nullptr, UINT first = 0, UINT last = 0);

} // namespace PlatformTest
