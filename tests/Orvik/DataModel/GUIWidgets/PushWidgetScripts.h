// What the param button and toggle switch tests share: a log of what a gesture did to the param and
// the widget (captures begun and ended, values written, pushed shown and cleared), the user's steps
// injected through the desktop into a hosted widget, and scripts of steps with the log each leaves.
#pragma once

#include "Orvik/DataModel/GUIWidgets/WidgetStateValues.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"

#include "Orvik/DataModel/EventCounter.h"

#include "../../GUI/LightWidgetFixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

namespace PushWidgetTest {

using Orvik::Core::C2DPoint;
namespace PushWidget = Orvik::DataModel::GUIWidgets::PushableWidget;

// One token a happening, separated by spaces: "[" a capture begun, "]" a capture ended, the param's
// new value (as %g) when it changed, "P" the widget shown pushed, "p" no longer shown pushed.
class CPushLog {
public:
    CPushLog(Orvik::DataModel::Objects::CCaptureParam& param, Orvik::DataModel::GUIWidgets::CPushableWidgetState& state)
        : m_param(&param), m_state(&state) {}

    // What was logged since the last call.
    std::string Take() {
        std::string taken;
        taken.swap(m_text);
        return taken;
    }

private:
    void Add(const std::string& token) { m_text += (m_text.empty() ? "" : " ") + token; }
    void AddValue() {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(m_param->GetValue()));
        Add(text);
    }
    void AddState() {
        const bool pushed = m_state->GetValue() == PushWidget::kStatePushed;
        if (pushed != m_shownPushed)
            Add(pushed ? "P" : "p");
        m_shownPushed = pushed;
    }

    Orvik::DataModel::Objects::CCaptureParam* m_param;
    Orvik::DataModel::GUIWidgets::CPushableWidgetState* m_state;
    std::string m_text;
    bool m_shownPushed = m_state->GetValue() == PushWidget::kStatePushed;
    OrvikTest::CEventCounter m_begins{m_param->GetBeginCaptureEvent(), [this] { Add("["); }};
    OrvikTest::CEventCounter m_ends{m_param->GetEndCaptureEvent(), [this] { Add("]"); }};
    OrvikTest::CEventCounter m_values{m_param->GetValueChangedEvent(), [this] { AddValue(); }};
    OrvikTest::CEventCounter m_states{m_state->GetValueChangedEvent(), [this] { AddState(); }};
};

// What a user does, as the desktop delivers it. Enter and Leave move the pointer onto the widget
// and off it (into the window's margin); the presses and clicks are made where the widget is; the
// keys reach the widget while it has the focus (it takes it when the mouse comes over it).
enum class EUser {
    Enter,
    Leave,
    Press,
    Release,
    Click, // a press and its release, over the widget
    DoubleClick,
    ShiftClick,
    AltClick,
    RightPress,
    RightRelease,
    Wheel,
    EnterDown,
    EnterRepeat, // three auto-repeated key-downs of Enter
    EnterUp,
    UpKey, // each of these a key-down and its key-up
    DownKey,
    LeftKey,
    RightKey,
    PageUpKey,
    PageDownKey,
    SpaceKey,
    TypeLowerD,
    TypeUpperD,
};

// A step and the log it leaves.
struct SStep {
    EUser user;
    const char* log;
};

// How the widget starts, and the steps with their logs.
struct SScript {
    const char* name;
    std::optional<int> positionsCount; // given to the control; none keeps the widget's own
    bool loop;
    float value; // the param's value before the first step
    std::vector<SStep> steps;
};

inline std::string ScriptName(const testing::TestParamInfo<SScript>& info) { return info.param.name; }

// The widget of 40 x 20 hosted over the fixture's param (a float over [0, 100], default 50).
template <class TWidget> class TPushWidgetFixture : public GUITest::CLightWidgetFixture {
protected:
    TPushWidgetFixture() {
        auto* made = new TWidget(param);
        made->SetSize({40, 20});
        widget = &Host(made);
        log.emplace(param, widget->GetPushableState());
    }
    ~TPushWidgetFixture() override { log.reset(); }

    void Do(EUser user) {
        switch (user) {
        case EUser::Enter:
            MoveTo(kInside);
            break;
        case EUser::Leave:
            MoveTo(kOutside);
            break;
        case EUser::Press:
            Press(kInside);
            break;
        case EUser::Release:
            Release();
            break;
        case EUser::Click:
            Press(kInside);
            Release();
            break;
        case EUser::DoubleClick:
            DoubleClick(kInside);
            break;
        case EUser::ShiftClick:
        case EUser::AltClick:
            ModifiedClick(user == EUser::ShiftClick ? VK_SHIFT : VK_MENU);
            break;
        case EUser::RightPress:
            GUITest::PressAndPump(Platform::Desktop::EButton::Right);
            break;
        case EUser::RightRelease:
            GUITest::ReleaseAndPump(Platform::Desktop::EButton::Right);
            break;
        case EUser::Wheel:
            Platform::Desktop::TurnWheel(WHEEL_DELTA);
            break;
        case EUser::EnterDown:
            Platform::Desktop::KeyDown(VK_RETURN);
            break;
        case EUser::EnterRepeat:
            Platform::Desktop::KeyDown(VK_RETURN, 3);
            break;
        case EUser::EnterUp:
            Platform::Desktop::KeyUp(VK_RETURN);
            break;
        case EUser::UpKey:
        case EUser::DownKey:
        case EUser::LeftKey:
        case EUser::RightKey:
        case EUser::PageUpKey:
        case EUser::PageDownKey:
        case EUser::SpaceKey:
            Platform::Desktop::PressKey(VirtualKey(user));
            break;
        case EUser::TypeLowerD:
            Platform::Desktop::TypeText("d");
            break;
        case EUser::TypeUpperD:
            Platform::Desktop::TypeText("D");
            break;
        }
        GUITest::PumpTranslatedMessages();
    }

    // Sets the widget up as the script says, then runs its steps, each against its log.
    void RunScript(const SScript& script) {
        if (script.positionsCount)
            widget->GetParamControl().SetPositionsCount(*script.positionsCount);
        param.SetValue(script.value);
        log->Take();
        int index = 0;
        for (const SStep& step : script.steps) {
            SCOPED_TRACE(testing::Message() << "step " << index++);
            Do(step.user);
            EXPECT_EQ(log->Take(), step.log);
        }
    }

    const C2DPoint kInside{20, 10};
    const C2DPoint kOutside{-10, 10}; // in the window's margin, off the widget

    TWidget* widget = nullptr; // owned by the adapter
    std::optional<CPushLog> log;

private:
    void ModifiedClick(UINT modifier) {
        Platform::Desktop::KeyDown(static_cast<int>(modifier));
        Press(kInside);
        Release();
        Platform::Desktop::KeyUp(static_cast<int>(modifier));
    }
    static int VirtualKey(EUser user) {
        switch (user) {
        case EUser::UpKey:
            return VK_UP;
        case EUser::DownKey:
            return VK_DOWN;
        case EUser::LeftKey:
            return VK_LEFT;
        case EUser::RightKey:
            return VK_RIGHT;
        case EUser::PageUpKey:
            return VK_PRIOR;
        case EUser::PageDownKey:
            return VK_NEXT;
        default:
            return VK_SPACE;
        }
    }
};

} // namespace PushWidgetTest
