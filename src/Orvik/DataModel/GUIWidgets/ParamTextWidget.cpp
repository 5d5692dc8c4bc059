// The param text widget: system colours, then its drawer connected.
#include "Orvik/DataModel/GUIWidgets/ParamTextWidget.h"

#include "Platform/Win32.h"

namespace Orvik::DataModel::GUIWidgets {

CGUIParamTextWidget::CGUIParamTextWidget(Controls::IConstParamObject& param) : m_viewer(&param) {
    m_drawer.SetBackgroundColor(Graphics::CColor::FromColorRef(GetSysColor(COLOR_WINDOW)));
    m_drawer.SetColor(Graphics::CColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT)));
    ConnectGraphics();
    SetMouseSensitive(false);
}

CGUIParamTextWidget::~CGUIParamTextWidget() { DisconnectGraphics(); }

} // namespace Orvik::DataModel::GUIWidgets
