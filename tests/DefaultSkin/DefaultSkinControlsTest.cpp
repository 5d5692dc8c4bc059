// Every parameter control of the default skin changes its own parameter of the filter, as the host
// reads it back: the knobs by a drag upwards, the buttons by a click, the stereo mode by a choice
// in its menu. Precision, an integer, moves in whole values whatever the knob's strip.
#include "DefaultSkin/DefaultSkinTestSupport.h"

#include "Orvik/DataModel/GUIWidgets/ImageParamButton.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamDropDownList.h"
#include "Orvik/DataModel/GUIWidgets/ImageParamKnob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace {

using DefaultSkinTest::CEditedFilter;
namespace Widgets = Orvik::DataModel::GUIWidgets;

// Drags the widget's middle `pixels` upwards with the left button, as a user turns a knob.
void DragUp(Orvik::GUI::ILightWidget& widget, int pixels) {
    const auto corner = widget.GetPositionInWindow();
    const auto size = widget.GetSize();
    HWND host = widget.GetHostWidget()->GetHandle();
    POINT point{corner.x + size.width / 2, corner.y + size.height / 2};
    Platform::Desktop::MoveMouseTo(host, point);
    Platform::Desktop::PumpUntilIdle();
    Platform::Desktop::PressButton(Platform::Desktop::EButton::Left);
    Platform::Desktop::PumpUntilIdle();
    for (int step = 0; step < 4; ++step) {
        point.y -= pixels / 4;
        Platform::Desktop::MoveMouseTo(host, point);
        Platform::Desktop::PumpUntilIdle();
    }
    Platform::Desktop::ReleaseButton(Platform::Desktop::EButton::Left);
    Platform::Desktop::PumpUntilIdle();
}

class DefaultSkinControlsTest : public testing::Test {
protected:
    DefaultSkinControlsTest() {
        Platform::Desktop::SetModalResponder(responder);
        Platform::Desktop::ClearModalRequests();
    }
    ~DefaultSkinControlsTest() override { Platform::Desktop::SetModalResponder(nullptr); }

    std::shared_ptr<Platform::Desktop::CScriptedResponder> responder =
        std::make_shared<Platform::Desktop::CScriptedResponder>();
    CEditedFilter edited;
};

TEST_F(DefaultSkinControlsTest, EveryControlChangesItsOwnParameter) {
    ASSERT_TRUE(edited.IsOpen());
    enum class EGesture { Drag, Click, Menu };
    struct SCase {
        DWORD index; // of the host's parameters: dsp.input<index>
        EGesture gesture;
        float expected; // NaN: any value above the one before
    };
    const float kRises = std::nanf("");
    const SCase cases[] = {
        {0, EGesture::Click, 1.0f},  // Bypass: Off to On
        {1, EGesture::Drag, kRises}, // Precision
        {2, EGesture::Drag, kRises}, // Speed
        {3, EGesture::Drag, kRises}, // Attack
        {4, EGesture::Drag, kRises}, // Release
        {5, EGesture::Drag, kRises}, // Peak Reset
        {6, EGesture::Drag, kRises}, // Abs Threshold
        {7, EGesture::Drag, kRises}, // Rel Threshold
        {8, EGesture::Drag, kRises}, // Slope
        {9, EGesture::Drag, kRises}, // Offset
        {10, EGesture::Click, 1.0f}, // Reset Peak: each click is a change
        {11, EGesture::Click, 1.0f}, // Reset Average
        {12, EGesture::Menu, 2.0f},  // Stereo Mode: "Mid-Side"
    };
    for (const SCase& test : cases) {
        const std::string id = "dsp.input" + std::to_string(test.index);
        SCOPED_TRACE(id);
        std::vector<float> before;
        for (DWORD index = 0; index <= 12; ++index)
            before.push_back(edited.GetParam(index));
        switch (test.gesture) {
        case EGesture::Drag: {
            auto* knob = edited.ControlOf<Widgets::CGUIImageParamKnob>(id.c_str());
            ASSERT_NE(nullptr, knob);
            DragUp(*knob, 40);
            break;
        }
        case EGesture::Click: {
            auto* button = edited.ControlOf<Widgets::CGUIImageParamButton>(id.c_str());
            ASSERT_NE(nullptr, button);
            CEditedFilter::Click(*button);
            break;
        }
        case EGesture::Menu: {
            auto* menu = edited.ControlOf<Widgets::CGUIImageParamDropDownList>(id.c_str());
            ASSERT_NE(nullptr, menu);
            responder->QueueMenu(std::vector<std::string>{"Mid-Side"});
            CEditedFilter::Click(*menu);
            const auto menus = Platform::Desktop::GetMenuRequests();
            ASSERT_EQ(1u, menus.size());
            std::vector<std::string> items;
            for (const auto& item : menus[0].items)
                items.push_back(item.text);
            EXPECT_EQ((std::vector<std::string>{"Stereo", "Mono", "Mid-Side"}), items);
            break;
        }
        }
        CEditedFilter::Settle(100);
        for (DWORD index = 0; index <= 12; ++index) {
            const float value = edited.GetParam(index);
            if (index != test.index)
                EXPECT_EQ(before[index], value) << "dsp.input" << index << " changed too";
            else if (std::isnan(test.expected))
                EXPECT_GT(value, before[index]);
            else
                EXPECT_EQ(test.expected, value);
        }
    }
    EXPECT_EQ(std::floor(edited.GetParam(1)), edited.GetParam(1)) << "Precision takes whole values";
}

} // namespace
