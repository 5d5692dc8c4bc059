// Tests of the "tooltips_class32" control on the virtual desktop clock: the tip shows after the
// initial delay of a relayed move over its tool, follows text updates, hides on TTM_ACTIVATE(0),
// after the autopop time and on a press, wraps at the maximum width, lets clicks through, and keeps
// a default font that DeleteObject cannot destroy.
#include "ControlTestSupport.h"

#include <cstring>

using namespace PlatformTest;
namespace Desktop = Platform::Desktop;

namespace {

// Drives a tooltip control purely through window messages and reads the outcome back as snapshots
// from DescribeTooltip. Each test starts with an owner child window and a tooltip holding that
// owner as its one tool. The helpers pass owner messages on by hand, so a tip normally appears in
// a fixed order: move the pointer, pump, relay the move, then advance the clock by the delay.
// Assertions on times sit one millisecond before a limit and exactly on it.
class ControlsTooltip : public CControlTest {
protected:
    ControlsTooltip() {
        owner = Child(parent, WS_CHILD | WS_VISIBLE, {20, 20, 120, 60});
        tip = MakeTooltip(TTS_ALWAYSTIP | TTS_NOPREFIX);
        AddTool(tip, "Hello");
    }

    HWND MakeTooltip(DWORD style) {
        // Position and size are all zero because the control places and sizes itself when it
        // shows; the tests read that rectangle from shownRect.
        return CreateWindowExA(0, TOOLTIPS_CLASSA, nullptr, style, 0, 0, 0, 0, parent, nullptr, nullptr, nullptr);
    }

    // With TTF_IDISHWND the uId is the owner's window handle. The pair of hwnd and uId identifies
    // the tool, so a second record from here with another text addresses the tool already added,
    // which is how the tests update texts. Tests that need a further tool overwrite uId
    // afterwards.
    TOOLINFOA Tool(const char* text) const {
        TOOLINFOA info{};
        info.cbSize = sizeof info;
        info.uFlags = TTF_IDISHWND | TTF_TRANSPARENT;
        info.hwnd = owner;
        info.uId = reinterpret_cast<UINT_PTR>(owner);
        info.lpszText = const_cast<char*>(text);
        return info;
    }

    LRESULT AddTool(HWND tooltip, const char* text) {
        TOOLINFOA info = Tool(text);
        return SendMessageA(tooltip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info));
    }

    // A relayed owner message, as the toolkit passes it on: no parameters, the position is the pointer's.
    void Relay(UINT message) {
        MSG relayed{};
        relayed.hwnd = owner;
        relayed.message = message;
        // SendMessageA returns only after the control has handled the message, so the record may
        // live on this stack frame.
        SendMessageA(tip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&relayed));
    }

    // The pointer onto the owner and a relayed move.
    void Hover() {
        // The pointer has to move before the relay, because the relayed record carries no
        // position. Pumping in between lets the messages caused by the move itself run first.
        Desktop::MoveMouseTo(owner);
        Pump();
        Relay(WM_MOUSEMOVE);
    }

    // Returns a copy, so every call is a fresh snapshot and an earlier one does not follow later
    // changes. The result is dereferenced unchecked: tip must name a live tooltip.
    Desktop::STooltipState State() const { return *Desktop::DescribeTooltip(tip); }

    HWND owner = nullptr;
    // Relay, Hover and State all address this handle, so a test that replaces or swaps it
    // redirects all three.
    HWND tip = nullptr;
};

TEST_F(ControlsTooltip, TheTipShowsAfterTheInitialDelay) {
    struct SCase {
        const char* what;
        std::vector<std::pair<WPARAM, LPARAM>> delays; // TTM_SETDELAYTIME calls
        // Milliseconds from the relayed move to the show. It must be at least 1, since the loop
        // advances by expected - 1 in unsigned arithmetic.
        ULONGLONG expected;
    };
    // The calls of a case are sent in order and the later one wins: 2000 followed by 0xFFFF ends
    // at 500. TTDT_AUTOMATIC with 300 makes the initial delay 300 as well. In 0x7FFF0000 | 800 the
    // low word is 800, so the high word must leave no trace.
    const SCase cases[] = {
        {"the default", {}, 500},
        {"an initial delay", {{TTDT_INITIAL, 1200}}, 1200},
        {"0xFFFF restores the default", {{TTDT_INITIAL, 2000}, {TTDT_INITIAL, 0xFFFF}}, 500},
        {"the automatic delays", {{TTDT_AUTOMATIC, 300}}, 300},
        {"the automatic defaults", {{TTDT_INITIAL, 50}, {TTDT_AUTOMATIC, 0xFFFF}}, 500},
        {"only the low word counts", {{TTDT_INITIAL, 0x7FFF0000 | 800}}, 800},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Delays stay with the control, so each case needs a new one. The tool goes with the old
        // window and has to be added again.
        DestroyWindow(tip);
        tip = MakeTooltip(TTS_ALWAYSTIP | TTS_NOPREFIX);
        AddTool(tip, "Hello");
        for (const auto& [which, milliseconds] : c.delays)
            SendMessageA(tip, TTM_SETDELAYTIME, which, milliseconds);
        EXPECT_EQ(State().initialDelay, static_cast<int>(c.expected));
        Hover();
        // Checks both sides of the limit: for a delay of 1200 the tip must still be hidden at 1199
        // and stand at 1200.
        Desktop::AdvanceTime(c.expected - 1);
        EXPECT_FALSE(State().shown);
        Desktop::AdvanceTime(1);
        ASSERT_TRUE(State().shown);
        EXPECT_EQ(State().shownText, "Hello");
        EXPECT_TRUE(IsWindowVisible(tip));
        const POINT pointer = Desktop::GetPointer();
        EXPECT_EQ(State().shownRect.left, pointer.x);
        // The tip hangs 20 pixels below the pointer, with its left edge at the pointer's x.
        EXPECT_EQ(State().shownRect.top, pointer.y + 20);
        EXPECT_EQ(Desktop::GetTopLevelWindows().front(), tip) << "above all windows";
        EXPECT_EQ(GetActiveWindow(), parent) << "the tip never takes the activation";
        Relay(WM_MOUSEMOVE);
        // The point lies outside the owner. The move relayed next still names the owner as its
        // window, so the control has to notice from the pointer's position that the tool was left.
        Desktop::MoveMouseTo(parent, POINT{300, 250});
        Pump();
        Relay(WM_MOUSEMOVE); // the pointer left the tool
        EXPECT_FALSE(State().shown);
    }
}

TEST_F(ControlsTooltip, AZeroDelayShowsAtOnceAndTheTextFollowsUpdates) {
    // With a delay of 0 the relayed move itself shows the tip; the clock is not advanced anywhere
    // in this test.
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
    Hover();
    ASSERT_TRUE(State().shown);
    const RECT before = State().shownRect;
    TOOLINFOA info = Tool("A rather longer text than before");
    // Updating the text of a standing tip resizes it at once, without another move: it grows to
    // the right while its left edge stays.
    SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(State().shownText, "A rather longer text than before");
    EXPECT_GT(State().shownRect.right - State().shownRect.left, before.right - before.left);
    EXPECT_EQ(State().shownRect.left, before.left) << "the tip stays where it stands";
    // A null text pointer reads as an empty string. Only the text is checked here, not whether the
    // empty tip remains visible.
    info = Tool(nullptr);
    SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(State().shownText, "");
}

TEST_F(ControlsTooltip, DeactivationAutopopAndPressesHideTheTip) {
    Hover();
    Desktop::AdvanceTime(500);
    ASSERT_TRUE(State().shown);
    SendMessageA(tip, TTM_ACTIVATE, 0, 0);
    EXPECT_FALSE(State().shown);
    EXPECT_FALSE(IsWindowVisible(tip));
    Relay(WM_MOUSEMOVE);
    // Twice the initial delay, so a timer wrongly started by the move while inactive would have
    // fired by now.
    Desktop::AdvanceTime(1000);
    EXPECT_FALSE(State().shown) << "kept hidden until activated again";
    SendMessageA(tip, TTM_ACTIVATE, 1, 0);
    // The pointer never left the tool, yet this move starts the delay afresh. Deactivation thus
    // differs from the autopop below, after which the same move brings nothing back.
    Relay(WM_MOUSEMOVE);
    Desktop::AdvanceTime(500);
    ASSERT_TRUE(State().shown);
    // The default autopop time is 5000 ms counted from the show: still visible after 4999, gone
    // after one more.
    Desktop::AdvanceTime(4999);
    EXPECT_TRUE(State().shown);
    Desktop::AdvanceTime(1);
    EXPECT_FALSE(State().shown) << "the autopop time";
    Relay(WM_MOUSEMOVE);
    Desktop::AdvanceTime(1000);
    EXPECT_FALSE(State().shown) << "not again before the pointer leaves the tool";

    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_AUTOPOP, 700);
    // The autopop blocked this tool until the pointer leaves it, so the pointer goes away, a move
    // is relayed to let the control see that, and only then does a new hover count.
    Desktop::MoveMouseTo(parent, POINT{300, 250});
    Pump();
    Relay(WM_MOUSEMOVE);
    Hover();
    Desktop::AdvanceTime(500);
    ASSERT_TRUE(State().shown);
    // The clock has not moved since the tip appeared, so the 700 ms autopop cannot be what hides
    // it.
    Relay(WM_LBUTTONDOWN);
    EXPECT_FALSE(State().shown) << "a press";
}

TEST_F(ControlsTooltip, ALongTextWrapsAtTheMaximumWidth) {
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
    // The message returns the previous width. The first call gives -1, meaning no limit was set,
    // and the second gives the 120 just stored.
    EXPECT_EQ(SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 120), -1);
    EXPECT_EQ(SendMessageA(tip, TTM_SETMAXTIPWIDTH, 0, 120), 120);
    TOOLINFOA info = Tool("one line");
    SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    Hover();
    ASSERT_TRUE(State().shown);
    // Height of a tip with a single line, frame and margins included; the later heights are
    // compared with it.
    const int lineHeight = State().shownRect.bottom - State().shownRect.top;
    info = Tool("several words that cannot stand on one line of this narrow tip");
    SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    RECT wrapped = State().shownRect;
    // The limit applies to the text alone. With 5 pixels on either side the window may be 120 + 10
    // = 130 wide.
    EXPECT_LE(wrapped.right - wrapped.left, 120 + 2 * 5);
    // Doubling lineHeight counts the frame and margins twice although a tip has them once;
    // subtracting 10 makes up for that.
    EXPECT_GT(wrapped.bottom - wrapped.top, 2 * lineHeight - 10);
    // Both letters would fit on one line within 120 pixels, so any extra height comes from the
    // line break.
    info = Tool("a\nb");
    SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_GT(State().shownRect.bottom - State().shownRect.top, lineHeight) << "line breaks are honoured";

    const COLORREF paper = RGB(255, 255, 200);
    const COLORREF ink = RGB(0, 0, 160);
    SendMessageA(tip, TTM_SETTIPBKCOLOR, paper, 0);
    SendMessageA(tip, TTM_SETTIPTEXTCOLOR, ink, 0);
    // The tip has to repaint in the new colours before its picture is taken.
    Pump();
    const std::optional<Desktop::SImage> image = Desktop::CaptureWindow(tip);
    ASSERT_TRUE(image.has_value());
    // The corner pixel belongs to the one-colour frame, while (2, 2) is inside the frame but still
    // in the margin before the text, so it shows the plain background.
    EXPECT_EQ(image->At(0, 0), GetSysColor(COLOR_WINDOWFRAME));
    EXPECT_EQ(image->At(2, 2), paper);
    // A single pixel of exactly the text colour is enough, which keeps the check independent of
    // glyph shapes and positions.
    bool inked = false;
    for (int y = 0; y < image->height; ++y) {
        for (int x = 0; x < image->width; ++x)
            inked = inked || image->At(x, y) == ink;
    }
    EXPECT_TRUE(inked);
}

TEST_F(ControlsTooltip, TheTipLetsClicksThroughAndAnInactiveOwnerShowsNoTipWithoutAlwaysTip) {
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
    Hover();
    ASSERT_TRUE(State().shown);
    const RECT shown = State().shownRect;
    // HTTRANSPARENT tells the system to look for the window beneath. WM_NCHITTEST takes screen
    // coordinates, as shownRect holds them.
    EXPECT_EQ(SendMessageA(tip, WM_NCHITTEST, 0, MAKELPARAM(shown.left + 1, shown.top + 1)), HTTRANSPARENT);
    POINT under{shown.left + 2, shown.top + 2};
    // The point comes from the tip's screen rectangle and is converted for the click, which is
    // aimed at the parent. Clearing the record next ensures that a WM_LBUTTONDOWN found later
    // comes from this click.
    ScreenToClient(parent, &under);
    Received().clear();
    Desktop::Click(parent, under);
    Pump();
    EXPECT_NE(std::find(RecordedFor(parent).begin(), RecordedFor(parent).end(), WM_LBUTTONDOWN),
              RecordedFor(parent).end());

    HWND plain = MakeTooltip(TTS_NOPREFIX);
    // From here tip is the control without TTS_ALWAYSTIP, so AddTool, Hover and State work on it,
    // while plain keeps the first one for later.
    std::swap(plain, tip);
    AddTool(tip, "inactive");
    SendMessageA(tip, TTM_SETDELAYTIME, TTDT_INITIAL, 0);
    // The new top-level window takes the activation, which leaves the owner inside an inactive
    // window.
    HWND other = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {600, 100, 700, 200});
    ASSERT_EQ(GetActiveWindow(), other);
    Hover();
    EXPECT_FALSE(State().shown);
    // Back to the first control, whose delay is still 0. Owner, pointer and activation are
    // unchanged, so the style alone explains the different result.
    std::swap(plain, tip);
    Hover();
    EXPECT_TRUE(State().shown) << "TTS_ALWAYSTIP shows for an inactive owner";
}

TEST_F(ControlsTooltip, TheDefaultFontIsAStockFontThatOutlivesItsControl) {
    const auto font = reinterpret_cast<HFONT>(SendMessageA(tip, WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    LOGFONTA description{};
    ASSERT_EQ(GetObjectA(font, sizeof description, &description), static_cast<int>(sizeof description));
    // A negative lfHeight gives the character height instead of the cell height: 12 pixels.
    EXPECT_EQ(description.lfHeight, -12);
    EXPECT_EQ(description.lfWeight, FW_NORMAL);
    EXPECT_STREQ(description.lfFaceName, "DejaVu Sans");
    // Deleting a stock object has no effect. The handle must therefore still be a font after the
    // control is gone, and a new control must hand out the same one.
    DeleteObject(font);
    DestroyWindow(tip);
    tip = MakeTooltip(TTS_ALWAYSTIP);
    EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageA(tip, WM_GETFONT, 0, 0)), font);
    EXPECT_EQ(GetObjectType(font), static_cast<DWORD>(OBJ_FONT));
    HGDIOBJ chosen = GetStockObject(DEFAULT_GUI_FONT);
    SendMessageA(tip, WM_SETFONT, reinterpret_cast<WPARAM>(chosen), 0);
    EXPECT_EQ(SendMessageA(tip, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(chosen));
    EXPECT_EQ(Desktop::DescribeTooltip(tip)->font, chosen);
}

TEST_F(ControlsTooltip, TheLogOfAHoverPressReleaseLeave) {
    // The owner passes its mouse messages on as the toolkit's tooltip widget does.
    hook = [&](HWND window, UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Returning no value leaves the message to its usual handling, so the hook only adds the
        // relaying and answers nothing itself.
        if (window != owner)
            return std::nullopt;
        if (message == WM_MOUSEMOVE) {
            // TME_LEAVE is a request for one notification. Without it no WM_MOUSELEAVE would
            // arrive, so it is made again on each move.
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, owner, 0};
            TrackMouseEvent(&track);
            Relay(WM_MOUSEMOVE);
        } else if (message == WM_LBUTTONDOWN) {
            SendMessageA(tip, TTM_ACTIVATE, 0, 0);
        } else if (message == WM_LBUTTONUP) {
            SendMessageA(tip, TTM_ACTIVATE, 1, 0);
        } else if (message == WM_MOUSELEAVE) {
            // Off and on again: the first call hides a standing tip, the second leaves the control
            // ready for the next hover. These are the last two entries of the expected log.
            SendMessageA(tip, TTM_ACTIVATE, 0, 0);
            SendMessageA(tip, TTM_ACTIVATE, 1, 0);
        }
        return std::nullopt;
    };
    // Messages logged so far come from the fixture's setup; the comparison below skips that many
    // entries.
    const std::size_t setup = State().log.size();
    std::vector<bool> shown;
    // Hover is not used here: the hook already relays the move, and Hover would add a second
    // TTM_RELAYEVENT to the log.
    Desktop::MoveMouseTo(owner);
    Pump();
    Desktop::AdvanceTime(500);
    shown.push_back(State().shown);
    Desktop::PressButton(Desktop::EButton::Left);
    Pump();
    shown.push_back(State().shown);
    Desktop::ReleaseButton(Desktop::EButton::Left);
    Pump();
    // The release activates the control again, but no move follows it, so even twice the initial
    // delay brings no tip.
    Desktop::AdvanceTime(1000);
    shown.push_back(State().shown);
    Desktop::MoveMouseTo(parent, POINT{300, 250});
    Pump();
    shown.push_back(State().shown);
    // The samples are taken after the hover, after the press, a second after the release, and
    // after leaving.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, false, false}));
    std::vector<std::pair<UINT, UINT>> log; // (message, wParam or the relayed message)
    const std::vector<Desktop::STooltipMessage> all = State().log;
    for (std::size_t index = setup; index < all.size(); ++index)
        log.emplace_back(all[index].message, all[index].message == TTM_RELAYEVENT
                                                 ? all[index].relayed
                                                 : static_cast<UINT>(all[index].wParam));
    // Only one move is relayed. The final move goes to the parent, which the hook ignores, so the
    // owner learns of it through WM_MOUSELEAVE.
    const std::vector<std::pair<UINT, UINT>> expected{
        {TTM_RELAYEVENT, WM_MOUSEMOVE}, {TTM_ACTIVATE, 0}, {TTM_ACTIVATE, 1}, {TTM_ACTIVATE, 0}, {TTM_ACTIVATE, 1},
    };
    EXPECT_EQ(log, expected);
    EXPECT_EQ(State().log.front().message, TTM_ADDTOOLA);
}

TEST_F(ControlsTooltip, BadRecordsAreRefusedOrReadAsEmpty) {
    TOOLINFOA info = Tool("short");
    // Smaller than the 72 bytes checked for TOOLINFOA further down, so the record is refused and
    // the count below stays at the fixture's one tool.
    info.cbSize = 44;
    EXPECT_EQ(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)), FALSE);
    EXPECT_EQ(SendMessageA(tip, TTM_ADDTOOLA, 0, 0), FALSE);
    EXPECT_EQ(SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0), 1);
    info = Tool(nullptr);
    // Another uId makes this a second tool of the same owner instead of a repeat of the first.
    info.uId = 7;
    EXPECT_EQ(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
    info = Tool(reinterpret_cast<char*>(static_cast<std::intptr_t>(-1))); // the text callback
    info.uId = 8;
    EXPECT_EQ(SendMessageA(tip, TTM_ADDTOOLA, 0, reinterpret_cast<LPARAM>(&info)), TRUE);
    // Tools are listed in the order they were added: the fixture's "Hello", then the null text,
    // then the callback. The callback value is a marker, not an address, and must not be read as
    // text.
    const std::vector<Desktop::STooltipTool> tools = State().tools;
    ASSERT_EQ(tools.size(), 3u);
    EXPECT_EQ(tools[1].text, "");
    EXPECT_EQ(tools[2].text, "");
    info.uId = 99; // no such tool: nothing changes
    info.lpszText = const_cast<char*>("lost");
    SendMessageA(tip, TTM_UPDATETIPTEXTA, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(State().tools[0].text, "Hello");

    INITCOMMONCONTROLSEX init{sizeof init, ICC_WIN95_CLASSES};
    // These sizes follow from 8-byte handles and pointers. Callers pass them in the records' size
    // fields, so a change in layout would make the control refuse valid records.
    EXPECT_EQ(sizeof init, 8u);
    EXPECT_EQ(sizeof(TOOLINFOA), 72u);
    EXPECT_EQ(sizeof(NMHDR), 24u);
    EXPECT_TRUE(InitCommonControlsEx(&init));
    // A size other than the 8 bytes of the structure is refused, just as a null pointer is.
    init.dwSize = 12;
    EXPECT_FALSE(InitCommonControlsEx(&init));
    EXPECT_FALSE(InitCommonControlsEx(nullptr));
    HMODULE library = LoadLibraryA("COMCTL32.DLL");
    ASSERT_NE(library, nullptr);
    // The export must be the very function this program links to. Both sides are cast to one plain
    // function type so that they can be compared.
    EXPECT_EQ(reinterpret_cast<void (*)()>(GetProcAddress(library, "InitCommonControls")),
              reinterpret_cast<void (*)()>(&InitCommonControls));
    EXPECT_NE(GetProcAddress(library, "InitCommonControlsEx"), nullptr);
    FreeLibrary(library);
    WNDCLASSA system{};
    EXPECT_TRUE(GetClassInfoA(nullptr, "TOOLTIPS_CLASS32", &system)) << "class names ignore case";
    EXPECT_FALSE(UnregisterClassA("Button", nullptr)) << "a system class stays";
}

} // namespace
