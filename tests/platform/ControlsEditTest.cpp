// Tests of the single-line "Edit" control: typing and editing keys on the text, caret and
// selection, EN_UPDATE then EN_CHANGE for every change, focus notifications, and the colours the
// parent answers to WM_CTLCOLOREDIT in the painted pixels.
#include "ControlTestSupport.h"

#include <string>

using namespace PlatformTest;
namespace Desktop = Platform::Desktop;

namespace {

// Tests a single-line edit control by typing into it, sending it selection messages and reading
// back text, selection, notifications and painted pixels. The helpers create a focused edit and
// query it by message, as a program would, while details such as caret and scroll position come
// from the desktop's description of the control. Offsets count bytes, and several tests use
// multi-byte UTF-8 characters to show that no character is split. Hooks on the parent observe or
// answer messages while the control waits for the reply. One test replaces the window procedure
// and keeps its state at file scope.
class ControlsEdit : public CControlTest {
protected:
    // Typed text goes to the focused window, so the focus is set before returning. This also
    // produces an EN_SETFOCUS, which tests that compare notifications must clear or precede their
    // hook with.
    HWND Edit(DWORD style = ES_AUTOHSCROLL, const char* text = "") {
        HWND edit = Control(WC_EDITA, text, style, {10, 10, 210, 34});
        SetFocus(edit);
        Pump();
        return edit;
    }

    // The buffer holds 255 bytes and a terminator, so longer texts come back shortened. The test
    // at the text limit reads the control's description instead.
    static std::string TextOf(HWND edit) {
        char buffer[256] = {};
        SendMessageA(edit, WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }

    static std::pair<DWORD, DWORD> Selection(HWND edit) {
        // The control fills in both values through the pointers. No case expects 99, so a message
        // that was not handled cannot pass for a result.
        DWORD start = 99;
        DWORD end = 99;
        SendMessageA(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {start, end};
    }
};

// A row gives the starting text, an action, and the text, selection and number of changes
// afterwards. A selection with equal ends is the caret position. "abc" followed by Backspace, for
// example, is four changes and so eight notifications.
TEST_F(ControlsEdit, TypingAndEditingKeysChangeTextCaretAndSelection) {
    struct SCase {
        const char* what;
        const char* initial;
        std::function<void(HWND)> act;
        std::string text;
        std::pair<DWORD, DWORD> selection;
        std::size_t changes; // EN_UPDATE, EN_CHANGE pairs after the initial text
    };
    // Builds the action for rows that only type. The window argument is ignored because the keys
    // go to the focus; the pointer is copied into the lambda and points to a literal, so it stays
    // valid.
    const auto type = [](const char* text) { return [=](HWND) { Desktop::TypeText(text); }; };
    const SCase cases[] = {
        {"typing", "", type("abc"), "abc", {3, 3}, 3},
        {"Backspace", "", [](HWND) { Desktop::TypeText("abc\b"); }, "ab", {2, 2}, 4},
        {"Backspace at the start", "", [](HWND) { Desktop::TypeText("\b"); }, "", {0, 0}, 0},
        {"replacing a selection",
         "hello",
         [](HWND e) {
             // Bytes 1 to 3 are "el". Typing X replaces them in a single change, not a deletion
             // and an insertion, and leaves the caret after the X at 2.
             SendMessageA(e, EM_SETSEL, 1, 3);
             Desktop::TypeText("X");
         },
         "hXlo",
         {2, 2},
         1},
        {"selecting everything",
         "hello",
         [](HWND e) {
             SendMessageA(e, EM_SETSEL, 0, -1);
             Desktop::TypeText("Z");
         },
         "Z",
         {1, 1},
         1},
        {"a start of -1 removes the selection",
         "hello",
         [](HWND e) {
             // Selects 0 to 5 first, so that the next call has something to remove. The caret then
             // stays at the old end, 5, and does not jump to 0.
             SendMessageA(e, EM_SETSEL, 0, -1);
             SendMessageA(e, EM_SETSEL, static_cast<WPARAM>(-1), 0);
         },
         "hello",
         {5, 5},
         0},
        {"Shift+Home selects, Delete deletes",
         "hello",
         [](HWND e) {
             SendMessageA(e, EM_SETSEL, 3, 3);
             Desktop::KeyDown(VK_SHIFT);
             Desktop::PressKey(VK_HOME);
             // Shift is released before Delete, since the two together are the traditional
             // shortcut for Cut. The selection from 3 back to 0 is "hel", which leaves "lo".
             Desktop::KeyUp(VK_SHIFT);
             Desktop::PressKey(VK_DELETE);
         },
         "lo",
         {0, 0},
         1},
        {"Left and Right move",
         "hello",
         [](HWND e) {
             // The caret goes 5, 4, 3, 4, so the underscore lands before the "o" and the caret
             // ends at 5.
             SendMessageA(e, EM_SETSEL, 5, 5);
             Desktop::PressKey(VK_LEFT);
             Desktop::PressKey(VK_LEFT);
             Desktop::PressKey(VK_RIGHT);
             Desktop::TypeText("_");
         },
         "hell_o",
         {5, 5},
         1},
        {"End, then Delete at the end does nothing",
         "hi",
         [](HWND) {
             Desktop::PressKey(VK_END);
             Desktop::PressKey(VK_DELETE);
         },
         "hi",
         {2, 2},
         0},
        {"Return, Tab, Escape and other control characters are not inserted",
         "",
         [](HWND e) {
             // The characters are sent directly as WM_CHAR, so the test covers the control's own
             // filter and does not depend on how keys are translated.
             for (WPARAM character : {13, 9, 27, 1, 0})
                 SendMessageA(e, WM_CHAR, character, 0);
         },
         "",
         {0, 0},
         0},
        {"a UTF-8 character is one caret step and one Backspace",
         "a",
         [](HWND) {
             // A new edit has its caret at 0, so End moves it behind the "a". The two characters
             // take two and three bytes and bring the caret to 6; Left steps back to 3 and
             // Backspace removes the two-byte one, leaving the caret at 1. The six changes match
             // five typed bytes and one Backspace.
             Desktop::PressKey(VK_END);
             Desktop::TypeText("\xC3\xA9\xE2\x82\xAC");
             Desktop::PressKey(VK_LEFT);
             Desktop::TypeText("\b");
         },
         "a\xE2\x82\xAC",
         {1, 1},
         6},
        {"a selection end inside a character snaps to its start",
         "\xC3\xA9z",
         [](HWND e) { SendMessageA(e, EM_SETSEL, 1, 3); },
         "\xC3\xA9z",
         {0, 3},
         0},
        {"read-only takes no typing",
         "ro",
         [](HWND e) {
             // The style is changed on the existing window, so the control has to look at its
             // current style when a key arrives and not at the one it was created with.
             SetWindowLongA(e, GWL_STYLE, GetWindowLongA(e, GWL_STYLE) | static_cast<LONG>(ES_READONLY));
             Desktop::TypeText("x\b");
         },
         "ro",
         {0, 0},
         0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        HWND edit = Edit(ES_AUTOHSCROLL, c.initial);
        Received().clear();
        c.act(edit);
        Pump();
        EXPECT_EQ(TextOf(edit), c.text);
        EXPECT_EQ(Selection(edit), c.selection);
        std::vector<WORD> expected;
        // Building the pairs in strict alternation checks number and order together: an EN_CHANGE
        // ahead of its EN_UPDATE fails even if the totals agree.
        for (std::size_t change = 0; change < c.changes; ++change)
            expected.insert(expected.end(), {EN_UPDATE, EN_CHANGE});
        EXPECT_EQ(Commands(edit), expected);
        DestroyWindow(edit);
    }
}

TEST_F(ControlsEdit, TheParentReadsTheNewTextOnUpdateForEveryChangeSetTextIncluded) {
    HWND edit = Edit();
    std::vector<std::pair<WORD, std::string>> seen;
    // Reads the text while the control is still inside its notification, which proves that the new
    // text is already stored when EN_UPDATE arrives.
    hook = [&](HWND, UINT message, WPARAM wParam, LPARAM lParam) -> std::optional<LRESULT> {
        if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == edit)
            seen.emplace_back(HIWORD(wParam), TextOf(edit));
        return std::nullopt;
    };
    Desktop::TypeText("ab");
    // Both letters must be delivered before the text is replaced, or they would be typed into
    // "set".
    Pump();
    SetWindowTextA(edit, "set");
    Desktop::TypeText("\b");
    Pump();
    const std::vector<std::pair<WORD, std::string>> expected{
        {EN_UPDATE, "a"},   {EN_CHANGE, "a"},   {EN_UPDATE, "ab"}, {EN_CHANGE, "ab"},
        {EN_UPDATE, "set"}, {EN_CHANGE, "set"}, // the caret went to 0: Backspace has nothing before it
    };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(Desktop::DescribeEdit(edit)->caret, 0);
}

// Neither control is focused at first, so the focus codes come from the click and the later
// SetFocus. The second click on the focused edit must not add another EN_SETFOCUS.
TEST_F(ControlsEdit, FocusShowsTheCaretAndAPressPlacesIt) {
    HWND edit = Control(WC_EDITA, "wide text", ES_AUTOHSCROLL, {10, 10, 210, 34});
    HWND other = Control(WC_BUTTONA, "x", BS_PUSHBUTTON, {10, 50, 60, 70});
    Pump();
    Received().clear();
    // The edit is 200 pixels wide, so x = 199 is its last column, well past the nine characters of
    // the text.
    Desktop::Click(edit, POINT{199, 12});
    Pump();
    EXPECT_EQ(GetFocus(), edit);
    EXPECT_TRUE(Desktop::DescribeEdit(edit)->caretShown);
    EXPECT_EQ(Desktop::DescribeEdit(edit)->caret, 9) << "a press past the text puts the caret at its end";
    Desktop::Click(edit, POINT{1, 12});
    Pump();
    EXPECT_EQ(Desktop::DescribeEdit(edit)->caret, 0);
    SetFocus(other);
    EXPECT_FALSE(Desktop::DescribeEdit(edit)->caretShown);
    EXPECT_EQ(Commands(edit), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
    EXPECT_EQ(SendMessageA(edit, WM_GETDLGCODE, 0, 0), 0x89);
}

TEST_F(ControlsEdit, PaintingUsesTheParentsBrushAndColours) {
    const COLORREF paper = RGB(250, 240, 20);
    const COLORREF ink = RGB(200, 0, 0);
    HBRUSH brush = CreateSolidBrush(paper);
    std::vector<UINT> asked;
    // The hook is in place before the edit is created, so the first painting already asks it. It
    // takes both colour messages because a disabled edit sends WM_CTLCOLORSTATIC in place of
    // WM_CTLCOLOREDIT.
    hook = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (window != parent || (message != WM_CTLCOLOREDIT && message != WM_CTLCOLORSTATIC))
            return std::nullopt;
        asked.push_back(message);
        if (message == WM_CTLCOLORSTATIC)
            return 0; // the default colours
        // wParam is the device context the control will draw with. The colours set on it apply to
        // the text, and the returned brush fills the area around it.
        SetTextColor(reinterpret_cast<HDC>(wParam), ink);
        SetBkColor(reinterpret_cast<HDC>(wParam), paper);
        return reinterpret_cast<LRESULT>(brush);
    };
    HWND edit = Control(WC_EDITA, "MMMM", ES_AUTOHSCROLL, {10, 10, 210, 34});
    Pump();
    std::optional<Desktop::SImage> image = Desktop::CaptureWindow(edit);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(asked, std::vector<UINT>{WM_CTLCOLOREDIT});
    EXPECT_EQ(image->At(150, 12), paper) << "the brush fills the background";
    bool inked = false;
    // The position of the strokes depends on the font, so the search covers the area where the
    // text starts, and one pixel of the exact ink colour is enough.
    for (int x = 2; x < 60; ++x) {
        for (int y = 2; y < 22; ++y)
            inked = inked || image->At(x, y) == ink;
    }
    EXPECT_TRUE(inked) << "the text in the reply's text colour";

    asked.clear();
    // Disabling the control must make it paint again and switch to the other message; the list was
    // emptied so that only this painting counts.
    EnableWindow(edit, FALSE);
    Pump();
    image = Desktop::CaptureWindow(edit);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(asked, std::vector<UINT>{WM_CTLCOLORSTATIC});
    EXPECT_EQ(image->At(150, 12), GetSysColor(COLOR_BTNFACE)) << "an answer of 0 gives the default brush";
    // The edit goes first because the hook hands this brush to it for painting; the test created
    // the brush and deletes it.
    DestroyWindow(edit);
    DeleteObject(brush);
}

// Calls the default procedure directly with a real device context. Each reply has two parts, the
// returned brush and the colours left in the context, and the second call must replace the
// background colour set by the first.
TEST_F(ControlsEdit, DefaultColoursOfAParentThatDoesNotAnswer) {
    HDC dc = GetDC(parent);
    EXPECT_EQ(DefWindowProcA(parent, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), 0),
              reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW)));
    EXPECT_EQ(GetTextColor(dc), GetSysColor(COLOR_WINDOWTEXT));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(DefWindowProcA(parent, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), 0),
              reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE)));
    EXPECT_EQ(GetBkColor(dc), GetSysColor(COLOR_BTNFACE));
    ReleaseDC(parent, dc);
}

TEST_F(ControlsEdit, TypingStopsAtTheLimitOrTheWidthAndBuffersAreNeverOverrun) {
    HWND edit = Edit(ES_AUTOHSCROLL);
    // Leaves room for exactly two bytes. The three-byte character is refused whole, then "b" and
    // "c" fill the room and "d" is refused.
    const std::string nearly(static_cast<std::size_t>(EditTextLimit) - 2, 'a');
    SetWindowTextA(edit, nearly.c_str());
    // With the caret at 0 the typed characters land in front of the filling, so the first three
    // bytes show what was accepted: "bca".
    SendMessageA(edit, EM_SETSEL, 0, 0);
    Desktop::TypeText("\xE2\x82\xAC"); // three bytes do not fit in the two left
    Desktop::TypeText("bcd");
    Pump();
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXTLENGTH, 0, 0), EditTextLimit);
    EXPECT_EQ(Desktop::DescribeEdit(edit)->text.substr(0, 3), "bca") << "the refused character left no byte behind";
    // Three bytes and a terminator fit. The text is two characters of two bytes each, so the copy
    // has to stop after the first, at 2 bytes, and not take half of the second.
    char small[4] = {'x', 'x', 'x', 'x'};
    SetWindowTextA(edit, "\xC3\xA9\xC3\xA9");
    EXPECT_EQ(SendMessageA(edit, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(small)), 2);
    EXPECT_EQ(std::string(small), "\xC3\xA9") << "no character is cut in two";

    // Style 0 leaves out ES_AUTOHSCROLL. The control is 40 pixels wide, far too narrow for 40 wide
    // letters.
    HWND narrow = Control(WC_EDITA, "", 0, {10, 50, 50, 74});
    SetFocus(narrow);
    Desktop::TypeText(std::string(40, 'W'));
    Pump();
    const auto length = SendMessageA(narrow, WM_GETTEXTLENGTH, 0, 0);
    EXPECT_GT(length, 0);
    EXPECT_LT(length, 40) << "without ES_AUTOHSCROLL the text stops at the control's width";
    EXPECT_EQ(Desktop::DescribeEdit(narrow)->scroll, 0);
}

TEST_F(ControlsEdit, AutoScrollKeepsTheCaretInView) {
    HWND edit = Edit(ES_AUTOHSCROLL);
    // Sixty wide letters do not fit in 200 pixels, so the view has to scroll to follow the caret.
    // Home must then bring it back to the very start.
    Desktop::TypeText(std::string(60, 'W'));
    Pump();
    EXPECT_GT(Desktop::DescribeEdit(edit)->scroll, 0);
    Desktop::PressKey(VK_HOME);
    Pump();
    EXPECT_EQ(Desktop::DescribeEdit(edit)->scroll, 0);
}

} // namespace

namespace {

// The subclass of the edit below: what it saw of the text when each character arrived.
WNDPROC editBeforeSubclass = nullptr;
// These are at file scope because a window procedure is a plain function and cannot capture a
// test's variables. The test empties the list before it uses it.
std::vector<std::string> textAtEachCharacter;

LRESULT RecordingEditSubclass(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_CHAR) {
        char buffer[64] = {};
        // GetWindowTextA comes back to this procedure as another message, which is not WM_CHAR and
        // so passes straight through without recording again.
        GetWindowTextA(window, buffer, sizeof buffer);
        textAtEachCharacter.emplace_back(buffer);
    }
    // Each message is handed on, WM_CHAR included, because the edit's own procedure does the
    // inserting. The text was read above, before this call.
    return CallWindowProcA(editBeforeSubclass, window, message, wParam, lParam);
}

TEST_F(ControlsEdit, ASubclassSeesEachCharacterBeforeTheEditInsertsIt) {
    HWND edit = Edit();
    textAtEachCharacter.clear();
    editBeforeSubclass = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrA(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&RecordingEditSubclass)));
    ASSERT_NE(editBeforeSubclass, nullptr);
    Desktop::TypeText("ok");
    Pump();
    // Before "o" arrives the text is empty, and before "k" it is "o". Reading after the insertion
    // would give "o" and "ok".
    EXPECT_EQ(textAtEachCharacter, (std::vector<std::string>{"", "o"}));
    EXPECT_EQ(TextOf(edit), "ok");
}

TEST_F(ControlsEdit, TheFocusedSelectionIsPaintedInTheHighlightColours) {
    HWND edit = Edit(ES_AUTOHSCROLL, "MMMMMMMM");
    SendMessageA(edit, EM_SETSEL, 0, -1);
    Pump();
    const std::optional<Desktop::SImage> image = Desktop::CaptureWindow(edit);
    ASSERT_TRUE(image.has_value());
    bool highlighted = false;
    // Row 12 is the middle of the 24 pixel height. Some of its pixels belong to letters and have
    // the text colour, so any highlight pixel along the first letters will do.
    for (int x = 2; x < 40; ++x)
        highlighted = highlighted || image->At(x, 12) == GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_TRUE(highlighted);
    EXPECT_EQ(image->At(190, 12), GetSysColor(COLOR_WINDOW)) << "past the text";
}

} // namespace
