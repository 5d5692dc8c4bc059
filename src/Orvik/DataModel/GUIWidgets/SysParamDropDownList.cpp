// The param drop-down list of the settings pages.
#include "Orvik/DataModel/GUIWidgets/SysParamDropDownList.h"

#include "Orvik/DataModel/GUIWidgets/ListItemPositions.h"

namespace Orvik::DataModel::GUIWidgets {

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionEndOk() {
    m_list.m_control.BeginCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionChanged(int index) {
    const int count = m_list.GetCount();
    if (count > 0 && index >= 0)
        m_list.m_control.SetPosition(PositionOfItem(index, count));
    // Ends the gesture of a pick; after a keyboard step there is none and this does nothing.
    m_list.m_control.EndCapture();
}

void CGUISysParamDropDownList::CGUISysParamDropDownListEventsHandler::OnSelectionEndCancel() {
    m_list.m_control.EndCapture();
}

CGUISysParamDropDownList::CGUISysParamDropDownList(Controls::IParamObject& param) : m_control(param) {
    m_control.GetPositionChangedEvent().AddListener(m_refreshCommand);
}

CGUISysParamDropDownList::~CGUISysParamDropDownList() {
    m_control.GetPositionChangedEvent().RemoveListener(&m_refreshCommand);
}

void CGUISysParamDropDownList::Invalidate() {
    const int count = GetCount();
    if (count > 0)
        SetSelection(ItemOfPosition(m_control.GetPosition(), count));
    CDropDownListWidgetBase::Invalidate();
}

} // namespace Orvik::DataModel::GUIWidgets
