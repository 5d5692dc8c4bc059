// The image group box widget: a frame of nine skin images that fits any size, a resizable panel
// behind other widgets. It follows no model object and takes no input: it is built not mouse
// sensitive.
#pragma once

#include "Orvik/DataModel/GUIWidgets/ImageGroupBoxGraphics.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows a CImageGroupBoxGraphics; the builder sets the nine images, then the size.
class CGUIImageGroupBox : public GUI::CLightWidget {
public:
    CGUIImageGroupBox();
    ~CGUIImageGroupBox() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    CImageGroupBoxGraphics& GetGroupBoxGraphics() { return m_graphics; }

private:
    CImageGroupBoxGraphics m_graphics;
};

} // namespace Orvik::DataModel::GUIWidgets
