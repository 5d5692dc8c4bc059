// The MIDI control-change page in a test window: rows per parameter, the "All Parameters " fan-out,
// Learn from the last received message, "Use global setting" and the release of what it built.
#include "Orvik/Audio/Plugin/SettingsDialogMIDICCPane.h"

#include "Orvik/DataModel/GUIWidgets/ParamTextControl.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/GUI/Cursor.h"
#include "Orvik/GUI/LightWidgetAdapter.h"
#include "Orvik/GUI/LightWidgets/SimpleLightWidgets.h"
#include "Orvik/GUI/Window.h"

#include "Orvik/GUI/GUITestWindows.h"

#include <Platform/Desktop.h>
#include <Platform/Desktop/Controls.h>
#include <Platform/Desktop/Images.h>
#include <Platform/Desktop/Input.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

using Orvik::Audio::Plugin::CMIDICCMessage;
using Orvik::Audio::Plugin::CMIDICCSetting;
using Orvik::Audio::Plugin::CMIDICCSettingsPane;
using Orvik::Audio::Plugin::IMIDICCSetting;
using Orvik::DataModel::GUIWidgets::CGUIParamTextControl;
using Orvik::DataModel::Objects::CCaptureParam;
using Orvik::DataModel::Objects::CParamInfo;
namespace Desktop = Platform::Desktop;

namespace {

// Owns its params through pointers, so their addresses hold while `items` grows. Tests empty and
// refill `items` before opening a page. GetAt does not check its index.
class CPaneParams : public Orvik::Containers::IConstVector<CMIDICCSettingsPane::IConstParam> {
public:
    int GetCount() const override { return static_cast<int>(items.size()); }
    const CMIDICCSettingsPane::IConstParam* GetAt(int index) const override {
        return items[static_cast<std::size_t>(index)].get();
    }
    // The bounds are passed on as given, without ordering them, which lets a test add a range
    // running from 10 down to -10.
    void Add(const char* name, float min, float max, const char* unit) {
        auto param = std::make_unique<CCaptureParam>();
        param->GetWritableInfo().CopyFrom(
            CParamInfo(Orvik::DataModel::Objects::kParamTypeFloat, min, max, min, name, unit));
        items.push_back(std::move(param));
    }
    std::vector<std::unique_ptr<CCaptureParam>> items;
};

// The settings the page edits. `items` is public so that tests can read what was stored and write
// to a setting behind the page's back.
class CPaneSettings : public Orvik::Containers::IVector<IMIDICCSetting> {
public:
    int GetCount() const override { return static_cast<int>(items.size()); }
    const IMIDICCSetting* GetAt(int index) const override { return items[static_cast<std::size_t>(index)].get(); }
    IMIDICCSetting* GetAt(int index) override { return items[static_cast<std::size_t>(index)].get(); }
    // Sets only channel, controller and curve. The enable state and the bounds keep the defaults
    // of a new setting, and the fan-out test relies on it starting disabled.
    void Add(int channel, int controller, int curve) {
        auto setting = std::make_unique<CMIDICCSetting>();
        setting->SetChannel(channel);
        setting->SetController(controller);
        setting->SetCurve(curve);
        items.push_back(std::move(setting));
    }
    std::vector<std::unique_ptr<CMIDICCSetting>> items;
};

class CPaneWindow : public Orvik::GUI::CWindow {
public:
    bool CreateNativeWindow(HWND owner) override { return CreateDialogWindow(owner); }
};

// The controls of the page by class, in reading order (top to bottom, left to right).
std::vector<HWND> ControlsOf(HWND content, const char* className) {
    // Looks at direct children only. A window that can't be described gives an empty list, which
    // the callers' size checks then report.
    Desktop::SWindowInfo info;
    std::vector<std::tuple<long, long, HWND>> found;
    if (Desktop::DescribeWindow(content, info))
        for (HWND child : info.children) {
            Desktop::SWindowInfo childInfo;
            if (Desktop::DescribeWindow(child, childInfo) && childInfo.className == className)
                found.emplace_back(childInfo.windowRect.top, childInfo.windowRect.left, child);
        }
    // Controls of one row differ in height: a row is every control starting within 12 px of its first.
    std::sort(found.begin(), found.end());
    // Gives each control the top of its row's first control. The distance is measured from that
    // first one and not from the neighbour, so small steps do not chain: tops of 100, 108 and 116
    // become 100, 100 and 116.
    long rowTop = 0;
    for (auto& entry : found) {
        if (&entry == &found.front() || std::get<0>(entry) - rowTop > 12)
            rowTop = std::get<0>(entry);
        std::get<0>(entry) = rowTop;
    }
    // The first sort was by exact top. With equal tops inside a row, this one orders the row from
    // left to right.
    std::sort(found.begin(), found.end());
    std::vector<HWND> handles;
    for (const auto& entry : found)
        handles.push_back(std::get<2>(entry));
    return handles;
}

// The "?" for a window that is no edit control matches none of the expected texts, so a wrong
// handle fails a comparison and does not crash the test.
std::string EditText(HWND edit) {
    const auto state = Desktop::DescribeEdit(edit);
    return state ? state->text : "?";
}

// Opens the page in a real window over objects the fixture owns. `pane` is declared after the
// message, the collections and the window, so even without the destructor's reset it would go
// before them.
class MIDICCSettingsPaneTest : public GUITest::CGUIWindowTest {
protected:
    // There are three params but only two settings, so the page should have two rows and "Unused"
    // none. The tests repeat these numbers: row 0 has channel 3, CC 10 and curve 6, row 1 has 4,
    // 11 and 2.
    MIDICCSettingsPaneTest() {
        params.Add("Gain", -20.0f, 20.0f, "dB");
        params.Add("Mix", 0.0f, 100.0f, "");
        params.Add("Unused", 0.0f, 1.0f, "");
        settings.Add(3, 10, 6);
        settings.Add(4, 11, 2);
    }
    // The content is taken out first, while the pane is still whole. The check covers a test that
    // ended before Open() had made a pane.
    ~MIDICCSettingsPaneTest() override {
        if (pane)
            pane->SetContent(nullptr);
        pane.reset();
    }

    // The flavour is set before the native page is created, so the labels and channel range are
    // built for it. The window is shown once the page is in place, and pumping settles the layout
    // before positions are read.
    void Open(bool output, Orvik::Core::TValue<bool>* useGlobal = nullptr) {
        pane = std::make_unique<CMIDICCSettingsPane>(message, params, settings, useGlobal);
        pane->SetOutputFlavour(output);
        window.SetSize({760, 300});
        ASSERT_TRUE(window.Create(nullptr));
        pane->SetSize({740, 280});
        ASSERT_TRUE(pane->CreateInWindow(window));
        window.Show(true);
        Desktop::PumpUntilIdle();
        ASSERT_NE(pane->GetContent(), nullptr);
        // The controls are children of this content window and not of the pane's own, so the
        // searches and clicks below start from here.
        content = pane->GetContent()->GetHandle();
    }
    std::vector<HWND> Edits() { return ControlsOf(content, "Edit"); }
    std::vector<HWND> Buttons() { return ControlsOf(content, "Button"); }
    std::vector<HWND> Lists() { return ControlsOf(content, "ComboBox"); }
    // Enters a text as a user would: focus, text, Return, then focus away. Return reaches the box
    // only through the pumped messages, so the stored value may not be read before this returns.
    void Type(HWND edit, const char* text) {
        SetFocus(edit);
        SendMessageA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
        Desktop::PressKey(VK_RETURN);
        GUITest::PumpTranslatedMessages();
        SetFocus(content);
        Desktop::PumpUntilIdle();
    }
    void ClickButton(HWND button) {
        Desktop::Click(button);
        Desktop::PumpUntilIdle();
    }
    // A handle that is no button counts as not ticked.
    bool Checked(HWND button) {
        const auto state = Desktop::DescribeButton(button);
        return state && state->checked;
    }
    // The light widgets of one kind on the content, in the order the page built them.
    template <class Kind> std::vector<Kind*> LightWidgets() {
        // Walks one level, the children of the root light widget, and keeps those of the wanted
        // kind. Content that is no light widget adapter gives an empty list.
        std::vector<Kind*> found;
        auto* adapter = dynamic_cast<Orvik::GUI::CLightWidgetAdapter*>(pane->GetContent());
        if (adapter == nullptr)
            return found;
        // The created iterator belongs to the caller, so it is put in a unique_ptr at once.
        const std::unique_ptr<Orvik::Containers::I2WaysIterator<Orvik::GUI::ILightWidget>> children(
            adapter->GetRootLightWidget()->CreateChildrenIterator());
        for (children->First(); !children->IsDone(); children->Next())
            if (auto* widget = dynamic_cast<Kind*>(children->GetCurrent()))
                found.push_back(widget);
        return found;
    }
    // The min and max text controls in row order: row 0's min, row 0's max, row 1's min...
    std::vector<CGUIParamTextControl*> BoundControls() { return LightWidgets<CGUIParamTextControl>(); }
    // A client point of the content inside the control.
    static POINT Inside(CGUIParamTextControl& control) {
        // 10 px from the left edge and half way down, well inside a control that is 70 px wide.
        const Orvik::Core::C2DPoint position = control.GetPositionInWindow();
        return POINT{position.x + 10, position.y + control.GetSize().height / 2};
    }

    CMIDICCMessage message;
    CPaneParams params;
    CPaneSettings settings;
    CPaneWindow window;
    std::unique_ptr<CMIDICCSettingsPane> pane;
    HWND content = nullptr;
};

// Edits in reading order: the "All Parameters " channel, then channel and CC of each row.
TEST_F(MIDICCSettingsPaneTest, OneRowPerIndexOfTheShorterCollectionShowingItsSetting) {
    // Two settings against three params make two rows, so there are 1 + 2 * 2 = 5 edits.
    Open(false);
    EXPECT_EQ(pane->GetRowCount(), 2);
    const std::vector<HWND> edits = Edits();
    ASSERT_EQ(edits.size(), 5u);
    EXPECT_EQ(EditText(edits[0]), "0") << "the input page's All channel starts at 0";
    EXPECT_EQ(EditText(edits[1]), "3");
    EXPECT_EQ(EditText(edits[2]), "10");
    EXPECT_EQ(EditText(edits[3]), "4");
    EXPECT_EQ(EditText(edits[4]), "11");
}

enum class EFont { kNormal, kBold, kBoldItalic };

struct SLabel {
    std::string text;
    EFont font;
};

// The labels of the table in reading order, each in its font: the header, "All Parameters " and the
// parameters' names.
class MIDICCSettingsPaneHeaders : public MIDICCSettingsPaneTest, public testing::WithParamInterface<bool> {};

TEST_P(MIDICCSettingsPaneHeaders, LabelsReadAsTheFlavourSays) {
    const bool output = GetParam();
    Open(output);
    // Ten header labels, the "All Parameters " label and two names make 13. "Unused" is missing
    // because it has no setting, and the size check would catch a label for it.
    const std::vector<SLabel> expected{{"Parameter Name", EFont::kBold},
                                       {"Channel", EFont::kBold},
                                       {output ? "(1-16)" : "(0-16)", EFont::kNormal},
                                       {"CC", EFont::kBold},
                                       {"(0-127)", EFont::kNormal},
                                       {"Enable", EFont::kBold},
                                       {"MIDI", EFont::kBold},
                                       {"Response", EFont::kBold},
                                       {"Min", EFont::kBold},
                                       {"Max", EFont::kBold},
                                       {"All Parameters ", EFont::kBoldItalic},
                                       {"Gain", EFont::kNormal},
                                       {"Mix", EFont::kNormal}};
    const auto labels = LightWidgets<Orvik::GUI::LightWidgets::CTextLightWidget>();
    ASSERT_EQ(labels.size(), expected.size());
    for (std::size_t index = 0; index < labels.size(); ++index) {
        SCOPED_TRACE(expected[index].text);
        EXPECT_STREQ(labels[index]->GetText().GetValue(), expected[index].text.c_str());
        const Orvik::Graphics::IFont& font = labels[index]->GetTextDrawer().GetFont();
        EXPECT_EQ(font.GetHeight(), 14);
        // 700 is the weight of both bold kinds, so the italic flag below is what tells the "All
        // Parameters " label from the headers.
        EXPECT_EQ(font.GetWeight() == 700, expected[index].font != EFont::kNormal);
        EXPECT_EQ(font.IsItalic(), expected[index].font == EFont::kBoldItalic);
    }
}

// Runs the test with false for the input page and with true for the output page.
INSTANTIATE_TEST_SUITE_P(Flavours, MIDICCSettingsPaneHeaders, testing::Bool());

// `typed` goes into row 0's channel and `stored` is what its setting must then hold. `allChannel`
// is what the "All Parameters " channel shows at opening.
struct SChannelCase {
    bool output;
    const char* typed;
    int stored;
    const char* allChannel;
};

class MIDICCSettingsPaneChannels : public MIDICCSettingsPaneTest, public testing::WithParamInterface<SChannelCase> {};

TEST_P(MIDICCSettingsPaneChannels, TypedChannelIsBroughtIntoThePagesRange) {
    const SChannelCase& c = GetParam();
    Open(c.output);
    const std::vector<HWND> edits = Edits();
    ASSERT_EQ(edits.size(), 5u);
    // The text is the lowest channel of the flavour, 0 or 1, although the rows hold 3 and 4. The
    // control does not take its start from them.
    EXPECT_EQ(EditText(edits[0]), c.allChannel);
    Type(edits[1], c.typed);
    EXPECT_EQ(settings.items[0]->GetChannel(), c.stored);
}

// Zero is kept on the input page and raised to 1 on the output page. 40 is lowered to 16, and 16
// itself passes unchanged.
INSTANTIATE_TEST_SUITE_P(Flavours, MIDICCSettingsPaneChannels,
                         testing::Values(SChannelCase{false, "0", 0, "0"}, SChannelCase{true, "0", 1, "1"},
                                         SChannelCase{false, "40", 16, "0"}, SChannelCase{true, "16", 16, "1"}));

TEST_F(MIDICCSettingsPaneTest, TypedControllerIsBroughtIntoZeroTo127) {
    Open(true);
    // Index 2 is row 0's CC, after the "All Parameters " channel and the row's own channel.
    const HWND controller = Edits()[2];
    // The entries build on each other: "x" holds no number and leaves the 64 stored by the entry
    // before it.
    const std::pair<const char*, int> cases[] = {{"200", 127}, {"-5", 0}, {"64", 64}, {"x", 64}};
    for (const auto& [typed, stored] : cases) {
        Type(controller, typed);
        EXPECT_EQ(settings.items[0]->GetController(), stored) << typed;
    }
}

TEST_F(MIDICCSettingsPaneTest, AllParametersColumnsFanOutAndRowsKeepTheirValuesUntilThen) {
    Open(false);
    EXPECT_EQ(settings.items[0]->GetChannel(), 3) << "adding a destination never synchronises";
    EXPECT_EQ(settings.items[1]->GetCurve(), 2);
    EXPECT_FALSE(settings.items[0]->IsEnabled());
    // One entry replaces two different channels, 3 and 4, so both rows prove that the value was
    // passed on.
    Type(Edits()[0], "7");
    EXPECT_EQ(settings.items[0]->GetChannel(), 7);
    EXPECT_EQ(settings.items[1]->GetChannel(), 7);
    EXPECT_EQ(settings.items[0]->GetController(), 10) << "the CC column has no All control";

    ClickButton(Buttons()[0]); // the All enable box
    EXPECT_TRUE(settings.items[0]->IsEnabled());
    EXPECT_TRUE(settings.items[1]->IsEnabled());

    // The lists are the "All Parameters " response, then row 0's and row 1's.
    const std::vector<HWND> lists = Lists();
    ASSERT_EQ(lists.size(), 3u);
    const auto all = Desktop::DescribeComboBox(lists[0]);
    ASSERT_TRUE(all.has_value());
    // A curve is stored as its position in this list of 13, so 6 is "Linear" in the middle and row
    // 1's curve 2 is "Fast 3".
    EXPECT_EQ(all->items, (std::vector<std::string>{"Fast 5", "Fast 4", "Fast 3", "Fast 2", "Fast 1", "Fast", "Linear",
                                                    "Slow", "Slow 1", "Slow 2", "Slow 3", "Slow 4", "Slow 5"}));
    EXPECT_EQ(all->selection, 6) << "Linear";
    EXPECT_EQ(Desktop::DescribeComboBox(lists[2])->selection, 2) << "a row shows its own curve";
    ASSERT_TRUE(Desktop::OpenComboBoxList(lists[0]));
    ASSERT_TRUE(Desktop::PickComboBoxItem(lists[0], 9)); // "Slow 2"
    Desktop::PumpUntilIdle();
    // Checks the row's list as well as the settings, since the value has to get through to the
    // row's display and not just into storage.
    EXPECT_EQ(Desktop::DescribeComboBox(lists[1])->selection, 9);
    EXPECT_EQ(settings.items[0]->GetCurve(), 9);
    EXPECT_EQ(settings.items[1]->GetCurve(), 9);

    // Now the other way round: a setting is changed directly, and the "All Parameters " channel
    // must go on showing the 7 typed into it.
    settings.items[0]->SetChannel(12);
    Desktop::PumpUntilIdle();
    EXPECT_EQ(EditText(Edits()[0]), "7") << "the All controls do not follow the rows";
}

// Buttons in reading order: All enable, then per row the enable box and Learn.
TEST_F(MIDICCSettingsPaneTest, LearnIsExclusiveAndFollowsMessagesUntilSwitchedOff) {
    message.SetChannel(5);
    message.SetController(127); // received before the page opened
    Open(false);
    // Index 0 is the "All Parameters " enable box, 1 and 2 are row A's enable box and Learn, 3 and
    // 4 are row B's.
    const std::vector<HWND> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 5u);
    const HWND learnA = buttons[2];
    const HWND learnB = buttons[4];
    Desktop::SWindowInfo learnInfo;
    ASSERT_TRUE(Desktop::DescribeWindow(learnA, learnInfo));
    EXPECT_EQ(learnInfo.text, "Learn");
    // Learn is a check box drawn like a push button, which is why Checked() can tell whether it is
    // on.
    EXPECT_NE(learnInfo.style & BS_PUSHLIKE, 0u);

    // The click alone must copy channel 5 and controller 127. No new message arrives in between.
    ClickButton(learnA);
    EXPECT_TRUE(Checked(learnA));
    EXPECT_EQ(settings.items[0]->GetChannel(), 5);
    EXPECT_EQ(settings.items[0]->GetController(), 127);

    message.SetChannel(9);
    Desktop::PumpUntilIdle();
    EXPECT_EQ(settings.items[0]->GetChannel(), 9) << "Learn follows each new message";
    EXPECT_TRUE(Checked(learnA)) << "a received message never switches Learn off";

    // Row B takes the current channel 9 at once, and the same click releases row A's Learn.
    ClickButton(learnB);
    EXPECT_TRUE(Checked(learnB));
    EXPECT_FALSE(Checked(learnA)) << "two rows never learn at once";
    EXPECT_EQ(settings.items[1]->GetChannel(), 9);
    // No messages are pumped before the checks, so the learning row has to be updated within this
    // call.
    message.SetController(64);
    EXPECT_EQ(settings.items[0]->GetController(), 127) << "row A stopped learning";
    EXPECT_EQ(settings.items[1]->GetController(), 64);

    ClickButton(learnB);
    message.SetController(1);
    EXPECT_EQ(settings.items[1]->GetController(), 64) << "switched off: no more learning";
}

TEST_F(MIDICCSettingsPaneTest, LearnOnTheOutputPageNeverStoresChannelZero) {
    Open(true); // no message yet: channel 0
    // The message still has channel 0 and the row holds 3, so the stored 1 can only be the learned
    // 0 raised to the output page's lowest channel.
    ClickButton(Buttons()[2]);
    EXPECT_EQ(settings.items[0]->GetChannel(), 1);
}

TEST_F(MIDICCSettingsPaneTest, UseGlobalSettingDisablesEveryControlButItself) {
    Orvik::Core::TValue<bool> useGlobal(true);
    Open(false, &useGlobal);
    std::vector<HWND> controls = Edits();
    const std::vector<HWND> buttons = Buttons();
    // The "Use global setting" box stands above the table and so comes first in reading order. The
    // indices of all other buttons move up by one compared with a page without it.
    ASSERT_EQ(buttons.size(), 6u);
    const HWND useGlobalBox = buttons[0];
    EXPECT_TRUE(Checked(useGlobalBox));
    EXPECT_TRUE(IsWindowEnabled(useGlobalBox));
    // Starts at the second button: the box itself must stay usable, or the user could not switch
    // the setting off again.
    controls.insert(controls.end(), buttons.begin() + 1, buttons.end());
    const std::vector<HWND> lists = Lists();
    ASSERT_EQ(lists.size(), 3u);
    controls.insert(controls.end(), lists.begin(), lists.end());
    // The min and max controls are light widgets and not child windows, so IsWindowEnabled cannot
    // judge them and they are asked directly.
    const std::vector<CGUIParamTextControl*> bounds = BoundControls();
    ASSERT_EQ(bounds.size(), 4u);
    for (HWND control : controls)
        EXPECT_FALSE(IsWindowEnabled(control)) << "on at opening: disabled at once";
    for (CGUIParamTextControl* bound : bounds)
        EXPECT_FALSE(bound->IsEnabled()) << "the min and max columns too";
    ClickButton(useGlobalBox);
    EXPECT_FALSE(useGlobal.GetValue());
    for (HWND control : controls)
        EXPECT_TRUE(IsWindowEnabled(control));
    for (CGUIParamTextControl* bound : bounds)
        EXPECT_TRUE(bound->IsEnabled());
}

TEST_F(MIDICCSettingsPaneTest, EmptyCollectionsGiveOnlyTheAllParametersRow) {
    params.items.clear();
    settings.items.clear();
    Open(true);
    EXPECT_EQ(pane->GetRowCount(), 0);
    // What remains is the "All Parameters " channel and its enable box.
    EXPECT_EQ(Edits().size(), 1u);
    EXPECT_EQ(Buttons().size(), 1u);
}

TEST_F(MIDICCSettingsPaneTest, SettingsChangedAfterThePageIsGoneReachNoListener) {
    Orvik::Core::TValue<bool> useGlobal(false);
    Open(false, &useGlobal);
    // Learn is switched on first so that the page is following the message at the moment it is
    // destroyed. Index 3 allows for the "Use global setting" box at 0.
    ClickButton(Buttons()[3]); // Learn of row A
    // Destroys the parent and not the page itself. The pane object is still there, but its row
    // count has to fall to 0.
    DestroyWindow(window.GetHandle());
    Desktop::PumpUntilIdle();
    EXPECT_EQ(pane->GetRowCount(), 0);
    // These calls change each kind of object the page was connected to: the message, the settings
    // and the global switch. A listener left behind would be called here, after its controls were
    // gone.
    message.SetChannel(2);
    settings.items[0]->SetChannel(8);
    settings.items[1]->SetEnabled(true);
    useGlobal.SetValue(true);
    pane->SetContent(nullptr);
    pane.reset();
    message.SetController(3);
    settings.items[0]->SetCurve(1);
    EXPECT_EQ(settings.items[0]->GetChannel(), 8);
}

TEST_F(MIDICCSettingsPaneTest, OddDescriptionsAndLongCollectionsBuildEveryRow) {
    params.items.clear();
    settings.items.clear();
    // Odd inputs for the labels: an empty name, one of 300 characters, a unit with format
    // characters and bytes outside ASCII, and a range whose minimum lies above its maximum.
    params.Add("", 0.0f, 1.0f, "");
    params.Add(std::string(300, 'N').c_str(), 0.0f, 1.0f, "%s{unit}\xc2\xb5");
    params.Add("Inverted", 10.0f, -10.0f, "Hz");
    // Adds 61 params to the three above, 64 in all. The 65 settings are one too many, so the
    // params limit the rows this time.
    for (int index = 3; index < 64; ++index)
        params.Add("Band", 0.0f, 1.0f, "");
    for (int index = 0; index < 65; ++index)
        settings.Add(1 + index % 16, index % 128, index % 13);
    Open(true);
    EXPECT_EQ(pane->GetRowCount(), 64);
    EXPECT_EQ(Edits().size(), 1u + 2u * 64u);
    // The long name makes the table wider than the page: a line is 20 px down, 5 px across.
    RECT before{};
    RECT after{};
    GetWindowRect(content, &before);
    ASSERT_TRUE(Desktop::Scroll(pane->GetHandle(), SB_VERT, SB_LINEDOWN));
    ASSERT_TRUE(Desktop::Scroll(pane->GetHandle(), SB_HORZ, SB_LINERIGHT));
    Desktop::PumpUntilIdle();
    GetWindowRect(content, &after);
    // Scrolling down moves the content up, and scrolling right moves it left, so the old position
    // minus the new one is positive.
    EXPECT_EQ(before.top - after.top, 20);
    EXPECT_EQ(before.left - after.left, 5);
    // 50 lies outside the range of "Inverted", 10 to -10. An open page that limited the value to
    // the range would write it back changed.
    settings.items[2]->SetMin(50.0f);
    Desktop::PumpUntilIdle();
    EXPECT_EQ(settings.items[2]->GetMin(), 50.0f) << "the page writes nothing by itself";
}

// Entering the value the "All Parameters " control already shows still sets it in every row: the
// user's way to bring every row back to the page's lowest channel or to "Linear".
TEST_F(MIDICCSettingsPaneTest, ReenteringTheAllValueSetsItInEveryRow) {
    Open(false);
    ASSERT_EQ(EditText(Edits()[0]), "0");
    // The text entered equals the text shown, so nothing changes in the control itself. The rows
    // hold 3 and 4 and must still both become 0.
    Type(Edits()[0], "0");
    EXPECT_EQ(settings.items[0]->GetChannel(), 0);
    EXPECT_EQ(settings.items[1]->GetChannel(), 0);

    const HWND allResponse = Lists()[0];
    ASSERT_EQ(Desktop::DescribeComboBox(allResponse)->selection, 6);
    ASSERT_TRUE(Desktop::PickComboBoxItem(allResponse, 6)); // "Linear" again
    Desktop::PumpUntilIdle();
    // Row 1 had curve 2, so it is the one that proves the repeated choice was passed on. Row 0 was
    // at 6 from the start.
    EXPECT_EQ(settings.items[1]->GetCurve(), 6);
    EXPECT_EQ(Desktop::DescribeComboBox(Lists()[2])->selection, 6);
}

// The controls of the table write in the table's normal font (14 px, regular, upright); the list
// of "Use global setting" stands outside the table.
TEST_F(MIDICCSettingsPaneTest, TableControlsUseTheTablesNormalFont) {
    Orvik::Core::TValue<bool> useGlobal(false);
    Open(false, &useGlobal);
    std::vector<HWND> controls = Edits();
    const std::vector<HWND> buttons = Buttons();
    ASSERT_EQ(buttons.size(), 6u);
    // Leaves out the first button, "Use global setting", which is not part of the table.
    controls.insert(controls.end(), buttons.begin() + 1, buttons.end());
    const std::vector<HWND> lists = Lists();
    controls.insert(controls.end(), lists.begin(), lists.end());
    for (HWND control : controls) {
        const auto font = reinterpret_cast<HFONT>(SendMessageA(control, WM_GETFONT, 0, 0));
        LOGFONTA description{};
        // A control without a font of its own would answer null above, and the size returned for
        // it would not match.
        ASSERT_EQ(GetObjectA(font, sizeof description, &description), static_cast<int>(sizeof description));
        EXPECT_EQ(std::abs(description.lfHeight), 14);
        EXPECT_LT(description.lfWeight, FW_BOLD);
        EXPECT_FALSE(description.lfItalic);
    }
}

// `control` counts through both rows: divided by 2 it gives the row, and its remainder tells min
// (0) from max (1). For example, 3 is row 1's max.
struct SBoundCase {
    int control;       // row 0's min, row 0's max, row 1's min, row 1's max
    const char* shown; // the setting's bound as the page shows it
    float reset;       // the bound after a reset
};

class MIDICCSettingsPaneBounds : public MIDICCSettingsPaneTest, public testing::WithParamInterface<SBoundCase> {};

// Min and max in the parameter's own text conversion, followed by its unit when it has one and by
// nothing when it has none; a reset gives the parameter's minimum or maximum.
TEST_P(MIDICCSettingsPaneBounds, ShowTheBoundAndResetToTheParametersEnd) {
    const SBoundCase& c = GetParam();
    params.items.clear();
    params.Add("Gain", -20.0f, 20.0f, "dB");
    params.Add("Frequency", 20.0f, 20000.0f, "");
    // Each bound differs from the end of its param's range, so a reset that did nothing would not
    // pass for a correct one.
    settings.items[0]->SetMin(-6.0f);
    settings.items[0]->SetMax(12.0f);
    settings.items[1]->SetMin(100.0f);
    settings.items[1]->SetMax(5000.0f);
    Open(false);
    const std::vector<CGUIParamTextControl*> bounds = BoundControls();
    ASSERT_EQ(bounds.size(), 4u);
    CGUIParamTextControl& control = *bounds[static_cast<std::size_t>(c.control)];
    EXPECT_STREQ(control.GetTextViewer().GetValue(), c.shown);
    // Builds the name the bound's own param must have. Control 3 gives "Max Frequency".
    const std::string name = std::string(c.control % 2 == 0 ? "Min " : "Max ") + (c.control < 2 ? "Gain" : "Frequency");
    EXPECT_STREQ(control.GetTextViewer().GetParam()->GetInfo().GetName(), name.c_str());

    // A right click is what resets a bound. It is sent to the content window at a point inside the
    // control, as the control has no window to click.
    Desktop::Click(content, Inside(control), Desktop::EButton::Right);
    Desktop::PumpUntilIdle();
    IMIDICCSetting& setting = *settings.items[static_cast<std::size_t>(c.control / 2)];
    // Only the bound under the pointer is compared, in the setting of row control / 2.
    EXPECT_EQ(c.control % 2 == 0 ? setting.GetMin() : setting.GetMax(), c.reset);
}

// The values are shown with two decimals. "Gain" adds its unit after a space, while "Frequency"
// has none and must not end in a space.
INSTANTIATE_TEST_SUITE_P(Columns, MIDICCSettingsPaneBounds,
                         testing::Values(SBoundCase{0, "-6.00 dB", -20.0f}, SBoundCase{1, "12.00 dB", 20.0f},
                                         SBoundCase{2, "100.00", 20.0f}, SBoundCase{3, "5000.00", 20000.0f}));

// How every min and max control sits and answers: 70 px wide, one line centred vertically and
// right-aligned, the vertical-resize cursor, and 100 px of drag or 100 key steps for the range.
TEST_F(MIDICCSettingsPaneTest, BoundControlsTakeTheWholeRangeInOneHundredPixelsOrSteps) {
    Open(false);
    const std::vector<CGUIParamTextControl*> bounds = BoundControls();
    ASSERT_EQ(bounds.size(), 4u);
    // A system cursor is shared, so loading it again gives the same handle and the handles can be
    // compared.
    const HCURSOR resize = LoadCursorA(nullptr, IDC_SIZENS);
    for (CGUIParamTextControl* control : bounds) {
        EXPECT_EQ(control->GetSize().width, 70);
        const Orvik::Graphics::CTextFormat& format = control->GetTextDrawer().GetFormat();
        EXPECT_TRUE(format.IsSingleLine());
        EXPECT_EQ(format.verticalAlignment, Orvik::Graphics::CTextFormat::kVCenter);
        EXPECT_EQ(format.horizontalAlignment, Orvik::Graphics::CTextFormat::kRight);
        ASSERT_NE(control->GetCursor(), nullptr);
        EXPECT_EQ(control->GetCursor()->GetHandle(), resize);
        EXPECT_TRUE(control->GetTextViewer().GetFormatter().GetValueSuffix());
    }

    // Row 1 ("Mix", 0 to 100) from a max of 0: half the range up for 50 px, one step for a key.
    CGUIParamTextControl& mixMax = *bounds[3];
    // The mouse calls below use screen positions, so the point in the content window is converted.
    POINT start = Inside(mixMax);
    ClientToScreen(content, &start);
    ASSERT_TRUE(Desktop::PressButton(Desktop::EButton::Left, start));
    // Screen y grows downwards, so 50 px less is a drag upwards. At 100 px for the range of 100
    // this raises the max from 0 to 50.
    ASSERT_TRUE(Desktop::MoveMouse(POINT{start.x, start.y - 50}));
    ASSERT_TRUE(Desktop::ReleaseButton(Desktop::EButton::Left));
    Desktop::PumpUntilIdle();
    EXPECT_NEAR(settings.items[1]->GetMax(), 50.0f, 1e-3f);
    // The drag ended 50 px above the control, so the pointer is brought back over it before the
    // key is pressed.
    Desktop::MoveMouse(start);
    Desktop::PressKey(VK_UP);
    Desktop::PumpUntilIdle();
    // One step is a hundredth of the range, here 1, added to the 50 left by the drag.
    EXPECT_NEAR(settings.items[1]->GetMax(), 51.0f, 1e-3f);
}

// Two hundred rows: every row is built and shows its own setting, and the last one is as live as the
// first.
TEST_F(MIDICCSettingsPaneTest, TwoHundredRowsEachShowTheirOwnSetting) {
    params.items.clear();
    settings.items.clear();
    for (int index = 0; index < 200; ++index) {
        params.Add(("Band " + std::to_string(index)).c_str(), 0.0f, 1.0f, "");
        settings.Add(1 + index % 16, index % 128, index % 13);
    }
    Open(false);
    ASSERT_EQ(pane->GetRowCount(), 200);
    const std::vector<HWND> edits = Edits();
    ASSERT_EQ(edits.size(), 1u + 2u * 200u);
    // Worked out for index 199: the channel is 1 + 7 = 8 and the controller 199 - 128 = 71. Its
    // two edits are 399 and 400, the last of 401.
    EXPECT_EQ(EditText(edits[2 * 199 + 1]), std::to_string(1 + 199 % 16));
    EXPECT_EQ(EditText(edits[2 * 199 + 2]), std::to_string(199 % 128));
    Type(edits[0], "9");
    // The last row was at channel 8, so the 9 typed at the top has travelled through all 200 rows.
    EXPECT_EQ(settings.items[199]->GetChannel(), 9);
}

// The table as the user sees it: header, "All Parameters " row, spacer, one row per parameter, the
// min and max texts right-aligned in their 70-px column. Fonts vary between machines, so the probes
// look only at where controls sit and at colours with a tolerance.
TEST_F(MIDICCSettingsPaneTest, TableLayoutSnapshot) {
    Open(false);
    Desktop::PumpUntilIdle();
    const std::optional<Desktop::SImage> image = Desktop::CaptureWindow(window.GetHandle());
    ASSERT_TRUE(image.has_value());
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Desktop::SavePng(*image, std::string(folder) + "/midi-cc-pane.png");
    const std::vector<HWND> edits = Edits();
    const std::vector<HWND> lists = Lists();
    ASSERT_EQ(edits.size(), 5u);
    ASSERT_EQ(lists.size(), 3u);
    RECT allChannel{};
    RECT firstChannel{};
    RECT firstCC{};
    RECT firstList{};
    GetWindowRect(edits[0], &allChannel);
    GetWindowRect(edits[1], &firstChannel);
    GetWindowRect(edits[2], &firstCC);
    GetWindowRect(lists[1], &firstList);
    EXPECT_EQ(allChannel.right - allChannel.left, 30);
    EXPECT_EQ(allChannel.bottom - allChannel.top, 20);
    EXPECT_EQ(firstList.right - firstList.left, 72);
    RECT learn{};
    // Without the "Use global setting" box, index 2 is row 0's Learn.
    GetWindowRect(Buttons()[2], &learn);
    EXPECT_EQ(learn.right - learn.left, 60);
    EXPECT_EQ(learn.bottom - learn.top, 25);
    EXPECT_TRUE(pane->HasVerticalScrollBar());
    EXPECT_TRUE(pane->HasHorizontalScrollBar());
    EXPECT_EQ(allChannel.left, firstChannel.left) << "one table: the columns line up";
    // The gap is measured from the bottom of one edit to the top of the next, so it has to hold
    // the 5 px spacer row and at least 5 px of table spacing.
    EXPECT_GE(firstChannel.top - allChannel.bottom, 5 + 5) << "the spacer row and the table's spacing";
    EXPECT_GE(firstCC.left - firstChannel.right, 10) << "column spacing";
    // The content's background is the window colour left of the first row's name.
    POINT inWindow{firstChannel.left, firstChannel.top};
    // The edit's position is in screen coordinates and the picture needs the window's. This has to
    // come before the local colour named `window` below, which hides the fixture's window.
    ScreenToClient(window.GetHandle(), &inWindow);
    const COLORREF background = image->At(2, inWindow.y + 2);
    const COLORREF window = GetSysColor(COLOR_WINDOW);
    // Adds up the differences of red, green and blue and accepts 24 in total, for example 8 in
    // each.
    EXPECT_LE(std::abs(GetRValue(background) - GetRValue(window)) +
                  std::abs(GetGValue(background) - GetGValue(window)) +
                  std::abs(GetBValue(background) - GetBValue(window)),
              24);
}

} // namespace
