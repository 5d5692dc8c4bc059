// Tests of the resizable arrays: growth rules, shrinking, content keeping and failure safety.
#include "Orvik/Core/DynamicVector.h"

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <vector>

using namespace Orvik::Core;

namespace {

using CharVector = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;

// A class element that counts its constructions and can be told to fail.
struct CProbe {
    // Counts down by one for each default construction. At 0 the next one throws and the counter
    // stays at 0, so later ones throw too; 1 lets exactly one object through.
    static inline int constructionsUntilFailure = -1; // -1: never fail
    static inline int assignmentsUntilFailure = -1;
    int value = -1; // -1 marks a default object

    CProbe() {
        if (constructionsUntilFailure == 0)
            throw std::bad_alloc();
        if (constructionsUntilFailure > 0)
            --constructionsUntilFailure;
    }
    // The failure check comes before the write, so a failed assignment leaves the target's value
    // as it was.
    CProbe& operator=(const CProbe& other) {
        if (assignmentsUntilFailure == 0)
            throw std::runtime_error("assignment failed");
        if (assignmentsUntilFailure > 0)
            --assignmentsUntilFailure;
        value = other.value;
        return *this;
    }
};

// The counters are static and so shared by all tests. Restoring them in a destructor works even
// when a failed ASSERT leaves the test early; declared first in a test, it runs last, after the
// vector is gone.
struct CProbeReset {
    ~CProbeReset() {
        CProbe::constructionsUntilFailure = -1;
        CProbe::assignmentsUntilFailure = -1;
    }
};

} // namespace

TEST(ExpGrowthStrategy, FollowsTheCapacityRule) {
    struct Case {
        int capacity, size, expected;
    };
    // Growing takes half as much again, or the size if that is larger, rounded up to a multiple of
    // 4: 12 gives 18, then 20. Shrinking happens only below two thirds of the capacity, rounded
    // down: for 20 that is 13, so 14 keeps 20 and 5 gives 8. For capacity 1 the threshold is 0, so
    // size 0 keeps it.
    const Case cases[] = {
        {0, 0, 0},
        {0, 1, 4},
        {4, 5, 8},
        {8, 9, 12},
        {12, 13, 20},
        {20, 14, 20},
        {20, 5, 8},
        {20, 0, 0},
        {1, 0, 1},
        {4, 4, 4},
        {0, 7, 8},
        {8, 100, 100},
        {8, 101, 104},
        {30, 20, 30}, // at the two-thirds threshold:
                      // kept, not rounded
        {30, 19, 20}, // below it: shrinks to the need, rounded up
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", size " << c.size);
        EXPECT_EQ(CExpGrowthStrategy::ComputeCapacity(c.capacity, c.size), c.expected);
    }
}

TEST(ExpGrowthStrategy, DoesNotOverflowForHugeCapacities) {
    // Half as much again would be 3000000000, which does not fit an int, so the result stops at
    // the largest int instead of wrapping to a negative capacity.
    EXPECT_EQ(CExpGrowthStrategy::ComputeCapacity(2000000000, 2000000001), INT32_MAX);
}

TEST(StepGrowthStrategy, FollowsTheCapacityRule) {
    struct Case {
        int step, capacity, size, expected;
    };
    // Growing adds the step, or takes the size if that is larger: step 5 turns 4 into 9 for size
    // 6, while step 1 jumps from 4 straight to 20. Shrinking goes to the exact size, but only
    // below capacity minus step: with 10 and 5, size 4 shrinks and size 5 does not.
    const Case cases[] = {
        {1, 3, 4, 4},   {1, 10, 5, 5}, {1, 10, 9, 10}, {1, 1, 0, 1},   {1, 0, 0, 0},
        {1, 4, 20, 20}, {5, 4, 6, 9},  {5, 10, 4, 4},  {5, 10, 5, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", capacity " << c.capacity << ", size " << c.size);
        // The step belongs to the strategy object, so this rule needs an instance, whereas the
        // exponential one is called on the class.
        CStepGrowthStrategy strategy;
        strategy.step = c.step;
        EXPECT_EQ(strategy.ComputeCapacity(c.capacity, c.size), c.expected);
    }
}

TEST(DynamicVector, CharVectorGrownOneByOneTakesTheExponentialCapacities) {
    CharVector vector;
    std::vector<int> capacities;
    for (int size = 1; size <= 72; ++size) {
        vector.SetSize(size, false);
        // Only changes of capacity are recorded. The empty check has to come first, since back()
        // on an empty vector is undefined.
        if (capacities.empty() || capacities.back() != vector.capacity)
            capacities.push_back(vector.capacity);
    }
    // Each entry follows from the one before: 20 gives 30, rounded to 32, then 48, then 72. The
    // loop ends at 72, which fills the last capacity exactly, so no further growth is recorded.
    EXPECT_EQ(capacities, (std::vector<int>{4, 8, 12, 20, 32, 48, 72}));
}

TEST(DynamicVector, GrowingKeepsTheContentOfACharVector) {
    CharVector vector;
    for (int size = 1; size <= 100; ++size) {
        vector.SetSize(size, false);
        // Each new last element is written right after the growth, so every later reallocation has
        // to carry it over. Index i ends up with the letter for i + 1, which is why the check
        // below adds one.
        vector.data[size - 1] = static_cast<char>('a' + size % 26);
    }
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(vector.data[i], static_cast<char>('a' + (i + 1) % 26)) << i;
}

TEST(DynamicVector, ShrinkToZeroFreesOnlyWhenAsked) {
    CharVector vector;
    vector.SetSize(20, false);
    // Size 14 is not below two thirds of 20, so the capacity would stay at 20 even if shrinking
    // were allowed.
    vector.SetSize(14, false);
    ASSERT_EQ(vector.capacity, 20);
    // The growth rule gives capacity 0 for size 0, but the false flag forbids shrinking, so the
    // block stays for reuse. The same size with true then frees it and leaves a null pointer.
    vector.SetSize(0, false);
    EXPECT_EQ(vector.size, 0);
    EXPECT_EQ(vector.capacity, 20);
    EXPECT_NE(vector.data, nullptr);
    vector.SetSize(0, true);
    EXPECT_EQ(vector.capacity, 0);
    EXPECT_EQ(vector.data, nullptr);
}

TEST(DynamicVector, StepVectorShrinksOnlyBelowCapacityMinusStep) {
    TDynamicVector<int, CStepGrowthStrategy, TMemoryCopier> vector(10);
    for (int i = 0; i < 10; ++i)
        vector.data[i] = i * 10;

    // Shrinking is allowed here, but 9 is not below capacity 10 minus the step, so nothing is
    // reallocated.
    vector.SetSize(9, true);
    EXPECT_EQ(vector.capacity, 10);
    EXPECT_EQ(vector.size, 9);

    // Size 5 is far enough below for the rule to shrink, so only the false flag keeps the
    // capacity; the next call differs in nothing but the flag.
    vector.SetSize(5, false);
    EXPECT_EQ(vector.capacity, 10);

    vector.SetSize(5, true);
    EXPECT_EQ(vector.capacity, 5);
    EXPECT_EQ(vector.size, 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(vector.data[i], i * 10);
}

TEST(DynamicVector, ShrinkingKeepsOnlyTheFirstNewCapacityElementsEvenFromALargerOldSize) {
    TDynamicVector<CProbe> vector(10);
    for (int i = 0; i < 10; ++i)
        vector.data[i].value = i;
    // The old size, 10, is larger than the new capacity, 3, so the copy has to be bounded by the
    // new capacity. Bounding it by the old size would write past the new array.
    vector.SetSize(3, true);
    ASSERT_EQ(vector.capacity, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vector.data[i].value, i);
}

TEST(DynamicVector, NonCopyingVectorLeavesDefaultObjectsAfterGrowing) {
    TNCDynamicVector<CProbe> vector(2);
    vector.data[0].value = 7;
    vector.data[1].value = 8;
    // Growing past capacity 2 replaces the array with freshly constructed objects and carries
    // nothing over, so the 7 and 8 written above are gone as well.
    vector.SetSize(3, false);
    ASSERT_EQ(vector.capacity, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(vector.data[i].value, -1) << i;
}

TEST(DynamicVector, CopyingVectorKeepsTheOldElementsAfterGrowing) {
    TDynamicVector<CProbe> vector(2);
    vector.data[0].value = 7;
    vector.data[1].value = 8;
    // The old elements are assigned over the first defaults of the new array; index 4 had no
    // predecessor and keeps the default -1.
    vector.SetSize(5, false);
    ASSERT_EQ(vector.capacity, 5);
    EXPECT_EQ(vector.data[0].value, 7);
    EXPECT_EQ(vector.data[1].value, 8);
    EXPECT_EQ(vector.data[4].value, -1);
}

TEST(DynamicVector, WithinCapacityOnlyTheSizeChanges) {
    TDynamicVector<int, CStepGrowthStrategy, TMemoryCopier> vector(6);
    // An unchanged address shows that none of the calls reallocated, which an equal capacity alone
    // would not prove.
    int* before = vector.data;
    vector.SetSize(6, false);
    vector.SetSize(5, false);
    vector.SetSize(6, false);
    EXPECT_EQ(vector.data, before);
    EXPECT_EQ(vector.size, 6);
}

TEST(DynamicVector, CountConstructorsAllocateExactly) {
    // A count of zero allocates nothing, so data stays null instead of pointing to an empty block.
    TDynamicVector<float, CStepGrowthStrategy, TMemoryCopier> empty(0);
    EXPECT_EQ(empty.data, nullptr);
    EXPECT_EQ(empty.capacity, 0);

    const float items[] = {1.5f, 2.5f, 3.5f};
    TDynamicVector<float, CStepGrowthStrategy, TMemoryCopier> filled(3, items);
    ASSERT_EQ(filled.size, 3);
    ASSERT_EQ(filled.capacity, 3);
    EXPECT_EQ(filled.data[2], 3.5f);
}

TEST(DynamicVector, CopyHasStepOneAndTheOtherElements) {
    TDynamicVector<int, CStepGrowthStrategy, TMemoryCopier> source(4);
    // A step other than 1 is needed here: the copy is expected to start at step 1, which could not
    // be told from a copied step otherwise.
    source.strategy.step = 5;
    for (int i = 0; i < 4; ++i)
        source.data[i] = i + 1;
    // The capacity stays 4 because shrinking is not allowed, so the copy's capacity of 2 shows
    // that it is sized by the elements in use.
    source.SetSize(2, false); // only the first two are in use

    TDynamicVector<int, CStepGrowthStrategy, TMemoryCopier> copy(source);
    EXPECT_EQ(copy.strategy.step, 1);
    EXPECT_EQ(copy.size, 2);
    EXPECT_EQ(copy.capacity, 2);
    EXPECT_EQ(copy.data[0], 1);
    EXPECT_EQ(copy.data[1], 2);
}

TEST(DynamicVector, FailedAllocationDuringSetSizeKeepsTheOldState) {
    CProbeReset reset;
    TDynamicVector<CProbe> vector(2);
    vector.data[0].value = 11;
    vector.data[1].value = 12;
    CProbe* before = vector.data;

    // One construction succeeds and the second throws inside the array allocation, which then
    // destroys the first object and frees the memory. The old array may be given up only once the
    // new one is complete, or the vector would be left without its data.
    CProbe::constructionsUntilFailure = 1; // the second element of the new array fails
    EXPECT_THROW(vector.SetSize(4, false), std::bad_alloc);
    EXPECT_EQ(vector.data, before);
    EXPECT_EQ(vector.size, 2);
    EXPECT_EQ(vector.capacity, 2);
    EXPECT_EQ(vector.data[1].value, 12);
}

TEST(DynamicVector, FailedCopyDuringSetSizeKeepsTheOldState) {
    CProbeReset reset;
    TDynamicVector<CProbe> vector(3);
    for (int i = 0; i < 3; ++i)
        vector.data[i].value = i;
    CProbe* before = vector.data;

    // Here the new array is fully constructed and the third of three element copies fails. The
    // vector must still hold the old array, size and capacity at that point, so these may be
    // switched only after the last copy.
    CProbe::assignmentsUntilFailure = 2;
    EXPECT_THROW(vector.SetSize(8, false), std::runtime_error);
    EXPECT_EQ(vector.data, before);
    EXPECT_EQ(vector.size, 3);
    EXPECT_EQ(vector.capacity, 3);
    EXPECT_EQ(vector.data[2].value, 2);
}

TEST(DynamicVector, NegativeSizeIsTakenAsZero) {
    TDynamicVector<int, CStepGrowthStrategy, TMemoryCopier> vector(4);
    // Shrinking is allowed, so the negative size, read as 0, also releases the four elements.
    vector.SetSize(-3, true);
    EXPECT_EQ(vector.size, 0);
    EXPECT_EQ(vector.capacity, 0);
}

TEST(SizedArray, CopyOfAnEmptyArrayHasNoData) {
    TSizedArray<int> empty;
    TSizedArray<int> copy(empty);
    EXPECT_EQ(copy.capacity, 0);
    EXPECT_EQ(copy.count, 0);
    EXPECT_EQ(copy.data, nullptr);
}

TEST(SizedArray, CopyTakesTheCountAsCapacity) {
    TSizedArray<int> source;
    source.capacity = 8;
    source.count = 3;
    // The five elements without an initializer are zero. They lie beyond the count, and the copy's
    // capacity of 3 shows that they are not taken over.
    source.data = new int[8]{4, 5, 6};
    TSizedArray<int> copy(source);
    EXPECT_EQ(copy.capacity, 3);
    EXPECT_EQ(copy.count, 3);
    EXPECT_EQ(copy.data[2], 6);
}
