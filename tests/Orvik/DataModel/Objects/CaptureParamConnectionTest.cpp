// Tests of the param connection: both directions, normalised and reversed mappings, diff mode,
// the constraint, captures, pause and disconnection, and response curves that round-trip.
#include "Orvik/DataModel/Objects/CaptureParamConnection.h"

#include "Orvik/DataModel/RangedParam.h"
#include "Orvik/Math/FunctionsLibrary.h"

#include <gtest/gtest.h>

using namespace Orvik::DataModel::Objects;
using Orvik::Math::FunctionsLibrary::NormExp;
using Orvik::Math::FunctionsLibrary::NormLog;
using OrvikTest::CEventCounter;
using OrvikTest::CRangedParam;
using OrvikTest::SCaptureCounts;

namespace {

constexpr int kLogCurve = 5; // "log": NormLog one way, NormExp back

// The params are declared before the connection in every test: they must outlive it.
void Connect(CCaptureParamConnection& connection, CRangedParam& a, CRangedParam& b) {
    // Both sides are in place before the connection is enabled, so SetEnabled makes the first
    // transfer, from A to B. A mode that must shape that transfer has to be set before this helper
    // is called.
    connection.SetA(&a);
    connection.SetB(&b);
    connection.SetEnabled(true);
}

} // namespace

TEST(CaptureParamConnection, CarriesEachSideToTheOther) {
    CRangedParam a(0.0f, 1.0f, 0.0f);
    CRangedParam b(0.0f, 1.0f, 0.5f);
    CCaptureParamConnection connection;
    Connect(connection, a, b);
    EXPECT_EQ(b.GetValue(), 0.0f); // A to B on activation
    // Writing A and then B shows that neither side is fixed as the sender: the side written last
    // gives its value to the other.
    a.SetValue(0.3f);
    EXPECT_FLOAT_EQ(b.GetValue(), 0.3f);
    b.SetValue(0.8f);
    EXPECT_FLOAT_EQ(a.GetValue(), 0.8f);
}

TEST(CaptureParamConnection, MapsBetweenTheNormalisedRanges) {
    struct SCase {
        bool reversed;
        float a;
        float b;
    };
    // In A's range 0..10 the value 2 normalises to 0.2, which lands on 120 in 100..200; reversed
    // it becomes 0.8 and lands on 180. The value 5 is its own mirror, so both settings give 150
    // for it.
    const SCase cases[] = {{false, 5, 150}, {true, 5, 150}, {true, 2, 180}, {false, 2, 120}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "reversed " << c.reversed << " a " << c.a);
        CRangedParam a(0.0f, 10.0f, 0.0f);
        CRangedParam b(100.0f, 200.0f, 100.0f);
        CCaptureParamConnection normalized;
        normalized.SetNormalized(true);
        normalized.SetReversed(c.reversed);
        normalized.SetA(&a);
        normalized.SetB(&b);
        normalized.SetEnabled(true);
        a.SetValue(c.a);
        EXPECT_FLOAT_EQ(b.GetValue(), c.b);
        // Moves A off c.a, so the check below cannot pass on the value left from the first half. B
        // goes to 100 or 200 with it, which makes the write of c.b a real change in all four
        // cases.
        a.SetValue(0.0f);
        b.SetValue(c.b); // and back
        EXPECT_NEAR(a.GetValue(), c.a, 1e-5f);
    }
}

TEST(CaptureParamConnection, ReversedWithoutNormalisationMirrorsInTheReceivingRange) {
    CRangedParam a(0.0f, 1.0f, 0.0f);
    CRangedParam b(0.0f, 1.0f, 0.0f);
    CCaptureParamConnection connection;
    connection.SetReversed(true);
    Connect(connection, a, b);
    // Without normalisation the mirror is min + max - value in the receiver's range: 0 + 1 - 0.25
    // = 0.75. The same rule brings B's 0.1 back to A as 0.9.
    a.SetValue(0.25f);
    EXPECT_FLOAT_EQ(b.GetValue(), 0.75f);
    b.SetValue(0.1f);
    EXPECT_FLOAT_EQ(a.GetValue(), 0.9f);
}

TEST(CaptureParamConnection, DiffModeCarriesChangesBothWays) {
    CRangedParam a(0.0f, 10.0f, 2.0f);
    CRangedParam b(0.0f, 10.0f, 7.0f);
    CCaptureParamConnection connection;
    // Set before Connect, because a plain connection would overwrite B's 7 with A's 2 on
    // activation.
    connection.SetDiffMode(true);
    Connect(connection, a, b);
    EXPECT_EQ(b.GetValue(), 7.0f); // enabling changes neither side
    // A moves from 2 to 3, and B takes the change of +1 rather than the value: 7 + 1 = 8.
    a.SetValue(3.0f);
    EXPECT_EQ(b.GetValue(), 8.0f);
    // B moves from 8 to 6, so A takes -2 and goes from 3 to 1. The offset between the two sides
    // stays at 5 throughout.
    b.SetValue(6.0f);
    EXPECT_EQ(a.GetValue(), 1.0f);
    connection.SetPaused(true);
    connection.SetPaused(false); // nor does resuming
    EXPECT_EQ(a.GetValue(), 1.0f);
    EXPECT_EQ(b.GetValue(), 6.0f);
}

TEST(CaptureParamConnection, TheConstraintCarriesAClampedValueBack) {
    struct SCase {
        bool constraint;
        float aAfter;
    };
    // A is given 8, which is above B's maximum of 5, so B stores 5 in both cases. The constraint
    // then pulls A down to 5 as well; without it A keeps 8 and the two sides disagree.
    const SCase cases[] = {{true, 5.0f}, {false, 8.0f}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.constraint);
        CRangedParam a(0.0f, 10.0f, 0.0f);
        CRangedParam b(0.0f, 5.0f, 0.0f);
        CCaptureParamConnection constrained;
        constrained.SetConstraint(c.constraint);
        constrained.SetA(&a);
        constrained.SetB(&b);
        constrained.SetEnabled(true);
        a.SetValue(8.0f);
        EXPECT_EQ(b.GetValue(), 5.0f);
        EXPECT_EQ(a.GetValue(), c.aAfter);
    }
}

TEST(CaptureParamConnection, ALogarithmicCurveRoundTripsThroughItsInverse) {
    CRangedParam a(0.0f, 1.0f, 0.0f);
    CRangedParam b(0.0f, 1.0f, 0.0f);
    CCaptureParamConnection connection;
    connection.SetNormalized(true);
    // One curve index serves both directions. Both ranges are 0..1, so the normalised value equals
    // the raw one and the expected results are the bare functions.
    connection.SetResponseCurve(kLogCurve);
    Connect(connection, a, b);
    a.SetValue(0.3f);
    EXPECT_FLOAT_EQ(b.GetValue(), NormLog(0.3f));
    // If B to A used the same function as A to B, A would receive NormLog(0.5) here.
    b.SetValue(0.5f);
    EXPECT_FLOAT_EQ(a.GetValue(), NormExp(0.5f));
}

TEST(CaptureParamConnection, WithTheConstraintALogarithmicCurveLeavesTheWrittenSideWhereItWas) {
    CRangedParam a(0.0f, 1.0f, 0.0f);
    CRangedParam b(0.0f, 1.0f, 0.0f);
    CCaptureParamConnection connection;
    connection.SetNormalized(true);
    // With the constraint on, B's stored value is written back to A even when B clamped nothing.
    // The round trip through curve and inverse therefore lands on A itself, hence the tolerance in
    // the last check.
    connection.SetConstraint(true);
    connection.SetResponseCurve(kLogCurve);
    Connect(connection, a, b);
    a.SetValue(0.3f);
    EXPECT_FLOAT_EQ(b.GetValue(), NormLog(0.3f));
    EXPECT_NEAR(a.GetValue(), 0.3f, 1e-6f); // the echo maps B back through the inverse
}

TEST(CaptureParamConnection, EnablingDuringAGestureBeginsTheOtherSidesCaptureAndDisablingEndsIt) {
    CRangedParam a(0.0f, 1.0f, 0.0f);
    CRangedParam b(0.0f, 1.0f, 0.0f);
    CCaptureParamConnection connection;
    connection.SetA(&a);
    connection.SetB(&b);
    SCaptureCounts bCounts(b);
    // The gesture starts before the connection is enabled, so B's capture has to come from the
    // state found on enabling, not from a later begin event.
    a.BeginCapture();
    connection.SetEnabled(true);
    EXPECT_TRUE(b.IsCapturing());
    connection.SetEnabled(false);
    EXPECT_FALSE(b.IsCapturing());
    // The connection ends the capture it began on B; the gesture on A belongs to the test and
    // stays open.
    EXPECT_TRUE(a.IsCapturing());
    // One begin and one end: the two must balance, or B would be left with a gesture nobody
    // closes.
    EXPECT_EQ(bCounts.begins.count, 1);
    EXPECT_EQ(bCounts.ends.count, 1);
}

TEST(CaptureParamConnection, AGestureOnEitherSideIsRepeatedOnTheOther) {
    CRangedParam a(0.0f, 1.0f, 0.0f);
    CRangedParam b(0.0f, 1.0f, 0.0f);
    CCaptureParamConnection connection;
    Connect(connection, a, b);
    b.BeginCapture();
    EXPECT_TRUE(a.IsCapturing());
    // Ending on B must release A fully before the next gesture starts from A, or the checks for
    // the second direction would prove nothing.
    b.EndCapture();
    EXPECT_FALSE(a.IsCapturing());
    a.BeginCapture();
    EXPECT_TRUE(b.IsCapturing());
    a.EndCapture();
    EXPECT_FALSE(b.IsCapturing());
}

TEST(CaptureParamConnection, PausingStopsTransfersAndResumingCarriesAToB) {
    CRangedParam a(0.0f, 1.0f, 0.0f);
    CRangedParam b(0.0f, 1.0f, 0.0f);
    CCaptureParamConnection connection;
    Connect(connection, a, b);
    connection.SetPaused(true);
    a.SetValue(0.4f);
    EXPECT_EQ(b.GetValue(), 0.0f);
    // While paused the sides drift apart, A at 0.4 and B at 0.9. Resuming settles it in A's favour
    // and B's own write is lost.
    b.SetValue(0.9f);
    EXPECT_FLOAT_EQ(a.GetValue(), 0.4f);
    connection.SetPaused(false);
    EXPECT_FLOAT_EQ(b.GetValue(), 0.4f);
}

TEST(CaptureParamConnection, DisconnectKeepsTheEnabledFlagAndReconnectingCarriesAToB) {
    CRangedParam a(0.0f, 1.0f, 0.2f);
    CRangedParam b(0.0f, 1.0f, 0.0f);
    CCaptureParamConnection connection;
    Connect(connection, a, b);
    // Leaves a gesture open across Disconnect, so that there is a capture on B to release.
    a.BeginCapture();
    connection.Disconnect();
    EXPECT_TRUE(connection.IsEnabled());
    EXPECT_FALSE(b.IsCapturing()); // the capture the connection began is ended
    EXPECT_EQ(connection.GetA(), nullptr);
    EXPECT_EQ(connection.GetB(), nullptr);
    // B keeps the 0.2 it received on activation, since this write no longer reaches it.
    a.SetValue(0.6f);
    EXPECT_FLOAT_EQ(b.GetValue(), 0.2f);
    // No second SetEnabled is needed: the flag survived Disconnect, so restoring both sides is
    // enough to trigger the A to B transfer.
    connection.SetA(&a);
    connection.SetB(&b);
    EXPECT_FLOAT_EQ(b.GetValue(), 0.6f);
}

TEST(CaptureParamConnection, SettersCarryAToBOnlyWhenEnabled) {
    CRangedParam a(0.0f, 10.0f, 3.0f);
    CRangedParam b(0.0f, 10.0f, 0.0f);
    CCaptureParamConnection connection;
    connection.SetA(&a);
    connection.SetB(&b);
    // Both sides are set but the connection is not enabled, so B stays at 0. Once it is enabled, B
    // gets the mirrored value 0 + 10 - 3 = 7.
    connection.SetReversed(true);
    EXPECT_EQ(b.GetValue(), 0.0f);
    connection.SetEnabled(true);
    EXPECT_EQ(b.GetValue(), 7.0f);
    // Attached after the first SetReversed call, so the count of 1 covers the change to false;
    // repeating the same value raises no event.
    CEventCounter reversedChanged(connection.GetReversedChangedEvent());
    connection.SetReversed(false);
    EXPECT_EQ(b.GetValue(), 3.0f);
    connection.SetReversed(false);
    EXPECT_EQ(reversedChanged.count, 1);
    // Still an enabled plain connection here, so A follows B to 1. That is why leaving diff mode
    // later finds both sides equal.
    b.SetValue(1.0f);
    connection.SetDiffMode(true); // switching to diff writes nothing
    EXPECT_EQ(b.GetValue(), 1.0f);
    EXPECT_TRUE(connection.IsDiffMode());
    connection.SetDiffMode(false);
    EXPECT_EQ(b.GetValue(), 1.0f); // B's own write was carried to A, and A back
    EXPECT_EQ(a.GetValue(), 1.0f);
}

TEST(CaptureParamConnection, DestroyingAnEnabledConnectionEndsTheCapturesItBegan) {
    CRangedParam a(0.0f, 1.0f, 0.0f);
    CRangedParam b(0.0f, 1.0f, 0.0f);
    {
        CCaptureParamConnection scoped;
        scoped.SetA(&a);
        scoped.SetB(&b);
        scoped.SetEnabled(true);
        b.BeginCapture();
        // An assertion, because the check after the scope would also pass if A had never begun
        // capturing.
        ASSERT_TRUE(a.IsCapturing());
    }
    EXPECT_FALSE(a.IsCapturing());
    a.SetValue(0.5f); // no listener left behind
    EXPECT_EQ(b.GetValue(), 0.0f);
}
