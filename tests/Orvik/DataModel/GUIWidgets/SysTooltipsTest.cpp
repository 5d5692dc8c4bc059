// Tests of the skin's tooltips through the stand-in's "tooltips_class32" control: the balloon flag,
// the tip's text following a string and a param (line breaks, long texts), the control's traffic
// for a scripted hover, press, release and leave while the param changes, delays given before the
// window, a param tooltip over a light knob-like widget following its drag, and deletion through an
// interface while the held viewer's source lives on.
#include "Orvik/DataModel/GUIWidgets/SysParamTooltip.h"
#include "Orvik/DataModel/GUIWidgets/SysStringTooltip.h"

#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"
#include "Orvik/GUI/LightWidget.h"
#include "Orvik/GUI/MouseGesture.h"
#include "Orvik/Graphics/2DEmptyGraphics.h"
#include "Platform/Desktop.h"
#include "Platform/Desktop/Controls.h"
#include "Platform/Desktop/Images.h"

#include "../../GUI/GUITestNativeWidget.h"
#include "../../GUI/GUITestWindows.h"
#include "../../GUI/LightWidgetFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

using Orvik::DataModel::GUIWidgets::CGUISysParamTooltip;
using Orvik::DataModel::GUIWidgets::CGUISysStringTooltip;
namespace TooltipObjects = Orvik::DataModel::Objects;

namespace {

// The stand-in's initial and reshow delays when nobody sets them.
constexpr ULONGLONG kSysTooltipDefaultDelay = 500;
constexpr int kSysTooltipDefaultReshowDelay = 100;

// Tuples compare field by field, so a whole log can be checked against a literal list with one
// EXPECT_EQ that covers order, count and content.
typedef std::vector<std::tuple<UINT, WPARAM, UINT>> SysTooltipTraffic;

// The result is dereferenced unchecked, so the tooltip must already have its window; the tests
// assert its creation first. What comes back is a copy, a snapshot that later messages don't
// change, so a check after a new step has to call this again.
Platform::Desktop::STooltipState DescribeSysTooltip(const Orvik::GUI::Widgets::CTooltipBase& tooltip) {
    return *Platform::Desktop::DescribeTooltip(tooltip.GetHandle());
}

// The control's messages as (message, wParam, relayed message) from the given entry on.
SysTooltipTraffic SysTooltipTrafficFrom(const Orvik::GUI::Widgets::CTooltipBase& tooltip, std::size_t first) {
    SysTooltipTraffic traffic;
    const Platform::Desktop::STooltipState state = DescribeSysTooltip(tooltip);
    // A start at or past the end of the log gives an empty list, not an error.
    for (std::size_t index = first; index < state.log.size(); ++index)
        traffic.emplace_back(state.log[index].message, state.log[index].wParam, state.log[index].relayed);
    return traffic;
}

// Sets up a float param whose text is the value with two decimals and the unit, so 50 with "dB"
// reads "50.00 dB". The value goes last, when the range it belongs to is in place.
void DescribeTooltipParam(TooltipObjects::CCaptureParam& param, float min, float max, const char* unit, float value) {
    TooltipObjects::IParamInfo& info = param.GetWritableInfo();
    info.SetType(TooltipObjects::kParamTypeFloat);
    info.SetValueToText(TooltipObjects::CreateDefaultValueToText(TooltipObjects::kParamTypeFloat), true);
    info.SetMin(min);
    info.SetMax(max);
    info.SetUnit(unit);
    param.SetValue(value);
}

// An owner widget of 100 x 50 at (20, 20) in a visible top-level window; a param over [0, 100] dB
// holding 50 and a string "Gain".
class SysTooltips : public GUITest::CGUIWindowTest {
protected:
    // Input is reset here and again in the destructor, so that neither end of a test passes
    // pointer or button state to the next. The pump at the end handles what the window creation
    // queued before a test starts to count messages or time.
    SysTooltips() : top(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200})) {
        Platform::Desktop::ResetInput();
        owner.SetPosition({20, 20});
        owner.SetSize({100, 50});
        EXPECT_TRUE(owner.CreateIn(top));
        DescribeTooltipParam(param, 0.0f, 100.0f, "dB", 50.0f);
        string.SetValue("Gain");
        Platform::Desktop::PumpUntilIdle();
    }
    ~SysTooltips() override { Platform::Desktop::ResetInput(); }

    // Puts the pointer at the middle of the 100 x 50 owner and lets exactly the default initial
    // delay pass. The tooltip must exist before this call, since it is the move that the control
    // gets relayed, and a longer delay would leave the tip hidden.
    void HoverOwner() {
        GUITest::MoveMouseAndPump(owner.GetHandle(), POINT{50, 25});
        Platform::Desktop::AdvanceTime(kSysTooltipDefaultDelay);
    }

    HWND top;
    // The tests' tooltips are locals or are deleted in the test body, so they go before the owner,
    // param and string they were built on.
    GUITest::CRecordingWidget owner;
    TooltipObjects::CCaptureParam param;
    TooltipObjects::CCaptureString string;
};

} // namespace

TEST_F(SysTooltips, BalloonFlagGivesTheBalloonStyle) {
    struct SCase {
        bool param;
        bool balloon;
        DWORD style;
    };
    const DWORD rectangle = TTS_ALWAYSTIP | TTS_NOPREFIX;
    const SCase cases[] = {
        {false, false, rectangle},
        {false, true, rectangle | TTS_BALLOON},
        {true, false, rectangle},
        {true, true, rectangle | TTS_BALLOON},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(std::string(row.param ? "param" : "string") + (row.balloon ? " balloon" : ""));
        std::unique_ptr<Orvik::GUI::Widgets::CTooltipBase> tooltip;
        if (row.param)
            tooltip = std::make_unique<CGUISysParamTooltip>(param, row.balloon);
        else
            tooltip = std::make_unique<CGUISysStringTooltip>(string, row.balloon);
        ASSERT_TRUE(tooltip->Create(owner));
        char className[32] = {};
        GetClassNameA(tooltip->GetHandle(), className, sizeof(className));
        EXPECT_STREQ(className, "tooltips_class32");
        const auto style = static_cast<DWORD>(GetWindowLongA(tooltip->GetHandle(), GWL_STYLE));
        // The mask leaves out the window's general style bits and keeps the three tooltip ones, so
        // a missing TTS_ALWAYSTIP or TTS_NOPREFIX fails a row as well as a wrong balloon bit.
        EXPECT_EQ(style & (TTS_ALWAYSTIP | TTS_NOPREFIX | TTS_BALLOON), row.style);
        EXPECT_EQ(DescribeSysTooltip(*tooltip).tools[0].text, row.param ? "50.00 dB" : "Gain");
    }
}

TEST_F(SysTooltips, ScriptedHoverPressReleaseLeaveWhileTheParamChanges) {
    CGUISysParamTooltip tooltip(param, false);
    ASSERT_TRUE(tooltip.Create(owner));
    HoverOwner();
    EXPECT_TRUE(DescribeSysTooltip(tooltip).shown);
    // No pump follows: the new text has to reach the control inside SetValue itself.
    param.SetValue(60.0f);
    EXPECT_EQ(DescribeSysTooltip(tooltip).shownText, "60.00 dB") << "the shown tip follows";
    GUITest::PressAndPump();
    EXPECT_FALSE(DescribeSysTooltip(tooltip).shown);
    // The button is still down and the tip hidden, yet the text must go to the control now, so
    // that the next showing isn't stale. The log below has this update between the two activations
    // of the press and the release.
    param.SetValue(70.0f);
    GUITest::ReleaseAndPump();
    GUITest::MoveMouseAndPump(top, POINT{250, 150}); // out of the owner
    EXPECT_FALSE(DescribeSysTooltip(tooltip).shown);
    EXPECT_EQ(DescribeSysTooltip(tooltip).tools[0].text, "70.00 dB");

    // The full log is compared, creation included, so one extra, lost or moved message fails the
    // test. The second column carries the flag of TTM_ACTIVATE and the third the mouse message
    // inside TTM_RELAYEVENT; the press and the release are not relayed but turned into
    // activations.
    const SysTooltipTraffic expected = {
        {TTM_ADDTOOLA, 0, 0},              // creation: the one tool over the owner
        {TTM_UPDATETIPTEXTA, 0, 0},        // "No text" replaced by the param's text at once
        {TTM_SETMAXTIPWIDTH, 0, 0},        // wide: only line breaks wrap
        {TTM_RELAYEVENT, 0, WM_MOUSEMOVE}, // the hover
        {TTM_UPDATETIPTEXTA, 0, 0},        // 60
        {TTM_ACTIVATE, FALSE, 0},          // the press hides the tip
        {TTM_UPDATETIPTEXTA, 0, 0},        // 70
        {TTM_ACTIVATE, TRUE, 0},           // the release arms it again
        {TTM_ACTIVATE, FALSE, 0},          // leaving re-arms it
        {TTM_ACTIVATE, TRUE, 0},
    };
    EXPECT_EQ(SysTooltipTrafficFrom(tooltip, 0), expected);
}

TEST_F(SysTooltips, StringTipShowsLineBreaksAsLinesAndTakesLongTexts) {
    CGUISysStringTooltip tooltip(string, false);
    ASSERT_TRUE(tooltip.Create(owner));
    HoverOwner();
    ASSERT_TRUE(DescribeSysTooltip(tooltip).shown);
    // Takes a new snapshot at each call, so the same lambda measures the tip before and after the
    // text changes.
    const auto shownHeight = [&tooltip] {
        const RECT shown = DescribeSysTooltip(tooltip).shownRect;
        return shown.bottom - shown.top;
    };
    const int oneLine = shownHeight();
    string.SetValue("Gain\nof the left channel");
    EXPECT_EQ(DescribeSysTooltip(tooltip).shownText, "Gain\nof the left channel");
    EXPECT_GT(shownHeight(), oneLine);
    // The changed tip has to be painted before its window is captured.
    Platform::Desktop::PumpUntilIdle();
    std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(tooltip.GetHandle());
    ASSERT_TRUE(image);
    // The picture is saved just when this variable names a folder; the checks below don't depend
    // on it.
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*image, std::string(folder) + "/sys-string-tooltip-two-lines.png");
    // Right of "Gain" the first line is empty, the second is not: the break made a line.
    const auto darkRightOfGain = [&image](int top, int bottom) {
        // Counts pixels with a red part under 100, which is the text on the light tip. Columns
        // start at 50, past the end of "Gain", and stop 4 short of the right edge; the callers
        // leave out 3 rows at the top and bottom, so that the border isn't counted as text.
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = 50; x < image->width - 4; ++x)
                dark += GetRValue(image->At(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    EXPECT_EQ(darkRightOfGain(3, image->height / 2), 0);
    EXPECT_GT(darkRightOfGain(image->height / 2, image->height - 3), 0);

    // One unbroken run of 100000 characters, then 2000 short lines of 5 characters each, 10000 in
    // all: the text must arrive uncut in both shapes.
    const std::string longText(100000, 'w');
    string.SetValue(longText.c_str());
    EXPECT_EQ(DescribeSysTooltip(tooltip).tools[0].text.size(), longText.size());
    std::string manyLines;
    for (int line = 0; line < 2000; ++line)
        manyLines += "line\n";
    string.SetValue(manyLines.c_str());
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(DescribeSysTooltip(tooltip).tools[0].text, manyLines);
    // An empty string must replace the long text and not be taken as "nothing to update".
    string.SetValue("");
    EXPECT_EQ(DescribeSysTooltip(tooltip).tools[0].text, "");
}

TEST_F(SysTooltips, DelaysGivenBeforeTheWindowGoAsTheirLowSixteenBits) {
    struct SCase {
        int delay;
        int initialDelay;
        int reshowDelay;
    };
    // -1 (and any negative 16-bit value) restores the control's defaults.
    const SCase cases[] = {{-1, static_cast<int>(kSysTooltipDefaultDelay), kSysTooltipDefaultReshowDelay},
                           {-5, static_cast<int>(kSysTooltipDefaultDelay), kSysTooltipDefaultReshowDelay},
                           {0, 0, 0},
                           {700, 700, 700},
                           {70000, 70000 & 0xFFFF, 70000 & 0xFFFF}};
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.delay);
        CGUISysParamTooltip tooltip(param, true);
        // Both delays are set while there is no window, so the tooltip has to keep them and send
        // them on creation. Of 70000 the low sixteen bits arrive, 70000 - 65536 = 4464, while 0
        // stays a real delay of zero and doesn't mean the default.
        tooltip.SetInitialDelay(row.delay);
        // What SetShowTime is given is read back below as the control's reshow delay.
        tooltip.SetShowTime(row.delay);
        ASSERT_TRUE(tooltip.Create(owner));
        const Platform::Desktop::STooltipState state = DescribeSysTooltip(tooltip);
        EXPECT_EQ(state.initialDelay, row.initialDelay);
        EXPECT_EQ(state.reshowDelay, row.reshowDelay);
        tooltip.DestroyHandle();
    }
}

TEST_F(SysTooltips, ZeroDelayShowsAtOnce) {
    CGUISysStringTooltip tooltip(string, false);
    tooltip.SetInitialDelay(0);
    ASSERT_TRUE(tooltip.Create(owner));
    // HoverOwner isn't used here: it lets 500 pass, after which a tip with the default delay would
    // show too, and the test would prove nothing. Advancing by 0 handles what is already due
    // without moving the clock.
    GUITest::MoveMouseAndPump(owner.GetHandle(), POINT{50, 25});
    Platform::Desktop::AdvanceTime(0);
    EXPECT_TRUE(DescribeSysTooltip(tooltip).shown);
}

TEST_F(SysTooltips, DeletedThroughAnInterfaceLeavesItsSourceAndOwner) {
    auto* tooltip = new CGUISysParamTooltip(param, false);
    ASSERT_TRUE(tooltip->Create(owner));
    // Deleting through a base pointer relies on a virtual destructor that takes the whole tooltip
    // down, including its viewer and its listener on the owner.
    delete static_cast<Orvik::GUI::IObject*>(tooltip);
    param.SetValue(10.0f); // reaches no deleted viewer or tooltip
    // Sent straight to the owner's window procedure, so a tooltip still listening there would be
    // called on freed memory.
    SendMessageA(owner.GetHandle(), WM_MOUSEMOVE, 0, 0);

    auto* stringTooltip = new CGUISysStringTooltip(string, true);
    ASSERT_TRUE(stringTooltip->Create(owner));
    // The same check through another base, the holder of the string viewer.
    delete static_cast<Orvik::Core::TRefHolder<Orvik::DataModel::Controls::CStringViewer>*>(stringTooltip);
    string.SetValue("after");
    SendMessageA(owner.GetHandle(), WM_MOUSEMOVE, 0, 0);
}

namespace {

// A knob-like light widget: a drag sets its param from the pointer's column through a param
// control, inside one gesture.
class CTooltipTestKnob : public Orvik::GUI::CLightWidget {
public:
    CTooltipTestKnob(Orvik::DataModel::Controls::IParamObject& param, const Orvik::Core::C2DSize& size)
        : m_control(param) {
        m_graphics.SetSize(size);
        ConnectGraphics();
    }
    // The members are destroyed before the base class, so the base must let go of m_graphics here,
    // while it still exists.
    ~CTooltipTestKnob() override { DisconnectGraphics(); }

    Orvik::Graphics::I2DGraphics* GetGraphics() override { return &m_graphics; }
    Orvik::GUI::IMouseTarget& GetUserMouseTarget() override { return m_mouse; }

private:
    class CKnobMouse : public Orvik::GUI::CMouseTarget {
    public:
        explicit CKnobMouse(CTooltipTestKnob& knob) : m_knob(&knob) {}
        // The param's capture opens with the gesture and is closed in OnLeftButtonUp, so the moves
        // between them count as one edit.
        void OnLeftButtonDown(const Orvik::GUI::IMouseEvent&) override {
            m_gesture.Press(Orvik::GUI::kLeftButton, Orvik::GUI::EGestureCapture::kNone);
            m_knob->m_control.BeginCapture();
        }
        void OnMouseDrag(const Orvik::GUI::IMouseEvent& event) override {
            // Moves without a press are ignored. The position is the column over the width, so 75
            // of 100 gives 0.75; without the casts the integer division would give 0.
            if (m_gesture.IsPressed(Orvik::GUI::kLeftButton))
                m_knob->m_control.SetPosition(static_cast<float>(event.GetPosition().x) /
                                              static_cast<float>(m_knob->GetSize().width));
        }
        void OnLeftButtonUp(const Orvik::GUI::IMouseEvent&) override {
            // Release tells whether this gesture held the button, so a stray button-up doesn't end
            // a capture that was never begun.
            if (m_gesture.Release(Orvik::GUI::kLeftButton))
                m_knob->m_control.EndCapture();
        }

    private:
        CTooltipTestKnob* m_knob;
        Orvik::GUI::CMouseGesture m_gesture;
    };

    Orvik::DataModel::Controls::CParamControl m_control;
    Orvik::Graphics::C2DEmptyGraphics m_graphics;
    // Only the knob's address is taken here, so passing *this during construction is fine.
    // Declared last, the mouse target goes before the control it uses.
    CKnobMouse m_mouse{*this};
};

class SysTooltipOverLightWidget : public GUITest::CLightWidgetFixture {};

} // namespace

TEST_F(SysTooltipOverLightWidget, ParamTipFollowsADragOfTheKnobsParam) {
    param.GetWritableInfo().SetValueToText(TooltipObjects::CreateDefaultValueToText(TooltipObjects::kParamTypeFloat),
                                           true);
    param.GetWritableInfo().SetUnit("%");
    CTooltipTestKnob& knob = Host(new CTooltipTestKnob(param, {100, 40}));
    // Declared after the knob is hosted, so deleted before it: a light owner announces no deletion.
    CGUISysParamTooltip tooltip(param, false);
    ASSERT_TRUE(tooltip.CreateInLightWidget(knob));
    // A light widget has no window of its own, so the tool is registered on the window of the
    // adapter that hosts it.
    EXPECT_EQ(DescribeSysTooltip(tooltip).tools[0].window, Adapter().GetHandle());

    MoveTo({10, 20});
    Platform::Desktop::AdvanceTime(kSysTooltipDefaultDelay);
    EXPECT_TRUE(DescribeSysTooltip(tooltip).shown);
    EXPECT_EQ(DescribeSysTooltip(tooltip).shownText, "0.00 %");

    Drag({10, 20}, {75, 20});
    EXPECT_EQ(param.GetValue(), 75.0f);
    // The tip is hidden after the press, so the text is read from the tool and not from what is
    // shown.
    EXPECT_EQ(DescribeSysTooltip(tooltip).tools[0].text, "75.00 %");
    EXPECT_FALSE(DescribeSysTooltip(tooltip).shown) << "the press hid the tip";
    // With the button up this move starts a new hover and leaves the param alone: the tip still
    // says 75 although the pointer is at column 76.
    MoveTo({76, 20});
    Platform::Desktop::AdvanceTime(kSysTooltipDefaultDelay);
    EXPECT_TRUE(DescribeSysTooltip(tooltip).shown);
    EXPECT_EQ(DescribeSysTooltip(tooltip).shownText, "75.00 %");
}
