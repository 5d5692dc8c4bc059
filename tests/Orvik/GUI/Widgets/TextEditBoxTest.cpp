// Tests of the text edit boxes: the control window, the value shown and written back (live or on
// Return and focus loss), the edit gestures, Return and Tab, the colours the box answers and
// paints, and Tab (past a drop-down list) and Return in a dialog.
#include "Orvik/GUI/Widgets/TextEditBox.h"

#include "Orvik/GUI/Cursor.h"
#include "Orvik/GUI/Window.h"
#include "Orvik/Graphics/Font.h"
#include "Platform/Desktop/Images.h"

#include "ContentPanelTest.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using Orvik::DataModel::CCaptureText;
using Orvik::GUI::Widgets::CTextEditBox;
using Orvik::GUI::Widgets::CTextEditBoxBase;

namespace {

// Runs a function on each notification.
class CEditBoxListener : public Orvik::Core::ICommand {
public:
    // The function is called with no check for an empty one, and calling an empty std::function
    // throws std::bad_function_call, so pass something callable.
    explicit CEditBoxListener(std::function<void()> function) : m_function(std::move(function)) {}
    void Execute() override { m_function(); }

private:
    std::function<void()> m_function;
};

// A text value whose writes, gesture begins and ends, and the box's Return events go into one log.
class CEditBoxLog {
public:
    // The listeners capture this and are registered by address, so the log has to stay where it
    // was built. The changed listener reads the text at the moment of the notification: a write of
    // "startx" logs "value startx". Events raised before construction are missed, so where a test
    // builds the log decides what it sees.
    CEditBoxLog(CCaptureText& value, CTextEditBoxBase& box)
        : m_value(value), m_box(box), m_begin([this] { entries.push_back("begin"); }),
          m_end([this] { entries.push_back("end"); }),
          m_changed([this] { entries.push_back(std::string("value ") + m_value.GetValue()); }),
          m_return([this] { entries.push_back("return"); }) {
        value.GetBeginCaptureEvent().AddListener(&m_begin);
        value.GetEndCaptureEvent().AddListener(&m_end);
        value.GetValueChangedEvent().AddListener(&m_changed);
        box.GetReturnEvent().AddListener(&m_return);
    }
    // Takes the listeners back off, since the value and the box would otherwise keep pointers to
    // destroyed members. Both must still exist here, so the tests declare the log after them and
    // it is destroyed first.
    ~CEditBoxLog() {
        m_value.GetBeginCaptureEvent().RemoveListener(&m_begin);
        m_value.GetEndCaptureEvent().RemoveListener(&m_end);
        m_value.GetValueChangedEvent().RemoveListener(&m_changed);
        m_box.GetReturnEvent().RemoveListener(&m_return);
    }
    // A copied listener would still hold the this pointer of the source log and write into its
    // entries, and the copy's destructor would remove listeners that were never added.
    CEditBoxLog(const CEditBoxLog&) = delete;
    CEditBoxLog& operator=(const CEditBoxLog&) = delete;

    std::vector<std::string> entries;

private:
    CCaptureText& m_value;
    CTextEditBoxBase& m_box;
    CEditBoxListener m_begin;
    CEditBoxListener m_end;
    CEditBoxListener m_changed;
    CEditBoxListener m_return;
};

// Counts the WM_SETTEXT messages that reach the box's window.
class CCountingEditBox : public CTextEditBoxBase {
public:
    explicit CCountingEditBox(Orvik::DataModel::TICaptureValue<const char*>& value) : CTextEditBoxBase(value) {}
    // Counts before passing the message on, and passes it on in either case, so the box behaves
    // like its base class. Texts a test sends itself count too.
    void HandleNativeEvent(Orvik::GUI::INativeEvent& event) override {
        if (event.GetMessage() == WM_SETTEXT)
            ++setTexts;
        CTextEditBoxBase::HandleNativeEvent(event);
    }
    int setTexts = 0;
};

// A text value that may have no text at all (a null text), as values other than CCaptureText may.
class CNullableEditBoxText : public Orvik::DataModel::TCaptureStateOf<Orvik::DataModel::TICaptureValue<const char*>> {
public:
    // The pointer leads into m_text and is valid until the next SetValue; null stands for no text,
    // which differs from an empty one.
    const char* GetValue() const override { return m_text.has_value() ? m_text->c_str() : nullptr; }
    // Stores first and notifies second, so that listeners read the new text. There is no
    // comparison with the old text: setting the same text again notifies again.
    void SetValue(const char* text) override {
        m_text = text != nullptr ? std::optional<std::string>(text) : std::nullopt;
        m_changed.Notify();
    }
    Orvik::Core::IEventProvider& GetValueChangedEvent() override { return m_changed; }
    void BeginCapture() override { m_capture.BeginCapture(); }
    void EndCapture() override { m_capture.EndCapture(); }

private:
    std::optional<std::string> m_text;
    Orvik::Core::CEventProvider m_changed;
};

std::string EditBoxTextOf(HWND window) { return Platform::Desktop::DescribeEdit(window).value().text; }

class TextEditBoxes : public GUITest::CContentPanelTest {
protected:
    // The box refers to the value, so value is declared before box: it is built first and
    // destroyed last.
    TextEditBoxes() { box.SetPosition({10, 10}); }

    CCaptureText value{"start"};
    CCountingEditBox box{value};
};

TEST_F(TextEditBoxes, CreatesAVisibleEditControlShowingTheValue) {
    struct SCase {
        bool border;
        DWORD extendedStyle;
    };
    // The border row expects the client edge bit and the other expects 0, since the style read
    // from the window is masked down to that single bit below.
    for (const SCase& row : {SCase{true, WS_EX_CLIENTEDGE}, SCase{false, 0}}) {
        SCOPED_TRACE(row.border);
        CCaptureText text("shown");
        CTextEditBoxBase edit(text);
        EXPECT_EQ(edit.GetSize(), Orvik::Core::C2DSize(75, 23));
        ASSERT_NE(edit.GetCursor(), nullptr);
        EXPECT_EQ(edit.GetCursor()->GetHandle(), Orvik::GUI::CCursor::LoadSystemCursor(12));
        EXPECT_EQ(edit.GetForegroundColor().ToColorRef(), GetSysColor(COLOR_WINDOWTEXT));
        EXPECT_EQ(edit.GetBackgroundColor().ToColorRef(), GetSysColor(COLOR_WINDOW));
        EXPECT_EQ(edit.GetTextBackgroundColor().ToColorRef(), GetSysColor(COLOR_WINDOW));
        edit.SetBorder(row.border);
        edit.Show(false); // the control is made visible all the same
        // Listens during Create alone. The counter is declared after the box and dies before it,
        // so it has to be removed by hand before the end of the row.
        GUITest::CEventCounter writes;
        text.GetValueChangedEvent().AddListener(&writes);
        ASSERT_TRUE(edit.Create(content));
        text.GetValueChangedEvent().RemoveListener(&writes);
        EXPECT_EQ(writes.count, 0) << "showing the value writes nothing back";
        HWND window = edit.GetHandle();
        EXPECT_EQ(GUITest::ControlClassOf(window), "Edit");
        const DWORD style = GUITest::ControlStyleOf(window);
        const DWORD expected = WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL;
        // Masked comparison: further style bits are allowed, but a single missing one fails.
        EXPECT_EQ(style & expected, expected);
        EXPECT_EQ(GUITest::ControlExtendedStyleOf(window) & WS_EX_CLIENTEDGE, row.extendedStyle);
        EXPECT_NE(IsWindowVisible(window), FALSE);
        EXPECT_EQ(reinterpret_cast<HGDIOBJ>(SendMessageA(window, WM_GETFONT, 0, 0)), GetStockObject(DEFAULT_GUI_FONT));
        EXPECT_EQ(EditBoxTextOf(window), "shown");
        EXPECT_STREQ(edit.GetText(), "shown");
        // Creation opens no gesture; the tests below show that gaining the focus does.
        EXPECT_FALSE(text.IsCapturing());
    }
}

// This box is built without a value, and its text is reached through GetTextValue. A text set
// there after creation has to arrive in the control by itself.
TEST_F(TextEditBoxes, FreeStandingBoxStartsEmpty) {
    CTextEditBox edit;
    EXPECT_STREQ(edit.GetTextValue().GetValue(), "");
    ASSERT_TRUE(edit.Create(content));
    EXPECT_EQ(EditBoxTextOf(edit.GetHandle()), "");
    edit.GetTextValue().SetValue("typed elsewhere");
    EXPECT_EQ(EditBoxTextOf(edit.GetHandle()), "typed elsewhere");
}

// Each row starts from "start" in a fresh box with the focus, runs one action, then compares the
// log, the control's text and the value. Without live update the last two may differ: typing "ab"
// leaves "startab" in the control and "start" in the value until Return or focus loss.
TEST_F(TextEditBoxes, UserActionsWriteTheValueAndMarkGestures) {
    struct SCase {
        const char* name;
        bool liveUpdate;
        std::function<void(HWND)> action;
        std::vector<std::string> log;
        const char* controlText;
        const char* valueText;
    };
    // Builds an action that ignores its window, as TypeText takes none: the box must have the
    // focus before the action runs. The captured pointer is to a string literal, so it outlives
    // the table.
    const auto typeIn = [](const char* text) { return [text](HWND) { Platform::Desktop::TypeText(text); }; };
    const std::vector<SCase> cases = {
        {"typing with live update", true, typeIn("ab"), {"value starta", "value startab"}, "startab", "startab"},
        {"typing without live update", false, typeIn("ab"), {}, "startab", "start"},
        {"Return", false, typeIn("x\r"), {"value startx", "end", "begin", "return"}, "startx", "startx"},
        {"Return with live update", true, typeIn("\r"), {"value start", "end", "begin", "return"}, "start", "start"},
        {"Tab", false, typeIn("\t"), {}, "start", "start"},
        {"focus lost",
         false,
         [this](HWND) {
             // The typed key has to be pumped into the control before the focus moves. Otherwise
             // the box would lose the focus still showing "start", and "startz" would not be
             // written.
             Platform::Desktop::TypeText("z");
             GUITest::PumpTranslatedMessages();
             SetFocus(content.GetHandle());
         },
         {"value startz", "end"},
         "startz",
         "startz"},
    };
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The value is shared by the rows, so the text left by the row before, such as "startab",
        // is reset before the new box and log exist.
        value.SetValue("start");
        CCountingEditBox edit(value);
        edit.SetLiveUpdate(row.liveUpdate);
        ASSERT_TRUE(edit.Create(content));
        SendMessageA(edit.GetHandle(), EM_SETSEL, 5, 5); // the caret after the text
        // Made after Create and before SetFocus, so the log starts with the "begin" that the focus
        // brings.
        CEditBoxLog log(value, edit);
        SetFocus(edit.GetHandle());
        EXPECT_EQ(log.entries, std::vector<std::string>{"begin"});
        log.entries.clear();
        row.action(edit.GetHandle());
        GUITest::PumpTranslatedMessages();
        EXPECT_EQ(log.entries, row.log);
        EXPECT_EQ(EditBoxTextOf(edit.GetHandle()), row.controlText);
        EXPECT_STREQ(value.GetValue(), row.valueText);
        // Takes the focus away while the box and log still exist, so the box is not destroyed with
        // an open gesture and the next row's SetFocus is a real focus change.
        SetFocus(nullptr);
    }
}

// Replacing the control's text can raise its change notification just as typing does. If the box
// took that for user input, a second "value other" would appear in the log.
TEST_F(TextEditBoxes, ValueChangedElsewhereReachesTheControlOnceAndIsNotWrittenBack) {
    ASSERT_TRUE(box.Create(content));
    CEditBoxLog log(value, box);
    // Texts set while the control was created are left out of the count.
    box.setTexts = 0;
    value.SetValue("other");
    EXPECT_EQ(EditBoxTextOf(box.GetHandle()), "other");
    EXPECT_EQ(box.setTexts, 1);
    EXPECT_EQ(log.entries, std::vector<std::string>{"value other"}) << "the control's edit is not an echo";
    value.SetValue("other"); // the same text: nothing sent
    EXPECT_EQ(box.setTexts, 1);
}

TEST_F(TextEditBoxes, SelectAllSelectsTheValuesLength) {
    // The accented letter takes two bytes in UTF-8, so the length is 1 + 2 + 3 = 6, though five
    // characters are seen. The escape ends at the "l", which is no hex digit.
    value.SetValue("h\xC3\xA9llo");
    ASSERT_TRUE(box.Create(content));
    SetFocus(box.GetHandle());
    box.SelectAll();
    const Platform::Desktop::SEditState state = Platform::Desktop::DescribeEdit(box.GetHandle()).value();
    EXPECT_EQ(state.selectionStart, 0);
    EXPECT_EQ(state.selectionEnd, 6); // bytes
}

TEST_F(TextEditBoxes, ValueWithoutTextShowsTheEmptyTextAndSelectsNothing) {
    CNullableEditBoxText text;
    CTextEditBoxBase edit(text);
    // Keeps the "typed" sent below out of the value, which must still be null when SelectAll asks
    // for its length.
    edit.SetLiveUpdate(false);
    ASSERT_TRUE(edit.Create(content));
    EXPECT_EQ(EditBoxTextOf(edit.GetHandle()), "");
    EXPECT_EQ(text.GetValue(), nullptr) << "nothing written back";
    SendMessageA(edit.GetHandle(), WM_SETTEXT, 0, reinterpret_cast<LPARAM>("typed"));
    // A selection of 1 to 2 can be told apart from none and from the whole of "typed", 0 to 5, so
    // a change by SelectAll would show.
    SendMessageA(edit.GetHandle(), EM_SETSEL, 1, 2);
    edit.SelectAll(); // no text to measure: the selection stays
    const Platform::Desktop::SEditState state = Platform::Desktop::DescribeEdit(edit.GetHandle()).value();
    EXPECT_EQ(state.selectionStart, 1);
    EXPECT_EQ(state.selectionEnd, 2);
    text.SetValue(nullptr); // differs from the control's text: shown as the empty text
    EXPECT_EQ(EditBoxTextOf(edit.GetHandle()), "");
    text.SetValue("back");
    EXPECT_EQ(EditBoxTextOf(edit.GetHandle()), "back");
}

TEST_F(TextEditBoxes, FontCopyIsShownAtCreationAndReplacedLater) {
    Orvik::Graphics::CFont font;
    font.SetHeight(-18);
    box.SetFont(font);
    ASSERT_NE(box.GetFont(), nullptr);
    // The box holds a font object of its own, so the local one may change or go away without
    // affecting it. The cast makes both sides pointers to the same interface.
    EXPECT_NE(box.GetFont(), static_cast<Orvik::Graphics::IFont*>(&font));
    ASSERT_TRUE(box.Create(content));
    // Asks the window anew on each call, so the same lambda serves before and after the font is
    // replaced.
    const auto shownFont = [this] { return reinterpret_cast<HFONT>(SendMessageA(box.GetHandle(), WM_GETFONT, 0, 0)); };
    EXPECT_EQ(shownFont(), box.GetFont()->GetHandle());
    Orvik::Graphics::CFont second;
    second.SetHeight(-10);
    box.SetFont(second);
    EXPECT_EQ(box.GetFont()->GetHeight(), -10);
    EXPECT_EQ(shownFont(), box.GetFont()->GetHandle());
}

TEST_F(TextEditBoxes, AnswersOnlyItsOwnColourRequestsWithItsColours) {
    ASSERT_TRUE(box.Create(content));
    box.SetForegroundColor({10, 20, 30});
    box.SetTextBackgroundColor({40, 50, 60});
    box.SetBackgroundColor({70, 80, 90});
    HWND window = box.GetHandle();
    HDC dc = CreateCompatibleDC(nullptr);
    // Windows asks for an edit control's colours with the static request when the control is
    // read-only or disabled, so both requests must get the same answer.
    for (const UINT request : {Orvik::GUI::kReflectedColorEdit, Orvik::GUI::kReflectedColorStatic}) {
        // The last parameter names the window that the colours are for. Another window gets 0,
        // meaning not answered.
        EXPECT_EQ(SendMessageA(window, request, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(top)), 0);
        const auto brush = reinterpret_cast<HBRUSH>(
            SendMessageA(window, request, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
        ASSERT_NE(brush, nullptr);
        LOGBRUSH description{};
        ASSERT_NE(GetObjectA(brush, sizeof(description), &description), 0);
        // The brush carries the background colour, while the device context gets the text colour
        // and the text background. Three different colours reveal any mix-up between them.
        EXPECT_EQ(description.lbColor, RGB(70, 80, 90));
        EXPECT_EQ(GetTextColor(dc), RGB(10, 20, 30));
        EXPECT_EQ(GetBkColor(dc), RGB(40, 50, 60));
        // Without a context: the brush all the same.
        EXPECT_EQ(SendMessageA(window, request, 0, reinterpret_cast<LPARAM>(window)), reinterpret_cast<LRESULT>(brush));
    }
    DeleteDC(dc);
}

TEST_F(TextEditBoxes, PaintsInItsColoursAndFreesTheBrushAfterThePaint) {
    value.SetValue("WWWW");
    box.SetSize({120, 30});
    box.SetForegroundColor({200, 0, 0});
    box.SetTextBackgroundColor({0, 0, 200});
    box.SetBackgroundColor({0, 200, 0});
    ASSERT_TRUE(box.Create(content));
    HWND window = box.GetHandle();
    // Lets pending paints finish first, so that the brush fetched next is not deleted before the
    // paint forced below.
    Platform::Desktop::PumpUntilIdle();
    HDC dc = CreateCompatibleDC(nullptr);
    const auto brush = reinterpret_cast<HBRUSH>(SendMessageA(
        window, Orvik::GUI::kReflectedColorEdit, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(window)));
    DeleteDC(dc);
    // UpdateWindow sends the paint message directly when a region is invalid, so the paint is over
    // when it returns and the brush can be checked at once.
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
    // GetObjectType returns 0 for a handle that is no longer a GDI object.
    EXPECT_EQ(GetObjectType(brush), 0U) << "the paint's brush is deleted after it";

    std::optional<Platform::Desktop::SImage> image = Platform::Desktop::CaptureWindow(window);
    ASSERT_TRUE(image.has_value());
    // Saved before the colour checks, so the picture is there to look at when they fail.
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*image, std::string(folder) + "/TextEditBoxColours.png");
    // The right end, past the text, is the background; the text's cells are on its background.
    EXPECT_EQ(image->At(image->width - 6, image->height / 2), RGB(0, 200, 0));
    bool textSeen = false;
    bool textBackgroundSeen = false;
    for (int x = 0; x < image->width / 2; ++x) {
        // Samples along the middle row. A pixel of four fifths text colour over the text
        // background is about (160, 0, 40) and counts as text; an even blend, (100, 0, 100),
        // counts as neither.
        const COLORREF pixel = image->At(x, image->height / 2);
        // The glyphs are smoothed into the text background: their cores are mostly the text colour.
        textSeen = textSeen || (GetRValue(pixel) > 150 && GetGValue(pixel) == 0 && GetBValue(pixel) < 50);
        textBackgroundSeen = textBackgroundSeen || pixel == RGB(0, 0, 200);
    }
    EXPECT_TRUE(textSeen);
    EXPECT_TRUE(textBackgroundSeen);
}

TEST_F(TextEditBoxes, DestroyedWithTheFocusClosesItsGestureWithTheTypedText) {
    {
        CTextEditBoxBase edit(value);
        edit.SetLiveUpdate(false);
        ASSERT_TRUE(edit.Create(content));
        SetFocus(edit.GetHandle());
        EXPECT_TRUE(value.IsCapturing());
        SendMessageA(edit.GetHandle(), EM_SETSEL, 5, 5);
        // Sent straight to the control, so it is handled before the call returns and needs no
        // pumping. With live update off the value is still "start" here; the destructor at the end
        // of the block has to write "startX" and end the gesture.
        SendMessageA(edit.GetHandle(), WM_CHAR, 'X', 1);
    }
    EXPECT_FALSE(value.IsCapturing());
    EXPECT_STREQ(value.GetValue(), "startX");
}

// A dialog whose content widget holds the edit boxes, as the settings panes do.
class CEditBoxDialog : public Orvik::GUI::CWindow {
public:
    // A dialog window is needed for Tab and Return to go through the dialog's keyboard handling.
    bool CreateNativeWindow(HWND owner) override { return CreateDialogWindow(owner); }
};

TEST_F(TextEditBoxes, TabMovesToTheNextTabStopPastTheListAndReturnCommitsInADialog) {
    CEditBoxDialog dialog;
    dialog.SetSize({300, 200});
    ASSERT_TRUE(dialog.Create(nullptr));
    dialog.Show(true);
    GUITest::CRecordingWidget panel;
    panel.SetSize({280, 150});
    ASSERT_TRUE(panel.CreateInWindow(dialog));
    CCaptureText firstText("one");
    CCaptureText secondText("two");
    CTextEditBoxBase first(firstText);
    CTextEditBoxBase second(secondText);
    first.SetLiveUpdate(false);
    second.SetLiveUpdate(false);
    GUITest::CRecordingDropDownList between; // no tab stop: passed by
    between.SetPosition({10, 40});
    between.SetSize({100, 24});
    second.SetPosition({10, 70});
    ASSERT_TRUE(first.Create(panel));
    ASSERT_TRUE(between.Create(panel));
    ASSERT_TRUE(second.Create(panel));
    Platform::Desktop::PumpUntilIdle();
    SetActiveWindow(dialog.GetHandle());
    SetFocus(first.GetHandle());
    // Both logs start after the first box has the focus, so its "begin" is missing from the
    // entries expected below, while the second box's is there.
    CEditBoxLog firstLog(firstText, first);
    CEditBoxLog secondLog(secondText, second);

    SendMessageA(first.GetHandle(), EM_SETSEL, 3, 3);
    Platform::Desktop::TypeText("!");
    Platform::Desktop::PressKey(VK_TAB);
    GUITest::PumpTranslatedMessages();
    EXPECT_EQ(GetFocus(), second.GetHandle());
    EXPECT_EQ(EditBoxTextOf(first.GetHandle()), "one!") << "no Tab character";
    // Leaving by Tab commits like any focus loss: the text is written first, then the gesture
    // ends.
    EXPECT_EQ(firstLog.entries, (std::vector<std::string>{"value one!", "end"}));
    EXPECT_EQ(secondLog.entries, std::vector<std::string>{"begin"});

    secondLog.entries.clear();
    // Dialogs select the whole text of an edit control entered by Tab. Without setting the caret
    // to the end, "?" would replace "two" instead of making "two?".
    SendMessageA(second.GetHandle(), EM_SETSEL, 3, 3);
    Platform::Desktop::TypeText("?");
    Platform::Desktop::PressKey(VK_RETURN);
    GUITest::PumpTranslatedMessages();
    // Return writes the text and closes the gesture, then opens a new one because the focus stays
    // in the box. The box's own event comes last, so its listeners find the value already written.
    EXPECT_EQ(secondLog.entries, (std::vector<std::string>{"value two?", "end", "begin", "return"}));
    EXPECT_EQ(EditBoxTextOf(second.GetHandle()), "two?");
    EXPECT_EQ(GetFocus(), second.GetHandle());
}

} // namespace
