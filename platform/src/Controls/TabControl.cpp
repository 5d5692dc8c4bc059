// The "SysTabControl32" class: a strip of tabs sized by their texts over a page frame (the pages are
// the owner's child windows), a click or Left/Right asking the parent with TCN_SELCHANGING before
// the selection changes and TCN_SELCHANGE after.
#include "ControlCommon.h"

#include "Platform/Desktop.h"
#include "Platform/Desktop/Controls.h"

#include <algorithm>
#include <cstring>

namespace Platform::Internal {

namespace {

// The defaults stand for whatever an insert leaves out of its mask. The image index is kept and
// handed back, but painting does not use it.
struct STab {
    std::string text;
    int image = -1;
    LPARAM param = 0;
};

// The selection is -1 exactly while there are no tabs and a valid index otherwise. Every handler
// that changes the tabs or the selection has to keep it so, since the painting and the arrow keys
// rely on it.
struct CTabControlState : CControlState {
    std::vector<STab> tabs;
    int selection = -1;
};

// The room around a tab's text and the first tab's distance from the left.
constexpr int TabPaddingX = 6;
constexpr int TabPaddingY = 3;
constexpr int StripIndent = 2;
// How far the other tabs sit below the selected one.
constexpr int TabRaise = 2;

// Takes a signed index so that -1, as Left on the first tab produces, fails the test instead of
// wrapping to a huge unsigned value.
bool InRange(const CTabControlState& state, long long index) {
    return index >= 0 && index < static_cast<long long>(state.tabs.size());
}

// The strip's height and each tab's rectangle (the selected one raised), in client coordinates.
int StripHeight(HWND window, const CTabControlState& state) {
    // Measured without any tab's text, so all tabs share one height: a text height of 13 gives 13
    // + 2 * 3 + 2 = 21.
    return MeasureControlText(window, state, "").cy + 2 * TabPaddingY + TabRaise;
}

// Worked out afresh from the texts on each call and in the order of the tabs. Hit testing,
// painting and DescribeTabControl all use it, so what is clicked matches what is drawn.
std::vector<RECT> TabRects(HWND window, const CTabControlState& state) {
    std::vector<RECT> rects;
    const int height = StripHeight(window, state);
    int x = StripIndent;
    for (std::size_t index = 0; index < state.tabs.size(); ++index) {
        // Texts 30 and 40 wide give tabs from 2 to 44 and from 44 to 96: each starts where the
        // last one ended.
        const int width = MeasureControlText(window, state, state.tabs[index].text).cx + 2 * TabPaddingX;
        const int top = static_cast<int>(index) == state.selection ? 0 : TabRaise;
        rects.push_back(RECT{x, top, x + width, height});
        x += width;
    }
    return rects;
}

// The parent may refuse the change by answering TCN_SELCHANGING with nonzero.
void TrySelect(HWND window, CTabControlState& state, int index) {
    // This also ends the arrow keys at the first and last tab, and choosing the selected tab again
    // notifies nobody.
    if (!InRange(state, index) || index == state.selection)
        return;
    if (SendNotify(window, TCN_SELCHANGING) != 0)
        return;
    // After the notification only the state looked up here may be used, not the parameter. The
    // index is tested again because the parent may have deleted the tabs meanwhile.
    auto current = FindControl<CTabControlState>(window); // the parent may have destroyed the control
    if (current == nullptr || !InRange(*current, index))
        return;
    // Stored between the two notifications: a parent sending TCM_GETCURSEL gets the old tab during
    // TCN_SELCHANGING and the new one during TCN_SELCHANGE.
    current->selection = index;
    RepaintControl(window);
    SendNotify(window, TCN_SELCHANGE);
}

void CopyText(const std::string& text, char* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0)
        return;
    // One byte of the capacity is kept for the terminator.
    std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(capacity) - 1);
    // Looks at the first byte left out: if it continues a UTF-8 sequence, the cut moves back to
    // the start of that character. For the bytes 61 C3 A9 and a capacity of 3, the length goes
    // from 2 to 1 and only "a" is copied.
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length; // never half a character
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

std::optional<LRESULT> HandleTabControl(HWND window, CTabControlState& state, UINT message, WPARAM wParam,
                                        LPARAM lParam) {
    switch (message) {
    // Without this a dialog would take the arrow keys to move the focus between its controls, and
    // WM_KEYDOWN below would not see them.
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case TCM_INSERTITEMA: {
        const auto* item = reinterpret_cast<const TCITEMA*>(lParam);
        if (item == nullptr)
            return -1;
        STab tab;
        // Only fields named in the mask are read, as the caller may leave the others unset. The
        // text is copied, so the caller's buffer need not outlive the call.
        if ((item->mask & TCIF_TEXT) != 0 && item->pszText != nullptr)
            tab.text = item->pszText;
        if ((item->mask & TCIF_IMAGE) != 0)
            tab.image = item->iImage;
        if ((item->mask & TCIF_PARAM) != 0)
            tab.param = item->lParam;
        // An index out of range is moved to the nearest end: with three tabs, 10 appends at 3 and
        // -1 inserts at 0.
        const int index = static_cast<int>(
            std::clamp<long long>(static_cast<int>(wParam), 0, static_cast<long long>(state.tabs.size())));
        state.tabs.insert(state.tabs.begin() + index, std::move(tab));
        // A tab inserted at or before the selected one pushes it along, so the same tab stays
        // selected: with selection 1, an insert at 0 makes it 2. No notification is sent.
        if (state.selection < 0)
            state.selection = 0; // the first tab of an empty control is selected
        else if (index <= state.selection)
            ++state.selection;
        RepaintControl(window);
        return index;
    }
    case TCM_GETITEMCOUNT:
        return static_cast<LRESULT>(state.tabs.size());
    case TCM_GETITEMA: {
        auto* item = reinterpret_cast<TCITEMA*>(lParam);
        if (item == nullptr || !InRange(state, static_cast<int>(wParam)))
            return FALSE;
        const STab& tab = state.tabs[static_cast<std::size_t>(wParam)];
        if ((item->mask & TCIF_TEXT) != 0)
            CopyText(tab.text, item->pszText, item->cchTextMax);
        if ((item->mask & TCIF_IMAGE) != 0)
            item->iImage = tab.image;
        if ((item->mask & TCIF_PARAM) != 0)
            item->lParam = tab.param;
        return TRUE;
    }
    case TCM_GETCURSEL:
        return state.selection;
    // Unlike TrySelect, this neither asks nor tells the parent. An index out of range leaves the
    // selection alone.
    case TCM_SETCURSEL: {
        if (!InRange(state, static_cast<int>(wParam)))
            return -1;
        const int previous = state.selection;
        state.selection = static_cast<int>(wParam);
        RepaintControl(window);
        return previous;
    }
    case TCM_DELETEALLITEMS:
        state.tabs.clear();
        state.selection = -1;
        RepaintControl(window);
        return TRUE;
    // The second press of a double-click arrives as WM_LBUTTONDBLCLK, so both are handled alike to
    // let quick clicks count.
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        SetFocus(window);
        const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        const std::vector<RECT> rects = TabRects(window, state);
        for (std::size_t index = 0; index < rects.size(); ++index) {
            // PtInRect leaves out the right and bottom edges, so a point on the border shared by
            // two tabs hits only the right-hand one.
            if (PtInRect(&rects[index], point)) {
                TrySelect(window, state, static_cast<int>(index));
                break;
            }
        }
        return 0;
    }
    case WM_KEYDOWN:
        if ((wParam == VK_LEFT || wParam == VK_RIGHT) && state.selection >= 0)
            TrySelect(window, state, state.selection + (wParam == VK_LEFT ? -1 : 1));
        return 0;
    // WM_ENABLE changes the text colour and WM_SIZE the extent of the page frame.
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SIZE:
        RepaintControl(window);
        return 0;
    default:
        // No value marks the message as not handled here, as distinct from one handled with the
        // answer 0.
        return std::nullopt;
    }
}

void PaintTabControl(HWND window, CTabControlState& state, HDC dc, const RECT& client) {
    const COLORREF face = GetSysColor(COLOR_BTNFACE);
    const COLORREF edge = GetSysColor(COLOR_BTNSHADOW);
    const COLORREF ink = GetSysColor(IsWindowEnabled(window) ? COLOR_BTNTEXT : COLOR_GRAYTEXT);
    FillBox(dc, client, face);
    const int strip = StripHeight(window, state);
    // The page frame starts on the last row of the tabs, so their bottom edges and its top edge
    // are one line.
    FrameBox(dc, RECT{client.left, strip - 1, client.right, client.bottom}, edge);
    const std::vector<RECT> rects = TabRects(window, state);
    for (std::size_t index = 0; index < rects.size(); ++index) {
        const RECT& tab = rects[index];
        FrameBox(dc, tab, edge);
        // Has to come after both frames, as it paints over their shared line. A selected tab from
        // 2 to 44 clears 3 to 43 and keeps its side edges.
        if (static_cast<int>(index) == state.selection) // open into the page below
            FillBox(dc, RECT{tab.left + 1, tab.bottom - 1, tab.right - 1, tab.bottom}, face);
        DrawControlText(dc, state, state.tabs[index].text, tab, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                        ink);
    }
}

} // namespace

LRESULT TabControlProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<CTabControlState>(window, message, wParam, lParam, HandleTabControl, PaintTabControl);
}

} // namespace Platform::Internal

namespace Platform::Desktop {

// Returns a copy that later changes to the control do not touch.
std::optional<STabControlState> DescribeTabControl(HWND tabControl) {
    auto state = Internal::FindControl<Internal::CTabControlState>(tabControl);
    if (state == nullptr)
        return std::nullopt;
    STabControlState description;
    for (const Internal::STab& tab : state->tabs)
        description.tabs.push_back(tab.text);
    description.tabRects = Internal::TabRects(tabControl, *state);
    description.selection = state->selection;
    return description;
}

// Goes through Click at the middle of the tab rather than setting the selection, so the parent can
// still refuse. The result is that of Click, not whether the selection changed.
bool ClickTab(HWND tabControl, int index) {
    const std::optional<STabControlState> state = DescribeTabControl(tabControl);
    if (!state.has_value() || index < 0 || index >= static_cast<int>(state->tabRects.size()))
        return false;
    const RECT& rect = state->tabRects[static_cast<std::size_t>(index)];
    return Click(tabControl, POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
}

} // namespace Platform::Desktop
