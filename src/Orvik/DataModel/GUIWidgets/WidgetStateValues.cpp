// The state values of the pushable and the display-only skin widgets.
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"

namespace Orvik::DataModel::GUIWidgets {

// Update runs here and not in the base constructor, where the virtual call could not yet reach
// this class's override.
CPushableWidgetState::CPushableWidgetState(GUI::ILightWidget& widget) : TWidgetStateValue(widget) { Update(); }

void CPushableWidgetState::Update() {
    const GUI::ILightWidget& widget = GetWidget();
    // The order of the tests is the priority: pushed with the mouse over gives 4, not 3. Disabling
    // leaves the pushed flag alone, so an update after re-enabling shows pushed again if it is
    // still set.
    if (!widget.IsEnabled())
        SetValue(PushableWidget::kStateDisabled);
    else if (m_pushed)
        SetValue(PushableWidget::kStatePushed);
    else if (widget.IsMouseOver())
        SetValue(PushableWidget::kStateHover);
    else if (widget.HasFocus())
        SetValue(PushableWidget::kStateFocus);
    else
        SetValue(PushableWidget::kStateNormal);
}

void CPushableWidgetState::SetPushed(bool pushed) {
    if (pushed == m_pushed)
        return;
    m_pushed = pushed;
    Update();
}

CInactiveWidgetState::CInactiveWidgetState(GUI::ILightWidget& widget) : TWidgetStateValue(widget) { Update(); }

void CInactiveWidgetState::Update() {
    SetValue(GetWidget().IsEnabled() ? InactiveWidget::kStateEnabled : InactiveWidget::kStateDisabled);
}

} // namespace Orvik::DataModel::GUIWidgets
