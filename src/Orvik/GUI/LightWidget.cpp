// The window-less widget base: flags, tree links, repaint climb, state and input targets.
#include "Orvik/GUI/LightWidget.h"

#include "Orvik/Containers/StdIterator.h"
#include "Orvik/GUI/Cursor.h"
#include "Orvik/GUI/WidgetHandles.h"

#include <algorithm>
#include <cstdint>
#include <memory>

namespace Orvik::GUI {

namespace {

using ChildEntry = Core::TOwnership<ILightWidget>;

// The child held by a child entry.
class CChildOfEntry {
public:
    // Lets the children iterator walk the list of entries while its user sees only widgets.
    static ILightWidget* Get(const ChildEntry& entry) { return entry.GetObject(); }
};

// The area is in the coordinates of the widget's parent: a widget at (10, 20) of size 30 by 40
// covers x from 10 to 40 and y from 20 to 60 there.
Core::C2DRectangle AreaOf(ILightWidget& widget) { return {widget.GetPosition(), widget.GetSize()}; }

} // namespace

// The two commands are only bound to this widget here; they hear nothing until ConnectGraphics
// adds them to the events of the graphics.
CLightWidget::CLightWidget()
    : m_cursor(CCursor::CreateSystemCursor(0)), m_redrawCommand(this, &IWidgetBase::InvalidateRectangle),
      m_sizeCommand(this, &CLightWidget::Invalidate) {}

CLightWidget::~CLightWidget() {
    // The manager is found by climbing the parent links, so it must be told while they still
    // stand; otherwise it could go on naming a destroyed widget.
    if (IInputManager* manager = GetInputManager())
        manager->OnWidgetLeft(*this);
    // The children leave while this widget's members are still alive, because each removal
    // repaints through them.
    RemoveAllChildren();
    delete m_cursor;
}

// --- IObject ---------------------------------------------------------------------------------------

HWND CLightWidget::GetOwnerWindow() {
    IWidget* host = GetHostWidget();
    return host != nullptr ? host->GetOwnerWindow() : nullptr;
}

void CLightWidget::Show(bool show) {
    if (show == m_shown)
        return;
    // InvalidateRectangle ignores a widget that is not visible, so hiding must repaint before the
    // flag changes and showing must repaint after it.
    if (m_shown)
        Invalidate(); // the area it leaves
    m_shown = show;
    if (m_shown)
        Invalidate();
    m_visibilityChangedEvent.Notify();
}

// Combines the widget's own flag with the visibility of the host and does not ask the light
// parents between them. InvalidateRectangle tests each light level by itself as it climbs, so a
// hidden parent still stops a repaint there.
bool CLightWidget::IsVisible() {
    if (!m_shown)
        return false;
    IWidget* host = GetHostWidget();
    return host != nullptr && host->IsVisible();
}

void CLightWidget::SetPosition(const Core::C2DPoint& position) {
    if (position == m_position)
        return;
    // Both the area left behind and the area newly covered need a repaint, so one call comes
    // before the position changes and one after. The position has no part in IsVisible, so one
    // reading serves both.
    const bool visible = IsVisible();
    if (visible)
        Invalidate();
    m_position = position;
    if (visible)
        Invalidate();
    m_positionChangedEvent.Notify();
}

void CLightWidget::Move(const Core::C2DPoint& delta) {
    if (delta == Core::C2DPoint())
        return;
    // SetPosition does the repainting and the notification. The saturating sum keeps a large delta
    // from wrapping round to the opposite side.
    SetPosition(Core::SaturatingAdd(m_position, delta));
}

void CLightWidget::BringToFront() {
    ILightWidget* parent = m_parent;
    if (parent == nullptr)
        return;
    m_reordering = true; // it stays in the tree: its host keeps naming it
    // Later entries of the parent's list lie in front, and AddChild appends, so leaving and
    // rejoining brings the widget to the top. RemoveChild's answer carries the ownership over to
    // the new entry.
    const bool owned = parent->RemoveChild(this);
    parent->AddChild(this, owned);
    m_reordering = false;
    if (IsVisible())
        Invalidate();
}

// ToParentArea relies on this: a sibling that lets anything through must not cut the area to be
// repainted beneath it.
bool CLightWidget::IsTransparent() { return GetGraphics()->IsTransparent() || m_opacity < 1.0F; }

void CLightWidget::SetFocus(bool focus) {
    IInputManager* manager = GetInputManager();
    if (manager == nullptr)
        return;
    // Giving up the focus counts only for the widget that holds it, so SetFocus(false) elsewhere
    // cannot take it from another widget.
    if (focus)
        manager->SetFocusWidget(this);
    else if (manager->GetFocusWidget() == this)
        manager->SetFocusWidget(nullptr);
}

bool CLightWidget::HasFocus() const {
    // The cast is needed because GetInputManager is not const; the lookup only climbs the parents.
    IInputManager* manager = const_cast<CLightWidget*>(this)->GetInputManager();
    return manager != nullptr && manager->GetFocusWidget() == this;
}

void CLightWidget::SetOpacity(float opacity) {
    if (!Core::IsValueChange(m_opacity, opacity))
        return;
    m_opacity = opacity;
    if (IsVisible())
        Invalidate();
    m_opacityChangedEvent.Notify();
}

// --- IWidgetBase -----------------------------------------------------------------------------------

void CLightWidget::SetAutoFocus(bool autoFocus) {
    if (autoFocus == m_lightMouseTarget.autoFocus)
        return;
    m_lightMouseTarget.autoFocus = autoFocus;
    // With the pointer already inside, no enter event is due that would give the focus, so it is
    // taken at once.
    if (autoFocus && m_lightMouseTarget.mouseOver)
        SetFocus(true);
}

bool CLightWidget::GetAutoFocus() const { return m_lightMouseTarget.autoFocus; }

bool CLightWidget::IsMouseOver() const { return m_lightMouseTarget.mouseOver; }

bool CLightWidget::HitTest(const Core::C2DPoint& point) { return GetGraphics()->HitTest(point); }

// Moves a rectangle from this widget's coordinates to the parent's, clips it to the parent and
// takes away what siblings in front cover. With the widget at (90, 0) in a parent of 100 by 50,
// the rectangle (0, 0) of 20 by 10 spans x from 90 to 110 and is clipped to a width of 10.
Core::C2DRectangle CLightWidget::ToParentArea(const Core::C2DRectangle& rectangle, ILightWidget& parent) {
    // The sums are made in 64 bits because two int coordinates can overflow an int.
    const std::int64_t left = std::max<std::int64_t>(std::int64_t{rectangle.x} + m_position.x, 0);
    const std::int64_t top = std::max<std::int64_t>(std::int64_t{rectangle.y} + m_position.y, 0);
    const Core::C2DSize parentSize = parent.GetSize();
    const std::int64_t right = std::min<std::int64_t>(rectangle.GetRight64() + m_position.x, parentSize.width);
    const std::int64_t bottom = std::min<std::int64_t>(rectangle.GetBottom64() + m_position.y, parentSize.height);
    // A rectangle wholly outside the parent puts right before left: offsets from -50 to -30 give
    // left 0 and right -30. The zero floor makes that an empty area, which ends the climb in
    // InvalidateRectangle.
    Core::C2DRectangle area(Core::ClampToInt(left), Core::ClampToInt(top),
                            Core::ClampToInt(std::max<std::int64_t>(right - left, 0)),
                            Core::ClampToInt(std::max<std::int64_t>(bottom - top, 0)));
    const std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> siblings(parent.CreateChildrenIterator());
    // Becomes true once the walk has passed this widget. It is updated after the test, so the
    // widget never subtracts its own area.
    bool above = false;
    for (siblings->First(); !siblings->IsDone(); siblings->Next()) {
        ILightWidget* sibling = siblings->GetCurrent();
        if (above && !sibling->IsTransparent() && sibling->IsShown())
            area.Subtract(AreaOf(*sibling));
        above = above || sibling == this;
    }
    return area;
}

void CLightWidget::InvalidateRectangle(const Core::C2DRectangle& rectangle) {
    // An empty rectangle, like an invisible widget below, ends the call before any repaint event
    // is raised.
    if (rectangle.width == 0 || rectangle.height == 0)
        return;
    if (!IsVisible())
        return;
    // Climbs one level per call, with the rectangle shrinking on the way, until the widget without
    // a parent hands it to the host.
    if (m_parent != nullptr) {
        const Core::C2DRectangle area = ToParentArea(rectangle, *m_parent);
        // Nothing of the area is left to repaint above this level.
        if (area.width > 0 && area.height > 0)
            m_parent->InvalidateRectangle(area);
    } else if (m_host != nullptr) {
        m_host->InvalidateRectangle(rectangle);
    }
    // Raised after the climb, with the rectangle in this widget's own coordinates, and even when
    // clipping left nothing for the parent to repaint.
    m_repaintRectangleEvent.Notify(rectangle);
    m_repaintEvent.Notify();
}

void CLightWidget::Invalidate() { InvalidateRectangle({Core::C2DPoint(), GetSize()}); }

void CLightWidget::SetCursor(const ICursor* cursor) { KeepCursorCopy(m_cursor, cursor); }

// Adds up the positions from this widget to the root: (5, 5) inside a parent at (10, 20) under a
// root at (0, 0) gives (15, 25). Clamping waits until the end, so a partial sum beyond the int
// range can still come back into it.
Core::C2DPoint CLightWidget::GetPositionInWindow() {
    std::int64_t x = m_position.x;
    std::int64_t y = m_position.y;
    for (ILightWidget* parent = m_parent; parent != nullptr; parent = parent->GetParent()) {
        const Core::C2DPoint position = parent->GetPosition();
        x += position.x;
        y += position.y;
    }
    return {Core::ClampToInt(x), Core::ClampToInt(y)};
}

Core::C2DPoint CLightWidget::GetScreenPosition() {
    Core::C2DPoint origin;
    IWidget* host = GetHostWidget();
    // Without a host there is no window to convert through, and the default point is the answer.
    if (host != nullptr)
        ClientToScreen(origin, host);
    return origin;
}

// Turns a point of this widget into a window point and then into a screen point, in place. The
// host is dereferenced, so callers must check it first.
void CLightWidget::ClientToScreen(Core::C2DPoint& point, IWidget* host) {
    point = ClientToScreenPoint(host->GetHandle(), Core::SaturatingAdd(point, GetPositionInWindow()));
}

// --- Enable and size -------------------------------------------------------------------------------

void CLightWidget::SetEnabled(bool enabled) {
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    // The state is brought up to date before listeners are told, so they see the new one.
    UpdateState();
    m_enabledChangedEvent.Notify();
}

Core::C2DSize CLightWidget::GetSize() const { return GetConstGraphics()->GetSize(); }

// The size lives in the graphics alone. The repaint comes through its size event and
// m_sizeCommand, once ConnectGraphics has joined them.
void CLightWidget::SetSize(const Core::C2DSize& size) { GetGraphics()->SetSize(size); }

// --- The tree --------------------------------------------------------------------------------------

IWidget* CLightWidget::GetHostWidget() { return m_parent != nullptr ? m_parent->GetHostWidget() : m_host; }

IInputManager* CLightWidget::GetInputManager() {
    // Only the root's own manager counts; a widget with a parent gets the answer from above.
    return m_parent != nullptr ? m_parent->GetInputManager() : m_inputManager;
}

void CLightWidget::SetParent(ILightWidget* parent, bool owned) {
    // Must be read before any link changes, since the lookup follows those links.
    IInputManager* const previousManager = GetInputManager();
    if (parent != m_parent) {
        if (m_parent != nullptr)
            m_parent->RemoveChild(this);
        // Set before AddChild, which calls SetParent again with the same parent: that inner call
        // finds nothing to change and the recursion ends.
        m_parent = parent;
        if (parent != nullptr)
            parent->AddChild(this, owned);
    }
    // A widget keeps a host and manager of its own only as a root set by SetHost; under a parent
    // both are found by climbing, and without one it has neither.
    m_host = nullptr;
    m_inputManager = nullptr;
    TellManagerLeft(previousManager);
}

void CLightWidget::SetHost(IWidget* host, IInputManager* inputManager) {
    IInputManager* const previousManager = GetInputManager();
    if (m_parent != nullptr) {
        // A widget has either a parent or a host, so it leaves its parent's list before the new
        // links are stored.
        m_parent->RemoveChild(this);
        m_parent = nullptr;
    }
    m_host = host;
    m_inputManager = inputManager;
    TellManagerLeft(previousManager);
}

void CLightWidget::TellManagerLeft(IInputManager* previousManager) {
    // Runs after the links have changed, so the comparison sees the new place. A widget that still
    // reaches the same manager has not left it, and BringToFront suppresses the call for its brief
    // absence.
    if (previousManager != nullptr && previousManager != GetInputManager() && !m_reordering)
        previousManager->OnWidgetLeft(*this);
}

void CLightWidget::InvalidateChildArea(ILightWidget& child) { InvalidateRectangle(AreaOf(child)); }

void CLightWidget::AddChild(ILightWidget* child, bool owned) {
    // For a new child this calls back into AddChild, and the inner call makes the entry. The outer
    // call then finds the child known and only sets the ownership, so there is one entry. Adding
    // an existing child again likewise changes its ownership but not its place.
    child->SetParent(this, owned);
    const int ownership = owned ? ChildEntry::kOwned : ChildEntry::kNotOwned;
    if (const auto known = m_childEntries.find(child); known != m_childEntries.end()) {
        known->second->SetOwnership(ownership);
        return;
    }
    m_children.emplace_back(child, ownership);
    // The map finds a child's entry without a walk through the list. List iterators stay valid
    // while other entries come and go, so they can be stored.
    m_childEntries.emplace(child, std::prev(m_children.end()));
    InvalidateChildArea(*child);
}

bool CLightWidget::RemoveChild(ILightWidget* child) {
    const auto known = m_childEntries.find(child);
    if (known == m_childEntries.end())
        return false;
    const auto found = known->second;
    // Erased before SetParent below, which calls RemoveChild again: that inner call finds no entry
    // and returns false.
    m_childEntries.erase(known);
    const bool owned = found->GetOwnership() == ChildEntry::kOwned;
    // The child outlives its entry here, so the entry gives up ownership first; the previous
    // ownership is returned to the caller.
    found->SetOwnership(ChildEntry::kNotOwned);
    std::list<ChildEntry> removed;
    // The entry moves to a local list, so m_children no longer holds the child while the calls
    // below run.
    removed.splice(removed.end(), m_children, found);
    // Taken before the child is detached; the repaint follows once it is out of the tree.
    const Core::C2DRectangle area = AreaOf(*child);
    child->SetParent(nullptr, true);
    InvalidateRectangle(area);
    return owned;
}

void CLightWidget::RemoveAllChildren() {
    while (!m_children.empty()) {
        std::list<ChildEntry> removed;
        // Unlike in RemoveChild, the entry keeps its ownership, so an owned child goes with it at
        // the end of the round.
        removed.splice(removed.end(), m_children, m_children.begin());
        ILightWidget* child = removed.front().GetObject();
        // With the map entry gone, the RemoveChild call made from SetParent finds nothing to do.
        m_childEntries.erase(child);
        InvalidateChildArea(*child);
        // Out of the tree before the entry goes: its own teardown then reaches no parent or host.
        child->SetParent(nullptr, true);
    }
}

Containers::I2WaysIterator<ILightWidget>* CLightWidget::CreateChildrenIterator() {
    // The caller deletes the iterator, as ToParentArea does through its unique_ptr. It walks from
    // the rearmost child to the front one.
    return new Containers::TStd2WaysIterator<ILightWidget, std::list<ChildEntry>, CChildOfEntry>(m_children);
}

const Graphics::I2DGraphics* CLightWidget::GetConstGraphics() const {
    return const_cast<CLightWidget*>(this)->GetGraphics();
}

void CLightWidget::SetCached(bool cached) { m_recursiveGraphics.SetCached(cached); }

bool CLightWidget::IsCached() const { return m_recursiveGraphics.IsCached(); }

// --- For concrete widgets --------------------------------------------------------------------------

void CLightWidget::ConnectGraphics() {
    // A redraw event repaints the rectangle it names, a size event the whole widget.
    // DisconnectGraphics takes off the same two commands and must find the same graphics.
    Graphics::I2DGraphics* graphics = GetGraphics();
    graphics->GetRedrawEvent().AddListener(m_redrawCommand);
    graphics->GetSizeChangedEvent().AddListener(m_sizeCommand);
}

void CLightWidget::DisconnectGraphics() {
    Graphics::I2DGraphics* graphics = GetGraphics();
    graphics->GetRedrawEvent().RemoveListener(&m_redrawCommand);
    graphics->GetSizeChangedEvent().RemoveListener(&m_sizeCommand);
}

void CLightWidget::UpdateState() {
    // The first match wins: an enabled widget with both pointer and focus shows the mouse-over
    // state and falls back to focused when the pointer leaves.
    if (!IsEnabled())
        m_state.SetValue(kStateDisabled);
    else if (IsMouseOver())
        m_state.SetValue(kStateMouseOver);
    else if (HasFocus())
        m_state.SetValue(kStateFocused);
    else
        m_state.SetValue(kStateNormal);
}

// --- The light input targets -----------------------------------------------------------------------

template <class Event>
void CLightWidget::CLightMouseTarget::Forward(void (IMouseTarget::*operation)(const Event&), const Event& event) {
    (m_owner->GetUserMouseTarget().*operation)(event);
    // Listeners hear of the event after the user's target has handled it.
    m_owner->m_eventReceivedEvent.Notify(event);
}

void CLightWidget::CLightMouseTarget::SetMouseOver(bool over) {
    // Set first, because UpdateState reads the flag through IsMouseOver.
    mouseOver = over;
    m_owner->UpdateState();
}

void CLightWidget::CLightMouseTarget::PressButton(void (IMouseTarget::*operation)(const IMouseEvent&),
                                                  const IMouseEvent& event) {
    // A press proves that the pointer is inside, even if no enter event came before. The focus
    // moves only after the handler has run, and regardless of autoFocus.
    SetMouseOver(true);
    Forward(operation, event);
    m_owner->SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnLeftButtonDown(const IMouseEvent& event) {
    PressButton(&IMouseTarget::OnLeftButtonDown, event);
}

void CLightWidget::CLightMouseTarget::OnRightButtonDown(const IMouseEvent& event) {
    PressButton(&IMouseTarget::OnRightButtonDown, event);
}

void CLightWidget::CLightMouseTarget::OnMouseEnter(const IMouseEvent& event) {
    SetMouseOver(true);
    Forward(&IMouseTarget::OnMouseEnter, event);
    m_owner->m_mouseOverChangedEvent.Notify();
    // The host is looked up after the handler and listeners have run, since they may have moved
    // the widget. Automatic focus is given only inside the active window.
    IWidget* host = m_owner->GetHostWidget();
    if (autoFocus && host != nullptr && IsInActiveWindow(*host))
        m_owner->SetFocus(true);
}

void CLightWidget::CLightMouseTarget::OnMouseHover(const IMouseEvent& event) {
    SetMouseOver(true);
    Forward(&IMouseTarget::OnMouseHover, event);
    m_owner->m_mouseHoverEvent.Notify(event.GetPosition());
}

void CLightWidget::CLightMouseTarget::OnMouseLeave(const IEvent& event) {
    // The state drops to focused, normal or disabled before the handler and listeners run.
    SetMouseOver(false);
    Forward(&IMouseTarget::OnMouseLeave, event);
    m_owner->m_mouseOverChangedEvent.Notify();
}

// This and the remaining mouse operations leave the mouse-over flag and the focus alone and only
// pass the event on.
void CLightWidget::CLightMouseTarget::OnLeftButtonUp(const IMouseEvent& event) {
    Forward(&IMouseTarget::OnLeftButtonUp, event);
}

void CLightWidget::CLightMouseTarget::OnLeftClick(const IMouseEvent& event) {
    Forward(&IMouseTarget::OnLeftClick, event);
}

void CLightWidget::CLightMouseTarget::OnLeftDoubleClick(const IMouseEvent& event) {
    Forward(&IMouseTarget::OnLeftDoubleClick, event);
}

void CLightWidget::CLightMouseTarget::OnRightButtonUp(const IMouseEvent& event) {
    Forward(&IMouseTarget::OnRightButtonUp, event);
}

void CLightWidget::CLightMouseTarget::OnRightClick(const IMouseEvent& event) {
    Forward(&IMouseTarget::OnRightClick, event);
}

void CLightWidget::CLightMouseTarget::OnRightDoubleClick(const IMouseEvent& event) {
    Forward(&IMouseTarget::OnRightDoubleClick, event);
}

void CLightWidget::CLightMouseTarget::OnMouseMove(const IMouseEvent& event) {
    Forward(&IMouseTarget::OnMouseMove, event);
}

void CLightWidget::CLightMouseTarget::OnMouseDrag(const IMouseEvent& event) {
    Forward(&IMouseTarget::OnMouseDrag, event);
}

void CLightWidget::CLightMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
    Forward(&IMouseTarget::OnMouseWheel, event);
}

template <class Event>
void CLightWidget::CLightKeyboardTarget::Forward(void (IKeyboardTarget::*operation)(const Event&), const Event& event) {
    (m_owner->GetUserKeyboardTarget().*operation)(event);
    m_owner->m_eventReceivedEvent.Notify(event);
}

void CLightWidget::CLightKeyboardTarget::ChangeFocus(void (IKeyboardTarget::*operation)(const IEvent&),
                                                     const IEvent& event) {
    // UpdateState asks the manager who has the focus, so the same path serves gaining and losing
    // it.
    m_owner->UpdateState(); // the input manager already holds the new focus widget
    Forward(operation, event);
    m_owner->m_focusChangedEvent.Notify();
}

void CLightWidget::CLightKeyboardTarget::OnKeyDown(const IKeyEvent& event) {
    Forward(&IKeyboardTarget::OnKeyDown, event);
}

void CLightWidget::CLightKeyboardTarget::OnKeyUp(const IKeyEvent& event) { Forward(&IKeyboardTarget::OnKeyUp, event); }

void CLightWidget::CLightKeyboardTarget::OnHotKey(const IHotKeyEvent& event) {
    Forward(&IKeyboardTarget::OnHotKey, event);
}

bool CLightWidget::CLightKeyboardTarget::WantsKey(const IKeyEvent& event) {
    // Forward returns nothing, so the question is put directly and its answer kept while the
    // listeners run. They hear a wanted key twice: once for this question and once for its
    // delivery.
    const bool wanted = m_owner->GetUserKeyboardTarget().WantsKey(event);
    m_owner->m_eventReceivedEvent.Notify(event);
    return wanted;
}

void CLightWidget::CLightKeyboardTarget::OnSetFocus(const IEvent& event) {
    ChangeFocus(&IKeyboardTarget::OnSetFocus, event);
}

void CLightWidget::CLightKeyboardTarget::OnKillFocus(const IEvent& event) {
    ChangeFocus(&IKeyboardTarget::OnKillFocus, event);
}

} // namespace Orvik::GUI
