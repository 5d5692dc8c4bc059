// Tests of the knob's film-strip picture: the frame the position selects, the strip the state
// selects, the frames count's quantisation of the param, the size of one frame in either direction,
// and the repaints of state and frame changes.
#include "Orvik/DataModel/GUIWidgets/ParamKnobGraphics.h"

#include "Orvik/Core/Value.h"
#include "Orvik/DataModel/Controls/ParamControl.h"
#include "Orvik/DataModel/Objects/CaptureParam.h"

#include "FilmStripFixtures.h"
#include "Orvik/Graphics/GraphicEventsRecorder.h"

#include <gtest/gtest.h>

#include <vector>

using FilmStripTest::FrameShown;
using FilmStripTest::MakeStrip;
using FilmStripTest::SShownFrame;
using Orvik::Core::C2DRectangle;
using Orvik::Core::C2DSize;
using Orvik::DataModel::GUIWidgets::CParamKnobGraphics;
namespace PushableWidget = Orvik::DataModel::GUIWidgets::PushableWidget;

namespace {

// A knob picture on a float param over [0, 1] and a state value the test sets.
struct SKnobPicture {
    SKnobPicture() {
        param.GetWritableInfo().SetMin(0.0f);
        param.GetWritableInfo().SetMax(1.0f);
    }
    // Sets the count, then lets the param move freely again, so every position reaches the picture.
    void SetContinuousFrames(int count) {
        graphics.SetFramesCount(count);
        control.ResetPositionsCount();
    }

    Orvik::DataModel::Objects::CCaptureParam param;
    Orvik::DataModel::Controls::CParamControl control{param};
    Orvik::Core::TValue<PushableWidget::EStateValue> state{PushableWidget::kStateNormal};
    CParamKnobGraphics graphics{control, state};
};

} // namespace

TEST(ParamKnobGraphics, ShowsTheFrameNearestThePosition) {
    const struct {
        int frames;
        float position;
        int frame;
    } cases[] = {
        {3, 0.0f, 0},    {3, 0.249f, 0}, {3, 0.25f, 1}, {3, 0.5f, 1}, {3, 0.749f, 1},  {3, 0.75f, 2},  {3, 1.0f, 2},
        {101, 0.5f, 50}, {2, 0.499f, 0}, {2, 0.5f, 1},  {1, 0.9f, 0}, {11, 0.96f, 10}, {11, 0.94f, 9},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(testing::Message() << test.frames << " frames at " << test.position);
        SKnobPicture knob;
        knob.graphics.SetImage(PushableWidget::kStateNormal, *MakeStrip(1, test.frames, 4, 3), nullptr);
        knob.SetContinuousFrames(test.frames);
        knob.graphics.UpdateSize();
        knob.param.SetValue(test.position);
        EXPECT_EQ(knob.graphics.GetFrame(), test.frame);
        EXPECT_EQ(FrameShown(knob.graphics, 2, 1), (SShownFrame{1, test.frame}));
    }
}

// Two frames from the start, and each frame a position of the param of its own.
TEST(ParamKnobGraphics, QuantisesTheParamToItsFrames) {
    SKnobPicture knob;
    EXPECT_EQ(knob.graphics.GetFramesCount(), 2);
    knob.graphics.SetFramesCount(5);
    EXPECT_EQ(knob.control.GetPositionsCount(), 5);
    knob.param.SetValue(0.3f);
    EXPECT_FLOAT_EQ(knob.control.GetPosition(), 0.25f);
    EXPECT_EQ(knob.graphics.GetFrame(), 1);
}

// A new count applies to the position the param holds now, without waiting for it to move.
TEST(ParamKnobGraphics, MapsThePresentPositionAgainWhenTheCountChanges) {
    SKnobPicture knob;
    knob.param.SetValue(1.0f);
    EXPECT_EQ(knob.graphics.GetFrame(), 1);
    knob.graphics.SetFramesCount(100);
    EXPECT_EQ(knob.graphics.GetFrame(), 99);
}

TEST(ParamKnobGraphics, TakesTheSizeOfOneFrameInEitherDirection) {
    const struct {
        const char* name;
        bool horizontal;
        C2DSize strip;
    } cases[] = {
        {"stacked", false, {64, 6400}},
        {"side by side", true, {6400, 64}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SKnobPicture knob;
        const auto strip = MakeStrip(1, 100, 64, 64, test.horizontal);
        ASSERT_EQ(strip->GetSize(), test.strip);
        knob.graphics.SetImage(PushableWidget::kStateNormal, *strip, nullptr);
        knob.graphics.SetHorizontalStrip(test.horizontal);
        knob.SetContinuousFrames(100);
        knob.graphics.UpdateSize();
        EXPECT_EQ(knob.graphics.GetSize(), (C2DSize{64, 64}));
        knob.param.SetValue(0.5f);
        EXPECT_EQ(FrameShown(knob.graphics, 0, 0), (SShownFrame{1, 50}));
        EXPECT_EQ(FrameShown(knob.graphics, 63, 63, test.horizontal ? "KnobStripSideBySide" : "KnobStripStacked"),
                  (SShownFrame{1, 50}));
    }
}

// Each state shows its own strip at the present frame; a state without a strip shows nothing.
TEST(ParamKnobGraphics, ShowsTheStripOfTheStateAtThePresentFrame) {
    SKnobPicture knob;
    for (const int state : {0, 1, 2, 4})
        knob.graphics.SetImage(state, *MakeStrip(10 + state, 3, 4, 4), nullptr);
    knob.SetContinuousFrames(3);
    knob.graphics.UpdateSize();
    knob.param.SetValue(0.5f);
    const struct {
        PushableWidget::EStateValue state;
        SShownFrame shown;
    } cases[] = {
        {PushableWidget::kStateDisabled, {10, 1}}, {PushableWidget::kStateNormal, {11, 1}},
        {PushableWidget::kStateFocus, {12, 1}},    {PushableWidget::kStateHover, {}},
        {PushableWidget::kStatePushed, {14, 1}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.state);
        knob.state.SetValue(test.state);
        EXPECT_EQ(knob.graphics.GetCurrentImage(), test.state);
        EXPECT_EQ(FrameShown(knob.graphics, 1, 1), test.shown);
        EXPECT_EQ(knob.graphics.HitTest({1, 1}), test.shown.strip != -1);
    }
}

TEST(ParamKnobGraphics, RepaintsOnceForEachChangeOfFrameOrPicture) {
    SKnobPicture knob;
    const auto shared = MakeStrip(1, 3, 4, 4);
    knob.graphics.SetImage(PushableWidget::kStateNormal, *shared, nullptr);
    knob.graphics.SetImage(PushableWidget::kStateFocus, *shared, nullptr);
    knob.graphics.SetImage(PushableWidget::kStateHover, *MakeStrip(2, 3, 4, 4), nullptr);
    knob.SetContinuousFrames(3);
    knob.graphics.UpdateSize();

    GraphicsTest::CGraphicEventsRecorder events(knob.graphics);
    knob.state.SetValue(PushableWidget::kStateFocus); // the same bitmap
    EXPECT_TRUE(events.redraws.empty());
    knob.param.SetValue(0.1f); // still frame 0
    EXPECT_TRUE(events.redraws.empty());
    knob.param.SetValue(0.6f);
    EXPECT_EQ(events.redraws, std::vector<C2DRectangle>{C2DRectangle(0, 0, 4, 4)});
    knob.state.SetValue(PushableWidget::kStateHover);
    EXPECT_EQ(events.redraws.size(), 2U);
}
