// The param text control: system colours, focus and mouse sensitivity, then its graphics connected.
#include "Orvik/DataModel/GUIWidgets/ParamTextControl.h"

#include "Platform/Win32.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIParamTextControl::CGUIParamTextControl(Controls::IParamObject& param, bool transparentBackground)
    : m_control(param), m_viewer(&param) {
    SetAutoFocus(true);
    SetMouseSensitive(true);
    Graphics::CTextDrawer& drawer = m_graphics.GetTextDrawer();
    drawer.SetBackgroundTransparent(transparentBackground);
    drawer.SetBackgroundColor(Graphics::CColor::FromColorRef(GetSysColor(COLOR_WINDOW)));
    drawer.SetColor(Graphics::CColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT)));
    ConnectGraphics();
}

CGUIParamTextControl::~CGUIParamTextControl() { DisconnectGraphics(); }

void CGUIParamTextControl::SetPixelRange(int pixels) {
    m_mouseControl.SetPixelRange(pixels);
    m_keyboardControl.SetStepsPerRange(pixels);
}

} // namespace Orvik::DataModel::GUIWidgets
