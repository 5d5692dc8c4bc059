// Light widgets that need no class of their own to show something: a text, any graphics handed
// over, an image. Each only supplies its content graphics; the rest is the light widget base's.
#pragma once

#include "Orvik/Core/Ownership.h"
#include "Orvik/DataModel/CaptureText.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/Graphics/ImageDrawers.h"
#include "Orvik/Graphics/TextDrawer.h"

namespace Orvik::GUI::LightWidgets {

// A single line centred both ways in a copy of the default font, the widget sized to the text, in
// the system's window-text colour; an opaque one fills its area with the window colour first. The
// owner changes the text through the text value and may configure the drawer.
class CTextLightWidget : public CLightWidget {
public:
    explicit CTextLightWidget(bool transparentBackground);
    ~CTextLightWidget() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_drawer; }
    DataModel::CCaptureText& GetText() { return m_text; }
    Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }

private:
    DataModel::CCaptureText m_text;
    Graphics::CTextDrawer m_drawer{m_text};
};

// Shows the graphics it is given, which it always owns and deletes.
class CGraphicsLightWidget : public CLightWidget {
public:
    explicit CGraphicsLightWidget(Graphics::I2DGraphics* graphics);
    ~CGraphicsLightWidget() override;

    Graphics::I2DGraphics* GetGraphics() override { return m_graphics.GetObject(); }

private:
    Core::TOwnership<Graphics::I2DGraphics> m_graphics;
};

// Shows an image graphics that starts empty; the owner gives it its image and display mode.
class CBitmapLightWidget : public CLightWidget {
public:
    CBitmapLightWidget();
    ~CBitmapLightWidget() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_image; }
    Graphics::CImageGraphics& GetImageGraphics() { return m_image; }

private:
    Graphics::CImageGraphics m_image;
};

} // namespace Orvik::GUI::LightWidgets
