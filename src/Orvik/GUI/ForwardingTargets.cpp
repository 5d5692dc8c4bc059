// The forwarding defaults of the mouse and keyboard targets.
#include "Orvik/GUI/ForwardingTargets.h"

namespace Orvik::GUI {

namespace {

// Calls the operation on the next target when there is one.
template <class Target, class Event>
void ForwardTo(Target* next, void (Target::*operation)(const Event&), const Event& event) {
    // A null next ends the chain here and drops the event. The call through the member pointer is
    // virtual, so it reaches whatever override the next receiver has.
    if (next != nullptr)
        (next->*operation)(event);
}

} // namespace

// Each mouse operation passes the same event object on by reference, unchanged. An override in a
// derived handler therefore replaces the forwarding: it must call this base version, before or
// after its own work, when the next receiver should hear the event too.
void CMouseTarget::OnLeftButtonDown(const IMouseEvent& event) {
    ForwardTo(m_next, &IMouseTarget::OnLeftButtonDown, event);
}
void CMouseTarget::OnLeftButtonUp(const IMouseEvent& event) { ForwardTo(m_next, &IMouseTarget::OnLeftButtonUp, event); }
void CMouseTarget::OnLeftClick(const IMouseEvent& event) { ForwardTo(m_next, &IMouseTarget::OnLeftClick, event); }
void CMouseTarget::OnLeftDoubleClick(const IMouseEvent& event) {
    ForwardTo(m_next, &IMouseTarget::OnLeftDoubleClick, event);
}
void CMouseTarget::OnRightButtonDown(const IMouseEvent& event) {
    ForwardTo(m_next, &IMouseTarget::OnRightButtonDown, event);
}
void CMouseTarget::OnRightButtonUp(const IMouseEvent& event) {
    ForwardTo(m_next, &IMouseTarget::OnRightButtonUp, event);
}
void CMouseTarget::OnRightClick(const IMouseEvent& event) { ForwardTo(m_next, &IMouseTarget::OnRightClick, event); }
void CMouseTarget::OnRightDoubleClick(const IMouseEvent& event) {
    ForwardTo(m_next, &IMouseTarget::OnRightDoubleClick, event);
}
void CMouseTarget::OnMouseEnter(const IMouseEvent& event) { ForwardTo(m_next, &IMouseTarget::OnMouseEnter, event); }
void CMouseTarget::OnMouseMove(const IMouseEvent& event) { ForwardTo(m_next, &IMouseTarget::OnMouseMove, event); }
void CMouseTarget::OnMouseHover(const IMouseEvent& event) { ForwardTo(m_next, &IMouseTarget::OnMouseHover, event); }
// The leave operation takes a plain IEvent. The helper deduces Event from both the operation and
// the argument, so the two must name exactly the same event type or the call does not compile.
void CMouseTarget::OnMouseLeave(const IEvent& event) { ForwardTo(m_next, &IMouseTarget::OnMouseLeave, event); }
void CMouseTarget::OnMouseDrag(const IMouseEvent& event) { ForwardTo(m_next, &IMouseTarget::OnMouseDrag, event); }
void CMouseTarget::OnMouseWheel(const IMouseWheelEvent& event) {
    ForwardTo(m_next, &IMouseTarget::OnMouseWheel, event);
}

void CKeyboardTarget::OnKeyDown(const IKeyEvent& event) { ForwardTo(m_next, &IKeyboardTarget::OnKeyDown, event); }
void CKeyboardTarget::OnKeyUp(const IKeyEvent& event) { ForwardTo(m_next, &IKeyboardTarget::OnKeyUp, event); }
void CKeyboardTarget::OnHotKey(const IHotKeyEvent& event) { ForwardTo(m_next, &IKeyboardTarget::OnHotKey, event); }
// The answer has to come back, so this one bypasses ForwardTo, which returns nothing. The null
// test comes first and makes the end of the chain answer false.
bool CKeyboardTarget::WantsKey(const IKeyEvent& event) { return m_next != nullptr && m_next->WantsKey(event); }
void CKeyboardTarget::OnSetFocus(const IEvent& event) { ForwardTo(m_next, &IKeyboardTarget::OnSetFocus, event); }
void CKeyboardTarget::OnKillFocus(const IEvent& event) { ForwardTo(m_next, &IKeyboardTarget::OnKillFocus, event); }

} // namespace Orvik::GUI
