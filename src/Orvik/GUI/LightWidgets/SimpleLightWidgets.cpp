// The text, graphics and bitmap light widgets: each connects its content graphics last when built
// and disconnects it first when destroyed.
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"

namespace Orvik::GUI::LightWidgets {

CTextLightWidget::CTextLightWidget(bool transparentBackground) {
    m_drawer.SetBackgroundTransparent(transparentBackground);
    m_drawer.SetBackgroundColor(Graphics::CColor::FromColorRef(GetSysColor(COLOR_WINDOW)));
    m_drawer.SetColor(Graphics::CColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT)));
    ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget() { DisconnectGraphics(); }

CGraphicsLightWidget::CGraphicsLightWidget(Graphics::I2DGraphics* graphics)
    : m_graphics(graphics, Core::TOwnership<Graphics::I2DGraphics>::kOwned) {
    ConnectGraphics();
}

CGraphicsLightWidget::~CGraphicsLightWidget() { DisconnectGraphics(); }

CBitmapLightWidget::CBitmapLightWidget() { ConnectGraphics(); }

CBitmapLightWidget::~CBitmapLightWidget() { DisconnectGraphics(); }

} // namespace Orvik::GUI::LightWidgets
