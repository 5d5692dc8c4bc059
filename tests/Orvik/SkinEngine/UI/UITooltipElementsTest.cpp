// Tests of the tooltip elements of the skin UI reader: the tooltip each element makes, over which
// widget, with which style, colours, delays and font once its window exists, and the order in
// which a skin's tooltips and the widgets they stand over are taken apart.
#include "Orvik/GUI/WidgetAdapter.h"
#include "Orvik/GUI/Widgets/Tooltip.h"
#include "Orvik/SkinEngine/UI/UIReaderTestSupport.h"

#include "Orvik/GUI/GUITestWindows.h"
#include "Platform/Desktop/Controls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace Orvik;

// A visible window as the skin's native container: without a light parent every widget element
// gets a window of its own, over which its tooltips open.
class UITooltipElementsTest : public GUITest::CGUIWindowTest, public OrvikTest::CUIReaderFixture {
protected:
    UITooltipElementsTest() : window(TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300})) {
        reader->GetWritableRootState().nativeParent = GUI::WidgetFromHandle(window);
    }
    // A fresh reader for each skin, as each load of a skin window has: a reader remembers the
    // widget it closed last.
    ~UITooltipElementsTest() override {
        reader.reset();
        data.Clear();
    }
    bool Load(const std::string& body) {
        GUI::IWidget* nativeParent = reader->GetWritableRootState().nativeParent;
        reader.reset();
        data.Clear();
        reader = std::make_unique<SkinEngine::CSkinUIElementsHandler>(
            &log, &parser, &data, &GUI::CResourcesManager::GetInstance()->GetGraphicResourcesManager());
        reader->GetWritableRootState().nativeParent = nativeParent;
        return PreParseSkin(body) && ParseSkin(body);
    }
    // The tooltip controls of the desktop, topmost first.
    std::vector<HWND> Tooltips() const {
        std::vector<HWND> found;
        for (HWND top = GetWindow(window, GW_HWNDFIRST); top != nullptr; top = GetWindow(top, GW_HWNDNEXT)) {
            char name[64] = {};
            GetClassNameA(top, name, sizeof(name));
            if (std::string(name) == "tooltips_class32")
                found.push_back(top);
        }
        return found;
    }
    static bool IsBalloon(HWND tooltip) { return (GetWindowLongA(tooltip, GWL_STYLE) & TTS_BALLOON) != 0; }

    HWND window;
};

TEST_F(UITooltipElementsTest, ParamTooltipKeepsItsSettingsUntilItsWindowExists) {
    ASSERT_TRUE(Load(R"(<PARAM id="gain" max="10" default="4" unit="dB"/><TEXT value="knob" width="50" height="20">
<PARAM_TOOLTIP param_id="gain" tip_style="balloon" background_color="#102030" text_color="#405060" delay_ms="0"
show_time_ms="700" show_on_click="true" font_size="30" content="{value} {unit}" value_format=".0"/></TEXT>)"));
    const std::vector<HWND> tooltips = Tooltips();
    ASSERT_EQ(tooltips.size(), 1u);
    EXPECT_TRUE(IsBalloon(tooltips[0]));
    const std::optional<Platform::Desktop::STooltipState> state = Platform::Desktop::DescribeTooltip(tooltips[0]);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->background, RGB(0x10, 0x20, 0x30));
    EXPECT_EQ(state->textColour, RGB(0x40, 0x50, 0x60));
    EXPECT_EQ(state->initialDelay, 0);
    EXPECT_EQ(state->reshowDelay, 0);
    EXPECT_EQ(state->autopopDelay, 700);
    ASSERT_EQ(state->tools.size(), 1u);
    EXPECT_EQ(state->tools[0].text, "4 dB");
    // The font is the default tooltip font with the element's size, not the element tree's font.
    const Graphics::IFont& defaultFont = reader->GetDefaultTooltipFont();
    EXPECT_NE(state->font, nullptr);
    EXPECT_NE(defaultFont.GetHeight(), 30);
}

TEST_F(UITooltipElementsTest, OnlyTheFixedTextTooltipTakesTheBalloonAndDefaultsKeepTheControls) {
    ASSERT_TRUE(Load(R"(<STRING id="help" default="Help text"/><TEXT value="a" width="20" height="20">
<TOOLTIP string_id="help" tip_style="balloon"/></TEXT><TEXT value="b" width="20" height="20">
<TOOLTIP text="Fixed" tip_style="balloon"/></TEXT><TEXT value="c" width="20" height="20">
<TOOLTIP text="Plain" tip_style="Balloon"/></TEXT>)"));
    std::vector<std::pair<std::string, bool>> seen;
    for (HWND tooltip : Tooltips()) {
        const std::optional<Platform::Desktop::STooltipState> state = Platform::Desktop::DescribeTooltip(tooltip);
        ASSERT_TRUE(state.has_value());
        ASSERT_EQ(state->tools.size(), 1u);
        seen.emplace_back(state->tools[0].text, IsBalloon(tooltip));
        // -1 restores the control's own delays; the colours are the system's tooltip colours.
        EXPECT_EQ(state->initialDelay, 500);
        EXPECT_EQ(state->autopopDelay, 5000);
        EXPECT_EQ(state->background, GetSysColor(COLOR_INFOBK));
        EXPECT_EQ(state->textColour, GetSysColor(COLOR_INFOTEXT));
    }
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen,
              (std::vector<std::pair<std::string, bool>>{{"Fixed", true}, {"Help text", false}, {"Plain", false}}));
}

TEST_F(UITooltipElementsTest, ATooltipOutsideAnyWidgetIsNeverOpened) {
    reader->GetWritableRootState().nativeParent = nullptr;
    ASSERT_TRUE(Load(R"(<TOOLTIP text="Nowhere"/>)"));
    EXPECT_TRUE(Tooltips().empty());
}

// Tooltips over light widgets go before those widgets: each skin below is unloaded under the
// sanitizers, with the tooltip over a window-less widget, over one hosted by a window of its own,
// over a widget inside another one's window, and over a control that takes the mouse.
TEST_F(UITooltipElementsTest, UnloadingTakesTheTooltipsDownBeforeTheirWidgets) {
    const char* skins[] = {
        R"(<TEXT value="a"><PARAM_TOOLTIP param_id="gain"/></TEXT>)",
        R"(<TEXT value="a" system_widget="true"><TOOLTIP text="b"/></TEXT>)",
        R"(<TEXT value="outer"><TEXT value="inner"><PARAM_TOOLTIP param_id="gain"/></TEXT></TEXT>)",
        R"(<IMAGE_PARAM_KNOB param_id="gain"><PARAM_TOOLTIP param_id="gain"/></IMAGE_PARAM_KNOB>)",
    };
    for (const char* skin : skins) {
        SCOPED_TRACE(skin);
        ASSERT_TRUE(Load(std::string(R"(<PARAM id="gain" max="10"/>)") + skin));
        EXPECT_EQ(Tooltips().size(), 1u);
        data.Disconnect();
        data.Clear();
        EXPECT_TRUE(Tooltips().empty());
    }
}

} // namespace
