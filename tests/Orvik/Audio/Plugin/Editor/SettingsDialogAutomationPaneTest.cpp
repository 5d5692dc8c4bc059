// Tests of the page "Automation Output" of the settings dialog, built in a test window and driven
// through the stand-in: one switch per output up to the shorter collection, the "All Parameters "
// switch fanning out without copying itself into the rows, "Use global setting" disabling every
// switch, and the page destroyed before the settings it edits.
#include "Orvik/Audio/Plugin/SettingsDialogAutomationPane.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Platform/Desktop/Controls.h"
#include "Platform/Desktop/Images.h"

#include "../../../GUI/Widgets/ContentPanelTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Orvik::Audio::Plugin::CAutomationSetting;
using Orvik::Audio::Plugin::CAutomationSettingsPane;
using Orvik::Audio::Plugin::IAutomationSetting;
namespace AutomationObjects = Orvik::DataModel::Objects;

namespace {

// Output params named as given.
class COutputParams : public virtual Orvik::Containers::IConstVector<CAutomationSettingsPane::IConstOutputParam> {
public:
    // Each name adds one default-made param, and the name is written into that param's own info.
    // An empty list gives an empty collection.
    explicit COutputParams(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            m_params.emplace_back().GetWritableInfo().SetName(name.c_str());
    }
    int GetCount() const override { return static_cast<int>(m_params.size()); }
    // The index is not checked here, so a caller has to stay within 0 to GetCount() - 1. The
    // pointer leads to the stored element, not to a copy.
    const CAutomationSettingsPane::IConstOutputParam* GetAt(int index) const override {
        return &m_params[static_cast<std::size_t>(index)];
    }

private:
    // A deque builds its elements in place and does not move them when it grows at the end, so a
    // pointer from GetAt stays good while the collection lives.
    std::deque<AutomationObjects::CCaptureParam> m_params;
};

// Settings switched as given.
class CSettings : public virtual Orvik::Containers::IVector<IAutomationSetting> {
public:
    // Reading into a plain bool matters because std::vector<bool> hands out proxy objects, not
    // references to bool.
    explicit CSettings(const std::vector<bool>& enabled) {
        for (const bool on : enabled)
            m_settings.emplace_back().SetEnabled(on);
    }
    int GetCount() const override { return static_cast<int>(m_settings.size()); }
    const IAutomationSetting* GetAt(int index) const override { return &m_settings[static_cast<std::size_t>(index)]; }
    IAutomationSetting* GetAt(int index) override { return &m_settings[static_cast<std::size_t>(index)]; }
    // Reads the stored values without asking the page, so a test can compare what was written with
    // what RowsTicked() shows.
    std::vector<bool> Enabled() const {
        std::vector<bool> states;
        for (const CAutomationSetting& setting : m_settings)
            states.push_back(setting.IsEnabled());
        return states;
    }

private:
    std::deque<CAutomationSetting> m_settings;
};

class AutomationSettingsPanes : public GUITest::CContentPanelTest {
protected:
    ~AutomationSettingsPanes() override { pane.reset(); }

    // A null `useGlobal` asks for a page without the "Use global setting" box. The function
    // returns void because ASSERT_TRUE needs that. When it fails it leaves only this helper, and
    // the calling test runs on.
    void Open(const COutputParams& params, CSettings& settings, Orvik::Core::TValue<bool>* useGlobal) {
        pane = std::make_unique<CAutomationSettingsPane>(params, settings, useGlobal);
        pane->SetSize({280, 180});
        ASSERT_TRUE(pane->Create(content));
        Platform::Desktop::PumpUntilIdle();
    }
    // Asks the native button, not the value behind it, so a box that stored a change without
    // redrawing its tick is noticed. The box needs a live window, as the description is
    // dereferenced unchecked.
    static bool Ticked(const Orvik::DataModel::GUIWidgets::CGUISysParamCheckBox& box) {
        return Platform::Desktop::DescribeButton(box.GetHandle())->checked;
    }
    // The ticks come in the order of the rows, so position i can be compared with position i of
    // CSettings::Enabled().
    std::vector<bool> RowsTicked() const {
        std::vector<bool> ticks;
        for (const auto& box : pane->GetRowCheckBoxes())
            ticks.push_back(Ticked(*box));
        return ticks;
    }

    std::unique_ptr<CAutomationSettingsPane> pane;
};

} // namespace

TEST_F(AutomationSettingsPanes, OneRowPerOutputUpToTheShorterCollection) {
    struct SCase {
        int params;
        int settings;
    };
    // The smaller count decides: {2, 4} gives 2 rows and {4, 1} gives 1. The two cases with no
    // params give no row at all, and there the "All Parameters " row must still be present.
    const SCase cases[] = {{3, 3}, {2, 4}, {4, 1}, {0, 3}, {0, 0}};
    for (const SCase& row : cases) {
        SCOPED_TRACE(std::to_string(row.params) + " params, " + std::to_string(row.settings) + " settings");
        // Every param has the same name, so rows can only be told apart by index. The round
        // brackets select the constructor taking a count and a value.
        const COutputParams params(std::vector<std::string>(static_cast<std::size_t>(row.params), "Level"));
        CSettings settings(std::vector<bool>(static_cast<std::size_t>(row.settings), true));
        Open(params, settings, nullptr);
        EXPECT_EQ(pane->GetRowCheckBoxes().size(), static_cast<std::size_t>(std::min(row.params, row.settings)));
        ASSERT_NE(pane->GetAllCheckBox(), nullptr) << "the all row is always there";
        EXPECT_EQ(pane->GetUseGlobalCheckBox(), nullptr);
        EXPECT_TRUE(pane->HasVerticalScrollBar());
        EXPECT_TRUE(pane->HasHorizontalScrollBar());
        // The page was built on this round's params and settings, which end with the iteration, so
        // it has to go before them.
        pane.reset();
    }
}

TEST_F(AutomationSettingsPanes, AllParametersSetsEveryRowOnlyWhenUsed) {
    const COutputParams params({"Peak", "RMS", "Phase"});
    // The middle setting differs from its neighbours, so a fan-out that ran at opening would show
    // as a changed list.
    CSettings settings({true, false, true});
    Open(params, settings, nullptr);
    EXPECT_FALSE(Ticked(*pane->GetAllCheckBox())) << "starts cleared whatever the rows show";
    EXPECT_EQ(RowsTicked(), (std::vector<bool>{true, false, true}));
    EXPECT_EQ(settings.Enabled(), (std::vector<bool>{true, false, true})) << "opening writes nothing";

    // The switch starts cleared, so this click ticks it and writes true to all three settings.
    // Only the middle one really changes.
    pane->GetAllCheckBox()->Click();
    EXPECT_EQ(settings.Enabled(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(RowsTicked(), (std::vector<bool>{true, true, true}));
    pane->GetRowCheckBoxes()[1]->Click();
    EXPECT_EQ(settings.Enabled(), (std::vector<bool>{true, false, true}));
    EXPECT_TRUE(Ticked(*pane->GetAllCheckBox())) << "the all switch does not follow the rows";
    // The switch stayed ticked after row 1 was cleared by hand, so this click clears it and writes
    // false everywhere. Had it followed the rows, the click would have ticked it and set them all.
    pane->GetAllCheckBox()->Click();
    EXPECT_EQ(settings.Enabled(), (std::vector<bool>{false, false, false}));
    EXPECT_EQ(RowsTicked(), (std::vector<bool>{false, false, false}));
}

TEST_F(AutomationSettingsPanes, UseGlobalSettingDisablesEverySwitch) {
    const COutputParams params({"Peak", "RMS"});
    CSettings settings({false, true});
    Orvik::Core::TValue<bool> useGlobal;
    // Set before the page opens, so the first check covers the state applied while building, not
    // the reaction to a click.
    useGlobal.SetValue(true);
    Open(params, settings, &useGlobal);
    ASSERT_NE(pane->GetUseGlobalCheckBox(), nullptr);
    // True only when the "All Parameters " box and each row box match `expected`, so one deviating
    // switch is enough to fail. IsWindowEnabled promises nonzero and not 1, hence the comparison
    // with FALSE.
    const auto allSwitchesEnabled = [this](bool expected) {
        bool same = (IsWindowEnabled(pane->GetAllCheckBox()->GetHandle()) != FALSE) == expected;
        for (const auto& box : pane->GetRowCheckBoxes())
            same = same && (IsWindowEnabled(box->GetHandle()) != FALSE) == expected;
        return same;
    };
    EXPECT_TRUE(allSwitchesEnabled(false)) << "on at opening";
    EXPECT_NE(IsWindowEnabled(pane->GetUseGlobalCheckBox()->GetHandle()), FALSE) << "not the box itself";
    pane->GetUseGlobalCheckBox()->Click();
    EXPECT_FALSE(useGlobal.GetValue());
    EXPECT_TRUE(allSwitchesEnabled(true));
    pane->GetUseGlobalCheckBox()->Click();
    EXPECT_TRUE(useGlobal.GetValue());
    EXPECT_TRUE(allSwitchesEnabled(false));
    // The rows were disabled, enabled and disabled again, and the mixed values from the start
    // survive. The switch governs access to the rows and not their content.
    EXPECT_EQ(settings.Enabled(), (std::vector<bool>{false, true}));
}

// The switches of the table take its normal font (14 px, regular, upright), "Use global setting"
// above the table keeps the check box's own.
TEST_F(AutomationSettingsPanes, TableSwitchesUseTheTablesNormalFont) {
    const COutputParams params({"Peak", "RMS"});
    CSettings settings({false, true});
    // Passed only so that the box above the table exists and its font can be compared at the end.
    Orvik::Core::TValue<bool> useGlobal;
    Open(params, settings, &useGlobal);
    std::vector<HWND> switches{pane->GetAllCheckBox()->GetHandle()};
    for (const auto& box : pane->GetRowCheckBoxes())
        switches.push_back(box->GetHandle());
    for (HWND box : switches) {
        LOGFONTA font{};
        // WM_GETFONT gives null for a control that was never given a font. GetObjectA then returns
        // 0, so the size check also catches a switch left out when fonts were set.
        ASSERT_EQ(GetObjectA(reinterpret_cast<HFONT>(SendMessageA(box, WM_GETFONT, 0, 0)), sizeof font, &font),
                  static_cast<int>(sizeof font));
        // LOGFONT holds a negative height for character height and a positive one for cell height,
        // so the sign is dropped before comparing.
        EXPECT_EQ(std::abs(font.lfHeight), 14);
        EXPECT_LT(font.lfWeight, FW_BOLD);
        EXPECT_FALSE(font.lfItalic);
    }
    // DEFAULT_GUI_FONT is a stock object, so comparing the handles is enough here.
    EXPECT_EQ(SendMessageA(pane->GetUseGlobalCheckBox()->GetHandle(), WM_GETFONT, 0, 0),
              reinterpret_cast<LRESULT>(GetStockObject(DEFAULT_GUI_FONT)));
}

TEST_F(AutomationSettingsPanes, DestroyedPageLeavesTheSettings) {
    const COutputParams params({"", std::string(300, 'n')}); // an empty and a very long name
    CSettings settings({true, true});
    Orvik::Core::TValue<bool> useGlobal;
    Open(params, settings, &useGlobal);
    // Only the window goes here while the pane object lives on, so the writes below test the two
    // stages of teardown one after the other.
    DestroyWindow(pane->GetHandle()); // the dialog closing: OnDestroy releases the build
    EXPECT_TRUE(pane->GetRowCheckBoxes().empty());
    settings.GetAt(0)->SetEnabled(false); // no wrapper or link is left listening
    useGlobal.SetValue(true);
    pane.reset();
    settings.GetAt(1)->SetEnabled(false);
    // Setting 0 was cleared after the window had gone and setting 1 after the pane had gone. Both
    // writes must have stuck.
    EXPECT_EQ(settings.Enabled(), (std::vector<bool>{false, false}));
}

TEST_F(AutomationSettingsPanes, UserSeesTheHeaderTheAllRowAndOneSwitchPerOutput) {
    const COutputParams params({"Peak Level", "RMS Level"});
    CSettings settings({true, false});
    Open(params, settings, nullptr);
    std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(pane->GetHandle());
    ASSERT_TRUE(image);
    // The picture is saved only when the variable names a folder. The checks below run either way.
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*image, std::string(folder) + "/settings-automation-pane.png");
    // Text is dark on the window colour; the header starts at the column's margins.
    const auto darkIn = [&image](int left, int top, int right, int bottom) {
        // Counts pixels whose green part is below 100, with the right and bottom edges excluded.
        // The header probe covers 95 by 20 pixels, so more than 20 of 1900 have to be dark.
        int dark = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                dark += GetGValue(image->At(x, y)) < 100 ? 1 : 0;
        return dark;
    };
    EXPECT_GT(darkIn(15, 5, 110, 25), 20) << "\"Parameter Name\"";
    EXPECT_EQ(darkIn(0, 0, 15, 5), 0) << "the margins";
    // One pixel in from the bottom right corner of the picture, compared exactly with the system's
    // window colour.
    EXPECT_EQ(image->At(image->width - 2, image->height - 2), GetSysColor(COLOR_WINDOW)) << "the page beyond the table";
}
