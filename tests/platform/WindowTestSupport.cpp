// The recording window procedure and the window fixture.
#include "WindowTestSupport.h"

#include <algorithm>

namespace PlatformTest {

namespace {
// Logs what the test windows receive and puts the desktop into a known state around a test.
// RecordingProcedure appends each message to the list behind Received(), offers it to the hook
// currentHook points at, then falls back to DefWindowProcA. The CWindowTest constructor aims
// currentHook at its own member and the destructor clears it, so one fixture at a time can be
// active. CMessageTest adds a desktop reset and an emptied queue on both sides of that.
MessageHook* currentHook = nullptr;
} // namespace

std::ostream& operator<<(std::ostream& out, const SMessage& message) {
    return out << "{" << static_cast<void*>(message.window) << ", 0x" << std::hex << message.message << std::dec << "}";
}

std::vector<SReceived>& Received() {
    static std::vector<SReceived> received;
    return received;
}

std::vector<SMessage> Recorded(const std::vector<UINT>& only) {
    std::vector<SMessage> messages;
    for (const SReceived& received : Received()) {
        if (only.empty() || std::find(only.begin(), only.end(), received.message) != only.end())
            messages.push_back({received.window, received.message});
    }
    return messages;
}

std::vector<UINT> RecordedFor(HWND window) {
    std::vector<UINT> messages;
    for (const SReceived& received : Received()) {
        if (received.window == window)
            messages.push_back(received.message);
    }
    return messages;
}

// Recording comes before the hook, so a message the hook answers is still in the list. An empty
// optional from the hook passes the message on to the default handling.
LRESULT RecordingProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Received().push_back({window, message, wParam, lParam});
    if (currentHook != nullptr && *currentHook) {
        if (std::optional<LRESULT> answer = (*currentHook)(window, message, wParam, lParam))
            return *answer;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

CWindowTest::CWindowTest() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = RecordingProcedure;
    windowClass.lpszClassName = RecordingClass;
    RegisterClassA(&windowClass); // once per process; later registrations fail harmlessly
    Received().clear();
    currentHook = &hook;
}

CWindowTest::~CWindowTest() {
    // Emptied before the windows go: a test's lambda may capture locals of the finished test body,
    // and DestroyWindow sends messages that would still reach it.
    hook = nullptr;
    for (HWND window : Platform::Desktop::GetTopLevelWindows()) {
        // DestroyWindow works only on the thread that created the window, so windows of other
        // threads are skipped.
        if (GetWindowThreadProcessId(window, nullptr) == GetCurrentThreadId())
            DestroyWindow(window);
    }
    currentHook = nullptr;
    Received().clear();
}

HWND CWindowTest::TopLevel(DWORD style, RECT rect, HWND owner, DWORD exStyle) {
    return CreateWindowExA(exStyle, RecordingClass, "top", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, owner, nullptr, nullptr, nullptr);
}

HWND CWindowTest::Child(HWND parent, DWORD style, RECT rect, DWORD exStyle) {
    return CreateWindowExA(exStyle, RecordingClass, "child", style, rect.left, rect.top, rect.right - rect.left,
                           rect.bottom - rect.top, parent, nullptr, nullptr, nullptr);
}

namespace {
void ResetDesktop() {
    Platform::Desktop::SetMode(Platform::Desktop::EMode::Test);
    Platform::Desktop::FailNextPosts(0);
    Platform::Desktop::SetIdleHook(nullptr);
    Platform::Desktop::SetPumpLimit(100000);
}
} // namespace

CMessageTest::CMessageTest() {
    ResetDesktop();
    Drain();
}

CMessageTest::~CMessageTest() {
    // Runs before the base destructor, so the queue is emptied while the test's windows still
    // exist.
    ResetDesktop();
    Drain();
}

std::vector<MSG> CMessageTest::Drain() {
    std::vector<MSG> messages;
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        messages.push_back(message);
        if (message.message == WM_PAINT) // stays queued until the window is validated
            ValidateRect(message.hwnd, nullptr);
    }
    return messages;
}

std::vector<UINT> CMessageTest::DispatchAll() {
    std::vector<UINT> numbers;
    MSG message;
    // Messages posted by a procedure during the dispatch are picked up by the same loop.
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        numbers.push_back(message.message);
        DispatchMessageA(&message);
    }
    return numbers;
}

UINT NextMessage(HWND window, UINT first, UINT last) {
    MSG message;
    return PeekMessageA(&message, window, first, last, PM_REMOVE) ? message.message : 0;
}

} // namespace PlatformTest
