// The functions on window handles that native widgets and the toolkit's windows share: finding the
// toolkit object of a window, positions and sizes in the coordinates the widgets use, the
// repainting of transparent widgets drawn over a widget, and one-line wrappers of the window calls
// (each the direct call, one place for each).
#pragma once

#include "Orvik/Core/2DGeometry.h"
#include "Orvik/Graphics/Color.h"
#include "Platform/Win32.h"

namespace Orvik::GUI {

class CWidgetBase;
class IWidget;
class IWindow;

// --- Toolkit objects of a window -----------------------------------------------------------------
// The widget whose address the window's "_CWidgetBase::Ptr_" property holds; null for a handle that
// is no window or a window without the property.
CWidgetBase* WidgetBaseFromHandle(HWND window);
// The same seen as a widget; makes no adapter (WidgetFromHandle does).
IWidget* FindWidget(HWND window);
// The window whose IWindow address the "_CWindowBase::Ptr_" property holds.
IWindow* WindowFromHandle(HWND window);
bool IsWidgetHandle(HWND window);

// --- Positions and sizes -------------------------------------------------------------------------
// alpha = opacity x 255 truncated; above 254 the window stops being layered, else it is layered
// with that constant alpha.
void SetLayeredOpacity(HWND window, float opacity);
// The origin of the window rectangle on the screen.
Core::C2DPoint GetWindowScreenPosition(HWND window);
// A child window's position relative to its parent's window rectangle; (0, 0) otherwise.
Core::C2DPoint GetWindowPositionInParent(HWND window);
// The window rectangle's origin in the parent's client coordinates; the screen origin without one.
Core::C2DPoint GetWindowPositionInParentClient(HWND window);
// A child window: the client area's offset in the window rectangle and the client size; a
// top-level window: (0, 0) and the client size. All zero for a null handle.
Core::C2DRectangle GetWindowClientRectangle(HWND window);
// Any window: the client area's offset in the window rectangle and the client size.
Core::C2DRectangle GetClientRectangleInWindow(HWND window);
// Only a child window, keeping its size.
void MoveChildWindow(HWND window, const Core::C2DPoint& position);
// Any window, to a point of its parent's coordinates (the screen's for a top-level window).
void MoveWindowTo(HWND window, const Core::C2DPoint& position);
// Only a child window and a non-zero delta.
void OffsetChildWindow(HWND window, const Core::C2DPoint& delta);
// Any window and a non-zero delta, in screen coordinates.
void OffsetWindow(HWND window, const Core::C2DPoint& delta);
// A child window gets the size as its window size; a top-level window gets it as its client size.
void SetWindowSize(HWND window, const Core::C2DSize& size);
// The first window without WS_CHILD up from the widget's window; null without a window or when a
// parent is missing on the way.
HWND GetTopLevelHandle(IWidget& widget);
// The widget's top-level window is the active window.
bool IsInActiveWindow(IWidget& widget);
// Repaints the visible transparent framework widgets above the widget in the z-order that overlap
// the area (in the widget's client coordinates); opaque and foreign windows are skipped.
void InvalidateOverlappingWidgets(IWidget& widget, const Core::C2DRectangle& area);

// --- One-line wrappers ---------------------------------------------------------------------------
void ShowWindowHandle(HWND window, bool show);
void EnableWindowHandle(HWND window, bool enable);
// Nothing for a null handle.
void DestroyWindowHandle(HWND window);
void SetFocusToWindow(HWND window);
bool HasWindowFocus(HWND window);
bool IsWindowHandleVisible(HWND window);
HWND GetTopLevelAncestor(HWND window);
HWND GetParentOfChild(HWND window);
HWND GetOwnerHandle(HWND window);
// Only a child window.
void SetChildParent(HWND window, HWND parent);
// SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_NOOWNERZORDER.
inline constexpr UINT kZOrderFlags = 0x213;
void BringWindowHandleToTop(HWND window);
void MakeWindowHandleTopMost(HWND window);
// Just above the other window in the z-order.
void PlaceWindowHandleAbove(HWND window, HWND other);
Core::C2DPoint GetCursorPosition();
Core::C2DPoint ClientToScreenPoint(HWND window, const Core::C2DPoint& point);
Core::C2DSize GetWindowClientSize(HWND window);
// The size of the window rectangle.
Core::C2DSize GetWindowRectangleSize(HWND window);
// Sets the cursor only when it differs from the current one.
void SetCursorIfDifferent(HCURSOR cursor);
// 0 the window text colour, 1 and 2 the window colour, any other index black.
Graphics::CColor GetSystemColor(int index);
// Message boxes with the error (0x10), warning (0x30) and information (0x40) icons; the answer of
// MessageBoxA.
int ShowErrorMessage(HWND owner, const char* text, const char* caption);
int ShowWarningMessage(HWND owner, const char* text, const char* caption);
int ShowInformationMessage(HWND owner, const char* text, const char* caption);

} // namespace Orvik::GUI
