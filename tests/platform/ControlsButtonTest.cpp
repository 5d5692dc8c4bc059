// Tests of the "Button" control: what each user action sends to the parent, the check box's flip
// before its notification, dialog codes read from the live style, and the parent's background
// painted under a check box.
#include "ControlTestSupport.h"

using namespace PlatformTest;
namespace Desktop = Platform::Desktop;

namespace {

// Works "Button" controls inside the parent window with simulated input and direct messages. It
// then compares the WM_COMMAND codes the parent received, the state the control reports and the
// pixels it draws. A test clears the recorded messages, acts, and pumps the queue before it reads
// the outcome. The hook lets a test look at or answer a message while it is being delivered, which
// is how the order of flip and notification is seen.
class ControlsButton : public CControlTest {
protected:
    // The rectangle gives edges, not a size: the button is 100 wide and 24 high. The pixel tests
    // below rely on these numbers.
    HWND Button(DWORD style, const char* text = "Go") { return Control(WC_BUTTONA, text, style, {20, 20, 120, 44}); }
};

TEST_F(ControlsButton, EachUserActionSendsItsClicks) {
    struct SCase {
        const char* what;
        DWORD style;
        bool disabled;
        std::function<void(HWND)> act;
        // The number of BN_CLICKED codes expected at the parent; any other code from the button
        // also fails the comparison.
        int clicks;
        bool checkedAfter;
    };
    const auto clickInside = [](HWND button) { Desktop::Click(button); };
    const SCase cases[] = {
        {"BM_CLICK on a push button", BS_PUSHBUTTON, false, [](HWND b) { SendMessageA(b, BM_CLICK, 0, 0); }, 1, false},
        {"BM_CLICK on a check box", BS_AUTOCHECKBOX, false, [](HWND b) { SendMessageA(b, BM_CLICK, 0, 0); }, 1, true},
        {"a click inside", BS_PUSHBUTTON, false, clickInside, 1, false},
        {"a click inside a check box", BS_AUTOCHECKBOX, false, clickInside, 1, true},
        {"a press released outside", BS_AUTOCHECKBOX, false,
         [](HWND b) {
             Desktop::PressButton(Desktop::EButton::Left, ScreenPoint(b, {5, 5}));
             // The press has to be handled before the release arrives. The release point lies
             // outside the 100 by 24 button, so the press is dropped without a click and the check
             // stays off.
             Pump();
             Desktop::ReleaseButton(Desktop::EButton::Left, ScreenPoint(b, {300, 200}));
         },
         0, false},
        {"a double click", BS_PUSHBUTTON, false,
         [&](HWND b) {
             clickInside(b);
             // Pumping between the clicks lets the button finish the first one. Both must count,
             // even though the second follows at once.
             Pump();
             clickInside(b);
         },
         2, false},
        {"Space", BS_AUTOCHECKBOX, false,
         [](HWND b) {
             // Key messages go to the window with the focus, so it is set before the key is
             // pressed.
             SetFocus(b);
             Desktop::PressKey(VK_SPACE);
         },
         1, true},
        {"Return does nothing in the control", BS_DEFPUSHBUTTON, false,
         [](HWND b) {
             SetFocus(b);
             // Turning Return into a click on the default button is the work of a dialog's message
             // loop. Pump only translates and dispatches, so the control sees the plain key and
             // must ignore it.
             Desktop::PressKey(VK_RETURN);
         },
         0, false},
        {"BM_CLICK on a disabled button", BS_AUTOCHECKBOX, true, [](HWND b) { SendMessageA(b, BM_CLICK, 0, 0); }, 0,
         false},
        {"a click on a disabled button", BS_PUSHBUTTON, true, clickInside, 0, false},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        Desktop::ResetInput();
        HWND button = Button(c.style);
        ASSERT_NE(button, nullptr);
        if (c.disabled)
            EnableWindow(button, FALSE);
        std::vector<LRESULT> checksSeen;
        // Reads the check while the parent is still receiving WM_COMMAND. A control that flipped
        // only after notifying would give the old value here, though its final state would look
        // right.
        hook = [&](HWND, UINT message, WPARAM, LPARAM lParam) -> std::optional<LRESULT> {
            if (message == WM_COMMAND && reinterpret_cast<HWND>(lParam) == button)
                checksSeen.push_back(SendMessageA(button, BM_GETCHECK, 0, 0));
            return std::nullopt;
        };
        // Cleared after the button is made and disabled, so that only messages caused by the
        // action are counted.
        Received().clear();
        c.act(button);
        Pump();
        // Builds a list of that many equal codes: two clicks give two BN_CLICKED entries, and no
        // clicks give an empty list.
        EXPECT_EQ(Commands(button), std::vector<WORD>(static_cast<std::size_t>(c.clicks), BN_CLICKED));
        for (LRESULT seen : checksSeen)
            EXPECT_EQ(seen, c.checkedAfter ? BST_CHECKED : BST_UNCHECKED) << "the parent sees the new check";
        EXPECT_EQ(Desktop::DescribeButton(button)->checked, c.checkedAfter);
        EXPECT_FALSE(Desktop::DescribeButton(button)->pressed);
        // The mouse capture must be given up however the action ended, including a release outside
        // the button; otherwise later mouse input would still go to this window.
        EXPECT_EQ(GetCapture(), nullptr);
        // The hook refers to this round's local variables, so it is removed before they go out of
        // scope and before the button is destroyed.
        hook = nullptr;
        DestroyWindow(button);
    }
}

TEST_F(ControlsButton, SetCheckRepaintsAndSendsNothing) {
    HWND box = Button(BS_AUTOCHECKBOX);
    Received().clear();
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    Pump();
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    // Setting the check from code must stay silent, or a parent that fills in its controls would
    // take it for a user's click.
    EXPECT_TRUE(Commands(box).empty());
    SendMessageA(box, BM_SETCHECK, BST_UNCHECKED, 0);
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

TEST_F(ControlsButton, DialogCodesFollowTheLiveStyle) {
    HWND button = Button(BS_PUSHBUTTON);
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    // BS_PUSHBUTTON is zero, so adding the default bit is enough to change the type. The control
    // must read the style on each query; a type remembered from creation would give the old
    // answer.
    SetWindowLongA(button, GWL_STYLE, GetWindowLongA(button, GWL_STYLE) | static_cast<LONG>(BS_DEFPUSHBUTTON));
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    // Clearing all the type bits brings back the plain push button, whose value is zero.
    SetWindowLongA(button, GWL_STYLE, GetWindowLongA(button, GWL_STYLE) & ~static_cast<LONG>(BS_TYPEMASK));
    EXPECT_EQ(SendMessageA(button, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
    // A check box can't be a dialog's default button, so it reports neither of the two push-button
    // codes.
    EXPECT_EQ(SendMessageA(Button(BS_AUTOCHECKBOX), WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
    EXPECT_EQ(SendMessageA(button, WM_GETFONT, 0, 0), 0) << "no font before WM_SETFONT";
    HGDIOBJ font = GetStockObject(DEFAULT_GUI_FONT);
    SendMessageA(button, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
    EXPECT_EQ(SendMessageA(button, WM_GETFONT, 0, 0), reinterpret_cast<LRESULT>(font));
}

TEST_F(ControlsButton, TheParentsPrintedBackgroundShowsAroundACheckBox) {
    const COLORREF backdrop = RGB(10, 200, 30);
    std::vector<POINT> origins; // the parent's client origin as the printing DC sees it
    // Answers only the parent's own WM_PRINTCLIENT and lets other messages go on as usual. The
    // fill is larger than the area under the check box, so the colour reaches every part of it.
    hook = [&](HWND window, UINT message, WPARAM wParam, LPARAM) -> std::optional<LRESULT> {
        if (window != parent || message != WM_PRINTCLIENT)
            return std::nullopt;
        const auto dc = reinterpret_cast<HDC>(wParam);
        POINT origin{};
        GetViewportOrgEx(dc, &origin);
        origins.push_back(origin);
        HBRUSH brush = CreateSolidBrush(backdrop);
        const RECT all{0, 0, 400, 300};
        FillRect(dc, &all, brush);
        DeleteObject(brush);
        return 0;
    };
    // With no label, the point sampled beside the box shows pure background.
    HWND box = Button(BS_AUTOCHECKBOX, "");
    SendMessageA(box, BM_SETCHECK, BST_CHECKED, 0);
    Pump();
    const std::optional<Desktop::SImage> image = Desktop::CaptureWindow(box);
    ASSERT_TRUE(image.has_value());
    // An entry here proves that the control asked its parent to print, rather than filling the
    // background by itself.
    ASSERT_FALSE(origins.empty());
    EXPECT_EQ(image->At(60, 2), backdrop) << "beside the box: the parent's colour";
    EXPECT_EQ(image->At(6, 1), backdrop) << "above the box";
    // Points are in the button's own coordinates: (0, 12) is halfway down the left edge of a
    // control 24 high. Changing the button's size or the place of the box means choosing these
    // points again.
    EXPECT_EQ(image->At(0, 12), GetSysColor(COLOR_WINDOWTEXT)) << "the box's frame";
    EXPECT_EQ(image->At(1, 6), GetSysColor(COLOR_WINDOW)) << "inside the box";
    EXPECT_EQ(image->At(6, 13), GetSysColor(COLOR_WINDOWTEXT)) << "the tick";
    // Printed only over the check box: the parent's own client area stays as its class paints it.
    const std::optional<Desktop::SImage> whole = Desktop::CaptureWindow(parent);
    ASSERT_TRUE(whole.has_value());
    EXPECT_NE(whole->At(5, 5), backdrop);
}

} // namespace

namespace {

// Prints the window's client area into a fresh 32-bit memory DC; the pixels read back.
std::vector<COLORREF> PrintedClient(HWND window, int width, int height) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // The bitmap is made to match the screen DC, since a new memory DC starts with a monochrome
    // bitmap and one made to match it would lose the colours.
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    SendMessageA(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(memory), PRF_CLIENT);
    std::vector<COLORREF> pixels;
    // Pixels are stored row by row, so the one at (x, y) has the index y * width + x.
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            pixels.push_back(GetPixel(memory, x, y));
    }
    // The old bitmap goes back first, because a bitmap still selected into a DC can't be deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return pixels;
}

TEST_F(ControlsButton, PrintClientDrawsTheSameLookAsPainting) {
    // A push-like check box stays down while checked, so one click gives a lasting pressed look to
    // compare. The empty label keeps text away from the centre pixel.
    HWND button = Button(BS_AUTOCHECKBOX | BS_PUSHLIKE, "");
    Pump();
    // Taken before the click, so the two prints show the released and the pressed look.
    const std::vector<COLORREF> released = PrintedClient(button, 100, 24);
    SendMessageA(button, BM_CLICK, 0, 0);
    Pump();
    const std::vector<COLORREF> printed = PrintedClient(button, 100, 24);
    const std::optional<Desktop::SImage> image = Desktop::CaptureWindow(button);
    ASSERT_TRUE(image.has_value());
    for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 100; ++x)
            ASSERT_EQ(printed[static_cast<std::size_t>(y * 100 + x)], image->At(x, y)) << x << ", " << y;
    }
    // Row 12, column 50 is the centre of the button, index 1250, well away from the edges. The
    // different colours there prove that the print follows the state and is not one fixed picture.
    EXPECT_EQ(released[12 * 100 + 50], GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(printed[12 * 100 + 50], GetSysColor(COLOR_BTNSHADOW)) << "a push-like check box looks pressed";
}

} // namespace
