// Tests of the viewer configuration: the value/position mapping in both directions, the positions
// count rules, zoom and offset, its events, and saturating conversions on extreme settings.
#include "Orvik/DataModel/Controls/ParamViewerConfig.h"

#include "Orvik/DataModel/EventCounter.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>

using Orvik::DataModel::Controls::CParamViewerConfig;
using Orvik::DataModel::Objects::CParamInfo;
using OrvikTest::CEventCounter;
namespace Objects = Orvik::DataModel::Objects;

namespace {
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

CParamInfo Float(float min, float max) { return CParamInfo(Objects::kParamTypeFloat, min, max, min); }
CParamInfo Integer(float min, float max) { return CParamInfo(Objects::kParamTypeInteger, min, max, min); }

// Records the order of the configuration's events as letters: r reversed, z zoom, o offset,
// c configuration, i info.
struct SConfigLog {
    explicit SConfigLog(CParamViewerConfig& config)
        : reversed(config.GetReversedChangedEvent(), [this] { order += 'r'; }),
          zoom(config.GetZoomChangedEvent(), [this] { order += 'z'; }),
          offset(config.GetOffsetChangedEvent(), [this] { order += 'o'; }),
          changed(config.GetConfigChangedEvent(), [this] { order += 'c'; }),
          info(config.GetInfoChangedEvent(), [this] { order += 'i'; }) {}
    // Kept above the counters, because their callbacks append to it and it must be built before
    // them and destroyed after them.
    std::string order;
    CEventCounter reversed, zoom, offset, changed, info;
};
} // namespace

TEST(ParamViewerConfig, MapsALinearFloatRangeBothWaysAndReversed) {
    CParamInfo info = Float(0.0f, 100.0f);
    CParamViewerConfig config(info);
    EXPECT_FLOAT_EQ(config.ValueToPosition(25.0f, true), 0.25f);
    EXPECT_FLOAT_EQ(config.PositionToValue(0.25f), 25.0f);
    config.SetReversed(true);
    // Reversing mirrors the position, 1 - 0.25 = 0.75, and the way back has to undo the same
    // mirroring.
    EXPECT_FLOAT_EQ(config.ValueToPosition(25.0f, true), 0.75f);
    EXPECT_FLOAT_EQ(config.PositionToValue(0.75f), 25.0f);
    // With the axis reversed the minimum sits at position 1 and the maximum at 0, yet the start of
    // the range is still reported at 0.
    EXPECT_FLOAT_EQ(config.GetRangeStartPosition(true), 0.0f);
    EXPECT_FLOAT_EQ(config.ValueToPosition(100.0f, true), 0.0f);
}

TEST(ParamViewerConfig, MapsALogScaleThroughTheGeometricMiddle) {
    CParamInfo info = Float(20.0f, 20000.0f);
    CParamViewerConfig config(info);
    config.SetLogScale(true);
    // On a log scale the middle is the geometric mean of the ends, sqrt(20 * 20000) = 632.456, not
    // the arithmetic mean of 10010.
    EXPECT_NEAR(config.ValueToPosition(632.456f, true), 0.5f, 1e-5f);
    EXPECT_NEAR(config.PositionToValue(0.5f), 632.456f, 0.01f);
    // The tolerance grows with the value, since rounding errors in logarithms and exponentials are
    // relative to the size of the result.
    EXPECT_NEAR(config.PositionToValue(1.0f), 20000.0f, 0.05f);
}

TEST(ParamViewerConfig, AppliesTheResponseCurvePairInBothDirections) {
    CParamInfo info = Float(0.0f, 1.0f);
    CParamViewerConfig config(info);
    CEventCounter changed(config.GetConfigChangedEvent());
    config.SetResponseCurve(Objects::kParamValueCurveSquare); // position -> value squares
    EXPECT_EQ(changed.count, 1);
    // The two directions use opposite curves: 0.5 squared is 0.25, and the square root of 0.25
    // leads back to 0.5. Using the same curve both ways would break the round trip.
    EXPECT_FLOAT_EQ(config.PositionToValue(0.5f), 0.25f);
    EXPECT_FLOAT_EQ(config.ValueToPosition(0.25f, true), 0.5f);
    config.SetResponseCurve(Objects::kParamValueCurveSquare); // the same curve again still announces
    EXPECT_EQ(changed.count, 2);
}

TEST(ParamViewerConfig, QuantisesAnIntegerRangeToItsValues) {
    CParamInfo info = Integer(0.0f, 2.0f);
    CParamViewerConfig config(info);
    // Both ends count, so the range 0..2 has three positions, at 0, 0.5 and 1.
    EXPECT_EQ(config.GetPositionsCount(), 3);
    EXPECT_FLOAT_EQ(config.ValueToPosition(1.0f, true), 0.5f);
    // The position is rounded to the nearest step before it becomes a value: 0.3 * 2 = 0.6 goes to
    // step 1, while 0.2 * 2 = 0.4 goes to step 0.
    EXPECT_EQ(config.PositionToValue(0.3f), 1.0f);
    EXPECT_EQ(config.PositionToValue(0.2f), 0.0f);
    EXPECT_EQ(config.PositionToValue(1.0f), 2.0f);
}

TEST(ParamViewerConfig, RoundsIntegerValuesHalvesAwayFromZero) {
    CParamInfo info = Integer(-3.0f, 3.0f);
    CParamViewerConfig config(info);
    config.SetPositionsCount(3); // positions 0, 0.5, 1 give -3, 0, 3 ...
    EXPECT_EQ(config.PositionToValue(0.5f), 0.0f);
    // ... and a continuous-looking value between integers rounds away from zero at a half.
    CParamInfo wide = Integer(-2.5f, 2.5f);
    CParamViewerConfig halves(wide);
    // The ends of the range are halves themselves. Rounding comes last and is not limited to the
    // range again, so -2.5 gives -3 and 2.5 gives 3.
    EXPECT_EQ(halves.PositionToValue(0.0f), -3.0f);
    EXPECT_EQ(halves.PositionToValue(1.0f), 3.0f);
}

TEST(ParamViewerConfig, KeepsPositionsCountsWithinWhatTheTypeAllows) {
    struct SCase {
        int type;
        float min, max;
        int requested;
        int stored;
    };
    // Integers 1..10 allow up to 10 positions, so 20 and the continuous -1 both become 10, while 4
    // is kept. A request for 0 becomes 1. Floats take any positive count, and a negative one
    // becomes -1. Boolean and trigger end up with 2 whatever is asked here, and the bare type 7 is
    // treated like a float.
    const SCase cases[] = {
        {Objects::kParamTypeInteger, 1.0f, 10.0f, 20, 10}, {Objects::kParamTypeInteger, 1.0f, 10.0f, -1, 10},
        {Objects::kParamTypeInteger, 1.0f, 10.0f, 4, 4},   {Objects::kParamTypeInteger, 1.0f, 10.0f, 0, 1},
        {Objects::kParamTypeFloat, 0.0f, 1.0f, 0, 1},      {Objects::kParamTypeFloat, 0.0f, 1.0f, -7, -1},
        {Objects::kParamTypeFloat, 0.0f, 1.0f, 500, 500},  {Objects::kParamTypeBoolean, 0.0f, 1.0f, 5, 2},
        {Objects::kParamTypeTrigger, 0.0f, 1.0f, -1, 2},   {7, 0.0f, 1.0f, -3, -1},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " count " << c.requested);
        CParamInfo info(c.type, c.min, c.max, c.min);
        CParamViewerConfig config(info);
        config.SetPositionsCount(c.requested);
        EXPECT_EQ(config.GetPositionsCount(), c.stored);
    }
}

TEST(ParamViewerConfig, ResetRestoresTheNaturalCount) {
    CParamInfo info = Integer(1.0f, 10.0f);
    CParamViewerConfig config(info);
    config.SetPositionsCount(4);
    // Built after the count was set to 4, so only the reset itself is counted.
    CEventCounter changed(config.GetConfigChangedEvent());
    config.ResetPositionsCount();
    EXPECT_EQ(config.GetPositionsCount(), 10);
    EXPECT_EQ(changed.count, 1);
    config.SetPositionsCount(10); // no change, no event
    EXPECT_EQ(changed.count, 1);
}

TEST(ParamViewerConfig, ASinglePositionPutsEveryValueAtZeroAndEveryPositionAtTheMinimum) {
    CParamInfo info = Float(3.0f, 9.0f);
    CParamViewerConfig config(info);
    config.SetPositionsCount(0);
    EXPECT_EQ(config.GetPositionsCount(), 1);
    // With one position there are zero steps (count - 1), so the usual division by the number of
    // steps cannot be used and the case needs its own answer: position 0 for a value, and the
    // minimum 3 for a position.
    EXPECT_EQ(config.ValueToPosition(8.0f, true), 0.0f);
    EXPECT_EQ(config.PositionToValue(0.9f), 3.0f);
}

TEST(ParamViewerConfig, ZoomAndOffsetShowAStretchOfTheRange) {
    CParamInfo info = Float(0.0f, 1.0f);
    CParamViewerConfig config(info);
    config.SetZoom(2.0f);
    // Zoom 2 shows half of the range and hides the other half. The offset says how much of the
    // hidden part lies before the visible one, 0.5 * 0.5 = 0.25, so the view covers 0.25..0.75.
    config.SetOffset(0.5f);
    struct SCase {
        float value;
        bool clamp;
        float position;
    };
    // Positions are measured inside the visible stretch, (value - 0.25) / 0.5. The value 0.1 gives
    // -0.3, which the clamp raises to 0. A NaN with the clamp also ends at 0.
    const SCase cases[] = {{0.5f, true, 0.5f},   {0.25f, true, 0.0f}, {0.75f, true, 1.0f},
                           {0.1f, false, -0.3f}, {0.1f, true, 0.0f},  {kNaN, true, 0.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << (c.clamp ? " clamped" : ""));
        EXPECT_NEAR(config.ValueToPosition(c.value, c.clamp), c.position, 1e-6f);
    }
    EXPECT_FLOAT_EQ(config.PositionToValue(0.0f), 0.25f);
    EXPECT_FLOAT_EQ(config.PositionToValue(1.0f), 0.75f);
}

TEST(ParamViewerConfig, RaisesItsSpecificEventBeforeTheConfigurationChange) {
    CParamInfo info = Float(0.0f, 1.0f);
    CParamViewerConfig config(info);
    SConfigLog log(config);
    config.SetZoom(0.5f); // below 1: stays 1, but it was asked
    EXPECT_EQ(config.GetZoom(), 1.0f);
    EXPECT_EQ(log.order, "zc");
    config.SetZoom(kNaN);
    config.SetOffset(kNaN);
    config.SetOffset(0.0f);
    // A NaN is ignored by both setters, and an offset of 0 is the one already held, so none of the
    // three calls adds a letter.
    EXPECT_EQ(log.order, "zc");
    config.SetOffset(0.3f);
    config.SetReversed(true);
    config.SetReversed(true);
    config.SetLogScale(true);
    config.SetLogScale(true);
    config.SetZoomPositions(false);
    // After the first zc come oc for the offset and rc for the reversal, then one c for the log
    // scale and one for the zoom positions, which have no event of their own. The repeated calls
    // with the same value are silent.
    EXPECT_EQ(log.order, "zcocrccc");
}

TEST(ParamViewerConfig, ScalesTheCountByTheZoomOnlyWhenZoomPositionsIsOff) {
    CParamInfo info = Float(0.0f, 1.0f);
    CParamViewerConfig config(info);
    config.SetPositionsCount(11);
    config.SetZoom(2.0f);
    EXPECT_EQ(config.GetPositionsCount(), 11);
    // Zooming by 2 leaves half of the 10 steps in view, and both ends count: 10 / 2 + 1 = 6.
    EXPECT_FLOAT_EQ(config.GetVisiblePositions(), 6.0f);
    config.SetZoomPositions(false);
    // With zoom positions off the steps grow with the zoom, 10 * 2 + 1 = 21, so the visible part
    // keeps the original 11.
    EXPECT_EQ(config.GetPositionsCount(), 21);
    EXPECT_FLOAT_EQ(config.GetVisiblePositions(), 11.0f);
    config.SetPositionsCount(-1);
    // The -1 of a continuous axis is a marker and not a number, so it is passed on without being
    // scaled by the zoom.
    EXPECT_EQ(config.GetVisiblePositions(), -1.0f);
}

TEST(ParamViewerConfig, FollowsTheDescriptionsRange) {
    CParamInfo info = Integer(0.0f, 10.0f);
    CParamViewerConfig config(info);
    EXPECT_EQ(config.GetPositionsCount(), 11);
    SConfigLog log(config);
    info.SetMin(5.0f);
    // The range 5..10 has six integers. The count follows the description by itself, and listeners
    // get a configuration event but no info event, since the description is still the same object.
    EXPECT_EQ(config.GetPositionsCount(), 6);
    EXPECT_EQ(log.order, "c");
    EXPECT_FLOAT_EQ(config.ValueToPosition(7.5f, true), 0.6f); // quantised 0.5 -> step 3 of 5
}

TEST(ParamViewerConfig, RebindingMovesTheListenerAndRaisesBothEvents) {
    CParamInfo first = Float(0.0f, 1.0f);
    CParamInfo second = Float(0.0f, 10.0f);
    CParamViewerConfig config(first);
    SConfigLog log(config);
    config.SetParamInfo(second);
    // The configuration change comes first and the info event second; listeners that use both can
    // rely on this order.
    EXPECT_EQ(log.order, "ci");
    EXPECT_EQ(&config.GetParamInfo(), &second);
    // The listener has to be taken off the old description, or a change to it would still raise
    // events here.
    first.SetMax(2.0f); // no longer followed
    EXPECT_EQ(log.order, "ci");
    EXPECT_FLOAT_EQ(config.ValueToPosition(5.0f, true), 0.5f);
}

TEST(ParamViewerConfig, ChoosesTheTwoStateValueByTheMiddleOfTheRange) {
    struct SCase {
        int type;
        float min, max, position, value;
    };
    // The result is one of the two ends, picked by comparing with the middle of the range and not
    // with a fixed 0.5 or zero. In 2..4, position 0.6 is 3.2, above 3, and gives 4. In -4..-2 it
    // is -2.8, above -3, and gives -2.
    const SCase cases[] = {
        {Objects::kParamTypeBoolean, 0.0f, 1.0f, 0.49f, 0.0f}, {Objects::kParamTypeBoolean, 0.0f, 1.0f, 0.51f, 1.0f},
        {Objects::kParamTypeTrigger, 0.0f, 1.0f, 1.0f, 1.0f},  {Objects::kParamTypeBoolean, 2.0f, 4.0f, 0.6f, 4.0f},
        {Objects::kParamTypeBoolean, 2.0f, 4.0f, 0.4f, 2.0f},  {Objects::kParamTypeBoolean, -4.0f, -2.0f, 0.6f, -2.0f},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.position);
        CParamInfo info(c.type, c.min, c.max, c.min);
        CParamViewerConfig config(info);
        config.SetPositionsCount(-1); // the natural 2 stays; the value is chosen by the middle anyway
        EXPECT_EQ(config.PositionToValue(c.position), c.value);
    }
}

TEST(ParamViewerConfig, SaturatesConversionsOnExtremeSettings) {
    // A range too wide for an int: the natural count saturates and reads as continuous.
    CParamInfo huge = Integer(-3e9f, 3e9f);
    CParamViewerConfig wide(huge);
    EXPECT_EQ(wide.GetNaturalPositionsCount(), INT_MIN);
    EXPECT_EQ(wide.GetPositionsCount(), -1);
    // Rounding a value beyond the int range gives the indefinite integer, as Round does.
    EXPECT_EQ(wide.PositionToValue(1.0f), static_cast<float>(INT_MIN));

    // (count - 1) * zoom + 1 with zoom positions off beyond the int range.
    CParamInfo info = Float(0.0f, 1.0f);
    CParamViewerConfig config(info);
    config.SetPositionsCount(INT_MAX);
    config.SetZoomPositions(false);
    // The product is about 2.1e15 positions, so it must be worked out in floating point and
    // checked before it becomes an int.
    config.SetZoom(1e6f);
    EXPECT_EQ(config.GetPositionsCount(), INT_MIN);
    // These two checks ask only for a finite result, not an exact one: a saturated count must not
    // turn into an infinity or a NaN further on.
    EXPECT_TRUE(std::isfinite(config.ValueToPosition(0.5f, false)));
    EXPECT_TRUE(std::isfinite(config.GetVisiblePositions()));
    config.SetZoom(kInf);
    EXPECT_EQ(config.GetPositionsCount(), INT_MIN);
    EXPECT_EQ(config.ValueToPosition(0.5f, true), 0.0f);

    // Quantising a NaN position.
    CParamViewerConfig quantised(info);
    // A count is needed here because a continuous axis rounds to no step. With five positions the
    // NaN reaches the conversion to a step number, which has to give a defined result.
    quantised.SetPositionsCount(5);
    EXPECT_TRUE(std::isfinite(quantised.PositionToValue(kNaN)));
    EXPECT_EQ(quantised.ValueToPosition(kNaN, true), 0.0f);
}

TEST(ParamViewerConfig, ALogScaleFromZeroGivesTheCurveAtZero) {
    CParamInfo info = Float(0.0f, 100.0f);
    CParamViewerConfig config(info);
    config.SetLogScale(true);
    // The logarithm of the minimum 0 is minus infinity, so no finite scale exists. Both directions
    // settle on 0 instead of passing on an infinity or a NaN.
    EXPECT_EQ(config.ValueToPosition(50.0f, true), 0.0f);
    EXPECT_EQ(config.PositionToValue(0.7f), 0.0f);
}
