// The scratch pad: three controls, an empty picture and the two input controls.
#include "Orvik/DataModel/GUIWidgets/ParamScratchPad.h"

namespace Orvik::DataModel::GUIWidgets {

// Ties a mouse and a keyboard control to the same three param controls and passes each range to
// both, so that drags and key steps keep one scale.
CParamScratchPad::CParamScratchPad(Controls::IParamObject& x, Controls::IParamObject& y, Controls::IParamObject& z)
    : m_x(x), m_y(y), m_z(z) {
    SetAutoFocus(true);
    ConnectGraphics();
}

// The body runs before the members are destroyed, so the graphics still exist here.
CParamScratchPad::~CParamScratchPad() { DisconnectGraphics(); }

// The range getter reads the mouse control alone, so both must get the same number.
void CParamScratchPad::SetXPixelRange(int pixels) {
    m_mouseControl.SetXPixelRange(pixels);
    m_keyboardControl.SetXPixelRange(pixels);
}

void CParamScratchPad::SetYPixelRange(int pixels) {
    m_mouseControl.SetYPixelRange(pixels);
    m_keyboardControl.SetYPixelRange(pixels);
}

void CParamScratchPad::SetZPixelRange(int pixels) {
    m_mouseControl.SetZPixelRange(pixels);
    m_keyboardControl.SetZPixelRange(pixels);
}

void CParamScratchPad::DisableFineEdit() {
    m_mouseControl.DisableFineEdit();
    m_keyboardControl.DisableFineEdit();
}

} // namespace Orvik::DataModel::GUIWidgets
