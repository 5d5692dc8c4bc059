// The image param button of the skins: a button that steps a writable param to its next position
// at each click, showing the film-strip frame of the param's position in the image of its state.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/ButtonUserControl.h"
#include "Orvik/DataModel/GUIWidgets/ParamKnobGraphics.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the frame of the param's position (see TParamFilmStripGraphics) out of the strip of its
// pushable state (disabled, normal, focus, hover, pushed: the pushed strip from a press to its
// release); binds the param through its param control (the builder builds it on the skin model's
// placeholder param and connects the named one later, and gives the frames count, which also
// quantises the param). The user steps it with CButtonUserControl, looping from the last position
// to the first unless told otherwise. It takes the keyboard focus when the mouse moves over it. The
// param must outlive the button, or be replaced through the control's Connect before it goes.
class CGUIImageParamButton : public GUI::CLightWidget {
public:
    explicit CGUIImageParamButton(Controls::IParamObject& param);
    ~CGUIImageParamButton() override;

    // Whether a click on the last position goes back to the first.
    void SetLoop(bool loop) { m_userControl.SetLoop(loop); }

    // The binding target of the param, and the builder's access to its configuration.
    Controls::CParamControl& GetParamControl() { return m_control; }
    // The strip images, frames count and direction, filled by the builder.
    CParamKnobGraphics& GetKnobGraphics() { return m_graphics; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CButtonUserControl& GetButtonControl() { return m_userControl; }

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_userControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_userControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state{*this};
    CParamKnobGraphics m_graphics{m_control, m_state};
    CButtonUserControl m_userControl;
};

} // namespace Orvik::DataModel::GUIWidgets
