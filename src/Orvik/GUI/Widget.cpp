// The creatable native child widget and its message dispatcher.
#include "Orvik/GUI/Widget.h"

#include "Orvik/GUI/Cursor.h"
#include "Orvik/GUI/LightWidgetInterfaces.h"
#include "Orvik/GUI/MessageHandlers.h"
#include "Orvik/GUI/NativeEventSteps.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/Win32Events.h"
#include "Orvik/GUI/WindowClassManager.h"
#include "Orvik/GUI/WindowHelpers.h"
#include "Orvik/Graphics/Bitmap.h"
#include "Orvik/Graphics/BitmapSurface.h"
#include "Orvik/Graphics/DrawSurfaceStateGuard.h"
#include "Orvik/Graphics/GdiRectangle.h"
#include "Orvik/Graphics/Offscreen.h"
#include "Orvik/Graphics/Simple2DRegion.h"

#include <memory>
#include <vector>

namespace Orvik::GUI {

namespace {

// SWP_NOSIZE, SWP_NOMOVE, SWP_NOREDRAW, SWP_NOACTIVATE, SWP_NOCOPYBITS, SWP_NOOWNERZORDER,
// SWP_DEFERERASE, SWP_ASYNCWINDOWPOS: a new child window goes on top of its siblings.
constexpr UINT kOnTopFlags = 0x631B;

// Top-level windows are left alone. The zero position and size are ignored because the flags
// contain SWP_NOMOVE and SWP_NOSIZE.
void PutChildOnTop(HWND window) {
    if (IsChildWindow(window))
        SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, kOnTopFlags);
}

// GetUpdateRgn, CombineRgn and GetClipRgn write into a region that must already exist, so callers
// start from this empty one.
HRGN CreateEmptyRegion() { return CreateRectRgn(0, 0, 0, 0); }

// Renders the visible child windows of the widget from the bottom of the z-order up to (without)
// `stop`, each with its descendants, where the region (in the widget's coordinates) meets it.
void DrawChildrenBelow(IWidget& widget, Graphics::IDrawSurface& surface, const Graphics::ISimple2DRegion& region,
                       HWND stop) {
    // GW_CHILD gives the topmost child. The walk has to start at the bottom and go up, so that
    // higher siblings are drawn over lower ones.
    HWND child = GetWindow(widget.GetHandle(), GW_CHILD);
    if (child != nullptr)
        child = GetWindow(child, GW_HWNDLAST);
    // With a null `stop` the loop runs through to the topmost child.
    for (; child != nullptr && child != stop; child = GetWindow(child, GW_HWNDPREV)) {
        // Child windows that belong to no widget are left out, as they have no drawer to call.
        IWidget* childWidget = WidgetFromHandle(child);
        if (childWidget == nullptr || !childWidget->IsVisible())
            continue;
        // The region is moved into the child's coordinates and cut to its size: for a child at
        // (10, 20), the widget's point (15, 25) becomes (5, 5). A copy is used because the
        // siblings still need the original region.
        const Core::C2DPoint position = childWidget->GetPosition();
        std::unique_ptr<Graphics::ISimple2DRegion> part(region.CreateCopy());
        part->Offset({-position.x, -position.y});
        part->Intersect({{}, childWidget->GetSize()});
        if (part->IsEmpty())
            continue;
        surface.OffsetOrigin(position);
        CWidget::DrawWithChildren(*childWidget, surface, *part);
        // Undoes the shift above, so the next sibling starts again from the widget's own origin.
        surface.OffsetOrigin({-position.x, -position.y});
    }
}

// The rectangles of the region, in its own coordinates; none when it cannot be read.
std::vector<RECT> GetRegionRectangles(HRGN region) {
    // The first call only asks for the number of bytes needed; it gives 0 on failure, which the
    // header check below also catches.
    const DWORD size = GetRegionData(region, 0, nullptr);
    if (size < sizeof(RGNDATAHEADER))
        return {};
    std::vector<unsigned char> buffer(size);
    auto* data = reinterpret_cast<RGNDATA*>(buffer.data());
    if (GetRegionData(region, size, data) != size)
        return {};
    // The rectangles follow the header in the buffer, nCount of them. They are copied out because
    // the buffer ends with this function.
    const auto* rectangles = reinterpret_cast<const RECT*>(data->Buffer);
    return std::vector<RECT>(rectangles, rectangles + data->rdh.nCount);
}

} // namespace

CWidget::CWidget() : m_eventsHandler(*this), m_mouseTarget(*this), m_keyboardTarget(*this) {
    m_cursor = new CCursor(CCursor::LoadSystemCursor(0));
}

CWidget::~CWidget() { DeleteStaleRegion(); }

// The widget behind the window's handle becomes the parent. When the handle belongs to no widget,
// no child window is made and the result is false.
bool CWidget::CreateInWindow(IWindow& window) {
    IWidget* host = WidgetFromHandle(window.GetHandle());
    const bool created = host != nullptr && Create(*host);
    window.SetContentWidget(this, false);
    return created;
}

// Takes the object to place and the creator apart; CreateInLightWidget passes the same widget for
// both. A light widget has no window of its own, so the new window goes into the widget that hosts
// it.
bool CreateInLightWidgetHost(IObject& object, IChildCreate& creator, ILightWidget& lightWidget) {
    IWidget* host = lightWidget.GetHostWidget();
    if (host == nullptr)
        return false;
    // Moved before creation, so that the window is made at the light widget's place instead of
    // jumping there later.
    object.Move(lightWidget.GetPositionInWindow());
    return creator.Create(*host);
}

bool CWidget::CreateInLightWidget(ILightWidget& lightWidget) {
    return CreateInLightWidgetHost(*this, *this, lightWidget);
}

// Makes the window with this widget as creation parameter; ChildWindowClassProc picks it up in
// WM_CREATE and attaches it. False also when OnWmCreate answers -1, because CreateWindowExA then
// destroys the window and returns null.
bool CWidget::CreateChildWindow(HWND parent, bool clipChildren, bool doubleClicks, UINT classStyle) {
    // A widget holds one window at a time, so an earlier one goes first.
    if (m_window != nullptr)
        DestroyHandle();
    // Double-click support is a property of the window class, not of the single window, so the two
    // variants need classes with different names.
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
    // The shown and enabled states set while there was no window are turned into creation styles
    // here.
    if (m_shown)
        style |= WS_VISIBLE;
    if (!m_enabled)
        style |= WS_DISABLED;
    const Core::C2DPoint position = GetPositionInParentWindow();
    const Core::C2DSize& size = m_geometry.GetSizeAsStored(); // unset is CW_USEDEFAULT
    // The cast to CWidgetBase matters: the pointer travels as void* and ChildWindowClassProc casts
    // it back to exactly that type. With several base classes, another pointer type could carry
    // another address.
    return CreateWindowExA(0, className.c_str(), nullptr, style, position.x, position.y, size.width, size.height,
                           parent, nullptr, GetModuleInstance(), static_cast<CWidgetBase*>(this)) != nullptr;
}

// For window classes that bring their own window procedure. The widget is attached only after
// CreateWindowExA has returned, so WM_CREATE has already passed and OnWmCreate does not run for
// such a window.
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

// Serves a window of the toolkit's classes until its widget is attached. Messages that arrive
// before WM_CREATE, such as WM_NCCREATE, get default processing.
LRESULT CWidget::ChildWindowClassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // lParam is a CREATESTRUCTA only for WM_CREATE, so the pointer is not read before the message
    // has been checked.
    const auto* creation = reinterpret_cast<const CREATESTRUCTA*>(lParam);
    if (message != WM_CREATE || creation == nullptr || creation->lpCreateParams == nullptr)
        return DefWindowProcA(window, message, wParam, lParam);
    auto* widget = static_cast<CWidgetBase*>(creation->lpCreateParams);
    widget->Attach(window);
    CWin32NativeEvent event(window, message, wParam, lParam);
    // This WM_CREATE was delivered here and not to the widget, so it is passed on by hand. Its
    // result goes back to Windows and decides whether creation continues.
    widget->ProcessNativeEvent(event);
    PutChildOnTop(window);
    return event.GetResult();
}

void CWidget::SetSize(const Core::C2DSize& size) {
    // Without a window no WM_SIZE will come, so the graphics get the size directly. With a window,
    // OnWmSize gives it to them.
    if (m_window == nullptr) {
        if (Graphics::I2DGraphics* graphics = GetGraphics())
            graphics->SetSize(size);
    }
    CWidgetBase::SetSize(size);
}

// Tells whether what lies behind the widget has to be drawn too. A window that is no child is
// never transparent here, and the opacity counts only once there is a window; otherwise the
// graphics decide.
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

// Besides the window's update region, a double-buffered widget keeps m_staleRegion, the part of
// the back buffer whose content is out of date. Each invalidated rectangle is added to it, and
// PaintThroughBackBuffer takes away what it has redrawn.
void CWidget::InvalidateWindowRectangle(const Core::C2DRectangle& rectangle, bool allChildren) {
    CWidgetBase::InvalidateWindowRectangle(rectangle, allChildren);
    if (rectangle.width == 0 || rectangle.height == 0 || m_offscreenType == OffscreenKind::kNone)
        return;
    if (m_staleRegion == nullptr)
        m_staleRegion = CreateRectRgn(0, 0, 0, 0);
    HRGN added = CreateRectRgn(rectangle.x, rectangle.y, rectangle.GetRight(), rectangle.GetBottom());
    CombineRgn(m_staleRegion, m_staleRegion, added, RGN_OR);
    DeleteObject(added);
}

// The new kind is stored first because UpdateBackBuffers reads it. With kNone that call frees both
// buffers and the stale region at once; after a change between the two buffered kinds, the old
// buffer stays until the next buffered paint.
void CWidget::SetDoubleBuffered(int offscreenType) {
    const bool changed = offscreenType != m_offscreenType;
    m_offscreenType = offscreenType;
    if (offscreenType == OffscreenKind::kNone)
        UpdateBackBuffers(0, 0);
    if (changed && m_window != nullptr)
        Invalidate();
}

// Leaves at most one buffer, of the current kind and exactly the given size. A buffer that already
// fits is kept with its content, which lets a paint redraw only the stale part.
void CWidget::UpdateBackBuffers(int width, int height) {
    const Core::C2DSize size(width, height);
    // A window without area gets no buffer, and PaintThroughBackBuffer then returns early.
    const bool positive = width > 0 && height > 0;
    switch (m_offscreenType) {
    case OffscreenKind::kWindowCompatible:
        m_dibBuffer.reset();
        // The replacement does not take over the old content. This works because OnWmSize has
        // marked the whole client area stale.
        if (m_deviceBuffer != nullptr && m_deviceBuffer->GetSize() != size)
            m_deviceBuffer.reset();
        if (m_deviceBuffer == nullptr && positive) {
            std::unique_ptr<Graphics::IAdaptedDrawSurface> windowSurface(CreateDrawSurfaceForDC(GetDC(m_window)));
            m_deviceBuffer = std::make_unique<Graphics::CDDBOffscreen>(size, windowSurface.get());
        }
        if (m_deviceBuffer != nullptr && m_deviceBuffer->GetHandle() == nullptr)
            m_deviceBuffer.reset(); // could not be made: tried again at the next paint
        return;
    case OffscreenKind::kDIB32:
        m_deviceBuffer.reset();
        if (m_dibBuffer != nullptr && m_dibBuffer->GetSize() != size)
            m_dibBuffer.reset();
        if (m_dibBuffer == nullptr && positive)
            m_dibBuffer = std::make_unique<Graphics::CDIBBitmap>(size, 32);
        if (m_dibBuffer != nullptr && m_dibBuffer->GetHandle() == nullptr)
            m_dibBuffer.reset();
        return;
    default:
        m_deviceBuffer.reset();
        m_dibBuffer.reset();
        DeleteStaleRegion();
        return;
    }
}

// The caller owns the surface, but not the context it was made for: the paint, erase and print
// handlers detach the handle before the surface goes. Returns null for a null context.
Graphics::IAdaptedDrawSurface* CWidget::CreateDrawSurfaceForDC(HDC dc) {
    if (dc == nullptr)
        return nullptr;
    // A memory context is first tried as a bitmap surface; when none can be made, it gets the
    // general surface like other contexts.
    if (GetObjectType(dc) == OBJ_MEMDC) {
        if (Graphics::IAdaptedDrawSurface* surface = Graphics::CreateBitmapDrawSurface(dc))
            return surface;
    }
    return new Graphics::CDrawSurface(dc);
}

// Clip regions are in device coordinates, while the given region is relative to the surface's
// origin. With the origin at (30, 40), a rectangle from (0, 0) to (10, 10) clips to (30, 40) to
// (40, 50). The clip stays on the surface, so callers hold a CDrawSurfaceStateGuard.
void CWidget::ClipSurfaceToRegion(Graphics::IDrawSurface& surface, const Graphics::CSimple2DRegion& region) {
    const Core::C2DPoint origin = surface.GetOrigin();
    OffsetRgn(region.GetHandle(), origin.x, origin.y);
    // RGN_AND only narrows the clip that is already set. GDI works with a copy of the region, so
    // the region can be moved back right after.
    ExtSelectClipRgn(surface.GetHandle(), region.GetHandle(), RGN_AND);
    OffsetRgn(region.GetHandle(), -origin.x, -origin.y);
}

void CWidget::DrawWithChildren(IWidget& widget, Graphics::IDrawSurface& surface,
                               const Graphics::ISimple2DRegion& region) {
    // The widget comes first and its children over it; DrawChildrenBelow calls back here for each
    // child, which covers the whole subtree.
    widget.GetDrawer().Draw(surface, &region);
    DrawChildrenBelow(widget, surface, region, nullptr);
}

void CWidget::DrawBehindAndSelf(IWidget& widget, Graphics::IDrawSurface& surface,
                                const Graphics::ISimple2DRegion& region) {
    IWidget* parent = nullptr;
    // The recursion climbs through transparent child windows and ends at the first widget that is
    // opaque, is no child window or has no parent widget. The outermost one is therefore drawn
    // first.
    if (widget.IsTransparent() && IsChildWindow(widget.GetHandle()) && (parent = widget.GetParent()) != nullptr) {
        const Core::C2DPoint position = widget.GetPosition();
        const Graphics::CDrawSurfaceStateGuard state(surface);
        // Surface and region move in opposite directions to reach the parent's coordinates: for a
        // widget at (10, 20), the region's corner (0, 0) becomes (10, 20) and still meets the same
        // pixel.
        surface.OffsetOrigin({-position.x, -position.y});
        std::unique_ptr<Graphics::ISimple2DRegion> behind(region.CreateCopy());
        behind->Offset(position);
        DrawBehindAndSelf(*parent, surface, *behind);
        // Siblings lower in the z-order also show through. The walk stops at this widget, so those
        // above it are not drawn into its picture.
        DrawChildrenBelow(*parent, surface, *behind, widget.GetHandle());
    }
    // The guard has gone out of scope by now, so the origin is the widget's own again.
    widget.GetDrawer().Draw(surface, &region);
}

void CWidget::Paint() {
    HRGN paintRegion = CreateEmptyRegion();
    // Must come before BeginPaint, which validates the window and so empties its update region.
    // The exact region is wanted because rcPaint is only a bounding rectangle.
    GetUpdateRgn(m_window, paintRegion, FALSE);
    PAINTSTRUCT paint{};
    HDC dc = BeginPaint(m_window, &paint);
    HRGN paintRectangle = CreateRectRgnIndirect(&paint.rcPaint);
    CombineRgn(paintRegion, paintRegion, paintRectangle, RGN_AND);
    DeleteObject(paintRectangle);
    const Graphics::CSimple2DRegion region(paintRegion, true);
    // With nothing to draw no surface is made, but BeginPaint and EndPaint still run; otherwise
    // Windows would keep sending WM_PAINT.
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(region.IsEmpty() ? nullptr : CreateDrawSurfaceForDC(dc));
    if (surface != nullptr) {
        if (m_offscreenType == OffscreenKind::kNone) {
            const Graphics::CDrawSurfaceStateGuard state(*surface);
            ClipSurfaceToRegion(*surface, region);
            DrawBehindAndSelf(*this, *surface, region);
        } else {
            PaintThroughBackBuffer(*surface, paintRegion);
        }
        surface->DetachHandle(); // the context belongs to the paint
    }
    EndPaint(m_window, &paint);
}

// Brings the buffer up to date where it is both stale and about to be shown, then copies it to the
// window. When a window is merely uncovered and nothing is stale, the buffer is copied without any
// drawing.
void CWidget::PaintThroughBackBuffer(Graphics::IDrawSurface& paintSurface, HRGN paintRegion) {
    RECT client{};
    GetClientRect(m_window, &client);
    UpdateBackBuffers(client.right, client.bottom);
    std::unique_ptr<Graphics::IDrawSurface> buffer;
    if (m_dibBuffer != nullptr)
        buffer.reset(m_dibBuffer->CreateDrawSurface(&paintSurface));
    else if (m_deviceBuffer != nullptr)
        buffer.reset(m_deviceBuffer->CreateDrawSurface(&paintSurface));
    if (buffer == nullptr)
        return; // no buffer could be had: the paint stays undrawn
    if (m_staleRegion != nullptr) {
        const Graphics::CSimple2DRegion stale(CreateEmptyRegion(), true);
        // If the whole client area is stale but only its left half is painted, only the left half
        // is drawn; the right half stays stale for a later paint.
        CombineRgn(stale.GetHandle(), m_staleRegion, paintRegion, RGN_AND);
        if (!stale.IsEmpty()) {
            const Graphics::CDrawSurfaceStateGuard state(*buffer);
            ClipSurfaceToRegion(*buffer, stale);
            DrawBehindAndSelf(*this, *buffer, stale);
        }
        CombineRgn(m_staleRegion, m_staleRegion, stale.GetHandle(), RGN_DIFF);
        // An empty stale region is deleted, since null is the form that stands for nothing stale.
        if (Graphics::IsRegionEmpty(m_staleRegion))
            DeleteStaleRegion();
    }
    // Drawing into the buffer has to be finished, and its surface gone, before the buffer is used
    // as the source of the copy.
    buffer.reset();
    if (m_deviceBuffer != nullptr) {
        paintSurface.DrawOffscreen(*m_deviceBuffer, {0, 0});
        return;
    }
    // Without a device buffer the DIB must exist, since the surface above was made from one of the
    // two. Buffer and client area share coordinates, so source and target corner are the same.
    for (const RECT& rectangle : GetRegionRectangles(paintRegion)) {
        const Core::C2DPoint corner(rectangle.left, rectangle.top);
        paintSurface.DrawBitmap(*m_dibBuffer, corner, corner,
                                {rectangle.right - rectangle.left, rectangle.bottom - rectangle.top});
    }
}

void CWidget::EraseBackground(INativeEvent& event, Graphics::I2DGraphics& graphics) {
    event.SetResult(1); // a widget with graphics is never erased by the window's class
    // The flag is cleared during the drawing below, so an erase message that arrives meanwhile is
    // answered without drawing again.
    if (!m_eraseBackground)
        return;
    HDC dc = reinterpret_cast<HDC>(event.GetWParam());
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(CreateDrawSurfaceForDC(dc));
    if (surface == nullptr)
        return;
    RECT box{};
    GetClipBox(dc, &box);
    const Graphics::CSimple2DRegion region(Graphics::FromGdiRect(box));
    m_eraseBackground = false;
    graphics.Draw(*surface, &region);
    m_eraseBackground = true;
    surface->DetachHandle();
}

// Draws the graphics straight into the sender's context, without the back buffer and without what
// lies behind the widget.
void CWidget::PrintClient(INativeEvent& event, Graphics::I2DGraphics& graphics) {
    HDC dc = reinterpret_cast<HDC>(event.GetWParam());
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface(CreateDrawSurfaceForDC(dc));
    if (surface == nullptr)
        return;
    Graphics::CSimple2DRegion region(CreateEmptyRegion(), true);
    // Only 1 means that a clip region was copied. It comes in device coordinates, so the origin is
    // subtracted: with the origin at (5, 5), a corner at (15, 15) becomes (10, 10).
    if (GetClipRgn(dc, region.GetHandle()) == 1) {
        const Core::C2DPoint origin = surface->GetOrigin();
        region.Offset({-origin.x, -origin.y});
    } else {
        // A context without a clip region (a fresh bitmap's) shows the whole client area.
        RECT client{};
        GetClientRect(m_window, &client);
        SetRectRgn(region.GetHandle(), 0, 0, client.right, client.bottom);
    }
    if (!region.IsEmpty())
        graphics.Draw(*surface, &region);
    surface->DetachHandle();
}

Core::C2DRectangle CWidget::GetRectangleInParent() {
    return {GetWindowPositionInParentClient(m_window), GetWindowRectangleSize(m_window)};
}

void CWidget::RepaintAroundMovedChild() {
    const Core::C2DRectangle former = m_lastKnownRectangle;
    // Stored before the checks, so that moves of a hidden or top-level window are remembered as
    // well. When one change both moves and sizes the window, the second of the two messages finds
    // equal rectangles and stops here.
    m_lastKnownRectangle = GetRectangleInParent();
    if (former == m_lastKnownRectangle || !IsChildWindow(m_window) || !IsVisible())
        return;
    HWND parentWindow = ::GetParent(m_window);
    // The parent repaints both the area left behind and the area now covered. A parent window that
    // is no widget gets the same through plain InvalidateRect calls.
    if (IWidget* parent = FindWidget(parentWindow)) {
        parent->InvalidateRectangle(former);
        parent->InvalidateRectangle(m_lastKnownRectangle);
        return;
    }
    for (const Core::C2DRectangle& area : {former, m_lastKnownRectangle}) {
        const RECT rect = Graphics::ToGdiRect(area);
        InvalidateRect(parentWindow, &rect, TRUE);
    }
}

void CWidget::DeleteStaleRegion() {
    if (m_staleRegion != nullptr)
        DeleteObject(m_staleRegion);
    // Reset to null so that a second call does nothing and the next invalidation makes a new
    // region.
    m_staleRegion = nullptr;
}

bool CWidget::AcceptsMouseAt(const Core::C2DPoint& point) {
    if (!m_mouseSensitive)
        return false;
    // Only a see-through child window lets the mouse reach what shows through it.
    if (!IsTransparent() || !IsChildWindow(m_window))
        return true;
    Graphics::I2DGraphics* graphics = GetGraphics();
    Graphics::I2DDrawer* drawer = graphics != nullptr ? static_cast<Graphics::I2DDrawer*>(graphics) : &GetDrawer();
    // Without graphics, or when they are the very drawer that GetDrawer returns, the whole area
    // accepts the mouse. So it does while the window has the capture, which keeps a running drag
    // from falling through see-through parts.
    if (drawer == &GetDrawer() || GetCapture() == m_window)
        return true;
    return drawer->HitTest(point);
}

void CWidget::CallDefaultIfWindow(INativeEvent& event) {
    if (m_window != nullptr)
        CallDefaultProc(event);
}

// A handler from the table takes the place of default processing, so one that still needs it calls
// CallDefaultIfWindow itself, as OnWmCaptureChanged does. Messages without an entry go to
// OnOtherMessage.
void CWidget::HandleNativeEvent(INativeEvent& event) {
    using Handler = void (CWidget::*)(INativeEvent&);
    static constexpr TMessageHandler<Handler> kHandlers[] = {
        {WM_CREATE, &CWidget::OnWmCreate},
        {WM_DESTROY, &CWidget::OnWmDestroy},
        {WM_MOVE, &CWidget::OnWmMove},
        {WM_SIZE, &CWidget::OnWmSize},
        {WM_PAINT, &CWidget::OnWmPaint},
        {WM_ERASEBKGND, &CWidget::OnWmEraseBkgnd},
        {WM_PRINTCLIENT, &CWidget::OnWmPrintClient},
        {WM_ENABLE, &CWidget::OnWmEnable},
        {WM_NCHITTEST, &CWidget::OnWmNcHitTest},
        {WM_KEYDOWN, &CWidget::OnWmKeyDown},
        {WM_CHAR, &CWidget::OnWmChar},
        {WM_KEYUP, &CWidget::OnWmKeyUp},
        {WM_MOUSEWHEEL, &CWidget::OnWmMouseWheel},
        {WM_MOUSELEAVE, &CWidget::OnWmMouseLeave},
        {WM_CAPTURECHANGED, &CWidget::OnWmCaptureChanged},
        {WM_MOUSEMOVE, &CWidget::OnWmMouseMove},
        {WM_LBUTTONDOWN, &CWidget::OnWmLButtonDown},
        {WM_LBUTTONUP, &CWidget::OnWmLButtonUp},
        {WM_LBUTTONDBLCLK, &CWidget::OnWmLButtonDblClk},
        {WM_RBUTTONDOWN, &CWidget::OnWmRButtonDown},
        {WM_RBUTTONUP, &CWidget::OnWmRButtonUp},
        {WM_RBUTTONDBLCLK, &CWidget::OnWmRButtonDblClk},
        {WM_MBUTTONDOWN, &CWidget::OnWmMButtonDown},
        {WM_MBUTTONUP, &CWidget::OnWmMButtonUp},
        {WM_MOUSEHOVER, &CWidget::OnWmMouseHover},
    };
    if (!CallMessageHandler(kHandlers, event, *this, event))
        OnOtherMessage(event);
}

void CWidget::OnWmCreate(INativeEvent& event) {
    // The target may refuse: -1 makes Windows give up the creation. On success the stale region
    // starts afresh and the current rectangle becomes the one that the first move is compared
    // with.
    CWin32OpenEvent openEvent(event);
    if (GetEventsTarget().OnCreate(openEvent)) {
        DeleteStaleRegion();
        m_lastKnownRectangle = GetRectangleInParent();
        event.SetResult(0);
    } else {
        event.SetResult(-1);
    }
}

void CWidget::OnWmDestroy(INativeEvent& event) {
    GetEventsTarget().OnDestroy(Private::CEvent(event));
    DeleteStaleRegion();
}

void CWidget::OnWmMove(INativeEvent& event) {
    RepaintAroundMovedChild();
    GetEventsTarget().OnMove(CWin32PositionEvent(event));
}

void CWidget::OnWmSize(INativeEvent& event) {
    const CWin32SizeEvent sizeEvent(event);
    // The graphics have the new size before the target hears of the change.
    if (Graphics::I2DGraphics* graphics = GetGraphics())
        graphics->SetSize(sizeEvent.GetSize());
    if (m_offscreenType != OffscreenKind::kNone) {
        RECT client{};
        GetClientRect(m_window, &client);
        // Replaced rather than extended: after a resize the whole client area counts as stale,
        // because the next paint may start with a new buffer.
        DeleteStaleRegion();
        m_staleRegion = CreateRectRgn(0, 0, client.right, client.bottom);
    }
    RepaintAroundMovedChild();
    GetEventsTarget().OnSize(sizeEvent);
}

void CWidget::OnWmPaint(INativeEvent& event) {
    // A transparent child without graphics is painted here too, since the widgets behind it have
    // to be drawn. Other windows without graphics paint themselves through their default
    // procedure.
    if (GetGraphics() != nullptr || (IsTransparent() && IsChildWindow(m_window)))
        Paint();
    else
        CallDefaultIfWindow(event);
}

void CWidget::OnWmEraseBkgnd(INativeEvent& event) {
    if (Graphics::I2DGraphics* graphics = GetGraphics())
        EraseBackground(event, *graphics);
    else
        CallDefaultIfWindow(event);
}

void CWidget::OnWmPrintClient(INativeEvent& event) {
    if (Graphics::I2DGraphics* graphics = GetGraphics())
        PrintClient(event, *graphics);
    else
        CallDefaultIfWindow(event);
}

void CWidget::OnWmEnable(INativeEvent& event) { GetEventsTarget().OnEnable(CWin32EnableEvent(event)); }

void CWidget::OnWmNcHitTest(INativeEvent& event) {
    // The message carries screen coordinates as signed 16-bit halves. On a monitor to the left of
    // the main one, x = -100 arrives as 65436, and only the cast to short turns it back into -100.
    POINT point{static_cast<short>(LOWORD(event.GetLParam())), static_cast<short>(HIWORD(event.GetLParam()))};
    ScreenToClient(m_window, &point);
    if (!AcceptsMouseAt({point.x, point.y}))
        event.SetResult(HTTRANSPARENT);
    else
        CallDefaultIfWindow(event);
}

void CWidget::OnWmKeyDown(INativeEvent& event) { HandleKeyEvent(event); }

void CWidget::OnWmChar(INativeEvent& event) { HandleKeyEvent(event); }

void CWidget::OnWmKeyUp(INativeEvent& event) { HandleKeyEvent(event); }

void CWidget::OnWmMouseWheel(INativeEvent& event) { GetMouseTarget().OnMouseWheel(CWin32MouseWheelEvent(event)); }

void CWidget::OnWmMouseLeave(INativeEvent& event) {
    // Cleared before anyone is told, so listeners see the new state and the next WM_MOUSEMOVE
    // counts as an enter again.
    m_mouseOver = false;
    GetMouseTarget().OnMouseLeave(Private::CEvent(event));
    m_mouseOverChangedEvent.Notify();
}

void CWidget::OnWmCaptureChanged(INativeEvent& event) {
    // lParam names the window that gains the capture; the gesture ends only when that is another
    // window or none.
    if (reinterpret_cast<HWND>(event.GetLParam()) != m_window)
        m_gesture.LoseCapture(GetGestureCapture());
    CallDefaultIfWindow(event);
}

void CWidget::OnOtherMessage(INativeEvent& event) {
    if (!DispatchKeyboardFocusEvent(event, GetKeyboardTarget(),
                                    &GetKeyboardTarget() == static_cast<IKeyboardTarget*>(&m_keyboardTarget), *this))
        CallDefaultIfWindow(event);
}

void CWidget::HandleKeyEvent(INativeEvent& event) {
    const CWin32KeyEvent keyEvent(event);
    IKeyboardTarget& target = GetKeyboardTarget();
    // An unwanted key goes to the parent window as the same message. It is posted, so the parent
    // handles it later from the queue; without a parent it is dropped.
    if (!target.WantsKey(keyEvent)) {
        if (HWND parent = ::GetParent(m_window))
            PostMessageA(parent, event.GetMessage(), event.GetWParam(), event.GetLParam());
    } else if (event.GetMessage() == WM_KEYUP) {
        target.OnKeyUp(keyEvent);
    } else {
        // Reached for WM_KEYDOWN and WM_CHAR alike.
        target.OnKeyDown(keyEvent);
    }
}

// --- The mouse gesture -----------------------------------------------------------------------------

void CWidget::PressButton(INativeEvent& event, int button, MouseOperation down) {
    if (down != nullptr) {
        m_gesture.Press(button, GetGestureCapture()); // counted while the target hears it; capture after
        (GetMouseTarget().*down)(CWin32MouseEvent(event));
    }
    // The result of the first Press is ignored. GetGestureCapture is asked again here, after the
    // target has run, and this second answer decides about the capture.
    const bool takeCapture = m_gesture.Press(button, GetGestureCapture());
    if (m_mouseSensitive)
        SetFocus(true);
    if (takeCapture)
        ::SetCapture(m_window);
}

void CWidget::ReleaseButton(INativeEvent& event, int button, MouseOperation up, MouseOperation click) {
    const CWin32MouseEvent mouseEvent(event);
    IMouseTarget& target = GetMouseTarget();
    // Read before the target is called and the capture released: ReleaseCapture sends
    // WM_CAPTURECHANGED at once, and OnWmCaptureChanged then calls LoseCapture on the gesture. A
    // left click is thus heard as OnLeftButtonUp, release of the capture, OnLeftClick.
    const bool clicked = m_gesture.Release(button);
    if (up != nullptr)
        (target.*up)(mouseEvent);
    if (m_gesture.ReleasesCapture(GetGestureCapture()))
        ReleaseCapture();
    if (clicked && click != nullptr)
        (target.*click)(mouseEvent);
}

void CWidget::OnWmMouseMove(INativeEvent& event) {
    const CWin32MouseEvent mouseEvent(event);
    IMouseTarget& target = GetMouseTarget();
    // Windows has no message for the mouse entering, so the first move after a leave stands for
    // it. The target hears enter, move and then drag.
    if (!m_mouseOver) {
        m_mouseOver = true;
        target.OnMouseEnter(mouseEvent);
        m_mouseOverChangedEvent.Notify();
    }
    target.OnMouseMove(mouseEvent);
    if (m_gesture.IsDrag())
        target.OnMouseDrag(mouseEvent);
}

void CWidget::OnWmLButtonDown(INativeEvent& event) { PressButton(event, kLeftButton, &IMouseTarget::OnLeftButtonDown); }

void CWidget::OnWmRButtonDown(INativeEvent& event) {
    PressButton(event, kRightButton, &IMouseTarget::OnRightButtonDown);
}

// The target has no operation for the middle button, so a press only counts for the gesture, the
// focus and the capture.
void CWidget::OnWmMButtonDown(INativeEvent& event) { PressButton(event, kMiddleButton, nullptr); }

void CWidget::OnWmLButtonUp(INativeEvent& event) {
    ReleaseButton(event, kLeftButton, &IMouseTarget::OnLeftButtonUp, &IMouseTarget::OnLeftClick);
}

void CWidget::OnWmRButtonUp(INativeEvent& event) {
    ReleaseButton(event, kRightButton, &IMouseTarget::OnRightButtonUp, &IMouseTarget::OnRightClick);
}

void CWidget::OnWmMButtonUp(INativeEvent& event) { ReleaseButton(event, kMiddleButton, nullptr, nullptr); }

// In a class with CS_DBLCLKS the second press arrives as this message instead of WM_LBUTTONDOWN,
// so PressButton does not run for it.
void CWidget::OnWmLButtonDblClk(INativeEvent& event) { GetMouseTarget().OnLeftDoubleClick(CWin32MouseEvent(event)); }

void CWidget::OnWmRButtonDblClk(INativeEvent& event) { GetMouseTarget().OnRightDoubleClick(CWin32MouseEvent(event)); }

void CWidget::OnWmMouseHover(INativeEvent& event) { GetMouseTarget().OnMouseHover(CWin32MouseEvent(event)); }

} // namespace Orvik::GUI
