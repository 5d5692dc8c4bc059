// What the window manager asks of the GDI for window painting: device contexts on window surfaces
// and the system clipping that painting and printing apply. Not part of the platform's interface.
#pragma once

#include "Platform/Win32.h"

#include "Region.h"
#include "Surface.h"

#include <memory>
#include <mutex>
#include <optional>

namespace Platform::Internal {

// The screen DC of GetDC(NULL).
HDC GetScreenDc();
// A DC on a window's surface (released with ReleaseDC), its origin at `deviceOrigin` on the surface
// and clipped to `visible` (surface coordinates). A null surface draws nothing.
HDC AddWindowDc(HWND window, std::shared_ptr<CSurface> surface, POINT deviceOrigin, CRegion visible);
// The DC's system clipping in surface coordinates (none: the whole surface).
std::optional<CRegion> GetSystemClip(HDC dc);
void SetSystemClip(HDC dc, std::optional<CRegion> clip);
// Cuts the system clipping to a rectangle in the DC's logical coordinates.
void IntersectSystemClip(HDC dc, const RECT& logical);
// The lock that every GDI call holds: taken around reading or resizing a window surface so that
// another thread's drawing never sees it half done. Take it after the window manager's lock, never
// before.
std::unique_lock<std::mutex> LockSurfaces();

} // namespace Platform::Internal
