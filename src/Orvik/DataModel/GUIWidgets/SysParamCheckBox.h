// The param check box of the settings pages: a native check box whose tick shows and sets a
// two-state param of the model (ticked: the top of its range, unticked: the bottom).
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/GUI/ButtonInterfaces.h"
#include "Orvik/GUI/Widgets/CheckBox.h"

namespace Orvik::DataModel::GUIWidgets {

// Shows the tick while the param's position is above the middle of its range (the middle itself is
// unticked); binds the param through a param control; a click (the mouse, Space, Return) is one
// edit gesture of the param that moves it to the top of its range when the box became ticked and to
// the bottom when it became unticked. A change of the param from elsewhere (a preset, automation,
// another widget) moves the tick without a gesture. The caption and the size are the creator's.
class CGUISysParamCheckBox : public GUI::Widgets::CCheckBoxBase {
public:
    // Applies the click to its check box.
    class CGUISysParamCheckBoxEventsHandler : public GUI::IButtonEventsHandler {
    public:
        explicit CGUISysParamCheckBoxEventsHandler(CGUISysParamCheckBox& checkBox) : m_checkBox(checkBox) {}
        void OnClicked() override;

    private:
        CGUISysParamCheckBox& m_checkBox;
    };

    // The param is not owned and must outlive the box.
    explicit CGUISysParamCheckBox(Controls::IParamObject& param);
    // Leaves the control's position event before the control goes.
    ~CGUISysParamCheckBox() override;
    CGUISysParamCheckBox(const CGUISysParamCheckBox&) = delete;
    CGUISysParamCheckBox& operator=(const CGUISysParamCheckBox&) = delete;

    // The binding target of the param, and the creator's access to its configuration.
    Controls::CParamControl& GetParamControl() { return m_control; }

    GUI::IButtonEventsHandler& GetEventsHandler() override { return m_eventsHandler; }
    // Ticks the control as the param's position says, then repaints. Also run by the creation, so a
    // new window shows the current value.
    void Invalidate() override;

private:
    // The control has already flipped its tick: the param follows it inside one gesture.
    void ApplyClick();
    // Ticks the control exactly when the param's position is above the middle.
    void ShowParamTick();

    Controls::CParamControl m_control;
    CGUISysParamCheckBoxEventsHandler m_eventsHandler{*this};
    Core::TCommand<GUI::IWidgetBase> m_refreshCommand{this, &GUI::IWidgetBase::Invalidate};
};

} // namespace Orvik::DataModel::GUIWidgets
