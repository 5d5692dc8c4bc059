// The single-line "Edit" class: a text of bytes that is never split inside a UTF-8 sequence, a caret
// and a selection, typing and editing keys, EN_UPDATE then EN_CHANGE for every change, and the
// colours the parent answers to WM_CTLCOLOREDIT.
#include "ControlCommon.h"

#include "Platform/Desktop/Controls.h"

#include <algorithm>

namespace Platform::Internal {

namespace {

// The text lives in the window's own text (what WM_GETTEXT and GetWindowTextA read); the state keeps
// the caret and the selection's other end.
struct CEditState : CControlState {
    // Byte offsets into the window text. The caret is the end that moves and may lie before the
    // anchor, so ranges are read through SelectionStart and SelectionEnd; equal values mean no
    // selection.
    int anchor = 0;
    int caret = 0;
    bool caretShown = false;
    // True from a press until the button is released or the capture goes; mouse moves extend the
    // selection only meanwhile.
    bool dragging = false;
    int scroll = 0;     // pixels scrolled out on the left
    int swallowing = 0; // continuation bytes of a refused character still to come
};

// The space between the frame and the text.
constexpr int EditMargin = 2;

// Continuation bytes have the form 10xxxxxx: 0xA9 masked gives 0x80, while the letter 0x41 gives
// 0x40.
bool IsContinuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The length a UTF-8 lead byte announces (1 for every other byte).
int SequenceLength(char byte) {
    // For example 0xC3 announces 2 bytes and 0xE2 announces 3, while 0x41 and a continuation byte
    // count as 1.
    const auto value = static_cast<unsigned char>(byte);
    return value >= 0xF0 && value < 0xF8 ? 4 : value >= 0xE0 ? 3 : value >= 0xC0 ? 2 : 1;
}

bool IsBoundary(const std::string& text, int position) {
    // Both ends of the text, and positions beyond them, count as boundaries; testing them first
    // also keeps the index below in range.
    return position <= 0 || position >= static_cast<int>(text.size()) ||
           !IsContinuation(text[static_cast<std::size_t>(position)]);
}

int PreviousBoundary(const std::string& text, int position) {
    // Steps at least once, then over continuation bytes. In the bytes 61 C3 A9, position 3 passes
    // 2 and stops at 1; position 0 stays 0 through the final max.
    do
        --position;
    while (position > 0 && !IsBoundary(text, position));
    return std::max(position, 0);
}

int NextBoundary(const std::string& text, int position) {
    // The mirror of PreviousBoundary: in 61 C3 A9, position 1 passes 2 and ends at 3. At the end
    // it returns the size again, so a loop over boundaries needs its own stop.
    do
        ++position;
    while (position < static_cast<int>(text.size()) && !IsBoundary(text, position));
    return std::min(position, static_cast<int>(text.size()));
}

// A position clamped into the text and moved back to the start of its character.
int Snap(const std::string& text, long long position) {
    // Clamped as long long before narrowing to int. In 61 C3 A9, a position of 2 moves back to 1
    // and one of 50 becomes 3.
    int snapped = static_cast<int>(std::clamp<long long>(position, 0, static_cast<long long>(text.size())));
    while (!IsBoundary(text, snapped))
        --snapped;
    return snapped;
}

// Whether the bytes before `position` are a UTF-8 sequence still waiting for continuation bytes.
bool SequenceOpen(const std::string& text, int position) {
    // Walks back over at most three continuation bytes to the lead byte. After E2 82 the lead
    // announces 3 bytes and 2 are there, so the sequence is open; once AC follows, 3 is no longer
    // greater than 3 and it is closed.
    int lead = position - 1;
    while (lead >= 0 && position - lead <= 3 && IsContinuation(text[static_cast<std::size_t>(lead)]))
        --lead;
    return lead >= 0 && SequenceLength(text[static_cast<std::size_t>(lead)]) > position - lead;
}

int SelectionStart(const CEditState& state) { return std::min(state.anchor, state.caret); }
int SelectionEnd(const CEditState& state) { return std::max(state.anchor, state.caret); }

void ScrollToCaret(HWND window, CEditState& state, const std::string& text) {
    // Without ES_AUTOHSCROLL the text stays at the left edge; MayType keeps typing within the
    // visible width instead.
    if ((WindowStyle(window) & ES_AUTOHSCROLL) == 0) {
        state.scroll = 0;
        return;
    }
    RECT client;
    GetClientRect(window, &client);
    // Zero at least, for a control narrower than its margins.
    const int visible = std::max(0, static_cast<int>(client.right - client.left) - 2 * EditMargin);
    const int caretX = MeasureControlText(window, state, std::string_view(text).substr(0, state.caret)).cx;
    // Scrolls just far enough to show the caret. With 96 pixels visible, a caret at 120 sets
    // scroll to 24; a later caret at 10 sets it to 10, and one in between leaves it alone.
    if (caretX - state.scroll > visible)
        state.scroll = caretX - visible;
    if (caretX < state.scroll)
        state.scroll = caretX;
}

// Sent inside the call, so the parent may read or even replace the text before this returns;
// callers have their state in place first.
void NotifyChange(HWND window) {
    SendCommand(window, EN_UPDATE);
    SendCommand(window, EN_CHANGE);
}

// Puts the new text in place with the caret at `caret` (no selection), then tells the parent.
void ChangeText(HWND window, CEditState& state, const std::string& text, int caret) {
    // Goes straight to DefWindowProcA: sent as a message, WM_SETTEXT would pass through
    // HandleEdit, which puts the caret at 0 and notifies on its own.
    DefWindowProcA(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    state.anchor = state.caret = caret;
    ScrollToCaret(window, state, text);
    RepaintControl(window);
    NotifyChange(window);
}

// Whether the text may grow to `text` by typing: the typing limit with ES_AUTOHSCROLL, else the
// width the control shows.
bool MayType(HWND window, const CEditState& state, const std::string& text, std::size_t reserve) {
    // `reserve` counts the bytes a lead byte still announces, so a character is admitted or
    // refused as a whole. With one byte left under the limit, the lead of a two-byte character is
    // refused.
    if ((WindowStyle(window) & ES_AUTOHSCROLL) != 0)
        return text.size() + reserve <= static_cast<std::size_t>(EditTextLimit);
    RECT client;
    GetClientRect(window, &client);
    // Here `reserve` plays no part: what counts is the measured width of the text with the new
    // byte in it.
    return MeasureControlText(window, state, text).cx <= client.right - client.left - 2 * EditMargin;
}

// Each WM_CHAR brings one byte, so a three-byte character takes three calls, each changing the
// text and notifying the parent.
void TypeByte(HWND window, CEditState& state, char byte) {
    // Drops the tail of a refused character, which would otherwise enter the text without its lead
    // byte.
    if (IsContinuation(byte) && state.swallowing > 0) {
        --state.swallowing;
        return;
    }
    // Any other byte starts anew, even if the refused character never sent all its bytes.
    state.swallowing = 0;
    const std::string old = WindowText(window);
    const int start = SelectionStart(state);
    // A continuation byte that completes a character is part of what was already admitted.
    const bool completes = IsContinuation(byte) && state.anchor == state.caret && SequenceOpen(old, state.caret);
    std::string text = old;
    // Replaces the selection with the byte, or inserts it when start and end are equal.
    text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(SelectionEnd(state) - start), 1, byte);
    const auto reserve = static_cast<std::size_t>(SequenceLength(byte) - 1);
    // Room for a completing byte was reserved when its lead was admitted, so the limit is not
    // asked again. A refused lead E2 sets swallowing to 2, and the two bytes after it vanish.
    if (!completes && !MayType(window, state, text, reserve)) {
        state.swallowing = static_cast<int>(reserve); // the rest of a refused character goes with it
        return;
    }
    // The caret may now stand inside an unfinished sequence; SequenceOpen looks back from there
    // when the next byte comes.
    ChangeText(window, state, text, start + 1);
}

void Erase(HWND window, CEditState& state, bool backwards) {
    const std::string old = WindowText(window);
    int start = SelectionStart(state);
    int end = SelectionEnd(state);
    // A selection is erased as it is, in either direction; only without one is a neighbouring
    // character taken.
    if (start == end) {
        // Backspace at the start and Delete at the end change nothing, so the parent is not
        // notified.
        if (backwards ? start == 0 : end >= static_cast<int>(old.size()))
            return;
        if (backwards)
            start = PreviousBoundary(old, start);
        else
            end = NextBoundary(old, end);
    }
    std::string text = old;
    text.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
    ChangeText(window, state, text, start);
}

// The caller supplies a character boundary; it is not checked here. With `extend` the anchor stays
// and the selection runs from it to the caret. The parent is not told of caret moves.
void MoveCaret(HWND window, CEditState& state, int caret, bool extend) {
    state.caret = caret;
    if (!extend)
        state.anchor = caret;
    ScrollToCaret(window, state, WindowText(window));
    RepaintControl(window);
}

void OnKey(HWND window, CEditState& state, WPARAM key) {
    const std::string text = WindowText(window);
    // GetKeyState sets the high bit while the key is down, which makes the value negative.
    const bool shift = GetKeyState(VK_SHIFT) < 0;
    const bool selection = state.anchor != state.caret;
    switch (key) {
    case VK_LEFT:
        // Without Shift, a selection collapses to its edge instead of moving on: Left on bytes 2
        // to 5 puts the caret at 2, and Right puts it at 5. With Shift the caret steps and the
        // anchor stays.
        MoveCaret(window, state, selection && !shift ? SelectionStart(state) : PreviousBoundary(text, state.caret),
                  shift);
        break;
    case VK_RIGHT:
        MoveCaret(window, state, selection && !shift ? SelectionEnd(state) : NextBoundary(text, state.caret), shift);
        break;
    case VK_HOME:
        MoveCaret(window, state, 0, shift);
        break;
    case VK_END:
        MoveCaret(window, state, static_cast<int>(text.size()), shift);
        break;
    case VK_DELETE:
        // Erase does not look at the style, so its callers must: here for Delete, in WM_CHAR for
        // Backspace. Caret keys work in a read-only control too.
        if ((WindowStyle(window) & ES_READONLY) == 0)
            Erase(window, state, false);
        break;
    default:
        break;
    }
}

// The character boundary nearest to a client x.
int PositionAt(HWND window, const CEditState& state, int x) {
    const std::string text = WindowText(window);
    // From client to text coordinates: x 50 with a margin of 2 and a scroll of 24 is pixel 72 of
    // the text.
    const int target = x - EditMargin + state.scroll;
    int best = 0;
    // Starts with position 0 as the best, so an x left of the text picks the start.
    int bestDistance = std::abs(target);
    for (int position = NextBoundary(text, 0); position <= static_cast<int>(text.size());
         position = NextBoundary(text, position)) {
        const int distance =
            std::abs(MeasureControlText(window, state, std::string_view(text).substr(0, position)).cx - target);
        // Strictly smaller, so the earlier boundary wins a tie: with boundaries at 0, 8 and 16
        // pixels, a target of 12 picks the one at 8.
        if (distance < bestDistance) {
            best = position;
            bestDistance = distance;
        }
        // Needed to end the loop: NextBoundary returns the size again at the end, so the loop's
        // condition would hold forever. It also ends an empty text after one pass.
        if (position == static_cast<int>(text.size()))
            break;
    }
    return best;
}

std::optional<LRESULT> HandleEdit(HWND window, CEditState& state, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_GETDLGCODE:
        return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProcA(window, message, wParam, lParam);
        // The old offsets may lie beyond the new text, so caret and scroll return to the start
        // before the parent hears of the change.
        state.anchor = state.caret = 0;
        state.scroll = 0;
        RepaintControl(window);
        NotifyChange(window);
        return result;
    }
    case EM_SETSEL: {
        const std::string text = WindowText(window);
        const auto start = static_cast<long long>(static_cast<int>(wParam));
        const auto end = static_cast<long long>(static_cast<int>(lParam));
        // A start of -1 drops the selection where the caret is. A negative end means the end of
        // the text, so 0 and -1 select everything with the caret last.
        if (start == -1) {
            state.anchor = state.caret;
        } else {
            // Snapped so that neither end falls inside a character. A start greater than the end
            // is kept, leaving the caret before the anchor.
            state.anchor = Snap(text, start);
            state.caret = end < 0 ? static_cast<int>(text.size()) : Snap(text, end);
        }
        ScrollToCaret(window, state, text);
        RepaintControl(window);
        return 0;
    }
    case EM_GETSEL: {
        const auto start = static_cast<DWORD>(SelectionStart(state));
        const auto end = static_cast<DWORD>(SelectionEnd(state));
        // Either pointer may be null. The full offsets go through the pointers, while the packed
        // answer below holds 16 bits each, with larger offsets shown as 0xFFFF.
        if (auto* out = reinterpret_cast<DWORD*>(wParam))
            *out = start;
        if (auto* out = reinterpret_cast<DWORD*>(lParam))
            *out = end;
        return MAKELONG(static_cast<WORD>(std::min<DWORD>(start, 0xFFFF)),
                        static_cast<WORD>(std::min<DWORD>(end, 0xFFFF)));
    }
    case WM_CHAR: {
        if ((WindowStyle(window) & ES_READONLY) != 0)
            return 0;
        const auto byte = static_cast<unsigned char>(wParam & 0xFF);
        // Byte 8 is Backspace; Delete comes as WM_KEYDOWN instead. Other control bytes and 127 are
        // ignored, while bytes from 128 up pass as parts of UTF-8 characters.
        if (byte == 8)
            Erase(window, state, true);
        else if (byte >= 32 && byte != 127)
            TypeByte(window, state, static_cast<char>(byte));
        return 0;
    }
    case WM_KEYDOWN:
        OnKey(window, state, wParam);
        return 0;
    case WM_SETFOCUS:
        // Set before EN_SETFOCUS goes out, so the parent sees the new state from its handler.
        state.caretShown = true;
        RepaintControl(window);
        SendCommand(window, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        state.caretShown = false;
        RepaintControl(window);
        SendCommand(window, EN_KILLFOCUS);
        return 0;
    case WM_LBUTTONDOWN:
    // The class has CS_DBLCLKS, so a second quick press comes under this message; it places the
    // caret like the first.
    case WM_LBUTTONDBLCLK:
        SetFocus(window);
        // Keeps mouse moves and the release coming while the pointer is outside the control.
        SetCapture(window);
        state.dragging = true;
        MoveCaret(window, state, PositionAt(window, state, GET_X_LPARAM(lParam)), (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_MOUSEMOVE:
        if (state.dragging)
            MoveCaret(window, state, PositionAt(window, state, GET_X_LPARAM(lParam)), true);
        return 0;
    case WM_LBUTTONUP:
        // The capture is released only by the drag that took it; a release without a drag leaves
        // it alone.
        if (state.dragging) {
            state.dragging = false;
            ReleaseCapture();
        }
        return 0;
    // If another window takes the capture, WM_LBUTTONUP may never come here, so the drag ends now.
    case WM_CAPTURECHANGED:
        state.dragging = false;
        return 0;
    case WM_ENABLE:
    case WM_STYLECHANGED:
    case WM_SIZE:
        RepaintControl(window);
        return 0;
    default:
        return std::nullopt;
    }
}

// The brush and colours of the parent's answer; DefWindowProcA's for an answer of 0.
HBRUSH AskColours(HWND window, HDC dc, bool isStatic) {
    const UINT message = isStatic ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    const auto wParam = reinterpret_cast<WPARAM>(dc);
    const auto lParam = reinterpret_cast<LPARAM>(window);
    HWND parent = GetParent(window);
    // The style is tested because GetParent gives the owner for a popup window, and only a real
    // parent is asked.
    LRESULT brush =
        parent != nullptr && (WindowStyle(window) & WS_CHILD) != 0 ? SendMessageA(parent, message, wParam, lParam) : 0;
    if (brush == 0)
        brush = DefWindowProcA(window, message, wParam, lParam);
    // The brush belongs to whoever answered, so the painter does not delete it.
    return reinterpret_cast<HBRUSH>(brush);
}

void PaintEdit(HWND window, CEditState& state, HDC dc, const RECT& client) {
    const DWORD style = WindowStyle(window);
    // Read-only and disabled controls ask with WM_CTLCOLORSTATIC, so the parent can colour them
    // apart from editable ones.
    const bool isStatic = (style & ES_READONLY) != 0 || IsWindowEnabled(window) == FALSE;
    HBRUSH brush = AskColours(window, dc, isStatic);
    // Read after AskColours, because the parent answers with a brush but sets the text and
    // background colours on the DC itself.
    const COLORREF textColour = GetTextColor(dc);
    const COLORREF backColour = GetBkColor(dc);
    FillRect(dc, &client, brush);
    FrameBox(dc, client, GetSysColor(COLOR_BTNSHADOW));
    const std::string text = WindowText(window);
    RECT inner = client;
    InflateRect(&inner, -EditMargin, -1);
    // Keeps scrolled text off the frame, which is why the frame is drawn before it.
    // CommonControlMessage restores the clipping, font and colours afterwards.
    IntersectClipRect(dc, inner.left, inner.top, inner.right, inner.bottom);
    SelectObject(dc, ControlFont(state));
    // Opaque text paints its own background, which is how the selection gets its highlight bar.
    SetBkMode(dc, OPAQUE);
    const UINT format = DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_NOCLIP;
    const auto xOf = [&](int position) {
        const std::string_view before = std::string_view(text).substr(0, static_cast<std::size_t>(position));
        // The reverse of PositionAt: with inner.left 2, a scroll of 24 and a prefix 72 pixels
        // wide, the result is x 50.
        return inner.left - state.scroll + MeasureControlText(window, state, before).cx;
    };
    const auto draw = [&](int from, int to, COLORREF foreground, COLORREF background) {
        RECT place{xOf(from), inner.top, inner.right, inner.bottom};
        SetTextColor(dc, foreground);
        SetBkColor(dc, background);
        DrawTextA(dc, text.data() + from, to - from, &place, format);
    };
    // The whole text first, then the selected part again over it, starting at the width of the
    // text before it.
    draw(0, static_cast<int>(text.size()), textColour, backColour);
    const bool focused = GetFocus() == window;
    if (focused && state.anchor != state.caret)
        draw(SelectionStart(state), SelectionEnd(state), GetSysColor(COLOR_HIGHLIGHTTEXT),
             GetSysColor(COLOR_HIGHLIGHT));
    // The caret is a one-pixel bar, drawn only with the focus and without a selection; an
    // unfocused control shows neither caret nor highlight.
    if (state.caretShown && focused && state.anchor == state.caret) {
        const int x = xOf(state.caret);
        FillBox(dc, RECT{x, inner.top + 1, x + 1, inner.bottom - 1}, textColour);
    }
}

} // namespace

LRESULT EditProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return ControlProcedure<CEditState>(window, message, wParam, lParam, HandleEdit, PaintEdit);
}

} // namespace Platform::Internal

namespace Platform::Desktop {

// A copy of the moment, with offsets in bytes and the selection's start never after its end;
// `caret` tells which end moves. Nullopt for a window that is not such a control.
std::optional<SEditState> DescribeEdit(HWND edit) {
    auto state = Internal::FindControl<Internal::CEditState>(edit);
    if (state == nullptr)
        return std::nullopt;
    SEditState description;
    description.text = Internal::WindowText(edit);
    description.selectionStart = Internal::SelectionStart(*state);
    description.selectionEnd = Internal::SelectionEnd(*state);
    description.caret = state->caret;
    description.caretShown = state->caretShown;
    description.scroll = state->scroll;
    return description;
}

} // namespace Platform::Desktop
