// The scrollable pane: its content, scroll ranges, scrolling and its key and wheel handling.
#include "Orvik/GUI/Widgets/ScrollablePane.h"

#include "Orvik/GUI/MessageHandlers.h"
#include "Orvik/GUI/Win32Events.h"
#include "Orvik/GUI/WindowHelpers.h"

#include <algorithm>
#include <climits>

namespace Orvik::GUI::Widgets {

namespace {

// Scroll amounts are worked out in 64 bits (a repeat count times a step may leave the int range)
// and handed to the platform clamped.
int ClampScrollPosition(long long position) {
    // Out-of-range input goes to the nearer end: 3,000,000,000 becomes 2,147,483,647 instead of
    // wrapping negative. SetScrollInfo then narrows the result to the bar's real range.
    return static_cast<int>(std::clamp<long long>(position, INT_MIN, INT_MAX));
}

void ApplyScrollRange(HWND window, int bar, int maximum, int page) {
    SCROLLINFO info{};
    info.cbSize = sizeof(SCROLLINFO);
    // SIF_POS is left out, so no position is set here; the platform itself pulls the old one back
    // if it no longer fits.
    info.fMask = SIF_RANGE | SIF_PAGE;
    info.nMin = 0;
    info.nMax = maximum; // the content size itself: the last page ends one pixel past it
    // A negative page cast to UINT would become huge (-1 gives 4,294,967,295), hence the floor of
    // 0.
    info.nPage = static_cast<UINT>(std::max(page, 0));
    SetScrollInfo(window, bar, &info, TRUE);
}

// On false the info holds nothing usable, and the callers leave the content where it is.
bool ReadScrollInfo(HWND window, int bar, SCROLLINFO& info) {
    info = SCROLLINFO{};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_ALL;
    return GetScrollInfo(window, bar, &info) != FALSE;
}

} // namespace

// The next targets are fetched with qualified CWidget:: calls. A plain call would reach this
// class's overrides and hand each pane target itself as its successor, so unhandled input would go
// round in circles.
CScrollablePane::CScrollablePane()
    : m_paneMouseTarget(*this, CWidget::GetMouseTarget()), m_paneKeyboardTarget(*this, CWidget::GetKeyboardTarget()),
      m_background(Graphics::CColor::FromColorRef(GetSysColor(COLOR_WINDOW)), true),
      m_updateCommand(this, &CScrollablePane::UpdateScrollBars) {}

// Runs while m_updateCommand still exists, so that the content's event loses its listener before
// the command is destroyed.
CScrollablePane::~CScrollablePane() { SetContent(nullptr); }

bool CScrollablePane::Create(IWidget& parent) { return CreateChildWindow(parent.GetHandle(), true, false, 0); }

void CScrollablePane::SetContent(IWidget* content) {
    // Must come before SetObject, after which the previous content can no longer be reached.
    // Setting the same content twice also stays correct: the listener is removed and added again,
    // never doubled.
    if (IWidget* previous = m_content.GetObject())
        previous->GetSizeChangedEvent().RemoveListener(&m_updateCommand);
    m_content.SetObject(content, Core::TOwnership<IWidget>::kNotOwned);
    if (content != nullptr) {
        content->GetSizeChangedEvent().AddListener(&m_updateCommand);
        content->SetParent(this);
        content->SetPosition({0, 0});
    }
    // Needed even without new content: the size then falls back to a default C2DSize and the old
    // ranges are replaced.
    UpdateScrollBars();
}

void CScrollablePane::EnableHorizontalScrollBar() { SetStyle(m_window, WS_HSCROLL, true); }

void CScrollablePane::EnableVerticalScrollBar() { SetStyle(m_window, WS_VSCROLL, true); }

bool CScrollablePane::HasHorizontalScrollBar() const { return HasStyle(m_window, WS_HSCROLL); }

bool CScrollablePane::HasVerticalScrollBar() const { return HasStyle(m_window, WS_VSCROLL); }

void CScrollablePane::UpdateScrollBars() {
    IWidget* content = m_content.GetObject();
    const Core::C2DSize size = content != nullptr ? content->GetSize() : Core::C2DSize();
    // Compares only the content's size. A change of the client size would be missed here, so
    // OnWmSize calls SetRanges directly.
    if (size == m_contentSize)
        return;
    m_contentSize = size;
    SetRanges(GetClientSize());
}

// Content 500 high in a client area 200 high gives the vertical bar a range of 0 to 500 and a page
// of 200, so its last position is 500 - 200 + 1 = 301.
void CScrollablePane::SetRanges(const Core::C2DSize& client) {
    SetRange(SB_VERT, m_contentSize.height, client.height);
    SetRange(SB_HORZ, m_contentSize.width, client.width);
}

void CScrollablePane::SetRange(int bar, int maximum, int page) {
    SCROLLINFO before;
    // Read before the new range is applied, because afterwards the old position may be gone. With
    // page 200 and position 250, shrinking the content from 500 to 300 lowers the last position to
    // 101, and FollowPosition moves the content down by 149.
    const bool hadPosition = ReadScrollInfo(m_window, bar, before);
    ApplyScrollRange(m_window, bar, maximum, page);
    // A smaller content or a larger page may pull the position back into the range: the content
    // follows, or its top or left end could never be scrolled into view again.
    if (hadPosition)
        FollowPosition(bar, before.nPos);
}

void CScrollablePane::ScrollHorizontally(int lines) {
    if (lines != 0)
        ScrollBy(SB_HORZ, static_cast<long long>(lines) * m_horizontalStep);
}

// Positive lines move the view down, negative ones up: 3 lines at a step of 20 ask for 60 pixels.
// The cast comes before the multiplication, so the product cannot overflow an int.
void CScrollablePane::ScrollVertically(int lines) {
    if (lines != 0)
        ScrollBy(SB_VERT, static_cast<long long>(lines) * m_verticalStep);
}

void CScrollablePane::ScrollPage(bool down) {
    SCROLLINFO info;
    if (!ReadScrollInfo(m_window, SB_VERT, info))
        return;
    // nPage is unsigned, so it is widened before the minus sign: -200 taken directly on the UINT
    // would be 4,294,967,096.
    const long long page = info.nPage;
    ScrollTo(SB_VERT, info.nPos, info.nPos + (down ? page : -page));
}

void CScrollablePane::ScrollBy(int bar, long long pixels) {
    SCROLLINFO info;
    if (ReadScrollInfo(m_window, bar, info))
        ScrollTo(bar, info.nPos, info.nPos + pixels);
}

// The caller passes the position it read before the change, which FollowPosition needs to work out
// the distance. With a last position of 301, a step of 20 down from 290 asks for 310, ends at 301
// and moves the content by 11 only.
void CScrollablePane::ScrollTo(int bar, int oldPosition, long long position) {
    SCROLLINFO info{};
    info.cbSize = sizeof(SCROLLINFO);
    info.fMask = SIF_POS;
    info.nPos = ClampScrollPosition(position);
    SetScrollInfo(m_window, bar, &info, TRUE); // the platform keeps it inside the range
    FollowPosition(bar, oldPosition);
}

void CScrollablePane::FollowPosition(int bar, int oldPosition) {
    SCROLLINFO info;
    // Reads the position back instead of relying on the requested one, since the platform may have
    // limited it.
    if (!ReadScrollInfo(m_window, bar, info) || info.nPos == oldPosition)
        return;
    // Old minus new: when the position grows, the result is negative and the content moves up or
    // left.
    const int moved = ClampScrollPosition(static_cast<long long>(oldPosition) - info.nPos);
    // The whole client area (no rectangle) is the one form that moves the child windows too.
    ScrollWindow(m_window, bar == SB_HORZ ? moved : 0, bar == SB_VERT ? moved : 0, nullptr, nullptr);
    // Paints the strip that ScrollWindow uncovered at once, so that it does not stay blank while
    // scroll requests keep coming.
    UpdateWindow(m_window);
}

// One switch serves both bars because the horizontal request codes have the same values as the
// vertical ones; only the step depends on the axis.
void CScrollablePane::HandleScrollRequest(int bar, int request) {
    SCROLLINFO info;
    if (!ReadScrollInfo(m_window, bar, info))
        return;
    const long long step = bar == SB_VERT ? m_verticalStep : m_horizontalStep;
    const long long position = info.nPos;
    const long long page = info.nPage;
    switch (request) {
    case SB_LINEUP: // SB_LINELEFT
        return ScrollTo(bar, info.nPos, position - step);
    case SB_LINEDOWN: // SB_LINERIGHT
        return ScrollTo(bar, info.nPos, position + step);
    case SB_PAGEUP: // SB_PAGELEFT
        return ScrollTo(bar, info.nPos, position - page);
    case SB_PAGEDOWN: // SB_PAGERIGHT
        return ScrollTo(bar, info.nPos, position + page);
    case SB_THUMBTRACK:
        // nTrackPos is a full 32-bit position, whereas the scroll message itself carries only 16
        // bits and would wrap on content taller than 65,535 pixels.
        return ScrollTo(bar, info.nPos, info.nTrackPos);
    case SB_TOP: // SB_LEFT: both axes go to their ends
        return ScrollTo(bar, info.nPos, info.nMin);
    case SB_BOTTOM: // SB_RIGHT
        // Asks for more than can be reached; the platform stops at the last full page, 301 for a
        // range of 500 and a page of 200.
        return ScrollTo(bar, info.nPos, info.nMax);
    default: // SB_THUMBPOSITION, SB_ENDSCROLL: the thumb already went where it was dragged
        return;
    }
}

void CScrollablePane::HandleNativeEvent(INativeEvent& event) {
    static constexpr TMessageHandler<void (CScrollablePane::*)(INativeEvent&)> kHandlers[] = {
        {WM_SIZE, &CScrollablePane::OnWmSize},
        {WM_VSCROLL, &CScrollablePane::OnWmVScroll},
        {WM_HSCROLL, &CScrollablePane::OnWmHScroll},
    };
    // A message found in the table does not reach the base class unless its handler passes it on,
    // as OnWmSize does.
    if (!CallMessageHandler(kHandlers, event, *this, event))
        CWidget::HandleNativeEvent(event);
}

void CScrollablePane::OnWmSize(INativeEvent& event) {
    CWidget::HandleNativeEvent(event);
    const LPARAM size = event.GetLParam();
    // The low word is the new client width, the high word the height. The stored content size is
    // reused, as only the pages change.
    SetRanges({LOWORD(size), HIWORD(size)});
    event.SetResult(0);
}

void CScrollablePane::OnWmVScroll(INativeEvent& event) {
    HandleScrollRequest(SB_VERT, LOWORD(event.GetWParam()));
    event.SetResult(0);
}

void CScrollablePane::OnWmHScroll(INativeEvent& event) {
    HandleScrollRequest(SB_HORZ, LOWORD(event.GetWParam()));
    event.SetResult(0);
}

void CScrollablePane::CPaneMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
    if (m_pane->HasVerticalScrollBar())
        m_pane->ScrollVertically(-event.GetWheelSteps()); // away from the user scrolls up
    else
        CMouseTarget::OnMouseWheel(event);
}

// A held key arrives with its repeat count, so 3 repeats scroll 3 lines in one go; the page keys
// move one page per event whatever the count.
void CScrollablePane::CPaneKeyboardTarget::OnKeyDown(const IKeyEvent& event) {
    const int lines = event.GetRepeatCount();
    switch (event.GetKey()) {
    case kKeyUp:
        return m_pane->ScrollVertically(-lines);
    case kKeyDown:
        return m_pane->ScrollVertically(lines);
    case kKeyLeft:
        return m_pane->ScrollHorizontally(-lines);
    case kKeyRight:
        return m_pane->ScrollHorizontally(lines);
    case kKeyPageUp:
        return m_pane->ScrollPage(false);
    case kKeyPageDown:
        return m_pane->ScrollPage(true);
    default:
        return CKeyboardTarget::OnKeyDown(event);
    }
}

// Keep the keys in step with OnKeyDown: a key handled there but absent here is left to the base
// target's answer.
bool CScrollablePane::CPaneKeyboardTarget::WantsKey(const IKeyEvent& event) {
    switch (event.GetKey()) {
    case kKeyLeft:
    case kKeyRight:
        return m_pane->HasHorizontalScrollBar();
    case kKeyUp:
    case kKeyDown:
    case kKeyPageUp:
    case kKeyPageDown:
        return m_pane->HasVerticalScrollBar();
    default:
        return CKeyboardTarget::WantsKey(event);
    }
}

} // namespace Orvik::GUI::Widgets
