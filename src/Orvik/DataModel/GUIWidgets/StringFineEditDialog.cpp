// The string fine-edit dialog.
#include "Orvik/DataModel/GUIWidgets/StringFineEditDialog.h"

namespace Orvik::DataModel::GUIWidgets {

// Ties the edit box and the title to one string control.
CGUISysStringFineEditDialog::CGUISysStringFineEditDialog(Controls::CStringControl& control)
    : m_editBox(control), m_control(&control) {}

// Released here, while m_editBox still exists; members are destroyed before the base destructor
// runs.
CGUISysStringFineEditDialog::~CGUISysStringFineEditDialog() { ReleaseContent(); }

} // namespace Orvik::DataModel::GUIWidgets
