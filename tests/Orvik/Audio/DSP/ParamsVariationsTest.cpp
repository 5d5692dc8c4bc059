// Tests of the host's parameter variations and of the composite filters' resizable variations.
#include "Orvik/Audio/DSP/ParamsVariations.h"

#include "Orvik/Audio/DSP/ParamRamp.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orvik::Audio::DSP;

namespace {

// Variations holding the given vectors (all of one size).
CDynamicParamsVariations MakeVariations(const std::vector<std::vector<float>>& vectors) {
    // The first vector sets the length for all, so a shorter one after it would be read past its
    // end. The check for an empty list comes first because vectors[0] doesn't exist then.
    const int paramsCount = vectors.empty() ? 0 : static_cast<int>(vectors[0].size());
    CDynamicParamsVariations variations(static_cast<int>(vectors.size()), paramsCount);
    for (int i = 0; i < variations.GetCount(); ++i)
        for (int j = 0; j < paramsCount; ++j)
            variations.GetVariation(i).SetValue(j, vectors[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]);
    return variations;
}

// Copies the values out so that whole vectors can be compared with ==. Callers dereference the
// result of Get, so they must pass an index that exists.
std::vector<float> ValuesOf(const Orvik::Containers::IConstValueVector<float>& vector) {
    std::vector<float> values;
    for (int i = 0; i < vector.GetCount(); ++i)
        values.push_back(vector.GetValue(i));
    return values;
}

} // namespace

TEST(ParamsVariations, HoldsThreeVectorsOfZerosAndReportsAllThree) {
    const CParamsVariations variations(4);
    EXPECT_EQ(variations.GetCount(), 3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Fatal on failure, because the next line dereferences the pointer.
        ASSERT_NE(variations.Get(i), nullptr);
        EXPECT_EQ(ValuesOf(*variations.Get(i)), std::vector<float>(4, 0.0f));
    }
}

TEST(ParamsVariations, GetOutsideItsThreeVectorsGivesNull) {
    CParamsVariations variations(2);
    // Lowers only the number reported; the three vectors themselves stay in place.
    variations.SetCount(1);
    EXPECT_NE(variations.Get(2), nullptr); // vectors exist beyond the count
    EXPECT_EQ(variations.Get(3), nullptr);
    EXPECT_EQ(variations.Get(-1), nullptr);
}

TEST(ParamsVariations, SetCountStaysWithinTheThreeVectors) {
    struct SCase {
        int requested;
        int count;
    };
    // Requests are limited to 0 to 3, so 5 becomes 3 and -1 becomes 0.
    const SCase cases[] = {{5, 3}, {3, 3}, {2, 2}, {0, 0}, {-1, 0}};
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.requested);
        CParamsVariations variations(1);
        variations.SetCount(c.requested);
        EXPECT_EQ(variations.GetCount(), c.count);
    }
}

TEST(ParamsVariations, SetValuesCopiesOnlyAVectorOfTheSameLength) {
    CParamsVariations variations(2);
    const float matching[] = {0.5f, 0.25f};
    const float longer[] = {9, 9, 9};
    variations.SetValues(1, CParamsValues(2, matching));
    // Three values don't fit vectors of two, so the whole call is ignored; copying just the part
    // that fits would leave {9, 9}.
    variations.SetValues(2, CParamsValues(3, longer));
    // There is no vector 3, so this call has no effect.
    variations.SetValues(3, CParamsValues(2, matching));
    EXPECT_EQ(ValuesOf(*variations.Get(1)), (std::vector<float>{0.5f, 0.25f}));
    EXPECT_EQ(ValuesOf(*variations.Get(2)), (std::vector<float>{0, 0}));
}

TEST(DynamicParamsVariations, HoldsTheGivenVectorsOfZerosAndGivesNullOutsideThem) {
    // The number of vectors comes first, then the number of parameters in each.
    const CDynamicParamsVariations variations(2, 3);
    ASSERT_EQ(variations.GetCount(), 2);
    EXPECT_EQ(ValuesOf(*variations.Get(1)), std::vector<float>(3, 0.0f));
    EXPECT_EQ(variations.Get(2), nullptr);
    EXPECT_EQ(variations.Get(-1), nullptr);
    EXPECT_EQ(CDynamicParamsVariations().GetCount(), 0);
}

TEST(DynamicParamsVariations, SetFromTakesOneInnerFiltersSliceOfEveryVariation) {
    CParamsVariations block(5);
    const float values[] = {0, 1, 2, 3, 4};
    const float increments[] = {0, 0.1f, 0.2f, 0.3f, 0.4f};
    block.SetValues(0, CParamsValues(5, values));
    block.SetValues(1, CParamsValues(5, increments));
    // Only values and first increments are declared, so the slice must not take over the third
    // vector.
    block.SetCount(2);
    // Starts in a different shape, 3 vectors of 1 parameter, so SetFrom has to change both sizes
    // to 2 vectors of 3.
    CDynamicParamsVariations slice(3, 1);
    // Start and count, not first and last: parameters 2, 3 and 4 of every declared variation.
    slice.SetFrom(block, 2, 3);
    ASSERT_EQ(slice.GetCount(), 2);
    EXPECT_EQ(ValuesOf(*slice.Get(0)), (std::vector<float>{2, 3, 4}));
    EXPECT_EQ(ValuesOf(*slice.Get(1)), (std::vector<float>{0.2f, 0.3f, 0.4f}));
}

TEST(DynamicParamsVariations, SetParamsCountResizesEveryVector) {
    CDynamicParamsVariations variations = MakeVariations({{1, 2}, {3, 4}});
    variations.SetParamsCount(3);
    // Existing values keep their place and the added parameter starts at zero.
    EXPECT_EQ(ValuesOf(*variations.Get(0)), (std::vector<float>{1, 2, 0}));
    EXPECT_EQ(ValuesOf(*variations.Get(1)), (std::vector<float>{3, 4, 0}));
}

TEST(DynamicParamsVariations, SetVariationsCountAddsZeroVectorsAndSizesEveryVector) {
    CDynamicParamsVariations variations = MakeVariations({{1, 2}, {3, 4}, {5, 6}});
    // One call changes both sizes: two vectors are dropped, and the remaining one grows from 2 to
    // 3 parameters.
    variations.SetVariationsCount(1, 3);
    ASSERT_EQ(variations.GetCount(), 1);
    EXPECT_EQ(ValuesOf(*variations.Get(0)), (std::vector<float>{1, 2, 0}));
    // Vectors taken back from the storage start as zeros, not with what they held before.
    variations.SetVariationsCount(3, 2);
    ASSERT_EQ(variations.GetCount(), 3);
    EXPECT_EQ(ValuesOf(*variations.Get(0)), (std::vector<float>{1, 2}));
    // This vector held {3, 4} before it was dropped.
    EXPECT_EQ(ValuesOf(*variations.Get(1)), (std::vector<float>{0, 0}));
    EXPECT_EQ(ValuesOf(*variations.Get(2)), (std::vector<float>{0, 0}));
    variations.SetVariationsCount(0, 2);
    EXPECT_EQ(variations.GetCount(), 0);
}

TEST(DynamicParamsVariations, TrimZeroVariationsDropsTrailingZeroVectorsButNeverTheFirst) {
    struct SCase {
        const char* name;
        std::vector<std::vector<float>> vectors;
        int kept;
    };
    // A zero vector goes only if no non-zero vector follows, because a vector's position decides
    // its meaning: start value, increment, second-order increment. In the second case the single
    // 0.5 keeps all three. The first vector holds the values themselves, so it stays even when
    // they are zero.
    const SCase cases[] = {
        {"values, zeros, zeros", {{1, 2}, {0, 0}, {0, 0}}, 1},
        {"values, zeros, non-zeros", {{1, 2}, {0, 0}, {0, 0.5f}}, 3},
        {"values, non-zeros, zeros", {{1, 2}, {0.1f, 0}, {0, 0}}, 2},
        {"values only", {{1, 2}}, 1},
        {"zero values, zeros", {{0, 0}, {0, 0}}, 1},
        {"nothing", {}, 0},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        CDynamicParamsVariations variations = MakeVariations(c.vectors);
        variations.TrimZeroVariations();
        EXPECT_EQ(variations.GetCount(), c.kept);
    }
}

TEST(DynamicParamsVariations, ScaleToDoubleRateRescalesTheIncrements) {
    // After n samples a ramp stands at start + n * d1 + d2 * n * (n + 1) / 2. To reach the same
    // value after 2n samples, the second-order increment becomes d2 / 4 = 0.125 and the increment
    // d1 / 2 + d2 / 8 = 0.5 + 0.0625 = 0.5625.
    CDynamicParamsVariations three = MakeVariations({{3}, {1}, {0.5f}});
    three.ScaleToDoubleRate();
    EXPECT_EQ(three.Get(0)->GetValue(0), 3.0f);
    EXPECT_EQ(three.Get(1)->GetValue(0), 0.5625f);
    EXPECT_EQ(three.Get(2)->GetValue(0), 0.125f);

    // Without a second-order vector the correction term falls away and the increment is simply
    // halved.
    CDynamicParamsVariations two = MakeVariations({{3}, {1}});
    two.ScaleToDoubleRate();
    EXPECT_EQ(two.Get(1)->GetValue(0), 0.5f);

    // A lone start value doesn't depend on the rate and stays as it is.
    CDynamicParamsVariations one = MakeVariations({{3}});
    one.ScaleToDoubleRate();
    EXPECT_EQ(one.Get(0)->GetValue(0), 3.0f);
}

TEST(DynamicParamsVariations, AtDoubleRateSample2nHasTheValueOfOldSampleN) {
    const CDynamicParamsVariations original = MakeVariations({{2, -1}, {1, 0.25f}, {0.5f, -0.125f}});
    // Scaling works in place, so the original is kept apart for the slow ramp.
    CDynamicParamsVariations doubled(original);
    doubled.ScaleToDoubleRate();
    for (int param = 0; param < 2; ++param) {
        SCOPED_TRACE(param);
        CParamRamp slow;
        CParamRamp fast;
        slow.Start(original, param);
        fast.Start(doubled, param);
        // Starts with the untouched start values at n = 0, then moves the fast ramp two samples
        // for each slow one.
        for (int n = 0; n <= 4; ++n) {
            EXPECT_NEAR(fast.GetValue(), slow.GetValue(), 1e-5f) << "old sample " << n;
            slow.Advance();
            fast.Advance();
            fast.Advance();
        }
    }
    // With d1 = 1 and d2 = 0.5, old sample 2 and new sample 4 are the start value + 2 + 1.5.
    CParamRamp atFour;
    atFour.Start(doubled, 0);
    for (int k = 0; k < 4; ++k)
        atFour.Advance();
    // The same sum from the scaled increments: 4 * 0.5625 + 0.125 * 10 = 2.25 + 1.25 = 3.5.
    EXPECT_FLOAT_EQ(atFour.GetValue(), 2.0f + 3.5f);
}

TEST(DynamicParamsVariations, ACopyIsIndependentOfItsSource) {
    CDynamicParamsVariations source = MakeVariations({{1, 2}, {3, 4}});
    const CDynamicParamsVariations copy(source);
    source.GetVariation(1).SetValue(0, -1.0f);
    // Shrinks the source as well as changing a value, so both shared values and a shared size
    // would show in the copy.
    source.SetParamsCount(1);
    EXPECT_EQ(ValuesOf(*copy.Get(1)), (std::vector<float>{3, 4}));
}
