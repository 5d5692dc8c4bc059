// The editable text field of the skins: a line of text showing a string of the model, which the
// user replaces by typing in the string fine-edit dialog that a click on the text opens; a right
// click restores the string's default text.
#pragma once

#include "Orvik/DataModel/Controls/StringViewer.h"
#include "Orvik/DataModel/GUIWidgets/FineEditDialogHolder.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/Graphics/TextDrawer.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the text of its string control through a CTextDrawer on a transparent background and
// follows it; binds the string through the control (the builder connects the real string later).
// With the click mode on (the default) a single left click opens the dialog at the click point;
// with it off a double click does. A right button press writes the string's default text inside
// one capture of the string and goes no further. The widget takes no keys and no focus of its own.
// The string must outlive the widget, or be replaced through the control before it goes.
class CGUIStringEditableViewer : public GUI::CLightWidget {
public:
    explicit CGUIStringEditableViewer(Controls::IStringObject& string);
    ~CGUIStringEditableViewer() override;

    Graphics::I2DGraphics* GetGraphics() override { return &m_drawer; }
    GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouseEvents; }

    Graphics::CTextDrawer& GetTextDrawer() { return m_drawer; }
    Controls::CStringControl& GetStringControl() { return m_control; }
    void SetClickMode(bool singleClick) { m_singleClick = singleClick; }
    bool GetClickMode() const { return m_singleClick; }
    // The dialog opened last, closed or not; null before the first opening.
    GUI::CWindow* GetDialog() const { return m_mouseEvents.GetDialog(); }

    // The viewer's mouse control; it owns the dialog it opened last.
    class CMouseEvents : public GUI::CMouseTarget {
    public:
        CMouseEvents(GUI::IMouseTarget* next, CGUIStringEditableViewer& viewer);

        void OnLeftClick(const GUI::IMouseEvent& event) override;
        void OnLeftDoubleClick(const GUI::IMouseEvent& event) override;
        void OnRightButtonDown(const GUI::IMouseEvent& event) override;

        GUI::CWindow* GetDialog() const { return m_dialog.GetDialog(); }

    private:
        void OpenDialog(const GUI::IMouseEvent& event);

        CGUIStringEditableViewer* m_viewer; // not owned
        CFineEditDialogHolder m_dialog;
    };

private:
    Controls::CStringControl m_control;
    Graphics::CTextDrawer m_drawer{m_control};
    CMouseEvents m_mouseEvents{&GUI::CLightWidget::GetUserMouseTarget(), *this};
    bool m_singleClick = true;
};

} // namespace Orvik::DataModel::GUIWidgets
