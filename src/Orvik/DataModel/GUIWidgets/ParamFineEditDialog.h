// The param fine-edit dialog: a pop-up in which the user types the exact value of the param that a
// knob, slider, scratch pad or joystick controls, with the param's unit shown beside the value.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/FineEditDialogBase.h"
#include "Orvik/DataModel/GUIWidgets/ParamTextWidget.h"
#include "Orvik/DataModel/GUIWidgets/SysParamTextEditBox.h"
#include "Orvik/GUI/LightWidgetAdapter.h"

namespace Orvik::DataModel::GUIWidgets {

// Edits the param that the opening widget's control controls: the edit box shows its value alone
// (every decimal of a continuous param; an integer or two-state param keeps the whole-number format
// its text control chose) and writes what is typed into the param; the label beside it shows the
// unit. The title is the name of the param's description. When the control is connected to
// another param while the dialog is open, box and label follow it. The control is not owned and
// must outlive the dialog.
class CGUISysParamFineEditDialog : public CGUISysFineEditDialogBase {
public:
    explicit CGUISysParamFineEditDialog(Controls::IParamControl& control);
    ~CGUISysParamFineEditDialog() override;

    GUI::Widgets::CTextEditBoxBase& GetEditBox() override { return m_editBox; }
    CGUISysParamTextEditBox& GetParamEditBox() { return m_editBox; }
    CGUIParamTextWidget& GetUnitLabel() { return m_label; }

    // Hands the control's current param to the edit box and the label.
    void RebindParam();

protected:
    const char* GetObjectName() override;
    void PrepareContent() override;
    void FormatEditBox() override;
    GUI::IWidget* CreateLabel(GUI::IWidget& content) override;

private:
    CGUISysParamTextEditBox m_editBox;
    CGUIParamTextWidget m_label;
    GUI::CLightWidgetAdapter m_labelAdapter{&m_label, false};
    Core::TCommand<CGUISysParamFineEditDialog> m_rebindCommand{this, &CGUISysParamFineEditDialog::RebindParam};
    Controls::IParamControl* m_control; // not owned
};

} // namespace Orvik::DataModel::GUIWidgets
