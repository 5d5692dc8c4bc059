// The functions on window handles that native widgets and the toolkit's windows share.
#include "Orvik/GUI/WidgetHandles.h"

#include "Orvik/Core/FloatToInt.h"
#include "Orvik/GUI/WidgetBase.h"
#include "Orvik/GUI/WindowHelpers.h"
#include "Orvik/Graphics/GdiRectangle.h"

namespace Orvik::GUI {

namespace {

// Converts between window handles and the toolkit's points, sizes and rectangles, and finds the
// toolkit object behind a handle through a window property. Nothing is cached: each answer is read
// from the live window, so it is valid only until the window next moves or changes. Many functions
// branch on IsChildWindow, because a child is placed in its parent's client coordinates and a
// top-level window in screen coordinates. Moves go through MoveKeepingSize, while resizing and
// z-order changes use SetWindowPos with flags that hold the rest still.
RECT WindowRect(HWND window) {
    RECT rect{};
    GetWindowRect(window, &rect);
    return rect;
}

// The client area's origin on the screen.
POINT ClientOriginOnScreen(HWND window) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    return origin;
}

// Both origins are taken on the screen and subtracted: a window at (100, 100) whose client area
// starts at (108, 131) gives the offset (8, 31). GetClientRect reports left and top as 0, so right
// and bottom are already the width and height.
Core::C2DRectangle ClientRectangleInWindowRect(HWND window) {
    const RECT windowRect = WindowRect(window);
    const POINT origin = ClientOriginOnScreen(window);
    RECT client{};
    GetClientRect(window, &client);
    return {origin.x - windowRect.left, origin.y - windowRect.top, client.right, client.bottom};
}

// MoveWindow sets position and size together, so the current size is read and passed back. It
// takes the position in the parent's client coordinates for a child and in screen coordinates for
// a top-level window.
void MoveKeepingSize(HWND window, const Core::C2DPoint& position) {
    const RECT rect = WindowRect(window);
    MoveWindow(window, position.x, position.y, rect.right - rect.left, rect.bottom - rect.top, TRUE);
}

} // namespace

CWidgetBase* WidgetBaseFromHandle(HWND window) {
    // The property is an untyped pointer, so this cast holds only if the address was stored as a
    // CWidgetBase pointer; the address of another base of the same object may differ.
    return static_cast<CWidgetBase*>(GetWindowPointerProperty(window, kWidgetPointerProperty));
}

IWidget* FindWidget(HWND window) {
    CWidgetBase* widget = WidgetBaseFromHandle(window);
    // The conversion to the base may shift the address, which is why the property is first read as
    // CWidgetBase and not cast to IWidget directly.
    return widget != nullptr ? static_cast<IWidget*>(widget) : nullptr;
}

IWindow* WindowFromHandle(HWND window) {
    return static_cast<IWindow*>(GetWindowPointerProperty(window, kWindowPointerProperty));
}

bool IsWidgetHandle(HWND window) { return WidgetBaseFromHandle(window) != nullptr; }

void SetLayeredOpacity(HWND window, float opacity) {
    // Truncation, unlike the rounding in CWidgetDrawer::Draw: 0.5 gives 127, and 0.999 gives 254
    // and stays layered, while 1.0 gives 255 and drops the style.
    const int alpha = Core::TruncateToInt(opacity * 255.0F);
    if (alpha > 254) {
        SetLayeredStyle(window, false);
        return;
    }
    // The style has to be set first, since SetLayeredWindowAttributes fails on a window that is
    // not layered.
    SetLayeredStyle(window, true);
    SetLayeredWindowAttributes(window, 0, static_cast<BYTE>(alpha), LWA_ALPHA);
}

Core::C2DPoint GetWindowScreenPosition(HWND window) {
    const RECT rect = WindowRect(window);
    // The client rectangle's origin of a child window (always 0, 0) is added.
    return {rect.left, rect.top};
}

Core::C2DPoint GetWindowPositionInParent(HWND window) {
    HWND parent = GetParentOfChild(window);
    if (parent == nullptr)
        return {};
    const RECT rect = WindowRect(window);
    const RECT parentRect = WindowRect(parent);
    // Measured from the parent's outer corner, so its border and caption count: a child at (118,
    // 151) in a parent at (100, 100) gives (18, 51).
    return {rect.left - parentRect.left, rect.top - parentRect.top};
}

Core::C2DPoint GetWindowPositionInParentClient(HWND window) {
    const RECT rect = WindowRect(window);
    POINT origin{rect.left, rect.top};
    // For the same child and a parent client area starting at (108, 131), this gives (10, 20), the
    // form MoveWindow takes for a child.
    if (HWND parent = GetParentOfChild(window))
        ScreenToClient(parent, &origin);
    return {origin.x, origin.y};
}

Core::C2DRectangle GetWindowClientRectangle(HWND window) {
    if (window == nullptr)
        return {};
    if (IsChildWindow(window))
        return ClientRectangleInWindowRect(window);
    RECT client{};
    GetClientRect(window, &client);
    return {0, 0, client.right, client.bottom};
}

Core::C2DRectangle GetClientRectangleInWindow(HWND window) {
    if (window == nullptr)
        return {};
    return ClientRectangleInWindowRect(window);
}

void MoveChildWindow(HWND window, const Core::C2DPoint& position) {
    if (IsChildWindow(window))
        MoveKeepingSize(window, position);
}

void MoveWindowTo(HWND window, const Core::C2DPoint& position) { MoveKeepingSize(window, position); }

void OffsetChildWindow(HWND window, const Core::C2DPoint& delta) {
    if (!IsChildWindow(window) || delta == Core::C2DPoint{})
        return;
    // The position is read in the parent's client coordinates because MoveKeepingSize hands it to
    // MoveWindow, which expects those for a child.
    Core::C2DPoint position = GetWindowPositionInParentClient(window);
    position += delta;
    MoveKeepingSize(window, position);
}

void OffsetWindow(HWND window, const Core::C2DPoint& delta) {
    if (delta == Core::C2DPoint{})
        return;
    const RECT rect = WindowRect(window);
    MoveKeepingSize(window, {rect.left + delta.x, rect.top + delta.y});
}

void SetWindowSize(HWND window, const Core::C2DSize& size) {
    // With SWP_NOMOVE and SWP_NOZORDER the zero position and the null insert-after handle in the
    // calls below are ignored.
    constexpr UINT kSizeOnly = SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER;
    if (IsChildWindow(window)) {
        SetWindowPos(window, nullptr, 0, 0, size.width, size.height, kSizeOnly);
        return;
    }
    RECT rect{0, 0, size.width, size.height};
    // The rectangle grows outwards from the client area, so left and top turn negative: 400 x 300
    // with 8-pixel borders and a 31-pixel top becomes (-8, -31, 408, 308), a window of 416 x 339.
    // The menu flag adds the height of one menu row.
    AdjustWindowRectEx(&rect, static_cast<DWORD>(GetWindowLongA(window, GWL_STYLE)), GetMenu(window) != nullptr,
                       static_cast<DWORD>(GetWindowLongA(window, GWL_EXSTYLE)));
    SetWindowPos(window, nullptr, 0, 0, rect.right - rect.left, rect.bottom - rect.top, kSizeOnly);
}

HWND GetTopLevelHandle(IWidget& widget) {
    HWND window = widget.GetHandle();
    // For a button in a child panel of a dialog, the loop passes the button and the panel and
    // stops at the dialog.
    while (window != nullptr && IsChildWindow(window))
        window = GetParent(window);
    return window;
}

bool IsInActiveWindow(IWidget& widget) {
    HWND topLevel = GetTopLevelHandle(widget);
    // Without the null test, a widget without a window would count as active whenever the calling
    // thread has no active window.
    return topLevel != nullptr && topLevel == GetActiveWindow();
}

void InvalidateOverlappingWidgets(IWidget& widget, const Core::C2DRectangle& area) {
    const Core::C2DPoint screen = widget.GetScreenPosition();
    // Screen coordinates are the common ground here: the siblings' window rectangles are compared
    // with the area in them.
    const RECT areaOnScreen = Graphics::ToGdiRect({area.x + screen.x, area.y + screen.y, area.width, area.height});
    // GW_HWNDPREV walks from the sibling directly above the widget up to the topmost one, so
    // windows below it are not visited.
    for (HWND above = GetWindow(widget.GetHandle(), GW_HWNDPREV); above != nullptr;
         above = GetWindow(above, GW_HWNDPREV)) {
        if (!IsWindowHandleVisible(above) || !IsWindow(above))
            continue;
        CWidgetBase* aboveWidget = WidgetBaseFromHandle(above);
        if (aboveWidget == nullptr)
            continue;
        RECT overlap{};
        const RECT aboveRect = WindowRect(above);
        // Only a transparent widget lets the repainted area show through. IntersectRect returns
        // zero for an empty overlap, so widgets that merely touch the area are skipped.
        if (!IntersectRect(&overlap, &aboveRect, &areaOnScreen) || !aboveWidget->IsTransparent())
            continue;
        const Core::C2DPoint aboveScreen = aboveWidget->GetScreenPosition();
        Core::C2DRectangle inAbove = Graphics::FromGdiRect(overlap);
        // Back from the screen to the upper widget's own origin: an overlap at (120, 140) over a
        // widget at (100, 100) becomes (20, 40).
        inAbove.x -= aboveScreen.x;
        inAbove.y -= aboveScreen.y;
        aboveWidget->InvalidateWindowRectangle(inAbove, false);
    }
}

// SW_SHOWNORMAL also activates the window and restores it if it was minimised or maximised.
void ShowWindowHandle(HWND window, bool show) { ShowWindow(window, show ? SW_SHOWNORMAL : SW_HIDE); }

void EnableWindowHandle(HWND window, bool enable) { EnableWindow(window, enable ? TRUE : FALSE); }

void DestroyWindowHandle(HWND window) {
    if (window != nullptr)
        DestroyWindow(window);
}

void SetFocusToWindow(HWND window) { SetFocus(window); }

// GetFocus returns null when no window of the calling thread has the focus, and the first test
// keeps a null handle from matching that.
bool HasWindowFocus(HWND window) { return window != nullptr && GetFocus() == window; }

// A child counts as visible only if its parents are visible too.
bool IsWindowHandleVisible(HWND window) { return IsWindowVisible(window) == 1; }

HWND GetTopLevelAncestor(HWND window) { return GetAncestor(window, GA_ROOT); }

// GetParent returns the owner for an owned top-level window; the child test keeps owners out of
// the result.
HWND GetParentOfChild(HWND window) { return IsChildWindow(window) ? GetParent(window) : nullptr; }

HWND GetOwnerHandle(HWND window) { return GetWindow(window, GW_OWNER); }

void SetChildParent(HWND window, HWND parent) {
    if (IsChildWindow(window))
        SetParent(window, parent);
}

Core::C2DPoint GetCursorPosition() {
    POINT position{};
    GetCursorPos(&position);
    return {position.x, position.y};
}

Core::C2DPoint ClientToScreenPoint(HWND window, const Core::C2DPoint& point) {
    POINT screen{point.x, point.y};
    ClientToScreen(window, &screen);
    return {screen.x, screen.y};
}

Core::C2DSize GetWindowClientSize(HWND window) {
    RECT client{};
    GetClientRect(window, &client);
    return {client.right, client.bottom};
}

Core::C2DSize GetWindowRectangleSize(HWND window) {
    const RECT rect = WindowRect(window);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

void BringWindowHandleToTop(HWND window) { SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, kZOrderFlags); }

void MakeWindowHandleTopMost(HWND window) { SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kZOrderFlags); }

void PlaceWindowHandleAbove(HWND window, HWND other) {
    // SetWindowPos inserts below the handle it is given, so the window above the other one is
    // passed. If there is none, the null equals HWND_TOP and the window goes to the top.
    SetWindowPos(window, GetWindow(other, GW_HWNDPREV), 0, 0, 0, 0, kZOrderFlags);
}

void SetCursorIfDifferent(HCURSOR cursor) {
    if (GetCursor() != cursor)
        SetCursor(cursor);
}

Graphics::CColor GetSystemColor(int index) {
    switch (index) {
    case 0:
        return Graphics::CColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT));
    case 1:
    case 2:
        return Graphics::CColor::FromColorRef(GetSysColor(COLOR_WINDOW));
    default:
        return {};
    }
}

int ShowErrorMessage(HWND owner, const char* text, const char* caption) {
    return MessageBoxA(owner, text, caption, MB_ICONERROR);
}

int ShowWarningMessage(HWND owner, const char* text, const char* caption) {
    return MessageBoxA(owner, text, caption, MB_ICONWARNING);
}

int ShowInformationMessage(HWND owner, const char* text, const char* caption) {
    return MessageBoxA(owner, text, caption, MB_ICONINFORMATION);
}

} // namespace Orvik::GUI
