// The "ComboBox" class as a drop-down list (CBS_DROPDOWNLIST): a list of texts with one selected,
// opened by a press and closed by a pick (CBN_SELENDOK, then CBN_SELCHANGE) or a cancel
// (CBN_SELENDCANCEL); Up and Down on the closed control step the selection. The open list asks for
// Escape and Return in its dialog code.
#include "ControlCommon.h"

#include "Platform/Desktop/Controls.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace Platform::Internal {

namespace {

// A drop-down list kept as plain state: the texts, the selected index, and an open flag with its
// highlight. Messages reach HandleComboBox through ControlProcedure, and the Desktop functions at
// the end drive the same Open, Pick and Cancel helpers without mouse or keys. An open list holds
// the focus and the capture, and losing either cancels it. A selection or highlight of -1 means
// none, so indexes are tested with InRange before an item is read. State is settled before the
// parent is notified, because the parent's handler runs inside the call and may query the control.
struct CComboBoxState : CControlState {
    std::vector<std::string> items;
    int selection = -1;
    bool open = false;
    int highlighted = -1;
};

// What CB_INITSTORAGE reserves at most at once, whatever it is asked.
constexpr std::size_t MaximumReservedItems = 4096;

// Takes long long so that an int index, negative ones included, compares with the size without a
// sign conversion; -1 is out of range even for an empty list.
bool InRange(const CComboBoxState& state, long long index) {
    return index >= 0 && index < static_cast<long long>(state.items.size());
}

void Open(HWND window, CComboBoxState& state) {
    if (state.open)
        return;
    // The focus moves while `open` is still false, so a WM_KILLFOCUS arriving during this call
    // only repaints and sends no CBN_SELENDCANCEL.
    SetFocus(window);
    state.open = true;
    state.highlighted = state.selection;
    // With the capture held, a press outside the control also arrives here as WM_LBUTTONDOWN and
    // closes the list.
    SetCapture(window);
    RepaintControl(window);
}

void Close(HWND window, CComboBoxState& state) {
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED to this window: with `open`
    // still set, that handler would cancel, and a pick would report CBN_SELENDCANCEL as well.
    state.open = false;
    state.highlighted = -1;
    if (GetCapture() == window)
        ReleaseCapture();
    RepaintControl(window);
}

// A pick on the open list: both notifications, even for the item already selected.
void Pick(HWND window, CComboBoxState& state, int index) {
    // Close resets `highlighted` to -1, which is why `index` comes by value: OnKey passes
    // `highlighted` itself.
    Close(window, state);
    // Stored before the notifications, so a parent that asks CB_GETCURSEL in its handler reads the
    // new index.
    state.selection = index;
    SendCommand(window, CBN_SELENDOK);
    SendCommand(window, CBN_SELCHANGE);
}

void Cancel(HWND window, CComboBoxState& state) {
    Close(window, state);
    SendCommand(window, CBN_SELENDCANCEL);
}

void OnKey(HWND window, CComboBoxState& state, WPARAM key) {
    // -1 for an empty list; both branches test it before std::clamp, whose upper bound must not
    // lie below its lower one.
    const int last = static_cast<int>(state.items.size()) - 1;
    if (state.open) {
        if (key == VK_ESCAPE)
            Cancel(window, state);
        else if (key == VK_RETURN)
            InRange(state, state.highlighted) ? Pick(window, state, state.highlighted) : Cancel(window, state);
        else if ((key == VK_UP || key == VK_DOWN) && last >= 0) {
            // Moves the highlight only; the selection waits for Return. There is no wrapping: with
            // three items, Down on 2 gives 3, clamped to 2, and from -1 either key lands on 0.
            state.highlighted = std::clamp(state.highlighted + (key == VK_UP ? -1 : 1), 0, last);
            RepaintControl(window);
        }
        return;
    }
    if ((key != VK_UP && key != VK_DOWN) || last < 0)
        return;
    // With nothing selected, Up and Down both choose item 0. At either end `next` equals the
    // selection and the parent hears nothing.
    const int next = state.selection < 0 ? 0 : std::clamp(state.selection + (key == VK_UP ? -1 : 1), 0, last);
    if (next == state.selection)
        return;
    state.selection = next;
    RepaintControl(window);
    // Stepping the closed control sends CBN_SELCHANGE alone, since no list was open to end.
    SendCommand(window, CBN_SELCHANGE);
}

std::optional<LRESULT> HandleComboBox(HWND window, CComboBoxState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        // The open list takes Escape and Return itself, before a dialog could cancel or confirm.
        if (state.open && (wParam == VK_ESCAPE || wParam == VK_RETURN))
            return DLGC_WANTARROWS | DLGC_WANTCHARS | DLGC_WANTMESSAGE;
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case CB_ADDSTRING: {
        const auto* text = reinterpret_cast<const char*>(lParam);
        // Indexes are kept and returned as int, so the count stops at INT_MAX.
        if (state.items.size() >= static_cast<std::size_t>(INT_MAX))
            return CB_ERRSPACE;
        state.items.emplace_back(text == nullptr ? "" : text);
        return static_cast<LRESULT>(state.items.size() - 1);
    }
    case CB_GETCOUNT:
        return static_cast<LRESULT>(state.items.size());
    case CB_GETCURSEL:
        return state.selection;
    case CB_SETCURSEL: {
        // The cast to int turns a -1 passed as 0xFFFFFFFF back into -1, which clears the
        // selection. The parent is not notified of a selection set by message.
        const auto index = static_cast<long long>(static_cast<int>(wParam));
        state.selection = InRange(state, index) ? static_cast<int>(index) : -1;
        RepaintControl(window);
        return state.selection < 0 ? CB_ERR : state.selection;
    }
    case CB_INITSTORAGE:
        // Reserves memory without adding items: with 5 items and a request for 10000, room for
        // 4101 is reserved and 10000 is answered. Later additions can still grow past it.
        state.items.reserve(state.items.size() + std::min<std::size_t>(wParam, MaximumReservedItems));
        return static_cast<LRESULT>(std::min<WPARAM>(wParam, INT_MAX));
    case CB_GETLBTEXTLEN:
        return InRange(state, static_cast<int>(wParam))
                   ? static_cast<LRESULT>(state.items[static_cast<std::size_t>(wParam)].size())
                   : CB_ERR;
    case CB_GETLBTEXT: {
        auto* buffer = reinterpret_cast<char*>(lParam);
        if (!InRange(state, static_cast<int>(wParam)) || buffer == nullptr)
            return CB_ERR;
        const std::string& item = state.items[static_cast<std::size_t>(wParam)];
        // Copies the terminator too, so the caller's buffer needs one byte more than
        // CB_GETLBTEXTLEN answers; the returned length leaves it out.
        std::memcpy(buffer, item.c_str(), item.size() + 1);
        return static_cast<LRESULT>(item.size());
    }
    case CB_RESETCONTENT:
        state.items.clear();
        state.selection = -1;
        // Close rather than Cancel: emptying the list shuts it without CBN_SELENDCANCEL.
        if (state.open)
            Close(window, state);
        RepaintControl(window);
        return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so the second of two quick presses comes as a double click and
    // must toggle the list like the first.
    case WM_LBUTTONDBLCLK:
        if (state.open)
            Cancel(window, state); // a press on the face or outside closes the list
        else
            Open(window, state);
        return 0;
    case WM_KEYDOWN:
        OnKey(window, state, wParam);
        return 0;
    case WM_KILLFOCUS:
    case WM_CAPTURECHANGED:
        // For WM_CAPTURECHANGED, lParam is the window gaining the capture; only another one
        // cancels. After a lost focus, Cancel releases the capture and that message comes back
        // here with `open` false, so the parent gets one cancel.
        if (state.open && (message == WM_KILLFOCUS || reinterpret_cast<HWND>(lParam) != window))
            Cancel(window, state);
        else
            RepaintControl(window);
        return 0;
    case WM_SETFOCUS:
    case WM_ENABLE:
        RepaintControl(window);
        return 0;
    default:
        return std::nullopt;
    }
}

// The width of the drop arrow's button at the right.
constexpr int ArrowWidth = 16;

// Draws the face only, the same whether the list is open or not.
void PaintComboBox(HWND window, CComboBoxState& state, HDC dc, const RECT& client) {
    const bool enabled = IsWindowEnabled(window) != FALSE;
    FillBox(dc, client, GetSysColor(COLOR_BTNFACE));
    FrameBox(dc, client, GetSysColor(COLOR_BTNSHADOW));
    // In a control narrower than the button, the button starts at the left edge instead of outside
    // it.
    const RECT arrowBox{std::max(client.left, client.right - ArrowWidth), client.top, client.right, client.bottom};
    FrameBox(dc, arrowBox, GetSysColor(COLOR_BTNSHADOW));
    const COLORREF ink = GetSysColor(enabled ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    const int middleX = (arrowBox.left + arrowBox.right) / 2;
    const int top = (client.top + client.bottom) / 2 - 2;
    // Rows of 7, 5, 3 and 1 pixels form the arrow. For a client of 100 by 20, middleX is 92 and
    // top is 8: the first row spans 89 to 96, the last 92 to 93.
    for (int row = 0; row < 4; ++row)
        FillBox(dc, RECT{middleX - 3 + row, top + row, middleX + 4 - row, top + row + 1}, ink);
    if (!InRange(state, state.selection))
        return;
    RECT text{client.left + 3, client.top, arrowBox.left - 2, client.bottom};
    DrawControlText(dc, state, state.items[static_cast<std::size_t>(state.selection)], text,
                    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX, ink);
}

} // namespace

LRESULT ComboBoxProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<CComboBoxState>(window, message, wParam, lParam, HandleComboBox, PaintComboBox);
}

} // namespace Platform::Internal

namespace Platform::Desktop {

using Internal::CComboBoxState;
using Internal::FindControl;

// A copy taken at the time of the call; nullopt when the window has no state or is another kind of
// control.
std::optional<SComboBoxState> DescribeComboBox(HWND comboBox) {
    auto state = FindControl<CComboBoxState>(comboBox);
    if (state == nullptr)
        return std::nullopt;
    return SComboBoxState{state->items, state->selection, state->open, state->highlighted};
}

// Also true when the list was already open, in which case Open changes nothing.
bool OpenComboBoxList(HWND comboBox) {
    auto state = FindControl<CComboBoxState>(comboBox);
    if (state == nullptr || !IsWindowEnabled(comboBox))
        return false;
    Internal::Open(comboBox, *state);
    return true;
}

bool PickComboBoxItem(HWND comboBox, int index) {
    auto state = FindControl<CComboBoxState>(comboBox);
    if (state == nullptr || !IsWindowEnabled(comboBox) || !Internal::InRange(*state, index))
        return false;
    // Opened first so that the pick runs as a user's would, taking the focus and closing again.
    // The range was tested above, so a refused index leaves the list as it was.
    Internal::Open(comboBox, *state);
    Internal::Pick(comboBox, *state, index);
    return true;
}

bool CancelComboBoxList(HWND comboBox) {
    auto state = FindControl<CComboBoxState>(comboBox);
    if (state == nullptr || !state->open)
        return false;
    Internal::Cancel(comboBox, *state);
    return true;
}

} // namespace Platform::Desktop
