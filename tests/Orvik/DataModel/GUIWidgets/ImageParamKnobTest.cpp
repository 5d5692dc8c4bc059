// Tests of the image knob: what it starts with, its setters that reach both controls, and, hosted
// in a window, the strip and frame a user sees while hovering, dragging and after disabling, and
// the param moved by a drag.
#include "Orvik/DataModel/GUIWidgets/ImageParamKnob.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"

#include "FilmStripFixtures.h"
#include "Orvik/DataModel/EventCounter.h"

#include "../../GUI/LightWidgetFixture.h"

#include <gtest/gtest.h>

#include <climits>

using FilmStripTest::MakeStrip;
using FilmStripTest::SShownFrame;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;
using Orvik::DataModel::GUIWidgets::CGUIImageParamKnob;
namespace PushableWidget = Orvik::DataModel::GUIWidgets::PushableWidget;

TEST(ImageParamKnob, StartsQuantisedToTwoFramesAndTakesTheFocusUnderTheMouse) {
    Orvik::DataModel::Objects::CCaptureParam param;
    param.GetWritableInfo().SetMax(1.0f);
    CGUIImageParamKnob knob(param);
    EXPECT_TRUE(knob.GetAutoFocus());
    EXPECT_TRUE(knob.IsMouseSensitive());
    EXPECT_EQ(knob.GetParamControl().GetPositionsCount(), 2);
    EXPECT_EQ(knob.GetKnobGraphics().GetFramesCount(), 2);
    EXPECT_EQ(&knob.GetUserMouseTarget(), &knob.GetMouseControl());
    EXPECT_EQ(&knob.GetUserKeyboardTarget(), &knob.GetKeyboardControl());
    EXPECT_EQ(knob.GetMouseControl().GetPixelRange(), 60.0f);
    EXPECT_EQ(knob.GetKeyboardControl().GetStepsPerRange(), 60.0f);
    EXPECT_FALSE(knob.GetMouseControl().IsHorizontal());

    // A strip of two frames, each the knob's size: the second from the middle of the range on.
    knob.GetKnobGraphics().SetImage(PushableWidget::kStateNormal, *MakeStrip(1, 2, 5, 5), nullptr);
    knob.GetKnobGraphics().UpdateSize();
    EXPECT_EQ(knob.GetSize(), (C2DSize{5, 5}));
    param.SetValue(0.5f);
    EXPECT_EQ(FilmStripTest::FrameShown(*knob.GetGraphics(), 2, 2), (SShownFrame{1, 1}));
}

// The pixel range is the drags' and the keys' alike, whatever the skin gives.
TEST(ImageParamKnob, GivesThePixelRangeToBothControls) {
    Orvik::DataModel::Objects::CCaptureParam param;
    CGUIImageParamKnob knob(param);
    for (const int range : {0, -1, INT_MAX, 200}) {
        SCOPED_TRACE(range);
        knob.SetPixelRange(range);
        EXPECT_EQ(knob.GetMouseControl().GetPixelRange(), static_cast<float>(range));
        EXPECT_EQ(knob.GetKeyboardControl().GetStepsPerRange(), static_cast<float>(range));
    }
    knob.SetHorizontal(true);
    EXPECT_TRUE(knob.GetMouseControl().IsHorizontal());
}

namespace {

// The knob hosted in a window on the fixture's param (0 to 100, holding 0): 3 frames of 30 x 30,
// one strip per state. (Without a hover strip the knob would catch no mouse while hovered.)
class ImageParamKnobHosted : public GUITest::CLightWidgetFixture {
protected:
    ImageParamKnobHosted() {
        auto* made = new CGUIImageParamKnob(param);
        for (const int state : {0, 1, 2, 3, 4})
            made->GetKnobGraphics().SetImage(state, *MakeStrip(10 + state, 3, 30, 30), nullptr);
        made->GetKnobGraphics().SetFramesCount(3);
        made->GetKnobGraphics().UpdateSize();
        knob = &Host(made);
    }

    // The strip and frame the user sees at the point.
    SShownFrame SeenAt(const C2DPoint& point) { return FilmStripTest::DecodeSeenColour(PixelAt(point)); }

    CGUIImageParamKnob* knob = nullptr; // owned by the adapter
};

} // namespace

TEST_F(ImageParamKnobHosted, ShowsThePushedStripWhileDraggedAndTheFrameOfTheNewPosition) {
    OrvikTest::CEventCounter begins(param.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(param.GetEndCaptureEvent());
    EXPECT_EQ(SeenAt({15, 15}), (SShownFrame{11, 0})) << "normal, at 0";

    Press({15, 29});
    MoveTo({15, 14}); // half of the 30 pixels of the knob, a quarter of the 60-pixel range
    Capture("KnobPushedMidDrag");
    EXPECT_EQ(knob->GetPushableState().GetValue(), PushableWidget::kStatePushed);
    EXPECT_EQ(SeenAt({15, 15}), (SShownFrame{14, 1})) << "pushed, at 0.25 rounded to the middle frame";
    MoveTo({15, -31});
    Release();
    EXPECT_EQ(param.GetValue(), 100.0f);
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);

    // Back over the knob after the release: hover, at the last frame.
    MoveTo({15, -10});
    MoveTo({15, 15});
    EXPECT_EQ(knob->GetPushableState().GetValue(), PushableWidget::kStateHover);
    EXPECT_TRUE(knob->HasFocus());
    EXPECT_EQ(SeenAt({15, 15}), (SShownFrame{13, 2}));
}

TEST_F(ImageParamKnobHosted, ShowsTheDisabledStripAtThePresentFrame) {
    param.SetValue(100.0f);
    knob->SetEnabled(false);
    Capture("KnobDisabled");
    EXPECT_EQ(SeenAt({15, 15}), (SShownFrame{10, 2}));
}
