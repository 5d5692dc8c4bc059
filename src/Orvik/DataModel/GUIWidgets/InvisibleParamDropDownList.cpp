// The invisible param menu button of the skins.
#include "Orvik/DataModel/GUIWidgets/InvisibleParamDropDownList.h"

namespace Orvik::DataModel::GUIWidgets {

// The holder base comes first, so the menu action exists before the button that binds it and
// outlives it; the reset control goes in front of the button's targets.
CGUIInvisibleParamDropDownList::CGUIInvisibleParamDropDownList(Controls::IParamObject& param)
    : Core::TRefHolder<CDropDownListButtonAction>(nullptr, param), CGUIInvisibleActionButton(GetHeld()),
      m_resetControl(&CGUIInvisibleActionButton::GetUserMouseTarget(),
                     &CGUIInvisibleActionButton::GetUserKeyboardTarget(), GetHeld().GetParamControl()) {
    // The action is built before the widget, so it gets the pointer only here.
    GetHeld().SetWidget(this);
}

} // namespace Orvik::DataModel::GUIWidgets
