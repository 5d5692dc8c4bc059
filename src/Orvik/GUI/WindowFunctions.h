// The helpers that windows, widgets, the skin window and the plug-in dialogs share on any window
// handle or toolkit object: centring a window, finding the window object of a handle,
// re-parenting, opacity and transparency, coordinate conversions and the current cursor.
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Platform/Win32.h"

namespace Orvik::GUI {

class IWidget;
class IWindow;

// Centres the window on its owner's rectangle, or on the screen without an owner; a negative
// coordinate becomes 0 (a window larger than the screen lands at the top-left corner), with no
// limit at the right or bottom.
void CenterWindow(IWindow& window);
// The toolkit window of the handle; null when none.
IWindow* WindowInterfaceFromHandle(HWND window);
// A framework child widget goes into the parent widget; a foreign child window is re-parented
// directly; a foreign top-level window stays where it is.
void ReparentWindow(HWND child, HWND parent);
// A toolkit window answers by its transparency; any other window is opaque unless layered.
bool IsWindowOpaque(HWND window);
// A toolkit window's own opacity; any other window is made layered at that opacity.
void SetWindowOpacity(HWND window, float opacity);
// In place, between the widget's client coordinates and the screen's.
void ClientToScreenPoint(IWidget& widget, Core::C2DPoint& point);
void ScreenToClientPoint(IWidget& widget, Core::C2DPoint& point);
HCURSOR GetCurrentCursor();

} // namespace Orvik::GUI
