// Device contexts: the screen DC and memory DCs, object selection, the saved states, the viewport
// origin, the text and background state, and clipping.
#include "GdiObjects.h"
#include "WindowDc.h"

#include "Platform/Desktop/Testing.h"

#include <algorithm>
#include <climits>
#include <utility>

using namespace Platform::Internal;

namespace {

// Creates and destroys DCs and keeps the state that drawing reads from them. The public calls take
// the GDI lock, a plain std::mutex, and the helpers ending in Locked expect it to be held, so code
// under the lock must not call a public function. Logical points become surface coordinates
// through ToDevice, while clips are stored in surface coordinates already. What a DC may draw on
// is its surface's bounds cut by the system clip and by its own clip. A bitmap that is not a stock
// one records the DC holding it, so code that drops a bitmap from a DC must call
// RefreshOwnerLocked afterwards.
constexpr int ScreenWidth = 1920;
constexpr int ScreenHeight = 1080;

// CreateCompatibleDC calls still to fail (Platform::Testing); read and written under the GDI lock.
int failingCompatibleDcs = 0;

// Saturates instead of wrapping: INT_MAX + 10 becomes INT_MAX, so a far coordinate stays on its
// own side of the surface.
int Clamp(long long value) { return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX)); }

// Builds a DC with the default objects but does not register it; the caller passes it to
// AddObjectLocked for a handle. The stock objects have to exist first, hence the call to
// EnsureStockLocked. A screen DC is given no bitmap, as its surface is found without one.
std::shared_ptr<CDcObject> NewDcLocked(bool screen) {
    EnsureStockLocked();
    auto dc = std::make_shared<CDcObject>();
    dc->type = screen ? OBJ_DC : OBJ_MEMDC;
    dc->screen = screen;
    dc->state.pen = GdiState().stock[BLACK_PEN];
    dc->state.brush = GdiState().stock[WHITE_BRUSH];
    dc->state.font = GdiState().stock[SYSTEM_FONT];
    if (!screen)
        dc->state.bitmap = GdiState().defaultBitmap;
    return dc;
}

// Saved states count too, because RestoreDC can bring their bitmap back.
bool HoldsBitmap(const CDcObject& dc, HGDIOBJ bitmap) {
    return dc.state.bitmap == bitmap || std::any_of(dc.saved.begin(), dc.saved.end(),
                                                    [bitmap](const SDcState& state) { return state.bitmap == bitmap; });
}

// Keeps a bitmap's owner in step with whether the DC still holds it (now or in a saved state).
void RefreshOwnerLocked(CDcObject& dc, HGDIOBJ bitmap) {
    // Stock bitmaps have no owner, since several DCs may hold one at the same time.
    CBitmapObject* object = FindLocked<CBitmapObject>(bitmap, OBJ_BITMAP);
    if (object == nullptr || object->stock)
        return;
    // Ownership is cleared only if it is this DC's own, so another DC's claim on the bitmap
    // survives.
    if (HoldsBitmap(dc, bitmap))
        object->selectedInto = static_cast<HDC>(dc.handle);
    else if (object->selectedInto == dc.handle)
        object->selectedInto = nullptr;
}

// The handles are gathered first and the state emptied next, because RefreshOwnerLocked asks
// whether the DC still holds each bitmap and would otherwise keep it as owner. A handle listed
// twice is merely refreshed twice.
void ReleaseBitmapsLocked(CDcObject& dc) {
    std::vector<HGDIOBJ> bitmaps{dc.state.bitmap};
    for (const SDcState& state : dc.saved)
        bitmaps.push_back(state.bitmap);
    dc.state.bitmap = nullptr;
    dc.saved.clear();
    for (HGDIOBJ bitmap : bitmaps)
        RefreshOwnerLocked(dc, bitmap);
}

// Bitmaps are released while the DC still exists. Erasing it drops the table's reference, so
// callers must not use `dc` after this.
void RemoveDcLocked(CDcObject& dc) {
    ReleaseBitmapsLocked(dc);
    GdiState().objects.erase(reinterpret_cast<std::uintptr_t>(dc.handle));
}

// The whole of what a DC may draw on, in surface coordinates.
CRegion VisibleRegionLocked(CDcObject& dc) {
    const CSurface* surface = SurfaceLocked(dc);
    if (surface == nullptr)
        return CRegion();
    const CRegion bounds = CRegion::FromRect(surface->Bounds());
    return dc.systemClip ? CRegion::Combine(bounds, *dc.systemClip, RGN_AND) : bounds;
}

// The DC's own clip is stored as given, even where it reaches past the surface; it is cut to the
// visible part here, at each use.
CRegion EffectiveClipLocked(CDcObject& dc) {
    CRegion visible = VisibleRegionLocked(dc);
    return dc.state.clip ? CRegion::Combine(visible, *dc.state.clip, RGN_AND) : visible;
}

// Passing nullopt removes the DC's own clip. The type returned is that of the effective clip, so a
// rectangle wholly off the surface is stored but reported as empty.
int SetClipLocked(CDcObject& dc, std::optional<CRegion> clip) {
    dc.state.clip = std::move(clip);
    return EffectiveClipLocked(dc).Type();
}

// Refuses screen DCs and bitmaps that another DC holds, leaving the state as it was. Selecting a
// bitmap again into the DC that owns it is allowed.
HGDIOBJ SelectBitmapLocked(CDcObject& dc, CBitmapObject& bitmap) {
    if (dc.screen || (!bitmap.stock && bitmap.selectedInto != nullptr && bitmap.selectedInto != dc.handle))
        return nullptr;
    const HGDIOBJ previous = dc.state.bitmap;
    dc.state.bitmap = bitmap.handle;
    // Both refreshes must follow the change of state.bitmap, which they inspect. The previous
    // bitmap stays owned if a saved state has it: after SaveDC with one bitmap and selecting a
    // second, the DC owns both.
    RefreshOwnerLocked(dc, bitmap.handle);
    RefreshOwnerLocked(dc, previous);
    return previous;
}

// Shared body of the setters: stores the new value and returns the old one, or `failure` for an
// unknown DC. It takes the lock itself, so it must not be called with the lock held.
template <class Value> Value Exchange(HDC dc, Value SDcState::*field, Value value, Value failure) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return failure;
    return std::exchange(object->state.*field, value);
}

template <class Value> Value Read(HDC dc, Value SDcState::*field, Value failure) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    return object == nullptr ? failure : object->state.*field;
}

// Replaces a point of the DC's state with what `change` makes of the DC, reporting the old one.
template <class Change> BOOL ChangePoint(HDC dc, POINT SDcState::*field, POINT* previous, Change change) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return FALSE;
    // The old value is reported before `change` runs, and `change` still sees it in the DC, so a
    // new point can be built from the old one.
    if (previous != nullptr)
        *previous = object->state.*field;
    object->state.*field = change(*object);
    return TRUE;
}

} // namespace

namespace Platform::Internal {

// Finds the pixels behind a DC. The window test comes first because window DCs are marked as
// screen DCs too. The pointer is borrowed and may be null, so callers test it and use it only
// under the lock.
CSurface* SurfaceLocked(CDcObject& dc) {
    if (dc.window != nullptr)
        return dc.windowSurface.get();
    if (dc.screen) {
        auto& screen = GdiState().screen;
        // Created when first needed and then shared by the screen DCs that have no window, so what
        // one draws another can read.
        if (screen == nullptr)
            screen = CreateSurface(ScreenWidth, ScreenHeight, 32, false, 4);
        return screen.get();
    }
    CBitmapObject* bitmap = FindLocked<CBitmapObject>(dc.state.bitmap, OBJ_BITMAP);
    return bitmap == nullptr ? nullptr : bitmap->surface.get();
}

// Takes an area in surface coordinates and returns its drawable parts. The area is cut to the
// surface before the clips are applied, so callers may write whole rows without bounds checks of
// their own: -5 to 10 becomes 0 to 10. An empty or reversed area gives no parts.
std::vector<RECT> DrawableRectsLocked(CDcObject& dc, const RECT& area) {
    const CSurface* surface = SurfaceLocked(dc);
    if (surface == nullptr)
        return {};
    RECT inside{std::max<LONG>(area.left, 0), std::max<LONG>(area.top, 0), std::min<LONG>(area.right, surface->width),
                std::min<LONG>(area.bottom, surface->height)};
    if (inside.left >= inside.right || inside.top >= inside.bottom)
        return {};
    // The four cases spare the building of a combined region unless both clips are present.
    if (!dc.state.clip && !dc.systemClip)
        return {inside};
    if (!dc.systemClip)
        return dc.state.clip->Clip(inside);
    if (!dc.state.clip)
        return dc.systemClip->Clip(inside);
    return CRegion::Combine(*dc.state.clip, *dc.systemClip, RGN_AND).Clip(inside);
}

// The test of DrawableRectsLocked for a single pixel, in surface coordinates and without building
// a list.
bool DrawableLocked(CDcObject& dc, int x, int y) {
    const CSurface* surface = SurfaceLocked(dc);
    return surface != nullptr && x >= 0 && y >= 0 && x < surface->width && y < surface->height &&
           (!dc.state.clip || dc.state.clip->Contains(x, y)) && (!dc.systemClip || dc.systemClip->Contains(x, y));
}

// Adds the viewport origin, which the program sets, and the device origin, the DC's place on its
// surface: x 5 with origins 10 and 100 gives 115. The sum is made in 64 bits and then clamped.
POINT ToDevice(const CDcObject& dc, long long x, long long y) {
    return POINT{Clamp(x + dc.state.origin.x + dc.deviceOrigin.x), Clamp(y + dc.state.origin.y + dc.deviceOrigin.y)};
}

std::unique_lock<std::mutex> LockSurfaces() { return LockGdi(); }

// Made as a screen DC, so ReleaseDC ends it, DeleteDC refuses it and no bitmap can be selected
// into it. The shared pointer keeps the surface alive as long as the DC.
HDC AddWindowDc(HWND window, std::shared_ptr<CSurface> surface, POINT deviceOrigin, CRegion visible) {
    auto lock = LockGdi();
    auto dc = NewDcLocked(true);
    dc->window = window;
    dc->windowSurface = std::move(surface);
    dc->deviceOrigin = deviceOrigin;
    dc->systemClip = std::move(visible);
    return static_cast<HDC>(AddObjectLocked(std::move(dc)));
}

// An unknown DC and a DC without a system clip both give nullopt.
std::optional<CRegion> GetSystemClip(HDC dc) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    return object == nullptr ? std::nullopt : object->systemClip;
}

// The system clip belongs to the DC and not to its SDcState, so SaveDC and RestoreDC leave it
// alone.
void SetSystemClip(HDC dc, std::optional<CRegion> clip) {
    auto lock = LockGdi();
    if (CDcObject* object = FindDcLocked(dc))
        object->systemClip = std::move(clip);
}

// Can only narrow an existing system clip; without one the rectangle becomes the clip. The
// rectangle is logical, so the viewport origin in force at the call counts.
void IntersectSystemClip(HDC dc, const RECT& logical) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return;
    const POINT topLeft = ToDevice(*object, logical.left, logical.top);
    const POINT bottomRight = ToDevice(*object, logical.right, logical.bottom);
    CRegion rect = CRegion::FromRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    object->systemClip = object->systemClip ? CRegion::Combine(*object->systemClip, rect, RGN_AND) : rect;
}

} // namespace Platform::Internal

// Each call registers a new DC, which stays in the table until ReleaseDC removes it.
HDC Platform::Internal::GetScreenDc() {
    auto lock = LockGdi();
    return static_cast<HDC>(AddObjectLocked(NewDcLocked(true)));
}

// Takes screen and window DCs only, the counterpart of DeleteDC, which takes memory DCs only. The
// window argument is not used.
int ReleaseDC(HWND, HDC dc) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr || !object->screen)
        return 0;
    RemoveDcLocked(*object);
    return 1;
}

void Platform::Testing::FailNextCompatibleDCs(int count) {
    auto lock = LockGdi();
    // Replaces the number still pending instead of adding to it; a negative count clears it.
    failingCompatibleDcs = count < 0 ? 0 : count;
}

HDC CreateCompatibleDC(HDC dc) {
    auto lock = LockGdi();
    // A null DC is accepted. Any other is merely checked, since the new DC starts with the same
    // defaults whatever it is compatible with. This check comes first, so a bad handle does not
    // use up one of the planned failures.
    if (dc != nullptr && FindDcLocked(dc) == nullptr)
        return nullptr;
    if (failingCompatibleDcs > 0) {
        --failingCompatibleDcs;
        return nullptr;
    }
    return static_cast<HDC>(AddObjectLocked(NewDcLocked(false)));
}

BOOL DeleteDC(HDC dc) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr || object->screen)
        return FALSE;
    // Also gives up the bitmaps of the current and saved states, which may then be selected into
    // another DC.
    RemoveDcLocked(*object);
    return TRUE;
}

HWND WindowFromDC(HDC dc) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    return object == nullptr ? nullptr : object->window;
}

// Pens, brushes and fonts are swapped by handle with no owner recorded, so one may be in several
// DCs. A region is different: it sets the clip, and the result is a region type and not a handle.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    auto lock = LockGdi();
    CDcObject* target = FindDcLocked(dc);
    CGdiObject* selected = FindObjectLocked(object);
    if (target == nullptr || selected == nullptr)
        return nullptr;
    switch (selected->type) {
    case OBJ_PEN:
        return std::exchange(target->state.pen, object);
    case OBJ_BRUSH:
        return std::exchange(target->state.brush, object);
    case OBJ_FONT:
        return std::exchange(target->state.font, object);
    case OBJ_BITMAP:
        return SelectBitmapLocked(*target, *static_cast<CBitmapObject*>(selected));
    case OBJ_REGION: {
        // The DC keeps a copy, so changing the region object later does not move the clip. Only
        // the device origin is added; the viewport origin does not affect clip regions.
        CRegion region = static_cast<CRegionObject*>(selected)->region;
        region.Offset(target->deviceOrigin.x, target->deviceOrigin.y);
        return reinterpret_cast<HGDIOBJ>(static_cast<LONG_PTR>(SetClipLocked(*target, std::move(region))));
    }
    default:
        return nullptr;
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT type) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return nullptr;
    switch (type) {
    case OBJ_PEN:
        return object->state.pen;
    case OBJ_BRUSH:
        return object->state.brush;
    case OBJ_FONT:
        return object->state.font;
    case OBJ_BITMAP:
        return object->state.bitmap;
    default:
        return nullptr;
    }
}

int SaveDC(HDC dc) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return 0;
    // Copies the state and leaves the current one in force. The result is the new depth, a level
    // number that RestoreDC accepts.
    object->saved.push_back(object->state);
    return static_cast<int>(object->saved.size());
}

BOOL RestoreDC(HDC dc, int savedDc) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return FALSE;
    const long long levels = static_cast<long long>(object->saved.size());
    // Positive numbers count from the oldest state, negative ones from the newest: with 3 saved,
    // -1 means level 3 and -3 level 1, while -4 comes to 0 and is refused.
    const long long level = savedDc > 0 ? savedDc : levels + savedDc + 1;
    if (savedDc == 0 || level < 1 || level > levels)
        return FALSE;
    // Notes the bitmaps of the current state and of each level about to go, as their handles
    // cannot be found once those states are dropped.
    std::vector<HGDIOBJ> bitmaps{object->state.bitmap};
    for (auto at = object->saved.begin() + (level - 1); at != object->saved.end(); ++at)
        bitmaps.push_back(at->bitmap);
    // The state must be moved out before the resize, which destroys its level and those above.
    // Restoring level 2 of 3 leaves one saved state.
    object->state = std::move(object->saved[static_cast<std::size_t>(level - 1)]);
    object->saved.resize(static_cast<std::size_t>(level - 1));
    // Runs last, when the DC holds just what it will keep, so bitmaps that were dropped lose their
    // owner and the restored one keeps it.
    for (HGDIOBJ bitmap : bitmaps)
        RefreshOwnerLocked(*object, bitmap);
    return TRUE;
}

BOOL SetViewportOrgEx(HDC dc, int x, int y, POINT* previous) {
    return ChangePoint(dc, &SDcState::origin, previous, [x, y](const CDcObject&) { return POINT{x, y}; });
}

BOOL OffsetViewportOrgEx(HDC dc, int dx, int dy, POINT* previous) {
    return ChangePoint(dc, &SDcState::origin, previous,
                       [dx, dy](const CDcObject& object) { return ToDevice(object, dx, dy); });
}

BOOL GetViewportOrgEx(HDC dc, POINT* origin) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr || origin == nullptr)
        return FALSE;
    *origin = object->state.origin;
    return TRUE;
}

BOOL SetBrushOrgEx(HDC dc, int x, int y, POINT* previous) {
    return ChangePoint(dc, &SDcState::brushOrigin, previous, [x, y](const CDcObject&) { return POINT{x, y}; });
}

COLORREF SetTextColor(HDC dc, COLORREF colour) { return Exchange(dc, &SDcState::textColour, colour, CLR_INVALID); }
COLORREF GetTextColor(HDC dc) { return Read(dc, &SDcState::textColour, CLR_INVALID); }
COLORREF SetBkColor(HDC dc, COLORREF colour) { return Exchange(dc, &SDcState::backColour, colour, CLR_INVALID); }
COLORREF GetBkColor(HDC dc) { return Read(dc, &SDcState::backColour, CLR_INVALID); }

int SetBkMode(HDC dc, int mode) {
    // An unknown mode and an unknown DC both return 0 and change nothing.
    return mode == TRANSPARENT || mode == OPAQUE ? Exchange(dc, &SDcState::backMode, mode, 0) : 0;
}
int GetBkMode(HDC dc) { return Read(dc, &SDcState::backMode, 0); }

int SetStretchBltMode(HDC dc, int mode) {
    // The modes are consecutive numbers, so a range check is enough. HALFTONE makes the blits
    // average; the others take the nearest pixel.
    return mode >= BLACKONWHITE && mode <= HALFTONE ? Exchange(dc, &SDcState::stretchMode, mode, 0) : 0;
}
int GetStretchBltMode(HDC dc) { return Read(dc, &SDcState::stretchMode, 0); }

// Takes no lock, because ExtSelectClipRgn does. A null region removes the DC's clip.
int SelectClipRgn(HDC dc, HRGN region) { return ExtSelectClipRgn(dc, region, RGN_COPY); }

int ExtSelectClipRgn(HDC dc, HRGN region, int mode) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    // No region means no clip, which makes sense for a copy only; the combining modes need an
    // operand.
    if (region == nullptr)
        return mode == RGN_COPY ? SetClipLocked(*object, std::nullopt) : ERROR;
    const CRegionObject* given = FindLocked<CRegionObject>(region, OBJ_REGION);
    if (given == nullptr)
        return ERROR;
    CRegion device = given->region;
    device.Offset(object->deviceOrigin.x, object->deviceOrigin.y);
    // Intersecting the whole drawable area with the region would give the region's visible part,
    // so without a clip the region is stored directly.
    if (mode == RGN_COPY || (mode == RGN_AND && !object->state.clip))
        return SetClipLocked(*object, std::move(device));
    // Without a clip region of its own, the DC's clipping is the whole of it.
    const CRegion current = object->state.clip ? *object->state.clip : VisibleRegionLocked(*object);
    // With no clip set, RGN_DIFF on a 100 by 100 bitmap therefore leaves the bitmap less the
    // region.
    return SetClipLocked(*object, CRegion::Combine(current, device, mode));
}

int IntersectClipRect(HDC dc, int left, int top, int right, int bottom) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr)
        return ERROR;
    // These are logical coordinates, so unlike a region handle the rectangle is moved by the
    // viewport origin as well.
    const POINT topLeft = ToDevice(*object, left, top);
    const POINT bottomRight = ToDevice(*object, right, bottom);
    CRegion rect = CRegion::FromRect(topLeft.x, topLeft.y, bottomRight.x, bottomRight.y);
    if (object->state.clip)
        rect = CRegion::Combine(*object->state.clip, rect, RGN_AND);
    return SetClipLocked(*object, std::move(rect));
}

int GetClipRgn(HDC dc, HRGN region) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    CRegionObject* target = FindLocked<CRegionObject>(region, OBJ_REGION);
    if (object == nullptr || target == nullptr)
        return -1;
    // 0 means no clip was set and leaves the caller's region untouched; the system clip is not
    // reported. Failure is -1.
    if (!object->state.clip)
        return 0;
    target->region = *object->state.clip;
    // Undoes the offset added when the clip was selected, so passing this region back to
    // SelectClipRgn sets the same clip.
    target->region.Offset(-object->deviceOrigin.x, -object->deviceOrigin.y);
    return 1;
}

// The effective clip's box and type, in surface coordinates, without building the region when each
// part of it is one rectangle or none (a bitmap's bounds, a paint's update rectangle, a clip
// rectangle): drawing code asks for the clip box at every line, curve and fill, and a region costs
// heap allocations. The intersection of rectangles is one rectangle, as the region would have it.
int EffectiveClipBoxLocked(CDcObject& dc, RECT& box) {
    const CSurface* surface = SurfaceLocked(dc);
    // A DC without a surface takes the general path, where its visible region is empty.
    bool simple = surface != nullptr;
    if (simple) {
        box = surface->Bounds();
        // Pointers, so that neither region is copied. On a surface 100 wide, a system clip from 10
        // to 50 and a clip from 40 to 200 leave 40 to 50.
        for (const std::optional<CRegion>* part : {&dc.systemClip, &dc.state.clip}) {
            // Once this is false the box is worked out anew below, so its partial value does not
            // matter. The test for an empty region must come before front(), which needs a
            // rectangle to exist.
            if (*part && (*part)->Rects().size() > 1)
                simple = false;
            else if (*part && (*part)->IsEmpty())
                box = RECT{};
            else if (*part) {
                const RECT& rect = (*part)->Rects().front();
                box = RECT{std::max(box.left, rect.left), std::max(box.top, rect.top), std::min(box.right, rect.right),
                           std::min(box.bottom, rect.bottom)};
            }
        }
    }
    if (!simple) {
        const CRegion clip = EffectiveClipLocked(dc);
        box = clip.Box();
        return clip.Type();
    }
    // Rectangles that do not meet leave left at or past right; such a box is turned into zeros.
    if (box.left >= box.right || box.top >= box.bottom) {
        box = RECT{};
        return NULLREGION;
    }
    return SIMPLEREGION;
}

int GetClipBox(HDC dc, LPRECT rect) {
    auto lock = LockGdi();
    CDcObject* object = FindDcLocked(dc);
    if (object == nullptr || rect == nullptr)
        return ERROR;
    const int type = EffectiveClipBoxLocked(*object, *rect);
    // Takes the surface coordinates back to logical ones by removing both origins, the reverse of
    // ToDevice. An empty box stays all zeros.
    if (type != NULLREGION)
        OffsetRect(rect, -object->state.origin.x - object->deviceOrigin.x,
                   -object->state.origin.y - object->deviceOrigin.y);
    return type;
}
