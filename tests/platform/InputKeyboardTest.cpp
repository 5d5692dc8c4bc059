// Tests of the injected keyboard input: the key messages and their bits, TranslateMessage's
// characters on the US layout, typed text outside the layout, the order of a translated character
// against a re-posted key, Alt+F4 and the platform's close.
#include "WindowTestSupport.h"

using namespace PlatformTest;
namespace Desktop = Platform::Desktop;

namespace {

// Each test starts and ends with reset input, so a test may leave a key down, as the Alt+F4 test
// does with Alt and F4, without changing the next one's key state.
class InputKeyboard : public CMessageTest {
protected:
    InputKeyboard() { Desktop::ResetInput(); }
    ~InputKeyboard() override { Desktop::ResetInput(); }

    // Runs the thread's messages as a message loop does, translating the keys.
    static void PumpTranslating() {
        MSG message;
        // PeekMessageA returns false on an empty queue, so the loop ends instead of blocking. A
        // character that TranslateMessage queues is picked up by a later turn of the same loop.
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Translating comes before dispatching, so the character is already queued when the
            // window's handler runs and posts messages of its own.
            TranslateMessage(&message);
            DispatchMessageA(&message);
        }
    }

    // The characters (WM_CHAR or WM_SYSCHAR) the window received, in order.
    static std::vector<WPARAM> CharactersOf(HWND window, UINT message = WM_CHAR) {
        std::vector<WPARAM> characters;
        for (const SReceived& received : Received()) {
            // The window is compared too, so a character that went to a parent or child is not
            // counted for this window.
            if (received.window == window && received.message == message)
                characters.push_back(received.wParam);
        }
        return characters;
    }
};

TEST_F(InputKeyboard, TranslateMessageGivesTheCharactersOfTheUsLayout) {
    HWND window = TopLevel();
    SetFocus(window);
    struct SCase {
        const char* what;
        int modifier; // 0 for none
        int key;
        std::vector<WPARAM> characters;
    } cases[] = {
        {"a letter", 0, 'A', {'a'}},
        {"a capital", VK_SHIFT, 'A', {'A'}},
        {"a digit", 0, '7', {'7'}},
        {"a shifted digit", VK_SHIFT, '1', {'!'}},
        {"+ on the main keys", VK_SHIFT, VK_OEM_PLUS, {'+'}},
        {"+ on the keypad", 0, VK_ADD, {'+'}},
        {"- on the main keys", 0, VK_OEM_MINUS, {'-'}},
        {"- on the keypad", 0, VK_SUBTRACT, {'-'}},
        {"a keypad digit", 0, VK_NUMPAD0 + 5, {'5'}},
        {"Return", 0, VK_RETURN, {13}},
        {"Backspace", 0, VK_BACK, {8}},
        {"Tab", 0, VK_TAB, {9}},
        {"Escape", 0, VK_ESCAPE, {27}},
        {"Space", 0, VK_SPACE, {32}},
        {"Ctrl+A", VK_CONTROL, 'A', {1}},
        {"Ctrl+Z", VK_CONTROL, 'Z', {26}},
        {"no character for an arrow", 0, VK_LEFT, {}},
        {"no character for Shift itself", 0, VK_SHIFT, {}},
    };
    // The modifier is released before the pump runs, so at translation time its release is already
    // queued. The expected 'A' for Shift+A therefore needs the key state to follow the messages as
    // they are retrieved, not the moment of injection. The Ctrl cases expect the letter's place in
    // the alphabet: 'A' is 65 and 65 - 64 = 1, 'Z' is 90 and 90 - 64 = 26.
    for (const SCase& test : cases) {
        SCOPED_TRACE(test.what);
        Received().clear();
        if (test.modifier != 0) {
            ASSERT_TRUE(Desktop::KeyDown(test.modifier));
        }
        ASSERT_TRUE(Desktop::PressKey(test.key));
        if (test.modifier != 0)
            Desktop::KeyUp(test.modifier);
        PumpTranslating();
        EXPECT_EQ(CharactersOf(window), test.characters);
    }
}

TEST_F(InputKeyboard, KeyMessagesCarryTheRepeatCountAndTheStateBits) {
    HWND window = TopLevel();
    SetFocus(window);
    Received().clear();
    Desktop::KeyDown('B');
    Desktop::KeyDown('B', 3); // held: auto-repeat
    Desktop::KeyUp('B');
    PumpTranslating();
    // Other messages are filtered out here so that the indexes below stay fixed: down, character,
    // repeated down, character, up.
    std::vector<SReceived> keys;
    for (const SReceived& received : Received()) {
        if (received.message == WM_KEYDOWN || received.message == WM_KEYUP || received.message == WM_CHAR)
            keys.push_back(received);
    }
    ASSERT_EQ(keys.size(), 5U);
    EXPECT_EQ(keys[0].message, WM_KEYDOWN);
    // The low 16 bits of lParam hold the repeat count. The repeat bit tells whether the key was
    // already down before the message, so it is clear on the first press and set on the held press
    // and on the release.
    EXPECT_EQ(keys[0].lParam & 0xFFFF, 1);
    EXPECT_EQ(keys[0].lParam & KF_REPEAT_BIT, 0);
    EXPECT_EQ(keys[1].message, WM_CHAR);
    EXPECT_EQ(keys[1].wParam, static_cast<WPARAM>('b'));
    EXPECT_EQ(keys[2].message, WM_KEYDOWN);
    EXPECT_EQ(keys[2].lParam & 0xFFFF, 3);
    EXPECT_NE(keys[2].lParam & KF_REPEAT_BIT, 0);
    EXPECT_EQ(keys[3].message, WM_CHAR);
    EXPECT_EQ(keys[3].lParam & 0xFFFF, 3) << "the repeat count is copied";
    EXPECT_EQ(keys[4].message, WM_KEYUP);
    EXPECT_NE(keys[4].lParam & KF_UP_BIT, 0);
    EXPECT_NE(keys[4].lParam & KF_REPEAT_BIT, 0);
}

TEST_F(InputKeyboard, ShiftIsTheLeftShiftInTheKeyState) {
    HWND window = TopLevel();
    SetFocus(window);
    SHORT left = 0;
    SHORT right = 0;
    // The hook runs for the key-down of Shift and then of X, and the values of the last call
    // remain. Returning nullopt leaves the message to its normal handling.
    hook = [&](HWND, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (message == WM_KEYDOWN) {
            left = GetKeyState(VK_LSHIFT);
            right = GetKeyState(VK_RSHIFT);
        }
        return std::nullopt;
    };
    Desktop::KeyDown(VK_SHIFT);
    Desktop::KeyDown('X');
    PumpTranslating();
    // GetKeyState sets the top bit of its SHORT for a key that is down, which makes the value
    // negative.
    EXPECT_LT(left, 0);
    EXPECT_GE(right, 0);
    Desktop::KeyUp('X');
    Desktop::KeyUp(VK_SHIFT);
    // GetKeyState follows the messages the thread has retrieved, so the releases must be pumped
    // before Shift reads as up.
    PumpTranslating();
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
}

TEST_F(InputKeyboard, TypedTextUsesKeysForTheLayoutAndBytesForTheRest) {
    HWND window = TopLevel();
    SetFocus(window);
    Received().clear();
    // The last two bytes are the UTF-8 form of one accented letter. They must arrive as two
    // characters with the values 0xC3 and 0xA9, not sign-extended as a signed char would be.
    ASSERT_TRUE(Desktop::TypeText("Hi!\xC3\xA9"));
    PumpTranslating();
    EXPECT_EQ(CharactersOf(window), (std::vector<WPARAM>{'H', 'i', '!', 0xC3, 0xA9}));
}

TEST_F(InputKeyboard, ATranslatedReturnIsHandledBeforeTheKeyThatAChildRepostsToItsParent) {
    HWND parent = TopLevel();
    HWND child = Child(parent);
    SetFocus(child);
    // The child re-posts Return while its key-down is being dispatched. Its own character was
    // queued before that, so it comes ahead of the parent's key-down, which the loop then
    // translates into a second character for the parent.
    hook = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (window == child && message == WM_KEYDOWN && wParam == static_cast<WPARAM>(VK_RETURN))
            PostMessageA(parent, message, wParam, lParam);
        return std::nullopt;
    };
    Received().clear();
    Desktop::KeyDown(VK_RETURN);
    PumpTranslating();
    EXPECT_EQ(Recorded({WM_KEYDOWN, WM_CHAR}),
              (std::vector<SMessage>{{child, WM_KEYDOWN}, {child, WM_CHAR}, {parent, WM_KEYDOWN}, {parent, WM_CHAR}}));
    Desktop::KeyUp(VK_RETURN);
}

TEST_F(InputKeyboard, AltMakesSystemKeysAndAltF4ClosesTheWindow) {
    HWND window = TopLevel();
    HWND child = Child(window);
    SetFocus(child);
    Received().clear();
    Desktop::KeyDown(VK_MENU);
    Desktop::KeyDown('K');
    Desktop::KeyUp('K');
    PumpTranslating();
    // With Alt down, the key is translated to WM_SYSCHAR and no WM_CHAR appears.
    EXPECT_EQ(CharactersOf(child, WM_SYSCHAR), (std::vector<WPARAM>{'k'}));
    EXPECT_TRUE(CharactersOf(child).empty());
    // Alt is still held, so F4 arrives as a system key. The focus is in the child, yet the command
    // and the close go to the top-level window.
    Desktop::KeyDown(VK_F4);
    PumpTranslating();
    EXPECT_FALSE(IsWindow(window));
    const std::vector<SMessage> closing = Recorded({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY});
    // WM_DESTROY entries may follow the two messages, so just a minimum count and the first two
    // are checked.
    ASSERT_GE(closing.size(), 2U);
    EXPECT_EQ(closing[0], (SMessage{window, WM_SYSCOMMAND}));
    EXPECT_EQ(closing[1], (SMessage{window, WM_CLOSE}));
}

TEST_F(InputKeyboard, WithoutAFocusWindowKeysGoToTheActiveWindowAsSystemKeys) {
    HWND window = TopLevel();
    SetFocus(nullptr);
    ASSERT_EQ(GetActiveWindow(), window);
    Received().clear();
    Desktop::PressKey('Q');
    PumpTranslating();
    // The plain key messages are in the filter as well, so the comparison also fails if one of
    // them turns up.
    EXPECT_EQ(Recorded({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}),
              (std::vector<SMessage>{{window, WM_SYSKEYDOWN}, {window, WM_SYSKEYUP}}));
    SetActiveWindow(nullptr);
    EXPECT_FALSE(Desktop::PressKey('Q')) << "no window takes it";
}

TEST_F(InputKeyboard, ThePlatformsCloseIsTheSystemCommand) {
    HWND window = TopLevel();
    Received().clear();
    // Nothing is pumped here: the command and the close must have been handled by the time the
    // call returns. A second call on the destroyed window reports false.
    ASSERT_TRUE(Desktop::CloseWindow(window));
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(Recorded({WM_SYSCOMMAND, WM_CLOSE}),
              (std::vector<SMessage>{{window, WM_SYSCOMMAND}, {window, WM_CLOSE}}));
    EXPECT_FALSE(Desktop::CloseWindow(window));
}

} // namespace
