// The window helpers shared by windows, widgets and dialogs.
#include "Orvik/GUI/WindowFunctions.h"

#include "Orvik/GUI/ObjectInterfaces.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/WindowHelpers.h"

namespace Orvik::GUI {

namespace {

// Half of the room left (truncated toward zero) from the area's start; never negative.
int CentredCoordinate(int areaStart, int areaLength, int length) {
    // With an area from 100 of length 800 and a window of 300, the room is 500 and the result 100
    // + 250 = 350. A window of 1000 in an area from 0 of length 800 gives -100, which becomes 0.
    const int coordinate = areaStart + (areaLength - length) / 2;
    return coordinate < 0 ? 0 : coordinate;
}

} // namespace

void CenterWindow(IWindow& window) {
    HWND owner = window.GetOwnerWindow();
    const Core::C2DSize size = window.GetSize();
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner != nullptr)
        GetWindowRect(owner, &area);
    window.SetPosition({CentredCoordinate(area.left, area.right - area.left, size.width),
                        CentredCoordinate(area.top, area.bottom - area.top, size.height)});
}

IWindow* WindowInterfaceFromHandle(HWND window) { return WindowFromHandle(window); }

void ReparentWindow(HWND child, HWND parent) {
    IWidget* childWidget = FindWidget(child);
    IWidget* parentWidget = FindWidget(parent);
    // Both handles must belong to widgets for this route; a widget going into a foreign parent
    // takes the native one below, where a null parent means the desktop.
    if (childWidget != nullptr && parentWidget != nullptr)
        childWidget->SetParent(parentWidget);
    else if (child != nullptr && IsChildWindow(child))
        ::SetParent(child, parent);
}

bool IsWindowOpaque(HWND window) {
    if (IWindow* object = WindowFromHandle(window))
        return !object->IsTransparent();
    return (GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_LAYERED) == 0;
}

void SetWindowOpacity(HWND window, float opacity) {
    // A CWindowRoot clamps and remembers the value and raises its event, so a toolkit window must
    // not be changed through its handle alone.
    if (IWindow* object = WindowFromHandle(window))
        object->SetOpacity(opacity);
    else
        SetLayeredOpacity(window, opacity);
}

void ClientToScreenPoint(IWidget& widget, Core::C2DPoint& point) {
    POINT converted{point.x, point.y};
    // With the client origin at (200, 150) on the screen, (10, 20) becomes (210, 170).
    ClientToScreen(widget.GetHandle(), &converted);
    point = {converted.x, converted.y};
}

void ScreenToClientPoint(IWidget& widget, Core::C2DPoint& point) {
    POINT converted{point.x, point.y};
    ScreenToClient(widget.GetHandle(), &converted);
    point = {converted.x, converted.y};
}

HCURSOR GetCurrentCursor() { return GetCursor(); }

} // namespace Orvik::GUI
