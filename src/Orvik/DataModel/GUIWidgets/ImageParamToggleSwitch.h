// The image toggle switch of the skins: a momentary switch that holds a writable param at position
// 1 while it is pressed, drawn from the image of its state.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/PushableImageWidgetGraphics.h"
#include "Orvik/DataModel/GUIWidgets/ToggleSwitchUserControl.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the image of its pushable state (disabled, normal, focus, hover, pushed): the picture
// follows the press, not the param, so a param moved to position 1 by automation leaves it as it
// is. Binds the param through its param control, two positions from construction (the builder
// builds it on the skin model's placeholder param, may give another positions count, and connects
// the named param later). The user operates it with CToggleSwitchUserControl. It takes the keyboard
// focus when the mouse moves over it. The param must outlive the switch, or be replaced through the
// control's Connect before it goes.
class CGUIImageParamToggleSwitch : public GUI::CLightWidget {
public:
    static constexpr int kPositionsCount = 2; // released and pressed

    explicit CGUIImageParamToggleSwitch(Controls::IParamObject& param);
    ~CGUIImageParamToggleSwitch() override;

    Controls::CParamControl& GetParamControl() { return m_control; }
    // The five images, filled by the builder.
    CPushableImageWidgetGraphics& GetImageGraphics() { return m_graphics; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CToggleSwitchUserControl& GetSwitchControl() { return m_userControl; }

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_userControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_userControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state{*this};
    CPushableImageWidgetGraphics m_graphics{m_state};
    CToggleSwitchUserControl m_userControl;
};

} // namespace Orvik::DataModel::GUIWidgets
