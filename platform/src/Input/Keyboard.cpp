// Injected keyboard input on a US layout: key messages with their lParam bits for the focus window,
// typed text, and TranslateMessage's characters.
#include "InputState.h"
#include "Windows/MessageQueue.h"

#include <cstring>

using namespace Platform::Internal;

namespace {

namespace Desktop = Platform::Desktop;

// One key of the layout and its characters without and with Shift (0: none).
struct SLayoutKey {
    int key;
    char plain;
    char shifted;
};

// The keys other than letters and digits; the main keyboard before the keypad, so that typed text
// uses the main keys.
constexpr SLayoutKey LayoutKeys[] = {
    {VK_SPACE, ' ', ' '},     {VK_RETURN, '\r', '\r'},   {VK_BACK, '\b', '\b'},   {VK_TAB, '\t', '\t'},
    {VK_ESCAPE, 27, 27},      {VK_OEM_1, ';', ':'},      {VK_OEM_PLUS, '=', '+'}, {VK_OEM_COMMA, ',', '<'},
    {VK_OEM_MINUS, '-', '_'}, {VK_OEM_PERIOD, '.', '>'}, {VK_OEM_2, '/', '?'},    {VK_OEM_3, '`', '~'},
    {VK_OEM_4, '[', '{'},     {VK_OEM_5, '\\', '|'},     {VK_OEM_6, ']', '}'},    {VK_OEM_7, '\'', '"'},
    {VK_MULTIPLY, '*', '*'},  {VK_ADD, '+', '+'},        {VK_SUBTRACT, '-', '-'}, {VK_DECIMAL, '.', '.'},
    {VK_DIVIDE, '/', '/'},
};
// The index is the digit whose Shift character this is: index 0 holds ')', index 1 '!', index 9
// '('. CharacterOf reads it forwards, KeyOf searches it backwards.
constexpr const char* ShiftedDigits = ")!@#$%^&*(";

// The character of a key under Shift and Ctrl, 0 for none.
int CharacterOf(int key, bool shift, bool control) {
    // Letter keys have the code of their capital letter, so Ctrl+C gives 'C' - 'A' + 1 = 3. Ctrl
    // wins over Shift, and Caps Lock plays no part.
    if (key >= 'A' && key <= 'Z') {
        if (control)
            return key - 'A' + 1;
        return shift ? key : key - 'A' + 'a';
    }
    // This must stay ahead of the digit and layout lookups: with Ctrl down a digit or punctuation
    // key ends in the default case and gives no character.
    if (control) {
        switch (key) {
        case VK_RETURN:
            return '\n';
        case VK_BACK:
            return 0x7F;
        case VK_ESCAPE:
            return 27;
        case VK_SPACE:
            return ' ';
        default:
            return 0;
        }
    }
    if (key >= '0' && key <= '9')
        return shift ? ShiftedDigits[key - '0'] : key;
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9)
        return '0' + key - VK_NUMPAD0;
    for (const SLayoutKey& entry : LayoutKeys) {
        // The cast keeps the result from being negative where char is signed.
        if (entry.key == key)
            return static_cast<unsigned char>(shift ? entry.shifted : entry.plain);
    }
    return 0;
}

// The key (and whether Shift is needed) that types an ASCII character; false when none does.
bool KeyOf(char character, int& key, bool& shift) {
    shift = false;
    if (character >= 'a' && character <= 'z') {
        key = character - 'a' + 'A';
        return true;
    }
    // Digits sort below 'A' in ASCII, so the one comparison asks for Shift with capitals and not
    // with digits.
    if ((character >= 'A' && character <= 'Z') || (character >= '0' && character <= '9')) {
        key = character;
        shift = character >= 'A';
        return true;
    }
    // A line feed is typed with the Enter key, which the layout lists under '\r'.
    if (character == '\n')
        character = '\r';
    // strchr also finds the terminating zero, hence the test for '\0'. '*' is found here at index
    // 8 and becomes Shift+8, before the keypad's multiply key is considered.
    if (const char* digit = std::strchr(ShiftedDigits, character); digit != nullptr && character != '\0') {
        key = '0' + static_cast<int>(digit - ShiftedDigits);
        shift = true;
        return true;
    }
    for (const SLayoutKey& entry : LayoutKeys) {
        if (entry.plain == character || entry.shifted == character) {
            key = entry.key;
            // An entry with the same character in both columns, such as space, matches as plain
            // and needs no Shift.
            shift = entry.plain != character;
            return true;
        }
    }
    return false;
}

// The scan code of a key on a US keyboard (0 for keys that no test needs one of).
int ScanCodeOf(int key) {
    static constexpr const char* rows[] = {"QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};
    static constexpr int rowStarts[] = {0x10, 0x1E, 0x2C};
    for (int row = 0; row < 3; ++row) {
        // Codes run on without gaps along a letter row: 'D' is at index 2 of the second row, so
        // 0x1E + 2 = 0x20. The range test rejects key 0, for which strchr would return the end of
        // the string.
        if (const char* at = std::strchr(rows[row], key); at != nullptr && key >= 'A' && key <= 'Z')
            return rowStarts[row] + static_cast<int>(at - rows[row]);
    }
    if (key >= '1' && key <= '9')
        return 0x02 + key - '1';
    if (key >= VK_F1 && key <= VK_F10)
        return 0x3B + key - VK_F1;
    switch (key) {
    // On the keyboard 0 follows 9, so its code comes after the 0x0A of '9' and not before the 0x02
    // of '1'.
    case '0':
        return 0x0B;
    case VK_ESCAPE:
        return 0x01;
    case VK_BACK:
        return 0x0E;
    case VK_TAB:
        return 0x0F;
    case VK_RETURN:
        return 0x1C;
    case VK_CONTROL:
        return 0x1D;
    case VK_SHIFT:
        return 0x2A;
    case VK_MENU:
        return 0x38;
    case VK_SPACE:
        return 0x39;
    default:
        return 0;
    }
}

constexpr int RightShiftScanCode = 0x36;

// Turns one key event into a posted message: left and right modifiers are folded into the shared
// key, the held state is updated, and message and lParam are worked out from that state under the
// window lock. False when no window takes keys or the post fails.
bool InjectKey(int key, bool down, int repeat) {
    int scanCode = 0;
    bool extended = false;
    switch (key) {
    case VK_LSHIFT:
    case VK_RSHIFT:
        // Left and right Shift differ by scan code, while Ctrl and Alt below differ by the
        // extended bit.
        scanCode = key == VK_RSHIFT ? RightShiftScanCode : ScanCodeOf(VK_SHIFT);
        key = VK_SHIFT;
        break;
    case VK_LCONTROL:
    case VK_RCONTROL:
        extended = key == VK_RCONTROL;
        key = VK_CONTROL;
        break;
    case VK_LMENU:
    case VK_RMENU:
        extended = key == VK_RMENU;
        key = VK_MENU;
        break;
    default:
        break;
    }
    // Keeps the index inside the 256 entries of the held-key table.
    key &= 0xFF;
    if (scanCode == 0)
        scanCode = ScanCodeOf(key);
    HWND target;
    UINT message;
    LPARAM lParam;
    {
        auto lock = LockWindows();
        SInputState& state = InputStateLocked();
        // Read before the state changes, since a key down on a key already held has to carry the
        // repeat bit.
        const bool wasDown = state.keys[key];
        // Recorded before the target is looked up, so the held state follows the key even when no
        // window receives the message.
        state.keys[key] = down;
        const bool alt = state.keys[VK_MENU];
        bool system = false;
        target = KeyTargetLocked(system);
        if (target == nullptr)
            return false;
        // When Alt itself goes up, its state is already cleared and `alt` is false; the test of
        // the key still makes the release a system message.
        system = system || alt || key == VK_MENU;
        message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
        // The repeat count fills the low 16 bits, hence the clamp, and the scan code starts at bit
        // 16. A first press of A without Alt gives 0x001E0001. A release has count 1 and both the
        // repeat and the up bit.
        lParam = (down ? std::clamp(repeat, 1, 0xFFFF) : 1) | (static_cast<LPARAM>(scanCode) << 16) |
                 (extended ? KF_EXTENDED_BIT : 0) | (alt ? KF_ALTDOWN_BIT : 0) |
                 (!down || wasDown ? KF_REPEAT_BIT : 0) | (down ? 0 : KF_UP_BIT);
    }
    // Posted after the block above has let go of the window lock.
    return Desktop::PostInputMessage(target, message, static_cast<WPARAM>(key), lParam);
}

// The number of bytes of the UTF-8 sequence that starts with `lead` (1 for a stray byte).
std::size_t SequenceLength(unsigned char lead) {
    // The ranges are tested from the top down: 0xE2 gives 3, 0xC3 gives 2, and a continuation byte
    // such as 0x82 falls through to 1.
    if (lead >= 0xF0 && lead < 0xF8)
        return 4;
    if (lead >= 0xE0)
        return lead < 0xF0 ? 3 : 1;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

} // namespace

BOOL TranslateMessage(const MSG* message) {
    if (message == nullptr || (message->message != WM_KEYDOWN && message->message != WM_SYSKEYDOWN))
        return FALSE;
    // GetKeyState reports a held key in the sign bit, so a negative value means down.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool control = GetKeyState(VK_CONTROL) < 0;
    const int character = CharacterOf(static_cast<int>(message->wParam & 0xFF), shift, control);
    if (character == 0)
        return FALSE;
    auto lock = LockWindows();
    CThreadQueue& queue = CurrentQueueLocked();
    // The character goes to the front of the queue, so it is read before messages that were
    // already waiting, such as the release of the same key. It keeps the key message's window and
    // lParam.
    queue.posted.push_front(MSG{message->hwnd, message->message == WM_SYSKEYDOWN ? WM_SYSCHAR : WM_CHAR,
                                static_cast<WPARAM>(character), message->lParam,
                                static_cast<DWORD>(DesktopTimeLocked()), DesktopSettingsLocked().pointer});
    queue.fresh = true;
    return TRUE;
}

namespace Platform::Desktop {

bool KeyDown(int virtualKey, int repeat) { return InjectKey(virtualKey, true, repeat); }

bool KeyUp(int virtualKey) { return InjectKey(virtualKey, false, 1); }

bool PressKey(int virtualKey) {
    const bool delivered = KeyDown(virtualKey);
    // KeyUp stands first so that the release is sent even when the press was not delivered.
    return KeyUp(virtualKey) && delivered;
}

bool TypeText(std::string_view text) {
    bool delivered = true;
    for (std::size_t at = 0; at < text.size();) {
        // A sequence cut off by the end of the text is shortened to the bytes that are left.
        const std::size_t length = std::min(SequenceLength(static_cast<unsigned char>(text[at])), text.size() - at);
        int key = 0;
        bool shift = false;
        if (length == 1 && KeyOf(text[at], key, shift)) {
            bool shiftHeld;
            {
                auto lock = LockWindows();
                // Shift that is already held is neither pressed again nor released afterwards.
                shiftHeld = InputStateLocked().keys[VK_SHIFT];
            }
            const bool pressShift = shift && !shiftHeld;
            if (pressShift)
                delivered = KeyDown(VK_SHIFT) && delivered;
            // The call comes before `&& delivered`, so one failure does not stop the rest of the
            // text; it only makes the result false.
            delivered = PressKey(key) && delivered;
            if (pressShift)
                delivered = KeyUp(VK_SHIFT) && delivered;
        } else {
            // No key of the layout types this character, so its bytes go straight to the key
            // target as WM_CHAR, one message a byte. The target is looked up once, which keeps the
            // bytes of a sequence in one window.
            HWND target;
            {
                auto lock = LockWindows();
                bool system;
                target = KeyTargetLocked(system);
            }
            for (std::size_t byte = 0; byte < length; ++byte) {
                // The cast stops bytes from 0x80 up from being sign-extended into a huge WPARAM.
                delivered = target != nullptr &&
                            PostInputMessage(target, WM_CHAR, static_cast<unsigned char>(text[at + byte]), 1) &&
                            delivered;
            }
        }
        at += length;
    }
    return delivered;
}

} // namespace Platform::Desktop
