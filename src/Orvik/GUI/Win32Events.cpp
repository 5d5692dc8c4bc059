// Decoding of window messages into the toolkit's events.
#include "Orvik/GUI/Win32Events.h"

#include "Orvik/GUI/WindowHelpers.h"

namespace Orvik::GUI {

namespace {

// The MK_ flags of a mouse message's wParam.
constexpr WPARAM kLeftButtonFlag = 0x0001;
constexpr WPARAM kRightButtonFlag = 0x0002;
constexpr WPARAM kMiddleButtonFlag = 0x0010;
// Both extra mouse buttons share one mask, so either of them counts as kExtraButton.
constexpr WPARAM kExtraButtonFlags = 0x0020 | 0x0040;
// The Shift and Control flags of wParam are left out: a move with only Shift held, 0x0004, has no
// button down.
constexpr WPARAM kAnyButtonFlags = kLeftButtonFlag | kRightButtonFlag | kMiddleButtonFlag | kExtraButtonFlags;

// One notch of the wheel.
constexpr int kWheelDelta = 120;

// The character a non-character key message reports.
constexpr char kNoCharacter = static_cast<char>(0xFF);

// Keeps coordinates left of or above the origin negative: 0xFFF6 gives -10, where the plain word
// would give 65526.
int SignedWord(WORD word) { return static_cast<SHORT>(word); }

// The key state as it is now, when the handler asks, not as it was when the message was sent.
bool IsModifierKeyDownNow(int modifier) {
    // A held key has the top bit set, so its state is at least 0x8000 as an unsigned value. A key
    // that is merely toggled reads 1 and does not count.
    return static_cast<USHORT>(GetKeyState(VirtualKeyFromModifier(modifier))) > 127;
}

} // namespace

CWin32NativeEvent::CWin32NativeEvent(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
    : m_message(message), m_wParam(wParam), m_lParam(lParam), m_window(window) {}

CWin32NativeEvent::CWin32NativeEvent(const INativeEvent& other)
    : CWin32NativeEvent(other.GetWindowHandle(), other.GetMessage(), other.GetWParam(), other.GetLParam()) {}

INativeEvent* CWin32NativeEvent::GetNativeEvent() const {
    // Handlers receive events as const and still answer through them.
    return const_cast<CWin32NativeEvent*>(this);
}

// With lParam 0x0014FFF6 and an offset of (5, 5), x is -10 + 5 = -5 and y is 20 + 5 = 25.
Core::C2DPoint CWin32PositionEvent::GetPosition() const {
    const auto lParam = static_cast<std::uintptr_t>(Native().GetLParam());
    return {SignedWord(LOWORD(lParam)) + m_offset.x, SignedWord(HIWORD(lParam)) + m_offset.y};
}

bool CWin32MouseEvent::IsModifierKeyDown(int modifier) const { return IsModifierKeyDownNow(modifier); }

// Buttons come from the message itself, unlike the modifier keys, which are asked for at the time
// of the call.
bool CWin32MouseEvent::IsButtonDown(int button) const {
    const WPARAM flags = Native().GetWParam();
    switch (button) {
    case kLeftButton:
        return (flags & kLeftButtonFlag) != 0;
    case kRightButton:
        return (flags & kRightButtonFlag) != 0;
    case kMiddleButton:
        return (flags & kMiddleButtonFlag) != 0;
    case kExtraButton:
        return (flags & kExtraButtonFlags) != 0;
    default:
        return false;
    }
}

bool CWin32MouseEvent::IsAnyButtonDown() const { return (Native().GetWParam() & kAnyButtonFlags) != 0; }

Core::C2DSize CWin32SizeEvent::GetSize() const {
    const auto lParam = static_cast<std::uintptr_t>(Native().GetLParam());
    return {SignedWord(LOWORD(lParam)), SignedWord(HIWORD(lParam))};
}

bool CWin32EnableEvent::IsEnabled() const { return Native().GetWParam() == 1; }

int CWin32KeyEvent::GetKey() const {
    // The wParam of WM_CHAR is a character code, so it must not be translated as a virtual key.
    if (Native().GetMessage() == WM_CHAR)
        return kKeyCharacter;
    return KeyCodeFromVirtualKey(static_cast<UINT>(Native().GetWParam()));
}

char CWin32KeyEvent::GetCharacter() const {
    if (Native().GetMessage() != WM_CHAR)
        return kNoCharacter;
    return static_cast<char>(Native().GetWParam() & 0xFF);
}

bool CWin32KeyEvent::IsModifierKeyDown(int modifier) const { return IsModifierKeyDownNow(modifier); }

// The high word holds the scan code and key flags: 0x001E0003 is a count of 3.
int CWin32KeyEvent::GetRepeatCount() const { return LOWORD(static_cast<std::uintptr_t>(Native().GetLParam())); }

// Each message is decoded alone and no remainder is carried over: 240 gives 2, -120 gives -1, and
// 60 gives 0.
int CWin32MouseWheelEvent::GetWheelSteps() const {
    return SignedWord(HIWORD(Native().GetWParam())) / kWheelDelta; // truncates toward zero
}

bool CWin32MouseWheelEvent::IsModifierKeyDown(int modifier) const { return IsModifierKeyDownNow(modifier); }

int CWin32HotKeyEvent::GetKey() const { return HIWORD(static_cast<std::uintptr_t>(Native().GetLParam())); }

int CWin32HotKeyEvent::GetModifiers() const { return LOWORD(static_cast<std::uintptr_t>(Native().GetLParam())); }

// The message is not checked, so this view may only wrap a WM_CREATE, and only while it is
// handled: lParam points to a structure that lives no longer than that.
Core::C2DRectangle CWin32OpenEvent::GetRectangle() const {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(Native().GetLParam());
    if (creation == nullptr)
        return {};
    return {creation->x, creation->y, creation->cx, creation->cy};
}

namespace Private {

INativeEvent* CDummyEvent::GetNativeEvent() const { return const_cast<CDummyEvent*>(this); }

} // namespace Private

} // namespace Orvik::GUI
