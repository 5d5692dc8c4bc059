// The param check box of the settings pages.
#include "Orvik/DataModel/GUIWidgets/SysParamCheckBox.h"

namespace Orvik::DataModel::GUIWidgets {

namespace {

// Positions above it tick the box; the middle itself is unticked.
constexpr float kSysCheckBoxTickThreshold = 0.5f;

// The bottom and the top of the param's range.
constexpr float kSysCheckBoxUntickedPosition = 0.0f;
constexpr float kSysCheckBoxTickedPosition = 1.0f;

} // namespace

void CGUISysParamCheckBox::CGUISysParamCheckBoxEventsHandler::OnClicked() { m_checkBox.ApplyClick(); }

CGUISysParamCheckBox::CGUISysParamCheckBox(Controls::IParamObject& param) : m_control(param) {
    m_control.GetPositionChangedEvent().AddListener(m_refreshCommand);
}

CGUISysParamCheckBox::~CGUISysParamCheckBox() { m_control.GetPositionChangedEvent().RemoveListener(&m_refreshCommand); }

void CGUISysParamCheckBox::Invalidate() {
    ShowParamTick();
    CCheckBoxBase::Invalidate();
}

void CGUISysParamCheckBox::ShowParamTick() {
    const bool wanted = m_control.GetPosition() > kSysCheckBoxTickThreshold;
    if (wanted != IsChecked())
        SetChecked(wanted);
}

void CGUISysParamCheckBox::ApplyClick() {
    m_control.BeginCapture();
    // The gesture starts at the present value, so that a host records where it began.
    m_control.SetPosition(m_control.GetPosition());
    m_control.SetPosition(IsChecked() ? kSysCheckBoxTickedPosition : kSysCheckBoxUntickedPosition);
    m_control.EndCapture();
    // The native control has flipped its tick already; a disabled control ignores the new position,
    // and the box must not show a value the param does not have.
    ShowParamTick();
}

} // namespace Orvik::DataModel::GUIWidgets
