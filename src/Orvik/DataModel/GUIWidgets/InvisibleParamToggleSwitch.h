// The invisible toggle switch of the skins: an area without a picture of its own, laid over the
// skin's images, that holds a writable param at position 1 while it is pressed.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/ToggleSwitchUserControl.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/Graphics/2DEmptyGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

// Paints nothing and is hit inside its size, which the builder sets; binds the param through its
// param control, two positions from construction (built on the skin model's placeholder param, the
// builder may give another positions count and connects the named param later). The user operates
// it with CToggleSwitchUserControl. It takes the keyboard focus when the mouse moves over it. The
// param must outlive the switch, or be replaced through the control's Connect before it goes.
class CGUIInvisibleParamToggleSwitch : public GUI::CLightWidget {
public:
    static constexpr int kPositionsCount = 2; // released and pressed

    explicit CGUIInvisibleParamToggleSwitch(Controls::IParamObject& param);
    ~CGUIInvisibleParamToggleSwitch() override;

    Controls::CParamControl& GetParamControl() { return m_control; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CToggleSwitchUserControl& GetSwitchControl() { return m_userControl; }

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_userControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_userControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state{*this};
    Graphics::C2DEmptyGraphics m_graphics;
    CToggleSwitchUserControl m_userControl;
};

} // namespace Orvik::DataModel::GUIWidgets
