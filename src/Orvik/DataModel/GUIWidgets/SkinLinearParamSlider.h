// The image slider of the skins: a writable param shown as a thumb on a straight track whose
// selected part grows with the value, moved by dragging, clicking the track, the wheel and the
// keyboard.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/GUIWidgets/ParamKnobKeyboardControl.h"
#include "Orvik/DataModel/GUIWidgets/ParamSliderMouseTarget.h"
#include "Orvik/DataModel/GUIWidgets/SkinParamLinearSliderGraphics.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Draws the pictures of its own widget state (see CSkinParamLinearSliderGraphics); binds the param
// through its param control (the builder builds it on the skin model's placeholder param and
// connects the named one later). The user operates it with CParamSliderMouseTarget and
// CParamKnobKeyboardControl; both cross the whole range over 60 pixels or key steps until the track
// first takes a size, and from then on over the track's length between the margins, recomputed at
// every size change of the track. It takes the keyboard focus when the mouse moves over it. The
// param must outlive the slider, or be replaced through the control's Connect before it goes.
class CSkinLinearParamSlider : public GUI::CLightWidget {
public:
    explicit CSkinLinearParamSlider(Controls::IParamObject& param);
    ~CSkinLinearParamSlider() override;

    // The track runs left to right instead of bottom to top, and drags follow it.
    void SetHorizontal(bool horizontal);
    // Pixels of drag and key steps for the whole range, the same for both, until the track's next
    // size change.
    void SetPixelRange(int pixels);
    // The track's length between the margins as the pixel range of both controls.
    virtual void UpdatePixelRange();

    // The binding target of the param, and the builder's access to its configuration.
    Controls::CParamControl& GetParamControl() { return m_control; }
    // The orientation, margins, centres and pictures, filled by the builder.
    CSkinParamLinearSliderGraphics& GetSliderGraphics() { return m_graphics; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CParamSliderMouseTarget& GetMouseControl() { return m_mouseTarget; }
    CParamKnobKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_keyboardControl; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseTarget; }

private:
    Controls::CParamControl m_control;
    CPushableWidgetState m_state{*this};
    CSkinParamLinearSliderGraphics m_graphics{m_control, GetState()};
    CParamSliderMouseTarget m_mouseTarget;
    CParamKnobKeyboardControl m_keyboardControl;
    Core::TCommand<CSkinLinearParamSlider> m_resizeCommand{this, &CSkinLinearParamSlider::UpdatePixelRange};
};

} // namespace Orvik::DataModel::GUIWidgets
