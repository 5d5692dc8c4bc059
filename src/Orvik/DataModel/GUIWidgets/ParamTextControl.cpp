// The param text control: system colours, focus and mouse sensitivity, then its graphics connected.
#include "Orvik/DataModel/GUIWidgets/ParamTextControl.h"

#include "Orvik/GUI/WidgetHandles.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows a param's text and lets the knob controls change it: mouse and keyboard write through the
// param control, while the graphics draw what the text viewer supplies.
CGUIParamTextControl::CGUIParamTextControl(Controls::IParamObject& param, bool transparentBackground)
    : m_control(param), m_viewer(&param) {
    SetAutoFocus(true);
    SetMouseSensitive(true);
    Graphics::CTextDrawer& drawer = m_graphics.GetTextDrawer();
    drawer.SetBackgroundTransparent(transparentBackground);
    drawer.SetBackgroundColor(GUI::GetSystemColor(1));
    drawer.SetColor(GUI::GetSystemColor(0));
    ConnectGraphics();
}

CGUIParamTextControl::~CGUIParamTextControl() { DisconnectGraphics(); }

// One number serves both inputs: with 120, a full range takes 120 pixels of drag or 120 key steps.
void CGUIParamTextControl::SetPixelRange(int pixels) {
    m_mouseControl.SetPixelRange(pixels);
    m_keyboardControl.SetStepsPerRange(pixels);
}

} // namespace Orvik::DataModel::GUIWidgets
