// Tests of the string, curve, surface and product descriptions.
#include "Orvik/DataModel/Objects/CurveInfo.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "Orvik/DataModel/Objects/StringInfo.h"
#include "Orvik/DataModel/Objects/SurfaceInfo.h"

#include "Orvik/DataModel/EventCounter.h"

#include <gtest/gtest.h>

using Orvik::DataModel::Objects::CCurveInfo;
using Orvik::DataModel::Objects::CParamInfo;
using Orvik::DataModel::Objects::CProductInfo;
using Orvik::DataModel::Objects::CStringInfo;
using Orvik::DataModel::Objects::CSurfaceInfo;
using Orvik::DataModel::Objects::IConstCurveInfo;
using Orvik::DataModel::Objects::IConstStringInfo;
using OrvikTest::CEventCounter;

// The descriptions are filled, copied and changed here while a counter records how many change
// events a listener gets. Copying can go through a constructor or CopyFrom, and the checks cover
// both the copied content and the number of events raised. Curve and surface descriptions pass on
// the changes of their axes, so editing an axis notifies listeners of the whole. A curve
// description also offers a default curve, which either follows the Y default or is a fixed copy,
// depending on how the object was made.
TEST(StringInfo, CopiesNameCommentAndDefaultText) {
    CStringInfo source;
    source.SetName("Title");
    source.SetComment("shown on top");
    source.SetDefault("untitled");
    // The cast selects the constructor that takes the interface instead of the copy constructor.
    const CStringInfo constructed(static_cast<const IConstStringInfo&>(source));
    CStringInfo filled;
    CEventCounter counter(filled.GetInfoChangedEvent());
    filled.CopyFrom(source);
    // Three texts were copied but listeners hear of it once.
    EXPECT_EQ(counter.count, 1);
    for (const CStringInfo* info : {&constructed, static_cast<const CStringInfo*>(&filled)}) {
        EXPECT_STREQ(info->GetName(), "Title");
        EXPECT_STREQ(info->GetComment(), "shown on top");
        EXPECT_STREQ(info->GetDefault(), "untitled");
    }
    filled.SetDefault(nullptr);
    // Null is stored as an empty text, and replacing "untitled" by it still counts as a change.
    EXPECT_STREQ(filled.GetDefault(), "");
    EXPECT_EQ(counter.count, 2);
}

TEST(CurveInfo, BuildsItsDefaultFromTheYDefaultAndFollowsIt) {
    CCurveInfo info;
    EXPECT_STREQ(info.GetName(), "");
    // The default curve is constant at the Y default, so the position passed in does not matter: 0
    // at 3 here, -6 at 100 below.
    EXPECT_EQ(info.GetDefaultCurve().GetValue(3.0f), 0.0f);
    CEventCounter counter(info.GetInfoChangedEvent());
    info.GetYInfo().SetDefault(-6.0f);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(info.GetDefaultCurve().GetValue(100.0f), -6.0f);
    info.GetXInfo().SetUnit("Hz");
    EXPECT_EQ(counter.count, 2);
}

TEST(CurveInfo, CopiesFromTheInterfaceHoldAFixedDefault) {
    CCurveInfo source("Spectrum", CParamInfo(2, 20.0f, 20000.0f, 0.0f, "f", "Hz", ""),
                      CParamInfo(2, -90.0f, 0.0f, -90.0f, "level", "dB", ""));
    EXPECT_STREQ(source.GetComment(), "");
    const CCurveInfo constructed(static_cast<const IConstCurveInfo&>(source));
    CCurveInfo copied;
    CEventCounter counter(copied.GetInfoChangedEvent());
    copied.CopyFrom(source);
    EXPECT_EQ(counter.count, 1);
    for (CCurveInfo* info : {const_cast<CCurveInfo*>(&constructed), &copied}) {
        EXPECT_STREQ(info->GetName(), "Spectrum");
        EXPECT_STREQ(info->GetXInfo().GetUnit(), "Hz");
        EXPECT_EQ(info->GetYInfo().GetMin(), -90.0f);
        info->GetYInfo().SetDefault(-3.0f);
        // The Y default has just moved to -3, but the default curve stays at the -90 taken from
        // the source. Code that edits such a copy cannot expect the curve to follow.
        EXPECT_EQ(info->GetDefaultCurve().GetValue(0.0f), -90.0f);
    }
}

TEST(CurveInfo, TheCopyConstructorKeepsFollowingItsOwnYAxis) {
    CCurveInfo source;
    source.GetYInfo().SetDefault(2.0f);
    // No cast here, so the copy constructor runs. The copy's curve follows the copy's Y axis:
    // moving it to 4 leaves the source's curve at 2.
    CCurveInfo copy(source);
    EXPECT_EQ(copy.GetDefaultCurve().GetValue(0.0f), 2.0f);
    copy.GetYInfo().SetDefault(4.0f);
    EXPECT_EQ(copy.GetDefaultCurve().GetValue(0.0f), 4.0f);
    EXPECT_EQ(source.GetDefaultCurve().GetValue(0.0f), 2.0f);

    CCurveInfo fixed;
    // CopyFrom fixes the default at 2. A copy made from this object keeps that 2, whatever happens
    // afterwards to the Y axis of the object it came from.
    fixed.CopyFrom(source);
    const CCurveInfo copyOfFixed(fixed);
    fixed.GetYInfo().SetDefault(7.0f);
    EXPECT_EQ(copyOfFixed.GetDefaultCurve().GetValue(0.0f), 2.0f);
}

TEST(CurveInfo, TextsAnnounceOnlyThroughTheSetters) {
    CCurveInfo info("c", CParamInfo(), CParamInfo());
    CEventCounter counter(info.GetInfoChangedEvent());
    // The Store methods write without an event, and a null name is kept as null, not turned into
    // an empty text.
    info.StoreName(nullptr);
    info.StoreComment("x");
    EXPECT_EQ(counter.count, 0);
    EXPECT_EQ(info.GetName(), nullptr);
    info.SetName("n");
    info.SetComment("n");
    // One event for each of the two setters; the two Store calls before them added none.
    EXPECT_EQ(counter.count, 2);
    // Source and target share their texts here, so the copy must not release a text before it has
    // been read.
    info.CopyFrom(info); // onto itself
    EXPECT_STREQ(info.GetName(), "n");
}

TEST(SurfaceInfo, CopiesItsAxesWithOneEventAndPassesAxisChangesOn) {
    CSurfaceInfo source;
    source.GetZInfo().SetUnit("dB");
    source.SetName("Map");
    CSurfaceInfo target;
    CEventCounter counter(target.GetInfoChangedEvent());
    target.CopyFrom(source);
    // The axes and the name arrive under a single event, though each axis change made on its own
    // raises one, as the two SetMax calls below show.
    EXPECT_EQ(counter.count, 1);
    EXPECT_STREQ(target.GetZInfo().GetUnit(), "dB");
    EXPECT_STREQ(target.GetName(), "Map");
    target.GetXInfo().SetMax(1.0f);
    target.GetZInfo().SetMax(1.0f);
    EXPECT_EQ(counter.count, 3);
    const CSurfaceInfo copy(target);
    EXPECT_EQ(copy.GetXInfo().GetMax(), 1.0f);
    EXPECT_STREQ(copy.GetName(), "Map");
}

TEST(ProductInfo, CopyFromRaisesFiveEvents) {
    const CProductInfo source("Analyzer", "1.91", "(c)", "Spectrum");
    CProductInfo target(nullptr, nullptr, nullptr, nullptr);
    // Null texts passed to the constructor come back as null.
    EXPECT_EQ(target.GetName(), nullptr);
    CEventCounter counter(target.GetInfoChangedEvent());
    target.CopyFrom(source);
    // There are four texts but five events, so a listener cannot take one event to mean one
    // finished copy.
    EXPECT_EQ(counter.count, 5);
    EXPECT_STREQ(target.GetVersion(), "1.91");
    EXPECT_STREQ(target.GetCopyright(), "(c)");
    EXPECT_STREQ(target.GetComment(), "Spectrum");
    const CProductInfo copy(target);
    EXPECT_STREQ(copy.GetName(), "Analyzer");
    const CProductInfo fromInterface(static_cast<const Orvik::DataModel::Objects::IConstProductInfo&>(copy));
    EXPECT_STREQ(fromInterface.GetVersion(), "1.91");
}
