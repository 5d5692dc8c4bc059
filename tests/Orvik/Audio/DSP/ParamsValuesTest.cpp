// Tests of the fixed and the resizable parameter value lists.
#include "Orvik/Audio/DSP/ParamsValues.h"

#include <gtest/gtest.h>

using Orvik::Audio::DSP::CDynamicParamsValues;
using Orvik::Audio::DSP::CParamsValues;

TEST(ParamsValues, StartsAtZeroWithoutInitialValues) {
    const CParamsValues values(3, nullptr);
    ASSERT_EQ(values.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(values.GetValue(i), 0.0f);
    // A count of zero or below gives an empty list.
    EXPECT_EQ(CParamsValues(0, nullptr).GetCount(), 0);
    EXPECT_EQ(CParamsValues(-2, nullptr).GetCount(), 0);
}

TEST(ParamsValues, ReadsZeroAndIgnoresWritesOutsideItsRange) {
    const float initial[] = {1, 2, 3};
    CParamsValues values(3, initial);
    // Just past the end, just before the start, and far outside.
    for (int index : {3, -1, 1000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(values.GetValue(index), 0.0f);
        values.SetValue(index, 9.0f);
    }
    // The end values, next to the rejected positions 3 and -1, show that no ignored write landed
    // in the list.
    EXPECT_EQ(values.GetValue(0), 1.0f);
    EXPECT_EQ(values.GetValue(2), 3.0f);
    values.SetValue(2, 5.0f);
    EXPECT_EQ(values.GetValue(2), 5.0f);
}

TEST(ParamsValues, CopiesAreIndependentOfTheirSource) {
    const float initial[] = {1, 2};
    CParamsValues source(2, initial);
    CParamsValues copy(source);
    CDynamicParamsValues dynamic;
    dynamic.SetCount(2);
    dynamic.SetValue(1, 7.0f);
    // Builds the fixed list from the resizable type, so it has to take over both the count and the
    // values.
    const CParamsValues fromInterface(dynamic);
    // Changed only after copying, so a copy that shared storage with its source would now read -1.
    source.SetValue(0, -1.0f);
    EXPECT_EQ(copy.GetValue(0), 1.0f);
    EXPECT_EQ(copy.GetValue(1), 2.0f);
    ASSERT_EQ(fromInterface.GetCount(), 2);
    EXPECT_EQ(fromInterface.GetValue(1), 7.0f);
}

TEST(DynamicParamsValues, ReadsZeroAndIgnoresWritesOutsideItsSize) {
    CDynamicParamsValues values;
    values.SetCount(2);
    values.SetValue(0, 1.0f);
    values.SetValue(1, 2.0f);
    values.SetCount(1); // storage kept, size 1: index 1 is now outside
    // Index 1 is still inside the kept storage but outside the current size; access has to be
    // checked against the size.
    for (int index : {1, -1, 64}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(values.GetValue(index), 0.0f);
        values.SetValue(index, 9.0f);
    }
    // Before shrinking, index 1 held 2, and the loop tried to write 9 there. Neither may reappear
    // when the list grows again.
    values.SetCount(2);
    EXPECT_EQ(values.GetValue(0), 1.0f);
    EXPECT_EQ(values.GetValue(1), 0.0f); // a value that comes back into range starts at zero
}

TEST(DynamicParamsValues, CopiesAreIndependentAndAssignmentReusesStorage) {
    CDynamicParamsValues source;
    source.SetCount(3);
    source.SetValue(2, 4.0f);
    CDynamicParamsValues copy(source);
    source.SetValue(2, 0.5f);
    ASSERT_EQ(copy.GetCount(), 3);
    EXPECT_EQ(copy.GetValue(2), 4.0f);

    CDynamicParamsValues target;
    // Larger than the source's 3 values, so the assignment has room for them without allocating.
    target.SetCount(8);
    const float* storage = target.GetValues().data;
    target = copy;
    // An unchanged address shows that the old storage was reused, while the count still drops from
    // 8 to 3.
    EXPECT_EQ(target.GetValues().data, storage);
    ASSERT_EQ(target.GetCount(), 3);
    EXPECT_EQ(target.GetValue(2), 4.0f);
}
