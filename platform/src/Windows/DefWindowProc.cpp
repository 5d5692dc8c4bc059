// The default handling of window messages: one handler per message the stand-in gives a meaning,
// everything else answers 0.
#include "Gdi/WindowDc.h"
#include "WindowManager.h"

#include <cstring>
#include <unordered_map>

using namespace Platform::Internal;

namespace {

// Gives window messages their default behaviour by looking the message up in a table of handlers.
// Several handlers pass work on as further messages: a system close command becomes WM_CLOSE, a
// position change becomes WM_MOVE and WM_SIZE, printing recurses into the children, and cursor and
// wheel messages climb to the parent. Window records are read and written under the windows lock,
// and the handlers copy out what they need and release it before they send a message, since that
// runs other window procedures.
typedef LRESULT (*DefaultHandler)(HWND window, WPARAM wParam, LPARAM lParam);

// The window's client rectangle (in its parent's client coordinates) under the lock; false when the
// window is gone.
bool ClientOf(HWND window, RECT& client) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return false;
    client = record->client;
    return true;
}

// The parent of a child window, whose default handling some messages go on to.
HWND ParentOf(HWND window) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    return record == nullptr ? nullptr : record->parent;
}

void StoreText(HWND window, LPCSTR text) {
    // The copy is made before the lock is taken; null text is stored as an empty string.
    std::string value = text == nullptr ? std::string() : std::string(text);
    auto lock = LockWindows();
    if (CWindowRecord* record = FindLocked(window))
        record->text = std::move(value);
}

LRESULT OnNcCreate(HWND window, WPARAM, LPARAM lParam) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    // A value below 0x10000 is an ordinal rather than a pointer, so it must not be read as a
    // string; the test also covers null.
    if (creation != nullptr && reinterpret_cast<std::uintptr_t>(creation->lpszName) >= 0x10000)
        StoreText(window, creation->lpszName);
    // Answering FALSE to WM_NCCREATE would make the window's creation fail.
    return TRUE;
}

// lParam is a RECT, or NCCALCSIZE_PARAMS whose first rectangle is the one to turn into the client.
LRESULT OnNcCalcSize(HWND window, WPARAM, LPARAM lParam) {
    auto* rect = reinterpret_cast<RECT*>(lParam);
    if (rect == nullptr)
        return 0;
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return 0;
    const RECT frame = FrameOf(*record);
    rect->left += frame.left;
    rect->top += frame.top;
    // Keeps the client from turning inside out when the frame is larger than the window: a width
    // of 10 with 8 on each side gives left 8 and right max(8, 2) = 8, a width of zero.
    rect->right = std::max(rect->left, rect->right - frame.right);
    rect->bottom = std::max(rect->top, rect->bottom - frame.bottom);
    return 0;
}

LRESULT OnClose(HWND window, WPARAM, LPARAM) {
    // Destruction happens only here, so a window procedure can refuse to close by not passing
    // WM_CLOSE on.
    DestroyWindow(window);
    return 0;
}

LRESULT OnSysCommand(HWND window, WPARAM wParam, LPARAM) {
    // The low four bits of the command are reserved for the system and must be masked off before
    // comparing: 0xF063 still means SC_CLOSE, 0xF060.
    if ((wParam & 0xFFF0) == SC_CLOSE)
        SendMessageA(window, WM_CLOSE, 0, 0);
    return 0;
}

LRESULT OnWindowPosChanged(HWND window, WPARAM, LPARAM lParam) {
    const auto* position = reinterpret_cast<const WINDOWPOS*>(lParam);
    RECT client;
    if (position == nullptr || !ClientOf(window, client))
        return 0;
    // WM_MOVE and WM_SIZE come from this handler, so a window procedure that keeps
    // WM_WINDOWPOSCHANGED to itself does not get them from here. A client rectangle of {10, 20,
    // 210, 120} reports position 10, 20 and size 200 by 100.
    if ((position->flags & SWP_NOCLIENTMOVE) == 0)
        SendMessageA(window, WM_MOVE, 0, MAKELPARAM(client.left, client.top));
    if ((position->flags & SWP_NOCLIENTSIZE) == 0)
        SendMessageA(window, WM_SIZE, SIZE_RESTORED,
                     MAKELPARAM(client.right - client.left, client.bottom - client.top));
    return 0;
}

LRESULT OnPaint(HWND window, WPARAM, LPARAM) {
    PAINTSTRUCT paint;
    // The empty pair validates the update region; without it WM_PAINT would keep coming back.
    if (BeginPaint(window, &paint) != nullptr)
        EndPaint(window, &paint);
    return 0;
}

// The class brush over what the DC may draw; 0 without a brush (the background is left as it is).
LRESULT OnEraseBackground(HWND window, WPARAM wParam, LPARAM) {
    HBRUSH brush = nullptr;
    {
        auto lock = LockWindows();
        if (CWindowRecord* record = FindLocked(window))
            brush = record->windowClass->data.hbrBackground;
    }
    // Zero tells the sender that the background has not been erased.
    if (brush == nullptr)
        return 0;
    const auto dc = reinterpret_cast<HDC>(wParam);
    RECT box;
    if (GetClipBox(dc, &box) != ERROR)
        FillRect(dc, &box, brush);
    return 1;
}

// Runs `work` with the DC's origin moved by (dx, dy) and its system clipping cut to the
// rectangle (0, 0, width, height) there, restoring both after.
template <class Work> void InsideArea(HDC dc, int dx, int dy, int width, int height, Work work) {
    // The system clip is kept and put back separately from the saved DC state, which lets calls
    // nest: OnPrint uses one for the client area and another inside it for each child.
    const std::optional<CRegion> clip = GetSystemClip(dc);
    const int saved = SaveDC(dc);
    OffsetViewportOrgEx(dc, dx, dy, nullptr);
    // Must follow the origin change, because the rectangle is relative to the new origin.
    IntersectSystemClip(dc, RECT{0, 0, width, height});
    work();
    RestoreDC(dc, saved);
    SetSystemClip(dc, clip);
}

// The frame (nothing yet: the stand-in keeps the non-client area as the window's surface has it),
// then the client area (erased, printed), then the visible children from the bottom up.
LRESULT OnPrint(HWND window, WPARAM wParam, LPARAM flags) {
    const auto dc = reinterpret_cast<HDC>(wParam);
    if ((flags & PRF_CHECKVISIBLE) != 0 && !IsWindowVisible(window))
        return 0;
    RECT rect;
    RECT client;
    std::vector<std::pair<HWND, RECT>> children; // bottom first, rectangles in client coordinates
    {
        // Everything needed from the record is copied in this block, so the lock is free again
        // when the drawing and the messages below begin.
        auto lock = LockWindows();
        CWindowRecord* record = FindLocked(window);
        if (record == nullptr)
            return 0;
        rect = record->rect;
        client = record->client;
        for (auto child = record->children.rbegin(); child != record->children.rend(); ++child) {
            const CWindowRecord* other = PeekLocked(*child);
            if (other != nullptr && (other->style & WS_VISIBLE) != 0)
                children.emplace_back(*child, other->rect);
        }
    }
    if ((flags & PRF_NONCLIENT) != 0) {
        HDC frame = GetWindowDC(window);
        HRGN outside = CreateRectRgn(0, 0, rect.right - rect.left, rect.bottom - rect.top);
        // Both rectangles are in the parent's client coordinates, so subtracting the window's
        // corner makes them relative to the window: a window at {100, 50, 300, 200} with client
        // {104, 74, 296, 196} gives {4, 24, 196, 146}. Taking that away from the whole window
        // leaves only the frame.
        HRGN inside = CreateRectRgn(client.left - rect.left, client.top - rect.top, client.right - rect.left,
                                    client.bottom - rect.top);
        CombineRgn(outside, outside, inside, RGN_DIFF);
        const int saved = SaveDC(dc);
        ExtSelectClipRgn(dc, outside, RGN_AND);
        BitBlt(dc, 0, 0, rect.right - rect.left, rect.bottom - rect.top, frame, 0, 0, SRCCOPY);
        // The frame's clipping has to go before the client area is printed, since it excludes
        // exactly that area.
        RestoreDC(dc, saved);
        DeleteObject(inside);
        DeleteObject(outside);
        ReleaseDC(window, frame);
    }
    // The order matters: the background first, then the window's own content, then the children
    // over it.
    InsideArea(dc, client.left - rect.left, client.top - rect.top, client.right - client.left,
               client.bottom - client.top, [&] {
                   if ((flags & PRF_ERASEBKGND) != 0)
                       SendMessageA(window, WM_ERASEBKGND, wParam, 0);
                   if ((flags & PRF_CLIENT) != 0)
                       SendMessageA(window, WM_PRINTCLIENT, wParam, flags);
                   if ((flags & PRF_CHILDREN) == 0)
                       return;
                   for (const auto& entry : children) {
                       // Named copies: older clang cannot capture a structured binding in a lambda.
                       HWND child = entry.first;
                       const RECT& place = entry.second;
                       // The child's rectangle is relative to the client origin already set by the
                       // outer call, so the two offsets add up. The flags go on unchanged, and a
                       // child that relies on the default handling prints its own children the
                       // same way.
                       InsideArea(dc, place.left, place.top, place.right - place.left, place.bottom - place.top,
                                  [&, target = child] { SendMessageA(target, WM_PRINT, wParam, flags); });
                   }
               });
    return 0;
}

LRESULT OnSetText(HWND window, WPARAM, LPARAM lParam) {
    StoreText(window, reinterpret_cast<LPCSTR>(lParam));
    return TRUE;
}

LRESULT OnGetText(HWND window, WPARAM wParam, LPARAM lParam) {
    auto* buffer = reinterpret_cast<char*>(lParam);
    if (buffer == nullptr || wParam == 0)
        return 0;
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr) {
        // Leaves the caller a terminated empty string even when the window is gone.
        buffer[0] = '\0';
        return 0;
    }
    const std::string& text = record->text;
    // wParam counts the terminator, hence the minus one. With the three bytes 61 C3 A9 and wParam
    // 3, length starts at 2, byte 2 is a continuation byte, so it drops to 1 and only the first
    // character is copied.
    std::size_t length = std::min<std::size_t>(text.size(), wParam - 1);
    // Cut between characters, never inside a UTF-8 sequence.
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
    return static_cast<LRESULT>(length);
}

LRESULT OnGetTextLength(HWND window, WPARAM, LPARAM) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    // Counted in bytes without the terminator, so a buffer for the whole text needs one more.
    return record == nullptr ? 0 : static_cast<LRESULT>(record->text.size());
}

LRESULT OnActivate(HWND window, WPARAM wParam, LPARAM) {
    if (LOWORD(wParam) == WA_INACTIVE)
        return 0;
    HWND focus = GetFocus();
    // Focus already on a descendant stays there, so activation does not take it from a control.
    if (focus != window && IsChild(window, focus) == FALSE)
        SetFocus(window);
    return 0;
}

LRESULT OnNcHitTest(HWND window, WPARAM, LPARAM lParam) {
    // Screen coordinates, read as signed values because they can be negative left of or above the
    // primary monitor.
    const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return HTNOWHERE;
    const POINT origin = ParentOriginLocked(*record);
    RECT outer = record->rect;
    RECT client = record->client;
    OffsetRect(&outer, origin.x, origin.y);
    OffsetRect(&client, origin.x, origin.y);
    if (!PtInRect(&outer, point))
        return HTNOWHERE;
    if (PtInRect(&client, point))
        return HTCLIENT;
    const int scrollBar = GetSystemMetrics(SM_CXVSCROLL);
    const DWORD frameStyle = FrameStyleOf(*record);
    // The bars lie just outside the client rectangle, the vertical one to its right and the
    // horizontal one below. They are tested before the sizing frame, and the corner between them
    // matches neither and falls through.
    if ((frameStyle & WS_VSCROLL) != 0 && point.x >= client.right && point.x < client.right + scrollBar &&
        point.y >= client.top && point.y < client.bottom)
        return HTVSCROLL;
    if ((frameStyle & WS_HSCROLL) != 0 && point.y >= client.bottom && point.y < client.bottom + scrollBar &&
        point.x >= client.left && point.x < client.right)
        return HTHSCROLL;
    if ((record->style & WS_THICKFRAME) != 0) {
        const int frame = GetSystemMetrics(SM_CXFRAME) + GetSystemMetrics(SM_CXPADDEDBORDER);
        const bool left = point.x < outer.left + frame;
        const bool right = point.x >= outer.right - frame;
        const bool top = point.y < outer.top + frame;
        const bool bottom = point.y >= outer.bottom - frame;
        // The top and bottom edges are tested first so that they can pick out the corners. With a
        // frame of 8 at outer corner 0, 0, the point 3, 2 gives HTTOPLEFT, while 3, 50 in a taller
        // window gives HTLEFT.
        if (top)
            return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom)
            return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left)
            return HTLEFT;
        if (right)
            return HTRIGHT;
    }
    // WS_CAPTION consists of two bits, one of them WS_BORDER, so the whole value is compared; a
    // test for nonzero would give a merely bordered window a caption.
    if ((record->style & WS_CAPTION) == WS_CAPTION && point.y < client.top)
        return HTCAPTION;
    return HTBORDER;
}

LRESULT OnSetCursor(HWND window, WPARAM wParam, LPARAM lParam) {
    HWND parent = ParentOf(window);
    // The question climbs through each parent that uses the default handling; TRUE from above
    // means the cursor is dealt with and the child should leave it alone.
    return parent != nullptr && SendMessageA(parent, WM_SETCURSOR, wParam, lParam) != FALSE ? TRUE : FALSE;
}

LRESULT OnMouseWheel(HWND window, WPARAM wParam, LPARAM lParam) {
    HWND parent = ParentOf(window);
    // An unhandled wheel turn climbs until a window procedure handles it or there is no parent.
    // The position is in screen coordinates, so it needs no conversion on the way.
    return parent == nullptr ? 0 : SendMessageA(parent, WM_MOUSEWHEEL, wParam, lParam);
}

// Alt+F4 closes the top-level window as its close box does.
LRESULT OnSysKeyDown(HWND window, WPARAM wParam, LPARAM lParam) {
    // The focus may be on a child, so the command goes to the root window, where the default path
    // leads through WM_CLOSE and the application can still refuse.
    if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT) != 0)
        SendMessageA(GetAncestor(window, GA_ROOT), WM_SYSCOMMAND, SC_CLOSE, 0);
    return 0;
}

// A parent that does not colour its edit boxes: the window colours, or the face colour behind static
// (disabled or read-only) ones; the brush is the stock system-colour brush.
LRESULT ControlColours(WPARAM wParam, int background) {
    const auto dc = reinterpret_cast<HDC>(wParam);
    SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
    // The same colour as the returned brush, so that the background behind the characters matches
    // the rest of the control. The system owns that brush, and the receiver must not delete it.
    SetBkColor(dc, GetSysColor(background));
    return reinterpret_cast<LRESULT>(GetSysColorBrush(background));
}

LRESULT OnCtlColorEdit(HWND, WPARAM wParam, LPARAM) { return ControlColours(wParam, COLOR_WINDOW); }
LRESULT OnCtlColorStatic(HWND, WPARAM wParam, LPARAM) { return ControlColours(wParam, COLOR_BTNFACE); }

const std::unordered_map<UINT, DefaultHandler>& Handlers() {
    // Built once on first use and constant afterwards, so lookups need no lock. A new handler
    // takes effect only with an entry here.
    static const std::unordered_map<UINT, DefaultHandler> handlers{
        {WM_NCCREATE, OnNcCreate},
        {WM_NCCALCSIZE, OnNcCalcSize},
        {WM_CLOSE, OnClose},
        {WM_SYSCOMMAND, OnSysCommand},
        {WM_WINDOWPOSCHANGED, OnWindowPosChanged},
        {WM_SETTEXT, OnSetText},
        {WM_PAINT, OnPaint},
        {WM_ERASEBKGND, OnEraseBackground},
        {WM_PRINT, OnPrint},
        {WM_GETTEXT, OnGetText},
        {WM_GETTEXTLENGTH, OnGetTextLength},
        {WM_ACTIVATE, OnActivate},
        {WM_NCHITTEST, OnNcHitTest},
        {WM_SETCURSOR, OnSetCursor},
        {WM_MOUSEWHEEL, OnMouseWheel},
        {WM_SYSKEYDOWN, OnSysKeyDown},
        {WM_CTLCOLOREDIT, OnCtlColorEdit},
        {WM_CTLCOLORSTATIC, OnCtlColorStatic},
    };
    return handlers;
}

} // namespace

LRESULT DefWindowProcA(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto& handlers = Handlers();
    auto found = handlers.find(message);
    // The handler is called with no lock taken here; each one takes the windows lock itself where
    // it needs it.
    return found == handlers.end() ? 0 : found->second(window, wParam, lParam);
}
