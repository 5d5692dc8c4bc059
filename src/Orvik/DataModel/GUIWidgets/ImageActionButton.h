// The image action button of the skins: a push button drawn from five state images that runs an
// action of the model when it is clicked or when Return is released on it.
#pragma once

#include "Orvik/DataModel/GUIWidgets/ActionButtonUserControl.h"
#include "Orvik/DataModel/GUIWidgets/ActionEnabledMirror.h"
#include "Orvik/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/DataModel/Objects/Action.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the image of its pushable state (disabled, normal, focus, hover, pushed); binds one action
// through its action holder (the builder builds it on the skin model's placeholder action and
// connects the named one later); a left click or Return on it runs the action (see
// CActionButtonUserControl). Its enabled flag follows the held action's: a disabled action disables
// the button, which then shows image 0. With no action (the holder connected to null) the button is
// disabled and runs nothing. It takes the keyboard focus when the mouse moves over it.
class CGUIImageActionButton : public GUI::CLightWidget {
public:
    // The action is not owned and must outlive the button, or be replaced through the holder first.
    explicit CGUIImageActionButton(Objects::IConstAction& action);
    // Takes its listeners off the held action before anything goes: the action outlives the button.
    ~CGUIImageActionButton() override;

    // The binding target of the skin's action.
    Core::TConnectablePointer<Objects::IConstAction>& GetActionHolder() { return m_action.GetHolder(); }
    // The five images, filled by the builder.
    CPushableImageWidgetGraphics& GetImageGraphics() { return m_graphics; }
    CPushableWidgetState& GetPushableState() { return m_state; }

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_control; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_control; }

private:
    // Built after the picture it updates, and gone before it.
    CPushableWidgetState m_state{*this};
    CPushableImageWidgetGraphics m_graphics{m_state};
    CActionEnabledMirror m_action;
    CActionButtonUserControl m_control;
};

} // namespace Orvik::DataModel::GUIWidgets
