// The per-child placement options of layout groups: setters that compare before they store and
// notify the owning group.
#include "Orvik/Layout/LayoutOptions.h"

namespace Orvik::Layout {

namespace {

// Stores a changed value and notifies; an equal value changes nothing. NaN counts as equal to NaN,
// so that a model that keeps writing it does not re-lay the group out each time.
template <class T> void StoreAndNotify(T& field, T value, Core::CEventProvider& event) {
    if (field == value || (value != value && field != field))
        return;
    field = value;
    event.Notify();
}

// A position is stored and notified unless it is equal and already set: the first call marks it.
void StorePositionAndNotify(int& field, bool& set, int value, Core::CEventProvider& event) {
    if (set && field == value)
        return;
    field = value;
    set = true;
    event.Notify();
}

} // namespace

CLayoutOptions::CLayoutOptions(const CLayoutOptions& other)
    : ILayoutOptions(), m_horizontalAlignment(other.m_horizontalAlignment),
      m_verticalAlignment(other.m_verticalAlignment), m_horizontalPosition(other.m_horizontalPosition),
      m_verticalPosition(other.m_verticalPosition), m_horizontalPositionSet(other.m_horizontalPositionSet),
      m_verticalPositionSet(other.m_verticalPositionSet), m_width(other.m_width), m_height(other.m_height),
      m_flex(other.m_flex) {}

void CLayoutOptions::SetVerticalAlignment(Core::Align::EVAlign alignment) {
    StoreAndNotify(m_verticalAlignment, alignment, m_changedEvent);
}

void CLayoutOptions::SetHorizontalAlignment(Core::Align::EHAlign alignment) {
    StoreAndNotify(m_horizontalAlignment, alignment, m_changedEvent);
}

void CLayoutOptions::SetHorizontalPosition(int position) {
    StorePositionAndNotify(m_horizontalPosition, m_horizontalPositionSet, position, m_changedEvent);
}

void CLayoutOptions::SetVerticalPosition(int position) {
    StorePositionAndNotify(m_verticalPosition, m_verticalPositionSet, position, m_changedEvent);
}

void CLayoutOptions::SetWidth(float fraction) { StoreAndNotify(m_width, fraction, m_changedEvent); }

void CLayoutOptions::SetHeight(float fraction) { StoreAndNotify(m_height, fraction, m_changedEvent); }

void CLayoutOptions::SetFlex(float flex) { StoreAndNotify(m_flex, flex, m_changedEvent); }

} // namespace Orvik::Layout
