// Window painting: the windows' surfaces and device contexts, their visible regions, update
// regions, the WM_PAINT of the retrieval order, BeginPaint and EndPaint.
#include "Gdi/WindowDc.h"
#include "MessageQueue.h"
#include "WindowManager.h"

#include <algorithm>
#include <cstring>
#include <optional>

using namespace Platform::Internal;

namespace {

// The most pixels a window surface may have; larger windows draw nothing and cannot be captured.
constexpr long long MaxWindowPixels = 1LL << 26;

// Walks up through the parents: a window with WS_VISIBLE inside a hidden parent does not count as
// shown. A null record ends the loop at once and gives true, so callers pass a record they have
// already found.
bool ShownLocked(const CWindowRecord* record) {
    for (; record != nullptr; record = PeekLocked(record->parent)) {
        if ((record->style & WS_VISIBLE) == 0)
            return false;
    }
    return true;
}

// The window's rectangle and client area in screen coordinates.
RECT ScreenRectLocked(const CWindowRecord& record, bool client) {
    // Both stored rectangles are relative to the same parent origin, so one offset turns either
    // into screen coordinates.
    const POINT origin = ParentOriginLocked(record);
    RECT rect = client ? record.client : record.rect;
    OffsetRect(&rect, origin.x, origin.y);
    return rect;
}

// The client area with its corner moved to (0, 0), the coordinates the update regions use: a
// client rectangle of {14, 40, 214, 140} gives {0, 0, 200, 100}.
RECT ClientBoundsLocked(const CWindowRecord& record) {
    return RECT{0, 0, record.client.right - record.client.left, record.client.bottom - record.client.top};
}

// What a DC of the window may draw on, in screen coordinates.
CRegion VisibleScreenRegionLocked(const CWindowRecord& record, bool client) {
    // A window hidden by itself or by an ancestor gets an empty region, so a DC can still be made
    // for it but has nothing to draw on.
    if (!ShownLocked(&record))
        return CRegion();
    CRegion visible = CRegion::FromRect(ScreenRectLocked(record, client));
    // The sibling list runs from the top of the stacking order, so the windows met before this one
    // lie above it and the loop stops at the window itself. Top-level windows leave early: they
    // are not cut by each other here.
    const auto cutSiblingsAbove = [&](const CWindowRecord& window) {
        if (window.parent == nullptr || (window.style & WS_CLIPSIBLINGS) == 0)
            return;
        for (HWND sibling : SiblingsLocked(window)) {
            if (sibling == window.handle)
                break;
            const CWindowRecord* other = PeekLocked(sibling);
            if (other != nullptr && (other->style & WS_VISIBLE) != 0)
                visible = CRegion::Combine(visible, CRegion::FromRect(ScreenRectLocked(*other, false)), RGN_DIFF);
        }
    };
    cutSiblingsAbove(record);
    // Each ancestor limits the region to its client area, and what lies above that ancestor covers
    // this window too. Whether those siblings are cut depends on the ancestor's own
    // WS_CLIPSIBLINGS, not on the style of the window being drawn.
    for (const CWindowRecord* ancestor = PeekLocked(record.parent); ancestor != nullptr;
         ancestor = PeekLocked(ancestor->parent)) {
        visible = CRegion::Combine(visible, CRegion::FromRect(ScreenRectLocked(*ancestor, true)), RGN_AND);
        cutSiblingsAbove(*ancestor);
    }
    // Children are cut by their whole rectangle, frame included, and only when they are visible
    // themselves.
    if ((record.style & WS_CLIPCHILDREN) != 0) {
        for (HWND child : record.children) {
            const CWindowRecord* other = PeekLocked(child);
            if (other != nullptr && (other->style & WS_VISIBLE) != 0)
                visible = CRegion::Combine(visible, CRegion::FromRect(ScreenRectLocked(*other, false)), RGN_DIFF);
        }
    }
    return visible;
}

// Makes a DC on the window's surface, whose pixel (0, 0) is the window's top left corner, frame
// included. With `update`, given in client coordinates, drawing is limited to that region as well.
HDC WindowDcLocked(CWindowRecord& record, bool client, const CRegion* update) {
    const RECT window = ScreenRectLocked(record, false);
    CRegion visible = VisibleScreenRegionLocked(record, client);
    // From screen to surface coordinates: for a window at (100, 50), the screen point (110, 70)
    // becomes (10, 20).
    visible.Offset(-window.left, -window.top);
    // Where the DC's (0, 0) lies on the surface: the client area's corner inside the frame, or the
    // window's own corner for a window DC.
    const POINT origin{client ? record.client.left - record.rect.left : 0,
                       client ? record.client.top - record.rect.top : 0};
    if (update != nullptr) {
        CRegion painted = *update;
        // The update region has to be moved past the frame before it is combined, since `visible`
        // is already in surface coordinates.
        painted.Offset(origin.x, origin.y);
        visible = CRegion::Combine(visible, painted, RGN_AND);
    }
    return AddWindowDc(record.handle, WindowSurfaceLocked(record), origin, std::move(visible));
}

// Tests only the child's own WS_VISIBLE, not its ancestors; gives null for a handle without a
// record as well as for a hidden child.
CWindowRecord* ShownChildLocked(HWND child) {
    CWindowRecord* record = PeekLocked(child);
    return record != nullptr && (record->style & WS_VISIBLE) != 0 ? record : nullptr;
}

// Returns the surface at the window's present size, creating or resizing it as needed. Null means
// there is nothing to draw on: an empty window, one over MaxWindowPixels, or a surface that could
// not be created.
std::shared_ptr<CSurface> SizedSurfaceLocked(CWindowRecord& record) {
    const long long width = record.rect.right - record.rect.left;
    const long long height = record.rect.bottom - record.rect.top;
    // Taken while the window lock is held; this order, windows first and surfaces second, is the
    // one used throughout these functions.
    auto surfaceLock = LockSurfaces();
    // The product is formed in 64 bits, so large sides do not overflow before the comparison. A
    // window of 8192 by 8192 is exactly at the limit and still gets a surface.
    if (width <= 0 || height <= 0 || width * height > MaxWindowPixels) {
        record.surface.reset();
        return nullptr;
    }
    if (record.surface != nullptr && record.surface->width == width && record.surface->height == height)
        return record.surface;
    auto fresh = CreateSurface(width, height, 32, false, 4);
    if (fresh == nullptr)
        return nullptr;
    if (record.surface == nullptr) {
        record.surface = std::move(fresh);
        return record.surface;
    }
    // Resized in place, so that the DCs on it stay valid; what stays inside keeps its pixels.
    CSurface& surface = *record.surface;
    // Only the part common to both sizes is copied: going from 300 x 200 to 400 x 150 keeps 150
    // rows of 300 pixels, 1200 bytes each.
    const int rows = std::min(surface.height, fresh->height);
    const int columns = std::min(surface.width, fresh->width);
    for (int y = 0; y < rows; ++y)
        std::memcpy(fresh->Row(y), surface.Row(y), static_cast<std::size_t>(columns) * 4);
    // Swaps the contents and not the pointers: everyone holding the shared surface sees the new
    // size, and the old pixels go with `fresh` on return.
    std::swap(surface, *fresh);
    return record.surface;
}

// Adds to (or, with `validate`, removes from) the update regions of the window and, as the flags
// and WS_CLIPCHILDREN say, its children. `region` is in the window's client coordinates.
void ChangeUpdateLocked(CWindowRecord& record, CRegion region, bool erase, UINT flags, bool validate) {
    if (!ShownLocked(&record))
        return;
    // A client area that shrank since (a frame change, scroll bars added) leaves nothing to paint
    // outside it: validating the whole client must leave nothing.
    const CRegion bounds = CRegion::FromRect(ClientBoundsLocked(record));
    record.update = CRegion::Combine(record.update, bounds, RGN_AND);
    region = CRegion::Combine(region, bounds, RGN_AND);
    // Nothing inside the client area also means nothing for the children, so the walk ends here.
    if (region.IsEmpty())
        return;
    if (validate) {
        // A pending erase lasts only as long as something is left to paint; validating a part
        // keeps it for the rest.
        record.update = CRegion::Combine(record.update, region, RGN_DIFF);
        if (record.update.IsEmpty())
            record.erase = false;
    } else {
        record.update = CRegion::Combine(record.update, region, RGN_OR);
        // Once asked for, an erase stays pending: a later invalidation without erase does not
        // cancel it.
        record.erase = record.erase || erase;
        // No WM_PAINT is queued. The thread is only woken, and TakePaintLocked makes the message
        // from the update region when the thread next looks; `fresh` lets WaitMessage return for
        // it.
        if (CThreadQueue* queue = QueueOfLocked(record.thread)) {
            queue->fresh = true;
            WakeLocked(*queue);
        }
    }
    // RDW_ALLCHILDREN wins over everything, then RDW_NOCHILDREN stops the walk. With neither,
    // children are included only when the parent does not clip them, because its painting would
    // then draw over them. The same flags are passed down, so each level decides by its own style.
    const bool children =
        (flags & RDW_ALLCHILDREN) != 0 || ((flags & RDW_NOCHILDREN) == 0 && (record.style & WS_CLIPCHILDREN) == 0);
    if (!children)
        return;
    for (HWND child : record.children) {
        if (CWindowRecord* other = ShownChildLocked(child)) {
            CRegion inChild = region;
            // From the parent's client coordinates to the child's: with the child's client area at
            // (10, 20), {0, 0, 50, 50} becomes {-10, -20, 40, 30}, which the call below trims to
            // {0, 0, 40, 30}.
            inChild.Offset(-other->client.left, -other->client.top);
            ChangeUpdateLocked(*other, std::move(inChild), erase, flags, validate);
        }
    }
}

// Turns the arguments of the public calls into a region in client coordinates. A region handle
// takes precedence over the rectangle, and with neither the whole client area is meant.
CRegion RegionOrClientLocked(const CWindowRecord& record, const RECT* rect, HRGN region) {
    if (region != nullptr) {
        // The region's rectangles through a copy: the GDI's lock is taken after the windows'.
        CRegion copy;
        // The first call only asks for the size of the data. A region that cannot be read gives
        // size 0 and ends as an empty region, which changes nothing.
        const DWORD size = GetRegionData(region, 0, nullptr);
        std::vector<BYTE> data(size);
        if (size == 0 || GetRegionData(region, size, reinterpret_cast<RGNDATA*>(data.data())) == 0)
            return CRegion();
        const auto* header = reinterpret_cast<const RGNDATA*>(data.data());
        const auto* rects = reinterpret_cast<const RECT*>(header->Buffer);
        for (DWORD index = 0; index < header->rdh.nCount; ++index)
            copy = CRegion::Combine(copy, CRegion::FromRect(rects[index]), RGN_OR);
        return copy;
    }
    return CRegion::FromRect(rect != nullptr ? *rect : ClientBoundsLocked(record));
}

// The common path of the invalidating and validating calls. FALSE means only that the window was
// not found; a hidden window or an empty region still gives TRUE.
BOOL ChangeUpdate(HWND window, const RECT* rect, HRGN region, bool erase, UINT flags, bool validate) {
    auto lock = LockWindows();
    // No window means every top-level window with all its descendants, each over its whole client
    // area; `rect` and `region` are not used then.
    if (window == nullptr) {
        for (HWND top : WindowState().topLevel) {
            if (CWindowRecord* record = PeekLocked(top))
                ChangeUpdateLocked(*record, RegionOrClientLocked(*record, nullptr, nullptr), erase,
                                   flags | RDW_ALLCHILDREN, validate);
        }
        return TRUE;
    }
    CWindowRecord* record = FindLocked(window);
    if (record == nullptr)
        return FALSE;
    ChangeUpdateLocked(*record, RegionOrClientLocked(*record, rect, region), erase, flags, validate);
    return TRUE;
}

// The first window of the tree, parents before children, that has something to paint.
HWND FindPaintLocked(HWND window, HWND filter) {
    // A hidden window ends the search of its whole subtree, since none of its children can be seen
    // either.
    CWindowRecord* record = PeekLocked(window);
    if (record == nullptr || (record->style & WS_VISIBLE) == 0)
        return nullptr;
    if (!record->update.IsEmpty() && (filter == nullptr || IsInsideLocked(filter, window)))
        return window;
    // Children are searched even when this window does not pass the filter, because the filter may
    // name a window further down.
    for (HWND child : record->children) {
        if (HWND found = FindPaintLocked(child, filter))
            return found;
    }
    return nullptr;
}

// Sends WM_PAINT straight to the window and then its descendants, without going through the queue.
// Each window gets it at most once per call, so a procedure that leaves its update region in place
// does not cause a loop.
void SendPaintsNow(HWND window) {
    bool paint;
    std::vector<HWND> children;
    {
        auto lock = LockWindows();
        CWindowRecord* record = FindLocked(window);
        if (record == nullptr || !ShownLocked(record))
            return;
        paint = !record->update.IsEmpty();
        // Copied because the lock is released before the procedure runs, and the procedure may add
        // or destroy children. A child that is gone by its turn is dropped by the lookup at the
        // start of its own call.
        children = record->children;
    }
    if (paint)
        SendMessageA(window, WM_PAINT, 0, 0);
    // Each child's update region is read only after the parent has painted, so what the parent
    // invalidated or validated meanwhile counts.
    for (HWND child : children)
        SendPaintsNow(child);
}

// The window's update region; with `erase`, a pending erase is done first.
std::optional<CRegion> UpdateOf(HWND window, BOOL erase) {
    {
        auto lock = LockWindows();
        if (FindLocked(window) == nullptr)
            return std::nullopt;
    }
    // Sends WM_ERASEBKGND, so it has to run without the lock. The window may be destroyed by it,
    // which is why the record is looked up again afterwards.
    if (erase)
        RedrawWindow(window, nullptr, nullptr, RDW_ERASENOW | RDW_NOCHILDREN);
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    return record == nullptr ? std::nullopt : std::optional<CRegion>(record->update);
}

} // namespace

namespace Platform::Internal {

// Returns the surface with an up-to-date frame. The frame is painted lazily, when a DC is made or
// pixels are scrolled, and not at the moment the style or title changes.
std::shared_ptr<CSurface> WindowSurfaceLocked(CWindowRecord& record) {
    std::shared_ptr<CSurface> surface = SizedSurfaceLocked(record);
    if (surface == nullptr)
        return nullptr;
    // The frame is repainted whenever what it shows changed (its title among it).
    const bool active = ThreadWindowsLocked(record.thread).active == record.handle;
    // Everything that decides how the frame looks has to be in this key: a property left out would
    // change without the frame being repainted. The size is included because a resize keeps old
    // pixels, among them the old frame.
    std::vector<long long> key{record.style,    record.exStyle,
                               active,          surface->width,
                               surface->height, static_cast<long long>(std::hash<std::string>()(record.text))};
    for (const SScrollBar& bar : record.scroll)
        key.insert(key.end(), {bar.min, bar.max, bar.page, bar.pos});
    if (key != record.frameKey) {
        auto surfaceLock = LockSurfaces();
        PaintFrameLocked(record, *surface, active);
        record.frameKey = std::move(key);
    }
    return surface;
}

// The entry for callers that hold the window lock already; `region` is in the window's client
// coordinates.
void InvalidateLocked(CWindowRecord& record, const CRegion& region, bool erase, UINT flags) {
    ChangeUpdateLocked(record, region, erase, flags, false);
}

// Marks a part of the parent, in its client coordinates, and whatever children lie there as to be
// painted and erased. A top-level window has no parent to repaint, hence the null test.
void ExposeLocked(HWND parent, const RECT& rect) {
    if (parent == nullptr)
        return;
    if (CWindowRecord* record = PeekLocked(parent))
        ChangeUpdateLocked(*record, CRegion::FromRect(rect), true, RDW_ALLCHILDREN, false);
}

bool TakePaintLocked(DWORD thread, HWND window, UINT first, UINT last, MSG& message) {
    // The window is compared with itself here, so only the message range decides. The window
    // filter is applied by FindPaintLocked below.
    if (!MatchesFilter(MSG{window, WM_PAINT, 0, 0, 0, {}}, window, first, last))
        return false;
    for (HWND top : WindowState().topLevel) {
        const CWindowRecord* record = PeekLocked(top);
        if (record == nullptr || record->thread != thread)
            continue;
        // The update region is left as it is, so the same WM_PAINT comes back at the next
        // retrieval until the window is validated or BeginPaint takes the region.
        if (HWND found = FindPaintLocked(top, window)) {
            message = MSG{found, WM_PAINT, 0, 0, 0, {}};
            return true;
        }
    }
    return false;
}

} // namespace Platform::Internal

HDC GetDC(HWND window) {
    if (window == nullptr)
        return GetScreenDc();
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    return record == nullptr ? nullptr : WindowDcLocked(*record, true, nullptr);
}

// Covers the whole window: (0, 0) is the corner of the frame, whereas GetDC starts at the client
// area.
HDC GetWindowDC(HWND window) {
    if (window == nullptr)
        return GetScreenDc();
    auto lock = LockWindows();
    CWindowRecord* record = FindLocked(window);
    return record == nullptr ? nullptr : WindowDcLocked(*record, false, nullptr);
}

// Takes the update region over from the window and returns a client DC limited to it. Only a
// window that FindOwnLocked accepts can be painted this way.
HDC BeginPaint(HWND window, LPPAINTSTRUCT paint) {
    if (paint == nullptr)
        return nullptr;
    HDC dc;
    bool erase;
    {
        auto lock = LockWindows();
        CWindowRecord* record = FindOwnLocked(window);
        if (record == nullptr)
            return nullptr;
        // Emptying the region here is what stops further WM_PAINT messages. Whatever is
        // invalidated during the painting collects in a new region and leads to a new WM_PAINT.
        const CRegion update = std::exchange(record->update, CRegion());
        erase = std::exchange(record->erase, false);
        dc = WindowDcLocked(*record, true, &update);
        *paint = PAINTSTRUCT{};
        paint->hdc = dc;
        // The bounding box only: parts {0, 0, 10, 10} and {50, 50, 60, 60} give {0, 0, 60, 60},
        // while the DC still draws on just the two parts.
        paint->rcPaint = update.Box();
    }
    // Sent after the lock is released, as it runs the window's procedure. A result of 0 means the
    // background was not erased, and `fErase` passes that on to the painter.
    if (erase)
        paint->fErase = SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0 ? TRUE : FALSE;
    return dc;
}

// Only the DC is left to give back; BeginPaint has already emptied the update region.
BOOL EndPaint(HWND window, const PAINTSTRUCT* paint) {
    if (paint == nullptr)
        return FALSE;
    ReleaseDC(window, paint->hdc);
    return TRUE;
}

// With flags 0 the children are included unless the window has WS_CLIPCHILDREN.
BOOL InvalidateRect(HWND window, const RECT* rect, BOOL erase) {
    return ChangeUpdate(window, rect, nullptr, erase != FALSE, 0, false);
}

BOOL InvalidateRgn(HWND window, HRGN region, BOOL erase) {
    return ChangeUpdate(window, nullptr, region, erase != FALSE, 0, false);
}

BOOL ValidateRect(HWND window, const RECT* rect) { return ChangeUpdate(window, rect, nullptr, false, 0, true); }

BOOL ValidateRgn(HWND window, HRGN region) { return ChangeUpdate(window, nullptr, region, false, 0, true); }

// Copies the update region into the caller's region without validating anything. ERROR stands for
// an unknown window; an empty update region gives NULLREGION.
int GetUpdateRgn(HWND window, HRGN region, BOOL erase) {
    const std::optional<CRegion> update = UpdateOf(window, erase);
    if (!update)
        return ERROR;
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    for (const RECT& part : update->Rects()) {
        HRGN piece = CreateRectRgnIndirect(&part);
        CombineRgn(copy, copy, piece, RGN_OR);
        DeleteObject(piece);
    }
    // Done even when nothing was added, so old contents of `region` are replaced; the result of
    // this copy is also the type to return.
    const int type = CombineRgn(region, copy, nullptr, RGN_COPY);
    DeleteObject(copy);
    return type;
}

// Gives the bounding box in client coordinates. FALSE covers both an unknown window and one with
// nothing to paint.
BOOL GetUpdateRect(HWND window, LPRECT rect, BOOL erase) {
    const std::optional<CRegion> update = UpdateOf(window, erase);
    if (!update)
        return FALSE;
    if (rect != nullptr)
        *rect = update->Box();
    return update->IsEmpty() ? FALSE : TRUE;
}

BOOL UpdateWindow(HWND window) {
    if (!IsWindow(window))
        return FALSE;
    SendPaintsNow(window);
    return TRUE;
}

// The steps run in a fixed order: invalidate, validate, then paint or erase at once. RDW_UPDATENOW
// makes RDW_ERASENOW unnecessary, since BeginPaint does the pending erase itself.
BOOL RedrawWindow(HWND window, const RECT* rect, HRGN region, UINT flags) {
    if ((flags & RDW_INVALIDATE) != 0 && !ChangeUpdate(window, rect, region, (flags & RDW_ERASE) != 0, flags, false))
        return FALSE;
    if ((flags & RDW_VALIDATE) != 0 && !ChangeUpdate(window, rect, region, false, flags, true))
        return FALSE;
    if ((flags & RDW_UPDATENOW) != 0) {
        SendPaintsNow(window);
    } else if ((flags & RDW_ERASENOW) != 0) {
        // The erase alone: the DC covers what is to paint, which stays to paint.
        HDC dc = nullptr;
        {
            auto lock = LockWindows();
            CWindowRecord* record = FindLocked(window);
            if (record == nullptr || !record->erase)
                return TRUE;
            // Cleared before the message is sent, so that the following BeginPaint does not erase
            // a second time.
            record->erase = false;
            dc = WindowDcLocked(*record, true, &record->update);
        }
        SendMessageA(window, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
        ReleaseDC(window, dc);
    }
    return TRUE;
}

// Moves pixels and pending updates inside the scrolled area, then reports what the move uncovered.
// Scrolling a 100 x 100 client by dy = -10 keeps {0, 0, 100, 90} and uncovers {0, 90, 100, 100}.
int ScrollWindowEx(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect,
                   UINT flags) {
    CRegion uncovered;
    std::vector<std::pair<HWND, RECT>> children;
    {
        auto lock = LockWindows();
        CWindowRecord* record = FindOwnLocked(window);
        if (record == nullptr)
            return ERROR;
        const RECT bounds = ClientBoundsLocked(*record);
        CRegion area = CRegion::FromRect(scroll != nullptr ? *scroll : bounds);
        area = CRegion::Combine(area, CRegion::FromRect(bounds), RGN_AND);
        if (clip != nullptr)
            area = CRegion::Combine(area, CRegion::FromRect(*clip), RGN_AND);
        const RECT box = area.Box();
        CRegion moved = area;
        moved.Offset(dx, dy);
        // Destination pixels whose source also lies inside the area. Nothing is drawn outside the
        // area or taken from outside it.
        const CRegion kept = CRegion::Combine(moved, area, RGN_AND);
        uncovered = CRegion::Combine(area, kept, RGN_DIFF);
        // The pixels: each kept destination pixel takes the one (dx, dy) before it.
        if (const std::shared_ptr<CSurface> surface = WindowSurfaceLocked(*record);
            surface != nullptr && !kept.IsEmpty()) {
            auto surfaceLock = LockSurfaces();
            const int left = record->client.left - record->rect.left;
            const int top = record->client.top - record->rect.top;
            const int width = box.right - box.left;
            // The whole source box is read before anything is written, because source and
            // destination usually overlap and writing directly could overwrite rows still to be
            // read.
            std::vector<Pixel> copy(static_cast<std::size_t>(width) * (box.bottom - box.top));
            for (int y = box.top; y < box.bottom; ++y)
                ReadRow(*surface, left + box.left, top + y, width, copy.data() + (y - box.top) * width);
            for (const RECT& part : kept.Rects()) {
                // Row y comes from row y - dy of the copy: with dy = -10 and the box at 0,
                // destination row 0 takes row 10. The index stays inside the copy because `kept`
                // holds only pixels that were moved from the area.
                for (int y = part.top; y < part.bottom; ++y)
                    WriteRow(*surface, left + part.left, top + y, part.right - part.left,
                             copy.data() + (y - dy - box.top) * width + (part.left - dx - box.left));
            }
        }
        // What was waiting to be painted inside the area moves with its pixels.
        CRegion pending = CRegion::Combine(record->update, area, RGN_AND);
        pending.Offset(dx, dy);
        // The part outside the area stays where it was, and what moves out of the area is dropped.
        // With dy = -10, pending {0, 50, 100, 60} becomes {0, 40, 100, 50}.
        record->update = CRegion::Combine(CRegion::Combine(record->update, area, RGN_DIFF),
                                          CRegion::Combine(pending, area, RGN_AND), RGN_OR);
        // Without SW_INVALIDATE the uncovered part is only reported, and painting it is left to
        // the caller.
        if ((flags & SW_INVALIDATE) != 0)
            InvalidateLocked(*record, uncovered, (flags & SW_ERASE) != 0, RDW_NOCHILDREN);
        if ((flags & SW_SCROLLCHILDREN) != 0) {
            // Only noted here: SetWindowPos is called after the lock is released.
            for (HWND child : record->children) {
                if (const CWindowRecord* other = PeekLocked(child))
                    children.emplace_back(child, other->rect);
            }
        }
    }
    for (const auto& [child, place] : children)
        SetWindowPos(child, nullptr, place.left + dx, place.top + dy, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
    // A moved child now shows, in the uncovered area, a part of itself that was clipped before and
    // has no pixels yet: the children there are to paint as well.
    if (!children.empty() && (flags & SW_INVALIDATE) != 0) {
        auto lock = LockWindows();
        // Looked up again, since the window may have been destroyed while its children were moved.
        if (CWindowRecord* record = FindOwnLocked(window))
            InvalidateLocked(*record, uncovered, (flags & SW_ERASE) != 0, RDW_ALLCHILDREN);
    }
    if (updateRect != nullptr)
        *updateRect = uncovered.Box();
    if (update != nullptr) {
        // Emptied first, so that the caller's old contents do not mix with the result.
        SetRectRgn(update, 0, 0, 0, 0);
        for (const RECT& part : uncovered.Rects()) {
            HRGN piece = CreateRectRgnIndirect(&part);
            CombineRgn(update, update, piece, RGN_OR);
            DeleteObject(piece);
        }
    }
    // NULLREGION when nothing was uncovered, as with dx and dy both 0; this is a success, unlike
    // ERROR.
    return uncovered.Type();
}

// Children move along only when the whole client area is scrolled; with a rectangle given they
// stay where they are.
BOOL ScrollWindow(HWND window, int dx, int dy, const RECT* scroll, const RECT* clip) {
    const UINT children = scroll == nullptr ? SW_SCROLLCHILDREN : 0;
    return ScrollWindowEx(window, dx, dy, scroll, clip, nullptr, nullptr, SW_INVALIDATE | SW_ERASE | children) != ERROR
               ? TRUE
               : FALSE;
}
