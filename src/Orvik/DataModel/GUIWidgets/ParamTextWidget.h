// The param text widget: the value of a model param as text, the frequency or level under a knob,
// or the unit beside the fine-edit dialog's edit box. It reads the param through a text viewer (the
// skin binding connects the real param later) and reacts to nothing: it is built not mouse
// sensitive, so a click reaches what lies under it.
#pragma once

#include "Orvik/DataModel/Controls/ParamTextViewer.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/Graphics/TextDrawer.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the text of its CParamTextViewer (the formatter's text of the param's value, following the
// param and its description) through a CTextDrawer: a single centred line on an opaque background,
// sized to the text, in the system's window-text colour on the system's window colour until the
// builder sets font, colours, format and sizing. The param must outlive the widget, or be replaced
// through the viewer's Connect before it goes.
class CGUIParamTextWidget : public GUI::CLightWidget {
public:
    explicit CGUIParamTextWidget(Controls::IConstParamObject& param);
    ~CGUIParamTextWidget() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_drawer; }
    Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }
    Controls::CParamTextViewer& GetTextViewer() { return m_viewer; }

private:
    Controls::CParamTextViewer m_viewer;
    Graphics::CTextDrawer m_drawer{m_viewer};
};

} // namespace Orvik::DataModel::GUIWidgets
