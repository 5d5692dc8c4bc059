// The invisible action button of the skins: an area that paints nothing, laid over a picture of a
// button drawn by other widgets, that runs an action of the model when it is clicked or when Return
// is released on it.
#pragma once

#include "Orvik/DataModel/GUIWidgets/ActionButtonUserControl.h"
#include "Orvik/DataModel/GUIWidgets/ActionEnabledMirror.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/Graphics/2DEmptyGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

// Binds one action through its action holder (the builder builds it on the skin model's placeholder
// action and connects the named one later); input is that of CActionButtonUserControl. Its enabled
// flag follows the held action's (disabled with none). It is hit inside its size, which the builder
// sets, and takes the keyboard focus when the mouse moves over it.
class CGUIInvisibleActionButton : public GUI::CLightWidget {
public:
    // The action is not owned and must outlive the button, or be replaced through the holder first.
    explicit CGUIInvisibleActionButton(Objects::IConstAction& action);
    ~CGUIInvisibleActionButton() override;

    // The binding target of the skin's action.
    Core::TConnectablePointer<Objects::IConstAction>& GetActionHolder() { return m_action.GetHolder(); }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CActionButtonUserControl& GetActionButtonControl() { return m_control; }

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_control; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_control; }

private:
    // Built after the state it updates, and gone before it.
    CPushableWidgetState m_state{*this};
    Graphics::C2DEmptyGraphics m_graphics;
    CActionEnabledMirror m_action;
    CActionButtonUserControl m_control;
};

} // namespace Orvik::DataModel::GUIWidgets
