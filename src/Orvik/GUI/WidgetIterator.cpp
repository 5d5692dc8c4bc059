// The iterator over the child windows of a native widget.
#include "Orvik/GUI/WidgetIterator.h"

#include "Orvik/GUI/WidgetAdapter.h"

namespace Orvik::GUI {

void CWidgetIterator::First() { m_current = WidgetFromHandle(GetWindow(m_parent->GetHandle(), GW_CHILD)); }

void CWidgetIterator::Next() { Step(GW_HWNDNEXT); }

void CWidgetIterator::Previous() { Step(GW_HWNDPREV); }

IWidget* CWidgetIterator::Last() {
    First();
    Step(GW_HWNDLAST);
    return m_current;
}

void CWidgetIterator::Step(UINT direction) {
    if (m_current != nullptr)
        m_current = WidgetFromHandle(GetWindow(m_current->GetHandle(), direction));
}

} // namespace Orvik::GUI
