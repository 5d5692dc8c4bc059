// Tests of the param text control and its graphics: the state colour table and what the drawer
// shows, the parts the widget is built with, and the widget hosted as a user meets it, with injected
// drags, double clicks, wheel turns and keys (the pushed colour seen while dragging, the fine-edit
// dialog at the pointer, the gestures ended with the keys' releases or the focus).
#include "Orvik/DataModel/GUIWidgets/ParamTextControl.h"
#include "Orvik/DataModel/GUIWidgets/ParamFineEditDialog.h"
#include "Orvik/DataModel/GUIWidgets/TextControlGraphics.h"

#include "Orvik/DataModel/CaptureText.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/GUI/GUITestWindows.h"
#include "Orvik/GUI/LightWidgetFixture.h"
#include "Orvik/Graphics/GraphicEventsRecorder.h"

#include "ScratchPadTestFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

using Orvik::Core::C2DPoint;
using Orvik::DataModel::GUIWidgets::CGUIParamTextControl;
using Orvik::DataModel::GUIWidgets::CGUISysParamFineEditDialog;
using Orvik::DataModel::GUIWidgets::CTextControlGraphics;
using Orvik::Graphics::CColor;
namespace TextState = Orvik::DataModel::GUIWidgets::PushableWidget;

namespace {

// Black is what the table holds before anything is set. The five colours after it all differ from
// one another, so a lookup under the wrong state cannot give the expected colour by chance.
const CColor kTextBlack{0, 0, 0};
const CColor kTextNormal{10, 20, 30};
const CColor kTextDisabled{128, 128, 128};
const CColor kTextHover{200, 0, 0};
const CColor kTextFocus{0, 160, 0};
const CColor kTextPushed{0, 0, 220};

// A text and a state value to build the graphics on.
struct STextSources {
    // The graphics are built on both values and follow their changes, so a test must declare this
    // object before the graphics.
    STextSources() { text.SetValue("12.5 dB"); }
    Orvik::DataModel::CCaptureText text{""};
    Orvik::Core::TValue<TextState::EStateValue> state{TextState::kStateNormal};
};

} // namespace

// The five colours as the skin element hands them over (the normal one, then disabled, hover, focus
// and pushed with their defaults worked out), against the colour drawn in each state.
TEST(TextControlGraphics, DrawsTheColourOfThePresentStateFromTheTable) {
    struct SRow {
        const char* name;
        CColor colors[5]; // by state: disabled, normal, focus, hover, pushed
        CColor drawn[5];
    };
    // The fallbacks are already worked out in the data, and in every row the drawn colours equal
    // the given ones: the graphics use the table as it stands and fill in no defaults. Where only
    // hover is given, for example, indices 2, 3 and 4 already hold it.
    const SRow rows[] = {
        {"all given",
         {kTextDisabled, kTextNormal, kTextFocus, kTextHover, kTextPushed},
         {kTextDisabled, kTextNormal, kTextFocus, kTextHover, kTextPushed}},
        {"only hover given: focus and pushed take it",
         {kTextNormal, kTextNormal, kTextHover, kTextHover, kTextHover},
         {kTextNormal, kTextNormal, kTextHover, kTextHover, kTextHover}},
        {"only focus given: pushed takes it",
         {kTextNormal, kTextNormal, kTextFocus, kTextNormal, kTextFocus},
         {kTextNormal, kTextNormal, kTextFocus, kTextNormal, kTextFocus}},
        {"nothing set: all black",
         {kTextBlack, kTextBlack, kTextBlack, kTextBlack, kTextBlack},
         {kTextBlack, kTextBlack, kTextBlack, kTextBlack, kTextBlack}},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(row.name);
        STextSources sources;
        CTextControlGraphics graphics(sources.text, sources.state);
        // The element's order: normal, disabled, hover, focus, pushed.
        for (const int state : {1, 0, 3, 2, 4})
            graphics.SetStateColor(state, row.colors[state]);
        // The order begins away from the initial normal state and never repeats a state, so each
        // SetValue is a real change and each colour is reached through the graphics' reaction to
        // it.
        for (const int state : {4, 0, 3, 1, 2}) {
            sources.state.SetValue(static_cast<TextState::EStateValue>(state));
            EXPECT_EQ(graphics.GetTextDrawer().GetColor(), row.drawn[state]) << "state " << state;
            EXPECT_EQ(graphics.GetStateColor(state), row.colors[state]);
        }
    }
}

// A colour given straight to the drawer goes round the table and is provisional: it lasts until
// the graphics next apply the table, which happens on a change of state or of a stored colour.
TEST(TextControlGraphics, TheDrawersOwnColourStaysUntilAStateChangeOrANewStateColour) {
    STextSources sources;
    CTextControlGraphics graphics(sources.text, sources.state);
    EXPECT_EQ(graphics.GetTextDrawer().GetColor(), kTextBlack) << "the table's black at construction";
    const CColor given{1, 2, 3};
    graphics.GetTextDrawer().SetColor(given);
    // Attached after the direct SetColor, so that the redraw of that call is not counted among
    // those of the calls below.
    GraphicsTest::CGraphicEventsRecorder events(graphics);
    // Three calls that must do nothing: one stores the colour already there, the others use
    // indices just outside the table's 0 to 4. If one of them applied the table again, the drawer
    // would turn black and a redraw would be recorded.
    graphics.SetStateColor(TextState::kStateNormal, kTextBlack); // equal to the stored one
    graphics.SetStateColor(-1, kTextHover);
    graphics.SetStateColor(5, kTextHover);
    EXPECT_EQ(graphics.GetTextDrawer().GetColor(), given);
    EXPECT_TRUE(events.redraws.empty());
    // Reading with an index beyond the table gives black, so the rejected colour was not kept
    // anywhere either.
    EXPECT_EQ(graphics.GetStateColor(5), kTextBlack);

    graphics.SetStateColor(TextState::kStateHover, kTextHover); // another state's: the present one shows
    EXPECT_EQ(graphics.GetTextDrawer().GetColor(), kTextBlack);
    EXPECT_FALSE(events.redraws.empty()) << "the drawer's repaint is the graphics'";

    // The same override again, this time ended by the other cause, a change of state. The hover
    // colour stored above is the one that must appear.
    graphics.GetTextDrawer().SetColor(given);
    sources.state.SetValue(TextState::kStateHover);
    EXPECT_EQ(graphics.GetTextDrawer().GetColor(), kTextHover);
}

TEST(TextControlGraphics, SizeHitTestAndTransparencyAreTheDrawers) {
    STextSources sources;
    CTextControlGraphics graphics(sources.text, sources.state);
    Orvik::Graphics::CTextDrawer& drawer = graphics.GetTextDrawer();
    EXPECT_GT(graphics.GetSize().width, 0);
    EXPECT_EQ(graphics.GetSize(), drawer.GetSize());
    const int narrow = graphics.GetSize().width;
    sources.text.SetValue("12.5 dB and a good deal more");
    EXPECT_GT(graphics.GetSize().width, narrow) << "the automatic width follows the text";
    EXPECT_EQ(graphics.GetSize(), drawer.GetSize());
    // While the automatic size is on, the width follows the text, as just checked, so it is
    // switched off before a fixed size is given.
    drawer.SetAutoSize(false, false);
    graphics.SetSize({70, 25});
    EXPECT_EQ(drawer.GetSize(), Orvik::Core::C2DSize(70, 25));
    EXPECT_EQ(graphics.GetSize(), Orvik::Core::C2DSize(70, 25));
    EXPECT_TRUE(graphics.HitTest({3, 3}));
    EXPECT_FALSE(graphics.IsTransparent());
    drawer.SetBackgroundTransparent(true);
    EXPECT_TRUE(graphics.IsTransparent());
}

namespace {

// The control over the fixture's param (a float over [0, 100], default 50, at 0) in "Hz", hosted
// with a fixed size of 80 x 24 and a pixel range of 20, opaque.
class ParamTextControl : public GUITest::CLightWidgetFixture {
protected:
    // The automatic size goes off before the fixed size is set, so that the text cannot change it.
    // The pixel range of 20 makes a pixel of drag or a key step worth 100 / 20 = 5 units, the
    // figure behind the values expected in the tests below. The host takes over the new control.
    CGUIParamTextControl& HostControl() {
        param.GetWritableInfo().SetUnit("Hz");
        auto* control = new CGUIParamTextControl(param, false);
        control->GetTextDrawer().SetAutoSize(false, false);
        control->SetSize({80, 24});
        control->SetPixelRange(20);
        return Host(control);
    }
    // Keys go to the focused widget: the control takes the focus when the mouse is over it.
    void Focus() { MoveTo({40, 12}); }
    // How many pixels of the capture lean clearly to blue (the pushed colour) or to red (the
    // others): the glyphs' edges are blended with the white background.
    static int CountBluish(const Platform::Desktop::SImage& image) { return Count(image, true); }
    static int CountReddish(const Platform::Desktop::SImage& image) { return Count(image, false); }

private:
    static int Count(const Platform::Desktop::SImage& image, bool blue) {
        int count = 0;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x) {
                const COLORREF pixel = image.At(x, y);
                // White and grey have equal blue and red, so the lean is 0 and the background
                // counts for neither colour. Pure blue leans by 255. An edge pixel half blended
                // with white, about (127, 127, 255), leans by 128 and counts; one blended to a
                // quarter, about (191, 191, 255), leans by 64 and does not.
                const int lean = GetBValue(pixel) - GetRValue(pixel);
                count += (blue ? lean : -lean) > 80 ? 1 : 0;
            }
        return count;
    }
};

} // namespace

TEST(ParamTextControlParts, StartsAsAKnobOnItsParamInTheSystemsColours) {
    for (const bool transparent : {true, false}) {
        Orvik::DataModel::Objects::CCaptureParam param;
        CGUIParamTextControl control(param, transparent);
        EXPECT_EQ(control.GetTextDrawer().IsTransparent(), transparent);
        EXPECT_EQ(control.IsTransparent(), transparent);
        EXPECT_EQ(control.GetTextDrawer().GetColor(), CColor::FromColorRef(GetSysColor(COLOR_WINDOWTEXT)));
        EXPECT_TRUE(control.GetAutoFocus());
        EXPECT_TRUE(control.IsMouseSensitive());
        // Addresses are compared, not values: the user's input must go to the very control objects
        // that the accessors hand out, or settings made through them would have no effect on it.
        EXPECT_EQ(&control.GetUserMouseTarget(), &control.GetMouseControl());
        EXPECT_EQ(&control.GetUserKeyboardTarget(), &control.GetKeyboardControl());
        EXPECT_EQ(control.GetParamControl().GetParam(), &param);
        EXPECT_EQ(control.GetMouseControl().GetPixelRange(), 60.0f);
        EXPECT_EQ(control.GetKeyboardControl().GetStepsPerRange(), 60.0f);
        EXPECT_FALSE(control.GetMouseControl().IsHorizontal());
        EXPECT_EQ(control.GetSize(), control.GetTextGraphics().GetSize());
    }
    Orvik::DataModel::Objects::CCaptureParam param;
    CGUIParamTextControl control(param, true);
    // One setting feeds both the mouse range and the keyboard steps, and it is stored as given,
    // zero and negative values included. INT_MAX has no exact float and becomes 2147483648, but
    // both sides of the comparison are rounded alike, so equality still holds.
    for (const int pixels : {0, -1, 1, 250, INT_MAX}) {
        control.SetPixelRange(pixels);
        EXPECT_EQ(control.GetMouseControl().GetPixelRange(), static_cast<float>(pixels));
        EXPECT_EQ(control.GetKeyboardControl().GetStepsPerRange(), static_cast<float>(pixels));
    }
    control.SetHorizontal(true);
    EXPECT_TRUE(control.GetMouseControl().IsHorizontal());
}

// The dialogs the controls opened go with the widget, outside any window too.
TEST(ParamTextControlParts, DeletingTheWidgetDeletesTheDialogsItsControlsOpened) {
    Orvik::DataModel::Objects::CCaptureParam param;
    // Held by pointer so that the widget can be deleted in the middle of the test, with the
    // dialogs checked afterwards.
    auto control = std::make_unique<CGUIParamTextControl>(param, true);
    // The events are handed straight to the two controls, as there is no window to deliver them.
    // Each control keeps a dialog of its own, so both are open at once.
    control->GetMouseControl().OnLeftDoubleClick(SkinWidgetsTest::CPadMouseEvent({5, 5}));
    control->GetKeyboardControl().OnKeyDown(SkinWidgetsTest::CPadKeyEvent::Character('E'));
    ASSERT_NE(control->GetMouseControl().GetDialog(), nullptr);
    ASSERT_NE(control->GetKeyboardControl().GetDialog(), nullptr);
    // The window handles are copied now because the controls, and the dialog pointers they return,
    // are gone after the reset; IsWindow can still be asked about a plain handle.
    const HWND fromMouse = control->GetMouseControl().GetDialog()->GetHandle();
    const HWND fromKeys = control->GetKeyboardControl().GetDialog()->GetHandle();
    EXPECT_TRUE(IsWindow(fromMouse));
    EXPECT_TRUE(IsWindow(fromKeys));
    EXPECT_EQ(control->GetMouseControl().GetDialog()->GetPosition(), C2DPoint(5, 5)) << "no host: as given";
    control.reset();
    EXPECT_FALSE(IsWindow(fromMouse));
    EXPECT_FALSE(IsWindow(fromKeys));
}

TEST_F(ParamTextControl, TheWidthFollowsTheTextWhenItIsAutomatic) {
    // Hosted directly and not through HostControl, which would fix the size. The unit belongs to
    // the text shown, so a longer unit alone must widen the control.
    auto& control = Host(new CGUIParamTextControl(param, true));
    const int narrow = control.GetSize().width;
    EXPECT_GT(narrow, 0);
    param.GetWritableInfo().SetUnit("kilohertz");
    EXPECT_GT(control.GetSize().width, narrow);
    EXPECT_EQ(control.GetSize(), control.GetTextDrawer().GetSize());
}

// The user's drag: 10 pixels up of a 20-pixel range is half the range, in one gesture, and the text
// shows in the pushed colour until the button goes up.
TEST_F(ParamTextControl, DraggingShowsThePushedColourUntilTheRelease) {
    CGUIParamTextControl& control = HostControl();
    CTextControlGraphics& graphics = control.GetTextGraphics();
    // All states but the pushed one are red, so a capture needs to tell only two colours apart,
    // and any state other than pushed shows up as red.
    for (const int state : {0, 1, 2, 3, 4})
        graphics.SetStateColor(state, state == TextState::kStatePushed ? CColor(0, 0, 255) : CColor(255, 0, 0));
    OrvikTest::CEventCounter begins(param.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(param.GetEndCaptureEvent());
    Press({40, 14});
    EXPECT_EQ(control.GetPushableState().GetValue(), TextState::kStatePushed);
    // From y = 14 to y = 4 is 10 pixels up, which adds 10 / 20 of the range to the starting value
    // of 0 and gives 50. The button stays down, so the capture taken next sees the pushed state.
    MoveTo({40, 4});
    EXPECT_NEAR(param.GetValue(), 50.0f, 1e-3f);
    const Platform::Desktop::SImage pushed = Capture("ParamTextControlPushed");
    EXPECT_GT(CountBluish(pushed), 10) << "the text in the pushed colour";
    EXPECT_EQ(CountReddish(pushed), 0);
    EXPECT_TRUE(param.IsCapturing());
    Release();
    EXPECT_FALSE(param.IsCapturing());
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);
    const Platform::Desktop::SImage released = Capture("ParamTextControlReleased");
    EXPECT_EQ(CountBluish(released), 0);
    EXPECT_GT(CountReddish(released), 10) << "the mouse still over it: the hover colour";
    // The point (1, 1) of the widget lies in its corner, away from the text, so it shows the
    // background that an opaque control paints.
    EXPECT_EQ(released.At(ToClient({1, 1}).x, ToClient({1, 1}).y), GetSysColor(COLOR_WINDOW)) << "opaque";
}

TEST_F(ParamTextControl, ADoubleClickOpensTheDialogAtThePointerReplacingTheOneBefore) {
    CGUIParamTextControl& control = HostControl();
    DoubleClick({30, 10});
    auto* dialog = dynamic_cast<CGUISysParamFineEditDialog*>(control.GetMouseControl().GetDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->HasHandle());
    EXPECT_TRUE(IsWindowVisible(dialog->GetHandle()));
    // The dialog's position is in screen coordinates: the window's corner, plus the margin at
    // which the widget sits in it, plus the pointer's place in the widget.
    EXPECT_EQ(dialog->GetPosition(), C2DPoint(kWindowCorner.x + kMargin + 30, kWindowCorner.y + kMargin + 10));
    EXPECT_EQ(dialog->GetParamEditBox().GetParamTextControl().GetParam(), &param);
    // The second double click deletes this dialog and leaves the pointer to it dangling. Only the
    // handle may be used after that, until the pointer is fetched again.
    const HWND first = dialog->GetHandle();
    DoubleClick({5, 20});
    EXPECT_FALSE(IsWindow(first)) << "the first dialog deleted";
    dialog = dynamic_cast<CGUISysParamFineEditDialog*>(control.GetMouseControl().GetDialog());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->GetPosition(), C2DPoint(kWindowCorner.x + kMargin + 5, kWindowCorner.y + kMargin + 20));
}

TEST_F(ParamTextControl, EOpensTheDialogAtTheWidgetsTopLeftCorner) {
    CGUIParamTextControl& control = HostControl();
    // This puts the pointer at (40, 12), the middle of the widget, so the corner position expected
    // below cannot have come from the pointer.
    Focus();
    Platform::Desktop::TypeText("e");
    GUITest::PumpTranslatedMessages();
    auto* dialog = dynamic_cast<CGUISysParamFineEditDialog*>(control.GetKeyboardControl().GetDialog());
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->HasHandle());
    EXPECT_EQ(dialog->GetPosition(), C2DPoint(kWindowCorner.x + kMargin, kWindowCorner.y + kMargin));
    EXPECT_EQ(dialog->GetParamEditBox().GetParamTextControl().GetParam(), &param);
}

TEST_F(ParamTextControl, WheelAndKeysReachTheFocusedControlAndEveryGestureEnds) {
    HostControl();
    OrvikTest::CEventCounter begins(param.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(param.GetEndCaptureEvent());
    Focus();
    Platform::Desktop::TurnWheel(WHEEL_DELTA);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_NEAR(param.GetValue(), 5.0f, 1e-3f) << "one notch of a 20-pixel range";
    // Two key-downs and one release, as a held key sends them: two steps of 5 take the value from
    // 5 to 15 within a single gesture.
    Platform::Desktop::KeyDown(VK_UP, 2);
    Platform::Desktop::KeyUp(VK_UP);
    GUITest::PumpTranslatedMessages();
    EXPECT_NEAR(param.GetValue(), 15.0f, 1e-3f);
    // Five steps of 5 are 25, and 15 - 25 = -10 is held at the lower end of the range, 0.
    Platform::Desktop::KeyDown(VK_NEXT);
    Platform::Desktop::KeyUp(VK_NEXT);
    GUITest::PumpTranslatedMessages();
    EXPECT_NEAR(param.GetValue(), 0.0f, 1e-3f) << "a page of five steps, clamped";
    // "-" is typed without Shift: only its own release can end its gesture.
    param.SetValue(50.0f);
    Platform::Desktop::TypeText("-");
    GUITest::PumpTranslatedMessages();
    EXPECT_NEAR(param.GetValue(), 45.0f, 1e-3f);
    EXPECT_FALSE(param.IsCapturing()) << "ended by the character key's release";
    Platform::Desktop::TypeText("d");
    GUITest::PumpTranslatedMessages();
    EXPECT_EQ(param.GetValue(), 50.0f);
    // The four gestures are the wheel notch, the held arrow key, the page key and the minus sign.
    // Setting the value directly and the reset by "d" add none.
    EXPECT_EQ(begins.count, 4);
    EXPECT_EQ(ends.count, 4);
}

// A key released after the focus has gone no longer reaches the control, so losing the focus has
// to end the gesture itself; otherwise the param would stay in its capture.
TEST_F(ParamTextControl, LosingTheFocusWithAKeyStillDownEndsItsGesture) {
    CGUIParamTextControl& control = HostControl();
    Focus();
    Platform::Desktop::KeyDown(VK_UP);
    GUITest::PumpTranslatedMessages();
    EXPECT_TRUE(param.IsCapturing());
    control.SetFocus(false);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_FALSE(control.HasFocus());
    EXPECT_FALSE(param.IsCapturing());
    // The key is released only after the checks, so the release cannot be what ended the gesture.
    // It is still needed, so that the injected key does not stay down for the tests that follow.
    Platform::Desktop::KeyUp(VK_UP);
    GUITest::PumpTranslatedMessages();
}
