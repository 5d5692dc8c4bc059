// The param drop-down list of the settings pages.
#include "Orvik/DataModel/GUIWidgets/SysParamDropDownList.h"

namespace Orvik::DataModel::GUIWidgets {

namespace {

// The item that stands for a position in a list of `count` items (count > 0). A single item has no
// span to divide: it stands for every position.
int ItemOfPosition(float position, int count) {
    if (count < 2)
        return 0;
    return static_cast<int>(position * static_cast<float>(count - 1) + 0.5f);
}

// The position an item stands for in a list of `count` items (count > 0).
float PositionOfItem(int index, int count) {
    if (count < 2)
        return 0.0f;
    return static_cast<float>(index) / static_cast<float>(count - 1);
}

} // namespace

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
