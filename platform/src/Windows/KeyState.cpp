// The per-thread key state: what the key and mouse-button messages taken from the queue left, read
// by GetKeyState at processing time.
#include "MessageQueue.h"

namespace Platform::Internal {

namespace {

// Maintains a 256-entry key table from messages and reads it back. UpdateKeyState turns a message
// into a press or release; a shared key such as Shift is first resolved to its left or right side,
// and the shared entry then follows from both sides. The high bit of an entry means held, the low
// bit is the toggle.
constexpr BYTE Down = 0x80;
constexpr BYTE Toggled = 0x01;

void Press(BYTE (&keys)[256], int key, bool down) {
    BYTE& state = keys[key & 0xFF];
    // Only a change from up to down flips the toggle, so auto-repeat does not: press 0x81, repeat
    // 0x81, release 0x01, next press 0x80.
    if (down && (state & Down) == 0)
        state ^= Toggled;
    state = static_cast<BYTE>(down ? (state | Down) : (state & ~Down));
}

// The left- or right-hand key that a message of a shared key stands for.
int SideOf(int key, LPARAM lParam) {
    const auto bits = static_cast<std::uintptr_t>(lParam);
    const bool extended = (bits & (1U << 24)) != 0;
    switch (key) {
    case VK_SHIFT:
        // The extended bit does not tell the Shift keys apart; the right one is known by its scan
        // code 0x36.
        return ((bits >> 16) & 0xFF) == 0x36 ? VK_RSHIFT : VK_LSHIFT;
    case VK_CONTROL:
        return extended ? VK_RCONTROL : VK_LCONTROL;
    case VK_MENU:
        return extended ? VK_RMENU : VK_LMENU;
    default:
        return 0;
    }
}

// The shared key of a left- or right-hand key, and its other side.
bool SharedOf(int key, int& shared, int& other) {
    static constexpr int sides[][3] = {
        {VK_LSHIFT, VK_RSHIFT, VK_SHIFT}, {VK_LCONTROL, VK_RCONTROL, VK_CONTROL}, {VK_LMENU, VK_RMENU, VK_MENU}};
    for (const auto& side : sides) {
        if (key == side[0] || key == side[1]) {
            shared = side[2];
            other = key == side[0] ? side[1] : side[0];
            return true;
        }
    }
    return false;
}

void Key(BYTE (&keys)[256], int key, LPARAM lParam, bool down) {
    int side = SideOf(key, lParam);
    if (side == 0) {
        Press(keys, key, down);
        side = key;
    } else {
        Press(keys, side, down);
    }
    // The shared key stays down while either side is held: with both Shift keys down, releasing
    // the left leaves VK_SHIFT down.
    int shared;
    int other;
    if (SharedOf(side, shared, other))
        Press(keys, shared, down || (keys[other] & Down) != 0);
}

} // namespace

void UpdateKeyState(BYTE (&keys)[256], const MSG& message) {
    const int key = static_cast<int>(message.wParam & 0xFF);
    switch (message.message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        return Key(keys, key, message.lParam, true);
    case WM_KEYUP:
    case WM_SYSKEYUP:
        return Key(keys, key, message.lParam, false);
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONUP:
        // A double-click message takes the place of the second button-down, so it counts as a
        // press.
        return Press(keys, VK_LBUTTON, message.message != WM_LBUTTONUP);
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_RBUTTONUP:
        return Press(keys, VK_RBUTTON, message.message != WM_RBUTTONUP);
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK:
    case WM_MBUTTONUP:
        return Press(keys, VK_MBUTTON, message.message != WM_MBUTTONUP);
    case WM_XBUTTONDOWN:
    case WM_XBUTTONDBLCLK:
    case WM_XBUTTONUP:
        return Press(keys, HIWORD(message.wParam) == 2 ? VK_XBUTTON2 : VK_XBUTTON1, message.message != WM_XBUTTONUP);
    default:
        return;
    }
}

} // namespace Platform::Internal

SHORT GetKeyState(int virtualKey) {
    auto lock = Platform::Internal::LockWindows();
    const BYTE state = Platform::Internal::CurrentQueueLocked().keys[virtualKey & 0xFF];
    // A held key must give a negative SHORT: 0x81 becomes 0xFF81, while 0x01 stays 1.
    return static_cast<SHORT>(((state & 0x80) != 0 ? 0xFF80 : 0) | (state & 0x01));
}
