// The image knob of the skins: a writable param shown as one frame of a film-strip image of the
// knob's turns, and changed by dragging, the wheel and the keyboard.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/ParamKnobGraphics.h"
#include "Orvik/DataModel/GUIWidgets/ParamKnobKeyboardControl.h"
#include "Orvik/DataModel/GUIWidgets/ParamKnobMouseControl.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the frame of the param's position (see TParamFilmStripGraphics) out of the strip of its
// pushable state (disabled, normal, focus, hover, pushed: the pushed strip while a left drag runs);
// binds the param through its param control (the builder builds it on the skin model's placeholder
// param and connects the named one later). The user operates it with CParamKnobMouseControl and
// CParamKnobKeyboardControl, 60 pixels or key steps for the whole range, dragging upwards unless
// made horizontal. It takes the keyboard focus when the mouse moves over it. It starts with 2
// frames, the param quantised to them. The param must outlive the knob, or be replaced through the
// control's Connect before it goes.
class CGUIImageParamKnob : public GUI::CLightWidget {
public:
    static constexpr int kDefaultFramesCount = 2;

    explicit CGUIImageParamKnob(Controls::IParamObject& param);
    ~CGUIImageParamKnob() override;

    // Pixels of drag and key steps for the whole range, the same for both (0 stays 0: nothing moves
    // a param without positions).
    void SetPixelRange(int pixels);
    // Drags along x (right increases) instead of y (up increases).
    void SetHorizontal(bool horizontal) { m_mouseControl.SetHorizontal(horizontal); }

    // The binding target of the param, and the builder's access to its configuration.
    Controls::CParamControl& GetParamControl() { return m_control; }
    // The strip images, frames count and direction, filled by the builder.
    CParamKnobGraphics& GetKnobGraphics() { return m_graphics; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CParamKnobMouseControl& GetMouseControl() { return m_mouseControl; }
    CParamKnobKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_keyboardControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseControl; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state{*this};
    CParamKnobGraphics m_graphics{m_control, m_state};
    CParamKnobMouseControl m_mouseControl;
    CParamKnobKeyboardControl m_keyboardControl;
};

} // namespace Orvik::DataModel::GUIWidgets
