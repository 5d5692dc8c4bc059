// Tests of the lookup tables: clamping, the three interpolation rules, guard handling by the
// setters, the sampling constructor, and that no setter or bound lets evaluation leave storage.
#include "Orvik/Core/LookupTable.h"

#include "LookupTableTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

using OrvikTest::CLinearTable;
using OrvikTest::CNearestTable;
using OrvikTest::CSplineTable;
using OrvikTest::MakeTable;

namespace {

// Every comparison with NaN is false, so a clamp written as plain comparisons may let it through;
// the tests pass it as argument, position and bound.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Each TYPED_TEST below runs once for every table type in LookupTableKinds, so its expected values
// must hold under all interpolation rules.
template <class Table> class LookupTableAllKinds : public ::testing::Test {};
TYPED_TEST_SUITE(LookupTableAllKinds, OrvikTest::LookupTableKinds);

} // namespace

TYPED_TEST(LookupTableAllKinds, ClampsToTheEndSamplesAndNaNToTheFirst) {
    // Four samples over 10 to 13 lie one unit apart, so x = 11 falls exactly on the second sample,
    // where the interpolation rules agree.
    const auto table = MakeTable<TypeParam>({2.0f, -1.0f, 5.0f, 7.0f}, 10.0f, 13.0f);
    const struct {
        float x;
        float expected;
    } cases[] = {{10.0f, 2.0f}, {13.0f, 7.0f}, {9.0f, 2.0f}, {-kInf, 2.0f},
                 {14.0f, 7.0f}, {kInf, 7.0f},  {kNaN, 2.0f}, {11.0f, -1.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(table.GetValue(c.x), c.expected);
    }
}

TYPED_TEST(LookupTableAllKinds, EmptyTablesAnswerZero) {
    TypeParam fresh;
    EXPECT_EQ(fresh.GetCount(), 0);
    EXPECT_EQ(fresh.GetValue(0.0f), 0.0f);
    EXPECT_EQ(fresh.GetValue(kNaN), 0.0f);

    auto resized = MakeTable<TypeParam>({1.0f, 2.0f}, 0.0f, 1.0f);
    resized.SetCount(0);
    EXPECT_EQ(resized.GetValue(0.5f), 0.0f);
    // A negative count is read as 0, so evaluation still finds an empty table and answers 0
    // without reading a sample.
    resized.SetCount(-4);
    EXPECT_EQ(resized.GetCount(), 0);
    EXPECT_EQ(resized.GetValue(0.5f), 0.0f);
}

TYPED_TEST(LookupTableAllKinds, BoundsThatBreakThePositionStayInsideTheSamples) {
    const std::vector<float> samples = {3.0f, 4.0f, 6.0f};
    // These bounds spoil the arithmetic in different ways. From -3e38 to 3e38 the difference
    // overflows a float to infinity, 1e-45 is so small that dividing by it does, and the others
    // bring in NaN or infinity directly.
    const struct {
        float min;
        float max;
    } bounds[] = {{-3e38f, 3e38f}, {kNaN, 1.0f}, {0.0f, kNaN}, {-kInf, kInf}, {0.0f, kInf}, {0.0f, 1e-45f}};
    for (const auto& b : bounds) {
        SCOPED_TRACE(::testing::Message() << b.min << " .. " << b.max);
        const auto table = MakeTable<TypeParam>(samples, b.min, b.max);
        for (const float x : {-kInf, -1e38f, -1.0f, 0.0f, 0.5f, 1.0f, 2e38f, kInf, kNaN}) {
            const float y = table.GetValue(x);
            // All samples lie between 3 and 6, so a zero guard or a stray read would most likely
            // show up as a value outside. A NaN result fails as well, since it compares false.
            EXPECT_GE(y, 3.0f) << x;
            EXPECT_LE(y, 6.0f) << x;
        }
    }
}

TYPED_TEST(LookupTableAllKinds, PositionsOutsideTheTableAreClamped) {
    // A position counts samples, so the last of three sits at 2. Anything beyond it, or below 0,
    // is cut to the nearer end, and NaN to the first.
    const auto table = MakeTable<TypeParam>({1.0f, 2.0f, 3.0f}, 0.0f, 2.0f);
    EXPECT_EQ(table.GetValueAtPosition(kNaN), 1.0f);
    EXPECT_EQ(table.GetValueAtPosition(-5.0f), 1.0f);
    EXPECT_EQ(table.GetValueAtPosition(2.0f), 3.0f);
    EXPECT_EQ(table.GetValueAtPosition(7.5f), 3.0f);
    EXPECT_EQ(table.GetValueAtPosition(kInf), 3.0f);
}

TYPED_TEST(LookupTableAllKinds, EqualBoundsKeepTheScaleAndAnswerTheFirstSample) {
    auto table = MakeTable<TypeParam>({4.0f, 8.0f, 9.0f}, 0.0f, 2.0f);
    EXPECT_EQ(table.GetScale(), 1.0f);
    // The scale is count minus one over the width of the range, here 2 / 2 = 1. A width of zero
    // would divide by zero, so the old scale stays, and x = 1 still answers the first sample.
    table.SetMax(0.0f);
    EXPECT_EQ(table.GetScale(), 1.0f);
    for (const float x : {-1.0f, 0.0f, 1.0f})
        EXPECT_EQ(table.GetValue(x), 4.0f) << x;
}

TYPED_TEST(LookupTableAllKinds, SetCountKeepsLeadingSamplesAndRescales) {
    auto table = MakeTable<TypeParam>({1.0f, 2.0f, 3.0f, 4.0f, 5.0f}, 0.0f, 4.0f);
    // The range stays 0 to 4 while the intervals drop from four to two, so the scale becomes 2 / 4
    // = 0.5. With nine samples it is 8 / 4 = 2.
    table.SetCount(3);
    EXPECT_EQ(table.GetCount(), 3);
    EXPECT_EQ(table.GetScale(), 0.5f);
    EXPECT_EQ(table.GetSample(0), 1.0f);
    EXPECT_EQ(table.GetSample(1), 2.0f);
    table.SetCount(9);
    EXPECT_EQ(table.GetScale(), 2.0f);
    EXPECT_EQ(table.GetSample(0), 1.0f);
}

TYPED_TEST(LookupTableAllKinds, CopiesAreDeepAndEvaluateAlike) {
    auto source = MakeTable<TypeParam>({1.0f, 5.0f, 2.0f, 8.0f}, -1.0f, 2.0f);
    TypeParam copy(source);
    TypeParam assigned;
    assigned = source;
    // The step 0.125 is exact in binary, so x hits the sample points exactly, and the walk goes
    // half a unit past both bounds to cover the clamped part too.
    for (float x = -1.5f; x <= 2.5f; x += 0.125f) {
        EXPECT_EQ(copy.GetValue(x), source.GetValue(x)) << x;
        EXPECT_EQ(assigned.GetValue(x), source.GetValue(x)) << x;
    }
    // With min -1 and scale 1, x = 0 is sample 1, the one overwritten here. Shared storage would
    // show 100 in the copies.
    source.SetValue(1, 100.0f);
    EXPECT_EQ(copy.GetValue(0.0f), 5.0f);
    EXPECT_EQ(assigned.GetValue(0.0f), 5.0f);
}

TYPED_TEST(LookupTableAllKinds, SetValueOutsideTheTableWritesNothing) {
    auto table = MakeTable<TypeParam>({1.0f, 2.0f}, 0.0f, 1.0f);
    // Index -1 and index 2 are the nearest ones outside a table of two, so a bounds check that is
    // off by one in either direction would let a write through.
    table.SetValue(-1, 50.0f);
    table.SetValue(2, 50.0f);
    EXPECT_EQ(table.GetValue(0.0f), 1.0f);
    EXPECT_EQ(table.GetValue(1.0f), 2.0f);
}

TEST(LookupTableNearest, TakesTheUpperSampleExactlyHalfway) {
    // The scale is 1, so x is the position itself: 0.5 already belongs to sample 1, and 1.99 to
    // sample 2.
    const auto table = MakeTable<CNearestTable>({10.0f, 20.0f, 30.0f}, 0.0f, 2.0f);
    const struct {
        float x;
        float expected;
    } cases[] = {{0.49f, 10.0f}, {0.5f, 20.0f}, {1.49f, 20.0f}, {1.5f, 30.0f}, {1.99f, 30.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(table.GetValue(c.x), c.expected);
    }
}

TEST(LookupTableLinear, InterpolatesBetweenNeighbours) {
    // Three samples over 0 to 1 give a scale of 2. So x = 0.25 is position 0.5, halfway from 0 to
    // 10, and x = 0.75 is position 1.5, halfway from 10 to -10.
    const auto table = MakeTable<CLinearTable>({0.0f, 10.0f, -10.0f}, 0.0f, 1.0f);
    EXPECT_EQ(table.GetValue(0.25f), 5.0f);
    EXPECT_EQ(table.GetValue(0.5f), 10.0f);
    EXPECT_EQ(table.GetValue(0.75f), 0.0f);
    EXPECT_EQ(table.GetValue(1.0f), -10.0f);
}

TEST(LookupTableLinear, SamplingConstructorEvaluatesTheFunctionAtEachAbscissa) {
    const CLinearTable squares(
        5, [](float x) { return x * x; }, 0.0f, 4.0f);
    EXPECT_EQ(squares.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(squares.GetSample(i), static_cast<float>(i * i));
    // Position 2.5 lies between the stored 4 and 9, so the answer is 6.5. The function itself
    // would give 6.25, which shows that it is sampled once and not called again.
    EXPECT_EQ(squares.GetValue(2.5f), 6.5f);
    EXPECT_EQ(squares.GetValue(4.0f), 16.0f);

    // Without a function the samples are 0, while the range is still set and the scale is 2 / 2 =
    // 1.
    const CLinearTable zeros(3, nullptr, -1.0f, 1.0f);
    EXPECT_EQ(zeros.GetMin(), -1.0f);
    EXPECT_EQ(zeros.GetMax(), 1.0f);
    EXPECT_EQ(zeros.GetScale(), 1.0f);
    EXPECT_EQ(zeros.GetValue(0.3f), 0.0f);

    // One sample is the function at min, never at a NaN abscissa.
    const CLinearTable single(
        1, [](float x) { return std::isnan(x) ? -1.0f : x + 1.0f; }, 2.0f, 3.0f);
    // The only sample is taken at 2 and holds 3; a NaN abscissa would have stored -1 instead.
    EXPECT_EQ(single.GetValue(2.5f), 3.0f);
}

TEST(LookupTableSpline, PassesThroughEverySample) {
    const std::vector<float> samples = {1.0f, -2.0f, 4.0f, 4.0f, 0.5f, 9.0f};
    // Six samples over 0 to 5 give a scale of 1, so whole numbers fall on the samples. There the
    // spline must return the stored value exactly, with no rounding left from the slopes.
    const auto table = MakeTable<CSplineTable>(samples, 0.0f, 5.0f);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(table.GetValue(static_cast<float>(i)), samples[static_cast<std::size_t>(i)]) << i;
}

TEST(LookupTableSpline, NeverLeavesTheRangeOfTheTwoNeighbouringSamples) {
    // The data mixes rises, falls, a flat piece and peaks, since a spline overshoots most easily
    // next to a change of direction.
    const std::vector<float> samples = {0.0f, 3.0f, 10.0f, 2.0f, 2.0f, 5.0f, 1.0f, 1.5f, -4.0f};
    const auto table = MakeTable<CSplineTable>(samples, 0.0f, 8.0f);
    for (int k = 0; k < 8; ++k) {
        const float lo = std::min(samples[static_cast<std::size_t>(k)], samples[static_cast<std::size_t>(k + 1)]);
        const float hi = std::max(samples[static_cast<std::size_t>(k)], samples[static_cast<std::size_t>(k + 1)]);
        float previous = table.GetValue(static_cast<float>(k));
        const bool rising = samples[static_cast<std::size_t>(k + 1)] >= samples[static_cast<std::size_t>(k)];
        // Steps of 1/64 are exact in binary, and step 64 lands on the next sample. The bounds are
        // checked without tolerance; only the comparison with the previous point allows for
        // rounding.
        for (int step = 1; step <= 64; ++step) {
            const float y = table.GetValue(static_cast<float>(k) + static_cast<float>(step) / 64.0f);
            EXPECT_GE(y, lo) << k << " " << step;
            EXPECT_LE(y, hi) << k << " " << step;
            // Monotone between the samples, up to the rounding of one step.
            EXPECT_TRUE(rising ? y >= previous - 1e-5f : y <= previous + 1e-5f) << k << " " << step;
            previous = y;
        }
    }
}

TEST(LookupTableSpline, ReproducesLinearDataInsideButFlattensAtTheEnds) {
    const auto table = MakeTable<CSplineTable>({0.0f, 1.0f, 2.0f, 3.0f, 4.0f}, 0.0f, 4.0f);
    // Only intervals whose two slopes both see neighbours on the line are walked, from 1 to 3.
    // There the slope is 1 at either end and the cubic becomes the line itself.
    for (float x = 1.0f; x <= 3.0f; x += 0.0625f)
        EXPECT_NEAR(table.GetValue(x), x, 1e-6f) << x;
    // The end slopes are 0: the first and last intervals bend away from the line.
    EXPECT_NEAR(table.GetValue(0.5f), 0.375f, 1e-6f);
    EXPECT_NEAR(table.GetValue(3.5f), 3.625f, 1e-6f);
}

TEST(LookupTableSpline, IsFlatBetweenEqualSamplesAndSmoothAtAPeak) {
    const auto table = MakeTable<CSplineTable>({0.0f, 1.0f, 0.0f, 0.0f}, 0.0f, 3.0f);
    // The slope is 0 at the start and also at the peak, so the first interval follows 3t^2 - 2t^3:
    // 0.5 at the middle and 0.1875 - 0.03125 = 0.15625 at a quarter. These values are exact in
    // binary, hence the plain equality.
    EXPECT_EQ(table.GetValue(0.5f), 0.5f);
    EXPECT_EQ(table.GetValue(0.25f), 0.15625f);
    EXPECT_EQ(table.GetValue(2.5f), 0.0f);
}

TEST(LookupTableSpline, FollowsTheFixedOperationOrderBitForBit) {
    // Expected bits of the single-precision rule on uneven data (computed independently).
    const auto table = MakeTable<CSplineTable>({1.0f, 2.0f, 4.0f, 3.5f, 0.25f}, 0.0f, 4.0f);
    // Regrouping the float operations, or fusing a multiplication with an addition, can change the
    // last bit. Such a change fails here even though the other spline tests would still accept it.
    const struct {
        float x;
        std::uint32_t bits;
    } cases[] = {
        {0.3f, 0x3f90e560u}, {1.3f, 0x40283126u}, {1.7f, 0x4069ba5fu}, {2.6f, 0x4073404fu}, {3.9f, 0x3eaa9930u}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(std::bit_cast<std::uint32_t>(table.GetValue(c.x)), c.bits);
    }
}

TEST(LookupTableSpline, OneSampleAnswersItEverywhere) {
    // With one sample there is no interval to interpolate in, so arguments below, inside and above
    // the range, and NaN too, must all end on it.
    const auto table = MakeTable<CSplineTable>({7.0f}, 0.0f, 1.0f);
    for (const float x : {-1.0f, 0.0f, 0.5f, 1.0f, 2.0f, kNaN})
        EXPECT_EQ(table.GetValue(x), 7.0f) << x;
}

TEST(LookupTableSpline, SetValueLeavesTheLeadingGuardToSetValues) {
    // Written sample by sample, the leading guard keeps its 0, which gives the first sample a
    // slope; after SetValues the guard repeats the first sample and the slope there is 0.
    CSplineTable bySample;
    bySample.SetCount(3);
    bySample.SetMax(2.0f);
    const float samples[] = {4.0f, 8.0f, 8.0f};
    for (int i = 0; i < 3; ++i)
        bySample.SetValue(i, samples[i]);
    const auto byValues = MakeTable<CSplineTable>({4.0f, 8.0f, 8.0f}, 0.0f, 2.0f);
    EXPECT_EQ(bySample.GetValue(0.0f), 4.0f);
    EXPECT_EQ(bySample.GetValue(2.0f), 8.0f);
    // The guard 0 followed by 4 and 8 looks like a steady rise, so the curve leaves the first
    // sample with a positive slope and runs above the one that starts flat.
    EXPECT_GT(bySample.GetValue(0.25f), byValues.GetValue(0.25f));
    // Writing all samples at once sets the leading guard as well, after which the two tables
    // agree.
    bySample.SetValues(samples, 3);
    EXPECT_EQ(bySample.GetValue(0.25f), byValues.GetValue(0.25f));
}

TEST(LookupTableSpline, SetValueOfTheLastSampleRewritesTheTrailingGuards) {
    auto table = MakeTable<CSplineTable>({0.0f, 1.0f, 2.0f}, 0.0f, 2.0f);
    // The guards behind the last sample held the old 2 and have to follow the new value, since the
    // checks below read beyond the last sample.
    table.SetValue(2, 5.0f);
    EXPECT_EQ(table.GetValue(2.0f), 5.0f);
    // The slope at the last sample stays 0, so the last interval stays below its end sample.
    for (float x = 1.0f; x < 2.0f; x += 0.125f)
        EXPECT_LE(table.GetValue(x), 5.0f) << x;
    // Read as a ring, positions between the last sample and N stay on the trailing guards.
    EXPECT_EQ(table.GetValueAtPosition(2.5f, 2.9999f), 5.0f);
    EXPECT_EQ(table.GetValueAtPosition(9.0f, 3.0f), 5.0f);
}

// SetSamples writes what SetValue writes point by point, guards included, for every count.
TEST(LookupTableSpline, SetSamplesWritesWhatSetValueWritesPointByPoint) {
    // With one sample the first is also the last, with two each is an end, and only five leaves
    // inner samples. Together they cover the ways a write can touch the guards.
    for (const int count : {1, 2, 5}) {
        std::vector<float> values;
        for (int i = 0; i < count; ++i)
            values.push_back(3.0f * static_cast<float>(i) - 4.0f);
        // Filling with 9 gives both tables the same guards to start from, and a sample that one of
        // them fails to write shows up as a leftover 9.
        CSplineTable byPoint = MakeTable<CSplineTable>(std::vector<float>(static_cast<std::size_t>(count), 9.0f), 0.0f,
                                                       static_cast<float>(count));
        // The copy is taken before any write, so whatever SetValue leaves alone, the leading guard
        // included, starts out equal in both tables.
        CSplineTable whole = byPoint;
        for (int i = 0; i < count; ++i)
            byPoint.SetValue(i, values[static_cast<std::size_t>(i)]);
        whole.SetSamples(values.data());
        // The walk goes one unit past both bounds and compares bits, so a difference in the sign
        // of a zero would count as well.
        for (float x = -1.0f; x <= static_cast<float>(count) + 1.0f; x += 0.125f)
            EXPECT_EQ(std::bit_cast<std::uint32_t>(whole.GetValue(x)),
                      std::bit_cast<std::uint32_t>(byPoint.GetValue(x)))
                << "count " << count << " at " << x;
    }
}

TEST(LookupTableSpline, TablesOfOneLayoutExchangeEverything) {
    CSplineTable first = MakeTable<CSplineTable>({1.0f, 2.0f, 3.0f}, 0.0f, 2.0f);
    CSplineTable second = MakeTable<CSplineTable>({7.0f, 5.0f, 6.0f}, 0.0f, 2.0f);
    const CSplineTable other = MakeTable<CSplineTable>({7.0f, 5.0f, 6.0f}, 0.0f, 3.0f);
    // A layout is the count together with the range, not the samples: these two tables differ in
    // every sample and still match, while another max or another count does not.
    EXPECT_TRUE(first.HasLayoutOf(second));
    EXPECT_FALSE(first.HasLayoutOf(other));
    EXPECT_FALSE(first.HasLayoutOf(MakeTable<CSplineTable>({1.0f, 2.0f}, 0.0f, 2.0f)));
    // Only the samples change places. At x = 1, the second sample, each table now answers what the
    // other one held.
    EXPECT_TRUE(first.ExchangeSamplesWith(second));
    EXPECT_EQ(first.GetValue(1.0f), 5.0f);
    EXPECT_EQ(second.GetValue(1.0f), 2.0f);
    EXPECT_EQ(first.GetCount(), 3);
}

TEST(LookupTableSpline, ARangeEqualButNotBitForBitIsAnotherLayoutAndNothingIsTraded) {
    // -0 and +0 compare equal; a trade that keeps each table's range would keep a sign that the
    // samples' owner did not set, so the layouts differ.
    CSplineTable positive = MakeTable<CSplineTable>({1.0f, 2.0f, 3.0f}, 0.0f, 2.0f);
    // The bounds -0 and 0 are equal under ==, so the layouts can only be told apart by comparing
    // bits.
    CSplineTable negative = MakeTable<CSplineTable>({7.0f, 5.0f, 6.0f}, -0.0f, 2.0f);
    CSplineTable wider = MakeTable<CSplineTable>({7.0f, 5.0f, 6.0f}, 0.0f, 3.0f);
    for (CSplineTable* other : {&negative, &wider}) {
        EXPECT_FALSE(positive.HasLayoutOf(*other));
        EXPECT_FALSE(positive.ExchangeSamplesWith(*other));
        // A refused exchange must leave both sides untouched, so each table still answers with its
        // own second sample.
        EXPECT_EQ(positive.GetValue(1.0f), 2.0f);
        EXPECT_EQ(other->GetSample(1), 5.0f);
    }
    // The sign is read directly because an equality check could not tell -0 from 0.
    EXPECT_TRUE(std::signbit(negative.GetMin()));
}

namespace {

// A change to a table that has traded in a pair; `keeps` when its layout is the same afterwards.
struct SLayoutChangeCase {
    const char* name;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(CSplineTable& table);
    bool keeps;
};

// The tables changed here hold three samples over 0 to 2. Setting max to 2 or the count to 3
// therefore alters nothing and must not end the pairing, and neither must new samples alone.
const SLayoutChangeCase kLayoutChangeCases[] = {
    {"SetCount to another count", [](CSplineTable& table) { table.SetCount(4); }, false},
    {"Resize keeping the storage", [](CSplineTable& table) { table.Resize(2, false); }, false},
    {"SetMax", [](CSplineTable& table) { table.SetMax(3.0f); }, false},
    {"SetMin", [](CSplineTable& table) { table.SetMin(-1.0f); }, false},
    {"SetValues of another count", [](CSplineTable& table) { table.SetValues(std::vector<float>(5, 1.0f).data(), 5); },
     false},
    {"AssignFrom another layout",
     [](CSplineTable& table) {
         table.AssignFrom(MakeTable<CSplineTable>({1.0f, 2.0f}, 0.0f, 2.0f));
     },
     false},
    {"assignment of another layout",
     [](CSplineTable& table) {
         // Count and range are equal under == and only the sign of min differs, the smallest
         // change that still makes another layout.
         table = MakeTable<CSplineTable>({1.0f, 2.0f, 3.0f}, -0.0f, 2.0f);
     },
     false},
    {"SetMax to the same bound", [](CSplineTable& table) { table.SetMax(2.0f); }, true},
    {"SetCount to the same count", [](CSplineTable& table) { table.SetCount(3); }, true},
    {"samples alone", [](CSplineTable& table) { table.SetSamples(std::vector<float>(3, 9.0f).data()); }, true},
};

} // namespace

TEST(LookupTableSpline, APairedExchangeFollowsEveryChangeOfLayoutOnEitherSide) {
    for (const SLayoutChangeCase& testCase : kLayoutChangeCases) {
        // Each change is made once to the first and once to the second table, since the remembered
        // state has to notice either side.
        for (const bool changeFirst : {true, false}) {
            CSplineTable first = MakeTable<CSplineTable>({1.0f, 2.0f, 3.0f}, 0.0f, 2.0f);
            CSplineTable second = MakeTable<CSplineTable>({7.0f, 5.0f, 6.0f}, 0.0f, 2.0f);
            // The array carries what the last accepted exchange saw of both tables. It starts at
            // the largest value so that the first call finds no match and has to compare the
            // layouts in full.
            std::uint64_t seen[2] = {~std::uint64_t{0}, ~std::uint64_t{0}};
            ASSERT_TRUE(first.ExchangeSamplesWith(second, seen)) << testCase.name;
            // The second exchange undoes the first, so both tables hold their original samples
            // again, now with a remembered pairing that the change below has to invalidate.
            ASSERT_TRUE(first.ExchangeSamplesWith(second, seen)) << testCase.name; // as seen: generations alone
            CSplineTable& changed = changeFirst ? first : second;
            CSplineTable& other = changeFirst ? second : first;
            testCase.change(changed);
            // Count and samples are read after the change and before the next exchange, so they
            // describe exactly what that call finds. Index 1 is valid in every case, the smallest
            // count being 2.
            const int changedCount = changed.GetCount();
            const float changedSample = changed.GetSample(1);
            const float otherSample = other.GetSample(1);
            // The call keeps the same order of tables whichever side was changed, because the
            // entries of the array belong to first and second in that order.
            EXPECT_EQ(first.ExchangeSamplesWith(second, seen), testCase.keeps)
                << testCase.name << (changeFirst ? ", first changed" : ", second changed");
            // This holds whether the trade happens or not, since an exchange moves samples and
            // never the count.
            EXPECT_EQ(changed.GetCount(), changedCount) << testCase.name;
            if (!testCase.keeps) {
                EXPECT_EQ(changed.GetSample(1), changedSample) << testCase.name << ": nothing traded";
                EXPECT_EQ(other.GetSample(1), otherSample) << testCase.name << ": nothing traded";
                // The layout becomes one again: the pair trades again.
                changed = MakeTable<CSplineTable>({4.0f, 4.0f, 4.0f}, 0.0f, 2.0f);
                // The refusal must not stick: the other table never left the layout of three
                // samples over 0 to 2, so the pair matches again and has to trade despite the
                // outdated state in the array.
                EXPECT_TRUE(first.ExchangeSamplesWith(second, seen)) << testCase.name;
                EXPECT_EQ(changed.GetSample(1), otherSample) << testCase.name;
            } else {
                EXPECT_EQ(changed.GetSample(1), otherSample) << testCase.name;
            }
        }
    }
}

TEST(LookupTableLinear, SamplingAnotherRangeEndsAPairedExchange) {
    CLinearTable first = MakeTable<CLinearTable>({1.0f, 2.0f, 3.0f}, 0.0f, 2.0f);
    CLinearTable second = MakeTable<CLinearTable>({7.0f, 5.0f, 6.0f}, 0.0f, 2.0f);
    std::uint64_t seen[2] = {~std::uint64_t{0}, ~std::uint64_t{0}};
    ASSERT_TRUE(first.ExchangeSamplesWith(second, seen));
    // The count stays 3 and only the range widens, so the samples are taken at 0, 2 and 4. A
    // pairing that watched the count alone would miss this change.
    first.Sample(0.0f, 4.0f, [](float x) { return x; });
    EXPECT_FALSE(first.ExchangeSamplesWith(second, seen));
    // The refused exchange left the new samples in place; after a trade the last one would be 6.
    EXPECT_EQ(first.GetValue(4.0f), 4.0f);
}
