// What the tests of the action buttons share: an action that counts its runs and the listeners on
// its enabled flag, and a driver that plays a user's steps on a button that is not hosted.
#pragma once

#include "Orvik/Core/EventProvider.h"
#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/DataModel/Objects/Action.h"
#include "Orvik/DataModel/Objects/ActionInfo.h"
#include "Orvik/GUI/LightWidgetInterfaces.h"
#include "Orvik/GUI/Win32Events.h"

#include <functional>
#include <memory>
#include <vector>

namespace ActionButtonTest {

// An action that counts the requests to run it and the listeners on its enabled-changed event, and
// can run a check whenever a listener leaves.
class CCountingAction : public virtual Orvik::DataModel::Objects::IConstAction {
public:
    const Orvik::DataModel::Objects::IConstActionInfo& GetInfo() const override { return m_info; }
    bool IsEnabled() const override { return m_enabled; }
    Orvik::Core::IEventProvider& GetEnabledChangedEvent() override { return m_enabledChangedEvent; }
    void Execute() override { ++executions; }

    void SetEnabled(bool enabled) {
        if (enabled == m_enabled)
            return;
        m_enabled = enabled;
        m_enabledChangedEvent.Notify();
    }
    int GetListenerCount() const { return m_enabledChangedEvent.listeners; }
    void OnListenerRemoved(std::function<void()> check) { m_enabledChangedEvent.onRemove = std::move(check); }

    int executions = 0;

private:
    class CCountingEvent : public Orvik::Core::CEventProvider {
    public:
        Orvik::Core::ICommand* AddListener(Orvik::Core::ICommand* command) override {
            ++listeners;
            return CEventProvider::AddListener(command);
        }
        using CEventProvider::AddListener;
        void RemoveListener(Orvik::Core::ICommand* command) override {
            --listeners;
            CEventProvider::RemoveListener(command);
            if (onRemove)
                onRemove();
        }

        int listeners = 0;
        std::function<void()> onRemove;
    };

    Orvik::DataModel::Objects::CActionInfo m_info;
    CCountingEvent m_enabledChangedEvent;
    bool m_enabled = true;
};

// The user's steps on a button that is not hosted: each event goes through the light widget's own
// target, as the host delivers it (a press or an enter puts the mouse over the widget, a leave
// takes it away).
enum class EStep {
    Enter,
    Leave,
    Down,
    Up,
    DoubleClick,
    ReturnDown,
    ReturnUp,
    SpaceDown,
    SpaceUp,
    RightClick,
    LowerD,
    UpperD
};

class CButtonDriver {
public:
    explicit CButtonDriver(Orvik::GUI::ILightWidget& button) : m_button(&button) {}

    void Do(EStep step) {
        Orvik::GUI::IMouseTarget& mouse = m_button->GetMouseTarget();
        Orvik::GUI::IKeyboardTarget& keyboard = m_button->GetKeyboardTarget();
        switch (step) {
        case EStep::Enter:
            mouse.OnMouseEnter(MouseEvent(WM_MOUSEMOVE));
            break;
        case EStep::Leave:
            mouse.OnMouseLeave(MouseEvent(WM_MOUSELEAVE));
            break;
        case EStep::Down:
            mouse.OnLeftButtonDown(MouseEvent(WM_LBUTTONDOWN));
            break;
        case EStep::Up:
            mouse.OnLeftButtonUp(MouseEvent(WM_LBUTTONUP));
            break;
        case EStep::DoubleClick:
            mouse.OnLeftDoubleClick(MouseEvent(WM_LBUTTONDBLCLK));
            break;
        case EStep::ReturnDown:
            keyboard.OnKeyDown(KeyEvent(WM_KEYDOWN, VK_RETURN));
            break;
        case EStep::ReturnUp:
            keyboard.OnKeyUp(KeyEvent(WM_KEYUP, VK_RETURN));
            break;
        case EStep::SpaceDown:
            keyboard.OnKeyDown(KeyEvent(WM_KEYDOWN, VK_SPACE));
            break;
        case EStep::SpaceUp:
            keyboard.OnKeyUp(KeyEvent(WM_KEYUP, VK_SPACE));
            break;
        case EStep::RightClick:
            mouse.OnRightClick(MouseEvent(WM_RBUTTONUP));
            break;
        case EStep::LowerD:
            keyboard.OnKeyDown(KeyEvent(WM_CHAR, 'd'));
            break;
        case EStep::UpperD:
            keyboard.OnKeyDown(KeyEvent(WM_CHAR, 'D'));
            break;
        }
    }

    const Orvik::GUI::CWin32KeyEvent& KeyEvent(UINT message, UINT virtualKey) {
        m_native = std::make_unique<Orvik::GUI::CWin32NativeEvent>(nullptr, message, virtualKey, 1);
        m_key = std::make_unique<Orvik::GUI::CWin32KeyEvent>(*m_native);
        return *m_key;
    }

private:
    const Orvik::GUI::CWin32MouseEvent& MouseEvent(UINT message) {
        m_native = std::make_unique<Orvik::GUI::CWin32NativeEvent>(nullptr, message, 0, MAKELPARAM(5, 5));
        m_mouse = std::make_unique<Orvik::GUI::CWin32MouseEvent>(*m_native);
        return *m_mouse;
    }

    Orvik::GUI::ILightWidget* m_button;
    std::unique_ptr<Orvik::GUI::CWin32NativeEvent> m_native;
    std::unique_ptr<Orvik::GUI::CWin32MouseEvent> m_mouse;
    std::unique_ptr<Orvik::GUI::CWin32KeyEvent> m_key;
};

// One step of a table of gestures and the state it leaves.
struct SStep {
    EStep step;
    Orvik::DataModel::GUIWidgets::PushableWidget::EStateValue stateAfter;
};

struct SSequence {
    const char* name;
    std::vector<SStep> steps;
    int executions;
};

namespace States {
using namespace Orvik::DataModel::GUIWidgets;
constexpr PushableWidget::EStateValue kNormal = PushableWidget::kStateNormal;
constexpr PushableWidget::EStateValue kHover = PushableWidget::kStateHover;
constexpr PushableWidget::EStateValue kPushed = PushableWidget::kStatePushed;
constexpr PushableWidget::EStateValue kDisabled = PushableWidget::kStateDisabled;
} // namespace States

} // namespace ActionButtonTest
