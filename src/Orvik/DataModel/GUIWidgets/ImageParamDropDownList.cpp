// The image param menu button of the skins.
#include "Orvik/DataModel/GUIWidgets/ImageParamDropDownList.h"

namespace Orvik::DataModel::GUIWidgets {

// Builds the menu action with null first, as the button does not exist yet, and gives it the
// widget once the bases and the reset control are built.
CGUIImageParamDropDownList::CGUIImageParamDropDownList(Controls::IParamObject& param)
    : Core::TRefHolder<CDropDownListButtonAction>(nullptr, param), CGUIImageActionButton(GetHeld()),
      m_resetControl(&CGUIImageActionButton::GetUserMouseTarget(), &CGUIImageActionButton::GetUserKeyboardTarget(),
                     GetHeld().GetParamControl()) {
    GetHeld().SetWidget(this);
}

} // namespace Orvik::DataModel::GUIWidgets
