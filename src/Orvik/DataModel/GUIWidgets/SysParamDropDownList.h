// The param drop-down list of the settings pages: a native drop-down list whose items stand for
// evenly spaced positions of a model param, showing the item of the param's position and setting
// the param when the user picks one.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/GUI/Widgets/DropDownList.h"

namespace Orvik::DataModel::GUIWidgets {

// Item i of n stands for the position i / (n - 1); a list of one item stands for position 0 and an
// empty list shows nothing and sets nothing. The item count is always read from the native list:
// the owner creates the window, adds the item texts in position order, then calls Invalidate once.
// A pick from the opened list is one gesture of the param; a keyboard step on the closed list sets
// the position without one. A change of the param from elsewhere moves the selection, and showing
// the param raises no notification, so it never feeds back.
class CGUISysParamDropDownList : public GUI::Widgets::CDropDownListWidgetBase {
public:
    // Turns the list's notifications into the param's gesture.
    class CGUISysParamDropDownListEventsHandler : public IDropDownListEventsHandler {
    public:
        explicit CGUISysParamDropDownListEventsHandler(CGUISysParamDropDownList& list) : m_list(list) {}
        void OnSelectionEndOk() override;
        void OnSelectionChanged(int index) override;
        void OnSelectionEndCancel() override;

    private:
        CGUISysParamDropDownList& m_list;
    };

    // The param is not owned and must outlive the list.
    explicit CGUISysParamDropDownList(Controls::IParamObject& param);
    // Leaves the control's position event before the control goes.
    ~CGUISysParamDropDownList() override;
    CGUISysParamDropDownList(const CGUISysParamDropDownList&) = delete;
    CGUISysParamDropDownList& operator=(const CGUISysParamDropDownList&) = delete;

    // The binding target of the param, and the owner's access to its configuration.
    Controls::CParamControl& GetParamControl() { return m_control; }

    IDropDownListEventsHandler& GetEventsHandler() override { return m_eventsHandler; }
    // Selects the item of the param's position, then repaints.
    void Invalidate() override;

private:
    Controls::CParamControl m_control;
    CGUISysParamDropDownListEventsHandler m_eventsHandler{*this};
    Core::TCommand<GUI::IWidgetBase> m_refreshCommand{this, &GUI::IWidgetBase::Invalidate};
};

} // namespace Orvik::DataModel::GUIWidgets
