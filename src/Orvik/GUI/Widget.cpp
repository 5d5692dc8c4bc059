// The creatable native child widget and its message dispatcher.
#include "Orvik/GUI/Widget.h"

#include "Orvik/GUI/Cursor.h"
#include "Orvik/GUI/LightWidgetInterfaces.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/Win32Events.h"
#include "Orvik/GUI/WindowClassManager.h"
#include "Orvik/GUI/WindowHelpers.h"
#include "Orvik/Graphics/GdiRectangle.h"

namespace Orvik::GUI {

namespace {

// SWP_NOSIZE, SWP_NOMOVE, SWP_NOREDRAW, SWP_NOACTIVATE, SWP_NOCOPYBITS, SWP_NOOWNERZORDER,
// SWP_DEFERERASE, SWP_ASYNCWINDOWPOS: a new child window goes on top of its siblings.
constexpr UINT kOnTopFlags = 0x631B;

void PutChildOnTop(HWND window) {
    if (IsChildWindow(window))
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, kOnTopFlags);
}

} // namespace

CWidget::CWidget() : m_eventsHandler(*this), m_mouseTarget(*this), m_keyboardTarget(*this) {
    m_cursor = new CCursor(CCursor::LoadSystemCursor(0));
}

CWidget::~CWidget() { DeleteStaleRegion(); }

bool CWidget::CreateInWindow(IWindow& window) {
    IWidget* host = WidgetFromHandle(window.GetHandle());
    const bool created = host != nullptr && Create(*host);
    window.SetContentWidget(this, false);
    return created;
}

bool CWidget::CreateInLightWidget(ILightWidget& lightWidget) {
    IWidget* host = lightWidget.GetHostWidget();
    if (host == nullptr)
        return false;
    Move(lightWidget.GetPositionInWindow());
    return Create(*host);
}

bool CWidget::CreateChildWindow(HWND parent, bool clipChildren, bool doubleClicks, UINT classStyle) {
    if (m_window != nullptr)
        DestroyHandle();
    const std::string className =
        MakeWindowClassName(doubleClicks ? kDoubleClickChildWindowClassSuffix : kChildWindowClassSuffix);
    WNDCLASSA windowClass{};
    windowClass.style = classStyle | (doubleClicks ? CS_DBLCLKS : 0U);
    windowClass.lpfnWndProc = &CWidget::ChildWindowClassProc;
    windowClass.hInstance = GetModuleInstance();
    windowClass.lpszClassName = className.c_str();
    RegisterWindowClass(windowClass); // an existing class of the name keeps its style
    DWORD style = WS_CHILD | WS_CLIPSIBLINGS;
    if (clipChildren)
        style |= WS_CLIPCHILDREN;
    if (m_shown)
        style |= WS_VISIBLE;
    if (!m_enabled)
        style |= WS_DISABLED;
    const Core::C2DPoint position = GetPositionInParentWindow();
    const Core::C2DSize& size = m_geometry.GetSizeAsStored(); // unset is CW_USEDEFAULT
    return CreateWindowExA(0, className.c_str(), nullptr, style, position.x, position.y, size.width, size.height,
                           parent, nullptr, GetModuleInstance(), static_cast<CWidgetBase*>(this)) != nullptr;
}

bool CWidget::CreateControlWindow(DWORD extendedStyle, const char* className, const char* windowName, DWORD style,
                                  IWidget* parent) {
    if (m_window != nullptr)
        DestroyHandle();
    if (m_shown)
        style |= WS_VISIBLE;
    if (!m_enabled)
        style |= WS_DISABLED;
    const Core::C2DPoint position = GetPositionInParentWindow();
    const Core::C2DSize& size = m_geometry.GetSizeAsStored();
    HWND window =
        CreateWindowExA(extendedStyle, className, windowName, style, position.x, position.y, size.width, size.height,
                        parent != nullptr ? parent->GetHandle() : nullptr, nullptr, nullptr, nullptr);
    if (window == nullptr)
        return false;
    Attach(window);
    PutChildOnTop(window);
    return true;
}

LRESULT CWidget::ChildWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (message != WM_CREATE || creation == nullptr || creation->lpCreateParams == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    auto* widget = static_cast<CWidgetBase*>(creation->lpCreateParams);
    widget->Attach(window);
    CWin32NativeEvent event(window, message, wParam, lParam);
    widget->ProcessNativeEvent(event);
    PutChildOnTop(window);
    return event.GetResult();
}

void CWidget::SetSize(const Core::C2DSize& size) {
    if (m_window == nullptr) {
        if (Graphics::I2DGraphics* graphics = GetGraphics())
            graphics->SetSize(size);
    }
    CWidgetBase::SetSize(size);
}

bool CWidget::IsTransparent() {
    if (m_window != nullptr) {
        if (!IsChildWindow(m_window))
            return false;
        if (m_opacity < 1.0F)
            return true;
    }
    Graphics::I2DGraphics* graphics = GetGraphics();
    return graphics != nullptr && graphics->IsTransparent();
}

void CWidget::InvalidateWindowRectangle(const Core::C2DRectangle& rectangle, bool allChildren) {
    CWidgetBase::InvalidateWindowRectangle(rectangle, allChildren);
    if (rectangle.width == 0 || rectangle.height == 0 || m_offscreenType == 0)
        return;
    if (m_staleRegion == nullptr)
        m_staleRegion = CreateRectRgn(0, 0, 0, 0);
    HRGN added = CreateRectRgn(rectangle.x, rectangle.y, rectangle.GetRight(), rectangle.GetBottom());
    CombineRgn(m_staleRegion, m_staleRegion, added, RGN_OR);
    DeleteObject(added);
}

void CWidget::SetDoubleBuffered(int offscreenType) {
    m_offscreenType = offscreenType;
    if (offscreenType == 0)
        DeleteStaleRegion();
}

void CWidget::DeleteStaleRegion() {
    if (m_staleRegion != nullptr)
        DeleteObject(m_staleRegion);
    m_staleRegion = nullptr;
}

bool CWidget::AcceptsMouseAt(const Core::C2DPoint& point) {
    if (!m_mouseSensitive)
        return false;
    if (!IsTransparent() || GetWindow(m_window, GW_CHILD) == nullptr)
        return true;
    Graphics::I2DGraphics* graphics = GetGraphics();
    Graphics::I2DDrawer* drawer = graphics != nullptr ? static_cast<Graphics::I2DDrawer*>(graphics) : &GetDrawer();
    if (drawer == &GetDrawer() || GetCapture() == m_window)
        return true;
    return drawer->HitTest(point);
}

void CWidget::CallDefaultIfWindow(INativeEvent& event) {
    if (m_window != nullptr)
        CallDefaultProc(event);
}

void CWidget::HandleNativeEvent(INativeEvent& event) {
    switch (event.GetMessage()) {
    case WM_CREATE: {
        CWin32OpenEvent openEvent(event);
        if (GetEventsTarget().OnCreate(openEvent)) {
            DeleteStaleRegion();
            event.SetResult(0);
        } else {
            event.SetResult(-1);
        }
        return;
    }
    case WM_DESTROY:
        GetEventsTarget().OnDestroy(Private::CEvent(event));
        DeleteStaleRegion();
        return;
    case WM_MOVE:
        m_lastKnownRectangle = {GetScreenPosition(), GetClientSize()};
        GetEventsTarget().OnMove(CWin32PositionEvent(event));
        return;
    case WM_SIZE: {
        const CWin32SizeEvent sizeEvent(event);
        if (Graphics::I2DGraphics* graphics = GetGraphics())
            graphics->SetSize(sizeEvent.GetSize());
        if (m_offscreenType != 0) {
            RECT client{};
            GetClientRect(m_window, &client);
            DeleteStaleRegion();
            m_staleRegion = CreateRectRgn(0, 0, client.right, client.bottom);
        }
        m_lastKnownRectangle = {GetPosition(), GetClientSize()};
        GetEventsTarget().OnSize(sizeEvent);
        return;
    }
    case WM_ENABLE:
        GetEventsTarget().OnEnable(CWin32EnableEvent(event));
        return;
    case WM_SETFOCUS:
        GetKeyboardTarget().OnSetFocus(Private::CEvent(event));
        return;
    case WM_KILLFOCUS:
        GetKeyboardTarget().OnKillFocus(Private::CEvent(event));
        return;
    case WM_NCHITTEST: {
        POINT point{static_cast<short>(LOWORD(event.GetLParam())), static_cast<short>(HIWORD(event.GetLParam()))};
        ScreenToClient(m_window, &point);
        if (!AcceptsMouseAt({point.x, point.y}))
            event.SetResult(HTTRANSPARENT);
        else
            CallDefaultIfWindow(event);
        return;
    }
    case WM_GETDLGCODE:
        if (&GetKeyboardTarget() == static_cast<IKeyboardTarget*>(&m_keyboardTarget))
            CallDefaultIfWindow(event);
        else
            event.SetResult(DLGC_WANTALLKEYS);
        return;
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_KEYUP:
        HandleKeyEvent(event);
        return;
    case WM_HOTKEY:
        GetKeyboardTarget().OnHotKey(CWin32HotKeyEvent(event));
        return;
    case WM_MOUSEWHEEL:
        GetMouseTarget().OnMouseWheel(CWin32MouseWheelEvent(event));
        return;
    case WM_MOUSELEAVE:
        m_mouseOver = false;
        GetMouseTarget().OnMouseLeave(Private::CEvent(event));
        m_mouseOverChangedEvent.Notify();
        return;
    case WM_CAPTURECHANGED:
        // A menu, a message box or a modal loop opened by a press takes the capture, and the
        // release never comes: what was pressed is let go, so later moves are no drags and a later
        // release is no click.
        if (HasCustomMouseTarget() && reinterpret_cast<HWND>(event.GetLParam()) != m_window)
            m_leftPressed = m_rightPressed = m_middlePressed = false;
        CallDefaultIfWindow(event);
        return;
    case WM_MOUSEMOVE:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MOUSEHOVER:
        HandleMouseEvent(event);
        return;
    default:
        CallDefaultIfWindow(event);
        return;
    }
}

void CWidget::HandleKeyEvent(INativeEvent& event) {
    const CWin32KeyEvent keyEvent(event);
    IKeyboardTarget& target = GetKeyboardTarget();
    if (!target.WantsKey(keyEvent)) {
        if (HWND parent = ::GetParent(m_window))
            PostMessageA(parent, event.GetMessage(), event.GetWParam(), event.GetLParam());
    } else if (event.GetMessage() == WM_KEYUP) {
        target.OnKeyUp(keyEvent);
    } else {
        target.OnKeyDown(keyEvent);
    }
}

void CWidget::PressButton(bool& pressed) {
    pressed = true;
    if (m_mouseSensitive)
        SetFocus(true);
    if (HasCustomMouseTarget())
        ::SetCapture(m_window);
}

bool CWidget::ReleaseButton(bool& pressed) {
    const bool wasPressed = pressed;
    pressed = false;
    return wasPressed;
}

void CWidget::HandleMouseEvent(INativeEvent& event) {
    const CWin32MouseEvent mouseEvent(event);
    IMouseTarget& target = GetMouseTarget();
    // Taking the capture only for a custom target lets a widget that handles the mouse itself keep
    // the moves and the release outside its window.
    const auto releaseCapture = [this] {
        if (HasCustomMouseTarget() && !AnyButtonPressed())
            ReleaseCapture();
    };
    switch (event.GetMessage()) {
    case WM_MOUSEMOVE:
        if (!m_mouseOver) {
            m_mouseOver = true;
            target.OnMouseEnter(mouseEvent);
            m_mouseOverChangedEvent.Notify();
        }
        target.OnMouseMove(mouseEvent);
        if (AnyButtonPressed())
            target.OnMouseDrag(mouseEvent);
        return;
    case WM_LBUTTONDOWN:
        m_leftPressed = true;
        target.OnLeftButtonDown(mouseEvent);
        PressButton(m_leftPressed);
        return;
    case WM_RBUTTONDOWN:
        m_rightPressed = true;
        target.OnRightButtonDown(mouseEvent);
        PressButton(m_rightPressed);
        return;
    case WM_MBUTTONDOWN:
        PressButton(m_middlePressed);
        return;
    case WM_LBUTTONUP: {
        const bool click = ReleaseButton(m_leftPressed);
        target.OnLeftButtonUp(mouseEvent);
        releaseCapture();
        if (click)
            target.OnLeftClick(mouseEvent);
        return;
    }
    case WM_RBUTTONUP: {
        const bool click = ReleaseButton(m_rightPressed);
        target.OnRightButtonUp(mouseEvent);
        releaseCapture();
        if (click)
            target.OnRightClick(mouseEvent);
        return;
    }
    case WM_MBUTTONUP:
        ReleaseButton(m_middlePressed);
        releaseCapture();
        return;
    case WM_LBUTTONDBLCLK:
        target.OnLeftDoubleClick(mouseEvent);
        return;
    case WM_RBUTTONDBLCLK:
        target.OnRightDoubleClick(mouseEvent);
        return;
    default: // WM_MOUSEHOVER
        target.OnMouseHover(mouseEvent);
        return;
    }
}

} // namespace Orvik::GUI
