// Tests of the editable text field: the clicks that open the string dialog in either click mode,
// the text typed there reaching the string and the field, the right button's reset as one gesture
// that goes no further, and the dialog deleted with the field.
#include "Orvik/DataModel/GUIWidgets/StringEditableViewer.h"
#include "Orvik/DataModel/GUIWidgets/StringFineEditDialog.h"

#include "Orvik/DataModel/Objects/CaptureString.h"

#include "Orvik/DataModel/EventCounter.h"

#include "../../GUI/LightWidgetFixture.h"
#include "ScratchPadTestFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Orvik::Core::C2DPoint;
using Orvik::DataModel::GUIWidgets::CGUIStringEditableViewer;
using Orvik::DataModel::GUIWidgets::CGUISysStringFineEditDialog;
using Orvik::DataModel::Objects::CCaptureString;
namespace FieldGUI = Orvik::GUI;

namespace {

// The string, a base of the fixture so that it outlives the hosted field.
struct SEditableFieldString {
    CCaptureString string;
};

// A field of 120 x 24 over a string named "Preset label" holding "draft", whose default is
// "untitled", hosted as the skin shows it.
class StringEditableViewer : protected SEditableFieldString, public GUITest::CLightWidgetFixture {
protected:
    // The value and the default differ on purpose: a reset shows as "draft" turning into
    // "untitled", which it could not if both were the same.
    StringEditableViewer() {
        string.GetWritableInfo().SetName("Preset label");
        string.GetWritableInfo().SetDefault("untitled");
        string.SetValue("draft");
        auto* field = new CGUIStringEditableViewer(string);
        // Automatic sizing goes off before the size is set, so that the box stays 120 x 24
        // whatever the text. The pixel test depends on this when it reads points up to {118, 22}.
        field->GetTextDrawer().SetAutoSize(false, false);
        field->SetSize({120, 24});
        m_field = &Host(field);
    }
    CGUIStringEditableViewer& Field() { return *m_field; }
    // Null when the field has no dialog and also when its dialog is of another type, so a non-null
    // result proves the type as well. It asks the field anew on each call.
    CGUISysStringFineEditDialog* Dialog() { return dynamic_cast<CGUISysStringFineEditDialog*>(m_field->GetDialog()); }

private:
    CGUIStringEditableViewer* m_field = nullptr;
};

} // namespace

TEST_F(StringEditableViewer, AClickOpensTheDialogThereAndTheTypedTextReachesStringAndField) {
    EXPECT_TRUE(Field().GetClickMode());
    EXPECT_FALSE(Field().GetAutoFocus());
    EXPECT_TRUE(Field().GetTextDrawer().IsTransparent());
    // Press and release are sent apart to show that the release is what opens the dialog.
    Press({10, 5});
    EXPECT_EQ(Dialog(), nullptr) << "not at the press";
    Release();
    CGUISysStringFineEditDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->HasHandle());
    EXPECT_STREQ(dialog->GetTitle(), "Preset label");
    // The dialog opens at the clicked point in screen coordinates: the window's corner, plus the
    // margin the field is hosted at, plus {10, 5} within the field.
    EXPECT_EQ(dialog->GetPosition(), C2DPoint(kWindowCorner.x + kMargin + 10, kWindowCorner.y + kMargin + 5));
    // The owner has to be the top-level window, hence the climb to the root from the adapter's own
    // handle.
    EXPECT_EQ(GetWindow(dialog->GetHandle(), GW_OWNER), GetAncestor(Adapter().GetHandle(), GA_ROOT));
    Platform::Desktop::TypeText("Live set");
    GUITest::PumpTranslatedMessages();
    // Checked before Return is pressed: the string follows the typing itself, and the typed text
    // replaces "draft" instead of being added to it.
    EXPECT_STREQ(string.GetValue(), "Live set");
    EXPECT_STREQ(Field().GetStringControl().GetValue(), "Live set");
    Platform::Desktop::PressKey(VK_RETURN);
    GUITest::PumpTranslatedMessages();
    Platform::Desktop::PumpUntilIdle();
    // Return destroys the dialog's window but not the dialog object, which is still asked for its
    // handle here.
    EXPECT_FALSE(dialog->HasHandle());
    EXPECT_FALSE(string.IsCapturing());
}

TEST_F(StringEditableViewer, InClickModeTheDoubleClickItselfOpensNothingMore) {
    // The first click of the pair already opens the dialog, so the double click that follows must
    // neither replace it nor open a second one.
    DoubleClick({10, 5});
    CGUISysStringFineEditDialog* dialog = Dialog();
    ASSERT_NE(dialog, nullptr);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_EQ(Dialog(), dialog) << "the first click's dialog is kept";
}

TEST_F(StringEditableViewer, InDoubleClickModeASingleClickOnlyGoesOnAndTheDoubleClickOpens) {
    Field().SetClickMode(false);
    Press({10, 5});
    Release();
    EXPECT_EQ(Dialog(), nullptr);
    // A point other than that of the single click, so that the position below can only come from
    // the double click.
    DoubleClick({30, 8});
    ASSERT_NE(Dialog(), nullptr);
    EXPECT_TRUE(Dialog()->HasHandle());
    EXPECT_EQ(Dialog()->GetPosition(), C2DPoint(kWindowCorner.x + kMargin + 30, kWindowCorner.y + kMargin + 8));
}

TEST_F(StringEditableViewer, TheRightButtonRestoresTheDefaultAsOneGesture) {
    OrvikTest::CEventCounter begins(string.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(string.GetEndCaptureEvent());
    std::vector<std::string> seen;
    // The capture state is noted while the change is being announced, since it is over by the time
    // the input has been handled. Comparing the whole list with one "inside" also proves that the
    // value changed just once.
    OrvikTest::CEventCounter values(string.GetValueChangedEvent(),
                                    [&] { seen.push_back(string.IsCapturing() ? "inside" : "outside"); });
    MoveTo({10, 5});
    Platform::Desktop::PressButton(Platform::Desktop::EButton::Right);
    Platform::Desktop::ReleaseButton(Platform::Desktop::EButton::Right);
    Platform::Desktop::PumpUntilIdle();
    EXPECT_STREQ(string.GetValue(), "untitled");
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);
    EXPECT_EQ(seen, std::vector<std::string>{"inside"});
    EXPECT_EQ(Dialog(), nullptr);
}

TEST_F(StringEditableViewer, TheUserSeesTheStringsTextOverWhatLiesBelow) {
    // Read before the text turns white, as the reference for the corners afterwards.
    const COLORREF below = PixelAt({1, 1});
    Field().GetTextDrawer().SetColor(Orvik::Graphics::CColor(255, 255, 255));
    string.SetValue("WWWW");
    const Platform::Desktop::SImage image = Capture("string-editable-viewer");
    int letterPixels = 0;
    for (int x = 0; x < 120; ++x)
        for (int y = 0; y < 24; ++y) {
            const POINT client = ToClient({x, y});
            // Only nearly white pixels count as letters; darker, smoothed edges are left out.
            letterPixels += GetGValue(image.At(client.x, client.y)) > 200 ? 1 : 0;
        }
    EXPECT_GT(letterPixels, 10);
    // Guards the count above: over a white background it would pass with no letter drawn.
    EXPECT_NE(below, RGB(255, 255, 255));
    EXPECT_EQ(PixelAt({1, 1}), below) << "no fill of its own around the letters";
    EXPECT_EQ(PixelAt({118, 22}), below);
}

TEST(StringEditableViewerMouse, TheRightButtonGoesNoFurtherTheClicksDo) {
    class CRecordingNext : public FieldGUI::CMouseTarget {
    public:
        void OnLeftClick(const FieldGUI::IMouseEvent&) override { calls.push_back("click"); }
        void OnLeftDoubleClick(const FieldGUI::IMouseEvent&) override { calls.push_back("double"); }
        void OnRightButtonDown(const FieldGUI::IMouseEvent&) override { calls.push_back("right down"); }
        void OnRightButtonUp(const FieldGUI::IMouseEvent&) override { calls.push_back("right up"); }
        std::vector<std::string> calls;
    } next;
    CCaptureString string;
    CGUIStringEditableViewer field(string);
    // In this mode a single click opens nothing, so it can be seen passing on to the next target.
    field.SetClickMode(false);
    CGUIStringEditableViewer::CMouseEvents mouse(&next, field);
    mouse.OnRightButtonDown(SkinWidgetsTest::CPadMouseEvent({1, 1}));
    mouse.OnRightButtonUp(SkinWidgetsTest::CPadMouseEvent({1, 1}));
    mouse.OnLeftClick(SkinWidgetsTest::CPadMouseEvent({1, 1}));
    // The press of the right button is kept back, while its release and the left click are passed
    // on in order.
    EXPECT_EQ(next.calls, (std::vector<std::string>{"right up", "click"}));
    EXPECT_EQ(mouse.GetDialog(), nullptr);
}

// Hosts no field, so that the test decides itself when the field is destroyed.
class StringEditableViewerAlone : public GUITest::CGUIWindowTest {};

TEST_F(StringEditableViewerAlone, DestroyingTheFieldDeletesItsOpenDialog) {
    CCaptureString string;
    string.SetValue("draft");
    // Kept outside the block because the dialog can no longer be asked for its handle once the
    // field is gone.
    HWND dialogWindow = nullptr;
    {
        CGUIStringEditableViewer field(string); // in no window: the dialog opens at the point itself
        field.GetUserMouseTarget().OnLeftClick(SkinWidgetsTest::CPadMouseEvent({40, 30}));
        ASSERT_NE(field.GetDialog(), nullptr);
        dialogWindow = field.GetDialog()->GetHandle();
        ASSERT_TRUE(IsWindow(dialogWindow));
        EXPECT_EQ(field.GetDialog()->GetPosition(), C2DPoint(40, 30));
    }
    EXPECT_FALSE(IsWindow(dialogWindow));
    Platform::Desktop::PumpUntilIdle();
    string.SetValue("after"); // reaches no deleted box
}
