// The param text control: the value of a model param as text that the user changes like a knob
// (drag, wheel, arrow and page keys, "+" and "-"), resets (Alt + click, right click, "D") or types
// in the fine-edit dialog (double click, "E"), in one text colour per widget state.
#pragma once

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/Controls/ParamTextViewer.h"
#include "Orvik/DataModel/GUIWidgets/ParamKnobKeyboardControl.h"
#include "Orvik/DataModel/GUIWidgets/ParamKnobMouseControl.h"
#include "Orvik/DataModel/GUIWidgets/TextControlGraphics.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/GUI/LightWidget.h"

namespace Orvik::DataModel::GUIWidgets {

// Changes the param through its param control and shows it through its text viewer (the builder
// builds both on the skin model's placeholder param and connects the named one later; the settings
// pane builds them on its own param). The text is drawn by a CTextControlGraphics on the viewer's
// text and the pushable state: in the system's window-text colour on the system's window colour
// (the background transparent or not, as constructed) until the state changes or a state colour is
// set. Input is that of the knob controls: 60 pixels (and 60 key steps) for the whole range and
// vertical drags until set otherwise. It is mouse sensitive and takes the keyboard focus when the
// mouse is over it. The widget owns its parts, the dialogs the controls opened included; the param
// must outlive it, or be replaced through the control and the viewer before it goes.
class CGUIParamTextControl : public GUI::CLightWidget {
public:
    CGUIParamTextControl(Controls::IParamObject& param, bool transparentBackground);
    ~CGUIParamTextControl() override;

    Controls::CParamControl& GetParamControl() { return m_control; }
    Controls::CParamTextViewer& GetTextViewer() { return m_viewer; }
    CPushableWidgetState& GetPushableState() { return m_state; }
    CTextControlGraphics& GetTextGraphics() { return m_graphics; }
    Graphics::CTextDrawer& GetTextDrawer() { return m_graphics.GetTextDrawer(); }
    CParamKnobMouseControl& GetMouseControl() { return m_mouseControl; }
    CParamKnobKeyboardControl& GetKeyboardControl() { return m_keyboardControl; }

    // The pixels of a drag, and the key steps, for the whole range; both 60 at first.
    void SetPixelRange(int pixels);
    // Drags along x (right increases) instead of y (up increases).
    void SetHorizontal(bool horizontal) { m_mouseControl.SetHorizontal(horizontal); }

    Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseControl; }
    GUI::IKeyboardTarget& GetUserKeyboardTarget() override { return m_keyboardControl; }

private:
    Controls::CParamControl m_control;
    Controls::CParamTextViewer m_viewer;
    CPushableWidgetState m_state{*this};
    CTextControlGraphics m_graphics{m_viewer, m_state};
    CParamKnobMouseControl m_mouseControl{&GUI::CLightWidget::GetUserMouseTarget(), *this, m_state, m_control};
    CParamKnobKeyboardControl m_keyboardControl{&GUI::CLightWidget::GetUserKeyboardTarget(), *this, m_control};
};

} // namespace Orvik::DataModel::GUIWidgets
