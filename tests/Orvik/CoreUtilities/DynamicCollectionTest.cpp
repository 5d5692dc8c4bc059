// Tests of the owning collection of items held by value in a dynamic vector.
#include "Orvik/CoreUtilities/DynamicCollection.h"

#include "Support/LabelItems.h"

#include <gtest/gtest.h>

using namespace Orvik::CoreUtilities;
using OrvikTest::CLabel;
using OrvikTest::IConstLabel;
using OrvikTest::ILabel;

using CDynamicLabels = TDynamicCollection<CLabel, ILabel>;
using CDynamicConstLabels = TDynamicCollection<CLabel, IConstLabel, Orvik::Containers::IVector<IConstLabel>>;

// Checks a collection that stores CLabel items by value and shows them through an interface. GetAt
// gives the interface pointer and GetItems the stored vector, so the tests can change an item on
// one side and look at it on the other. Further tests cover copying, destruction and a vector type
// that drops its items on a resize.
TEST(DynamicCollection, HoldsCountDefaultItemsSeenThroughTheInterface) {
    CDynamicLabels labels(3);
    const Orvik::Containers::IVector<ILabel>& vector = labels;
    ASSERT_EQ(vector.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_STREQ(vector.GetAt(i)->GetName(), "");
    labels.GetAt(1)->SetName("gain");
    EXPECT_STREQ(labels.GetItems().data[1].GetName(), "gain");
    EXPECT_EQ(CDynamicLabels().GetCount(), 0);
}

TEST(DynamicCollection, ACopyIsIndependentOfItsSource) {
    CDynamicLabels source(2);
    source.GetAt(0)->SetName("a");
    source.GetAt(1)->SetName("b");
    CDynamicLabels copy(source);
    copy.GetAt(0)->SetName("changed");
    // Each side is changed after the copy, so items shared in either direction would show.
    source.GetAt(1)->SetName("also changed");
    EXPECT_STREQ(source.GetAt(0)->GetName(), "a");
    EXPECT_STREQ(copy.GetAt(0)->GetName(), "changed");
    EXPECT_STREQ(copy.GetAt(1)->GetName(), "b");
}

TEST(DynamicCollection, CopyFromTakesTheSourceCountAndCopiesEachItemWithItsCopyOperation) {
    CDynamicConstLabels source(3);
    // Named through GetItems, which reaches the CLabel objects; GetAt gives only this collection's
    // IConstLabel view.
    source.GetItems().data[0].SetName("x");
    source.GetItems().data[1].SetName("y");
    source.GetItems().data[2].SetName("z");
    // From 0 and 1 the target has to grow to three items, from 5 it has to shrink.
    for (int startCount : {0, 1, 5}) {
        SCOPED_TRACE(startCount);
        CDynamicConstLabels target(startCount);
        target.CopyFrom(source);
        ASSERT_EQ(target.GetCount(), 3);
        for (int i = 0; i < 3; ++i) {
            EXPECT_STREQ(target.GetAt(i)->GetName(), source.GetAt(i)->GetName());
            EXPECT_EQ(target.GetItems().data[i].copyFromCalls, 1);
        }
    }
}

TEST(DynamicCollection, DestroyingItDestroysItsItems) {
    // The live count is shared by all CLabel objects, so the test compares with its starting value
    // and not with zero.
    const int before = CLabel::liveCount;
    {
        CDynamicLabels labels(4);
        EXPECT_EQ(CLabel::liveCount, before + 4);
    }
    EXPECT_EQ(CLabel::liveCount, before);
}

TEST(DynamicCollection, CanHoldItemsThatAreNotKeptOverAResize) {
    TDynamicCollection<CLabel, ILabel, Orvik::Containers::IVector<ILabel>,
                       Orvik::Core::TNCDynamicVector<CLabel, Orvik::Core::CStepGrowthStrategy>>
        labels(2);
    labels.GetAt(0)->SetName("lost on growth");
    // With false the old items are not carried over: item 0 is there afterwards, but with a
    // default item's empty name.
    labels.GetItems().SetSize(5, false);
    EXPECT_EQ(labels.GetCount(), 5);
    EXPECT_STREQ(labels.GetAt(0)->GetName(), "");
}
