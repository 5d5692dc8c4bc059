// Tests of the views that join and slice parameter values without copying.
#include "Orvik/Audio/DSP/ParamsValuesMux.h"

#include "Orvik/Audio/DSP/ParamsValues.h"

#include <gtest/gtest.h>

using namespace Orvik::Audio::DSP;

TEST(ParamsValuesMux, JoinsTwoVectorsOneAfterTheOther) {
    const float left[] = {1, 2};
    const float right[] = {10, 20, 30};
    const CParamsValues first(2, left);
    const CParamsValues second(3, right);
    const CConstParamsValuesMux mux(first, second);
    ASSERT_EQ(mux.GetCount(), 5);
    EXPECT_EQ(mux.GetValue(1), 2.0f);
    // Indices from the first vector's count on belong to the second: 2 - 2 = 0 reads its first
    // value, and 4 - 2 = 2 its last.
    EXPECT_EQ(mux.GetValue(2), 10.0f);
    EXPECT_EQ(mux.GetValue(4), 30.0f);
}

TEST(ParamsValuesMux, FollowsItsSourcesAndCanBePointedAtOthers) {
    CDynamicParamsValues first;
    first.SetCount(1);
    CDynamicParamsValues second;
    second.SetCount(1);
    second.SetValue(0, 5.0f);
    CConstParamsValuesMux mux(first, second);
    first.SetCount(2); // counts are read at every call
    EXPECT_EQ(mux.GetCount(), 3);
    // The second vector now starts at index 2 instead of 1, because the first one grew.
    EXPECT_EQ(mux.GetValue(2), 5.0f);

    const float other[] = {7, 8};
    const CParamsValues replacement(2, other);
    // The mux refers to its vectors and doesn't copy them, so they must outlive its use.
    mux.SetVectors(replacement, second);
    ASSERT_EQ(mux.GetCount(), 3);
    EXPECT_EQ(mux.GetValue(1), 8.0f);
    EXPECT_EQ(mux.GetValue(2), 5.0f);
}

TEST(ParamsValuesDeMux, ShowsAnInclusiveWindowOfItsSource) {
    const float values[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
    CParamsValues source(9, values);
    CConstParamsValuesDeMux window(source, 4, 7);
    // Both ends belong to the window: 7 - 4 + 1 = 4 values.
    ASSERT_EQ(window.GetCount(), 4);
    EXPECT_EQ(window.GetValue(0), 4.0f);
    EXPECT_EQ(window.GetValue(3), 7.0f);
    window.SetValue(0, -1.0f); // read-only
    EXPECT_EQ(source.GetValue(4), 4.0f);
    EXPECT_EQ(window.GetValue(0), 4.0f);
}

TEST(ParamsValuesDeMux, NeverReadsANeighbouringWindow) {
    const float values[] = {0, 1, 2, 3, 4, 5};
    const CParamsValues source(6, values);
    const CConstParamsValuesDeMux window(source, 2, 3);
    // These would map to source positions 1, 4 and 5, which exist and hold non-zero values.
    // Reading 0 therefore shows that the window checks its own bounds, not just those of the
    // source.
    for (int index : {-1, 2, 3}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(window.GetValue(index), 0.0f);
    }
}

TEST(ParamsValuesDeMux, CoversTheWholeSourceOrAMovedRange) {
    const float values[] = {0, 1, 2, 3, 4, 5};
    const CParamsValues source(6, values);
    CConstParamsValuesDeMux view(source);
    EXPECT_EQ(view.GetCount(), 6);
    EXPECT_EQ(view.GetValue(5), 5.0f);
    // Takes a start and a count, unlike the constructor's first and last index: 3 and 2 cover
    // positions 3 and 4.
    view.SetRange(3, 2);
    ASSERT_EQ(view.GetCount(), 2);
    EXPECT_EQ(view.GetValue(0), 3.0f);
    EXPECT_EQ(view.GetValue(1), 4.0f);
}
