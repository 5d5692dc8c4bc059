// Injected mouse input: the hit test over the window tree, WM_SETCURSOR and the client mouse
// messages, double clicks, activation by a press, the wheel, mouse tracking (hover and leave), and
// the scroll-bar requests and the platform's close that a click on the frame gives.
#include "InputState.h"
#include "Windows/MessageQueue.h"

#include <algorithm>
#include <cstdlib>

using namespace Platform::Internal;

namespace Platform::Internal {

// Turns simulated pointer moves, presses and wheel turns into the messages a window would get from
// a real mouse. The Desktop entry points store the pointer, and InjectMouse then picks the capture
// window or hit-tests the tree, updates hover and leave tracking, activates on a press and posts
// the client message. Buttons, keys, the window under the pointer, the pending click and the
// tracking list live in one shared state, which the functions ending in Locked expect to use under
// LockWindows. Messages and timers go out after that lock is released, so windows are looked up
// again after each send.
SInputState& InputStateLocked() {
    static auto* state = new SInputState; // never destroyed: threads may still post while the process exits
    return *state;
}

// The button indices are those of ButtonMessages: 0 left, 1 right, 2 middle. InjectMouse updates
// them before it asks for the flags, so a left press carries MK_LBUTTON and its release does not.
WPARAM MouseKeyFlagsLocked() {
    const SInputState& state = InputStateLocked();
    WPARAM flags = 0;
    if (state.buttons[0])
        flags |= MK_LBUTTON;
    if (state.buttons[1])
        flags |= MK_RBUTTON;
    if (state.buttons[2])
        flags |= MK_MBUTTON;
    if (state.keys[VK_SHIFT])
        flags |= MK_SHIFT;
    if (state.keys[VK_CONTROL])
        flags |= MK_CONTROL;
    return flags;
}

// The calling thread's own capture wins. Otherwise the first capture found in another thread is
// taken, so input can be injected from a thread that owns no windows.
HWND CaptureWindowLocked() {
    auto& threads = WindowState().threads;
    auto own = threads.find(GetCurrentThreadId());
    if (own != threads.end() && own->second.capture != nullptr)
        return own->second.capture;
    for (const auto& [thread, windows] : threads) {
        if (windows.capture != nullptr)
            return windows.capture;
    }
    return nullptr;
}

// The first window in the top-level order that is the active one of its own thread decides. With
// none, the calling thread counts as the foreground.
DWORD ForegroundThreadLocked() {
    for (HWND window : WindowState().topLevel) {
        CWindowRecord* record = PeekLocked(window);
        if (record != nullptr && ThreadWindowsLocked(record->thread).active == window)
            return record->thread;
    }
    return GetCurrentThreadId();
}

// Without a focus window the active window is the target and system is set, so the caller can tell
// this fallback from ordinary input. The result is null when the thread has neither.
HWND KeyTargetLocked(bool& system) {
    const SThreadWindows& windows = ThreadWindowsLocked(ForegroundThreadLocked());
    system = windows.focus == nullptr;
    return windows.focus != nullptr ? windows.focus : windows.active;
}

// The client rectangle is kept in the parent's coordinates, not the window's own: with the parent
// origin at (100, 50) and client.left, client.top at (13, 30), the client area starts at screen
// (113, 80).
POINT ClientOriginLocked(const CWindowRecord& window) {
    const POINT origin = ParentOriginLocked(window);
    return POINT{origin.x + window.client.left, origin.y + window.client.top};
}

} // namespace Platform::Internal

namespace {

namespace Desktop = Platform::Desktop;

constexpr ULONGLONG DoubleClickTime = 500;
// The limit holds for each axis and is inclusive: a second press 2 pixels away still pairs, one 3
// pixels away does not.
constexpr int DoubleClickDistance = 2;
constexpr DWORD DefaultHoverTime = 400;
constexpr int HoverDistance = 2; // half the side of the square the pointer rests in
// The timer that measures the hover time; no caller's timer id comes near it.
constexpr UINT_PTR HoverTimerId = ~UINT_PTR{0} - 0x48;

struct SButtonMessages {
    UINT down;
    UINT up;
    UINT doubleClick;
};
constexpr SButtonMessages ButtonMessages[3] = {
    {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK},
    {WM_RBUTTONDOWN, WM_RBUTTONUP, WM_RBUTTONDBLCLK},
    {WM_MBUTTONDOWN, WM_MBUTTONUP, WM_MBUTTONDBLCLK},
};

// The windows under a screen point in the order they are asked: from the top of the z-order down,
// each window after the children under the point (topmost child first); hidden and disabled
// windows and their trees are left out. A child counts only inside its parent's client area.
void CollectCandidatesLocked(HWND window, POINT origin, POINT point, std::vector<HWND>& candidates) {
    CWindowRecord* record = PeekLocked(window);
    if (record == nullptr || (record->style & WS_VISIBLE) == 0 || (record->style & WS_DISABLED) != 0)
        return;
    // Like client, rect is relative to the parent's client origin, so both are shifted to screen
    // coordinates before the test. Top-level windows start from (0, 0).
    RECT outer = record->rect;
    OffsetRect(&outer, origin.x, origin.y);
    if (PtInRect(&outer, point) == FALSE)
        return;
    RECT client = record->client;
    OffsetRect(&client, origin.x, origin.y);
    if (PtInRect(&client, point) != FALSE) {
        const POINT inner{client.left, client.top};
        for (HWND child : record->children)
            CollectCandidatesLocked(child, inner, point, candidates);
    }
    candidates.push_back(window);
}

struct SHit {
    HWND window = nullptr;
    LRESULT code = HTNOWHERE;
};

// Asks the candidates with WM_NCHITTEST until one answers other than HTTRANSPARENT.
SHit HitTest(POINT point) {
    std::vector<HWND> candidates;
    {
        auto lock = LockWindows();
        for (HWND window : WindowState().topLevel)
            CollectCandidatesLocked(window, POINT{0, 0}, point, candidates);
    }
    // The list was collected under the lock but is asked without it, because a window procedure
    // may do anything, even destroy a later candidate. Hence the IsWindow test before each send.
    for (HWND window : candidates) {
        if (IsWindow(window) == FALSE)
            continue;
        const LRESULT code = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y));
        // HTNOWHERE and HTERROR also end the search; InjectMouse turns them away later.
        if (code != HTTRANSPARENT)
            return SHit{window, code};
    }
    return SHit{};
}

// The client point of a screen point, as message words carry it.
LPARAM ClientLParamLocked(const CWindowRecord& window, POINT screen) {
    // The differences can be negative while a capture window gets input from outside its client
    // area. Each is cut to 16 bits, so -5 travels as 0xFFFB and the receiver has to sign-extend
    // it.
    const POINT origin = ClientOriginLocked(window);
    return MAKELPARAM(screen.x - origin.x, screen.y - origin.y);
}

bool InsideClientLocked(HWND window, POINT screen) {
    CWindowRecord* record = PeekLocked(window);
    if (record == nullptr)
        return false;
    const POINT origin = ClientOriginLocked(*record);
    // The right and bottom edges are outside: a client area 100 wide at x 10 covers 10 to 109.
    return screen.x >= origin.x && screen.y >= origin.y &&
           screen.x < origin.x + record->client.right - record->client.left &&
           screen.y < origin.y + record->client.bottom - record->client.top;
}

void HoverTimerProcedure(HWND window, UINT, UINT_PTR id, DWORD) {
    // SetTimer's timers repeat, while a hover is reported once per request, so the timer ends at
    // its first tick.
    KillTimer(window, id);
    LPARAM where = 0;
    WPARAM flags = 0;
    {
        auto lock = LockWindows();
        SInputState& state = InputStateLocked();
        auto found = std::find_if(state.tracking.begin(), state.tracking.end(),
                                  [&](const SMouseTracking& tracking) { return tracking.window == window; });
        CWindowRecord* record = PeekLocked(window);
        // The pointer may have left, or the request may have been cancelled, since the timer was
        // set. A request that is still there stays armed, and UpdateTracking restarts its timer
        // when the pointer leaves the square.
        if (found == state.tracking.end() || (found->flags & TME_HOVER) == 0 || record == nullptr ||
            state.under != window || state.underCode != HTCLIENT)
            return;
        // The request is used up. If no leave request remains, the entry has no flags and the next
        // clean-up of the list drops it.
        found->flags &= ~TME_HOVER;
        where = ClientLParamLocked(*record, DesktopSettingsLocked().pointer);
        flags = MouseKeyFlagsLocked();
    }
    PostMessageA(window, WM_MOUSEHOVER, flags, where);
}

// After the pointer moved or the window under it changed: WM_MOUSELEAVE to the tracking windows it
// left, and a new hover count for those whose square it left.
void UpdateTracking(POINT point) {
    // The windows are only noted under the lock; their timers and messages follow once it is
    // released.
    std::vector<HWND> left;
    std::vector<std::pair<HWND, DWORD>> rearm;
    {
        auto lock = LockWindows();
        SInputState& state = InputStateLocked();
        for (SMouseTracking& tracking : state.tracking) {
            const bool over = state.under == tracking.window && state.underCode == HTCLIENT;
            if ((tracking.flags & TME_LEAVE) != 0 && !over) {
                left.push_back(tracking.window);
                // A leave ends the hover request as well, so the test below skips this entry and
                // its timer is killed further down.
                tracking.flags = 0;
            }
            if ((tracking.flags & TME_HOVER) != 0 && (std::abs(point.x - tracking.anchor.x) > HoverDistance ||
                                                      std::abs(point.y - tracking.anchor.y) > HoverDistance)) {
                // The square is centred anew where the pointer is now. With the anchor at x 10, a
                // move to 12 keeps the count running, and a move to 13 restarts it with the anchor
                // at 13.
                tracking.anchor = point;
                rearm.emplace_back(tracking.window, tracking.hoverTime);
            }
        }
        // Drops the requests that are used up and those whose window is gone.
        std::erase_if(state.tracking, [](const SMouseTracking& tracking) {
            return tracking.flags == 0 || PeekLocked(tracking.window) == nullptr;
        });
    }
    // Setting a timer with the same window and id replaces the running one, so the full hover time
    // starts again.
    for (const auto& [window, time] : rearm)
        SetTimer(window, HoverTimerId, time, HoverTimerProcedure);
    for (HWND window : left) {
        KillTimer(window, HoverTimerId);
        PostMessageA(window, WM_MOUSELEAVE, 0, 0);
    }
}

// A press activates the top-level window it lands in (unless it never activates), and the focus
// moves into it when it was outside.
void ActivateByPress(HWND window) {
    DWORD thread;
    HWND root;
    bool focusOutside;
    {
        auto lock = LockWindows();
        CWindowRecord* record = PeekLocked(window);
        CWindowRecord* top = RootLocked(record);
        if (top == nullptr || (top->exStyle & WS_EX_NOACTIVATE) != 0)
            return;
        thread = top->thread;
        root = top->handle;
        const SThreadWindows& windows = ThreadWindowsLocked(thread);
        if (windows.active == root)
            return;
        // Noted before the activation, because the handlers it runs may move the focus themselves.
        focusOutside = windows.focus == nullptr || !IsInsideLocked(root, windows.focus);
    }
    MoveActivation(thread, root);
    auto lock = LockWindows();
    const SThreadWindows& windows = ThreadWindowsLocked(thread);
    // Looks again after the activation: if a handler activated another window or put the focus
    // inside this one, that choice stands and MoveFocus is not called.
    const bool stillOutside =
        windows.active == root && (windows.focus == nullptr || !IsInsideLocked(root, windows.focus));
    lock.unlock();
    if (focusOutside && stillOutside && IsWindow(root))
        MoveFocus(thread, root);
}

// The message of a press: a double click for the second press of one button on one CS_DBLCLKS window
// within the time and distance; a third press is a plain press again.
UINT PressMessageLocked(const CWindowRecord& window, int button, POINT point) {
    SInputState& state = InputStateLocked();
    SPendingClick& click = state.click;
    const ULONGLONG now = DesktopTimeLocked();
    const UINT down = ButtonMessages[button].down;
    const bool doubles = (window.windowClass->data.style & CS_DBLCLKS) != 0;
    // With presses of one button at 1000, 1300, 1500 and 1700 ms on one spot, the messages are
    // down, double click, down, double click. The doubled flag stops the third press from pairing
    // with the first, and the third then starts a new pair.
    if (doubles && !click.doubled && click.window == window.handle && click.message == down &&
        now - click.time <= DoubleClickTime && std::abs(point.x - click.point.x) <= DoubleClickDistance &&
        std::abs(point.y - click.point.y) <= DoubleClickDistance) {
        click.doubled = true;
        return ButtonMessages[button].doubleClick;
    }
    // A press that does not pair replaces the record, so left, right, left in quick succession
    // gives no double click.
    click = SPendingClick{window.handle, down, now, point, false};
    return down;
}

enum class EMouse { Move, Press, Release };

// Works at the stored pointer position, so callers move it first. The result is false when no
// window takes the input or the window vanishes on the way, true for a hit on the frame, and
// otherwise what PostInputMessage returns.
bool InjectMouse(EMouse kind, int button) {
    POINT point;
    HWND capture;
    {
        auto lock = LockWindows();
        point = DesktopSettingsLocked().pointer;
        capture = CaptureWindowLocked();
    }
    SHit hit;
    if (capture != nullptr) {
        auto lock = LockWindows();
        SInputState& state = InputStateLocked();
        // The capture window gets the input wherever the pointer is, but the window under the
        // pointer is recorded by position, so a tracking window still gets its WM_MOUSELEAVE when
        // the pointer goes outside during a capture.
        state.under = InsideClientLocked(capture, point) ? capture : nullptr;
        state.underCode = state.under != nullptr ? HTCLIENT : HTNOWHERE;
        hit = SHit{capture, HTCLIENT};
    } else {
        // HitTest sends messages, so it runs before the lock is taken.
        hit = HitTest(point);
        auto lock = LockWindows();
        SInputState& state = InputStateLocked();
        state.under = hit.window;
        state.underCode = hit.code;
    }
    // Has to follow the update of state.under and state.underCode, which it compares with the
    // tracked windows.
    UpdateTracking(point);
    if (kind != EMouse::Move) {
        auto lock = LockWindows();
        // Recorded even when no window is hit, so a release over empty desktop still clears the
        // button.
        InputStateLocked().buttons[button] = kind == EMouse::Press;
    }
    if (hit.window == nullptr || hit.code == HTNOWHERE || hit.code == HTERROR)
        return false;
    if (kind == EMouse::Press && capture == nullptr)
        ActivateByPress(hit.window);
    UINT message = WM_MOUSEMOVE;
    if (kind == EMouse::Release)
        message = ButtonMessages[button].up;
    if (kind == EMouse::Press) {
        auto lock = LockWindows();
        // The activation above may have run handlers that destroyed the window, so its record is
        // fetched afresh.
        CWindowRecord* record = PeekLocked(hit.window);
        if (record == nullptr)
            return false;
        // A press on the frame is always a plain down and leaves the pending click alone. Its
        // message is used only in WM_SETCURSOR.
        message = hit.code == HTCLIENT ? PressMessageLocked(*record, button, point) : ButtonMessages[button].down;
    }
    // Captured input brings no WM_SETCURSOR.
    if (capture == nullptr) {
        if (IsWindow(hit.window) == FALSE)
            return false;
        SendMessageA(hit.window, WM_SETCURSOR, reinterpret_cast<WPARAM>(hit.window), MAKELPARAM(hit.code, message));
    }
    // No non-client mouse message is posted for the frame; Scroll and CloseWindow give the effects
    // of clicks there.
    if (hit.code != HTCLIENT)
        return true;
    WPARAM flags;
    LPARAM where;
    {
        auto lock = LockWindows();
        // The WM_SETCURSOR handler may have destroyed or moved the window, so the client point is
        // worked out from its present record.
        CWindowRecord* record = PeekLocked(hit.window);
        if (record == nullptr)
            return false;
        flags = MouseKeyFlagsLocked();
        where = ClientLParamLocked(*record, point);
    }
    return Desktop::PostInputMessage(hit.window, message, flags, where);
}

bool MoveTo(std::optional<POINT> screen) {
    if (screen) {
        auto lock = LockWindows();
        DesktopSettingsLocked().pointer = *screen;
    }
    return true;
}

} // namespace

BOOL GetCursorPos(POINT* point) {
    if (point == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto lock = LockWindows();
    *point = DesktopSettingsLocked().pointer;
    return TRUE;
}

BOOL TrackMouseEvent(LPTRACKMOUSEEVENT request) {
    // Tracking of the non-client area is not offered and is refused like a wrong size.
    if (request == nullptr || request->cbSize != sizeof(TRACKMOUSEEVENT) || (request->dwFlags & TME_NONCLIENT) != 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    HWND window = request->hwndTrack;
    bool leaveNow = false;
    bool hover = false;
    DWORD hoverTime = 0;
    {
        auto lock = LockWindows();
        SInputState& state = InputStateLocked();
        auto found = std::find_if(state.tracking.begin(), state.tracking.end(),
                                  [&](const SMouseTracking& tracking) { return tracking.window == window; });
        // A query only reads: it answers zeros and a null window when nothing is tracked, and it
        // comes before the FindOwnLocked check.
        if ((request->dwFlags & TME_QUERY) != 0) {
            request->dwFlags = found == state.tracking.end() ? 0 : found->flags;
            request->dwHoverTime = found == state.tracking.end() ? 0 : found->hoverTime;
            request->hwndTrack = found == state.tracking.end() ? nullptr : window;
            return TRUE;
        }
        if (FindOwnLocked(window) == nullptr)
            return FALSE;
        const DWORD flags = request->dwFlags & (TME_HOVER | TME_LEAVE);
        // Only the requests named in the flags are cancelled; the other one stays.
        if ((request->dwFlags & TME_CANCEL) != 0) {
            if (found != state.tracking.end())
                found->flags &= ~flags;
            hover = false;
        } else {
            // The insertion may move the list's storage, so found is taken anew from its result.
            if (found == state.tracking.end())
                found = state.tracking.insert(state.tracking.end(), SMouseTracking{window, 0, 0, {}});
            const bool over = state.under == window && state.underCode == HTCLIENT;
            if ((flags & TME_LEAVE) != 0) {
                if (over)
                    found->flags |= TME_LEAVE;
                else
                    leaveNow = true;
            }
            if ((flags & TME_HOVER) != 0) {
                found->flags |= TME_HOVER;
                // HOVER_DEFAULT becomes 400 ms, and shorter times are raised to
                // USER_TIMER_MINIMUM. The time is stored so that UpdateTracking can restart the
                // count with the same length.
                found->hoverTime = request->dwHoverTime == HOVER_DEFAULT
                                       ? DefaultHoverTime
                                       : std::max<DWORD>(request->dwHoverTime, USER_TIMER_MINIMUM);
                found->anchor = DesktopSettingsLocked().pointer;
                hover = true;
                hoverTime = found->hoverTime;
            }
        }
        // Invalidates found, which is why the hover time was copied out for the SetTimer call
        // below.
        std::erase_if(state.tracking, [](const SMouseTracking& tracking) { return tracking.flags == 0; });
    }
    if ((request->dwFlags & TME_CANCEL) != 0 && (request->dwFlags & TME_HOVER) != 0)
        KillTimer(window, HoverTimerId);
    if (hover)
        SetTimer(window, HoverTimerId, hoverTime, HoverTimerProcedure);
    if (leaveNow)
        PostMessageA(window, WM_MOUSELEAVE, 0, 0);
    return TRUE;
}

namespace Platform::Desktop {

bool MoveMouse(POINT screen) {
    MoveTo(screen);
    return InjectMouse(EMouse::Move, 0);
}

// Given a point, a full move comes first, so the window there sees WM_MOUSEMOVE and tracking is up
// to date before the press. Without one, the press lands at the present pointer. The button's
// value is the index into ButtonMessages.
bool PressButton(EButton button, std::optional<POINT> screen) {
    if (screen)
        MoveMouse(*screen);
    return InjectMouse(EMouse::Press, static_cast<int>(button));
}

bool ReleaseButton(EButton button, std::optional<POINT> screen) {
    if (screen)
        MoveMouse(*screen);
    return InjectMouse(EMouse::Release, static_cast<int>(button));
}

// The wheel goes to the focus window of the foreground thread, or to its active window, not to the
// one under the pointer. The position is in screen coordinates, and the turn is in the high word:
// -120 travels as 0xFF88.
bool TurnWheel(int delta) {
    HWND target;
    WPARAM wParam;
    LPARAM lParam;
    {
        auto lock = LockWindows();
        bool system;
        target = KeyTargetLocked(system);
        const POINT point = DesktopSettingsLocked().pointer;
        wParam = MAKEWPARAM(static_cast<int>(MouseKeyFlagsLocked()), delta);
        lParam = MAKELPARAM(point.x, point.y);
    }
    return target != nullptr && PostInputMessage(target, WM_MOUSEWHEEL, wParam, lParam);
}

namespace {
// Without a client point the centre is meant: (100, 50) for a client area of 200 by 100. A window
// that does not exist gives nothing.
std::optional<POINT> ScreenPointOf(HWND window, std::optional<POINT> client) {
    auto lock = LockWindows();
    CWindowRecord* record = PeekLocked(window);
    if (record == nullptr)
        return std::nullopt;
    const POINT origin = ClientOriginLocked(*record);
    const POINT at = client ? *client
                            : POINT{(record->client.right - record->client.left) / 2,
                                    (record->client.bottom - record->client.top) / 2};
    return POINT{origin.x + at.x, origin.y + at.y};
}
} // namespace

bool MoveMouseTo(HWND window, std::optional<POINT> client) {
    const std::optional<POINT> screen = ScreenPointOf(window, client);
    return screen && MoveMouse(*screen);
}

// The hit test still decides who gets the click, so a window covering the point takes it. The
// release is injected even after a failed press, or the button would stay down for later input.
bool Click(HWND window, std::optional<POINT> client, EButton button) {
    const std::optional<POINT> screen = ScreenPointOf(window, client);
    if (!screen)
        return false;
    MoveMouse(*screen);
    const bool pressed = PressButton(button);
    ReleaseButton(button);
    return pressed;
}

POINT GetPointer() {
    auto lock = LockWindows();
    return DesktopSettingsLocked().pointer;
}

void ResetInput() {
    auto lock = LockWindows();
    // Hover timers are not stopped here. One that still fires finds no tracking entry, kills
    // itself and posts nothing.
    InputStateLocked() = SInputState{};
    DesktopSettingsLocked().pointer = POINT{0, 0};
    std::fill(std::begin(CurrentQueueLocked().keys), std::end(CurrentQueueLocked().keys), BYTE{0});
}

bool Scroll(HWND window, int bar, int request, int position) {
    {
        auto lock = LockWindows();
        CWindowRecord* record = PeekLocked(window);
        // The bar is checked before it is used as an index into the scroll records.
        if (record == nullptr || (bar != SB_HORZ && bar != SB_VERT) ||
            (record->style & (bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL)) == 0)
            return false;
        // The message carries only 16 bits of the position, so 70000 would arrive as 4464; the
        // record keeps the whole value.
        if (request == SB_THUMBTRACK)
            record->scroll[bar].trackPos = position;
    }
    SendMessageA(window, bar == SB_HORZ ? WM_HSCROLL : WM_VSCROLL, MAKEWPARAM(request, position), 0);
    return true;
}

// True means that the request was delivered, not that the window closed: its procedure may refuse.
bool CloseWindow(HWND window) {
    if (IsWindow(window) == FALSE)
        return false;
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
    return true;
}

} // namespace Platform::Desktop
