// Tests of the native event and the decoding of window messages into the toolkit's events.
#include "Orvik/GUI/Win32Events.h"

#include "GUITestWindows.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Orvik::GUI;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;

namespace {

// Builds window messages by hand, wraps each in a CWin32NativeEvent and checks what the typed
// event views read from it. The bulk of the decoding runs through one table, whose rows pair a
// message with a reader function that creates the view it needs on the spot. The tests without a
// fixture only store and compare the window handle, so a made-up value serves there. The fixture
// tests at the end open real windows, because creation data and key state have to come from the
// system. Views point back to the native event they were made from, so the event is declared first
// and outlives them.
HWND const kEventsTestWindow = reinterpret_cast<HWND>(static_cast<std::uintptr_t>(0x1234));

TEST(Win32NativeEvent, HoldsTheMessageAndAnswersThroughItsResult) {
    CWin32NativeEvent event(kEventsTestWindow, WM_SIZE, 7, -3);
    EXPECT_EQ(event.GetWindowHandle(), kEventsTestWindow);
    EXPECT_EQ(event.GetMessage(), WM_SIZE);
    EXPECT_EQ(event.GetWParam(), 7U);
    EXPECT_EQ(event.GetLParam(), -3);
    EXPECT_EQ(event.GetResult(), 0);
    EXPECT_EQ(event.GetNativeEvent(), &event);
    event.SetResult(-1);
    EXPECT_EQ(event.GetResult(), -1);
    // GetNativeEvent can be called on a const event yet hands out a mutable one, so the 42 lands
    // in the same object and replaces the -1 set before.
    const IEvent& seenAsConst = event;
    seenAsConst.GetNativeEvent()->SetResult(42);
    EXPECT_EQ(event.GetResult(), 42) << "a handler answers through a const event";
}

TEST(Win32NativeEvent, CopiesStartWithoutAnAnswer) {
    CWin32NativeEvent original(kEventsTestWindow, WM_KEYDOWN, 0x41, 0x001E0001);
    original.SetResult(99);
    // The cast selects the constructor that takes the interface. Without it overload resolution
    // would prefer the copy constructor, and both copies would test the same path.
    const CWin32NativeEvent fromInterface(static_cast<const INativeEvent&>(original));
    const CWin32NativeEvent copied(original); // NOLINT: the copy constructor is what is tested
    for (const CWin32NativeEvent* copy : {&fromInterface, &copied}) {
        EXPECT_EQ(copy->GetWindowHandle(), kEventsTestWindow);
        EXPECT_EQ(copy->GetMessage(), WM_KEYDOWN);
        EXPECT_EQ(copy->GetWParam(), 0x41U);
        EXPECT_EQ(copy->GetLParam(), 0x001E0001);
        // The 99 stored in the original is not carried over: a copy describes the same message but
        // starts with the result 0.
        EXPECT_EQ(copy->GetResult(), 0);
        // A copy has to name itself as the native event; if it still pointed to the original, an
        // answer given through the copy would end up there.
        EXPECT_EQ(copy->GetNativeEvent(), copy);
    }
}

// One decoded value of one message.
struct SDecodingCase {
    // Shown by SCOPED_TRACE when a row fails, so it has to identify the row by itself.
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Makes the view under test from the native event and returns one value as an int, with flags
    // as 1 or 0, so that rows for different views fit in one table.
    std::function<int(INativeEvent&)> read;
    // A char given here widens to int, so static_cast<char>(0xFF) becomes -1 where char is signed.
    int expected;
};

int MouseX(INativeEvent& native) { return CWin32MouseEvent(native).GetPosition().x; }
int MouseY(INativeEvent& native) { return CWin32MouseEvent(native).GetPosition().y; }
// Binds a button index into a reader, since the table calls its readers with the event alone. The
// index is captured by value because the reader outlives this call.
std::function<int(INativeEvent&)> Button(int index) {
    return [index](INativeEvent& native) { return CWin32MouseEvent(native).IsButtonDown(index) ? 1 : 0; };
}
int AnyButton(INativeEvent& native) { return CWin32MouseEvent(native).IsAnyButtonDown() ? 1 : 0; }
int WheelSteps(INativeEvent& native) { return CWin32MouseWheelEvent(native).GetWheelSteps(); }
int Key(INativeEvent& native) { return CWin32KeyEvent(native).GetKey(); }
int Character(INativeEvent& native) { return CWin32KeyEvent(native).GetCharacter(); }
int RepeatCount(INativeEvent& native) { return CWin32KeyEvent(native).GetRepeatCount(); }
int HotKey(INativeEvent& native) { return CWin32HotKeyEvent(native).GetKey(); }
int HotKeyModifiers(INativeEvent& native) { return CWin32HotKeyEvent(native).GetModifiers(); }
int Width(INativeEvent& native) { return CWin32SizeEvent(native).GetSize().width; }
int Height(INativeEvent& native) { return CWin32SizeEvent(native).GetSize().height; }
int PositionX(INativeEvent& native) { return CWin32PositionEvent(native).GetPosition().x; }
int PositionY(INativeEvent& native) { return CWin32PositionEvent(native).GetPosition().y; }
int Enabled(INativeEvent& native) { return CWin32EnableEvent(native).IsEnabled() ? 1 : 0; }

// WM_MOUSEWHEEL carries the delta in the high word and key flags in the low word, so flags can be
// or-ed in: WheelDelta(-240) | kShiftFlag has 0xFF10 above 0x0004.
WPARAM WheelDelta(int delta) { return MAKEWPARAM(0, delta); }

// Bits of wParam in mouse messages, equal to the Windows MK_ values. Shift and Control lie between
// the right and the middle button, so a button's bit cannot be found by shifting 1 by a button
// number.
constexpr WPARAM kLeftFlag = 0x01;
constexpr WPARAM kRightFlag = 0x02;
constexpr WPARAM kShiftFlag = 0x04;
constexpr WPARAM kControlFlag = 0x08;
constexpr WPARAM kMiddleFlag = 0x10;
constexpr WPARAM kExtra1Flag = 0x20;
constexpr WPARAM kExtra2Flag = 0x40;

// The rows sit at the edges of the decoding. Coordinates and sizes are signed 16-bit words, so
// 40000 reads as -25536. Wheel steps are the delta divided by 120 and cut toward zero: -119 gives
// 0, -240 gives -2. The repeat count is the unsigned low word, so 0xC000FFFF gives 65535. A
// character is the low byte, 0xC3 out of 0x1C3, and a key-down message has none and yields 0xFF. A
// hot key has its modifiers in the low word of lParam and its key in the high word.
const SDecodingCase kDecodingCases[] = {
    {"captured mouse left of the window", WM_MOUSEMOVE, 0, MAKELPARAM(-5, 20), MouseX, -5},
    {"captured mouse, y", WM_MOUSEMOVE, 0, MAKELPARAM(-5, 20), MouseY, 20},
    {"mouse above the window", WM_LBUTTONDOWN, kLeftFlag, MAKELPARAM(300, -32768), MouseY, -32768},
    {"hover position", WM_MOUSEHOVER, 0, MAKELPARAM(32767, 4), MouseX, 32767},
    {"move to the left of the parent", WM_MOVE, 0, MAKELPARAM(-100, 7), PositionX, -100},
    {"move, y", WM_MOVE, 0, MAKELPARAM(-100, 7), PositionY, 7},
    {"size of 40000 is a negative word", WM_SIZE, 0, MAKELPARAM(40000, 30), Width, 40000 - 65536},
    {"size height", WM_SIZE, 0, MAKELPARAM(40000, 300), Height, 300},
    {"wheel 60", WM_MOUSEWHEEL, WheelDelta(60), 0, WheelSteps, 0},
    {"wheel -119", WM_MOUSEWHEEL, WheelDelta(-119), 0, WheelSteps, 0},
    {"wheel -120", WM_MOUSEWHEEL, WheelDelta(-120), 0, WheelSteps, -1},
    {"wheel 240", WM_MOUSEWHEEL, WheelDelta(240), 0, WheelSteps, 2},
    {"wheel -240", WM_MOUSEWHEEL, WheelDelta(-240) | kShiftFlag, 0, WheelSteps, -2},
    {"left button", WM_MOUSEMOVE, kLeftFlag, 0, Button(kLeftButton), 1},
    {"left button not down", WM_MOUSEMOVE, kRightFlag | kMiddleFlag, 0, Button(kLeftButton), 0},
    {"right button", WM_MOUSEMOVE, kRightFlag, 0, Button(kRightButton), 1},
    {"middle button", WM_MOUSEMOVE, kMiddleFlag, 0, Button(kMiddleButton), 1},
    {"middle button is not Shift", WM_MOUSEMOVE, kShiftFlag | kControlFlag, 0, Button(kMiddleButton), 0},
    {"first extra button", WM_MOUSEMOVE, kExtra1Flag, 0, Button(kExtraButton), 1},
    {"second extra button", WM_MOUSEMOVE, kExtra2Flag, 0, Button(kExtraButton), 1},
    {"no extra button", WM_MOUSEMOVE, kLeftFlag | kRightFlag | kMiddleFlag, 0, Button(kExtraButton), 0},
    {"no button index 4", WM_MOUSEMOVE, 0xFFFF, 0, Button(4), 0},
    {"no negative button index", WM_MOUSEMOVE, 0xFFFF, 0, Button(-1), 0},
    {"any button: extra", WM_MOUSEMOVE, kExtra2Flag, 0, AnyButton, 1},
    {"any button: middle", WM_MOUSEMOVE, kMiddleFlag, 0, AnyButton, 1},
    {"any button: modifiers only", WM_MOUSEMOVE, kShiftFlag | kControlFlag | 0x80, 0, AnyButton, 0},
    {"key of a character", WM_CHAR, 0x0D, 0, Key, kKeyCharacter},
    {"key Return", WM_KEYDOWN, 0x0D, 0, Key, kKeyReturn},
    {"key Control is another key", WM_KEYUP, VK_CONTROL, 0, Key, kKeyOther},
    {"key Page Down", WM_KEYUP, 0x22, 0, Key, kKeyPageDown},
    {"character of a key down", WM_KEYDOWN, 0x41, 0, Character, static_cast<char>(0xFF)},
    {"character", WM_CHAR, 'a', 0, Character, 'a'},
    {"character from the low byte", WM_CHAR, 0x1C3, 0, Character, static_cast<char>(0xC3)},
    {"repeat count", WM_KEYDOWN, 0x41, 0x001E0003, RepeatCount, 3},
    {"repeat count is unsigned", WM_KEYDOWN, 0x41, 0xC000FFFF, RepeatCount, 65535},
    {"hot key", WM_HOTKEY, 1, MAKELPARAM(0x0003, 0x70), HotKey, 0x70},
    {"hot key modifiers", WM_HOTKEY, 1, MAKELPARAM(0x0003, 0x70), HotKeyModifiers, 3},
    {"enabled", WM_ENABLE, 1, 0, Enabled, 1},
    {"disabled", WM_ENABLE, 0, 0, Enabled, 0},
    {"enable flag other than 1", WM_ENABLE, 2, 0, Enabled, 0},
};

TEST(Win32Events, DecodeTheirMessages) {
    for (const SDecodingCase& decoding : kDecodingCases) {
        SCOPED_TRACE(decoding.name);
        CWin32NativeEvent native(kEventsTestWindow, decoding.message, decoding.wParam, decoding.lParam);
        EXPECT_EQ(decoding.read(native), decoding.expected);
    }
}

TEST(Win32Events, ViewsAnswerTheNativeEventTheyRead) {
    CWin32NativeEvent native(kEventsTestWindow, WM_MOUSEMOVE, 0, 0);
    const CWin32MouseEvent mouse(native);
    const CWin32KeyEvent key(native);
    const Private::CEvent plain(native);
    // Asks through the base interface, so a caller that knows the mouse event only as a position
    // event must reach the same native event.
    const IPositionEvent& position = mouse;
    EXPECT_EQ(position.GetNativeEvent(), &native);
    EXPECT_EQ(key.GetNativeEvent(), &native);
    EXPECT_EQ(plain.GetNativeEvent(), &native);
}

TEST(Win32Events, PositionsAddTheirOffset) {
    // The offset is added after the sign is restored: -5 + 10 gives 5 and 20 - 30 gives -10. Read
    // as an unsigned word, -5 would be 65531 and the sum 65541.
    CWin32NativeEvent native(kEventsTestWindow, WM_MOUSEMOVE, 0, MAKELPARAM(-5, 20));
    EXPECT_EQ(CWin32MouseEvent(native, C2DPoint(10, -30)).GetPosition(), C2DPoint(5, -10));
    EXPECT_EQ(CWin32PositionEvent(native, C2DPoint(1, 2)).GetPosition(), C2DPoint(-4, 22));
}

TEST(Win32Events, DummyEventReadsNothingAndKeepsNoAnswer) {
    // A dummy is its own native event, so asking it for one does not give null, and the 5 handed
    // to SetResult is dropped.
    Private::CDummyEvent dummy;
    dummy.SetResult(5);
    EXPECT_EQ(dummy.GetResult(), 0);
    EXPECT_EQ(dummy.GetMessage(), 0U);
    EXPECT_EQ(dummy.GetWParam(), 0U);
    EXPECT_EQ(dummy.GetLParam(), 0);
    EXPECT_EQ(dummy.GetWindowHandle(), nullptr);
    EXPECT_EQ(dummy.GetNativeEvent(), &dummy);
}

TEST(Win32Events, OpenEventWithoutCreationDataIsEmpty) {
    // lParam of WM_CREATE normally points to a CREATESTRUCT. With 0 there is nothing to read, and
    // the view has to return a default rectangle instead of following the null pointer.
    CWin32NativeEvent native(kEventsTestWindow, WM_CREATE, 0, 0);
    EXPECT_EQ(CWin32OpenEvent(native).GetRectangle(), C2DRectangle());
}

class Win32EventsInWindows : public GUITest::CGUIWindowTest {};

TEST_F(Win32EventsInWindows, OpenEventReadsTheCreationRectangle) {
    std::optional<C2DRectangle> created;
    // The rectangle is read inside the hook because the structure behind lParam is valid only
    // while WM_CREATE is being handled. Both windows pass through here, and the later one
    // overwrites the value.
    hook = [&](HWND window, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_CREATE) {
            CWin32NativeEvent native(window, message, wParam, lParam);
            created = CWin32OpenEvent(native).GetRectangle();
        }
        return std::nullopt;
    };
    HWND window = TopLevel(WS_POPUP, {-20, 30, 280, 230});
    // The helper takes edges while the event reports position and size: 45 - 5 gives the width 40
    // and 26 - 6 the height 20.
    HWND child = Child(window, WS_CHILD, {5, 6, 45, 26});
    ASSERT_NE(child, nullptr);
    ASSERT_TRUE(created.has_value());
    EXPECT_EQ(*created, C2DRectangle(5, 6, 40, 20)) << "the last window created is the child";
}

// Each modifier index reads its own key, at the time of the query.
TEST_F(Win32EventsInWindows, ModifiersAreReadWhenAsked) {
    HWND window = TopLevel(WS_POPUP);
    // The messages are made before a key is pressed, and the mouse messages carry no Shift or
    // Control flag in wParam. A true answer below can therefore come only from the key state at
    // the time of the query.
    CWin32NativeEvent keyMessage(window, WM_KEYDOWN, 0x41, 1);
    CWin32NativeEvent mouseMessage(window, WM_MOUSEMOVE, 0, 0);
    CWin32NativeEvent wheelMessage(window, WM_MOUSEWHEEL, WheelDelta(120), 0);
    const CWin32KeyEvent key(keyMessage);
    const CWin32MouseEvent mouse(mouseMessage);
    const CWin32MouseWheelEvent wheel(wheelMessage);
    struct SModifier {
        UINT virtualKey;
        int index;
    };
    const SModifier modifiers[] = {{VK_MENU, kModifierAlt}, {VK_SHIFT, kModifierShift}, {VK_CONTROL, kModifierControl}};
    for (const SModifier& pressed : modifiers) {
        SCOPED_TRACE(pressed.index);
        PressKey(window, pressed.virtualKey, true);
        // Goes through neighbouring indices and a negative one as well, so that mixed-up keys and
        // indices without a key show up as a wrong true.
        for (int index = -1; index <= 5; ++index) {
            const bool expected = index == pressed.index;
            EXPECT_EQ(key.IsModifierKeyDown(index), expected) << index;
            EXPECT_EQ(mouse.IsModifierKeyDown(index), expected) << index;
            EXPECT_EQ(wheel.IsModifierKeyDown(index), expected) << index;
        }
        // The key has to be up before the next round, or its index would still answer true where
        // only the next modifier is expected.
        PressKey(window, pressed.virtualKey, false);
        EXPECT_FALSE(key.IsModifierKeyDown(pressed.index)) << "released since the event was made";
    }
}

} // namespace
