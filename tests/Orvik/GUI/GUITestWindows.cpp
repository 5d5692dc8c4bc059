// Test windows for the toolkit's tests.
#include "GUITestWindows.h"

#include <algorithm>

namespace GUITest {

namespace {

// Routes the messages of the test windows through the current fixture's hook and cleans up after
// each test. The constructor registers the class and publishes its hook member through a global
// pointer, which the shared window procedure reads. Windows and pressed keys are listed as they
// are made, and the destructor works through both lists.
constexpr const char* kTestWindowClass = "OrvikGUITestWindow";

WindowHook* g_currentHook = nullptr;

void RegisterTestWindowClass() {
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = TestWindowProcedure;
    windowClass.lpszClassName = kTestWindowClass;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    RegisterClassA(&windowClass); // fails harmlessly when an earlier test registered it
}

} // namespace

LRESULT TestWindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (g_currentHook != nullptr && *g_currentHook) {
        // A returned value ends the handling even when it is 0, since the optional is tested and
        // not the result.
        if (std::optional<LRESULT> answer = (*g_currentHook)(window, message, wParam, lParam))
            return *answer;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

CGUIWindowTest::CGUIWindowTest() {
    Platform::Desktop::SetMode(Platform::Desktop::EMode::Test);
    RegisterTestWindowClass();
    g_currentHook = &hook;
}

CGUIWindowTest::~CGUIWindowTest() {
    HWND anyWindow = nullptr;
    for (HWND window : m_windows) {
        if (IsWindow(window))
            anyWindow = window;
    }
    // PressKey erases from m_pressedKeys, so the loop needs a copy.
    const std::vector<UINT> stillPressed = m_pressedKeys;
    for (UINT key : stillPressed) {
        if (anyWindow != nullptr)
            PressKey(anyWindow, key, false);
    }
    hook = nullptr;
    // Newest first, so children go before the parents they were created in; IsWindow skips windows
    // already gone.
    for (auto window = m_windows.rbegin(); window != m_windows.rend(); ++window) {
        if (IsWindow(*window))
            DestroyWindow(*window);
    }
    Platform::Desktop::PumpUntilIdle();
    // The hook member dies with the fixture, so the global must not keep pointing at it.
    g_currentHook = nullptr;
}

HWND CGUIWindowTest::TopLevel(DWORD style, RECT rect) { return Create(nullptr, style, rect); }

HWND CGUIWindowTest::Child(HWND parent, DWORD style, RECT rect) { return Create(parent, style, rect); }

HWND CGUIWindowTest::Create(HWND parentOrOwner, DWORD style, RECT rect) {
    // The rectangle holds edges, not a size: {10, 20, 110, 70} gives 100 x 50 at (10, 20).
    HWND window = CreateWindowExA(0, kTestWindowClass, "", style, rect.left, rect.top, rect.right - rect.left,
                                  rect.bottom - rect.top, parentOrOwner, nullptr, GetModuleHandleA(nullptr), nullptr);
    EXPECT_NE(window, nullptr);
    m_windows.push_back(window);
    return window;
}

void CGUIWindowTest::PressKey(HWND window, UINT virtualKey, bool down) {
    // A failed post returns here and leaves the key list unchanged.
    ASSERT_TRUE(Platform::Desktop::PostInputMessage(window, down ? WM_KEYDOWN : WM_KEYUP, virtualKey, 1));
    Platform::Desktop::PumpUntilIdle();
    if (down)
        m_pressedKeys.push_back(virtualKey);
    else
        m_pressedKeys.erase(std::remove(m_pressedKeys.begin(), m_pressedKeys.end(), virtualKey), m_pressedKeys.end());
}

} // namespace GUITest
