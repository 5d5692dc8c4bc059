// Tests of the fine-edit dialogs end to end through the stand-in: opened from a scratch pad's double
// click and from a bare opener, with the keys typed and the clicks made as a user would and the
// messages run until idle. What is created and where, the edit box's text and format, the closings
// (Return, a click outside, Escape, the box losing the focus), re-binding, and the destroy posted
// by a closing that must never outlive its dialog.
#include "Orvik/DataModel/GUIWidgets/FineEditDialogHolder.h"
#include "Orvik/DataModel/GUIWidgets/ParamFineEditDialog.h"
#include "Orvik/DataModel/GUIWidgets/ParamScratchPad.h"
#include "Orvik/DataModel/GUIWidgets/StringFineEditDialog.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/DataModel/Objects/CaptureString.h"
#include "Orvik/DataModel/Objects/ParamValueToText.h"
#include "Platform/Desktop/Controls.h"
#include "Platform/Desktop/Images.h"

#include "Orvik/DataModel/EventCounter.h"

#include "ScratchPadTestFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

using Orvik::Core::C2DPoint;
using Orvik::DataModel::Controls::CParamControl;
using Orvik::DataModel::GUIWidgets::CFineEditDialogHolder;
using Orvik::DataModel::GUIWidgets::CGUISysParamFineEditDialog;
using Orvik::DataModel::GUIWidgets::CGUISysStringFineEditDialog;
using Orvik::DataModel::GUIWidgets::CParamScratchPad;
namespace FineEditObjects = Orvik::DataModel::Objects;

namespace {

// Reads the native edit window and not the widget or the param, so a test compares what the user
// would see. A window that cannot be described as an edit box makes value() throw instead of
// yielding an empty text.
std::string FineEditTextOf(HWND window) { return Platform::Desktop::DescribeEdit(window).value().text; }

// The hosted scratch pad, whose double click opens the dialog of its z param.
class FineEditDialogs : public SkinWidgetsTest::CScratchPadFixture {
protected:
    // Null when no dialog is held or when the held one is of another type, so tests assert on the
    // result before using it. A dialog that has closed is still returned, without a window, until
    // the next opening replaces it.
    static CGUISysParamFineEditDialog* ParamDialogOf(CParamScratchPad& pad) {
        return dynamic_cast<CGUISysParamFineEditDialog*>(pad.GetMouseControl().GetDialog());
    }
};

} // namespace

TEST_F(FineEditDialogs, DoubleClickOpensAFocusedToolWindowAtThePointerShowingTheValueAndUnit) {
    CParamScratchPad& pad = Pad();
    DoubleClick({30, 40});
    CGUISysParamFineEditDialog* dialog = ParamDialogOf(pad);
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->HasHandle());
    EXPECT_EQ(GetWindowLongA(dialog->GetHandle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
    // The dialog is a window of its own, owned by the top-level window around the pad, not a child
    // of the pad. Hence GetWindow with GW_OWNER, compared with the root ancestor.
    EXPECT_EQ(GetWindow(dialog->GetHandle(), GW_OWNER), GetAncestor(Adapter().GetHandle(), GA_ROOT));
    // The window's corner plus the margin turns the pad's (30, 40) into screen coordinates, which
    // is where the dialog must open.
    EXPECT_EQ(dialog->GetPosition(), C2DPoint(kWindowCorner.x + kMargin + 30, kWindowCorner.y + kMargin + 40));
    EXPECT_TRUE(dialog->IsVisible());
    EXPECT_STREQ(dialog->GetTitle(), "Cutoff");
    EXPECT_EQ(GetFocus(), dialog->GetEditBox().GetHandle());
    EXPECT_EQ(FineEditTextOf(dialog->GetEditBox().GetHandle()), "250.000000");
    EXPECT_STREQ(dialog->GetUnitLabel().GetTextViewer().GetValue(), "Hz");
}

TEST_F(FineEditDialogs, ReturnWritesTheTypedValueAndClosesAfterTheBoxHasHandledIt) {
    CParamScratchPad& pad = Pad();
    DoubleClick({10, 10});
    CGUISysParamFineEditDialog* dialog = ParamDialogOf(pad);
    ASSERT_NE(dialog, nullptr);
    // The counters start after the opening, so the begin of the gesture opened when the box took
    // the focus is not counted. That is why 1 begin stands against 2 ends below.
    OrvikTest::CEventCounter begins(z.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(z.GetEndCaptureEvent());
    // Heard after the dialog's own listener: the box still handles its message then.
    bool windowsAtReturn = false;
    // Records whether both windows still exist while the Return is being handled. Destroying them
    // from within the event would pull the edit box away under its own message handler.
    OrvikTest::CEventCounter returns(dialog->GetEditBox().GetReturnEvent(), [&] {
        windowsAtReturn = dialog->HasHandle() && IsWindow(dialog->GetEditBox().GetHandle());
    });
    Platform::Desktop::TypeText("612.5");
    Platform::Desktop::PressKey(VK_RETURN);
    GUITest::PumpTranslatedMessages();
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(returns.count, 1);
    EXPECT_TRUE(windowsAtReturn);
    // 612.5 is exact in binary floating point, so comparing for equality is sound here.
    EXPECT_EQ(z.GetValue(), 612.5f);
    EXPECT_FALSE(dialog->HasHandle());
    EXPECT_EQ(ParamDialogOf(pad), dialog) << "kept until the next opening";
    // The box's gesture open since it took the focus ends at Return, the next one with the window.
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 2);
    EXPECT_FALSE(z.IsCapturing());
}

TEST_F(FineEditDialogs, ClickOutsideClosesAndTheBoxWritesItsTextOnLosingTheFocus) {
    CParamScratchPad& pad = Pad();
    DoubleClick({10, 10});
    CGUISysParamFineEditDialog* dialog = ParamDialogOf(pad);
    ASSERT_NE(dialog, nullptr);
    Platform::Desktop::TypeText("75");
    GUITest::PumpTranslatedMessages();
    bool windowsAtFocusLoss = false;
    // As with Return, the windows must outlive the event: the closing may only ask for the
    // destruction, which happens once the focus message is done.
    OrvikTest::CEventCounter focusChanges(dialog->GetEditBox().GetFocusChangedEvent(), [&] {
        windowsAtFocusLoss = dialog->HasHandle() && IsWindow(dialog->GetEditBox().GetHandle());
    });
    Press({90, 90}); // into the pad's window: it takes the focus
    Release();
    EXPECT_GE(focusChanges.count, 1);
    EXPECT_TRUE(windowsAtFocusLoss);
    EXPECT_FALSE(dialog->HasHandle());
    // No Return was typed: the 75 reaches the param only because losing the focus writes the box's
    // text.
    EXPECT_EQ(z.GetValue(), 75.0f);
    EXPECT_FALSE(z.IsCapturing());
}

TEST_F(FineEditDialogs, EscapeClosesAndTheDestroyedBoxWritesItsTextAsAnyFocusLossDoes) {
    CParamScratchPad& pad = Pad();
    DoubleClick({10, 10});
    CGUISysParamFineEditDialog* dialog = ParamDialogOf(pad);
    ASSERT_NE(dialog, nullptr);
    Platform::Desktop::TypeText("80");
    Platform::Desktop::PressKey(VK_ESCAPE);
    GUITest::PumpTranslatedMessages();
    Platform::Desktop::PumpUntilIdle();
    EXPECT_FALSE(dialog->HasHandle());
    // Escape does not discard what was typed. Destroying the box takes its focus away, and that
    // writes the 80 like any other loss of focus.
    EXPECT_EQ(z.GetValue(), 80.0f);
    EXPECT_FALSE(z.IsCapturing());
}

TEST_F(FineEditDialogs, ThePostedDestroyOfAClosingIsDroppedWhenTheOpenerDeletesTheDialogFirst) {
    CParamScratchPad& pad = Pad();
    DoubleClick({10, 10});
    CGUISysParamFineEditDialog* first = ParamDialogOf(pad);
    ASSERT_NE(first, nullptr);
    // The handle is copied now because the dialog object will be gone when the test asks whether
    // its window still exists.
    const HWND firstWindow = first->GetHandle();
    // The box loses the focus to the window, then the window to the pad's: both closings post.
    SetFocus(firstWindow);
    // SetFocus notifies the windows at once, but posted messages wait in the queue until something
    // pumps it. Nothing does so here, so the destroys are still pending at the next step.
    SetFocus(Adapter().GetHandle());
    ASSERT_TRUE(first->HasHandle()) << "nothing destroyed before the messages run";
    // A second opening deletes the first dialog before its destroys have run.
    pad.GetMouseControl().OnLeftDoubleClick(SkinWidgetsTest::CPadMouseEvent({5, 5}));
    // From here on `first` points to a deleted object: it may be compared but not dereferenced.
    EXPECT_FALSE(IsWindow(firstWindow));
    // Running the queue is the real check: a posted destroy that still referred to the deleted
    // dialog would be delivered now.
    Platform::Desktop::PumpUntilIdle();
    ASSERT_NE(ParamDialogOf(pad), nullptr);
    EXPECT_NE(ParamDialogOf(pad), first);
}

TEST_F(FineEditDialogs, OnlyAContinuousParamShowsEveryDecimalOthersKeepTheirWholeNumberFormat) {
    struct SCase {
        int type;
        float min;
        float max;
        float value;
        const char* shown;
    };
    const SCase cases[] = {
        {FineEditObjects::kParamTypeFloat, 0.0f, 1000.0f, 250.0f, "250.000000"},
        {FineEditObjects::kParamTypeFloat, -1.0f, 1.0f, -0.125f, "-0.125000"},
        {FineEditObjects::kParamTypeInteger, 0.0f, 1000.0f, 250.0f, "250"},
        {FineEditObjects::kParamTypeBoolean, 0.0f, 1.0f, 1.0f, "1"},
    };
    CParamScratchPad& pad = Pad();
    // A holder of the test's own, so each row opens its dialog directly, without a double click,
    // and replaces the dialog of the row before. Being declared last, it is destroyed before the
    // function's other locals.
    CFineEditDialogHolder holder;
    for (const SCase& row : cases) {
        SCOPED_TRACE(row.shown);
        // The param is described before the opening, so that the new dialog finds the row's type
        // and value when it fills its box. The row's minimum serves as the default too.
        DescribeParam(z, row.type, row.min, row.max, row.min, row.value);
        CGUISysParamFineEditDialog& dialog = holder.Open<CGUISysParamFineEditDialog>(pad.GetZControl(), pad, {0, 0});
        ASSERT_TRUE(dialog.GetEditBox().HasHandle());
        EXPECT_EQ(FineEditTextOf(dialog.GetEditBox().GetHandle()), row.shown);
        // The format is the bare value in every row: the unit stays out of the box, since it has a
        // label of its own, and the number of decimals does not come from this string.
        EXPECT_EQ(dialog.GetParamEditBox().GetParamTextControl().GetFormatter().GetContent(), std::string("{value}"));
        // The whole text is selected: typing replaces it.
        const Platform::Desktop::SEditState edit =
            Platform::Desktop::DescribeEdit(dialog.GetEditBox().GetHandle()).value();
        EXPECT_EQ(edit.selectionStart, 0);
        // For "250.000000" the selection runs from 0 to 10, the length of the text.
        EXPECT_EQ(edit.selectionEnd, static_cast<int>(std::string(row.shown).size()));
    }
}

TEST_F(FineEditDialogs, ConnectingTheControlToAnotherParamMovesBoxAndLabelToIt) {
    FineEditObjects::CCaptureParam other;
    DescribeParam(other, FineEditObjects::kParamTypeFloat, 0.0f, 100.0f, 0.0f, 40.0f);
    other.GetWritableInfo().SetUnit("ms");
    CParamScratchPad& pad = Pad();
    DoubleClick({10, 10});
    CGUISysParamFineEditDialog* dialog = ParamDialogOf(pad);
    ASSERT_NE(dialog, nullptr);
    // The control is re-bound while the dialog is open. The dialog was opened on this control and
    // not on the param itself, so box and label must follow without being opened again.
    pad.GetZControl().Connect(&other);
    EXPECT_EQ(FineEditTextOf(dialog->GetEditBox().GetHandle()), "40.000000");
    EXPECT_STREQ(dialog->GetUnitLabel().GetTextViewer().GetValue(), "ms");
    SetFocus(dialog->GetEditBox().GetHandle());
    // A range of 0 to -1 selects the whole text. Without it the typed 12 would be inserted into
    // "40.000000" instead of replacing it.
    SendMessageA(dialog->GetEditBox().GetHandle(), EM_SETSEL, 0, -1);
    Platform::Desktop::TypeText("12");
    Platform::Desktop::PressKey(VK_RETURN);
    GUITest::PumpTranslatedMessages();
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(other.GetValue(), 12.0f);
    // The param that was connected before must not receive the value typed after the change.
    EXPECT_EQ(z.GetValue(), 250.0f);
    pad.GetZControl().Connect(&z); // back before `other` goes
}

TEST_F(FineEditDialogs, WithoutAWindowThereIsNoContentAndTheCreationMakesNoChild) {
    class CNoWindowCreateEvent : public Orvik::GUI::IWindowCreateEvent {
    public:
        // An event without a native part gives the dialog no window in which to create its
        // children.
        Orvik::GUI::INativeEvent* GetNativeEvent() const override { return nullptr; }
    };
    CParamControl control(z);
    // Built directly and not through a holder, so no window is opened and the only creation is the
    // one called below.
    CGUISysParamFineEditDialog dialog(control);
    // A refused creation must answer false and leave the box and the label's host without handles.
    // The host widget itself exists already, which the assertion makes sure of before it is
    // dereferenced.
    EXPECT_FALSE(dialog.OnCreate(CNoWindowCreateEvent()));
    EXPECT_FALSE(dialog.GetEditBox().HasHandle());
    ASSERT_NE(dialog.GetUnitLabel().GetHostWidget(), nullptr);
    EXPECT_FALSE(dialog.GetUnitLabel().GetHostWidget()->HasHandle());
}

TEST_F(FineEditDialogs, TheUserSeesTheValueWithTheUnitBesideIt) {
    CParamScratchPad& pad = Pad();
    DoubleClick({10, 10});
    CGUISysParamFineEditDialog* dialog = ParamDialogOf(pad);
    ASSERT_NE(dialog, nullptr);
    // The window has to be painted before it is captured, so the waiting messages run first.
    Platform::Desktop::PumpUntilIdle();
    std::optional<Platform::Desktop::SImage> image =
        Platform::Desktop::CaptureWindow(dialog->GetHandle(), Platform::Desktop::ECapture::Client);
    ASSERT_TRUE(image);
    if (const char* folder = std::getenv("ORVIK_GRAPHICS_PNG_DIR"))
        Platform::Desktop::SavePng(*image, std::string(folder) + "/param-fine-edit-dialog.png");
    const Orvik::Core::C2DSize box = dialog->GetEditBox().GetSize();
    const Orvik::Core::C2DSize label = dialog->GetUnitLabel().GetSize();
    EXPECT_GE(image->width, box.width + label.width);
    EXPECT_GT(label.width, 0);
    EXPECT_TRUE(dialog->GetUnitLabel().GetTextDrawer().IsTransparent());
    // Right of the box: the unit's dark letters on the window's own background (no fill of its own).
    EXPECT_EQ(image->At(image->width - 1, 0), GetSysColor(COLOR_WINDOW));
    int letterPixels = 0;
    // Starts 4 pixels right of the box to keep clear of its edge. The green part alone tells dark
    // from light, and more than 5 dark pixels are asked for instead of an exact picture, which
    // would depend on the font.
    for (int x = box.width + 4; x < image->width; ++x)
        for (int y = 0; y < image->height; ++y)
            letterPixels += GetGValue(image->At(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(letterPixels, 5);
}

TEST_F(FineEditDialogs, TheStringDialogIsTitledWithTheStringsNameAndWritesAsTheUserTypes) {
    FineEditObjects::CCaptureString string;
    string.GetWritableInfo().SetName("Preset label");
    string.SetValue("draft");
    Orvik::DataModel::Controls::CStringControl control(string);
    CParamScratchPad& pad = Pad();
    // Declared after the string and its control, so the holder and its dialog are destroyed before
    // the objects the dialog edits.
    CFineEditDialogHolder holder;
    CGUISysStringFineEditDialog& dialog = holder.Open<CGUISysStringFineEditDialog>(control, pad, {4, 6});
    ASSERT_TRUE(dialog.HasHandle());
    EXPECT_STREQ(dialog.GetTitle(), "Preset label");
    EXPECT_EQ(GetWindowLongA(dialog.GetHandle(), GWL_EXSTYLE) & WS_EX_TOOLWINDOW, WS_EX_TOOLWINDOW);
    EXPECT_EQ(dialog.GetPosition(), C2DPoint(kWindowCorner.x + kMargin + 4, kWindowCorner.y + kMargin + 6));
    EXPECT_EQ(GetFocus(), dialog.GetEditBox().GetHandle());
    Platform::Desktop::TypeText("final");
    GUITest::PumpTranslatedMessages();
    // Unlike the param dialog, which writes on Return or when the focus is lost, this one has
    // written "final" before any Return. "draft" is gone because its whole text was selected at
    // the opening.
    EXPECT_STREQ(string.GetValue(), "final") << "written while typing, the whole text replaced";
    Platform::Desktop::PressKey(VK_RETURN);
    GUITest::PumpTranslatedMessages();
    Platform::Desktop::PumpUntilIdle();
    EXPECT_FALSE(dialog.HasHandle());
    // Closing must also end the string's capture, or it would stay open with no dialog left to
    // finish it.
    EXPECT_FALSE(string.IsCapturing());
}
