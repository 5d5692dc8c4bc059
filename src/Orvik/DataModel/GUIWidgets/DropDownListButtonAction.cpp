// The action of the param menu buttons.
#include "Orvik/DataModel/GUIWidgets/DropDownListButtonAction.h"

#include "Orvik/Core/ScopedFlag.h"
#include "Orvik/DataModel/GUIWidgets/ListItemPositions.h"

namespace Orvik::DataModel::GUIWidgets {

// Offers a param's positions as a popup menu and writes the pick back as a position. Execute turns
// away requests it cannot serve, FillMenu builds the items, and the chosen index returns to the
// param through the same index-to-position mapping that produced the items.
CDropDownListButtonAction::CDropDownListButtonAction(GUI::CLightWidget* widget, Controls::IParamObject& param)
    : m_widget(widget), m_control(param) {}

void CDropDownListButtonAction::FillMenu(GUI::CPopupMenu& menu, int count) {
    // The value text reads this holder, so stepping through the values formats each item without
    // touching the param itself.
    m_valueHolder.GetWritableInfo().CopyFrom(m_control.GetParamInfo());
    for (int index = 0; index < count; ++index) {
        // With count 5, index 2 stands at position 2 / 4 = 0.5.
        m_valueHolder.SetValue(m_control.PositionToValue(PositionOfItem(index, count)));
        auto* item = new Objects::CAction(nullptr, false);
        item->GetWritableInfo().SetName(m_valueText.GetValue());
        menu.AddActionItem(item, true);
    }
    menu.SetItemChecked(ItemOfPosition(m_control.GetPosition(), count), true);
}

void CDropDownListButtonAction::Execute() {
    GUI::IWidget* host = m_widget != nullptr ? m_widget->GetHostWidget() : nullptr;
    if (host == nullptr || m_menuOpen)
        return;
    const int count = m_control.GetPositionsCount();
    if (count <= 0 || count > kMaxItems)
        return;
    const Core::CScopedFlag open(m_menuOpen);
    GUI::CPopupMenu menu;
    FillMenu(menu, count);
    m_control.BeginCapture();
    Core::C2DPoint point{m_widget->GetSize().width, 0};
    m_widget->ClientToScreen(point, host);
    const int chosen = menu.TrackPopup(*host, point);
    // An index outside 0 to count - 1 leaves the param unchanged, but the capture still ends
    // below.
    if (chosen >= 0 && chosen < count)
        m_control.SetPosition(PositionOfItem(chosen, count));
    m_control.EndCapture();
}

} // namespace Orvik::DataModel::GUIWidgets
