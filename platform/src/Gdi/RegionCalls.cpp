// The region calls: creation, combination, moving and the queries, on banded regions.
#include "GdiObjects.h"

#include <cstring>

using namespace Platform::Internal;

namespace {

// The region calls turn handles into banded regions under the GDI lock, work on them there, and
// report the outcome as a region type, a BOOL or a byte count. FindRegionLocked resolves a handle
// and yields null when no region object is found, which each caller maps to its own failure value.
// The pointer it returns leads into the object itself, so it may be used only while the lock from
// LockGdi is held. The helpers named Locked take no lock and rely on the caller having it.
CRegion* FindRegionLocked(HRGN region) {
    CRegionObject* object = FindLocked<CRegionObject>(region, OBJ_REGION);
    return object == nullptr ? nullptr : &object->region;
}

} // namespace

namespace Platform::Internal {

HRGN AddRegionLocked(CRegion region) {
    auto object = std::make_shared<CRegionObject>();
    object->type = OBJ_REGION;
    object->region = std::move(region);
    return static_cast<HRGN>(AddObjectLocked(std::move(object)));
}

} // namespace Platform::Internal

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
    auto lock = LockGdi();
    return AddRegionLocked(CRegion::FromRect(left, top, right, bottom));
}

// Takes no lock of its own, because CreateRectRgn does.
HRGN CreateRectRgnIndirect(const RECT* rect) {
    return rect == nullptr ? nullptr : CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
    auto lock = LockGdi();
    CRegion* target = FindRegionLocked(region);
    if (target == nullptr)
        return FALSE;
    *target = CRegion::FromRect(left, top, right, bottom);
    return TRUE;
}

int CombineRgn(HRGN destination, HRGN first, HRGN second, int mode) {
    auto lock = LockGdi();
    CRegion* target = FindRegionLocked(destination);
    const CRegion* a = FindRegionLocked(first);
    // RGN_COPY has no use for the second handle, so b stands in as the first and an invalid or
    // null second does not fail the call.
    const CRegion* b = mode == RGN_COPY ? a : FindRegionLocked(second);
    if (target == nullptr || a == nullptr || b == nullptr || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    *target = CRegion::Combine(*a, *b, mode);
    // The destination may also be a source: Combine builds a separate region from both before the
    // assignment replaces the target.
    return target->Type();
}

int OffsetRgn(HRGN region, int dx, int dy) {
    auto lock = LockGdi();
    CRegion* target = FindRegionLocked(region);
    if (target == nullptr)
        return ERROR;
    target->Offset(dx, dy);
    return target->Type();
}

int GetRgnBox(HRGN region, LPRECT rect) {
    auto lock = LockGdi();
    const CRegion* source = FindRegionLocked(region);
    if (source == nullptr || rect == nullptr)
        return ERROR;
    *rect = source->Box();
    return source->Type();
}

DWORD GetRegionData(HRGN region, DWORD size, RGNDATA* data) {
    auto lock = LockGdi();
    const CRegion* source = FindRegionLocked(region);
    if (source == nullptr)
        return 0;
    const std::vector<RECT>& rects = source->Rects();
    // A header of 32 bytes plus 16 for each rectangle: three rectangles need 32 + 48 = 80 bytes.
    const std::size_t needed = sizeof(RGNDATAHEADER) + rects.size() * sizeof(RECT);
    if (needed > 0xFFFFFFFFu)
        return 0;
    // A null buffer is a size query; size is ignored.
    if (data == nullptr)
        return static_cast<DWORD>(needed);
    if (size < needed)
        return 0;
    data->rdh = RGNDATAHEADER{sizeof(RGNDATAHEADER), RDH_RECTANGLES, static_cast<DWORD>(rects.size()),
                              static_cast<DWORD>(rects.size() * sizeof(RECT)), source->Box()};
    if (!rects.empty())
        std::memcpy(data->Buffer, rects.data(), rects.size() * sizeof(RECT));
    // Success reports the caller's buffer size, which may exceed the bytes written.
    return size;
}

BOOL PtInRegion(HRGN region, int x, int y) {
    auto lock = LockGdi();
    const CRegion* source = FindRegionLocked(region);
    return source != nullptr && source->Contains(x, y) ? TRUE : FALSE;
}

BOOL EqualRgn(HRGN first, HRGN second) {
    auto lock = LockGdi();
    const CRegion* a = FindRegionLocked(first);
    const CRegion* b = FindRegionLocked(second);
    return a != nullptr && b != nullptr && *a == *b ? TRUE : FALSE;
}
