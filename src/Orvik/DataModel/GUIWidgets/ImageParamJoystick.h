// The image joystick of the skins: a thumb picture moved over a rectangle by two params, x
// horizontally and y vertically, with a third param, z, on the wheel and the "+" and "-" keys.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/ImageJoystickGraphics.h"
#include "Orvik/DataModel/GUIWidgets/ScratchPadKeyboardControl.h"
#include "Orvik/DataModel/GUIWidgets/ScratchPadMouseControl.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Binds the three params through param controls (the builder builds them on the skin model's
// placeholder param and connects the named ones later; a control left unconnected is disabled, and
// a disabled axis does not move). Input is that of the scratch pad's controls, configured so that
// the thumb follows the pointer one to one: the x and y pixel ranges and key steps are the thumb's
// travel, W - 2 * horizontal margin and H - 2 * vertical margin (0 when the margins leave no
// travel), kept up to date on every resize and margin change; z's stay 40. Only the thumb is hit.
// The pushed image is never shown: the scratch pad's controls do not push. It takes the keyboard
// focus when the mouse moves over it. The params must outlive the joystick, or be replaced through
// the controls before they go.
class CGUIImageParamJoystick : public GUI::CLightWidget {
public:
    CGUIImageParamJoystick(Controls::IParamObject& x, Controls::IParamObject& y, Controls::IParamObject& z);
    ~CGUIImageParamJoystick() override;

    Controls::CParamControl& GetXControl() { return m_x; }
    Controls::CParamControl& GetYControl() { return m_y; }
    Controls::CParamControl& GetZControl() { return m_z; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    // The thumb images and margins, set by the builder.
    CImageJoystickGraphics& GetJoystickGraphics() { return m_graphics; }
    CScratchPadMouseControl& GetMouseControl() { return m_mouseControl; }
    CScratchPadKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }
    // Neither a double click nor "E" opens z's dialog any more (the joystick without a z param).
    void DisableFineEdit();

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_keyboardControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseControl; }

private:
    // The x and y pixel ranges become the thumb's travel.
    void UpdateRanges();

    Controls::CParamControl m_x;
    Controls::CParamControl m_y;
    Controls::CParamControl m_z;
    CPushableWidgetState m_state{*this};
    CImageJoystickGraphics m_graphics{m_state, m_x, m_y};
    CScratchPadMouseControl m_mouseControl{&GUI::CLightWidget::GetUserMouseTarget(), *this, m_x, m_y, m_z};
    CScratchPadKeyboardControl m_keyboardControl{&GUI::CLightWidget::GetUserKeyboardTarget(), *this, m_x, m_y, m_z};
    Core::TCommand<CGUIImageParamJoystick> m_rangeCommand{this, &CGUIImageParamJoystick::UpdateRanges};
};

} // namespace Orvik::DataModel::GUIWidgets
