// Tests of the multiple-link machinery: ends added while enabled, a param that is both a source
// and a destination, capture forwarding, pause, resume and disconnection.
#include "Orvik/DataModel/MultipleCaptureObjectLink.h"

#include "Orvik/DataModel/Objects/MultipleCaptureParamLink.h"
#include "Orvik/DataModel/RangedParam.h"

#include <gtest/gtest.h>

using Orvik::DataModel::Objects::CMultipleCaptureParamLink;
using OrvikTest::CEventCounter;
using OrvikTest::CRangedParam;
using OrvikTest::SCaptureCounts;

namespace {

// The link is declared after the params, so it is destroyed while the ends it is connected to
// still exist.
class MultipleCaptureObjectLink : public testing::Test {
protected:
    CRangedParam first{0.0f, 10.0f, 2.0f};
    CRangedParam second{0.0f, 10.0f, 6.0f};
    CRangedParam out1{0.0f, 10.0f, 0.0f};
    CRangedParam out2{0.0f, 10.0f, 0.0f};
    CMultipleCaptureParamLink link;

    // Leaves the link disabled, so connecting writes nothing yet. Each test enables it when the
    // state it needs is in place.
    void ConnectAll() {
        link.AddSource(&first);
        link.AddSource(&second);
        link.AddObject(&out1);
        link.AddObject(&out2);
    }
};

} // namespace

// Enabling writes the mean of 2 and 6 to both destinations. Raising the second source to 8 then
// gives (2 + 8) / 2 = 5.
TEST_F(MultipleCaptureObjectLink, EnablingWritesEveryDestinationAndSourceChangesUpdate) {
    ConnectAll();
    link.SetMuxFunction(Orvik::DataModel::Objects::MuxMean);
    EXPECT_EQ(out1.GetValue(), 0.0f); // disabled
    link.SetEnabled(true);
    EXPECT_EQ(out1.GetValue(), 4.0f);
    EXPECT_EQ(out2.GetValue(), 4.0f);
    second.SetValue(8.0f);
    EXPECT_EQ(out2.GetValue(), 5.0f);
}

// Modify-only holds back the update made when an end is added, so out2 keeps its 0 although the
// source stands at 6. The first link has no such setting and writes 6 as soon as it has both ends.
TEST_F(MultipleCaptureObjectLink, EndsAddedToAnEnabledLinkUpdateUnlessModifyOnly) {
    link.SetEnabled(true);
    link.AddObject(&out1);
    link.AddSource(&second);
    EXPECT_EQ(out1.GetValue(), 6.0f);
    CMultipleCaptureParamLink modifyOnly;
    modifyOnly.SetModifyOnly(true);
    modifyOnly.SetEnabled(true);
    modifyOnly.AddObject(&out2);
    modifyOnly.AddSource(&second);
    EXPECT_EQ(out2.GetValue(), 0.0f);
    second.SetValue(7.0f); // a source change updates even when modify-only
    EXPECT_EQ(out2.GetValue(), 7.0f);
}

// Enabling overwrites the first param's 2 with the maximum, 6, and that 6 then counts as its
// source value. This is why lowering the second source to 3 still leaves 6 in out1.
TEST_F(MultipleCaptureObjectLink, AParamInBothFromAndToIsNotWrittenFromItsOwnChange) {
    link.AddSource(&first);
    link.AddSource(&second);
    link.AddObject(&first);
    link.AddObject(&out1);
    link.SetEnabled(true); // a full update: max is 6, written to first too
    EXPECT_EQ(first.GetValue(), 6.0f);
    second.SetValue(3.0f); // max of 6 and 3
    EXPECT_EQ(out1.GetValue(), 6.0f);
    // Attached after the full update, so the 6 written to this param by enabling is not counted.
    CEventCounter firstChanged(first.GetValueChangedEvent());
    first.SetValue(9.0f);
    EXPECT_EQ(out1.GetValue(), 9.0f);
    EXPECT_EQ(first.GetValue(), 9.0f);
    EXPECT_EQ(firstChanged.count, 1); // only the user's write
}

// The first param is source and destination at once. Its gesture must reach the two outputs but
// not come back to itself, which would show as a second begin or end in its counts.
TEST_F(MultipleCaptureObjectLink, ForwardsAGestureToEveryOtherDestination) {
    link.AddSource(&first);
    link.AddObject(&first);
    link.AddObject(&out1);
    link.AddObject(&out2);
    link.SetEnabled(true);
    SCaptureCounts firstCounts(first);
    first.BeginCapture();
    EXPECT_TRUE(out1.IsCapturing());
    EXPECT_TRUE(out2.IsCapturing());
    EXPECT_EQ(firstCounts.begins.count, 1); // its own gesture only
    first.EndCapture();
    EXPECT_FALSE(out1.IsCapturing());
    EXPECT_FALSE(out2.IsCapturing());
    EXPECT_EQ(firstCounts.ends.count, 1);
}

// The gesture starts before the link listens, so enabling has to look at the sources' present
// state instead of waiting for a begin event. The source is still capturing when the link is
// disabled, so it is the disabling that ends the outputs' captures.
TEST_F(MultipleCaptureObjectLink, EnablingDuringAGestureCapturesTheDestinationsAndDisablingEndsThem) {
    ConnectAll();
    second.BeginCapture();
    link.SetEnabled(true);
    EXPECT_TRUE(out1.IsCapturing());
    EXPECT_TRUE(out2.IsCapturing());
    link.SetEnabled(false);
    EXPECT_FALSE(out1.IsCapturing());
    EXPECT_FALSE(out2.IsCapturing());
}

TEST_F(MultipleCaptureObjectLink, PausingIgnoresTheSourcesAndResumingResynchronisesWithTwoEvents) {
    ConnectAll();
    link.SetEnabled(true);
    link.SetPaused(true);
    first.SetValue(9.0f);
    EXPECT_EQ(out1.GetValue(), 6.0f);
    // Attached while the link is already paused, so both counted events come from resuming.
    CEventCounter enabledChanged(link.GetEnabledChangedEvent());
    link.SetPaused(false);
    EXPECT_EQ(out1.GetValue(), 9.0f);
    EXPECT_EQ(enabledChanged.count, 2);
}

// Disconnecting removes the ends but leaves the link enabled. The captures it forwarded must be
// ended at that point, because the source's later end no longer reaches the outputs.
TEST_F(MultipleCaptureObjectLink, DisconnectEndsTheForwardedCapturesAndDropsEveryEnd) {
    ConnectAll();
    link.SetEnabled(true);
    first.BeginCapture();
    ASSERT_TRUE(out1.IsCapturing());
    link.Disconnect();
    EXPECT_FALSE(out1.IsCapturing());
    EXPECT_FALSE(out2.IsCapturing());
    EXPECT_TRUE(first.IsCapturing()); // the user's own gesture goes on
    EXPECT_EQ(link.GetSourcesCount(), 0);
    EXPECT_EQ(link.GetDestinationsCount(), 0);
    EXPECT_TRUE(link.IsEnabled());
    first.SetValue(1.0f);
    first.EndCapture();
    EXPECT_EQ(out1.GetValue(), 6.0f);
}

// Nulls are dropped when added, so enabling afterwards runs on a link with no ends at all.
TEST_F(MultipleCaptureObjectLink, NullEndsAreIgnored) {
    link.AddSource(nullptr);
    link.AddObject(nullptr);
    link.SetEnabled(true);
    EXPECT_EQ(link.GetSourcesCount(), 0);
    EXPECT_EQ(link.GetDestinationsCount(), 0);
}
