// Tests of the single-source link machinery: activation, pause, resume and connection sequences
// with the captures they repeat on the destination.
#include "Orvik/DataModel/CaptureObjectLink.h"

#include "Orvik/DataModel/Objects/CaptureParamLink.h"
#include "Orvik/DataModel/RangedParam.h"

#include <gtest/gtest.h>

using Orvik::DataModel::Objects::CCaptureParamLink;
using OrvikTest::CEventCounter;
using OrvikTest::CRangedParam;
using OrvikTest::SCaptureCounts;

namespace {

class CaptureObjectLink : public testing::Test {
protected:
    CRangedParam source{0.0f, 10.0f, 3.0f};
    CRangedParam destination{0.0f, 10.0f, 0.0f};
    CRangedParam other{0.0f, 10.0f, 9.0f}; // outlives the link, as every end must
    CCaptureParamLink link;

    void ConnectBoth() {
        link.Connect(&source);
        link.ConnectDestination(&destination);
    }
};

} // namespace

TEST_F(CaptureObjectLink, ADisabledLinkWritesNothingAndEnablingTransfers) {
    ConnectBoth();
    source.SetValue(4.0f);
    EXPECT_EQ(destination.GetValue(), 0.0f);
    CEventCounter enabledChanged(link.GetEnabledChangedEvent());
    link.SetEnabled(true);
    EXPECT_EQ(destination.GetValue(), 4.0f);
    EXPECT_EQ(enabledChanged.count, 1);
    source.SetValue(6.0f);
    EXPECT_EQ(destination.GetValue(), 6.0f);
}

TEST_F(CaptureObjectLink, ConnectingADestinationWritesItWhenEnabled) {
    link.Connect(&source);
    link.SetEnabled(true);
    link.ConnectDestination(&destination);
    EXPECT_EQ(destination.GetValue(), 3.0f);
}

TEST_F(CaptureObjectLink, ForwardsTheSourcesGestureToTheDestination) {
    ConnectBoth();
    link.SetEnabled(true);
    SCaptureCounts counts(destination);
    source.BeginCapture();
    EXPECT_TRUE(destination.IsCapturing());
    source.EndCapture();
    EXPECT_FALSE(destination.IsCapturing());
    EXPECT_EQ(counts.begins.count, 1);
    EXPECT_EQ(counts.ends.count, 1);
}

TEST_F(CaptureObjectLink, EnablingDuringAGestureBeginsTheDestinationsCaptureAndDisablingEndsIt) {
    ConnectBoth();
    source.BeginCapture();
    link.SetEnabled(true);
    EXPECT_TRUE(destination.IsCapturing());
    link.SetEnabled(false);
    EXPECT_FALSE(destination.IsCapturing());
    EXPECT_TRUE(source.IsCapturing());
}

TEST_F(CaptureObjectLink, PausingKeepsTheCaptureAndIgnoresTheSource) {
    ConnectBoth();
    link.SetEnabled(true);
    source.BeginCapture();
    link.SetPaused(true);
    EXPECT_TRUE(destination.IsCapturing());
    source.SetValue(8.0f);
    EXPECT_EQ(destination.GetValue(), 3.0f);
    source.EndCapture();
    EXPECT_TRUE(destination.IsCapturing()); // the end was ignored while paused
}

TEST_F(CaptureObjectLink, ResumingEndsTheCaptureAndBeginsItAgainOnlyWhileTheSourceCaptures) {
    struct SCase {
        bool sourceStillCapturing;
        int begins;
        int ends;
        bool capturingAfter;
    };
    const SCase cases[] = {{true, 2, 1, true}, {false, 1, 1, false}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.sourceStillCapturing);
        CRangedParam from(0.0f, 10.0f, 3.0f);
        CRangedParam to(0.0f, 10.0f, 0.0f);
        CCaptureParamLink resumed(&from);
        resumed.ConnectDestination(&to);
        resumed.SetEnabled(true);
        SCaptureCounts counts(to);
        CEventCounter enabledChanged(resumed.GetEnabledChangedEvent());
        from.BeginCapture();
        resumed.SetPaused(true);
        if (!c.sourceStillCapturing)
            from.EndCapture();
        from.SetValue(7.0f);
        resumed.SetPaused(false);
        EXPECT_EQ(counts.begins.count, c.begins);
        EXPECT_EQ(counts.ends.count, c.ends);
        EXPECT_EQ(to.IsCapturing(), c.capturingAfter);
        EXPECT_EQ(to.GetValue(), 7.0f); // resynchronised
        EXPECT_EQ(enabledChanged.count, 0);
    }
}

TEST_F(CaptureObjectLink, ReconnectingTheSourceOfAnEnabledLinkFiresTheEventTwiceAndResynchronises) {
    ConnectBoth();
    link.SetEnabled(true);
    CEventCounter enabledChanged(link.GetEnabledChangedEvent());
    link.Connect(&other);
    EXPECT_EQ(enabledChanged.count, 2);
    EXPECT_TRUE(link.IsEnabled());
    EXPECT_EQ(destination.GetValue(), 9.0f);
    source.SetValue(1.0f); // the old source is no longer heard
    EXPECT_EQ(destination.GetValue(), 9.0f);
}

TEST_F(CaptureObjectLink, DisconnectEndsTheCaptureItBeganBeforeDroppingTheDestination) {
    ConnectBoth();
    link.SetEnabled(true);
    source.BeginCapture();
    ASSERT_TRUE(destination.IsCapturing());
    link.Disconnect();
    EXPECT_FALSE(destination.IsCapturing());
    EXPECT_EQ(link.GetSource(), nullptr);
    EXPECT_EQ(link.GetDestination(), nullptr);
    source.SetValue(5.0f);
    EXPECT_EQ(destination.GetValue(), 3.0f);
}

TEST_F(CaptureObjectLink, ReplacingTheDestinationEndsTheCaptureHeldOnTheOldOne) {
    ConnectBoth();
    link.SetEnabled(true);
    source.BeginCapture();
    link.ConnectDestination(&other);
    EXPECT_FALSE(destination.IsCapturing());
    source.EndCapture(); // nothing held on the new destination: nothing ended there
    EXPECT_FALSE(other.IsCapturing());
    link.ConnectDestination(&other); // the same destination again keeps a capture
    source.BeginCapture();
    link.ConnectDestination(&other);
    EXPECT_TRUE(other.IsCapturing());
}

TEST_F(CaptureObjectLink, DestroyingALinkEndsTheCaptureItHolds) {
    {
        CCaptureParamLink scoped(&source);
        scoped.ConnectDestination(&destination);
        scoped.SetEnabled(true);
        source.BeginCapture();
        ASSERT_TRUE(destination.IsCapturing());
    }
    EXPECT_FALSE(destination.IsCapturing());
    source.SetValue(9.0f); // no listener left behind
    EXPECT_EQ(destination.GetValue(), 3.0f);
}

TEST_F(CaptureObjectLink, EnablingWithoutASourceOnlySetsTheFlag) {
    link.ConnectDestination(&destination);
    CEventCounter enabledChanged(link.GetEnabledChangedEvent());
    link.SetEnabled(true);
    EXPECT_TRUE(link.IsEnabled());
    EXPECT_EQ(enabledChanged.count, 1);
    EXPECT_EQ(destination.GetValue(), 0.0f);
}
