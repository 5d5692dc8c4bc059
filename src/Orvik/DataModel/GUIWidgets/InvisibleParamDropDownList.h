// The invisible param menu button of the skins: an invisible action button that pops up the menu of
// a quantised param's values and sets the one chosen; a right click or "d" resets the param.
#pragma once

#include "Orvik/Core/RefHolder.h"
#include "Orvik/DataModel/GUIWidgets/DropDownListButtonAction.h"
#include "Orvik/DataModel/GUIWidgets/InvisibleActionButton.h"
#include "Orvik/DataModel/GUIWidgets/SkinParamDropDownUserControl.h"

namespace Orvik::DataModel::GUIWidgets {

// As CGUIImageParamDropDownList, on an invisible action button: it owns its menu action, binds the
// param through the action's param control and chains three input targets (the reset control, the
// action button's control, the light widget's own).
class CGUIInvisibleParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction>,
                                       public CGUIInvisibleActionButton {
public:
    explicit CGUIInvisibleParamDropDownList(Controls::IParamObject& param);

    CDropDownListButtonAction& GetDropDownAction() { return GetHeld(); }
    Controls::CParamControl& GetParamControl() { return GetHeld().GetParamControl(); }

    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_resetControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_resetControl; }

private:
    CSkinParamDropDownUserControl m_resetControl;
};

} // namespace Orvik::DataModel::GUIWidgets
