// Tests of the skin's edit boxes through the stand-in's "Edit" control: the live-update defaults,
// typed text read as a number, clamped and shown in the param's own format (a table of texts,
// good and bad), the string written at every keystroke inside one gesture, a change of the source
// while the user types, the held control outliving the edit box, re-binding, and what the user sees.
#include "Orvik/DataModel/GUIWidgets/SysParamTextEditBox.h"
#include "Orvik/DataModel/GUIWidgets/SysStringEditBox.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"
#include "Platform/Desktop/Images.h"

#include "Orvik/DataModel/EventCounter.h"

#include "../../GUI/Widgets/ContentPanelTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using Orvik::DataModel::GUIWidgets::CGUISysParamTextEditBox;
using Orvik::DataModel::GUIWidgets::CGUISysStringEditBox;
namespace EditBoxObjects = Orvik::DataModel::Objects;

namespace {

// The value goes in last, once type, formatter, range and unit describe the param it belongs to.
// With these settings 2.5 and "Hz" read "2.50 Hz" in the tests below.
void DescribeEditBoxParam(EditBoxObjects::CCaptureParam& param, float min, float max, const char* unit, float value) {
    EditBoxObjects::IParamInfo& info = param.GetWritableInfo();
    info.SetType(EditBoxObjects::kParamTypeFloat);
    info.SetValueToText(EditBoxObjects::CreateDefaultValueToText(EditBoxObjects::kParamTypeFloat), true);
    info.SetMin(min);
    info.SetMax(max);
    info.SetUnit(unit);
    param.SetValue(value);
}

// Reads the text from the native window rather than through the box object, so a comparison covers
// what the control really holds.
std::string SysEditBoxTextOf(HWND window) { return Platform::Desktop::DescribeEdit(window).value().text; }

// The param's captures and values, and the string's, in one log.
class CSysEditBoxLog {
public:
    // Takes either source type, since both offer the same three events; the overloads of Text
    // choose how a value is written. The callbacks keep `this` and a reference to the source, so
    // the log must stay where it was built and the source must outlive its use.
    template <class Source>
    explicit CSysEditBoxLog(Source& source)
        : m_begins(source.GetBeginCaptureEvent(), [this] { entries.push_back("begin"); }),
          m_ends(source.GetEndCaptureEvent(), [this] { entries.push_back("end"); }),
          m_values(source.GetValueChangedEvent(), [this, &source] { entries.push_back("value " + Text(source)); }) {}

    // Declared before the counters, so it is built before them and destroyed after them: a
    // callback never meets a dead vector.
    std::vector<std::string> entries;

private:
    // std::to_string writes six decimals, so 2.5 is logged as "value 2.500000", not in the param's
    // own format.
    static std::string Text(EditBoxObjects::CCaptureParam& param) { return std::to_string(param.GetValue()); }
    static std::string Text(EditBoxObjects::CCaptureString& string) { return string.GetValue(); }

    OrvikTest::CEventCounter m_begins;
    OrvikTest::CEventCounter m_ends;
    OrvikTest::CEventCounter m_values;
};

// A float param over [-20, 20] in Hz holding 2.5, a string "draft", and the content widget's
// neighbour that takes the focus from the boxes.
class SysEditBoxes : public GUITest::CContentPanelTest {
protected:
    SysEditBoxes() {
        // 2.5 lies inside the range and is not 0, so a param left alone can be told from one set
        // to 0 or to an end of the range.
        DescribeEditBoxParam(param, -20.0f, 20.0f, "Hz", 2.5f);
        string.SetValue("draft");
    }

    // Gives the box the focus, replaces the control's text as the user would have typed it, then
    // presses Return and leaves the box.
    static void EnterAndLeave(Orvik::GUI::Widgets::CTextEditBoxBase& box, HWND elsewhere, const std::string& typed) {
        // The focus comes first because it opens the capture that Return and the later loss of
        // focus are tested against.
        SetFocus(box.GetHandle());
        // WM_SETTEXT replaces the whole content, so nothing has to be selected first, and
        // SendMessage returns only after the control has handled it.
        SendMessageA(box.GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(typed.c_str()));
        Platform::Desktop::PressKey(VK_RETURN);
        // The Return has to be handled while the box still has the focus, so the queue is emptied
        // before the focus moves.
        GUITest::PumpTranslatedMessages();
        SetFocus(elsewhere);
    }

    // Both sources belong to the fixture, so they outlive the boxes that a test body binds to them
    // as locals.
    EditBoxObjects::CCaptureParam param;
    EditBoxObjects::CCaptureString string;
};

} // namespace

TEST_F(SysEditBoxes, StringBoxUpdatesLiveAndParamBoxOnCommitShowingTheirSources) {
    CGUISysStringEditBox stringBox(string);
    CGUISysParamTextEditBox paramBox(param);
    // Read before Create, so these are the defaults set by construction alone.
    EXPECT_TRUE(stringBox.GetLiveUpdate());
    EXPECT_FALSE(paramBox.GetLiveUpdate());
    paramBox.SetPosition({0, 40});
    ASSERT_TRUE(stringBox.Create(content));
    ASSERT_TRUE(paramBox.Create(content));
    EXPECT_EQ(SysEditBoxTextOf(stringBox.GetHandle()), "draft");
    EXPECT_EQ(SysEditBoxTextOf(paramBox.GetHandle()), "2.50 Hz");
    // Compares addresses: the box's control must be bound to this very param, not to one that
    // merely has an equal value.
    EXPECT_EQ(paramBox.GetParamTextControl().GetParam(), &param);
    EXPECT_STREQ(stringBox.GetStringControl().GetValue(), "draft");
}

// Runs every row through one box, so a bad text must also leave the box usable for the next row.
TEST_F(SysEditBoxes, TypedTextSetsTheParamFromItsLeadingDecimalNumberClampedAndShowsItsFormat) {
    struct SCase {
        std::string typed;
        float value;
        // Null skips the check of the shown text for that row; the value is still compared.
        const char* shown;
    };
    // "  -3.5e1 Hz" skips the blanks, reads -35 and is clamped to -20. The typed unit scales
    // nothing, so "7.25 kHz" gives 7.25. "0x10" stops at the x and gives 0, and a number too large
    // for a float ends at the limit of its sign. Without a leading decimal number, as in "inf" or
    // "abc", the old 2.5 stays.
    const std::vector<SCase> cases = {
        {"  -3.5e1 Hz", -20.0f, "-20.00 Hz"},
        {"12", 12.0f, "12.00 Hz"},
        {"7.25 kHz", 7.25f, "7.25 Hz"},
        {"abc", 2.5f, "2.50 Hz"},
        {"", 2.5f, "2.50 Hz"},
        {"   ", 2.5f, "2.50 Hz"},
        {"-", 2.5f, "2.50 Hz"},
        {"+", 2.5f, "2.50 Hz"},
        {"inf", 2.5f, "2.50 Hz"},
        {"nan", 2.5f, "2.50 Hz"},
        {"0x10", 0.0f, "0.00 Hz"},
        {"1e999", 20.0f, "20.00 Hz"},
        {"-1e999", -20.0f, "-20.00 Hz"},
        {"-1e-999", 0.0f, nullptr}, // the sign of a zero is the formatter's
        {std::string(10000, '9'), 20.0f, "20.00 Hz"},
        {std::string(10000, 'x'), 2.5f, "2.50 Hz"},
        {"\xff\xfe 4", 2.5f, "2.50 Hz"},
        {"4\xff\xfe", 4.0f, "4.00 Hz"},
    };
    CGUISysParamTextEditBox box(param);
    ASSERT_TRUE(box.Create(content));
    for (const SCase& row : cases) {
        // Cut to 20 characters because two rows are 10000 long.
        SCOPED_TRACE(row.typed.substr(0, 20));
        // Reset before the log exists, so the reset is not among the logged entries and each row
        // starts from 2.5.
        param.SetValue(2.5f);
        CSysEditBoxLog log(param);
        EnterAndLeave(box, content.GetHandle(), row.typed);
        EXPECT_EQ(param.GetValue(), row.value);
        if (row.shown != nullptr) {
            EXPECT_EQ(SysEditBoxTextOf(box.GetHandle()), row.shown);
        }
        EXPECT_STREQ(box.GetText(), box.GetParamTextControl().GetValue()) << "the box shows the param's text";
        // One capture per focus period: Return ends the first and begins the second.
        std::vector<std::string> captures;
        // Value entries are dropped so that one expected list fits both the rows that change the
        // param and those that keep it.
        for (const std::string& entry : log.entries)
            if (entry == "begin" || entry == "end")
                captures.push_back(entry);
        EXPECT_EQ(captures, (std::vector<std::string>{"begin", "end", "begin", "end"}));
        EXPECT_FALSE(param.IsCapturing());
    }
}

TEST_F(SysEditBoxes, NulTypedThroughTheControlIsNoCharacterOfTheText) {
    CGUISysParamTextEditBox box(param);
    ASSERT_TRUE(box.Create(content));
    SetFocus(box.GetHandle());
    // Emptied first, so the text compared below comes from the sent characters alone.
    SendMessageA(box.GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(""));
    for (const char typed : {'5', '\0', '7'})
        SendMessageA(box.GetHandle(), WM_CHAR, static_cast<unsigned char>(typed), 1);
    EXPECT_EQ(SysEditBoxTextOf(box.GetHandle()), "57");
    // Leaving the box is enough to commit; no Return is sent here.
    SetFocus(content.GetHandle());
    EXPECT_EQ(param.GetValue(), 20.0f); // 57, clamped
    EXPECT_EQ(SysEditBoxTextOf(box.GetHandle()), "20.00 Hz");
}

TEST_F(SysEditBoxes, StringBoxWritesEveryKeystrokeInsideOneGesture) {
    CGUISysStringEditBox box(string);
    ASSERT_TRUE(box.Create(content));
    // Puts the caret behind the five characters of "draft", so typing appends and the first
    // keystroke gives "drafts".
    SendMessageA(box.GetHandle(), EM_SETSEL, 5, 5);
    // Built before the box gets the focus, otherwise the "begin" would be missed.
    CSysEditBoxLog log(string);
    SetFocus(box.GetHandle());
    Platform::Desktop::TypeText("s!");
    GUITest::PumpTranslatedMessages();
    SetFocus(content.GetHandle());
    EXPECT_EQ(log.entries, (std::vector<std::string>{"begin", "value drafts", "value drafts!", "end"}));
    EXPECT_STREQ(string.GetValue(), "drafts!");
}

TEST_F(SysEditBoxes, ParamChangedWhileTheUserTypesReplacesTheTypedText) {
    CGUISysParamTextEditBox box(param);
    ASSERT_TRUE(box.Create(content));
    SetFocus(box.GetHandle());
    // Selects everything, so the typed 13 replaces "2.50 Hz" instead of joining it.
    SendMessageA(box.GetHandle(), EM_SETSEL, 0, -1);
    Platform::Desktop::TypeText("13");
    GUITest::PumpTranslatedMessages();
    ASSERT_EQ(SysEditBoxTextOf(box.GetHandle()), "13");
    EXPECT_EQ(param.GetValue(), 2.5f) << "nothing written before the commit";
    param.SetValue(-4.0f); // automation while the user types: the typing is lost
    EXPECT_EQ(SysEditBoxTextOf(box.GetHandle()), "-4.00 Hz");
    // Leaving commits the text now shown, "-4.00 Hz", which reads back as -4. Had the typed text
    // survived, the param would become 13 here.
    SetFocus(content.GetHandle());
    EXPECT_EQ(param.GetValue(), -4.0f);
}

TEST_F(SysEditBoxes, BoxDestroyedWithTheFocusWritesThroughItsHeldControl) {
    {
        auto box = std::make_unique<CGUISysParamTextEditBox>(param);
        ASSERT_TRUE(box->Create(content));
        SetFocus(box->GetHandle());
        SendMessageA(box->GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("9 Hz"));
        ASSERT_TRUE(param.IsCapturing());
        // Passes ownership to a pointer of the interface type, so the box is deleted through
        // IWidget at the end of the block, still focused and with its capture open. The deletion
        // has to commit the 9 and end the capture.
        std::unique_ptr<Orvik::GUI::IWidget> asWidget(box.release());
    }
    EXPECT_EQ(param.GetValue(), 9.0f);
    EXPECT_FALSE(param.IsCapturing());

    {
        // The same for the string box, this time destroyed as a local of its own type.
        CGUISysStringEditBox box(string);
        ASSERT_TRUE(box.Create(content));
        SetFocus(box.GetHandle());
        SendMessageA(box.GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("final"));
    }
    EXPECT_STREQ(string.GetValue(), "final");
    EXPECT_FALSE(string.IsCapturing());
    param.SetValue(1.0f); // reaches no deleted box or control
    string.SetValue("after");
}

TEST_F(SysEditBoxes, RebindingShowsAndEditsTheNewSource) {
    EditBoxObjects::CCaptureParam other;
    // Range, unit and value all differ from the first param's, so a leftover of the old binding
    // would show: 150 is clamped to 100 here, but would be 20 under the old range.
    DescribeEditBoxParam(other, 0.0f, 100.0f, "ms", 40.0f);
    EditBoxObjects::CCaptureString otherString;
    otherString.SetValue("other");
    CGUISysParamTextEditBox paramBox(param);
    CGUISysStringEditBox stringBox(string);
    stringBox.SetPosition({0, 40});
    ASSERT_TRUE(paramBox.Create(content));
    ASSERT_TRUE(stringBox.Create(content));

    // Connected after Create, so the existing windows must take over the new texts without being
    // created again.
    paramBox.GetParamTextControl().Connect(&other);
    stringBox.GetStringControl().Connect(&otherString);
    EXPECT_EQ(SysEditBoxTextOf(paramBox.GetHandle()), "40.00 ms");
    EXPECT_EQ(SysEditBoxTextOf(stringBox.GetHandle()), "other");
    EnterAndLeave(paramBox, content.GetHandle(), "150");
    EnterAndLeave(stringBox, content.GetHandle(), "typed");
    EXPECT_EQ(other.GetValue(), 100.0f);
    EXPECT_EQ(param.GetValue(), 2.5f);
    EXPECT_STREQ(otherString.GetValue(), "typed");
    EXPECT_STREQ(string.GetValue(), "draft");
    paramBox.GetParamTextControl().Connect(&param); // back before `other` goes
    stringBox.GetStringControl().Connect(&string);
}

TEST_F(SysEditBoxes, UserSeesTheParamsTextInTheBoxColours) {
    CGUISysParamTextEditBox box(param);
    box.SetSize({120, 24});
    box.SetForegroundColor({0, 0, 160});
    box.SetBackgroundColor({255, 255, 200});
    box.SetTextBackgroundColor({255, 255, 200});
    ASSERT_TRUE(box.Create(content));
    EnterAndLeave(box, content.GetHandle(), "12");
    // Lets the pending painting finish, so the capture shows the committed text.
    Platform::Desktop::PumpUntilIdle();
    std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(box.GetHandle());
    ASSERT_TRUE(image);
    // The picture is saved only when the variable is set; the checks below run either way.
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*image, std::string(folder) + "/sys-param-text-edit-box.png");
    EXPECT_EQ(image->At(image->width - 8, image->height / 2), RGB(255, 255, 200)); // past "12.00 Hz"
    // The background has red 255 over blue 200, the text blue 160 over red 0. A smoothed pixel
    // counts once the text makes up about 26% of it: there red is about 189 and blue about 190.
    int textPixels = 0; // smoothed glyphs: bluer than the yellow background
    // Scans only the middle row of the left half, where the text begins.
    for (int x = 0; x < image->width / 2; ++x)
        textPixels += GetBValue(image->At(x, image->height / 2)) > GetRValue(image->At(x, image->height / 2)) ? 1 : 0;
    EXPECT_GT(textPixels, 3);
}
