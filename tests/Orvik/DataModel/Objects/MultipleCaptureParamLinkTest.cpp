// Tests of the multiple param link: combining through the mux, normalisation with its clamp,
// reversal and the trigger window.
#include "Orvik/DataModel/Objects/MultipleCaptureParamLink.h"

#include "Orvik/DataModel/RangedParam.h"

#include <gtest/gtest.h>

using namespace Orvik::DataModel::Objects;
using OrvikTest::CEventCounter;
using OrvikTest::CRangedParam;

// The link combines the values of several source params into one through a mux function and writes
// the result to every destination the trigger window lets through. With normalisation, each source
// is first scaled to its own range, and the combined value is limited to 0..1, reversed if asked,
// and placed in the destination's range. Without it, the raw values are combined and written
// directly. Enabling, Resynchronize and changed settings update all destinations, and there the
// window is tested against the destination; after a source change it is tested against that
// source.
TEST(MultipleCaptureParamLink, NormalisedValuesAreMuxedAndPlacedInEachDestinationsRange) {
    CRangedParam a(0.0f, 10.0f, 5.0f);   // 0.5
    CRangedParam b(0.0f, 100.0f, 80.0f); // 0.8
    CRangedParam out1(0.0f, 1.0f, 0.0f);
    CRangedParam out2(100.0f, 200.0f, 100.0f);
    CMultipleCaptureParamLink link;
    link.AddSource(&a);
    link.AddSource(&b);
    link.AddObject(&out1);
    link.AddObject(&out2);
    link.SetNormalized(true);
    link.SetMuxFunction(MuxMean);
    link.SetEnabled(true);
    // The mean of 0.5 and 0.8 is 0.65. In the range 100 to 200 that is 165, and reversed, 0.35
    // gives 135.
    EXPECT_FLOAT_EQ(out1.GetValue(), 0.65f);
    EXPECT_FLOAT_EQ(out2.GetValue(), 165.0f);
    link.SetReversed(true);
    EXPECT_FLOAT_EQ(out2.GetValue(), 135.0f);
}

TEST(MultipleCaptureParamLink, ANormalisedCombinationIsLimitedToTheDestinationsRange) {
    CRangedParam a(0.0f, 10.0f, 8.0f);
    CRangedParam b(0.0f, 10.0f, 9.0f);
    CRangedParam out(0.0f, 100.0f, 50.0f);
    // Lowering the maximum does not pull the value in, which is how a normalised value can exceed
    // 1: 8 / 4 = 2.
    a.GetWritableInfo().SetMax(4.0f); // the value stays 8: normalised 2
    CMultipleCaptureParamLink link;
    link.AddSource(&a);
    link.AddSource(&b);
    link.AddObject(&out);
    link.SetNormalized(true);
    // No mux function has been set, so the default, the maximum, picks 2 over 0.9.
    link.SetEnabled(true); // max 2, limited to 1
    EXPECT_FLOAT_EQ(out.GetValue(), 100.0f);
    // The smaller of 2 and 0.9 is 0.9, and the minus sign puts it below the range.
    link.SetMuxFunction(GetMuxFunction("-min")); // -0.9, limited to 0
    EXPECT_FLOAT_EQ(out.GetValue(), 0.0f);
    link.SetReversed(true); // 1 - 0
    EXPECT_FLOAT_EQ(out.GetValue(), 100.0f);
}

TEST(MultipleCaptureParamLink, WithoutNormalisationTheMuxedValueIsWrittenAsIs) {
    CRangedParam a(0.0f, 10.0f, 0.1f);
    CRangedParam b(0.0f, 10.0f, 0.5f);
    CRangedParam c(0.0f, 10.0f, 0.9f);
    CRangedParam out(-10.0f, 10.0f, 5.0f);
    CMultipleCaptureParamLink link;
    for (CRangedParam* source : {&a, &b, &c})
        link.AddSource(source);
    link.AddObject(&out);
    link.SetMuxFunction(MuxIncreasing);
    link.SetEnabled(true);
    // The mux answers 1 when the values rise in the order the sources were added, as 0.1, 0.5, 0.9
    // do. Moving the middle one to 0.95 puts it above the last, and the answer drops to 0.
    EXPECT_EQ(out.GetValue(), 1.0f);
    b.SetValue(0.95f);
    EXPECT_EQ(out.GetValue(), 0.0f);
    link.SetReversed(true); // 1 - 0, also when not normalised
    EXPECT_EQ(out.GetValue(), 1.0f);
}

TEST(MultipleCaptureParamLink, ASourceChangeBelowTheTriggerMinimumWritesNothing) {
    CRangedParam source(0.0f, 10.0f, 5.0f);
    CRangedParam out(0.0f, 10.0f, 0.0f);
    CMultipleCaptureParamLink link;
    link.AddSource(&source);
    link.AddObject(&out);
    link.SetNormalized(true);
    // With normalisation on, the bounds are compared with normalised values, so 0.3 means 3 in the
    // range 0 to 10.
    link.SetTriggerMin(0.3f);
    link.EnableTriggerMin();
    link.SetTriggerMax(0.9f);
    link.EnableTriggerMax();
    link.SetEnabled(true);
    // Enabling tests the destination: it stands at 0, below 0.3, and is therefore written.
    EXPECT_FLOAT_EQ(out.GetValue(), 5.0f);
    source.SetValue(2.0f); // 0.2 < 0.3
    EXPECT_FLOAT_EQ(out.GetValue(), 5.0f);
    source.SetValue(3.0f); // the bound itself passes
    EXPECT_FLOAT_EQ(out.GetValue(), 3.0f);
    source.SetValue(9.5f); // 0.95 > 0.9
    EXPECT_FLOAT_EQ(out.GetValue(), 3.0f);
}

TEST(MultipleCaptureParamLink, AFullResynchronisationWritesOnlyDestinationsOutsideTheWindow) {
    CRangedParam source(0.0f, 10.0f, 1.0f);
    CRangedParam inside(0.0f, 10.0f, 6.0f);
    CRangedParam below(0.0f, 10.0f, 0.5f);
    CMultipleCaptureParamLink link;
    link.AddSource(&source);
    link.AddObject(&inside);
    link.AddObject(&below);
    // Without normalisation the bound is a raw value. The destination at 6 passes it and is left
    // alone; the one at 0.5 fails it and takes the source's 1, although that 1 is itself below the
    // bound.
    link.SetTriggerMin(2.0f);
    link.EnableTriggerMin();
    link.SetEnabled(true);
    EXPECT_EQ(inside.GetValue(), 6.0f);
    EXPECT_EQ(below.GetValue(), 1.0f);
}

TEST(MultipleCaptureParamLink, ResynchronizeWritesEvenWhileDisabledButNotWhenModifyOnly) {
    CRangedParam source(0.0f, 10.0f, 4.0f);
    CRangedParam out(0.0f, 10.0f, 0.0f);
    CMultipleCaptureParamLink link;
    link.AddSource(&source);
    link.AddObject(&out);
    link.Resynchronize();
    // The link was never enabled; the explicit call is enough to write.
    EXPECT_EQ(out.GetValue(), 4.0f);
    CRangedParam other(0.0f, 10.0f, 0.0f);
    CMultipleCaptureParamLink modifyOnly;
    modifyOnly.SetModifyOnly(true);
    modifyOnly.AddSource(&source);
    modifyOnly.AddObject(&other);
    modifyOnly.Resynchronize();
    EXPECT_EQ(other.GetValue(), 0.0f);
}

TEST(MultipleCaptureParamLink, TheReversedEventFollowsTheUpdate) {
    CRangedParam source(0.0f, 1.0f, 0.25f);
    CRangedParam out(0.0f, 1.0f, 0.0f);
    CMultipleCaptureParamLink link;
    link.AddSource(&source);
    link.AddObject(&out);
    link.SetEnabled(true);
    float seen = -1.0f;
    // The callback samples the destination while the event is being raised. Reading 0.75, which is
    // 1 - 0.25, proves the write came first; -1 would mean that the callback never ran.
    CEventCounter reversed(link.GetReversedChangedEvent(), [&] { seen = out.GetValue(); });
    link.SetReversed(true);
    // Setting the same state again raises no second event.
    link.SetReversed(true);
    EXPECT_EQ(reversed.count, 1);
    EXPECT_FLOAT_EQ(seen, 0.75f);
}
