// The light-widget host: construction and the two syncs, the target search, and the routing of the
// window's mouse and keyboard input to the light widgets.
#include "Orvik/GUI/LightWidgetAdapter.h"

#include "Orvik/GUI/Win32Events.h"
#include "Orvik/Graphics/2DGraphics.h"

#include <algorithm>
#include <memory>

namespace Orvik::GUI {

namespace {

// Strictly inside: a point on any edge of the rectangle is outside it.
bool AdapterStrictlyInside(const Core::C2DPoint& point, const Core::C2DPoint& position, const Core::C2DSize& size) {
    // With position.x 10 and width 20, an x of 10 or 30 fails while 11 passes, and a rectangle of
    // zero width or height contains no point.
    return position.x < point.x && point.x < position.x + size.width && position.y < point.y &&
           point.y < position.y + size.height;
}

// Lists the widget itself and then its descendants, depth first. It walks the live child lists, so
// the subtree must still be intact when this runs.
void AdapterCollectSubtree(ILightWidget& widget, std::vector<const ILightWidget*>& subtree) {
    subtree.push_back(&widget);
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> children(widget.CreateChildrenIterator());
    for (children->First(); !children->IsDone(); children->Next())
        AdapterCollectSubtree(*children->GetCurrent(), subtree);
}

} // namespace

Core::C2DPoint Private::CTranslatedMouseEvent::GetPosition() const {
    const Core::C2DPoint position = m_event->GetPosition();
    return {position.x + m_offset.x, position.y + m_offset.y};
}

// The widget's place in the window is negated into an offset: an event at (50, 40) for a target at
// (30, 10) reads (20, 30). The result refers to the original event, which must outlive it.
Private::CTranslatedMouseEvent MakeTranslatedMouseEvent(ILightWidget& target, const IMouseEvent& event) {
    const Core::C2DPoint position = target.GetPositionInWindow();
    return Private::CTranslatedMouseEvent(event, {-position.x, -position.y});
}

// The point is in the widget's own coordinates. Children are asked before the widget, so a
// disabled or insensitive parent can still have a child as target, while an invisible one hides
// its whole subtree.
ILightWidget* FindLightWidgetTarget(ILightWidget& widget, const Core::C2DPoint& point) {
    if (!widget.IsVisible())
        return nullptr;
    ILightWidget* found = nullptr;
    std::unique_ptr<Containers::I2WaysIterator<ILightWidget>> children(widget.CreateChildrenIterator());
    // Last child first: where siblings overlap the later one wins, and a child that yields no
    // target lets the search go on to the ones before it.
    for (children->Last(); found == nullptr && !children->IsDone(); children->Previous()) {
        ILightWidget& child = *children->GetCurrent();
        if (!child.IsVisible())
            continue;
        const Core::C2DPoint position = child.GetPosition();
        // A descendant reaching outside its parent's content size is not found there, because the
        // search only descends inside the child's rectangle.
        if (AdapterStrictlyInside(point, position, child.GetGraphics()->GetSize()))
            found = FindLightWidgetTarget(child, {point.x - position.x, point.y - position.y});
    }
    if (found != nullptr)
        return found;
    if (widget.IsEnabled() && widget.IsMouseSensitive() && widget.HitTest(point))
        return &widget;
    return nullptr;
}

// --- The adapter -----------------------------------------------------------------------------------

CLightWidgetAdapter::CLightWidgetAdapter(ILightWidget* root, bool owned)
    : CWidgetEventsTarget(CWidget::GetEventsTarget()),
      m_root(root, owned ? Core::TOwnership<ILightWidget>::kOwned : Core::TOwnership<ILightWidget>::kNotOwned),
      m_mouseTarget(*root, m_inputManager) {
    SetDoubleBuffered(OffscreenKind::kDIB32);
    root->SetHost(this, &m_inputManager);
    root->GetEnabledChangedEvent().AddListener(m_enableCommand);
    root->GetGraphics()->GetSizeChangedEvent().AddListener(m_sizeCommand);
    // The listeners report later changes only, so the window takes the root's current size and
    // enabled flag here.
    SyncSize();
    SetEnabled(root->IsEnabled());
}

CLightWidgetAdapter::~CLightWidgetAdapter() {
    ILightWidget* root = m_root.GetObject();
    // The listeners come off before the root is let go, since the commands they call are members
    // of this adapter and end with it.
    root->GetGraphics()->GetSizeChangedEvent().RemoveListener(&m_sizeCommand);
    root->GetEnabledChangedEvent().RemoveListener(&m_enableCommand);
    // A root that outlives the adapter must not call into it any more.
    if (m_root.GetOwnership() != Core::TOwnership<ILightWidget>::kOwned)
        root->SetHost(nullptr, nullptr);
    // Done in the destructor's body, while the input manager and the mouse target still exist: the
    // root was given a pointer to that manager.
    m_root.SetObject(nullptr, Core::TOwnership<ILightWidget>::kNotOwned);
}

bool CLightWidgetAdapter::Create(IWidget& parent) { return CreateChildWindow(parent.GetHandle(), true, true, 0); }

// The window takes the mouse only where the search finds a light widget; the capture plays no part
// here.
bool CLightWidgetAdapter::AcceptsMouseAt(const Core::C2DPoint& point) {
    return IsMouseSensitive() && FindLightWidgetTarget(*m_root.GetObject(), point) != nullptr;
}

// Both flags are needed: the search reads the root's flag for the root alone, so its children
// would remain targets, whereas the window's flag makes AcceptsMouseAt refuse every point.
void CLightWidgetAdapter::SetMouseSensitive(bool sensitive) {
    m_root.GetObject()->SetMouseSensitive(sensitive);
    CWidget::SetMouseSensitive(sensitive);
}

void CLightWidgetAdapter::SetCursor(const ICursor* cursor) { m_root.GetObject()->SetCursor(cursor); }

// Answers for the widget under the mouse, not for the root that SetCursor changes; null while
// nothing is hovered.
const ICursor* CLightWidgetAdapter::GetCursor() const {
    return m_mouseTarget.hover != nullptr ? m_mouseTarget.hover->GetCursor() : nullptr;
}

// The root is resized before the event is passed on, so later handlers find its content at the new
// size.
void CLightWidgetAdapter::OnSize(const ISizeEvent& event) {
    m_root.GetObject()->GetGraphics()->SetSize(event.GetSize());
    CWidgetEventsTarget::OnSize(event);
}

void CLightWidgetAdapter::OnEnable(const IEnableEvent& event) {
    m_root.GetObject()->SetEnabled(event.IsEnabled());
    CWidgetEventsTarget::OnEnable(event);
}

void CLightWidgetAdapter::SyncSize() { SetSize(m_root.GetObject()->GetGraphics()->GetSize()); }

void CLightWidgetAdapter::SyncEnabled() { SetEnabled(m_root.GetObject()->IsEnabled()); }

// --- The input manager -----------------------------------------------------------------------------

ILightWidget* CLightWidgetAdapter::CInputManager::SetFocusWidget(ILightWidget* widget) {
    const CRoutingScope routing(*this);
    // The new focus is stored before the old widget hears of its loss, so a handler that asks for
    // the focus widget gets the new one.
    ILightWidget* const old = std::exchange(m_focus, widget);
    if (old != nullptr && old != widget)
        old->GetKeyboardTarget().OnKillFocus(Private::CDummyEvent());
    // When the window's focus disagrees with the request, only the window's focus is moved here.
    // The widget is told directly only if the window already had the focus, and only if the old
    // widget's handler has not removed it meanwhile.
    if (m_host->HasFocus() != (widget != nullptr))
        m_host->SetFocus(widget != nullptr);
    else if (widget != nullptr && !HasDeparted(widget))
        widget->GetKeyboardTarget().OnSetFocus(Private::CDummyEvent());
    return old;
}

// Neither widget is notified; the previous capture is returned.
ILightWidget* CLightWidgetAdapter::CInputManager::SetCaptureWidget(ILightWidget* widget) {
    return std::exchange(m_capture, widget);
}

// Clears each reference into the departing subtree, not just those to its top. During routing the
// addresses are also kept, because callers further up the stack may hold them in local variables.
void CLightWidgetAdapter::CInputManager::OnWidgetLeft(ILightWidget& widget) {
    std::vector<const ILightWidget*> subtree;
    AdapterCollectSubtree(widget, subtree);
    Forget(m_focus, subtree);
    Forget(m_capture, subtree);
    Forget(m_host->m_mouseTarget.hover, subtree);
    if (m_routingDepth > 0)
        m_departed.insert(m_departed.end(), subtree.begin(), subtree.end());
}

CLightWidgetAdapter::CInputManager::CRoutingScope::~CRoutingScope() {
    // Scopes nest, for example when a press handler sets the focus. Only the outermost one clears
    // the list, as the outer route still has to check its own pointers against it.
    if (--m_manager->m_routingDepth == 0)
        m_manager->m_departed.clear();
}

void CLightWidgetAdapter::CInputManager::Forget(ILightWidget*& reference,
                                                const std::vector<const ILightWidget*>& subtree) {
    if (std::find(subtree.begin(), subtree.end(), reference) != subtree.end())
        reference = nullptr;
}

bool CLightWidgetAdapter::CInputManager::HasDeparted(const ILightWidget* widget) const {
    // Compares addresses without dereferencing them, so it can be asked about a widget that has
    // already been deleted.
    return std::find(m_departed.begin(), m_departed.end(), widget) != m_departed.end();
}

// --- The keyboard target ---------------------------------------------------------------------------

template <class Event>
void CLightWidgetAdapter::CKeyboardTarget::Forward(void (IKeyboardTarget::*operation)(const Event&),
                                                   const Event& event) {
    const CInputManager::CRoutingScope routing(*m_manager);
    if (ILightWidget* focus = m_manager->GetFocusWidget())
        (focus->GetKeyboardTarget().*operation)(event);
}

bool CLightWidgetAdapter::CKeyboardTarget::WantsKey(const IKeyEvent& event) {
    ILightWidget* focus = m_manager->GetFocusWidget();
    return focus != nullptr && focus->GetKeyboardTarget().WantsKey(event);
}

// --- The mouse target ------------------------------------------------------------------------------

ILightWidget* CLightWidgetAdapter::CMouseTarget::FindTarget(const IMouseEvent& event) {
    // A captured widget receives the input wherever the pointer is, even outside its own area.
    if (ILightWidget* capture = m_manager->GetCaptureWidget())
        return capture;
    return FindLightWidgetTarget(*m_root, event.GetPosition());
}

void CLightWidgetAdapter::CMouseTarget::Deliver(ILightWidget* widget, Operation operation, const IMouseEvent& event) {
    // The departure check must come before any use of the widget, since an earlier handler in the
    // same route may have deleted it.
    if (widget == nullptr || m_manager->HasDeparted(widget))
        return;
    (widget->GetMouseTarget().*operation)(MakeTranslatedMouseEvent(*widget, event));
}

bool CLightWidgetAdapter::CMouseTarget::HitsLocally(ILightWidget& widget, const IMouseEvent& event) {
    return widget.HitTest(MakeTranslatedMouseEvent(widget, event).GetPosition());
}

void CLightWidgetAdapter::CMouseTarget::Leave(ILightWidget* widget, const IEvent& event) {
    // The event is passed on as it is; DeliverLeave instead sends a position in the widget's
    // coordinates.
    if (widget != nullptr && !m_manager->HasDeparted(widget))
        widget->GetMouseTarget().OnMouseLeave(event);
}

void CLightWidgetAdapter::CMouseTarget::DeliverLeave(ILightWidget* widget, const IMouseEvent& event) {
    if (widget != nullptr && !m_manager->HasDeparted(widget))
        widget->GetMouseTarget().OnMouseLeave(MakeTranslatedMouseEvent(*widget, event));
}

void CLightWidgetAdapter::CMouseTarget::PressButton(Operation operation, const IMouseEvent& event) {
    const CInputManager::CRoutingScope routing(*m_manager);
    ILightWidget* target = FindTarget(event);
    // Captured before delivery, so a handler that changes the capture or removes the widget has
    // the last word. A press that hits nothing clears the capture.
    m_manager->SetCaptureWidget(target);
    Deliver(target, operation, event);
}

void CLightWidgetAdapter::CMouseTarget::ReleaseButton(Operation operation, Operation click, const IMouseEvent& event) {
    const CInputManager::CRoutingScope routing(*m_manager);
    // Read before the release is delivered, since that handler may change the capture. A click
    // follows only when the target held the capture, and Deliver drops it if the release handler
    // removed the widget.
    ILightWidget* const capture = m_manager->GetCaptureWidget();
    ILightWidget* target = FindTarget(event);
    if (target != nullptr) {
        Deliver(target, operation, event);
        if (target == capture)
            Deliver(target, click, event);
    }
    // With two buttons held, releasing the first keeps the capture; releasing the last ends it.
    if (!event.IsAnyButtonDown())
        m_manager->SetCaptureWidget(nullptr);
}

void CLightWidgetAdapter::CMouseTarget::DoubleClick(Operation operation, const IMouseEvent& event) {
    const CInputManager::CRoutingScope routing(*m_manager);
    // Sets no capture, so unless a handler does, the release that follows finds none and produces
    // no second click.
    Deliver(FindTarget(event), operation, event);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseEnter(const IMouseEvent& event) {
    const CInputManager::CRoutingScope routing(*m_manager);
    hover = nullptr;
    if (ILightWidget* target = FindLightWidgetTarget(*m_root, event.GetPosition())) {
        Deliver(target, &IMouseTarget::OnMouseEnter, event);
        // Recorded only after delivery, so a widget removed by its own enter handler does not
        // become the hovered one.
        if (!m_manager->HasDeparted(target))
            hover = target;
    }
}

void CLightWidgetAdapter::CMouseTarget::OnMouseMove(const IMouseEvent& event) {
    const CInputManager::CRoutingScope routing(*m_manager);
    ILightWidget* const capture = m_manager->GetCaptureWidget();
    ILightWidget* target = FindTarget(event);
    // The pointer has moved off a captured widget's content: it gets the leave now and, still
    // being the target, a plain move at the end of this method.
    if (target != nullptr && target == capture && target->IsMouseOver() && !HitsLocally(*target, event)) {
        DeliverLeave(target, event);
        hover = nullptr;
    }
    // Cleared before the call, so the handler already sees no hovered widget.
    if (hover != nullptr && hover != target)
        Leave(std::exchange(hover, nullptr), Private::CEvent(*event.GetNativeEvent()));
    // A hover that survives the check above equals the target, so this is an ordinary move.
    if (hover != nullptr) {
        Deliver(target, &IMouseTarget::OnMouseMove, event);
        return;
    }
    if (target == nullptr || m_manager->HasDeparted(target))
        return;
    // Entering replaces the move event. A captured widget is entered only when the pointer is on
    // its content. The hover is set first so that OnWidgetLeft can clear it if the handler removes
    // the widget.
    if (target != capture || HitsLocally(*target, event)) {
        hover = target;
        Deliver(target, &IMouseTarget::OnMouseEnter, event);
    } else {
        Deliver(target, &IMouseTarget::OnMouseMove, event);
    }
}

void CLightWidgetAdapter::CMouseTarget::OnMouseDrag(const IMouseEvent& event) {
    const CInputManager::CRoutingScope routing(*m_manager);
    ILightWidget* const capture = m_manager->GetCaptureWidget();
    if (capture == nullptr)
        return;
    // The pointer came back onto the captured widget during the drag, so the enter precedes the
    // drag event.
    if (hover == nullptr && HitsLocally(*capture, event)) {
        hover = capture;
        Deliver(capture, &IMouseTarget::OnMouseEnter, event);
    }
    Deliver(capture, &IMouseTarget::OnMouseDrag, event);
    // The departure check stands before IsMouseOver because the drag handler may have deleted the
    // widget. The leave follows the drag that carried the pointer off.
    if (hover != nullptr && !m_manager->HasDeparted(capture) && capture->IsMouseOver() &&
        !HitsLocally(*capture, event)) {
        DeliverLeave(capture, event);
        hover = nullptr;
    }
}

void CLightWidgetAdapter::CMouseTarget::OnMouseHover(const IMouseEvent& event) {
    const CInputManager::CRoutingScope routing(*m_manager);
    // Searches by position alone, ignoring the capture.
    Deliver(FindLightWidgetTarget(*m_root, event.GetPosition()), &IMouseTarget::OnMouseHover, event);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseLeave(const IEvent& event) {
    const CInputManager::CRoutingScope routing(*m_manager);
    Leave(std::exchange(hover, nullptr), event);
}

void CLightWidgetAdapter::CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
    const CInputManager::CRoutingScope routing(*m_manager);
    // The wheel goes to the focused widget, not the one under the pointer, with the event
    // untranslated; without a focus it is dropped.
    if (ILightWidget* focus = m_manager->GetFocusWidget())
        focus->GetMouseTarget().OnMouseWheel(event);
}

} // namespace Orvik::GUI
