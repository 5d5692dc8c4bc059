// The state and window-independent operations of every native widget.
#include "Orvik/GUI/WidgetRoot.h"

#include "Orvik/GUI/Cursor.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/GUI/WidgetHandles.h"
#include "Orvik/GUI/WidgetIterator.h"
#include "Orvik/GUI/WindowHelpers.h"

namespace Orvik::GUI {

CWidgetRoot::~CWidgetRoot() {
    // Listeners run while the handle and the cursor are still in place, but the derived parts of
    // the widget are already destroyed, so they must not count on anything a subclass added.
    m_deletedEvent.Notify();
    m_window = nullptr;
    delete m_cursor;
}

HWND CWidgetRoot::GetOwnerWindow() { return GetTopLevelHandle(*this); }

bool CWidgetRoot::IsVisible() { return m_window != nullptr && IsWindowHandleVisible(m_window); }

void CWidgetRoot::SetPosition(const Core::C2DPoint& position) {
    m_geometry.SetPosition(position);
    // GetPosition re-reads the window and overwrites the stored position, which is why it is
    // stored again below. For a window at (5, 5) and a request of (20, 30), the comparison stores
    // (5, 5), the window moves, and the last line stores (20, 30).
    if (m_window != nullptr && GetPosition() != position)
        MoveChildWindow(m_window, position);
    m_geometry.SetPosition(position);
}

void CWidgetRoot::Move(const Core::C2DPoint& delta) {
    if (m_window != nullptr) {
        // The stored position is left alone here, because GetPosition takes it from the window at
        // the next read.
        OffsetChildWindow(m_window, delta);
        return;
    }
    Core::C2DPoint position = m_geometry.GetPosition();
    position += delta;
    m_geometry.SetPosition(position);
}

Core::C2DPoint CWidgetRoot::GetPosition() {
    // Each read refreshes the stored value, so after DestroyHandle the getter still answers with
    // the last position read or set.
    if (m_window != nullptr)
        m_geometry.SetPosition(GetWindowPositionInParent(m_window));
    return m_geometry.GetPosition();
}

void CWidgetRoot::BringToFront() { BringWindowHandleToTop(m_window); }

void CWidgetRoot::SetFocus(bool focus) {
    if (focus) {
        if (m_window != nullptr)
            SetFocusToWindow(m_window);
    } else if (HasFocus()) {
        // Reached only when this widget has the focus; otherwise the call would take it from
        // another window.
        SetFocusToWindow(nullptr);
    }
}

bool CWidgetRoot::HasFocus() const { return HasWindowFocus(m_window); }

bool CWidgetRoot::HitTest(const Core::C2DPoint& point) {
    // MAKELPARAM keeps the low 16 bits of each coordinate, so a negative one travels as its 16-bit
    // pattern: -5 is sent as 0xFFFB.
    return SendMessageA(m_window, WM_NCHITTEST, 0, MAKELPARAM(point.x, point.y)) != HTTRANSPARENT;
}

void CWidgetRoot::Invalidate() {
    if (m_window != nullptr && IsVisible())
        InvalidateRectangle(GetClientRectangle());
}

void CWidgetRoot::SetCursor(const ICursor* cursor) { KeepCursorCopy(m_cursor, cursor); }

void CWidgetRoot::DestroyHandle() {
    DestroyWindowHandle(m_window);
    m_window = nullptr;
}

Core::C2DRectangle CWidgetRoot::GetClientRectangle() {
    if (m_window != nullptr)
        return GetWindowClientRectangle(m_window);
    return {{}, m_geometry.GetSize()};
}

IWidget* CWidgetRoot::GetParent() {
    HWND parent = GetParentOfChild(m_window);
    return parent != nullptr ? WidgetFromHandle(parent) : nullptr;
}

void CWidgetRoot::SetParent(IWidget* parent) {
    // Nothing is remembered without a window, and a null parent changes nothing, so this call
    // cannot detach a widget.
    if (parent != nullptr && m_window != nullptr)
        SetChildParent(m_window, parent->GetHandle());
}

// A new iterator on each call, not kept here, so deleting it falls to the caller.
Containers::IIterator<IWidget>* CWidgetRoot::CreateChildrenIterator() { return new CWidgetIterator(*this); }

void CWidgetRoot::PlaceAbove(IWidget* other) {
    if (other != nullptr)
        PlaceWindowHandleAbove(m_window, other->GetHandle());
}

Core::C2DPoint CWidgetRoot::GetPositionInParentWindow() {
    // Without a window both position getters end at the stored position, as there is no parent or
    // screen to measure against.
    return m_window != nullptr ? GetWindowPositionInParentClient(m_window) : GetScreenPosition();
}

Core::C2DPoint CWidgetRoot::GetScreenPosition() {
    return m_window != nullptr ? GetWindowScreenPosition(m_window) : m_geometry.GetPosition();
}

} // namespace Orvik::GUI
