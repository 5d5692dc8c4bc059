// The image slider of the skins.
#include "Orvik/DataModel/GUIWidgets/SkinLinearParamSlider.h"

namespace Orvik::DataModel::GUIWidgets {

// Joins a param control, its pictures and its mouse and keyboard input into one slider. A size
// change of the track runs UpdatePixelRange, which hands the usable length to both inputs. The
// next targets are named through CLightWidget because this class's own overrides return the two
// input members, which would make each its own successor.
CSkinLinearParamSlider::CSkinLinearParamSlider(Controls::IParamObject& param)
    : m_control(param), m_mouseTarget(&CLightWidget::GetUserMouseTarget(), *this, m_state, m_control, m_graphics),
      m_keyboardControl(&CLightWidget::GetUserKeyboardTarget(), *this, m_control) {
    m_graphics.GetTrackLayer().GetSizeChangedEvent().AddListener(m_resizeCommand);
    SetAutoFocus(true);
    ConnectGraphics();
}

CSkinLinearParamSlider::~CSkinLinearParamSlider() {
    // Both links are undone here, while the graphics and the command still exist; members are
    // destroyed after this body.
    DisconnectGraphics();
    m_graphics.GetTrackLayer().GetSizeChangedEvent().RemoveListener(&m_resizeCommand);
}

void CSkinLinearParamSlider::SetHorizontal(bool horizontal) {
    m_graphics.SetHorizontal(horizontal);
    m_mouseTarget.SetHorizontal(horizontal);
}

void CSkinLinearParamSlider::SetPixelRange(int pixels) {
    m_mouseTarget.SetPixelRange(pixels);
    m_keyboardControl.SetStepsPerRange(pixels);
}

void CSkinLinearParamSlider::UpdatePixelRange() { SetPixelRange(m_graphics.GetGeometry().GetUsableLength()); }

} // namespace Orvik::DataModel::GUIWidgets
