// The "Button" class: push buttons and automatic check boxes, clicked by BM_CLICK, the mouse or
// Space, painted over the parent's own background.
#include "ControlCommon.h"

#include "Platform/Desktop.h"
#include "Platform/Desktop/Controls.h"

namespace Platform::Internal {

namespace {

// Turns mouse, keyboard and button messages into clicks and paints the button from the resulting
// state. ButtonProcedure hands HandleButton and PaintButton to the shared control procedure, and
// both work on the window's CButtonState. Handlers change that state and ask for a repaint;
// completed clicks go through Clicked, which notifies the parent. A mouse press runs until its
// release under capture, a Space press until key up; losing the capture cancels the first and
// losing the focus the second, without a click.
struct CButtonState : CControlState {
    bool checked = false;
    bool pressed = false;   // shown pressed
    bool tracking = false;  // a press inside holds the capture
    bool spaceDown = false; // Space went down while focused
};

// The type is a number in the masked bits, not a set of flags, so it is compared whole. Types
// other than these two are handled as push buttons.
bool IsCheckBox(DWORD style) {
    const DWORD type = style & BS_TYPEMASK;
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX;
}

void SetPressed(HWND window, CButtonState& state, bool pressed) {
    // Mouse moves call this again and again while tracking; without the test each would repaint.
    if (state.pressed == pressed)
        return;
    state.pressed = pressed;
    RepaintControl(window);
}

// A completed click: an automatic check box flips first, so that the parent reads the new check.
void Clicked(HWND window, CButtonState& state) {
    if ((WindowStyle(window) & BS_TYPEMASK) == BS_AUTOCHECKBOX) {
        state.checked = !state.checked;
        RepaintControl(window);
    }
    // Also the last step in the callers: capture, pressed and checked are settled before the
    // parent's handler runs.
    SendCommand(window, BN_CLICKED);
}

// With the capture held the pointer may be left of or above the window, so the coordinates are
// read as signed. PtInRect leaves out the right and bottom edges: in a client 80 wide, x 79 is
// inside and 80 is not.
bool InsideClient(HWND window, LPARAM lParam) {
    RECT client;
    GetClientRect(window, &client);
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    return PtInRect(&client, point) != FALSE;
}

LRESULT DialogCode(DWORD style) {
    if (IsCheckBox(style))
        return DLGC_BUTTON;
    return (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON ? DLGC_BUTTON | DLGC_DEFPUSHBUTTON
                                                     : DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
}

std::optional<LRESULT> HandleButton(HWND window, CButtonState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DialogCode(WindowStyle(window));
    case BM_GETCHECK:
        return state.checked ? BST_CHECKED : BST_UNCHECKED;
    case BM_SETCHECK:
        // Sends no notification, and values other than BST_CHECKED clear the check.
        if (IsCheckBox(WindowStyle(window)) && state.checked != (wParam == BST_CHECKED)) {
            state.checked = wParam == BST_CHECKED;
            RepaintControl(window);
        }
        return 0;
    case BM_GETSTATE:
        return (state.checked ? BST_CHECKED : BST_UNCHECKED) | (state.pressed ? BST_PUSHED : 0) |
               (GetFocus() == window ? BST_FOCUS : 0);
    case BM_CLICK:
        if (IsWindowEnabled(window))
            Clicked(window, state);
        return 0;
    // This message replaces the second button-down, so without the fall-through the second of two
    // fast clicks would be lost.
    case WM_LBUTTONDBLCLK:
        if ((WindowStyle(window) & BS_NOTIFY) != 0)
            SendCommand(window, BN_DOUBLECLICKED);
        [[fallthrough]]; // otherwise a second press
    case WM_LBUTTONDOWN:
        SetFocus(window);
        SetCapture(window);
        state.tracking = true;
        SetPressed(window, state, true);
        return 0;
    case WM_MOUSEMOVE:
        if (state.tracking)
            SetPressed(window, state, InsideClient(window, lParam));
        return 0;
    case WM_LBUTTONUP:
        if (state.tracking) {
            // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to this window; that
            // case then finds no press to cancel.
            state.tracking = false;
            SetPressed(window, state, false);
            ReleaseCapture();
            if (InsideClient(window, lParam))
                Clicked(window, state);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so the release may not arrive here and the press is
        // given up.
        if (state.tracking && reinterpret_cast<HWND>(lParam) != window) {
            state.tracking = false;
            SetPressed(window, state, false);
        }
        return 0;
    case WM_KEYDOWN:
        // Space is ignored during a mouse press, so the two cannot both end in a click. Key repeat
        // changes nothing further.
        if (wParam == VK_SPACE && !state.tracking) {
            state.spaceDown = true;
            SetPressed(window, state, true);
        }
        return 0;
    case WM_KEYUP:
        // A key up whose key down went to another window must not click.
        if (wParam == VK_SPACE && state.spaceDown) {
            state.spaceDown = false;
            SetPressed(window, state, false);
            Clicked(window, state);
        }
        return 0;
    case WM_KILLFOCUS:
        state.spaceDown = false;
        // A mouse press outlives the loss of focus, since it depends on the capture.
        if (!state.tracking)
            SetPressed(window, state, false);
        RepaintControl(window);
        return 0;
    case WM_SETFOCUS:
    case WM_ENABLE:
    case WM_STYLECHANGED:
        RepaintControl(window);
        return 0;
    case WM_SETTEXT: {
        // PaintButton reads the caption from the window, so the repaint is asked for after the
        // default procedure has handled the new text.
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        RepaintControl(window);
        return result;
    }
    default:
        return std::nullopt;
    }
}

// The side of a check box's box and the gap to its caption.
constexpr int CheckBoxSide = 13;
constexpr int CheckBoxGap = 4;

void PaintFace(HDC dc, const RECT& client, bool pressed, bool isDefault) {
    FillBox(dc, client, GetSysColor(pressed ? COLOR_BTNSHADOW : COLOR_BTNFACE));
    FrameBox(dc, client, GetSysColor(isDefault ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW));
    // A second frame one pixel further in makes the default button's border two pixels thick.
    if (isDefault) {
        RECT inner = client;
        InflateRect(&inner, -1, -1);
        FrameBox(dc, inner, GetSysColor(COLOR_WINDOWFRAME));
    }
}

void PaintCheckMark(HDC dc, const RECT& box, COLORREF colour) {
    HPEN pen = CreatePen(PS_SOLID, 2, colour);
    HGDIOBJ previous = SelectObject(dc, pen);
    MoveToEx(dc, box.left + 3, box.top + 6, nullptr);
    LineTo(dc, box.left + 5, box.top + 9);
    LineTo(dc, box.left + 10, box.top + 3);
    // A pen must not be deleted while it is selected, so the previous one goes back first.
    SelectObject(dc, previous);
    DeleteObject(pen);
}

void PaintButton(HWND window, CButtonState& state, HDC dc, const RECT& client) {
    const DWORD style = WindowStyle(window);
    const bool enabled = IsWindowEnabled(window) != FALSE;
    const COLORREF textColour = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const std::string caption = WindowText(window);
    // Needed before the rest because a check box covers no more than its box and caption.
    PaintParentBackground(window, dc);
    if (!IsCheckBox(style) || (style & BS_PUSHLIKE) != 0) {
        const bool pressed = state.pressed || (IsCheckBox(style) && state.checked);
        PaintFace(dc, client, pressed, (style & BS_TYPEMASK) == BS_DEFPUSHBUTTON);
        RECT text = client;
        if (pressed)
            OffsetRect(&text, 1, 1);
        DrawControlText(dc, state, caption, text, DT_CENTER | DT_VCENTER | DT_SINGLELINE, textColour);
        return;
    }
    // A client 25 high gives (25 - 13) / 2 = 6, so the box spans 6 to 19.
    const int top = (client.bottom - client.top - CheckBoxSide) / 2;
    const RECT box{client.left, top, client.left + CheckBoxSide, top + CheckBoxSide};
    FillBox(dc, box, GetSysColor(state.pressed || !enabled ? COLOR_BTNFACE : COLOR_WINDOW));
    FrameBox(dc, box, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    if (state.checked)
        PaintCheckMark(dc, box, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
    RECT text = client;
    text.left += CheckBoxSide + CheckBoxGap;
    DrawControlText(dc, state, caption, text, DT_LEFT | DT_VCENTER | DT_SINGLELINE, textColour);
}

} // namespace

LRESULT ButtonProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<CButtonState>(window, message, wParam, lParam, HandleButton, PaintButton);
}

} // namespace Platform::Internal

namespace Platform::Desktop {

std::optional<SButtonState> DescribeButton(HWND button) {
    // A window without button state yields nullopt; otherwise the caller gets a copy that later
    // clicks do not change.
    auto state = Internal::FindControl<Internal::CButtonState>(button);
    if (state == nullptr)
        return std::nullopt;
    return SButtonState{state->checked, state->pressed};
}

} // namespace Platform::Desktop
