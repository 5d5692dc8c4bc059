// The invisible param button of the skins: an area without a picture of its own, laid over the
// skin's images, that steps a writable param to its next position at each click.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/ButtonUserControl.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/Graphics/2DEmptyGraphics.h"

namespace Orvik::DataModel::GUIWidgets {

// Paints nothing and is hit inside its size, which the builder sets; binds the param through its
// param control (built on the skin model's placeholder param, the named one connected later). The
// user steps it with CButtonUserControl, looping from the last position to the first unless told
// otherwise. A param without a positions count of its own takes its natural one when connected, so
// the button toggles a two-state param. It takes the keyboard focus when the mouse moves over it.
// The param must outlive the button, or be replaced through the control's Connect before it goes.
class CGUIInvisibleParamButton : public GUI::CLightWidget {
public:
    explicit CGUIInvisibleParamButton(Controls::IParamObject& param);
    ~CGUIInvisibleParamButton() override;

    // Whether a click on the last position goes back to the first.
    void SetLoop(bool loop) { m_userControl.SetLoop(loop); }

    Controls::CParamControl& GetParamControl() { return m_control; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CButtonUserControl& GetButtonControl() { return m_userControl; }

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_userControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_userControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state{*this};
    Graphics::C2DEmptyGraphics m_graphics;
    CButtonUserControl m_userControl;
};

} // namespace Orvik::DataModel::GUIWidgets
