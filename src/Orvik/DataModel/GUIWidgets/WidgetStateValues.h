// The state values that skin widgets show: one enumerated value condensing whether the widget is
// enabled, pressed, under the mouse or focused, which the widget's graphics draw as one picture (or
// colour) per value and follow through the value's change event.
#pragma once

#include "Orvik/Core/Command.h"
#include "Orvik/Core/Update.h"
#include "Orvik/Core/Value.h"
#include "Orvik/GUI/LightWidgetInterfaces.h"

#include <cstdint>

namespace Orvik::DataModel::GUIWidgets {

namespace PushableWidget {
// The states of a widget the user presses; the graphics index five images or colours by them.
enum EStateValue : std::int32_t {
    kStateDisabled = 0, // not enabled: wins over everything
    kStateNormal = 1,
    kStateFocus = 2,  // has the keyboard focus, the mouse elsewhere
    kStateHover = 3,  // the mouse over it (with or without the focus)
    kStatePushed = 4, // the pushed flag set
};
} // namespace PushableWidget

namespace InactiveWidget {
// The states of a widget that only shows something.
enum EStateValue : std::int32_t { kStateDisabled = 0, kStateEnabled = 1 };
} // namespace InactiveWidget

// The part both state values share: the value with its change event (fired only on a real change),
// recomputed by Update whenever the widget's own state value changes. The widget owns the state
// value and outlives it; the state value is built after the widget's light-widget base, so the
// widget's state value exists for as long as the listener is on it.
template <class EState> class TWidgetStateValue : public Core::TValue<EState>, public virtual Core::IUpdate {
public:
    ~TWidgetStateValue() override { m_widget->GetState().GetValueChangedEvent().RemoveListener(&m_updateCommand); }
    TWidgetStateValue(const TWidgetStateValue&) = delete;
    TWidgetStateValue& operator=(const TWidgetStateValue&) = delete;

protected:
    // The derived class runs Update once it is built.
    explicit TWidgetStateValue(GUI::ILightWidget& widget) : Core::TValue<EState>(EState(1)), m_widget(&widget) {
        widget.GetState().GetValueChangedEvent().AddListener(m_updateCommand);
    }

    GUI::ILightWidget& GetWidget() const { return *m_widget; }

private:
    GUI::ILightWidget* m_widget; // not owned: the widget owns this value
    Core::TCommand<Core::IUpdate> m_updateCommand{this, &Core::IUpdate::Update};
};

// The state of a widget the user presses (buttons, knobs, switches): disabled, else pushed while the
// pushed flag is set, else hover while the mouse is over it, else focus while it has the keyboard
// focus, else normal. The widget's user controls set the flag when a press starts and clear it when
// it ends; the state value itself never changes it.
class CPushableWidgetState : public TWidgetStateValue<PushableWidget::EStateValue> {
public:
    explicit CPushableWidgetState(GUI::ILightWidget& widget);

    void Update() override;

    bool IsPushed() const { return m_pushed; }
    // Nothing when the flag already has the value; otherwise stores it and updates.
    void SetPushed(bool pushed);

private:
    bool m_pushed = false;
};

// The state of a widget that only shows something (meters): enabled or disabled.
class CInactiveWidgetState : public TWidgetStateValue<InactiveWidget::EStateValue> {
public:
    explicit CInactiveWidgetState(GUI::ILightWidget& widget);

    void Update() override;
};

} // namespace Orvik::DataModel::GUIWidgets
