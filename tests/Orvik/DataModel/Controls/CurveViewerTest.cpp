// Tests of the curve and surface viewers: reading in axis coordinates and the order and count of
// their events.
#include "Orvik/DataModel/Controls/CurveViewer.h"
#include "Orvik/DataModel/Controls/SurfaceViewer.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/DataModel/Objects/CaptureSurface.h"
#include "Orvik/Math/ConstantFunction.h"

#include <gtest/gtest.h>

#include <string>

using Orvik::DataModel::Controls::CCurveViewer;
using Orvik::DataModel::Controls::CSurfaceViewer;
using Orvik::DataModel::Objects::CCaptureCurve;
using Orvik::DataModel::Objects::CCaptureSurface;
using Orvik::DataModel::Objects::CCurveInfo;
using Orvik::DataModel::Objects::CSurfaceInfo;
using OrvikTest::CEventCounter;

namespace {
// The reference cast throws std::bad_cast when the info is of another type, so a wrong description
// fails the test at once instead of writing through a bad reference.
CCurveInfo& InfoOf(CCaptureCurve& curve) { return dynamic_cast<CCurveInfo&>(curve.GetInfo()); }
CSurfaceInfo& InfoOf(CCaptureSurface& surface) { return dynamic_cast<CSurfaceInfo&>(surface.GetInfo()); }

// An identity curve from X 0..1 to Y 0..yMax.
void Describe(CCaptureCurve& curve, float yMax) {
    // Only the maxima are written. The minima of 0 and the identity shape are those of a newly
    // built curve, so call this before anything else changes the curve.
    InfoOf(curve).GetXInfo().SetMax(1.0f);
    InfoOf(curve).GetYInfo().SetMax(yMax);
}

// Records a viewer's events as letters: z zoom, c configuration, v changed, b begin, e end.
template <class Viewer> struct SViewerLog {
    // The callbacks hold this log's address, so a log has to stay where it was built. Declare it
    // after its viewer, so that the counters go away while the viewer's events still exist.
    explicit SViewerLog(Viewer& viewer)
        : zoom(viewer.GetZoomChangedEvent(), [this] { order += 'z'; }),
          config(viewer.GetConfigChangedEvent(), [this] { order += 'c'; }),
          changed(viewer.GetChangedEvent(), [this] { order += 'v'; }),
          begun(viewer.GetBeginCaptureEvent(), [this] { order += 'b'; }),
          ended(viewer.GetEndCaptureEvent(), [this] { order += 'e'; }) {}
    // Stays above the counters: members are built in this order and destroyed in reverse, so the
    // string exists for as long as a callback can append to it.
    std::string order;
    CEventCounter zoom, config, changed, begun, ended;
};
} // namespace

TEST(CurveViewer, ReadsTheCurveInAxisPositions) {
    CCaptureCurve curve;
    Describe(curve, 0.5f);
    const CCurveViewer viewer(curve);
    // X position 0.25 is x = 0.25, the identity gives y = 0.25, and 0.25 of a Y axis ending at 0.5
    // is position 0.5.
    EXPECT_FLOAT_EQ(viewer.XPositionToYPosition(0.25f, true), 0.5f);
    // Here y = 0.8 lies above the Y maximum of 0.5. With the flag false the position runs past the
    // axis, 0.8 / 0.5 = 1.6; with true it stops at 1.
    EXPECT_FLOAT_EQ(viewer.XPositionToYPosition(0.8f, false), 1.6f);
    EXPECT_FLOAT_EQ(viewer.XPositionToYPosition(0.8f, true), 1.0f);
    EXPECT_EQ(viewer.GetCurve(), &curve);
}

TEST(CurveViewer, RelaysWritesZoomAndVerticalInOrder) {
    CCaptureCurve curve;
    Describe(curve, 1.0f);
    CCurveViewer viewer(curve);
    SViewerLog<CCurveViewer> log(viewer);
    curve.SetValue(Orvik::Math::CConstantFunction(0.5f));
    // A write to the curve changes no axis setting, so it arrives as a change alone, without zoom
    // or configuration events.
    EXPECT_EQ(log.order, "v");
    viewer.GetXConfig().SetZoom(2.0f);
    // One zoom write adds three letters. Comparing the whole string fixes their order as well as
    // their number: zoom, then configuration, then the viewer's own change.
    EXPECT_EQ(log.order, "vzcv");
    viewer.GetYConfig().SetOffset(0.5f); // no zoom event for an offset
    EXPECT_EQ(log.order, "vzcvcv");
    log.order.clear();
    viewer.SetVertical(true);
    viewer.SetVertical(true);
    EXPECT_TRUE(viewer.IsVertical());
    // The second call sets the value already held and adds nothing, so the pair appears once.
    EXPECT_EQ(log.order, "cv");
}

TEST(CurveViewer, MirrorsTheCurvesCaptures) {
    CCaptureCurve curve;
    CCurveViewer viewer(curve);
    SViewerLog<CCurveViewer> log(viewer);
    curve.BeginCapture();
    EXPECT_TRUE(viewer.IsCapturing());
    curve.EndCapture();
    EXPECT_FALSE(viewer.IsCapturing());
    EXPECT_EQ(log.order, "be");
}

TEST(CurveViewer, ConnectRebindsBothAxesAndLeavesTheOldCurve) {
    CCaptureCurve first;
    CCaptureCurve second;
    Describe(second, 2.0f);
    CCurveViewer viewer(first);
    SViewerLog<CCurveViewer> log(viewer);
    viewer.Connect(&second);
    // There are two axes but three changes, one more than the once per axis that the surface
    // viewer raises further down.
    EXPECT_EQ(log.changed.count, 3);
    EXPECT_EQ(&viewer.GetYConfig().GetParamInfo(), &second.GetInfo().GetYInfo());
    // The identity gives y = 1 at the right end, which is half of the second curve's 0..2. The
    // first curve's Y axis was never described, so this result depends on the Y axis having been
    // rebound.
    EXPECT_FLOAT_EQ(viewer.XPositionToYPosition(1.0f, true), 0.5f);
    // Neither a write nor a capture on the curve left behind may reach the viewer: the count stays
    // at 3 and the viewer is not capturing.
    first.SetValue(Orvik::Math::CConstantFunction(1.0f));
    first.BeginCapture();
    EXPECT_EQ(log.changed.count, 3);
    EXPECT_FALSE(viewer.IsCapturing());
    viewer.Connect(nullptr); // ignored
    EXPECT_EQ(viewer.GetCurve(), &second);
}

TEST(CurveViewer, ResetsBothAxesToTheirNaturalCounts) {
    CCaptureCurve curve;
    CCurveViewer viewer(curve);
    viewer.GetXConfig().SetPositionsCount(5);
    viewer.GetYConfig().SetPositionsCount(7);
    viewer.ResetPositionsCounts();
    // A count of -1 means a continuous axis without steps, which is the natural state of both axes
    // here; the 5 and 7 set above must not survive.
    EXPECT_EQ(viewer.GetXConfig().GetPositionsCount(), -1);
    EXPECT_EQ(viewer.GetYConfig().GetPositionsCount(), -1);
}

TEST(SurfaceViewer, ReadsTheSurfaceInAxisPositions) {
    CCaptureSurface surface; // z = (x + y) / 2
    InfoOf(surface).GetXInfo().SetMax(2.0f);
    InfoOf(surface).GetYInfo().SetMax(4.0f);
    // The Z maximum equals the mean of the two other maxima, (2 + 4) / 2 = 3, so the far corner of
    // the surface lands exactly on position 1.
    InfoOf(surface).GetZInfo().SetMax(3.0f);
    const CSurfaceViewer viewer(surface);
    EXPECT_FLOAT_EQ(viewer.ZPositionAt(0.5f, 0.5f, true), 0.5f); // (1 + 2) / 2 of 3
    EXPECT_FLOAT_EQ(viewer.ZPositionAt(1.0f, 1.0f, true), 1.0f); // 3 of 3
    EXPECT_EQ(viewer.GetSurface(), &surface);
}

TEST(SurfaceViewer, ConnectRaisesChangedOncePerAxisOnly) {
    CCaptureSurface first;
    CCaptureSurface second;
    CSurfaceViewer viewer(first);
    SViewerLog<CSurfaceViewer> log(viewer);
    viewer.Connect(&second);
    // Each of the three axes raises a configuration event followed by a change. No letter is added
    // for the surface itself, and rebinding raises no zoom event.
    EXPECT_EQ(log.order, "cvcvcv");
    EXPECT_EQ(&viewer.GetZConfig().GetParamInfo(), &second.GetInfo().GetZInfo());
    first.BeginCapture();
    EXPECT_FALSE(viewer.IsCapturing());
    second.BeginCapture();
    EXPECT_TRUE(viewer.IsCapturing());
    viewer.GetZConfig().SetZoom(3.0f);
    // The single b belongs to the second surface. Had the first one's capture still been heard,
    // there would be two. The zoom on the Z axis then adds zcv, the same order as in the curve
    // viewer.
    EXPECT_EQ(log.order, "cvcvcvbzcv");
}
