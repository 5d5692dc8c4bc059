// The window tree and z-order, positions and sizes (SetWindowPos and its messages), coordinate
// conversions, the non-client frame and the system metrics, and the rectangle helpers.
#include "MessageQueue.h"
#include "WindowManager.h"

#include <algorithm>

using namespace Platform::Internal;

namespace {

// These four values are positions, not handles, so they must be recognised before a handle lookup,
// which would fail on them.
bool IsInsertAfterValue(HWND insertAfter) {
    return insertAfter == HWND_TOP || insertAfter == HWND_BOTTOM || insertAfter == HWND_TOPMOST ||
           insertAfter == HWND_NOTOPMOST;
}

// A window procedure can answer with a right edge left of the left one. Raising the far edges
// keeps sizes from going negative: {10, 10, 4, 50} becomes {10, 10, 10, 50}.
RECT Normalized(const RECT& rect) {
    return RECT{rect.left, rect.top, std::max(rect.left, rect.right), std::max(rect.top, rect.bottom)};
}

// The screen position of the window's client origin; (0, 0) for NULL, the screen.
bool ClientOriginLocked(HWND window, POINT& origin) {
    origin = POINT{0, 0};
    if (window == nullptr)
        return true;
    // An unknown handle returns false with the last error set by FindLocked.
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return false;
    origin = ParentOriginLocked(*record);
    origin.x += record->client.left;
    origin.y += record->client.top;
    return true;
}

// What a move, resize, show or hide uncovers: the parent's part the window left, the new part of
// the window's client area, or the whole window when it appears. The window's own pixels move
// with it.
void RepaintAfterMoveLocked(CWindowRecord& record, bool wasVisible, const RECT& oldRect, const RECT& oldClient) {
    // The record already holds the new state here, so the old one has to come in through the
    // parameters.
    const bool visible = (record.style & WS_VISIBLE) != 0;
    const RECT client{0, 0, record.client.right - record.client.left, record.client.bottom - record.client.top};
    if (wasVisible) {
        // A 100 by 100 window moved from x 0 to x 20 uncovers only the strip {0, 0, 20, 100}. A
        // window that was hidden uncovers its whole old rectangle, as nothing is subtracted.
        CRegion left = CRegion::FromRect(oldRect);
        if (visible)
            left = CRegion::Combine(left, CRegion::FromRect(record.rect), RGN_DIFF);
        for (const RECT& part : left.Rects())
            ExposeLocked(record.parent, part);
    }
    if (visible && !wasVisible) {
        InvalidateLocked(record, CRegion::FromRect(client), true, RDW_ALLCHILDREN);
    } else if (visible) {
        // Both rectangles start at (0, 0), so a pure move or a shrink leaves nothing to paint.
        // Growing from 100 by 50 to 120 by 50 leaves {100, 0, 120, 50}.
        const CRegion grown = CRegion::Combine(
            CRegion::FromRect(client),
            CRegion::FromRect(0, 0, oldClient.right - oldClient.left, oldClient.bottom - oldClient.top), RGN_DIFF);
        InvalidateLocked(record, grown, true, RDW_ALLCHILDREN);
    }
}

} // namespace

namespace Platform::Internal {

BOOL PositionWindow(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    // A value here is the answer of the same call repeated through OnOwnerThread. Without one the
    // work goes on in this thread, where FindOwnLocked demands that the window belongs to it.
    if (auto forwarded =
            OnOwnerThread(window, [=] { return PositionWindow(window, insertAfter, x, y, width, height, flags); }))
        return *forwarded;
    // This is the working copy that the window procedure may edit. From here on the decisions read
    // `position`, not the parameters.
    WINDOWPOS position{window, insertAfter, x, y, width, height, flags};
    RECT oldRect;
    RECT oldClient;
    {
        auto lock = LockWindows();
        CWindowRecord* record = FindOwnLocked(window);
        if (record == nullptr)
            return FALSE;
        if ((flags & SWP_NOZORDER) == 0 && !IsInsertAfterValue(insertAfter)) {
            // A window cannot go below itself, so this request keeps the z-order as it is.
            if (insertAfter == window) {
                position.flags |= SWP_NOZORDER;
            } else {
                CWindowRecord* after = FindLocked(insertAfter);
                // The z-order is kept per parent, so the reference window must share the parent.
                // The lookup's own error is replaced to report a bad argument.
                if (after == nullptr || after->parent != record->parent) {
                    SetLastError(ERROR_INVALID_PARAMETER);
                    return FALSE;
                }
            }
        }
        // The rectangles are copied because the lock is let go before the messages, and the record
        // may be gone after them.
        oldRect = record->rect;
        oldClient = record->client;
    }
    // Limits the values and turns a move or resize that changes nothing into its "no" flag. It
    // only adds flags. Moving to the present corner sets SWP_NOMOVE, and an unchanged size sets
    // SWP_NOSIZE, which also spares WM_NCCALCSIZE unless the frame changed.
    const auto clampPosition = [&] {
        position.x = ClampCoordinate(position.x);
        position.y = ClampCoordinate(position.y);
        position.cx = ClampExtent(position.cx);
        position.cy = ClampExtent(position.cy);
        if ((position.flags & SWP_NOSIZE) == 0 && position.cx == oldRect.right - oldRect.left &&
            position.cy == oldRect.bottom - oldRect.top)
            position.flags |= SWP_NOSIZE;
        if ((position.flags & SWP_NOMOVE) == 0 && position.x == oldRect.left && position.y == oldRect.top)
            position.flags |= SWP_NOMOVE;
    };
    clampPosition();
    if ((position.flags & SWP_NOSENDCHANGING) == 0) {
        SendMessageA(window, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&position));
        // The handler may have written any position or size into the structure, so the limits are
        // applied again.
        clampPosition();
    }
    RECT newRect = oldRect;
    // The move comes first because the size is measured from the new corner. {10, 10, 110, 60}
    // moved to (30, 10) is {30, 10, 130, 60}, and a width of 200 then makes it {30, 10, 230, 60}.
    if ((position.flags & SWP_NOMOVE) == 0)
        OffsetRect(&newRect, position.x - oldRect.left, position.y - oldRect.top);
    if ((position.flags & SWP_NOSIZE) == 0) {
        newRect.right = newRect.left + position.cx;
        newRect.bottom = newRect.top + position.cy;
    }
    RECT newClient = oldClient;
    if ((position.flags & SWP_NOSIZE) == 0 || (position.flags & SWP_FRAMECHANGED) != 0) {
        // The first rectangle goes in as the new window rectangle and comes back as the new client
        // rectangle; the other two tell the procedure the old window and client rectangles.
        NCCALCSIZE_PARAMS sizes{{newRect, oldRect, oldClient}, &position};
        SendMessageA(window, WM_NCCALCSIZE, TRUE, reinterpret_cast<LPARAM>(&sizes));
        newClient = Normalized(sizes.rgrc[0]);
    } else {
        // With the same size and frame the client area simply travels with the window, so the
        // procedure is not asked.
        OffsetRect(&newClient, newRect.left - oldRect.left, newRect.top - oldRect.top);
    }
    bool hidden = false;
    bool activate = false;
    {
        auto lock = LockWindows();
        // The record is looked up anew, since the handlers of the messages above may have
        // destroyed the window.
        CWindowRecord* record = FindLocked(window);
        if (record == nullptr)
            return FALSE;
        // Visibility is read before the show and hide flags change the style, because the repaint
        // compares the two states.
        const bool wasVisible = (record->style & WS_VISIBLE) != 0;
        record->rect = newRect;
        record->client = newClient;
        // What is left to paint lies inside the client area: a window made smaller drops the rest,
        // which no validation could reach any more (its WM_PAINT would come back for ever).
        const RECT clientBounds{0, 0, newClient.right - newClient.left, newClient.bottom - newClient.top};
        record->update = CRegion::Combine(record->update, CRegion::FromRect(clientBounds), RGN_AND);
        if (record->update.IsEmpty())
            record->erase = false;
        // The handler may have replaced `hwndInsertAfter` with a handle that was never checked.
        // PlaceLocked puts the window at the top of its band, or of its siblings, when it does not
        // find that handle.
        if ((position.flags & SWP_NOZORDER) == 0)
            PlaceLocked(*record, position.hwndInsertAfter, (position.flags & SWP_NOOWNERZORDER) == 0);
        if ((position.flags & SWP_SHOWWINDOW) != 0)
            record->style |= WS_VISIBLE;
        // Hiding is applied after showing, so a request with both flags ends hidden.
        if ((position.flags & SWP_HIDEWINDOW) != 0 && (record->style & WS_VISIBLE) != 0) {
            record->style &= ~WS_VISIBLE;
            hidden = true;
        }
        if ((position.flags & SWP_NOREDRAW) == 0)
            RepaintAfterMoveLocked(*record, wasVisible, oldRect, oldClient);
        // Only the decision is made here. The activation sends messages, so it waits until the
        // lock is released and the window has heard of its new position.
        activate =
            (position.flags & SWP_NOACTIVATE) == 0 && record->parent == nullptr && (record->style & WS_VISIBLE) != 0;
    }
    // LeaveWindow takes the lock itself, and std::mutex cannot be locked twice by one thread, so
    // this has to stay outside the block.
    if (hidden)
        LeaveWindow(window, false);
    // The report carries the final rectangles even where a flag made the request's numbers
    // meaningless, as with SWP_NOMOVE.
    WINDOWPOS changed = position;
    changed.x = newRect.left;
    changed.y = newRect.top;
    changed.cx = newRect.right - newRect.left;
    changed.cy = newRect.bottom - newRect.top;
    // The client flags come from the rectangles, not from the request: a move by 20 sets
    // SWP_NOCLIENTSIZE but not SWP_NOCLIENTMOVE, while a new frame can change the client area of a
    // window that stays put.
    if (newClient.left == oldClient.left && newClient.top == oldClient.top)
        changed.flags |= SWP_NOCLIENTMOVE;
    if (newClient.right - newClient.left == oldClient.right - oldClient.left &&
        newClient.bottom - newClient.top == oldClient.bottom - oldClient.top)
        changed.flags |= SWP_NOCLIENTSIZE;
    SendMessageA(window, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&changed));
    // The handler of WM_WINDOWPOSCHANGED may have destroyed the window.
    if (activate && IsWindow(window))
        MoveActivation(GetCurrentThreadId(), window);
    return TRUE;
}

void ApplyFrameChange(HWND window) {
    // SWP_FRAMECHANGED makes PositionWindow send WM_NCCALCSIZE although the size is the same. The
    // zeros and HWND_TOP are ignored because of the other flags.
    PositionWindow(window, HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
}

} // namespace Platform::Internal

HWND GetParent(HWND window) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return nullptr;
    if (record->parent != nullptr)
        return record->parent;
    // Only a popup reports its owner. Another top-level window gives null even when it has one,
    // and GetWindow with GW_OWNER still finds it.
    return (record->style & WS_POPUP) != 0 ? record->owner : nullptr;
}

HWND GetAncestor(HWND window, UINT relation) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return nullptr;
    switch (relation) {
    case GA_PARENT:
        return record->parent;
    case GA_ROOT:
        return RootLocked(record)->handle;
    case GA_ROOTOWNER: {
        CWindowRecord* root = RootLocked(record);
        // The owner may be a child window, so each step goes to the owner and then up to that
        // window's root. A dialog owned by a button in the main window leads to the main window.
        // The walk ends at a root without an owner or with one no longer in the table.
        while (CWindowRecord* owner = root->owner == nullptr ? nullptr : PeekLocked(root->owner))
            root = RootLocked(owner);
        return root->handle;
    }
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND GetWindow(HWND window, UINT relation) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return nullptr;
    if (relation == GW_OWNER)
        return record->owner;
    if (relation == GW_CHILD)
        return record->children.empty() ? nullptr : record->children.front();
    const std::vector<HWND>& siblings = SiblingsLocked(*record);
    auto at = std::find(siblings.begin(), siblings.end(), window);
    switch (relation) {
    case GW_HWNDFIRST:
        return siblings.empty() ? nullptr : siblings.front();
    case GW_HWNDLAST:
        return siblings.empty() ? nullptr : siblings.back();
    // The list runs from topmost down, so "next" is the window just below and "previous" the one
    // just above. Running off either end gives null without setting an error.
    case GW_HWNDNEXT:
        return at == siblings.end() || at + 1 == siblings.end() ? nullptr : *(at + 1);
    case GW_HWNDPREV:
        return at == siblings.end() || at == siblings.begin() ? nullptr : *(at - 1);
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

HWND GetTopWindow(HWND window) {
    auto lock = LockWindows();
    // A null window stands for the desktop, whose topmost window leads the list.
    if (window == nullptr) {
        const auto& list = WindowState().topLevel;
        return list.empty() ? nullptr : list.front();
    }
    CWindowRecord* record = FindLocked(window);
    return record == nullptr || record->children.empty() ? nullptr : record->children.front();
}

BOOL IsChild(HWND parent, HWND window) {
    // IsInsideLocked counts a window as inside itself, but a window is not its own child, so that
    // case is answered first.
    if (parent == nullptr || window == parent)
        return FALSE;
    auto lock = LockWindows();
    return IsInsideLocked(parent, window) ? TRUE : FALSE;
}

HWND SetParent(HWND window, HWND newParent) {
    auto lock = LockWindows();
    CWindowRecord* record = FindOwnLocked(window);
    if (record == nullptr)
        return nullptr;
    if (newParent != nullptr) {
        // Both windows must belong to the calling thread; FindOwnLocked sets the error when one
        // does not.
        CWindowRecord* parent = FindOwnLocked(newParent);
        if (parent == nullptr)
            return nullptr;
        // A loop of parents would also keep walks such as RootLocked from ever ending.
        if (IsInsideLocked(window, newParent)) { // a window cannot hold itself
            SetLastError(ERROR_INVALID_PARAMETER);
            return nullptr;
        }
    }
    HWND old = record->parent;
    // The window must leave its old list before `parent` changes, because SiblingsLocked finds the
    // list through that field. Afterwards the old parent would keep a stale entry. The rectangles
    // keep their numbers, which now count from the new parent's client origin.
    UnlinkLocked(*record);
    record->parent = newParent;
    PlaceLocked(*record, HWND_TOP);
    return old;
}

BOOL SetWindowPos(HWND window, HWND insertAfter, int x, int y, int width, int height, UINT flags) {
    return PositionWindow(window, insertAfter, x, y, width, height, flags);
}

BOOL MoveWindow(HWND window, int x, int y, int width, int height, BOOL repaint) {
    // HWND_TOP has no effect here because SWP_NOZORDER is set.
    return PositionWindow(window, HWND_TOP, x, y, width, height,
                          SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0U : SWP_NOREDRAW));
}

// Without SWP_NOACTIVATE, a visible top-level window is activated as well as raised. A hidden one
// is raised but stays hidden.
BOOL BringWindowToTop(HWND window) { return PositionWindow(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

BOOL GetWindowRect(HWND window, LPRECT rect) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr || rect == nullptr)
        return FALSE;
    // The stored rectangle is relative to the parent's client area. With that origin at (108,
    // 131), {10, 10, 60, 30} becomes {118, 141, 168, 161}; a top-level window is shifted by
    // nothing.
    const POINT origin = ParentOriginLocked(*record);
    *rect = record->rect;
    OffsetRect(rect, origin.x, origin.y);
    return TRUE;
}

BOOL GetClientRect(HWND window, LPRECT rect) {
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr || rect == nullptr)
        return FALSE;
    *rect = RECT{0, 0, record->client.right - record->client.left, record->client.bottom - record->client.top};
    return TRUE;
}

BOOL ClientToScreen(HWND window, POINT* point) {
    auto lock = LockWindows();
    POINT origin;
    // ClientOriginLocked would take null as the screen, but this call refuses it. MapWindowPoints
    // is the one that accepts it.
    if (window == nullptr || point == nullptr || !ClientOriginLocked(window, origin))
        return FALSE;
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND window, POINT* point) {
    auto lock = LockWindows();
    POINT origin;
    if (window == nullptr || point == nullptr || !ClientOriginLocked(window, origin))
        return FALSE;
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

int MapWindowPoints(HWND from, HWND to, POINT* points, UINT count) {
    auto lock = LockWindows();
    POINT fromOrigin;
    POINT toOrigin;
    if (!ClientOriginLocked(from, fromOrigin) || !ClientOriginLocked(to, toOrigin))
        return 0;
    SetLastError(ERROR_SUCCESS); // a shift of 0 is a valid answer
    // The shift goes through the screen: from a client origin of (108, 131) to the screen it is
    // (108, 131), so the point (5, 5) becomes (113, 136).
    const int dx = fromOrigin.x - toOrigin.x;
    const int dy = fromOrigin.y - toOrigin.y;
    // Null points are allowed and only give the shift.
    for (UINT i = 0; points != nullptr && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    // The shift across is in the low word and the shift down in the high word. Each is cut to 16
    // bits, so -1 is stored as 0xFFFF and must be read as a signed word.
    return MAKELONG(static_cast<WORD>(dx), static_cast<WORD>(dy));
}

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL hasMenu, DWORD exStyle) {
    if (rect == nullptr)
        return FALSE;
    // Grows a wanted client rectangle to the window around it. {0, 0, 640, 480} with a caption, a
    // thick frame and a menu becomes {-8, -51, 648, 488}.
    const RECT frame = FrameOf(style, exStyle, hasMenu != FALSE);
    rect->left -= frame.left;
    rect->top -= frame.top;
    rect->right += frame.right;
    rect->bottom += frame.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL hasMenu) { return AdjustWindowRectEx(rect, style, hasMenu, 0); }

// The answers are constants and do not depend on the host's display. FrameOf builds frame widths
// from them, so a changed value changes client sizes too.
int GetSystemMetrics(int index) {
    constexpr int ScreenWidth = 1920;
    constexpr int ScreenHeight = 1080;
    switch (index) {
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXVIRTUALSCREEN:
        return ScreenWidth;
    case SM_CYSCREEN:
    case SM_CYVIRTUALSCREEN:
        return ScreenHeight;
    case SM_CYFULLSCREEN:
        // The height left under a caption, whose 23 must match SM_CYCAPTION: 1080 - 23 = 1057.
        return ScreenHeight - 23;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB:
        return 17;
    case SM_CYCAPTION:
        return 23;
    case SM_CYSMCAPTION:
        return 17;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
    case SM_CXPADDEDBORDER:
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 20;
    case SM_CXMINTRACK:
        return 136;
    case SM_CYMINTRACK:
        return 39;
    case SM_CMOUSEBUTTONS:
        return 3;
    case SM_MOUSEWHEELPRESENT:
    case SM_CMONITORS:
        return 1;
    default:
        // An unknown index gives 0 without setting an error, so callers cannot tell it from a
        // metric that is 0.
        return 0;
    }
}

// No window has a menu bar here, which fits FrameOf for a live window passing false for it.
HMENU GetMenu(HWND) { return nullptr; }

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (rect == nullptr)
        return FALSE;
    *rect = RECT{left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) { return SetRect(rect, 0, 0, 0, 0); }

BOOL CopyRect(LPRECT destination, LPCRECT source) {
    if (destination == nullptr || source == nullptr)
        return FALSE;
    *destination = *source;
    return TRUE;
}

// A null rectangle counts as empty, and so does one whose edges meet or cross, such as {5, 5, 5,
// 10}.
BOOL IsRectEmpty(LPCRECT rect) {
    return rect == nullptr || rect->right <= rect->left || rect->bottom <= rect->top ? TRUE : FALSE;
}

// Null equals nothing, not even another null. The edges are compared, so two empty rectangles at
// different places differ.
BOOL EqualRect(LPCRECT first, LPCRECT second) {
    return first != nullptr && second != nullptr && first->left == second->left && first->top == second->top &&
                   first->right == second->right && first->bottom == second->bottom
               ? TRUE
               : FALSE;
}

// The right and bottom edges lie outside, so rectangles that touch share no point: {0, 0, 10, 10}
// holds (9, 9) but not (10, 10).
BOOL PtInRect(LPCRECT rect, POINT point) {
    return rect != nullptr && point.x >= rect->left && point.x < rect->right && point.y >= rect->top &&
                   point.y < rect->bottom
               ? TRUE
               : FALSE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (rect == nullptr)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

// Each side moves, so the width changes by twice `dx`: {10, 10, 20, 20} inflated by 3 is {7, 7,
// 23, 23}. Negative amounts shrink, and large ones can make the edges cross.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (rect == nullptr)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT destination, LPCRECT first, LPCRECT second) {
    if (destination == nullptr)
        return FALSE;
    if (first == nullptr || second == nullptr) {
        SetRectEmpty(destination);
        return FALSE;
    }
    // Worked out in a local first, so `destination` may be one of the inputs. Touching rectangles
    // give no overlap: {0, 0, 10, 10} and {10, 0, 20, 10} meet at x 10 with no width, and the
    // result is set to zeros.
    const RECT overlap{std::max(first->left, second->left), std::max(first->top, second->top),
                       std::min(first->right, second->right), std::min(first->bottom, second->bottom)};
    if (IsRectEmpty(&overlap)) {
        SetRectEmpty(destination);
        return FALSE;
    }
    *destination = overlap;
    return TRUE;
}

BOOL UnionRect(LPRECT destination, LPCRECT first, LPCRECT second) {
    if (destination == nullptr || first == nullptr || second == nullptr)
        return FALSE;
    // An empty rectangle is skipped so that its position does not stretch the result. Otherwise
    // the result is the bounding box, gaps included: {0, 0, 10, 10} and {20, 20, 30, 30} give {0,
    // 0, 30, 30}. When both are empty, the second is copied and the answer is FALSE.
    if (IsRectEmpty(first))
        *destination = *second;
    else if (IsRectEmpty(second))
        *destination = *first;
    else
        *destination = RECT{std::min(first->left, second->left), std::min(first->top, second->top),
                            std::max(first->right, second->right), std::max(first->bottom, second->bottom)};
    return IsRectEmpty(destination) ? FALSE : TRUE;
}
