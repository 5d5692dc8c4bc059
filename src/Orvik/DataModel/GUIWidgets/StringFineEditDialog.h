// The string fine-edit dialog: a pop-up in which the user types a new text for the string that an
// editable text field shows.
#pragma once

#include "Orvik/DataModel/Controls/StringViewer.h"
#include "Orvik/DataModel/GUIWidgets/FineEditDialogBase.h"
#include "Orvik/DataModel/GUIWidgets/SysStringEditBox.h"

namespace Orvik::DataModel::GUIWidgets {

// One edit box over the opening widget's string control, writing the string as the user types;
// the title is the string's name. The control is not owned and must outlive the dialog.
class CGUISysStringFineEditDialog : public CGUISysFineEditDialogBase {
public:
    explicit CGUISysStringFineEditDialog(Controls::CStringControl& control);
    ~CGUISysStringFineEditDialog() override;

    GUI::Widgets::CTextEditBoxBase& GetEditBox() override { return m_editBox; }
    CGUISysStringEditBox& GetStringEditBox() { return m_editBox; }

protected:
    const char* GetObjectName() override { return m_control->GetInfo().GetName(); }

private:
    CGUISysStringEditBox m_editBox;
    Controls::CStringControl* m_control; // not owned
};

} // namespace Orvik::DataModel::GUIWidgets
