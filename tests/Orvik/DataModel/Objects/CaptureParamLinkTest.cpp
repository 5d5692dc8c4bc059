// Tests of the param link: its mapping (normalised, reversed, response curves), diff mode and the
// modify-only trigger.
#include "Orvik/DataModel/Objects/CaptureParamLink.h"

#include "Orvik/DataModel/RangedParam.h"
#include "Orvik/Math/FunctionsLibrary.h"
#include "Orvik/Math/LibraryFunction.h"

#include <gtest/gtest.h>

using Orvik::DataModel::Objects::CCaptureParamLink;
using OrvikTest::CEventCounter;
using OrvikTest::CRangedParam;

namespace {

// One row of the mapping table. The destination starts at destinationMin, so a row whose expected
// value equals that minimum would pass without any write; keep the two different when adding rows.
struct SMappingCase {
    const char* label;
    float sourceMin, sourceMax;
    float destinationMin, destinationMax;
    bool normalized;
    bool reversed;
    float sourceValue;
    float expected;
};

} // namespace

TEST(CaptureParamLink, MapsTheSourceValueOntoTheDestination) {
    // In the third row 130 is mirrored in 100..200: 100 + 200 - 130 = 170, where the source's
    // bounds would give 70. In the fifth, 2 in 0..10 is 0.2, reversed 0.8, so 180. With equal
    // source bounds there is no width to divide by; n is 0, the reversal makes it 1 and the result
    // is the top, 10.
    const SMappingCase cases[] = {
        {"plain", 0, 10, 0, 10, false, false, 3, 3},
        {"reversed, not normalised: 3 in 0..10 gives 7", 0, 10, 0, 10, false, true, 3, 7},
        {"reversed uses the destination bounds", 0, 200, 100, 200, false, true, 130, 170},
        {"normalised 0..10 to 100..200", 0, 10, 100, 200, true, false, 5, 150},
        {"normalised and reversed", 0, 10, 100, 200, true, true, 2, 180},
        {"normalised, equal source bounds: n = x - min = 0, reversed to the top", 5, 5, 0, 10, true, true, 5, 10},
        {"no clamping of the mapped value beyond the destination", 0, 10, 0, 100, true, false, 10, 100},
    };
    for (const SMappingCase& c : cases) {
        SCOPED_TRACE(c.label);
        CRangedParam source(c.sourceMin, c.sourceMax, c.sourceValue);
        CRangedParam destination(c.destinationMin, c.destinationMax, c.destinationMin);
        CCaptureParamLink link(&source);
        // Configured while there is no destination yet, so the first value the destination
        // receives already has the whole mapping applied.
        link.SetNormalized(c.normalized);
        link.SetReversed(c.reversed);
        link.ConnectDestination(&destination);
        link.SetEnabled(true);
        EXPECT_FLOAT_EQ(destination.GetValue(), c.expected);
    }
}

TEST(CaptureParamLink, AResponseCurveShapesTheNormalisedValue) {
    CRangedParam source(0.0f, 1.0f, 0.5f);
    CRangedParam destination(0.0f, 1.0f, 0.0f);
    CCaptureParamLink link(&source);
    link.ConnectDestination(&destination);
    link.SetNormalized(true);
    link.SetEnabled(true);
    // The curve is chosen on a link that is already enabled, and the source does not change
    // afterwards. The setter itself has to run the transfer that the check reads.
    link.SetResponseCurve(5); // "log": the first function of the pair
    EXPECT_FLOAT_EQ(destination.GetValue(), Orvik::Math::FunctionsLibrary::NormLog(0.5f));
}

TEST(CaptureParamLink, DiffModeMovesTheDestinationByTheMappedChange) {
    CRangedParam source(0.0f, 10.0f, 2.0f);
    CRangedParam destination(0.0f, 100.0f, 50.0f);
    CCaptureParamLink link(&source);
    // A curve that is not linear separates two readings of diff mode: the difference of the mapped
    // values, 9 - 4 = 5, and the mapped difference, 1 * 1 = 1. The checks below accept the first.
    link.SetResponseFunction(Orvik::Math::GetSquareFunction().Clone());
    link.SetDiffMode(true);
    link.ConnectDestination(&destination);
    link.SetEnabled(true);
    EXPECT_FLOAT_EQ(destination.GetValue(), 50.0f); // the activation adds nothing
    source.SetValue(3.0f);
    EXPECT_FLOAT_EQ(destination.GetValue(), 55.0f); // map(3) - map(2) = 9 - 4
    source.SetValue(1.0f);
    EXPECT_FLOAT_EQ(destination.GetValue(), 47.0f); // 1 - 9
}

TEST(CaptureParamLink, SwitchingDiffModeOnWritesNothingAndOffWritesTheMappedSource) {
    CRangedParam source(0.0f, 10.0f, 4.0f);
    CRangedParam destination(0.0f, 10.0f, 0.0f);
    CCaptureParamLink link(&source);
    link.ConnectDestination(&destination);
    link.SetEnabled(true);
    // Puts the destination out of step with the source's 4, so that a transfer on either switch of
    // the mode would show.
    destination.SetValue(9.0f);
    link.SetDiffMode(true);
    EXPECT_EQ(destination.GetValue(), 9.0f);
    link.SetDiffMode(false);
    EXPECT_EQ(destination.GetValue(), 4.0f);
}

TEST(CaptureParamLink, ModifyOnlyWritesOnlyAfterTheFirstRealChange) {
    CRangedParam source(0.0f, 10.0f, 4.0f);
    CRangedParam destination(0.0f, 10.0f, 1.0f);
    CCaptureParamLink link(&source);
    // Must come before enabling and connecting: an ordinary link would replace the destination's 1
    // with the source's 4.
    link.SetModifyOnly(true);
    link.SetEnabled(true);
    link.ConnectDestination(&destination);
    EXPECT_EQ(destination.GetValue(), 1.0f); // neither enabling nor connecting writes
    link.SetPaused(true);
    link.SetPaused(false);
    EXPECT_EQ(destination.GetValue(), 1.0f); // nor resuming
    link.SetReversed(true);
    // Switched back so that the last check stays a plain mapping, 6 to 6; left reversed, the
    // source's 6 would arrive as 4.
    link.SetReversed(false);
    EXPECT_EQ(destination.GetValue(), 1.0f); // nor the setters
    source.SetValue(6.0f);
    EXPECT_EQ(destination.GetValue(), 6.0f);
}

TEST(CaptureParamLink, ALinkWithoutADestinationStillRecordsTheLastSourceValue) {
    CRangedParam source(0.0f, 10.0f, 2.0f);
    CRangedParam destination(0.0f, 100.0f, 50.0f);
    CCaptureParamLink link(&source);
    link.SetDiffMode(true);
    link.SetEnabled(true);
    source.SetValue(5.0f); // recorded without a destination
    // Connecting in diff mode writes nothing, so the next change is added to the untouched 50. A
    // link that still remembered 2 would end at 54 instead of 51.
    link.ConnectDestination(&destination);
    source.SetValue(6.0f);
    EXPECT_FLOAT_EQ(destination.GetValue(), 51.0f); // moved by 6 - 5, not by 6 - 2
}

TEST(CaptureParamLink, SettersTransferWhateverTheEnabledState) {
    CRangedParam source(0.0f, 10.0f, 3.0f);
    CRangedParam destination(0.0f, 10.0f, 0.0f);
    CCaptureParamLink link(&source);
    // This link is not enabled in the test, yet its setters write the destination. The setters of
    // CCaptureParamConnection behave differently and wait for the enabled flag.
    link.ConnectDestination(&destination);
    CEventCounter reversedChanged(link.GetReversedChangedEvent());
    // Lies outside the destination's range 0..10, so an event that did not fire cannot be mistaken
    // for a value that was read.
    float seen = -1.0f;
    CEventCounter seenOnEvent(link.GetReversedChangedEvent(), [&] { seen = destination.GetValue(); });
    link.SetReversed(true);
    EXPECT_EQ(destination.GetValue(), 7.0f);
    EXPECT_EQ(seen, 7.0f); // the event follows the transfer
    // Setting the same value again raises no second event.
    link.SetReversed(true);
    EXPECT_EQ(reversedChanged.count, 1);
}

TEST(CaptureParamLink, ANullResponseFunctionRestoresTheIdentity) {
    CRangedParam source(0.0f, 10.0f, 3.0f);
    CRangedParam destination(0.0f, 10.0f, 0.0f);
    CCaptureParamLink link(&source);
    link.ConnectDestination(&destination);
    // The setter transfers at once, giving 3 * 3 = 9, although the link is not enabled.
    link.SetResponseFunction(Orvik::Math::GetSquareFunction().Clone());
    EXPECT_EQ(destination.GetValue(), 9.0f);
    // Null is a valid argument and means no shaping. It also triggers a transfer, so the
    // destination returns to 3 without a write to the source.
    link.SetResponseFunction(nullptr);
    EXPECT_EQ(destination.GetValue(), 3.0f);
}
