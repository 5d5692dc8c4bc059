// Tests of the fixed-size collection of owned items.
#include "Orvik/CoreUtilities/OwningCollection.h"

#include "Support/LabelItems.h"

#include <gtest/gtest.h>

using namespace Orvik::CoreUtilities;
using OrvikTest::CLabel;
using OrvikTest::IConstLabel;

using COwningLabels = TCollection<CLabel, IConstLabel>;

// Checks that TCollection owns its items: it makes default ones when given none, copies those it
// is given, and deletes them in the end. The tests compare addresses to tell a copy from the
// original and use CLabel's live count to find items left over.
TEST(Collection, WithoutItemsHoldsDefaultElements) {
    COwningLabels labels(3, nullptr);
    ASSERT_EQ(labels.GetCount(), 3);
    ASSERT_NE(labels.GetAt(2), nullptr);
    EXPECT_STREQ(labels.GetAt(2)->GetName(), "");
}

TEST(Collection, CopiesTheGivenItems) {
    CLabel items[2] = {CLabel("left"), CLabel("right")};
    COwningLabels labels(2, items);
    // Changed only after the collection was built, so the name "left" below must come from a copy.
    items[0].SetName("changed");
    EXPECT_STREQ(labels.GetAt(0)->GetName(), "left");
    EXPECT_STREQ(labels.GetAt(1)->GetName(), "right");
    EXPECT_NE(labels.GetAt(0), &items[0]);
}

TEST(Collection, DefaultCollectionIsEmpty) {
    const COwningLabels labels;
    EXPECT_EQ(labels.GetCount(), 0);
}

TEST(Collection, ReplaceAtDeletesTheOldItemAndOwnsACopyOfTheNewOne) {
    const int before = CLabel::liveCount;
    {
        COwningLabels labels(2, nullptr);
        const CLabel center("Center");
        // The replaced item has to go at once: if it stayed alive, the count below would be 4
        // above the start instead of 3.
        labels.ReplaceAt(0, center);
        EXPECT_STREQ(labels.GetAt(0)->GetName(), "Center");
        EXPECT_NE(labels.GetAt(0), &center);
        EXPECT_EQ(CLabel::liveCount, before + 3); // two owned items and `center`
    }
    EXPECT_EQ(CLabel::liveCount, before);
}
