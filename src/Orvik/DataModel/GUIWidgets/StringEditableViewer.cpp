// The editable text field: its drawer, and the clicks that open the dialog or reset the string.
#include "Orvik/DataModel/GUIWidgets/StringEditableViewer.h"

#include "Orvik/DataModel/GUIWidgets/StringFineEditDialog.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows a string and lets clicks edit it. The nested mouse target keeps a pointer to the viewer
// and reads its single-click setting at each click, so either a single or a double click opens the
// dialog. A right press writes the default back through the viewer's control.
CGUIStringEditableViewer::CGUIStringEditableViewer(Controls::IStringObject& string) : m_control(string) {
    m_drawer.SetBackgroundTransparent(true);
    SetMouseSensitive(true);
    ConnectGraphics();
}

// Disconnects before the members, the drawer among them, are destroyed.
CGUIStringEditableViewer::~CGUIStringEditableViewer() { DisconnectGraphics(); }

CGUIStringEditableViewer::CMouseEvents::CMouseEvents(GUI::IMouseTarget* next, CGUIStringEditableViewer& viewer)
    : GUI::CMouseTarget(next), m_viewer(&viewer) {}

void CGUIStringEditableViewer::CMouseEvents::OpenDialog(const GUI::IMouseEvent& event) {
    m_dialog.Open<CGUISysStringFineEditDialog>(m_viewer->m_control, *m_viewer, event.GetPosition());
}

void CGUIStringEditableViewer::CMouseEvents::OnLeftClick(const GUI::IMouseEvent& event) {
    // The test decides only about the dialog; the click is forwarded either way.
    if (m_viewer->m_singleClick)
        OpenDialog(event);
    GUI::CMouseTarget::OnLeftClick(event);
}

void CGUIStringEditableViewer::CMouseEvents::OnLeftDoubleClick(const GUI::IMouseEvent& event) {
    if (!m_viewer->m_singleClick)
        OpenDialog(event);
    GUI::CMouseTarget::OnLeftDoubleClick(event);
}

// Not passed on: the right button belongs to the reset.
void CGUIStringEditableViewer::CMouseEvents::OnRightButtonDown(const GUI::IMouseEvent&) {
    Controls::CStringControl& control = m_viewer->m_control;
    // The default is written as an ordinary value, between the begin and end of a capture so that
    // it counts as one gesture.
    control.BeginCapture();
    control.SetValue(control.GetInfo().GetDefault());
    control.EndCapture();
}

} // namespace Orvik::DataModel::GUIWidgets
