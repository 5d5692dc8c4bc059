// The image knob of the skins.
#include "Orvik/DataModel/GUIWidgets/ImageParamKnob.h"

namespace Orvik::DataModel::GUIWidgets {

// Joins one param control to a film-strip picture, a mouse control and a keyboard control, both
// built over the base widget's own targets.
CGUIImageParamKnob::CGUIImageParamKnob(Controls::IParamObject& param)
    : m_control(param), m_mouseControl(&CLightWidget::GetUserMouseTarget(), *this, m_state, m_control),
      m_keyboardControl(&CLightWidget::GetUserKeyboardTarget(), *this, m_control) {
    SetAutoFocus(true);
    m_graphics.SetFramesCount(kDefaultFramesCount);
    ConnectGraphics();
}

CGUIImageParamKnob::~CGUIImageParamKnob() { DisconnectGraphics(); }

void CGUIImageParamKnob::SetPixelRange(int pixels) {
    // With 100, a drag of 100 pixels or 100 key steps spans the range.
    m_mouseControl.SetPixelRange(pixels);
    m_keyboardControl.SetStepsPerRange(pixels);
}

} // namespace Orvik::DataModel::GUIWidgets
