// Envelope evaluation, the set / captured value rule, adding and flushing segments.
#include "OrvikExt/DXPlugin/ParamEnvelope.h"

#include <gtest/gtest.h>

#include <limits>

namespace OrvikExt::DXPlugin {
namespace {

// At 10 kHz one sample is 1000 reference-time units, so 1000 samples are 1 000 000.
constexpr int kRate = 10000;
// Tied to kRate: one second is 10 000 000 reference-time units, and 10 000 000 / 10 000 gives
// 1000. Changing one constant without the other breaks the sample arithmetic of the tests below.
constexpr REFERENCE_TIME kSample = 1000;

// Describes a float parameter by its limits and neutral value. The empty braces zero the remaining
// fields first, so a test depends on nothing beyond what is assigned here.
MP_PARAMINFO RangeInfo(float min, float max, float neutral) {
    MP_PARAMINFO info{};
    info.mpType = MPT_FLOAT;
    info.mopCaps = 15;
    info.mpdMinValue = min;
    info.mpdMaxValue = max;
    info.mpdNeutralValue = neutral;
    return info;
}

// Builds a segment from its times and end values, linear unless a curve is named. Start and end
// may be equal, which the zero-length and jump cases use.
MP_ENVELOPE_SEGMENT Segment(REFERENCE_TIME start, REFERENCE_TIME end, float from, float to,
                            MP_CURVE_TYPE curve = MP_CURVE_LINEAR) {
    // Positional initialisation: the order must follow the field order of MP_ENVELOPE_SEGMENT, or
    // times, values and curve land in the wrong fields.
    return {start, end, from, to, curve, MPF_ENVLP_STANDARD};
}

// Runs one segment per case through AddSegments and a single UpdateValueAt, then reads the
// resulting state. The increments are differences per sample, not per reference-time unit: the
// increment is the step from this sample to the next, and the second increment is how much that
// step changes from one sample to the next.
TEST(ParamEnvelopeTest, EvaluatesEachCurveWithItsIncrements) {
    struct Case {
        const char* name;
        MP_ENVELOPE_SEGMENT segment;
        REFERENCE_TIME t;
        float value;
        double increment;
        double secondIncrement;
        bool incrementsValid;
    };
    const REFERENCE_TIME end = 1000 * kSample;
    // The segments with a slope span 1000 samples. Square half way: 0.501 squared minus 0.5
    // squared is 0.251001 - 0.25 = 1.001e-3, and the step grows by 2e-6 per sample. Inverse square
    // at the start: 1 - 0.999 squared = 1.999e-3. At its end the formula is carried one sample
    // further, 1 - 0.001 squared, which gives the step of -1e-6. A jump and a zero-length segment
    // hold their start value.
    const Case cases[] = {
        {"linear at start", Segment(0, end, 0, 1), 0, 0.0f, 0.001, 0.0, true},
        {"linear half way", Segment(0, end, 0, 1), end / 2, 0.5f, 0.001, 0.0, true},
        {"square at start", Segment(0, end, 0, 1, MP_CURVE_SQUARE), 0, 0.0f, 1e-6, 2e-6, true},
        {"square half way", Segment(0, end, 0, 1, MP_CURVE_SQUARE), end / 2, 0.25f, 1.001e-3, 2e-6, true},
        {"inverse square at start", Segment(0, end, 0, 1, MP_CURVE_INVSQUARE), 0, 0.0f, 1.999e-3, -2e-6, true},
        {"inverse square at end", Segment(0, end, 0, 1, MP_CURVE_INVSQUARE), end, 1.0f, -1e-6, -2e-6, true},
        {"sine at start", Segment(0, end, 2, 4, MP_CURVE_SINE), 0, 2.0f, 0.0, 0.0, false},
        {"sine half way", Segment(0, end, 2, 4, MP_CURVE_SINE), end / 2, 3.0f, 0.0, 0.0, false},
        {"sine at end", Segment(0, end, 2, 4, MP_CURVE_SINE), end, 4.0f, 0.0, 0.0, false},
        {"jump", Segment(0, end, 0.25f, 1, MP_CURVE_JUMP), end / 2, 0.25f, 0.0, 0.0, true},
        {"after the last segment", Segment(0, end, 0, 0.75f), end + 5 * kSample, 0.75f, 0.0, 0.0, true},
        {"before the first segment keeps the value", Segment(end, 2 * end, 0, 1), 0, 0.5f, 0.0, 0.0, true},
        {"zero-length segment", Segment(end, end, 0.125f, 1), end, 0.125f, 0.0, 0.0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The range is wide enough to leave every segment value as given. The neutral value 0.5 is
        // what the case before the first segment expects to find unchanged.
        CParamEnvelope envelope(RangeInfo(-10, 10, 0.5f));
        envelope.AddSegments(&c.segment, 1, kRate);
        envelope.UpdateValueAt(c.t, kRate);
        const CParamEnvelope::CState state = envelope.GetState();
        EXPECT_NEAR(state.envelopeValue, c.value, 1e-6);
        EXPECT_EQ(state.incrementsValid, c.incrementsValid);
        // A sine has no constant second difference, so its increments are flagged invalid and
        // their contents are not compared.
        if (c.incrementsValid) {
            EXPECT_NEAR(state.increment, c.increment, 1e-12);
            EXPECT_NEAR(state.secondIncrement, c.secondIncrement, 1e-15);
        }
        // The evaluation time is recorded even when the time lies outside the segment.
        EXPECT_EQ(state.lastTime, c.t);
    }
}

// FindSegment works on exact reference times and is not rounded to samples: the segments here are
// a tenth of a sample long, and 99 still finds nothing while 100 finds the first. A segment's end
// plays no part, so the gap at 250 belongs to segment 0, and a time past the last end belongs to
// the last segment.
TEST(ParamEnvelopeTest, FindsTheLastSegmentStartingAtOrBeforeATime) {
    CParamEnvelope envelope(RangeInfo(0, 1, 0));
    // With no segments the answer is -1, the same as for a time before the first start.
    EXPECT_EQ(envelope.FindSegment(0), -1);
    const MP_ENVELOPE_SEGMENT segments[] = {Segment(100, 200, 0, 1), Segment(300, 400, 0, 1), Segment(500, 600, 0, 1)};
    envelope.AddSegments(segments, 3, kRate);
    const struct {
        REFERENCE_TIME t;
        int index;
    } cases[] = {{99, -1}, {100, 0}, {250, 0}, {300, 1}, {499, 1}, {500, 2}, {600, 2}, {1000000, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(envelope.FindSegment(c.t), c.index);
    }
}

// A set value outranks the envelope until an evaluation time lies within a segment. Evaluations
// before the first or after the last segment return false and leave it in force.
TEST(ParamEnvelopeTest, SetValueHoldsUntilAnEvaluationFallsInsideASegment) {
    CParamEnvelope envelope(RangeInfo(0, 1, 0));
    const MP_ENVELOPE_SEGMENT segment = Segment(1000 * kSample, 2000 * kSample, 0, 1);
    envelope.AddSegments(&segment, 1, kRate);
    EXPECT_TRUE(envelope.SetValue(0.75f));
    EXPECT_FALSE(envelope.UpdateValueAt(0, kRate));              // before the segment
    EXPECT_FALSE(envelope.UpdateValueAt(3000 * kSample, kRate)); // after it
    EXPECT_FLOAT_EQ(envelope.GetCurrentValue(), 0.75f);
    // Sample 1500 is half way through the segment from 1000 to 2000, so the envelope takes over
    // with 0.5, the set flag is cleared and the call returns true.
    EXPECT_TRUE(envelope.UpdateValueAt(1500 * kSample, kRate));
    EXPECT_FALSE(envelope.GetState().set);
    EXPECT_NEAR(envelope.GetCurrentValue(), 0.5f, 1e-6);
}

TEST(ParamEnvelopeTest, AJumpPointBetweenSampleTimesTakesOverAtItsOwnSample) {
    // Jump points 0.3 sample after and 0.3 sample before the time of sample 1500: the audio path
    // evaluates at that sample's time only, and the jump must still replace the set value.
    for (const REFERENCE_TIME offset : {300, -300}) {
        SCOPED_TRACE(offset);
        CParamEnvelope envelope(RangeInfo(0, 1, 0));
        // The starts are 1 500 300 and 1 499 700, or 1500.3 and 1499.7 samples, and both belong to
        // the nearest sample, 1500. Rounding down would move the second to sample 1499, and
        // rounding up would move the first to 1501. Start equals end, so without this matching no
        // sample time would fall on the point.
        const MP_ENVELOPE_SEGMENT jump = Segment(1500 * kSample + offset, 1500 * kSample + offset, 1, 1, MP_CURVE_JUMP);
        envelope.AddSegments(&jump, 1, kRate);
        envelope.SetValue(0);
        EXPECT_FALSE(envelope.UpdateValueAt(1499 * kSample, kRate)); // the sample before
        EXPECT_TRUE(envelope.UpdateValueAt(1500 * kSample, kRate));
        EXPECT_FALSE(envelope.GetState().set);
        EXPECT_EQ(envelope.GetCurrentValue(), 1.0f);
    }
}

TEST(ParamEnvelopeTest, ACapturedParameterKeepsItsSetValue) {
    CParamEnvelope envelope(RangeInfo(0, 1, 0));
    const MP_ENVELOPE_SEGMENT segment = Segment(0, 1000 * kSample, 0, 1);
    envelope.AddSegments(&segment, 1, kRate);
    envelope.SetValue(0.25f);
    envelope.SetCaptured(true);
    envelope.UpdateValueAt(500 * kSample, kRate);
    EXPECT_FLOAT_EQ(envelope.GetCurrentValue(), 0.25f);
    // No evaluation follows the release, yet the value becomes 0.5. The envelope's own value must
    // therefore be kept up to date while the parameter is captured.
    envelope.SetCaptured(false);
    EXPECT_NEAR(envelope.GetCurrentValue(), 0.5f, 1e-6);
}

// Values outside the limits go to the nearer one: -5 becomes -1 and 7 becomes 2. NaN compares
// false with both limits, so it needs a defined result, which is the minimum. The stored number
// appears both as the set value and as the envelope value, with an increment of zero.
TEST(ParamEnvelopeTest, SetValueClampsToTheRangeAndStopsTheRamp) {
    const struct {
        float given;
        float stored;
    } cases[] = {{-5, -1}, {0.5f, 0.5f}, {7, 2}, {std::numeric_limits<float>::quiet_NaN(), -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        CParamEnvelope envelope(RangeInfo(-1, 2, 0));
        envelope.SetValue(c.given);
        const CParamEnvelope::CState state = envelope.GetState();
        EXPECT_TRUE(state.set);
        EXPECT_EQ(state.setValue, c.stored);
        EXPECT_EQ(state.envelopeValue, c.stored);
        EXPECT_EQ(state.increment, 0.0);
    }
}

// A new envelope behaves as if SetValue had been called with the neutral value, so there is a
// defined value before any segment is added.
TEST(ParamEnvelopeTest, StartsSetToItsNeutralValue) {
    CParamEnvelope envelope(RangeInfo(0, 10, 3));
    const CParamEnvelope::CState state = envelope.GetState();
    EXPECT_TRUE(state.set);
    EXPECT_EQ(state.setValue, 3.0f);
    EXPECT_EQ(state.envelopeValue, 3.0f);
}

// Copies the segments in stored order, which lets the tests below check sorting and removal by
// index.
std::vector<MP_ENVELOPE_SEGMENT> SegmentsOf(CParamEnvelope& envelope) {
    std::vector<MP_ENVELOPE_SEGMENT> result;
    for (int i = 0; i < envelope.GetSegmentCount(); ++i)
        result.push_back(envelope.GetSegment(i));
    return result;
}

// The second and third tests of a segment start at 5123 are the same segment given twice, so three
// go in and two remain. A start of 1001 is not moved to 1000: storage keeps the exact times.
TEST(ParamEnvelopeTest, AddingStoresSegmentsUnchangedSortedAndWithoutRepeats) {
    CParamEnvelope envelope(RangeInfo(0, 1, 0));
    // Off the sample grid and out of order: kept as given, then sorted.
    const MP_ENVELOPE_SEGMENT segments[] = {Segment(5123, 6000, 0.5f, 1), Segment(1001, 2002, 0, 0.5f),
                                            Segment(5123, 6000, 0.5f, 1)};
    envelope.AddSegments(segments, 3, kRate);
    const std::vector<MP_ENVELOPE_SEGMENT> stored = SegmentsOf(envelope);
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[0].rtStart, 1001);
    EXPECT_EQ(stored[0].rtEnd, 2002);
    EXPECT_EQ(stored[1].rtStart, 5123);
}

// Each pair has at least one end outside 0 to 1, or NaN, and covers a different curve. The limits
// must hold at each evaluated time, not just at the two ends.
TEST(ParamEnvelopeTest, AddingClampsSegmentValuesToTheRangeSoNoCurveLeavesIt) {
    // One envelope sent for every parameter carries values meant for another range.
    const struct {
        MP_CURVE_TYPE curve;
        float from, to;
    } cases[] = {{MP_CURVE_LINEAR, -10, 0.5f},
                 {MP_CURVE_SQUARE, 0.5f, 12},
                 {MP_CURVE_INVSQUARE, -3, 7},
                 {MP_CURVE_SINE, 9, -9},
                 {MP_CURVE_JUMP, std::numeric_limits<float>::quiet_NaN(), 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.curve);
        CParamEnvelope envelope(RangeInfo(0, 1, 0));
        const MP_ENVELOPE_SEGMENT segment = Segment(0, 1000 * kSample, c.from, c.to, c.curve);
        envelope.AddSegments(&segment, 1, kRate);
        // Runs 100 samples past the segment's end, so the value held after the last segment is
        // checked as well.
        for (REFERENCE_TIME t = 0; t <= 1100 * kSample; t += 50 * kSample) {
            envelope.UpdateValueAt(t, kRate);
            const float value = envelope.GetCurrentValue();
            // Written as two comparisons joined by "and", which NaN fails too.
            EXPECT_TRUE(value >= 0.0f && value <= 1.0f) << value << " at " << t;
        }
    }
}

TEST(ParamEnvelopeTest, AddingBeforeTheLastEvaluationDropsTheSegmentsAlreadyPassed) {
    CParamEnvelope envelope(RangeInfo(0, 1, 0));
    const MP_ENVELOPE_SEGMENT first[] = {Segment(0, 100 * kSample, 0, 1), Segment(100 * kSample, 200 * kSample, 1, 0),
                                         Segment(200 * kSample, 300 * kSample, 0, 1)};
    envelope.AddSegments(first, 3, kRate);
    envelope.UpdateValueAt(250 * kSample, kRate);
    // A new segment starting in the second one, before the last evaluation (250): the first
    // segment, in front of the one that governs the new start, goes.
    const MP_ENVELOPE_SEGMENT late = Segment(150 * kSample, 160 * kSample, 0.5f, 0.5f);
    // The new start, 150, lies before the last evaluation at 250. The segment at 100 covers that
    // start and stays, as does the one at 200, so 1 of the 3 goes and 1 is added.
    envelope.AddSegments(&late, 1, kRate);
    const std::vector<MP_ENVELOPE_SEGMENT> stored = SegmentsOf(envelope);
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0].rtStart, 100 * kSample);
    EXPECT_EQ(stored[1].rtStart, 150 * kSample);
    EXPECT_EQ(stored[2].rtStart, 200 * kSample);
}

// Differs from the test above in that no stored segment starts after the new one: 120 is later
// than both 0 and 100. In that case the segment at 100, which was kept there, goes as well.
TEST(ParamEnvelopeTest, ANewSegmentGoverningItsOwnStartReplacesTheSegmentsBeforeIt) {
    CParamEnvelope envelope(RangeInfo(0, 1, 0));
    const MP_ENVELOPE_SEGMENT first[] = {Segment(0, 100 * kSample, 0, 1), Segment(100 * kSample, 200 * kSample, 1, 0)};
    envelope.AddSegments(first, 2, kRate);
    envelope.UpdateValueAt(150 * kSample, kRate);
    ASSERT_FLOAT_EQ(envelope.GetCurrentValue(), 0.5f);
    // The new segment starts before the last evaluation and is the last to start at or before its
    // own start: both older segments go, so no point of theirs cuts a block any more.
    const MP_ENVELOPE_SEGMENT replacing = Segment(120 * kSample, 300 * kSample, 0.2f, 0.2f);
    envelope.AddSegments(&replacing, 1, kRate);
    const std::vector<MP_ENVELOPE_SEGMENT> stored = SegmentsOf(envelope);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].rtStart, 120 * kSample);
    // Had the segment from 100 to 200 stayed, sample 110 would give 0.9. The new segment's 0.2
    // must not apply before its start either.
    envelope.UpdateValueAt(110 * kSample, kRate);
    EXPECT_FLOAT_EQ(envelope.GetCurrentValue(), 0.5f); // before the first segment: unchanged
}

// The new start, 150, lies after the last evaluation at 50, so nothing counts as passed. The
// segment from 100 to 200 stays although the new one lies inside it: 2 + 1 = 3.
TEST(ParamEnvelopeTest, AddingAfterTheLastEvaluationKeepsEverySegment) {
    CParamEnvelope envelope(RangeInfo(0, 1, 0));
    const MP_ENVELOPE_SEGMENT first[] = {Segment(0, 100 * kSample, 0, 1), Segment(100 * kSample, 200 * kSample, 1, 0)};
    envelope.AddSegments(first, 2, kRate);
    envelope.UpdateValueAt(50 * kSample, kRate);
    const MP_ENVELOPE_SEGMENT later = Segment(150 * kSample, 160 * kSample, 0.5f, 0.5f);
    envelope.AddSegments(&later, 1, kRate);
    EXPECT_EQ(envelope.GetSegmentCount(), 3);
}

TEST(ParamEnvelopeTest, FlushRemovesOverlappingSegmentsAndFallsBackToTheLastValue) {
    CParamEnvelope envelope(RangeInfo(0, 1, 0));
    const MP_ENVELOPE_SEGMENT segments[] = {Segment(0, 100, 0, 1), Segment(100, 200, 1, 0.25f),
                                            Segment(300, 400, 0, 1)};
    envelope.AddSegments(segments, 3, kRate);
    envelope.UpdateValueAt(200, kRate); // the end of the second segment: 0.25, no longer set
    // Ranges are half-open at both ends: the first segment ends at 100, exactly where the flush
    // begins, and so stays too.
    envelope.Flush(100, 300);           // the second only: [300, 400) does not overlap
    EXPECT_EQ(envelope.GetSegmentCount(), 2);
    // Flushing also resets the evaluation time, from 200 back to 0.
    EXPECT_EQ(envelope.GetState().lastTime, 0);
    // The widest possible range empties the envelope. With no segment left to supply a value, the
    // last one, 0.25, becomes the set value, so the parameter does not fall back to its neutral 0.
    envelope.Flush(std::numeric_limits<REFERENCE_TIME>::min(), std::numeric_limits<REFERENCE_TIME>::max());
    EXPECT_EQ(envelope.GetSegmentCount(), 0);
    const CParamEnvelope::CState state = envelope.GetState();
    EXPECT_TRUE(state.set);
    EXPECT_EQ(state.setValue, 0.25f);
}

// Both directions round to the nearest unit, which lets a sample count survive the round trip.
// Cutting off instead would turn one sample into 226 units, and 226 units back into 0 samples.
TEST(ParamEnvelopeTest, ConvertsBetweenSamplesAndReferenceTime) {
    EXPECT_EQ(SamplesToReferenceTime(44100, 44100), 10000000);
    EXPECT_EQ(ReferenceTimeToSamples(10000000, 44100), 44100);
    EXPECT_EQ(SamplesToReferenceTime(1, 44100), 227); // 226.76 rounded
    EXPECT_EQ(ReferenceTimeToSamples(227, 44100), 1);
}

} // namespace
} // namespace OrvikExt::DXPlugin
