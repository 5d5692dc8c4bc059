// Tests of the image slider and the picture it shares with the linear meter: the geometry of the
// track and the thumb for odd and even pictures, margins and both directions, the pictures of each
// state, the value and the reversed flag, the slider's clicks, drags and pixel range, the captures of
// its gestures, and, hosted in a window, what a user sees at 0, 0.5 and 1.
#include "Orvik/DataModel/GUIWidgets/SkinLinearParamSlider.h"

#include "Orvik/DataModel/Objects/CaptureParam.h"
#include "Orvik/GUI/Events.h"

#include "LinearTrackFixtures.h"
#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/Graphics/DibTestSupport.h"
#include "ScratchPadTestFixture.h"

#include "../../GUI/LightWidgetFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using LinearTrackTest::FillLinearPictures;
using LinearTrackTest::SShown;
using Orvik::Core::C2DPoint;
using Orvik::Core::C2DSize;
using Orvik::DataModel::GUIWidgets::CSkinLinearParamSlider;
using Orvik::DataModel::GUIWidgets::CSkinParamLinearSliderGraphics;
using SkinWidgetsTest::CPadKeyEvent;
using SkinWidgetsTest::CPadMouseEvent;
using SkinWidgetsTest::CPadWheelEvent;
using SkinWidgetsTest::DescribePadParam;
using SkinWidgetsTest::SPadModifiers;
namespace SliderObjects = Orvik::DataModel::Objects;
namespace SliderGUI = Orvik::GUI;

namespace {

// A float param over [0, 1] (default 0.5) at 0, so that its value is its position, and a slider
// graphics over its control with a state value of its own, normal.
struct SSliderGraphicsRig {
    SSliderGraphicsRig() { DescribePadParam(param, SliderObjects::kParamTypeFloat, 0.0f, 1.0f, 0.5f, 0.0f); }

    SliderObjects::CCaptureParam param;
    Orvik::DataModel::Controls::CParamControl control{param};
    Orvik::Core::TValue<SliderGUI::IWidgetBase::EWidgetState> state{SliderGUI::IWidgetBase::kStateNormal};
    CSkinParamLinearSliderGraphics graphics{control, state};
};

// The pictures and settings of one slider shape.
struct SSliderShape {
    bool horizontal;
    C2DSize track;
    C2DSize thumb;
    int marginBefore;
    int marginAfter;
    C2DPoint trackCentre;
    C2DPoint thumbCentre;
};

void ApplyShape(CSkinParamLinearSliderGraphics& graphics, const SSliderShape& shape) {
    graphics.SetHorizontal(shape.horizontal);
    graphics.SetMarginBefore(shape.marginBefore);
    graphics.SetMarginAfter(shape.marginAfter);
    graphics.SetTrackCentre(shape.trackCentre);
    graphics.SetThumbCentre(shape.thumbCentre);
    FillLinearPictures(graphics, shape.track, shape.thumb);
    graphics.FitToImages();
}

// The shape of the worked case: a vertical track of 20 x 100 and a thumb of 30 x 10, centred.
const SSliderShape kWorkedShape{false, {20, 100}, {30, 10}, 0, 0, {-1, -1}, {-1, -1}};

} // namespace

TEST(LinearSliderGraphics, SizesTheWidgetAndPlacesTrackAndThumb) {
    const struct {
        const char* name;
        SSliderShape shape;
        C2DSize size;
        C2DPoint trackOrigin;
        C2DPoint thumbAt0;
        C2DPoint thumbAtHalf;
        C2DPoint thumbAt1;
    } cases[] = {
        {"vertical, even pictures, the thumb's parts stick out",
         kWorkedShape,
         {30, 109},
         {5, 4},
         {0, 99},
         {0, 50},
         {0, 0}},
        {"vertical, margins that take the thumb's parts in",
         {false, {20, 100}, {30, 10}, 5, 5, {-1, -1}, {-1, -1}},
         {30, 100},
         {5, 0},
         {0, 90},
         {0, 46},
         {0, 1}},
        {"vertical, odd pictures",
         {false, {21, 101}, {31, 11}, 0, 0, {-1, -1}, {-1, -1}},
         {31, 111},
         {5, 5},
         {0, 100},
         {0, 50},
         {0, 0}},
        {"vertical, the thumb's reference point at its top",
         {false, {20, 100}, {30, 10}, 0, 0, {-1, -1}, {-1, 0}},
         {30, 109},
         {5, 0},
         {0, 99},
         {0, 50},
         {0, 0}},
        {"vertical, a thumb narrower than the track, the track's point given",
         {false, {20, 100}, {10, 10}, 0, 0, {3, -1}, {-1, -1}},
         {21, 109},
         {1, 4},
         {0, 99},
         {0, 50},
         {0, 0}},
        {"horizontal, odd pictures",
         {true, {101, 21}, {11, 31}, 0, 0, {-1, -1}, {-1, -1}},
         {111, 31},
         {5, 5},
         {0, 0},
         {50, 0},
         {100, 0}},
        {"horizontal, even pictures",
         {true, {100, 20}, {10, 30}, 0, 0, {-1, -1}, {-1, -1}},
         {109, 30},
         {4, 5},
         {0, 0},
         {50, 0},
         {99, 0}},
        {"horizontal, margins larger than the thumb's parts",
         {true, {100, 20}, {10, 30}, 10, 10, {-1, -1}, {-1, -1}},
         {100, 30},
         {0, 5},
         {6, 0},
         {46, 0},
         {85, 0}},
        {"horizontal, margins of one side only",
         {true, {100, 20}, {10, 30}, 10, 0, {-1, -1}, {-1, -1}},
         {105, 30},
         {0, 5},
         {6, 0},
         {51, 0},
         {95, 0}},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SSliderGraphicsRig rig;
        ApplyShape(rig.graphics, test.shape);
        EXPECT_EQ(rig.graphics.GetSize(), test.size);
        EXPECT_EQ(rig.graphics.GetTrackLayer().GetSize(), test.shape.track) << "fitting keeps the track's length";
        EXPECT_EQ(rig.graphics.GetGeometry().GetTrackOrigin(), test.trackOrigin);
        const std::pair<float, C2DPoint> thumbs[] = {
            {0.0f, test.thumbAt0}, {0.5f, test.thumbAtHalf}, {1.0f, test.thumbAt1}};
        for (const auto& [value, at] : thumbs) {
            rig.param.SetValue(value);
            EXPECT_EQ(rig.graphics.GetGeometry().GetThumbPosition(), at) << "at " << value;
        }
    }
}

// Drawn into a bitmap: the track where its origin says, the thumb over it at the value's point, and
// nothing elsewhere.
TEST(LinearSliderGraphics, DrawsTheTrackAtItsOriginAndTheThumbAtTheValue) {
    SSliderGraphicsRig rig;
    ApplyShape(rig.graphics, kWorkedShape);
    rig.param.SetValue(0.5f);
    GraphicsTest::SDibTarget target(30, 109, 32);
    rig.graphics.Draw(*target.surface, nullptr);
    GraphicsTest::SaveDibForViewing(target.bitmap, "LinearSliderGraphicsWorkedCase", 3);
    const auto shown = [&target](int x, int y) {
        return LinearTrackTest::DecodeWord(GraphicsTest::ReadDibValue(target.bitmap, x, y));
    };
    const int normal = SliderGUI::IWidgetBase::kStateNormal;
    EXPECT_EQ(shown(4, 20), SShown{}) << "beside the track";
    EXPECT_EQ(shown(5, 20), (SShown{LinearTrackTest::kTrack, normal}));
    EXPECT_EQ(shown(24, 20), (SShown{LinearTrackTest::kTrack, normal}));
    EXPECT_EQ(shown(25, 20), SShown{});
    EXPECT_EQ(shown(10, 3), SShown{}) << "above the track";
    EXPECT_EQ(shown(10, 103), (SShown{LinearTrackTest::kSelected, normal})) << "the track's last row";
    EXPECT_EQ(shown(10, 104), SShown{});
    EXPECT_EQ(shown(0, 50), (SShown{LinearTrackTest::kThumb, normal}));
    EXPECT_EQ(shown(29, 59), (SShown{LinearTrackTest::kThumb, normal}));
    EXPECT_EQ(shown(10, 60), (SShown{LinearTrackTest::kSelected, normal})) << "below the thumb, the selected half";
    EXPECT_EQ(shown(10, 49), (SShown{LinearTrackTest::kTrack, normal}));
    // Hit where something is drawn only.
    EXPECT_TRUE(rig.graphics.HitTest({10, 20}));
    EXPECT_TRUE(rig.graphics.HitTest({0, 55}));
    EXPECT_FALSE(rig.graphics.HitTest({0, 20}));
}

// A size given later gives the track the new length less the thumb's overhang (9 pixels in the
// worked case); a size below what the pictures need is transparent, and so is any picture whose
// track leaves room beside it.
TEST(LinearSliderGraphics, AGivenSizeSetsTheTrackLengthAndTheTransparency) {
    const struct {
        const char* name;
        SSliderShape shape;
        C2DSize size;
        C2DSize track;
        bool transparent;
    } cases[] = {
        {"longer", kWorkedShape, {30, 209}, {20, 200}, true},
        {"shorter than the overhang", kWorkedShape, {30, 5}, {20, 0}, true},
        {"no thumb: the whole length",
         {false, {20, 100}, {0, 0}, 0, 0, {-1, -1}, {-1, -1}},
         {20, 150},
         {20, 150},
         false},
        {"no thumb, narrower than the track",
         {false, {20, 100}, {0, 0}, 0, 0, {-1, -1}, {-1, -1}},
         {10, 150},
         {20, 150},
         true},
        {"horizontal, margins larger than the thumb's parts",
         {true, {100, 20}, {10, 30}, 10, 10, {-1, -1}, {-1, -1}},
         {300, 30},
         {300, 20},
         true},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        SSliderGraphicsRig rig;
        ApplyShape(rig.graphics, test.shape);
        rig.graphics.SetSize(test.size);
        EXPECT_EQ(rig.graphics.GetSize(), test.size);
        EXPECT_EQ(rig.graphics.GetTrackLayer().GetSize(), test.track);
        EXPECT_EQ(rig.graphics.IsTransparent(), test.transparent);
    }
}

// Each widget state draws its own picture of each family, the focus without hover included.
TEST(LinearSliderGraphics, DrawsThePicturesOfTheWidgetsState) {
    SSliderGraphicsRig rig;
    ApplyShape(rig.graphics, kWorkedShape);
    rig.param.SetValue(0.5f);
    for (const auto state : {SliderGUI::IWidgetBase::kStateDisabled, SliderGUI::IWidgetBase::kStateNormal,
                             SliderGUI::IWidgetBase::kStateFocused, SliderGUI::IWidgetBase::kStateMouseOver}) {
        SCOPED_TRACE(state);
        rig.state.SetValue(state);
        GraphicsTest::SDibTarget target(30, 109, 32);
        rig.graphics.Draw(*target.surface, nullptr);
        const auto shown = [&target](int x, int y) {
            return LinearTrackTest::DecodeWord(GraphicsTest::ReadDibValue(target.bitmap, x, y));
        };
        EXPECT_EQ(shown(10, 20), (SShown{LinearTrackTest::kTrack, state}));
        EXPECT_EQ(shown(10, 90), (SShown{LinearTrackTest::kSelected, state}));
        EXPECT_EQ(shown(2, 55), (SShown{LinearTrackTest::kThumb, state}));
    }
}

// The selected part runs from the bottom to the value's point, or, reversed, from the top to it;
// the pictures loaded while reversed are still the families they were loaded as.
TEST(LinearSliderGraphics, FollowsTheValueAndTheReversedFlag) {
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed);
        SSliderGraphicsRig rig;
        rig.control.SetReversed(reversed);
        ApplyShape(rig.graphics, {false, {10, 100}, {0, 0}, 0, 0, {-1, -1}, {-1, -1}});
        rig.param.SetValue(0.25f);
        EXPECT_EQ(rig.graphics.GetTrackLayer().IsReversed(), reversed);
        EXPECT_EQ(rig.graphics.GetTrackLayer().GetValue(), reversed ? 0.75f : 0.25f);
        GraphicsTest::SDibTarget target(10, 100, 32);
        rig.graphics.Draw(*target.surface, nullptr);
        const auto family = [&target](int y) {
            return LinearTrackTest::DecodeWord(GraphicsTest::ReadDibValue(target.bitmap, 5, y)).family;
        };
        const int top = reversed ? LinearTrackTest::kSelected : LinearTrackTest::kTrack;
        const int bottom = reversed ? LinearTrackTest::kTrack : LinearTrackTest::kSelected;
        const int boundary = reversed ? 25 : 75;
        EXPECT_EQ(family(0), top);
        EXPECT_EQ(family(boundary - 1), top);
        EXPECT_EQ(family(boundary), bottom);
        EXPECT_EQ(family(99), bottom);
    }
}

namespace {

// A slider outside any window on a float param over [0, 1] (default 0.5) at 0, in the shape of the
// worked case: the track at (5, 4), 100 pixels long, the thumb of 30 x 10 from (0, 99) at 0.
class CSliderRig {
public:
    explicit CSliderRig(const SSliderShape& shape = kWorkedShape) {
        DescribePadParam(param, SliderObjects::kParamTypeFloat, 0.0f, 1.0f, 0.5f, 0.0f);
        slider.SetHorizontal(shape.horizontal);
        ApplyShape(slider.GetSliderGraphics(), shape);
        slider.SetSize(slider.GetSliderGraphics().GetSize());
    }

    void Press(const C2DPoint& at, SPadModifiers keys = {}) {
        slider.GetUserMouseTarget().OnLeftButtonDown(CPadMouseEvent(at, keys));
    }
    void DragTo(const C2DPoint& at) { slider.GetUserMouseTarget().OnMouseDrag(CPadMouseEvent(at)); }
    void Release(const C2DPoint& at) { slider.GetUserMouseTarget().OnLeftButtonUp(CPadMouseEvent(at)); }
    void Click(const C2DPoint& at, SPadModifiers keys = {}) {
        Press(at, keys);
        Release(at);
    }
    float Position() { return slider.GetParamControl().GetPosition(); }

    SliderObjects::CCaptureParam param;
    CSkinLinearParamSlider slider{param};
    OrvikTest::CEventCounter begins{param.GetBeginCaptureEvent()};
    OrvikTest::CEventCounter ends{param.GetEndCaptureEvent()};
    bool wasPushed = false;
    OrvikTest::CEventCounter stateChanges{slider.GetPushableState().GetValueChangedEvent(),
                                          [this] { wasPushed = wasPushed || slider.GetPushableState().IsPushed(); }};
};

constexpr SPadModifiers kSliderAlt{false, true};

} // namespace

// Every gesture is one capture of the param, with the press's jump in the same one as its drag.
TEST(SkinLinearParamSlider, MouseScriptsMoveTheParamInOneCaptureEach) {
    const struct {
        const char* name;
        std::function<void(CSliderRig&)> events;
        float position;
        int captures;
        bool pushed;
    } cases[] = {
        {"a click on the track jumps to its point",
         [](CSliderRig& rig) {
             rig.Click({10, 29});
         },
         0.75f, 1, true},
        {"beside the track too",
         [](CSliderRig& rig) {
             rig.Click({1, 54});
         },
         0.5f, 1, true},
        {"the drag goes on from the point clicked",
         [](CSliderRig& rig) {
             rig.Press({10, 29});
             rig.DragTo({10, 19});
             rig.Release({10, 19});
         },
         0.85f, 1, true},
        {"a click on the thumb moves nothing",
         [](CSliderRig& rig) {
             rig.Click({15, 103});
         },
         0.0f, 1, true},
        {"the thumb dragged half the track up",
         [](CSliderRig& rig) {
             rig.Press({15, 103});
             rig.DragTo({15, 53});
             rig.Release({15, 53});
         },
         0.5f, 1, true},
        {"Alt + click resets without a drag",
         [](CSliderRig& rig) {
             rig.Press({10, 29}, kSliderAlt);
             rig.DragTo({10, 0});
             rig.Release({10, 0});
         },
         0.5f, 1, false},
        {"a wheel notch", [](CSliderRig& rig) { rig.slider.GetUserMouseTarget().OnMouseWheel(CPadWheelEvent(1, {})); },
         0.01f, 1, false},
        {"an arrow key",
         [](CSliderRig& rig) {
             rig.slider.GetUserKeyboardTarget().OnKeyDown(CPadKeyEvent::Key(SliderGUI::kKeyUp));
             rig.slider.GetUserKeyboardTarget().OnKeyUp(CPadKeyEvent::Key(SliderGUI::kKeyUp));
         },
         0.01f, 1, false},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CSliderRig rig;
        test.events(rig);
        EXPECT_NEAR(rig.Position(), test.position, 1e-5f);
        EXPECT_EQ(rig.begins.count, test.captures);
        EXPECT_EQ(rig.ends.count, test.captures);
        EXPECT_FALSE(rig.param.IsCapturing());
        EXPECT_EQ(rig.wasPushed, test.pushed);
        EXPECT_FALSE(rig.slider.GetPushableState().IsPushed());
    }
}

// Horizontal: the share from the left margin; a track no longer than its margins gives 0.
TEST(SkinLinearParamSlider, ATrackClickTakesTheMarginsIntoAccount) {
    const struct {
        const char* name;
        SSliderShape shape;
        C2DPoint at;
        float position;
    } cases[] = {
        {"horizontal, at a quarter", {true, {100, 20}, {10, 30}, 10, 10, {-1, -1}, {-1, -1}}, {30, 15}, 0.25f},
        {"horizontal, past the end margin: limited",
         {true, {100, 20}, {10, 30}, 10, 10, {-1, -1}, {-1, -1}},
         {95, 15},
         1.0f},
        {"vertical, after the top margin", {false, {20, 100}, {30, 10}, 5, 15, {-1, -1}, {-1, -1}}, {10, 35}, 0.75f},
        {"margins as long as the track", {false, {20, 100}, {30, 10}, 60, 40, {-1, -1}, {-1, -1}}, {10, 30}, 0.0f},
        {"margins longer than the track", {true, {100, 20}, {10, 30}, 70, 70, {-1, -1}, {-1, -1}}, {20, 15}, 0.0f},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        CSliderRig rig(test.shape);
        rig.param.SetValue(0.5f);
        rig.Click(test.at);
        EXPECT_NEAR(rig.Position(), test.position, 1e-5f);
    }
}

// 60 pixels until the track first takes a size; from then on its length between the margins, for the
// drags and the keys alike; a range set later holds until the next size of the track.
TEST(SkinLinearParamSlider, ThePixelRangeFollowsTheTracksLength) {
    SliderObjects::CCaptureParam param;
    CSkinLinearParamSlider slider(param);
    EXPECT_TRUE(slider.GetAutoFocus());
    EXPECT_TRUE(slider.IsMouseSensitive());
    EXPECT_FALSE(slider.GetMouseControl().IsHorizontal());
    EXPECT_EQ(slider.GetMouseControl().GetPixelRange(), 60.0f);
    EXPECT_EQ(slider.GetKeyboardControl().GetStepsPerRange(), 60.0f);

    CSkinParamLinearSliderGraphics& graphics = slider.GetSliderGraphics();
    graphics.SetMarginBefore(5);
    graphics.SetMarginAfter(15);
    ApplyShape(graphics, {false, {20, 100}, {30, 10}, 5, 15, {-1, -1}, {-1, -1}});
    EXPECT_EQ(slider.GetMouseControl().GetPixelRange(), 80.0f);
    EXPECT_EQ(slider.GetKeyboardControl().GetStepsPerRange(), 80.0f);

    slider.SetPixelRange(300);
    EXPECT_EQ(slider.GetMouseControl().GetPixelRange(), 300.0f);
    EXPECT_EQ(slider.GetKeyboardControl().GetStepsPerRange(), 300.0f);
    graphics.SetSize({30, 200});
    EXPECT_EQ(slider.GetMouseControl().GetPixelRange(), 180.0f);
    EXPECT_EQ(slider.GetKeyboardControl().GetStepsPerRange(), 180.0f);

    slider.SetHorizontal(true);
    EXPECT_TRUE(slider.GetMouseControl().IsHorizontal());
    EXPECT_TRUE(graphics.IsHorizontal());
}

namespace {

// The slider hosted in a window on the fixture's param (0 to 100, holding 0).
class LinearSliderHosted : public GUITest::CLightWidgetFixture {
protected:
    CSkinLinearParamSlider& HostSlider(const SSliderShape& shape) {
        auto* made = new CSkinLinearParamSlider(param);
        made->SetHorizontal(shape.horizontal);
        ApplyShape(made->GetSliderGraphics(), shape);
        return Host(made);
    }
    SShown SeenAt(const C2DPoint& point) { return LinearTrackTest::DecodeSeen(PixelAt(point)); }
};

} // namespace

// At 0, 0.5 and 1 the thumb sits at the bottom, the middle and the top of a vertical track (left,
// middle and right of a horizontal one), over the selected part below (left of) it.
TEST_F(LinearSliderHosted, ShowsTheThumbAndTheSelectedPartAtTheValue) {
    const int normal = SliderGUI::IWidgetBase::kStateNormal;
    const SShown thumb{LinearTrackTest::kThumb, normal};
    const SShown selected{LinearTrackTest::kSelected, normal};
    const SShown track{LinearTrackTest::kTrack, normal};
    HostSlider(kWorkedShape);
    const struct {
        float value;
        int thumbTop;
    } vertical[] = {{0.0f, 99}, {50.0f, 50}, {100.0f, 0}};
    for (const auto& test : vertical) {
        SCOPED_TRACE(test.value);
        param.SetValue(test.value);
        Capture("LinearSliderVertical" + std::to_string(static_cast<int>(test.value)));
        EXPECT_EQ(SeenAt({1, test.thumbTop}), thumb);
        EXPECT_EQ(SeenAt({1, test.thumbTop + 9}), thumb);
        if (test.thumbTop > 4) {
            EXPECT_EQ(SeenAt({10, test.thumbTop - 1}), track);
        }
        if (test.thumbTop + 10 < 105) {
            EXPECT_EQ(SeenAt({10, test.thumbTop + 10}), selected);
        }
    }
}

TEST_F(LinearSliderHosted, ShowsAHorizontalTrackLeftToRight) {
    const int normal = SliderGUI::IWidgetBase::kStateNormal;
    const SShown thumb{LinearTrackTest::kThumb, normal};
    HostSlider({true, {100, 20}, {10, 30}, 0, 0, {-1, -1}, {-1, -1}});
    const struct {
        float value;
        int thumbLeft;
    } horizontal[] = {{0.0f, 0}, {50.0f, 50}, {100.0f, 99}};
    for (const auto& test : horizontal) {
        SCOPED_TRACE(test.value);
        param.SetValue(test.value);
        Capture("LinearSliderHorizontal" + std::to_string(static_cast<int>(test.value)));
        EXPECT_EQ(SeenAt({test.thumbLeft, 1}), thumb);
        EXPECT_EQ(SeenAt({test.thumbLeft + 9, 28}), thumb);
        if (test.thumbLeft > 4) {
            EXPECT_EQ(SeenAt({test.thumbLeft - 1, 15}), (SShown{LinearTrackTest::kSelected, normal}));
        }
        if (test.thumbLeft + 10 < 104) {
            EXPECT_EQ(SeenAt({test.thumbLeft + 10, 15}), (SShown{LinearTrackTest::kTrack, normal}));
        }
    }
}

// A user's click on the track, the hover and the disabled pictures as a user sees them.
TEST_F(LinearSliderHosted, JumpsToAClickAndShowsHoverAndDisabledPictures) {
    CSkinLinearParamSlider& slider = HostSlider(kWorkedShape);
    OrvikTest::CEventCounter begins(param.GetBeginCaptureEvent());
    OrvikTest::CEventCounter ends(param.GetEndCaptureEvent());
    Press({10, 29});
    EXPECT_NEAR(param.GetValue(), 75.0f, 1e-3f);
    MoveTo({10, 54});
    Release();
    EXPECT_NEAR(param.GetValue(), 50.0f, 1e-3f);
    EXPECT_EQ(begins.count, 1);
    EXPECT_EQ(ends.count, 1);
    MoveTo({-10, 54});
    MoveTo({10, 54});
    EXPECT_EQ(SeenAt({10, 20}), (SShown{LinearTrackTest::kTrack, SliderGUI::IWidgetBase::kStateMouseOver}));
    slider.SetEnabled(false);
    Capture("LinearSliderDisabled");
    EXPECT_EQ(SeenAt({10, 20}), (SShown{LinearTrackTest::kTrack, SliderGUI::IWidgetBase::kStateDisabled}));
    EXPECT_EQ(SeenAt({1, 51}), (SShown{LinearTrackTest::kThumb, SliderGUI::IWidgetBase::kStateDisabled}));
}
