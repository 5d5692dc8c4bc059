// The param fine-edit dialog: its edit box, unit label and re-binding.
#include "Orvik/DataModel/GUIWidgets/ParamFineEditDialog.h"

namespace Orvik::DataModel::GUIWidgets {

namespace {

// Edits one param through a text box that shows the bare value and a label that shows its unit.
// Both are bound to the control's param at construction, and again at each info change to the
// param the control then holds. The control is not owned and must outlive the dialog, whose
// destructor still uses it.
constexpr const char* kValueTemplate = "{value}";
constexpr const char* kUnitTemplate = "{unit}";
// A continuous param shows every decimal the user may want to change.
constexpr const char* kContinuousValueFormat = "%f";

} // namespace

// The control must already hold a param, since the pointer is dereferenced here.
CGUISysParamFineEditDialog::CGUISysParamFineEditDialog(Controls::IParamControl& control)
    : m_editBox(*control.GetParam()), m_label(*control.GetParam()), m_control(&control) {
    m_control->GetInfoChangedEvent().AddListener(&m_rebindCommand);
}

CGUISysParamFineEditDialog::~CGUISysParamFineEditDialog() {
    // Removed first, so that no rebinding can run while the content is released.
    m_control->GetInfoChangedEvent().RemoveListener(&m_rebindCommand);
    ReleaseContent();
}

void CGUISysParamFineEditDialog::RebindParam() {
    Controls::IParamObject* param = m_control->GetParam();
    m_label.GetTextViewer().Connect(param);
    m_editBox.GetParamTextControl().Connect(param);
}

const char* CGUISysParamFineEditDialog::GetObjectName() { return m_control->GetParamInfo().GetName(); }

void CGUISysParamFineEditDialog::PrepareContent() { m_label.GetTextDrawer().SetBackgroundTransparent(true); }

void CGUISysParamFineEditDialog::FormatEditBox() {
    Objects::CParamDataToText& formatter = m_editBox.GetParamTextControl().GetFormatter();
    formatter.SetContent(kValueTemplate);
    // Other types keep the value format the formatter already has.
    if (m_control->GetParamInfo().GetType() == Objects::kParamTypeFloat)
        formatter.SetValueFormat(kContinuousValueFormat);
}

GUI::IWidget* CGUISysParamFineEditDialog::CreateLabel(GUI::IWidget& content) {
    // Set before UpdateSize, so that the label is sized for the unit text.
    m_label.GetTextViewer().GetFormatter().SetContent(kUnitTemplate);
    Graphics::CTextDrawer& drawer = m_label.GetTextDrawer();
    drawer.SetAutoSize(true, true);
    drawer.UpdateSize();
    m_labelAdapter.Create(content);
    // The adapter is a member of the dialog, so the caller must not delete it.
    return &m_labelAdapter;
}

} // namespace Orvik::DataModel::GUIWidgets
