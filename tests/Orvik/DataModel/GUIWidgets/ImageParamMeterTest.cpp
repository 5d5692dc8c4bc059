// Tests of the image meter: the frame its param's position selects, the disabled strip, the frame
// counts it starts with, and, hosted in a window, that it lets clicks through and changes nothing
// when made to take them.
#include "Orvik/DataModel/GUIWidgets/ImageParamMeter.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"

#include "FilmStripFixtures.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/Graphics/GraphicEventsRecorder.h"

#include "../../GUI/LightWidgetFixture.h"

#include <gtest/gtest.h>

using FilmStripTest::FrameShown;
using FilmStripTest::MakeStrip;
using FilmStripTest::SShownFrame;
using Orvik::Core::C2DSize;
using Orvik::DataModel::GUIWidgets::CGUIImageParamMeter;
namespace InactiveWidget = Orvik::DataModel::GUIWidgets::InactiveWidget;

namespace {

// A meter on a float param over [0, 1]: strip 1 enabled, strip 2 disabled, 4 x 3 frames.
struct SMeterScene {
    explicit SMeterScene(int frames) {
        param.GetWritableInfo().SetMin(0.0f);
        param.GetWritableInfo().SetMax(1.0f);
        meter.GetMeterGraphics().SetImage(InactiveWidget::kStateEnabled, *MakeStrip(1, frames, 4, 3), nullptr);
        meter.GetMeterGraphics().SetAlphaImage(InactiveWidget::kStateDisabled, *MakeStrip(2, frames, 4, 3), nullptr);
    }

    Orvik::DataModel::Objects::CCaptureParam param;
    CGUIImageParamMeter meter{param};
};

} // namespace

// Eleven frames quantise the param to eleven positions: 0.96 and 0.94 lie on either side of 0.95.
TEST(ImageParamMeter, ShowsTheFrameOfItsParamsPosition) {
    SMeterScene scene(11);
    scene.meter.GetMeterGraphics().SetFramesCount(11);
    scene.meter.GetMeterGraphics().UpdateSize();
    EXPECT_EQ(scene.meter.GetParamViewer().GetPositionsCount(), 11);
    EXPECT_EQ(scene.meter.GetSize(), (C2DSize{4, 3}));
    const struct {
        float value;
        int frame;
    } cases[] = {{0.96f, 10}, {0.94f, 9}, {0.0f, 0}, {0.5f, 5}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        scene.param.SetValue(test.value);
        EXPECT_EQ(FrameShown(*scene.meter.GetGraphics(), 3, 2), (SShownFrame{1, test.frame}));
    }
}

// Before a frames count is set the position maps to two frames, while the strip is one frame.
TEST(ImageParamMeter, StartsWithTwoFramesOverAStripOfOne) {
    SMeterScene scene(3);
    EXPECT_EQ(scene.meter.GetMeterGraphics().GetFramesCount(), 2);
    scene.meter.GetMeterGraphics().UpdateSize();
    EXPECT_EQ(scene.meter.GetSize(), (C2DSize{4, 9})) << "the whole strip";
    EXPECT_EQ(FrameShown(*scene.meter.GetGraphics(), 0, 8), (SShownFrame{1, 2}));
}

TEST(ImageParamMeter, ShowsTheDisabledStripAtThePresentFrame) {
    SMeterScene scene(3);
    scene.meter.GetMeterGraphics().SetFramesCount(3);
    scene.meter.GetMeterGraphics().UpdateSize();
    scene.param.SetValue(1.0f);
    scene.meter.SetEnabled(false);
    EXPECT_EQ(scene.meter.GetMeterGraphics().GetCurrentImage(), InactiveWidget::kStateDisabled);
    EXPECT_EQ(FrameShown(*scene.meter.GetGraphics(), 1, 1, "MeterDisabled"), (SShownFrame{2, 2}));
    scene.meter.SetEnabled(true);
    EXPECT_EQ(FrameShown(*scene.meter.GetGraphics(), 1, 1), (SShownFrame{1, 2}));
}

TEST(ImageParamMeter, DoesNotRepaintForAStateOfTheSamePicture) {
    SMeterScene scene(3);
    const auto both = MakeStrip(3, 3, 4, 3);
    scene.meter.GetMeterGraphics().SetImage(InactiveWidget::kStateEnabled, *both, nullptr);
    scene.meter.GetMeterGraphics().SetImage(InactiveWidget::kStateDisabled, *both, nullptr);
    scene.meter.GetMeterGraphics().SetFramesCount(3);
    scene.meter.GetMeterGraphics().UpdateSize();
    GraphicsTest::CGraphicEventsRecorder events(scene.meter.GetMeterGraphics());
    scene.meter.SetEnabled(false);
    scene.meter.SetEnabled(true);
    EXPECT_TRUE(events.redraws.empty());
}

namespace {

// The meter hosted in a window, on the fixture's param (0 to 100, holding 0).
class ImageParamMeterHosted : public GUITest::CLightWidgetFixture {
protected:
    ImageParamMeterHosted() {
        auto* made = new CGUIImageParamMeter(param);
        made->GetMeterGraphics().SetImage(InactiveWidget::kStateEnabled, *MakeStrip(1, 3, 30, 30), nullptr);
        made->GetMeterGraphics().SetFramesCount(3);
        made->GetMeterGraphics().UpdateSize();
        meter = &Host(made);
    }

    CGUIImageParamMeter* meter = nullptr; // owned by the adapter
};

} // namespace

TEST_F(ImageParamMeterHosted, LetsClicksThroughAndChangesNothingWhenItTakesThem) {
    EXPECT_FALSE(meter->IsMouseSensitive());
    param.SetValue(50.0f);
    OrvikTest::CEventCounter captures(param.GetBeginCaptureEvent());
    for (const bool sensitive : {false, true}) {
        SCOPED_TRACE(sensitive);
        meter->SetMouseSensitive(sensitive);
        Drag({15, 25}, {15, 0});
        DoubleClick({15, 15});
        EXPECT_EQ(param.GetValue(), 50.0f);
        EXPECT_EQ(captures.count, 0);
    }
    EXPECT_EQ(FilmStripTest::DecodeSeenColour(PixelAt({15, 15})), (SShownFrame{1, 1}));
}
