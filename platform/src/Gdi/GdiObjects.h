// The GDI's process-wide state: the objects behind GDI handles (pens, brushes, fonts, regions,
// bitmaps, device contexts), the stock objects, and the helpers the GDI calls share. Not part of the
// platform's interface.
//
// One lock guards all of it; every public call takes it once and works on the objects under it.
#pragma once

#include "Platform/Win32.h"

#include "Region.h"
#include "Surface.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <vector>

namespace Platform::Internal {

struct CGdiObject {
    virtual ~CGdiObject() = default;
    DWORD type = 0; // OBJ_...
    bool stock = false;
    HGDIOBJ handle = nullptr;
};

struct CPenObject : CGdiObject {
    LOGPEN pen{};
};

struct CBrushObject : CGdiObject {
    LOGBRUSH brush{};
};

struct CFontObject : CGdiObject {
    LOGFONTA font{};
};

struct CRegionObject : CGdiObject {
    CRegion region;
};

struct CBitmapObject : CGdiObject {
    std::shared_ptr<CSurface> surface;
    bool dibSection = false;
    BITMAPINFOHEADER header{}; // of a DIB section, as created
    HDC selectedInto = nullptr;
};

// What SaveDC keeps and RestoreDC brings back.
struct SDcState {
    HGDIOBJ pen = nullptr;
    HGDIOBJ brush = nullptr;
    HGDIOBJ font = nullptr;
    HGDIOBJ bitmap = nullptr; // memory DCs only
    COLORREF textColour = RGB(0, 0, 0);
    COLORREF backColour = RGB(255, 255, 255);
    int backMode = OPAQUE;
    int stretchMode = BLACKONWHITE;
    POINT origin{};
    POINT brushOrigin{};
    std::optional<CRegion> clip; // device coordinates
    POINT position{};
};

struct CDcObject : CGdiObject {
    bool screen = false; // from GetDC(NULL) or a window: released, not deleted
    // A window DC draws on its window's surface, from `deviceOrigin` (the client area's or the
    // window's top-left on the surface).
    HWND window = nullptr;
    std::shared_ptr<CSurface> windowSurface;
    POINT deviceOrigin{};
    // The system's clipping in surface coordinates (a window DC's visible region, a paint's update
    // region): applied like the surface's bounds, never reported by GetClipRgn.
    std::optional<CRegion> systemClip;
    SDcState state;
    std::vector<SDcState> saved; // level n at index n - 1
    int dashPhase = 0;           // the position in the pen's dash pattern
};

struct CGdiState {
    std::mutex mutex;
    std::unordered_map<std::uintptr_t, std::shared_ptr<CGdiObject>> objects;
    std::vector<HGDIOBJ> stock;        // by GetStockObject index
    std::vector<HBRUSH> systemBrushes; // by colour index
    HGDIOBJ defaultBitmap = nullptr;   // the 1 x 1 monochrome bitmap of a new memory DC
    std::shared_ptr<CSurface> screen;
};

CGdiState& GdiState();
inline std::unique_lock<std::mutex> LockGdi() { return std::unique_lock<std::mutex>(GdiState().mutex); }

// Adds the object under a fresh handle value (none that a window or kernel object has).
HGDIOBJ AddObjectLocked(std::shared_ptr<CGdiObject> object);
CGdiObject* FindObjectLocked(HGDIOBJ handle);
template <class Kind> Kind* FindLocked(HGDIOBJ handle, DWORD type) {
    CGdiObject* object = FindObjectLocked(handle);
    return object != nullptr && object->type == type ? static_cast<Kind*>(object) : nullptr;
}
CDcObject* FindDcLocked(HDC dc);
// The stock objects exist from the first GDI call on; call under the lock before reading them.
void EnsureStockLocked();

// The surface a DC draws on (the selected bitmap's, or the screen's); null for a stale DC.
CSurface* SurfaceLocked(CDcObject& dc);
// The parts of a device rectangle that a DC may draw: inside its surface and its clip region.
std::vector<RECT> DrawableRectsLocked(CDcObject& dc, const RECT& area);
bool DrawableLocked(CDcObject& dc, int x, int y);
// A logical point in surface coordinates (the DC's origins added), clamped to the int range.
POINT ToDevice(const CDcObject& dc, long long x, long long y);
// A brush's colour: a brush handle, or a system colour index + 1; nothing for a null brush.
std::optional<COLORREF> BrushColourLocked(HBRUSH brush);
// Whether the value is a brush or a system colour index + 1.
bool IsBrushLocked(HBRUSH brush);

HRGN AddRegionLocked(CRegion region);
// A font that DeleteObject never destroys, like the stock fonts (a control's default font).
HFONT AddStockFont(const LOGFONTA& description);
// The description of the font a DC has selected (SYSTEM_FONT's when it has none).
LOGFONTA SelectedFontLocked(const CDcObject& dc);
// Sets a new surface's compression with its masks (BI_BITFIELDS: 16 bits with any masks inside 16
// bits, 32 bits with the standard ones) or its colour table (BI_RGB); false for what is not
// supported.
bool SetSurfaceFormat(CSurface& surface, DWORD compression, const DWORD* masks, const RGBQUAD* colours,
                      std::size_t colourCount);
// A new bitmap object on the surface (a DIB section with its header as created, or a
// device-dependent bitmap).
HBITMAP AddBitmapLocked(std::shared_ptr<CSurface> surface, bool dibSection, const BITMAPINFOHEADER& header);

} // namespace Platform::Internal
