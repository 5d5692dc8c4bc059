// The image param menu button of the skins: an image action button that pops up the menu of a
// quantised param's values and sets the one chosen; a right click or "d" resets the param.
#pragma once

#include "Orvik/Core/RefHolder.h"
#include "Orvik/DataModel/GUIWidgets/DropDownListButtonAction.h"
#include "Orvik/DataModel/GUIWidgets/ImageActionButton.h"
#include "Orvik/DataModel/GUIWidgets/SkinParamDropDownUserControl.h"

namespace Orvik::DataModel::GUIWidgets {

// Owns its menu action (built before the button that runs it) and binds the param through the
// action's param control (the builder builds it on the skin model's placeholder param and connects
// the named one later). Input runs through the reset control, then the action button's control,
// then the light widget's own targets. The param must outlive the button, or be replaced through
// the control first.
class CGUIImageParamDropDownList : public Core::TRefHolder<CDropDownListButtonAction>, public CGUIImageActionButton {
public:
    explicit CGUIImageParamDropDownList(Controls::IParamObject& param);

    CDropDownListButtonAction& GetDropDownAction() { return GetHeld(); }
    Controls::CParamControl& GetParamControl() { return GetHeld().GetParamControl(); }

    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_resetControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_resetControl; }

private:
    CSkinParamDropDownUserControl m_resetControl;
};

} // namespace Orvik::DataModel::GUIWidgets
