// Tests of the linear meter: its two pictures per family against the widget's state, its size
// without a thumb, and, hosted in a window, what a user sees at 0, 0.5 and 1 in both directions and
// that it lets clicks through and changes nothing when it takes them.
#include "Orvik/DataModel/GUIWidgets/ImageParamLinearMeter.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"

#include "LinearTrackFixtures.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/Graphics/DibTestSupport.h"

#include "../../GUI/LightWidgetFixture.h"

#include <gtest/gtest.h>

#include <string>

using LinearTrackTest::FillLinearPictures;
using LinearTrackTest::SShown;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;
using Orvik::DataModel::GUIWidgets::CGUIImageParamLinearMeter;
using Orvik::DataModel::GUIWidgets::CGUIImageParamLinearMeterGraphics;
namespace MeterGUI = Orvik::GUI;
namespace InactiveWidget = Orvik::DataModel::GUIWidgets::InactiveWidget;

// Whatever the hover or the focus, the enabled pictures; the disabled ones only when disabled.
TEST(ImageParamLinearMeterGraphics, MapsEveryEnabledStateToTheEnabledPictures) {
    Orvik::DataModel::Objects::CCaptureParam param;
    param.GetWritableInfo().SetMax(1.0f);
    Orvik::DataModel::Controls::CParamViewer viewer(param);
    Orvik::Core::TValue<MeterGUI::IWidgetBase::EWidgetState> state{MeterGUI::IWidgetBase::kStateNormal};
    CGUIImageParamLinearMeterGraphics graphics(viewer, state);
    FillLinearPictures(graphics, {10, 50}, {20, 6});
    graphics.FitToImages();
    const struct {
        MeterGUI::IWidgetBase::EWidgetState state;
        int pictures;
    } cases[] = {
        {MeterGUI::IWidgetBase::kStateDisabled, InactiveWidget::kStateDisabled},
        {MeterGUI::IWidgetBase::kStateNormal, InactiveWidget::kStateEnabled},
        {MeterGUI::IWidgetBase::kStateFocused, InactiveWidget::kStateEnabled},
        {MeterGUI::IWidgetBase::kStateMouseOver, InactiveWidget::kStateEnabled},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.state);
        state.SetValue(test.state);
        EXPECT_EQ(graphics.GetTrackLayer().GetStateIndex(), test.pictures);
        EXPECT_EQ(graphics.GetThumbLayer().GetCurrentImage(), test.pictures);
    }
}

// Without thumb pictures the track alone sizes the meter, and the track fills it.
TEST(ImageParamLinearMeter, WithoutAThumbIsTheTracksSize) {
    Orvik::DataModel::Objects::CCaptureParam param;
    CGUIImageParamLinearMeter meter(param);
    EXPECT_FALSE(meter.IsMouseSensitive());
    for (const bool horizontal : {false, true}) {
        SCOPED_TRACE(horizontal);
        meter.GetMeterGraphics().SetHorizontal(horizontal);
        FillLinearPictures(meter.GetMeterGraphics(), {13, 40}, {0, 0});
        meter.GetMeterGraphics().FitToImages();
        EXPECT_EQ(meter.GetMeterGraphics().GetSize(), (C2DSize{13, 40}));
        EXPECT_EQ(meter.GetMeterGraphics().GetGeometry().GetTrackOrigin(), C2DPoint());
        EXPECT_FALSE(meter.GetMeterGraphics().IsTransparent());
    }
}

namespace {

// The meter hosted in a window, on the fixture's param (0 to 100, holding 0).
class LinearMeterHosted : public GUITest::CLightWidgetFixture {
protected:
    CGUIImageParamLinearMeter& HostMeter(bool horizontal, const C2DSize& track, const C2DSize& thumb) {
        auto* made = new CGUIImageParamLinearMeter(param);
        made->GetMeterGraphics().SetHorizontal(horizontal);
        FillLinearPictures(made->GetMeterGraphics(), track, thumb);
        made->GetMeterGraphics().FitToImages();
        return Host(made);
    }
    SShown SeenAt(const C2DPoint& point) { return LinearTrackTest::DecodeSeen(PixelAt(point)); }
};

constexpr SShown kMeterTrack{LinearTrackTest::kTrack, InactiveWidget::kStateEnabled};
constexpr SShown kMeterSelected{LinearTrackTest::kSelected, InactiveWidget::kStateEnabled};
constexpr SShown kMeterThumb{LinearTrackTest::kThumb, InactiveWidget::kStateEnabled};

} // namespace

// A vertical track of 10 x 60 under a thumb of 16 x 4 (centre 7, 1): the widget 16 x 63, the track
// at (3, 1), the thumb's top at 59 x (1 - value), rounded.
TEST_F(LinearMeterHosted, ShowsAVerticalValueBottomToTop) {
    HostMeter(false, {10, 60}, {16, 4});
    EXPECT_EQ(Widget().GetSize(), (C2DSize{16, 63}));
    const struct {
        float value;
        int thumbTop;
    } cases[] = {{0.0f, 59}, {50.0f, 30}, {100.0f, 0}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        param.SetValue(test.value);
        Capture("LinearMeterVertical" + std::to_string(static_cast<int>(test.value)));
        EXPECT_EQ(SeenAt({0, test.thumbTop}), kMeterThumb);
        EXPECT_EQ(SeenAt({15, test.thumbTop + 3}), kMeterThumb);
        if (test.thumbTop > 1) {
            EXPECT_EQ(SeenAt({5, test.thumbTop - 1}), kMeterTrack);
        }
        if (test.thumbTop + 4 <= 60) {
            EXPECT_EQ(SeenAt({5, test.thumbTop + 4}), kMeterSelected);
        }
        EXPECT_EQ(SeenAt({1, 10}), SShown{}) << "beside the track: nothing of the meter";
    }
}

// A horizontal track of 60 x 10 under a thumb of 4 x 16: the thumb's left at 59 x value.
TEST_F(LinearMeterHosted, ShowsAHorizontalValueLeftToRight) {
    HostMeter(true, {60, 10}, {4, 16});
    EXPECT_EQ(Widget().GetSize(), (C2DSize{63, 16}));
    const struct {
        float value;
        int thumbLeft;
    } cases[] = {{0.0f, 0}, {50.0f, 30}, {100.0f, 59}};
    for (const auto& test : cases) {
        SCOPED_TRACE(test.value);
        param.SetValue(test.value);
        Capture("LinearMeterHorizontal" + std::to_string(static_cast<int>(test.value)));
        EXPECT_EQ(SeenAt({test.thumbLeft, 0}), kMeterThumb);
        EXPECT_EQ(SeenAt({test.thumbLeft + 3, 15}), kMeterThumb);
        if (test.thumbLeft > 1) {
            EXPECT_EQ(SeenAt({test.thumbLeft - 1, 8}), kMeterSelected);
        }
        if (test.thumbLeft + 4 <= 60) {
            EXPECT_EQ(SeenAt({test.thumbLeft + 4, 8}), kMeterTrack);
        }
    }
}

TEST_F(LinearMeterHosted, LetsClicksThroughAndChangesNothingWhenItTakesThem) {
    CGUIImageParamLinearMeter& meter = HostMeter(false, {10, 60}, {16, 4});
    param.SetValue(50.0f);
    OrvikTest::CEventCounter captures(param.GetBeginCaptureEvent());
    for (const bool sensitive : {false, true}) {
        SCOPED_TRACE(sensitive);
        meter.SetMouseSensitive(sensitive);
        Drag({5, 10}, {5, 50});
        DoubleClick({5, 20});
        EXPECT_EQ(param.GetValue(), 50.0f);
        EXPECT_EQ(captures.count, 0);
    }
    // Hovering changes no picture; disabling shows the disabled ones.
    MoveTo({5, 10});
    EXPECT_EQ(SeenAt({5, 10}), kMeterTrack);
    meter.SetEnabled(false);
    Capture("LinearMeterDisabled");
    EXPECT_EQ(SeenAt({5, 10}), (SShown{LinearTrackTest::kTrack, InactiveWidget::kStateDisabled}));
    EXPECT_EQ(SeenAt({0, 30}), (SShown{LinearTrackTest::kThumb, InactiveWidget::kStateDisabled}));
}
