// Tests of the multiple curve link: the sources folded by the chosen operation.
#include "Orvik/DataModel/Objects/MultipleCaptureCurveLink.h"

#include "Orvik/DataModel/EventCounter.h"
#include "Orvik/DataModel/Objects/CaptureCurve.h"
#include "Orvik/Math/ConstantFunction.h"
#include "Orvik/Math/LibraryFunction.h"

#include <gtest/gtest.h>

using namespace Orvik::DataModel::Objects;
using namespace Orvik::Math;
using OrvikTest::CEventCounter;

namespace {

// The link folds its source curves, in the order they were added, into one function and writes it
// to each destination. The fixture adds x, x * x and 1 as sources; each test then adds a
// destination, chooses an operation if the default sum is not wanted, and enables the link.
// Enabling, a new operation and a changed source all lead to a new write. Results are checked by
// evaluating the written curve at sample points.
class MultipleCaptureCurveLink : public testing::Test {
protected:
    CCaptureCurve f; // x
    CCaptureCurve g; // x * x
    CCaptureCurve h; // 1
    CCaptureCurve out;
    CMultipleCaptureCurveLink link;

    void SetUp() override {
        // The first curve is not set because a new capture curve already holds x.
        g.SetValue(GetSquareFunction());
        h.SetValue(CConstantFunction(1.0f));
        link.AddSource(&f);
        link.AddSource(&g);
        link.AddSource(&h);
    }
};

} // namespace

TEST_F(MultipleCaptureCurveLink, TheDifferenceIsTheFirstCurveLessTheOthers) {
    link.AddObject(&out);
    link.SetOperation(TFunctionsOperation<FunctionsLibrary::Difference>());
    link.SetEnabled(true);
    for (float x : {-2.0f, 0.0f, 0.5f, 3.0f}) {
        SCOPED_TRACE(x);
        // The order of the sources matters for this operation: at 3 the result is 3 - 9 - 1 = -7.
        EXPECT_FLOAT_EQ(out.GetValue().GetValue(x), x - x * x - 1.0f);
    }
}

TEST_F(MultipleCaptureCurveLink, SumsByDefaultAndProductsWhenAsked) {
    link.AddObject(&out);
    link.SetEnabled(true);
    EXPECT_FLOAT_EQ(out.GetValue().GetValue(3.0f), 3.0f + 9.0f + 1.0f);
    // Changing the operation of an enabled link rewrites the destination immediately: 3 * 9 * 1 =
    // 27 replaces the sum of 13.
    link.SetOperation(TFunctionsOperation<FunctionsLibrary::Product>());
    EXPECT_FLOAT_EQ(out.GetValue().GetValue(3.0f), 27.0f);
}

TEST_F(MultipleCaptureCurveLink, TheDestinationKeepsItsCurveAfterTheSourcesChange) {
    link.AddObject(&out);
    link.SetEnabled(true);
    link.Disconnect();
    // After the disconnect this no longer reaches the destination, which keeps its own function: 2
    // + 4 + 1 = 7 at 2.
    g.SetValue(CConstantFunction(0.0f));
    EXPECT_FLOAT_EQ(out.GetValue().GetValue(2.0f), 2.0f + 4.0f + 1.0f);
}

TEST_F(MultipleCaptureCurveLink, TheChangedSourceIsNotWrittenWhenItIsADestination) {
    link.AddObject(&g);
    link.AddObject(&out);
    link.SetEnabled(true); // a full update writes g too: g becomes x + x * x + 1
    EXPECT_FLOAT_EQ(g.GetValue().GetValue(1.0f), 3.0f);
    CEventCounter gChanged(g.GetValueChangedEvent());
    h.SetValue(CConstantFunction(2.0f)); // g is written again, it is not the changed source
    EXPECT_EQ(gChanged.count, 1);
    // Here g is the changed source, so the link skips it. Writing it would raise a third event and
    // replace the curve just set. The other destination is still updated, to 2 + 4 + 2 = 8 at 2.
    g.SetValue(GetSquareFunction());
    EXPECT_EQ(gChanged.count, 2); // only the user's write
    EXPECT_FLOAT_EQ(out.GetValue().GetValue(2.0f), 2.0f + 4.0f + 2.0f);
}

TEST(MultipleCaptureCurveLinkWithoutSources, WritesAFunctionThatIsZeroEverywhere) {
    CCaptureCurve out;
    CMultipleCaptureCurveLink link;
    link.AddObject(&out);
    link.SetEnabled(true);
    // An untouched curve would return 5 at 5, so the 0 shows that the link wrote something even
    // without sources.
    EXPECT_EQ(out.GetValue().GetValue(5.0f), 0.0f);
}
