// The "tooltips_class32" class: tools that cover windows, a tip that shows after the initial delay
// of a relayed mouse move over a tool and hides after the autopop time, on TTM_ACTIVATE(0), when the
// pointer leaves the tool or on a relayed button press. The control's own window is the tip: a
// top-most pop-up that lets clicks through and never takes the activation. Times follow the
// desktop clock.
#include "ControlCommon.h"

#include "Platform/Desktop.h"
#include "Platform/Desktop/Controls.h"

#include <algorithm>

namespace Platform::Internal {

namespace {

struct STool {
    UINT flags = 0;
    HWND window = nullptr;
    UINT_PTR id = 0;
    RECT rect{};
    std::string text;
};

// The defaults follow from a double-click time of 500 ms.
constexpr int DoubleClickTime = 500;
constexpr int DefaultInitialDelay = DoubleClickTime;
constexpr int DefaultReshowDelay = DoubleClickTime / 5;
constexpr int DefaultAutopopDelay = DoubleClickTime * 10;

struct CTooltipState : CControlState {
    std::vector<STool> tools;
    bool active = true;
    int initialDelay = DefaultInitialDelay;
    int reshowDelay = DefaultReshowDelay;
    int autopopDelay = DefaultAutopopDelay;
    COLORREF background = 0;
    COLORREF textColour = 0;
    int maxWidth = -1;
    int pending = -1; // the tool waiting for its delay
    int shown = -1;   // the tool whose tip shows
    int popped = -1;  // the tool whose tip timed out, not shown again until the pointer leaves it
    std::vector<Desktop::STooltipMessage> log;
    CTooltipState() {
        background = GetSysColor(COLOR_INFOBK);
        textColour = GetSysColor(COLOR_INFOTEXT);
    }
};

constexpr UINT_PTR DelayTimer = 1;
constexpr UINT_PTR AutopopTimer = 2;
// The room between the frame and the text, and the tip's distance below the pointer.
constexpr int TipPadding = 4;
constexpr int TipBelowPointer = 20;
// A width that wraps nothing, for a control without a maximum width.
constexpr int UnboundedWidth = 1 << 20;

// A text pointer that the control may read: a resource id or the text-callback value reads as empty.
std::string ToolText(LPCSTR text) {
    const auto value = reinterpret_cast<std::intptr_t>(text);
    return value >= 0 && value < 0x10000 ? std::string() : value == -1 ? std::string() : std::string(text);
}

HWND ToolWindow(const STool& tool) {
    return (tool.flags & TTF_IDISHWND) != 0 ? reinterpret_cast<HWND>(tool.id) : tool.window;
}

int FindTool(const CTooltipState& state, HWND window, UINT_PTR id) {
    for (std::size_t index = 0; index < state.tools.size(); ++index) {
        if (state.tools[index].window == window && state.tools[index].id == id)
            return static_cast<int>(index);
    }
    return -1;
}

// The tool under the pointer (screen rectangles: a whole window, or a rectangle of its client area).
int ToolUnderPointer(const CTooltipState& state) {
    const POINT pointer = Desktop::GetPointer();
    for (std::size_t index = 0; index < state.tools.size(); ++index) {
        const STool& tool = state.tools[index];
        RECT area;
        if ((tool.flags & TTF_IDISHWND) != 0) {
            if (!GetWindowRect(ToolWindow(tool), &area))
                continue;
        } else {
            area = tool.rect;
            POINT origin{0, 0};
            if (!ClientToScreen(tool.window, &origin))
                continue;
            OffsetRect(&area, origin.x, origin.y);
        }
        if (PtInRect(&area, pointer) && IsWindowVisible(ToolWindow(tool)))
            return static_cast<int>(index);
    }
    return -1;
}

// The font set with WM_SETFONT, else the default tip font.
HFONT TipFont(const CTooltipState& state) { return state.font != nullptr ? state.font : DefaultTipFont(); }

UINT TextFormat(HWND window) {
    return DT_LEFT | DT_WORDBREAK | ((WindowStyle(window) & TTS_NOPREFIX) != 0 ? DT_NOPREFIX : 0);
}

int FrameWidth(HWND window) { return (WindowStyle(window) & TTS_BALLOON) != 0 ? 2 : 1; }

// The tip's size for its text laid out at the maximum width.
SIZE TipSize(HWND window, const CTooltipState& state, const std::string& text) {
    RECT layout{0, 0, state.maxWidth < 0 ? UnboundedWidth : state.maxWidth, 0};
    HDC dc = GetDC(window);
    HGDIOBJ previous = SelectObject(dc, TipFont(state));
    DrawTextA(dc, text.c_str(), static_cast<int>(text.size()), &layout, TextFormat(window) | DT_CALCRECT);
    SelectObject(dc, previous);
    ReleaseDC(window, dc);
    const int border = FrameWidth(window) + TipPadding;
    return SIZE{layout.right - layout.left + 2 * border, layout.bottom - layout.top + 2 * border};
}

void Hide(HWND window, CTooltipState& state) {
    KillTimer(window, DelayTimer);
    KillTimer(window, AutopopTimer);
    state.pending = -1;
    if (state.shown >= 0) {
        state.shown = -1;
        ShowWindow(window, SW_HIDE);
    }
}

// Sizes the shown tip to its tool's text again (where it stands) and repaints it.
void Relayout(HWND window, CTooltipState& state) {
    if (state.shown < 0)
        return;
    const SIZE size = TipSize(window, state, state.tools[static_cast<std::size_t>(state.shown)].text);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOACTIVATE);
    RepaintControl(window);
}

bool MayShow(HWND window, const CTooltipState& state, int tool) {
    if (!state.active || tool < 0 || tool >= static_cast<int>(state.tools.size()))
        return false;
    if ((WindowStyle(window) & TTS_ALWAYSTIP) != 0)
        return true;
    HWND root = GetAncestor(ToolWindow(state.tools[static_cast<std::size_t>(tool)]), GA_ROOT);
    return root != nullptr && root == GetActiveWindow();
}

void Show(HWND window, CTooltipState& state, int tool) {
    KillTimer(window, DelayTimer);
    state.pending = -1;
    if (!MayShow(window, state, tool))
        return;
    state.shown = tool;
    const POINT pointer = Desktop::GetPointer();
    const SIZE size = TipSize(window, state, state.tools[static_cast<std::size_t>(tool)].text);
    SetWindowPos(window, HWND_TOPMOST, pointer.x, pointer.y + TipBelowPointer, size.cx, size.cy,
                 SWP_NOACTIVATE | SWP_SHOWWINDOW);
    RepaintControl(window);
    SetTimer(window, AutopopTimer, static_cast<UINT>(state.autopopDelay), nullptr);
}

// Starts the tool's delay, or shows the tip at once for a delay of 0.
void Arm(HWND window, CTooltipState& state, int tool, int delay) {
    if (delay <= 0) {
        Show(window, state, tool);
        return;
    }
    state.pending = tool;
    SetTimer(window, DelayTimer, static_cast<UINT>(delay), nullptr);
}

void OnRelayedMove(HWND window, CTooltipState& state) {
    const int tool = ToolUnderPointer(state);
    if (tool != state.popped)
        state.popped = -1;
    if (tool < 0) {
        Hide(window, state);
        return;
    }
    if (tool == state.shown || tool == state.pending || tool == state.popped || !state.active)
        return;
    const bool reshow = state.shown >= 0;
    Hide(window, state);
    Arm(window, state, tool, reshow ? state.reshowDelay : state.initialDelay);
}

void OnRelay(HWND window, CTooltipState& state, const MSG* relayed) {
    if (relayed == nullptr)
        return;
    switch (relayed->message) {
    case WM_MOUSEMOVE:
        OnRelayedMove(window, state);
        break;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDBLCLK:
        Hide(window, state);
        break;
    default:
        break;
    }
}

// TTM_SETDELAYTIME: the milliseconds are the low word read as a signed value; a negative one
// restores the default.
void SetDelay(CTooltipState& state, WPARAM which, LPARAM lParam) {
    const int milliseconds = static_cast<SHORT>(LOWORD(static_cast<std::uintptr_t>(lParam)));
    const bool reset = milliseconds < 0;
    switch (which) {
    case TTDT_AUTOMATIC:
        state.initialDelay = reset ? DefaultInitialDelay : milliseconds;
        state.reshowDelay = reset ? DefaultReshowDelay : milliseconds / 5;
        state.autopopDelay = reset ? DefaultAutopopDelay : milliseconds * 10;
        break;
    case TTDT_RESHOW:
        state.reshowDelay = reset ? DefaultReshowDelay : milliseconds;
        break;
    case TTDT_AUTOPOP:
        state.autopopDelay = reset ? DefaultAutopopDelay : milliseconds;
        break;
    case TTDT_INITIAL:
        state.initialDelay = reset ? DefaultInitialDelay : milliseconds;
        break;
    default:
        break;
    }
}

bool IsTooltipMessage(UINT message) { return message > WM_USER && message <= TTM_SETMAXTIPWIDTH + 8; }

std::optional<LRESULT> HandleTooltip(HWND window, CTooltipState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsTooltipMessage(message)) {
        const auto* relayed = message == TTM_RELAYEVENT ? reinterpret_cast<const MSG*>(lParam) : nullptr;
        state.log.push_back({message, wParam, lParam, relayed == nullptr ? 0 : relayed->message});
    }
    switch (message) {
    case WM_CREATE:
        // The tip is a pop-up whatever style it was created with.
        SetWindowLongA(window, GWL_STYLE, static_cast<LONG>((WindowStyle(window) & ~WS_CHILD) | WS_POPUP));
        return 0;
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(TipFont(state));
    case WM_SETFONT:
        state.font = reinterpret_cast<HFONT>(wParam);
        Relayout(window, state);
        return 0;
    case WM_TIMER:
        if (wParam == DelayTimer)
            Show(window, state, state.pending);
        else if (wParam == AutopopTimer) {
            state.popped = state.shown;
            Hide(window, state);
        }
        return 0;
    case TTM_ADDTOOLA: {
        const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
        if (info == nullptr || info->cbSize != sizeof(TOOLINFOA))
            return FALSE;
        state.tools.push_back(STool{info->uFlags, info->hwnd, info->uId, info->rect, ToolText(info->lpszText)});
        return TRUE;
    }
    case TTM_UPDATETIPTEXTA: {
        const auto* info = reinterpret_cast<const TOOLINFOA*>(lParam);
        if (info == nullptr || info->cbSize != sizeof(TOOLINFOA))
            return 0;
        const int tool = FindTool(state, info->hwnd, info->uId);
        if (tool >= 0) {
            state.tools[static_cast<std::size_t>(tool)].text = ToolText(info->lpszText);
            if (tool == state.shown)
                Relayout(window, state);
        }
        return 0;
    }
    case TTM_GETTOOLCOUNT:
        return static_cast<LRESULT>(state.tools.size());
    case TTM_ACTIVATE:
        state.active = wParam != 0;
        if (!state.active)
            Hide(window, state);
        return 0;
    case TTM_SETDELAYTIME:
        SetDelay(state, wParam, lParam);
        return 0;
    case TTM_RELAYEVENT:
        OnRelay(window, state, reinterpret_cast<const MSG*>(lParam));
        return 0;
    case TTM_SETTIPBKCOLOR:
        state.background = static_cast<COLORREF>(wParam);
        RepaintControl(window);
        return 0;
    case TTM_SETTIPTEXTCOLOR:
        state.textColour = static_cast<COLORREF>(wParam);
        RepaintControl(window);
        return 0;
    case TTM_SETMAXTIPWIDTH: {
        const int previous = state.maxWidth;
        state.maxWidth = static_cast<int>(lParam);
        Relayout(window, state);
        return previous;
    }
    default:
        return std::nullopt;
    }
}

void PaintTooltip(HWND window, CTooltipState& state, HDC dc, const RECT& client) {
    FillBox(dc, client, state.background);
    const int frame = FrameWidth(window);
    RECT edge = client;
    for (int line = 0; line < frame; ++line) {
        FrameBox(dc, edge, GetSysColor(COLOR_WINDOWFRAME));
        InflateRect(&edge, -1, -1);
    }
    if (state.shown < 0)
        return;
    RECT text = client;
    InflateRect(&text, -(frame + TipPadding), -(frame + TipPadding));
    SelectObject(dc, TipFont(state));
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, state.textColour);
    const std::string& tip = state.tools[static_cast<std::size_t>(state.shown)].text;
    DrawTextA(dc, tip.c_str(), static_cast<int>(tip.size()), &text, TextFormat(window));
}

} // namespace

LRESULT TooltipProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<CTooltipState>(window, message, wParam, lParam, HandleTooltip, PaintTooltip);
}

} // namespace Platform::Internal

namespace Platform::Desktop {

std::optional<STooltipState> DescribeTooltip(HWND tooltip) {
    auto state = Internal::FindControl<Internal::CTooltipState>(tooltip);
    if (state == nullptr)
        return std::nullopt;
    STooltipState description;
    for (const Internal::STool& tool : state->tools)
        description.tools.push_back({tool.window, tool.id, tool.flags, tool.text});
    description.active = state->active;
    description.initialDelay = state->initialDelay;
    description.reshowDelay = state->reshowDelay;
    description.autopopDelay = state->autopopDelay;
    description.background = state->background;
    description.textColour = state->textColour;
    description.maxWidth = state->maxWidth;
    description.font = Internal::TipFont(*state);
    description.shown = state->shown >= 0;
    if (description.shown) {
        description.shownText = state->tools[static_cast<std::size_t>(state->shown)].text;
        GetWindowRect(tooltip, &description.shownRect);
    }
    description.log = state->log;
    return description;
}

} // namespace Platform::Desktop
