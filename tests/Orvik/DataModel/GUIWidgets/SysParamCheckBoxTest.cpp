// Tests of the param check box through the stand-in's automatic "Button" control: the tick shown
// for the param's value at creation and after changes made elsewhere (no gesture), the param moved
// to an end of its range by the mouse, Space and a programmatic click (one gesture each), the
// box deleted before the param, and what the user sees.
#include "Orvik/DataModel/GUIWidgets/SysParamCheckBox.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/Graphics/2DGraphicsBase.h"
#include "Orvik/Graphics/IDrawSurface.h"
#include "Platform/Desktop/Images.h"

#include "Orvik/DataModel/EventCounter.h"

#include "../../GUI/Widgets/ContentPanelTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Orvik::DataModel::GUIWidgets::CGUISysParamCheckBox;
namespace CheckBoxObjects = Orvik::DataModel::Objects;

namespace {

void DescribeCheckBoxParam(CheckBoxObjects::CCaptureParam& param, int type, float min, float max, float value) {
    CheckBoxObjects::IParamInfo& info = param.GetWritableInfo();
    info.SetType(type);
    info.SetMin(min);
    info.SetMax(max);
    param.SetValue(value);
}

// A settings page's light grey.
class CCheckBoxPageBackground : public Orvik::Graphics::C2DGraphicsBase {
public:
    void Draw(Orvik::Graphics::IDrawSurface& surface, const Orvik::Graphics::ISimple2DRegion*) override {
        surface.SetFillColor(Orvik::Graphics::CColor(220, 220, 220));
        surface.FillRectangle({{}, GetSize()});
    }
    bool HitTest(const Orvik::Core::C2DPoint&) override { return true; }
    bool IsTransparent() override { return false; }
};

// A float param over [0, 10] holding 0, and a box of 120 x 20 at (10, 10) of the content widget.
class SysParamCheckBoxes : public GUITest::CContentPanelTest {
protected:
    SysParamCheckBoxes() {
        DescribeCheckBoxParam(param, CheckBoxObjects::kParamTypeFloat, 0.0f, 10.0f, 0.0f);
        box = std::make_unique<CGUISysParamCheckBox>(param);
        box->SetPosition({10, 10});
        box->SetSize({120, 20});
    }
    ~SysParamCheckBoxes() override { box.reset(); }

    CheckBoxObjects::CCaptureParam param;
    std::unique_ptr<CGUISysParamCheckBox> box;
};

} // namespace

TEST_F(SysParamCheckBoxes, TicksOnlyAboveTheMiddleAtCreationAndWhenTheParamChangesElsewhere) {
    struct SCase {
        float value;
        bool ticked;
    };
    const SCase cases[] = {{0.0f, false}, {4.99f, false}, {5.0f, false}, {5.01f, true}, {10.0f, true}, {-3.0f, false}};
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.value);
        param.SetValue(row.value);
        CGUISysParamCheckBox created(param);
        ASSERT_TRUE(created.Create(content));
        EXPECT_EQ(created.IsChecked(), row.ticked) << "the creation shows the value";
    }

    ASSERT_TRUE(box->Create(content));
    OrvikTest::CEventCounter begins(param.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(param.GetEndCaptureEvent());
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.value);
        param.SetValue(row.value); // a preset, automation or another widget
        EXPECT_EQ(box->IsChecked(), row.ticked);
    }
    EXPECT_EQ(begins.count, 0);
    EXPECT_EQ(ends.count, 0);
}

TEST_F(SysParamCheckBoxes, EachClickIsOneGestureMovingTheParamToTheEndOfItsRangeTheTickShows) {
    struct SRange {
        int type;
        float min;
        float max;
    };
    const SRange ranges[] = {{CheckBoxObjects::kParamTypeFloat, 0.0f, 10.0f},
                             {CheckBoxObjects::kParamTypeBoolean, 0.0f, 1.0f},
                             {CheckBoxObjects::kParamTypeInteger, -5.0f, 5.0f}};
    struct SClick {
        const char* name;
        std::function<void(CGUISysParamCheckBox&)> click;
    };
    const std::vector<SClick> clicks = {
        {"mouse",
         [](CGUISysParamCheckBox& target) {
             ASSERT_TRUE(Platform::Desktop::Click(target.GetHandle(), POINT{6, 10}));
             Platform::Desktop::PumpUntilIdle();
         }},
        {"space",
         [](CGUISysParamCheckBox& target) {
             target.SetFocus(true);
             Platform::Desktop::PumpUntilIdle();
             ASSERT_TRUE(Platform::Desktop::PressKey(VK_SPACE));
             Platform::Desktop::PumpUntilIdle();
         }},
        {"programmatic", [](CGUISysParamCheckBox& target) { target.Click(); }},
    };
    for (const SRange& range : ranges) {
        for (const SClick& click : clicks) {
            SCOPED_TRACE(std::string(click.name) + " over " + std::to_string(range.min) + ".." +
                         std::to_string(range.max));
            DescribeCheckBoxParam(param, range.type, range.min, range.max, range.min);
            box = std::make_unique<CGUISysParamCheckBox>(param);
            box->SetSize({120, 20});
            ASSERT_TRUE(box->Create(content));
            Platform::Desktop::PumpUntilIdle();
            ASSERT_FALSE(box->IsChecked());

            std::vector<std::string> log;
            OrvikTest::CEventCounter begins(param.GetBeginCaptureEvent(), [&] { log.push_back("begin"); });
            OrvikTest::CEventCounter ends(param.GetEndCaptureEvent(), [&] { log.push_back("end"); });
            click.click(*box);
            EXPECT_TRUE(box->IsChecked());
            EXPECT_EQ(param.GetValue(), range.max);
            click.click(*box);
            EXPECT_FALSE(box->IsChecked());
            EXPECT_EQ(param.GetValue(), range.min);
            EXPECT_EQ(log, (std::vector<std::string>{"begin", "end", "begin", "end"}));
            EXPECT_FALSE(param.IsCapturing());
        }
    }
}

// A click on a box whose control is disabled changes nothing, and the box keeps showing the
// param's value rather than the tick the native control flipped.
TEST_F(SysParamCheckBoxes, ClickWithTheControlDisabledKeepsShowingTheParam) {
    ASSERT_TRUE(box->Create(content));
    box->GetParamControl().SetEnabled(false);
    box->Click();
    EXPECT_EQ(param.GetValue(), 0.0f);
    EXPECT_FALSE(box->IsChecked());
    box->GetParamControl().SetEnabled(true);
    box->Click();
    EXPECT_EQ(param.GetValue(), 10.0f);
    EXPECT_TRUE(box->IsChecked());
}

TEST_F(SysParamCheckBoxes, DeletedBeforeTheParamLeavesItsEvents) {
    ASSERT_TRUE(box->Create(content));
    box->Click();
    ASSERT_EQ(param.GetValue(), 10.0f);
    box.reset();
    param.SetValue(0.0f); // reaches no deleted box
    param.BeginCapture();
    param.EndCapture();
    EXPECT_EQ(param.GetValue(), 0.0f);
}

TEST_F(SysParamCheckBoxes, UserSeesTheTickOfTheParam) {
    box->SetCaption("Use global skin");
    param.SetValue(10.0f);
    CCheckBoxPageBackground page;
    page.SetSize(content.GetSize());
    content.graphics = &page;
    content.Invalidate();
    ASSERT_TRUE(box->Create(content));
    box->SetCaption("Use global skin");
    CheckBoxObjects::CCaptureParam off;
    DescribeCheckBoxParam(off, CheckBoxObjects::kParamTypeBoolean, 0.0f, 1.0f, 0.0f);
    CGUISysParamCheckBox unticked(off);
    unticked.SetPosition({10, 40});
    unticked.SetSize({120, 20});
    ASSERT_TRUE(unticked.Create(content));
    unticked.SetCaption("Learn");
    Platform::Desktop::PumpUntilIdle();

    std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(content.GetHandle());
    ASSERT_TRUE(image);
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*image, std::string(folder) + "/sys-param-check-box.png");
    content.graphics = nullptr;
    // The 13-pixel square sits at the control's left, centred in its 20 pixels; inside its frame,
    // the check mark is dark on the window colour.
    const auto darkInsideTheSquare = [&image](int top) {
        int dark = 0;
        for (int y = top + 3 + 2; y < top + 3 + 11; ++y)
            for (int x = 10 + 2; x < 10 + 11; ++x)
                dark += GetGValue(image->At(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(darkInsideTheSquare(10), 5);
    EXPECT_EQ(darkInsideTheSquare(40), 0);
    EXPECT_EQ(image->At(200, 30), RGB(220, 220, 220)); // the page around the controls
}
