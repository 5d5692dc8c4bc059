// The image joystick of the skins.
#include "Orvik/DataModel/GUIWidgets/ImageParamJoystick.h"

#include <algorithm>
#include <cstdint>

namespace Orvik::DataModel::GUIWidgets {

namespace {

// The thumb centre's travel along one axis: none when the margins take the whole size.
int Travel(int size, int margin) {
    // Size 100 and margin 10 give 80; size 30 and margin 20 give -10, raised to 0. Doubling in 64
    // bits keeps a large margin from overflowing.
    return Core::ClampToInt(std::max<std::int64_t>(0, std::int64_t{size} - 2 * std::int64_t{margin}));
}

} // namespace

CGUIImageParamJoystick::CGUIImageParamJoystick(Controls::IParamObject& x, Controls::IParamObject& y,
                                               Controls::IParamObject& z)
    : m_x(x), m_y(y), m_z(z) {
    m_graphics.GetSizeChangedEvent().AddListener(m_rangeCommand);
    m_graphics.GetMarginsChangedEvent().AddListener(m_rangeCommand);
    // The listeners only report later changes, so the first ranges are set by hand.
    UpdateRanges();
    ConnectGraphics();
    SetAutoFocus(true);
}

CGUIImageParamJoystick::~CGUIImageParamJoystick() {
    DisconnectGraphics();
    // m_rangeCommand is declared after m_graphics and so destroyed before it; the events must not
    // keep a pointer to it.
    m_graphics.GetMarginsChangedEvent().RemoveListener(&m_rangeCommand);
    m_graphics.GetSizeChangedEvent().RemoveListener(&m_rangeCommand);
}

void CGUIImageParamJoystick::DisableFineEdit() {
    m_mouseControl.DisableFineEdit();
    m_keyboardControl.DisableFineEdit();
}

void CGUIImageParamJoystick::UpdateRanges() {
    const Core::C2DSize size = m_graphics.GetSize();
    const int xTravel = Travel(size.width, m_graphics.GetHorizontalMargin());
    const int yTravel = Travel(size.height, m_graphics.GetVerticalMargin());
    // Mouse and keyboard get the same travel on each axis, so a drag and the key steps stay in the
    // same scale.
    m_mouseControl.SetXPixelRange(xTravel);
    m_keyboardControl.SetXPixelRange(xTravel);
    m_mouseControl.SetYPixelRange(yTravel);
    m_keyboardControl.SetYPixelRange(yTravel);
}

} // namespace Orvik::DataModel::GUIWidgets
