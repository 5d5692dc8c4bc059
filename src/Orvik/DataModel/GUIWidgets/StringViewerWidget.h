// The string viewer widget: the current text of a model string (a name, a preset label, a status
// text), following it as it changes. It reads the string through a string viewer (the skin binding
// connects the real string later) and takes no input.
#pragma once

#include "Orvik/DataModel/Controls/StringViewer.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/Graphics/TextDrawer.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the text of its CStringViewer through a CTextDrawer on a transparent background, so what
// lies under the widget shows around the letters; the builder sets font, colour, format and sizing
// on the drawer, and the widget follows the drawer's size. The string must outlive the widget, or
// be replaced through the viewer's Connect before it goes.
class CGUIStringViewer : public GUI::CLightWidget {
public:
    explicit CGUIStringViewer(Controls::IConstStringObject& string);
    ~CGUIStringViewer() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_drawer; }
    Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }
    Controls::CStringViewer& GetStringViewer() { return m_viewer; }

private:
    Controls::CStringViewer m_viewer;
    Graphics::CTextDrawer m_drawer{m_viewer};
};

} // namespace Orvik::DataModel::GUIWidgets
