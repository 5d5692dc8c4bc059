// Tests of the tooltips through the stand-in's "tooltips_class32" control: the control and its one
// tool, the text that follows the value, what the owner's mouse sends to the control, delays,
// colours and the font before and after the window exists, a light widget as owner, and the
// listeners let go whichever of the tooltip, its window and its owner goes first.
#include "Orvik/GUI/Widgets/Tooltip.h"

#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/Graphics/Font.h"
#include "Orvik/Graphics/FontManager.h"
#include "Platform/Desktop.h"
#include "Platform/Desktop/Controls.h"
#include "Platform/Desktop/Images.h"

#include "../GUITestLightWidget.h"
#include "../GUITestNativeWidget.h"
#include "../GUITestWindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace Orvik::GUI;
using Orvik::GUI::Widgets::CTooltip;
using Platform::Desktop::STooltipMessage;
using Platform::Desktop::STooltipState;

namespace {

// The stand-in's initial delay when nobody sets one.
constexpr ULONGLONG kTooltipTestInitialDelay = 500;

STooltipState DescribeTip(const CTooltip& tooltip) { return *Platform::Desktop::DescribeTooltip(tooltip.GetHandle()); }

// The control's messages as (message, wParam, relayed message) from the given entry on.
std::vector<std::tuple<UINT, WPARAM, UINT>> TipMessagesFrom(const CTooltip& tooltip, std::size_t first) {
    std::vector<std::tuple<UINT, WPARAM, UINT>> messages;
    const STooltipState state = DescribeTip(tooltip);
    for (std::size_t index = first; index < state.log.size(); ++index)
        messages.emplace_back(state.log[index].message, state.log[index].wParam, state.log[index].relayed);
    return messages;
}

// An owner widget of 100 x 50 at (20, 20) in a visible top-level window, and a tooltip with the text
// "Gain".
class Tooltips : public GUITest::CGUIWindowTest {
protected:
    Tooltips() : top(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 300, 200})) {
        Platform::Desktop::ResetInput();
        owner.SetPosition({20, 20});
        owner.SetSize({100, 50});
        owner.SetMouseSensitive(false);
        EXPECT_TRUE(owner.CreateIn(top));
        tooltip.GetText().SetValue("Gain");
        Platform::Desktop::PumpUntilIdle();
    }
    ~Tooltips() override { Platform::Desktop::ResetInput(); }

    void CreateOnOwner() {
        ASSERT_TRUE(tooltip.Create(owner));
        Platform::Desktop::PumpUntilIdle();
    }
    std::size_t LogSize() { return DescribeTip(tooltip).log.size(); }
    void HoverOwner() {
        GUITest::MoveMouseAndPump(owner.GetHandle(), POINT{50, 25});
        Platform::Desktop::AdvanceTime(kTooltipTestInitialDelay);
    }

    HWND top;
    GUITest::CRecordingWidget owner;
    CTooltip tooltip{0};
};

} // namespace

TEST_F(Tooltips, StyleFollowsTheTipStyle) {
    struct SCase {
        int tipStyle;
        DWORD style;
    };
    for (const SCase& row : {SCase{0, 3}, SCase{1, 0x43}, SCase{2, 3}}) {
        SCOPED_TRACE(row.tipStyle);
        CTooltip tip(row.tipStyle);
        ASSERT_TRUE(tip.Create(owner));
        char className[32] = {};
        GetClassNameA(tip.GetHandle(), className, sizeof(className));
        EXPECT_STREQ(className, "tooltips_class32");
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongA(tip.GetHandle(), GWL_STYLE)) & 0xFF, row.style);
    }
}

TEST_F(Tooltips, CreationMakesAHiddenControlWithOneToolOverTheOwnerShowingTheText) {
    CreateOnOwner();
    HWND window = tooltip.GetHandle();
    EXPECT_FALSE(IsWindowVisible(window));
    EXPECT_FALSE(tooltip.IsShown());
    EXPECT_EQ(GetWindow(window, GW_OWNER), top); // owned by the owner's top-level window
    EXPECT_TRUE(owner.IsMouseSensitive());

    const STooltipState state = DescribeTip(tooltip);
    ASSERT_EQ(state.tools.size(), 1U);
    EXPECT_EQ(state.tools[0].window, owner.GetHandle());
    EXPECT_EQ(state.tools[0].id, reinterpret_cast<UINT_PTR>(owner.GetHandle()));
    EXPECT_EQ(state.tools[0].flags, TTF_IDISHWND | TTF_TRANSPARENT);
    EXPECT_EQ(state.tools[0].text, "Gain"); // never the placeholder
    EXPECT_EQ(state.maxWidth, 4096);
    const std::vector<std::tuple<UINT, WPARAM, UINT>> created = {
        {TTM_ADDTOOLA, 0, 0}, {TTM_UPDATETIPTEXTA, 0, 0}, {TTM_SETMAXTIPWIDTH, 0, 0}};
    EXPECT_EQ(TipMessagesFrom(tooltip, 0), created);
    EXPECT_EQ(tooltip.GetOwner(), static_cast<IWidget*>(&owner));

    CTooltip empty(0);
    ASSERT_TRUE(empty.Create(owner));
    EXPECT_EQ(DescribeTip(empty).tools[0].text, "");
}

TEST_F(Tooltips, TextFollowsTheValueAlsoWhileShown) {
    CreateOnOwner();
    tooltip.GetText().SetValue("Gain: 3 dB");
    EXPECT_EQ(DescribeTip(tooltip).tools[0].text, "Gain: 3 dB");

    HoverOwner();
    ASSERT_TRUE(DescribeTip(tooltip).shown);
    const int narrowWidth = DescribeTip(tooltip).shownRect.right - DescribeTip(tooltip).shownRect.left;
    tooltip.GetText().SetValue("Gain: 3 dB, a wider text");
    const STooltipState state = DescribeTip(tooltip);
    EXPECT_EQ(state.shownText, "Gain: 3 dB, a wider text");
    EXPECT_GT(state.shownRect.right - state.shownRect.left, narrowWidth);
}

TEST_F(Tooltips, OwnerMessagesRelayMovesAndActivateTheControl) {
    CreateOnOwner();
    typedef std::vector<std::tuple<UINT, WPARAM, UINT>> Messages;
    const Messages relayedMove = {{TTM_RELAYEVENT, 0, WM_MOUSEMOVE}};
    const Messages hide = {{TTM_ACTIVATE, 0, 0}};
    const Messages show = {{TTM_ACTIVATE, 1, 0}, {TTM_RELAYEVENT, 0, WM_MOUSEMOVE}};
    const Messages activate = {{TTM_ACTIVATE, 1, 0}};
    const Messages rearm = {{TTM_ACTIVATE, 0, 0}, {TTM_ACTIVATE, 1, 0}};
    struct SCase {
        UINT message;
        bool showOnClick;
        Messages sent;
    };
    const std::vector<SCase> cases = {
        {WM_MOUSEMOVE, false, relayedMove}, {WM_LBUTTONDOWN, false, hide},   {WM_RBUTTONDOWN, false, hide},
        {WM_MBUTTONDOWN, false, hide},      {WM_LBUTTONDOWN, true, show},    {WM_RBUTTONDOWN, true, show},
        {WM_MBUTTONDOWN, true, show},       {WM_LBUTTONUP, false, activate}, {WM_RBUTTONUP, false, activate},
        {WM_MBUTTONUP, true, activate},     {WM_MOUSELEAVE, false, rearm},   {WM_LBUTTONDBLCLK, false, {}},
        {WM_RBUTTONDBLCLK, true, {}},       {WM_KEYDOWN, false, {}},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(std::to_string(row.message) + (row.showOnClick ? " show on click" : ""));
        tooltip.SetShowOnClick(row.showOnClick);
        const std::size_t before = LogSize();
        SendMessageA(owner.GetHandle(), row.message, 0, 0);
        EXPECT_EQ(TipMessagesFrom(tooltip, before), row.sent);
        ReleaseCapture();
    }
}

TEST_F(Tooltips, HoverShowsAPressHidesAndLeavingRearms) {
    CreateOnOwner();
    HoverOwner();
    EXPECT_TRUE(DescribeTip(tooltip).shown);

    GUITest::PressAndPump();
    EXPECT_FALSE(DescribeTip(tooltip).shown);
    GUITest::ReleaseAndPump();
    GUITest::MoveMouseAndPump(owner.GetHandle(), POINT{52, 25});
    Platform::Desktop::AdvanceTime(kTooltipTestInitialDelay);
    EXPECT_TRUE(DescribeTip(tooltip).active);

    GUITest::MoveMouseAndPump(top, POINT{250, 150}); // out of the owner
    EXPECT_FALSE(DescribeTip(tooltip).shown);
    HoverOwner();
    EXPECT_TRUE(DescribeTip(tooltip).shown);

    tooltip.SetShowOnClick(true);
    GUITest::PressAndPump();
    EXPECT_TRUE(DescribeTip(tooltip).shown); // the click keeps it up
    GUITest::ReleaseAndPump();
}

TEST_F(Tooltips, DelaysAndColoursGoToTheWindowAsSixteenBitMilliseconds) {
    CreateOnOwner();
    tooltip.SetInitialDelay(700);
    tooltip.SetShowTime(0x10000 + 2500); // the control sees the low 16 bits
    tooltip.SetBackgroundColor({10, 20, 30});
    tooltip.SetTextColor({200, 210, 220});
    const STooltipState state = DescribeTip(tooltip);
    EXPECT_EQ(state.initialDelay, 700);
    EXPECT_EQ(state.reshowDelay, 700);
    EXPECT_EQ(state.autopopDelay, 2500);
    EXPECT_EQ(state.background, RGB(10, 20, 30));
    EXPECT_EQ(state.textColour, RGB(200, 210, 220));
}

TEST_F(Tooltips, SettingsGivenBeforeTheWindowAreSentRightAfterItsCreationOnly) {
    tooltip.SetInitialDelay(100);
    tooltip.SetInitialDelay(250); // the last value counts
    tooltip.SetShowTime(1500);
    tooltip.SetBackgroundColor({1, 2, 3});
    tooltip.SetTextColor({4, 5, 6});
    CreateOnOwner();
    STooltipState state = DescribeTip(tooltip);
    EXPECT_EQ(state.initialDelay, 250);
    EXPECT_EQ(state.reshowDelay, 250);
    EXPECT_EQ(state.autopopDelay, 1500);
    EXPECT_EQ(state.background, RGB(1, 2, 3));
    EXPECT_EQ(state.textColour, RGB(4, 5, 6));
    const std::vector<std::tuple<UINT, WPARAM, UINT>> created = {{TTM_ADDTOOLA, 0, 0},
                                                                 {TTM_UPDATETIPTEXTA, 0, 0},
                                                                 {TTM_SETMAXTIPWIDTH, 0, 0},
                                                                 {TTM_SETDELAYTIME, TTDT_INITIAL, 0},
                                                                 {TTM_SETDELAYTIME, TTDT_RESHOW, 0},
                                                                 {TTM_SETDELAYTIME, TTDT_AUTOPOP, 0},
                                                                 {TTM_SETTIPBKCOLOR, RGB(1, 2, 3), 0},
                                                                 {TTM_SETTIPTEXTCOLOR, RGB(4, 5, 6), 0}};
    EXPECT_EQ(TipMessagesFrom(tooltip, 0), created);

    // A window made again gets only what was given while there was none.
    CreateOnOwner();
    state = DescribeTip(tooltip);
    EXPECT_EQ(state.initialDelay, static_cast<int>(kTooltipTestInitialDelay));
    EXPECT_EQ(state.log.size(), 3U);
}

TEST_F(Tooltips, FontIsTheWindowsAndASetFontIsGivenToEveryWindow) {
    Orvik::Graphics::IFont* kept = tooltip.GetFont(); // no window: the copy of the default GUI font
    ASSERT_NE(kept, nullptr);
    EXPECT_NE(kept, Orvik::Graphics::GetDefaultFont());

    CreateOnOwner();
    const HFONT standInDefault = DescribeTip(tooltip).font; // nothing was set: the control's own
    Orvik::Graphics::IFont* windowFont = tooltip.GetFont();
    EXPECT_EQ(windowFont->GetHandle(), standInDefault);
    EXPECT_EQ(tooltip.GetFont(), windowFont); // kept, not made again

    Orvik::Graphics::CFont bold;
    bold.SetWeight(700);
    tooltip.SetFont(bold);
    EXPECT_EQ(DescribeTip(tooltip).font, tooltip.GetFont()->GetHandle());
    EXPECT_NE(DescribeTip(tooltip).font, bold.GetHandle()); // a copy of its own

    tooltip.SetFont(*tooltip.GetFont()); // its own font given back
    EXPECT_EQ(DescribeTip(tooltip).font, tooltip.GetFont()->GetHandle());

    CreateOnOwner(); // a new window gets the set font
    EXPECT_EQ(DescribeTip(tooltip).font, tooltip.GetFont()->GetHandle());
    EXPECT_NE(DescribeTip(tooltip).font, standInDefault);
}

TEST_F(Tooltips, MadeAgainOverAnotherOwnerFollowsOnlyTheNewOwner) {
    CreateOnOwner();
    GUITest::CRecordingWidget second;
    second.SetPosition({150, 20});
    second.SetSize({60, 40});
    ASSERT_TRUE(second.CreateIn(top));
    ASSERT_TRUE(tooltip.Create(second));
    ASSERT_EQ(DescribeTip(tooltip).tools.size(), 1U);
    EXPECT_EQ(DescribeTip(tooltip).tools[0].window, second.GetHandle());
    EXPECT_EQ(tooltip.GetOwner(), static_cast<IWidget*>(&second));

    // The first owner's listener went with the first window: its mouse reaches nothing.
    std::size_t before = LogSize();
    for (UINT message : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSELEAVE})
        SendMessageA(owner.GetHandle(), message, 0, 0);
    ReleaseCapture();
    EXPECT_TRUE(TipMessagesFrom(tooltip, before).empty());

    before = LogSize();
    SendMessageA(second.GetHandle(), WM_MOUSEMOVE, 0, 0);
    const std::vector<std::tuple<UINT, WPARAM, UINT>> relayedOnce = {{TTM_RELAYEVENT, 0, WM_MOUSEMOVE}};
    EXPECT_EQ(TipMessagesFrom(tooltip, before), relayedOnce);
    tooltip.DestroyHandle(); // before the second owner goes
}

TEST_F(Tooltips, OwnerEventsAreLetGoWhicheverGoesFirst) {
    // The tooltip object goes first, its window still alive.
    {
        CTooltip first(0);
        ASSERT_TRUE(first.Create(owner));
    }
    SendMessageA(owner.GetHandle(), WM_MOUSEMOVE, 0, 0);
    SendMessageA(owner.GetHandle(), WM_MOUSELEAVE, 0, 0);

    // The tooltip's window goes first: no owner any more, and the owner's messages reach nothing.
    CreateOnOwner();
    tooltip.DestroyHandle();
    EXPECT_EQ(tooltip.GetOwner(), nullptr);
    SendMessageA(owner.GetHandle(), WM_MOUSEMOVE, 0, 0);

    // The owner's window goes (the tip's window, owned by the top-level window, stays), then the
    // owner object, then the tip's window: nothing may reach the deleted owner.
    auto doomedOwner = std::make_unique<GUITest::CRecordingWidget>();
    ASSERT_TRUE(doomedOwner->CreateIn(top));
    CTooltip orphan(0);
    ASSERT_TRUE(orphan.Create(*doomedOwner));
    doomedOwner->DestroyHandle();
    EXPECT_TRUE(orphan.HasHandle());
    EXPECT_EQ(orphan.GetOwner(), nullptr);
    doomedOwner.reset();
    orphan.DestroyHandle();

    // The owner object goes with its window alive, then the tooltip object.
    doomedOwner = std::make_unique<GUITest::CRecordingWidget>();
    ASSERT_TRUE(doomedOwner->CreateIn(top));
    auto survivor = std::make_unique<CTooltip>(0);
    ASSERT_TRUE(survivor->Create(*doomedOwner));
    doomedOwner.reset();
    survivor.reset();
}

namespace {

// A light widget that the mouse hits everywhere.
class CTooltipLightOwner : public GUITest::CTestLightWidget {
public:
    explicit CTooltipLightOwner(const Orvik::Core::C2DSize& size) : CTestLightWidget(size) {}
    bool HitTest(const Orvik::Core::C2DPoint&) override { return true; }
};

} // namespace

TEST_F(Tooltips, LightOwnerCoversItsHostAndLeavingItForASiblingHidesTheTip) {
    auto* root = new GUITest::CTestLightWidget({100, 50});
    auto* first = new CTooltipLightOwner({40, 40});
    auto* second = new CTooltipLightOwner({40, 40});
    first->SetPosition({5, 5});
    second->SetPosition({55, 5});
    root->AddChild(first, true);
    root->AddChild(second, true);
    EXPECT_FALSE(tooltip.CreateInLightWidget(*first)); // no host yet

    CLightWidgetAdapter host(root, true);
    host.SetPosition({20, 100});
    ASSERT_TRUE(host.Create(*WidgetFromHandle(top)));
    Platform::Desktop::PumpUntilIdle();
    first->SetMouseSensitive(false);
    ASSERT_TRUE(tooltip.CreateInLightWidget(*first));
    EXPECT_TRUE(first->IsMouseSensitive());
    EXPECT_EQ(DescribeTip(tooltip).tools[0].window, host.GetHandle());
    EXPECT_EQ(tooltip.GetOwner(), static_cast<IWidget*>(&host));

    GUITest::MoveMouseAndPump(host.GetHandle(), POINT{20, 20});
    Platform::Desktop::AdvanceTime(kTooltipTestInitialDelay);
    EXPECT_TRUE(DescribeTip(tooltip).shown);

    const std::size_t before = LogSize();
    GUITest::MoveMouseAndPump(host.GetHandle(), POINT{70, 20});
    const std::vector<std::tuple<UINT, WPARAM, UINT>> rearmed = {{TTM_ACTIVATE, 0, 0}, {TTM_ACTIVATE, 1, 0}};
    const std::vector<std::tuple<UINT, WPARAM, UINT>> sent = TipMessagesFrom(tooltip, before);
    EXPECT_NE(std::search(sent.begin(), sent.end(), rearmed.begin(), rearmed.end()), sent.end());
    EXPECT_FALSE(DescribeTip(tooltip).shown);

    // A tooltip deleted while its light owner and its window live takes both listeners off the
    // owner: the owner's mouse and its mouse-over changes reach no deleted tooltip.
    auto doomed = std::make_unique<CTooltip>(0);
    ASSERT_TRUE(doomed->CreateInLightWidget(*second));
    doomed.reset();
    GUITest::MoveMouseAndPump(host.GetHandle(), POINT{20, 20});
    GUITest::MoveMouseAndPump(host.GetHandle(), POINT{70, 20});
    GUITest::MoveMouseAndPump(host.GetHandle(), POINT{20, 20});
    tooltip.DestroyHandle(); // before the light owner goes with the host
}

TEST_F(Tooltips, ShownTipIsPaintedInTheColoursGivenBeforeCreation) {
    tooltip.SetBackgroundColor({250, 240, 120});
    tooltip.SetTextColor({20, 20, 160});
    tooltip.GetText().SetValue("Frequency");
    CreateOnOwner();
    HoverOwner();
    ASSERT_TRUE(DescribeTip(tooltip).shown);
    Platform::Desktop::PumpUntilIdle();
    std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(tooltip.GetHandle());
    ASSERT_TRUE(image);
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*image, std::string(folder) + "/tooltip-colours.png");
    EXPECT_EQ(image->At(2, 2), RGB(250, 240, 120)); // inside the frame, before the text
    int textPixels = 0; // smoothed text: bluer than red, which the background and the frame are not
    for (int x = 0; x < image->width; ++x) {
        const COLORREF pixel = image->At(x, image->height / 2);
        textPixels += GetBValue(pixel) > GetRValue(pixel) ? 1 : 0;
    }
    EXPECT_GT(textPixels, 0);
}
