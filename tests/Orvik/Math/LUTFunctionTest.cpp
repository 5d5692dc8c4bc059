// Tests of the lookup-table functions: evaluation, deep clones, the ring readings (current and
// deprecated), their stored forms and their creation through the registry.
#include "Orvik/Math/LUTFunction.h"

#include "Orvik/Core/LookupTableTestSupport.h"
#include "Orvik/Runtime/ObjectsFactory.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/Serialization/RuntimeDeSerializer.h"
#include "Orvik/Serialization/TypeSerializer.h"
#include "Support/AllocationCounter.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <vector>

using namespace Orvik::Math;
using Orvik::Serialization::CMemDataObject;

namespace {

// A position that fails every ordered comparison, for checking that evaluation still settles on a
// defined answer.
constexpr float kLUTNaN = std::numeric_limits<float>::quiet_NaN();

// Sample i holds 10 + i, so an expected value names the sample it came from: 13 means sample 3.
const std::vector<float> kLUTEight = {10.0f, 11.0f, 12.0f, 13.0f, 14.0f, 15.0f, 16.0f, 17.0f};

// Builds a ring whose sample i sits at x = i, since the range ends at size - 1. The values must
// not be empty, or the range would end at -1. The offset is handed over unreduced, because the
// wrapping test passes negative ones and ones beyond the count.
TCircularLUTFunction<CSplineLookupTable> MakeCircularLUT(const std::vector<float>& values, int offset) {
    TCircularLUTFunction<CSplineLookupTable> ring;
    ring.SetCount(static_cast<int>(values.size()));
    OrvikTest::FillTable(ring.GetTable(), values, 0.0f, static_cast<float>(values.size() - 1));
    ring.SetOffset(offset);
    return ring;
}

} // namespace

TEST(LUTFunction, NewFunctionHoldsAnEmptyTableAnsweringZero) {
    const TLUTFunction<CSplineLookupTable> function;
    EXPECT_EQ(function.GetTable().GetCount(), 0);
    EXPECT_EQ(function.GetValue(0.0f), 0.0f);
    // With no samples there is nothing to clamp to, so NaN must give 0 like any other position.
    EXPECT_EQ(function.GetValue(kLUTNaN), 0.0f);
}

TEST(LUTFunction, AnswersItsTableAndClonesDeeply) {
    TLUTFunction<CSplineLookupTable> function;
    function.GetTable().SetCount(4);
    // Four samples up to 3 lie one apart, so the squares 0, 1, 4, 9 sit at x = 0, 1, 2, 3.
    function.GetTable().SetMax(3.0f);
    for (int i = 0; i < 4; ++i)
        function.GetTable().SetValue(i, static_cast<float>(i * i));
    const std::unique_ptr<IFunction> clone(function.Clone());
    // A step of 0.25 is exact in binary, so x lands on the samples without rounding drift. The
    // loop also leaves the range at both ends.
    for (float x = -1.0f; x <= 4.0f; x += 0.25f) {
        EXPECT_EQ(function.GetValue(x), function.GetTable().GetValue(x)) << x;
        EXPECT_EQ(clone->GetValue(x), function.GetValue(x)) << x;
    }
    // Changing the original after cloning shows whether storage is shared: the clone must keep 2 *
    // 2 = 4 at x = 2.
    function.GetTable().SetValue(2, 100.0f);
    EXPECT_EQ(clone->GetValue(2.0f), 4.0f);
    EXPECT_EQ(function.GetValue(2.0f), 100.0f);
}

TEST(LUTFunction, AssignsASourceOfItsOwnClassIntoItsStorage) {
    TLUTFunction<CSplineLookupTable> source;
    OrvikTest::FillTable(source.GetTable(), kLUTEight, 0.0f, 7.0f);
    TLUTFunction<CSplineLookupTable> target;
    // The target starts with another count and another range, so the assignment must carry over
    // the layout as well as the samples.
    OrvikTest::FillTable(target.GetTable(), {1.0f, 2.0f}, -1.0f, 1.0f);
    ASSERT_TRUE(target.AssignFrom(source));
    for (float x = -1.0f; x <= 8.0f; x += 0.125f)
        EXPECT_EQ(target.GetValue(x), source.GetValue(x)) << x;

    // Once the storage is large enough, later copies of a table of that size allocate nothing.
    source.GetTable().SetValue(3, 42.0f);
    // Counting starts only after the first assignment, which may have to grow the target's storage
    // from two samples to eight.
    const OrvikTest::CAllocationCounter allocations;
    ASSERT_TRUE(target.AssignFrom(source));
    EXPECT_EQ(allocations.Count(), 0);
    EXPECT_EQ(target.GetValue(3.0f), 42.0f);
    // Assigning a function to itself succeeds and must not disturb the samples.
    EXPECT_TRUE(target.AssignFrom(target));
    EXPECT_EQ(target.GetValue(3.0f), 42.0f);
}

TEST(LUTFunction, RefusesToAssignAnyOtherClassAndStaysUnchanged) {
    TLUTFunction<CSplineLookupTable> target;
    OrvikTest::FillTable(target.GetTable(), kLUTEight, 0.0f, 7.0f);
    TLUTFunction<CLinearLookupTable> linear;
    OrvikTest::FillTable(linear.GetTable(), {5.0f, 5.0f}, 0.0f, 1.0f);
    // This function and the ring below use the same table class as the target, so agreement of the
    // tables is not enough: the function class itself must match.
    TDeprecatedCircularLUTFunction<CSplineLookupTable> deprecated;
    OrvikTest::FillTable(deprecated.GetTable(), {5.0f, 5.0f}, 0.0f, 1.0f);
    TDeprecatedCircularLUTFunction<CSplineLookupTable> deprecatedTarget;
    const TCircularLUTFunction<CSplineLookupTable> ring = MakeCircularLUT(kLUTEight, 2);
    const IFunction* sources[] = {&linear, &deprecated, &ring};
    for (const IFunction* source : sources) {
        EXPECT_FALSE(target.AssignFrom(*source));
        // 12 is the target's own sample 2. The two-sample sources hold nothing but 5, so a table
        // taken from one of them would show here.
        EXPECT_EQ(target.GetValue(2.0f), 12.0f);
    }
    // A derived reading takes nothing, not even its own class: its own state would be lost.
    EXPECT_FALSE(deprecatedTarget.AssignFrom(target));
    EXPECT_FALSE(deprecatedTarget.AssignFrom(deprecated));
}

TEST(LUTFunction, ExchangesWithItsOwnClassOfOneLayoutWithoutAllocating) {
    TLUTFunction<CSplineLookupTable> first;
    OrvikTest::FillTable(first.GetTable(), kLUTEight, 0.0f, 7.0f);
    TLUTFunction<CSplineLookupTable> second;
    // Same count and same range as the first table, which together make up the layout an exchange
    // requires.
    OrvikTest::FillTable(second.GetTable(), {8.0f, 7.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f}, 0.0f, 7.0f);
    // Copies of both states to compare with later, made before the counter starts because copying
    // a table allocates.
    const TLUTFunction<CSplineLookupTable> firstBefore = first;
    const TLUTFunction<CSplineLookupTable> secondBefore = second;
    const OrvikTest::CAllocationCounter allocations;
    ASSERT_TRUE(first.ExchangeWith(second));
    EXPECT_EQ(allocations.Count(), 0);
    for (float x = -1.0f; x <= 8.0f; x += 0.125f) {
        EXPECT_EQ(first.GetValue(x), secondBefore.GetValue(x)) << x;
        EXPECT_EQ(second.GetValue(x), firstBefore.GetValue(x)) << x;
    }
    // Again between the same two, with the class known: back as they were.
    ASSERT_TRUE(first.ExchangeWithSameClass(second));
    EXPECT_EQ(allocations.Count(), 0);
    for (float x = -1.0f; x <= 8.0f; x += 0.125f) {
        EXPECT_EQ(first.GetValue(x), firstBefore.GetValue(x)) << x;
        EXPECT_EQ(second.GetValue(x), secondBefore.GetValue(x)) << x;
    }
}

TEST(LUTFunction, RefusesToExchangeWithAnotherClassOrLayoutAndStaysUnchanged) {
    TLUTFunction<CSplineLookupTable> target;
    OrvikTest::FillTable(target.GetTable(), kLUTEight, 0.0f, 7.0f);
    // Each of the four partners departs from the target in one respect: seven samples instead of
    // eight, a range up to 8 instead of 7, another table class, and another function class. A
    // missing check therefore shows up on its own.
    TLUTFunction<CSplineLookupTable> shorter;
    OrvikTest::FillTable(shorter.GetTable(), {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f}, 0.0f, 7.0f);
    TLUTFunction<CSplineLookupTable> otherRange;
    OrvikTest::FillTable(otherRange.GetTable(), {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f}, 0.0f, 8.0f);
    TLUTFunction<CLinearLookupTable> linear;
    OrvikTest::FillTable(linear.GetTable(), {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f}, 0.0f, 7.0f);
    TDeprecatedCircularLUTFunction<CSplineLookupTable> deprecated;
    OrvikTest::FillTable(deprecated.GetTable(), {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f}, 0.0f, 7.0f);
    IFunction* others[] = {&shorter, &otherRange, &linear, &deprecated};
    for (IFunction* other : others) {
        EXPECT_FALSE(target.ExchangeWith(*other));
        EXPECT_EQ(target.GetValue(2.0f), 12.0f);
        // Both sides are checked, since a half-finished trade could leave one of them changed. The
        // partners answer 5 everywhere, so no sample of the target can pass for theirs.
        EXPECT_EQ(other->GetValue(2.0f), 5.0f);
    }
    // With the class known, the layout is still checked.
    for (IFunction* other : {&shorter, &otherRange}) {
        // The caller vouches for the class in this call but not for count and range, which can
        // change during a table's life.
        EXPECT_FALSE(target.ExchangeWithSameClass(*other));
        EXPECT_EQ(target.GetValue(2.0f), 12.0f);
        EXPECT_EQ(other->GetValue(2.0f), 5.0f);
    }
    // The refusal holds in the other direction as well, even though the two tables have the same
    // layout.
    EXPECT_FALSE(deprecated.ExchangeWith(target)) << "a derived reading has state of its own";
}

// The pair is set up once and then traded repeatedly without naming the functions again. Because
// either table may be resized in between, the layout has to be compared at each exchange and not
// only when pairing.
TEST(LUTFunction, APairTradesAgainAndAgainUntilEitherTableChangesItsLayout) {
    TLUTFunction<CSplineLookupTable> held;
    OrvikTest::FillTable(held.GetTable(), kLUTEight, 0.0f, 7.0f);
    TLUTFunction<CSplineLookupTable> source;
    OrvikTest::FillTable(source.GetTable(), {5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f, 5.0f}, 0.0f, 7.0f);
    Orvik::Core::SExchangePair pair;
    ASSERT_TRUE(held.PairForExchange(source, pair));
    const OrvikTest::CAllocationCounter allocations;
    // Held starts with 12 at x = 2 and the source with 5. Rounds 0, 1 and 2 give held 5, 12 and 5,
    // so after this odd number of trades held keeps the fives, on which the checks below build.
    for (int round = 0; round < 3; ++round) {
        ASSERT_TRUE(pair.Exchange()) << round;
        EXPECT_EQ(held.GetValue(2.0f), round % 2 == 0 ? 5.0f : 12.0f) << round;
        EXPECT_EQ(source.GetValue(2.0f), round % 2 == 0 ? 12.0f : 5.0f) << round;
    }
    EXPECT_EQ(allocations.Count(), 0);
    // The source's owner resizes its table between two exchanges, as a core does on new settings:
    // tables of two counts are never traded, whichever side changed.
    source.GetTable().Resize(6, false);
    EXPECT_FALSE(pair.Exchange());
    // A refused exchange must leave both counts and the values as they were.
    EXPECT_EQ(source.GetTable().GetCount(), 6);
    EXPECT_EQ(held.GetTable().GetCount(), 8);
    EXPECT_EQ(held.GetValue(2.0f), 5.0f);
    held.GetTable().Resize(6, false);
    // The counts are now both 6, but held ends at 5 while the source still ends at 7, so the same
    // samples would stand for different positions.
    held.GetTable().SetMax(5.0f);
    EXPECT_FALSE(pair.Exchange()) << "the ranges differ";
    source.GetTable().SetMax(5.0f);
    EXPECT_TRUE(pair.Exchange()) << "one layout again";
    // Held had the fives since the third round, so this successful trade passes them back to the
    // source.
    EXPECT_EQ(source.GetValue(2.0f), 5.0f);
}

// The ids are spelled out as literals so that a changed one is noticed: stored functions are
// recreated by class id, and content written earlier would no longer find its class.
TEST(LUTFunction, EachKindNamesItsOwnClass) {
    EXPECT_STREQ(TLUTFunction<CNearestLookupTable>().GetTypeId(), "{231C870E-FE12-41c6-8C0D-922CA68AD4F4}");
    EXPECT_STREQ(TLUTFunction<CLinearLookupTable>().GetTypeId(), "{1AB22102-22F5-45b9-BDAF-54B85C61968F}");
    EXPECT_STREQ(TLUTFunction<CSplineLookupTable>().GetTypeId(), "{CBE364D9-829B-4dd4-91B0-69DE39D28923}");
    EXPECT_STREQ(TCircularLUTFunction<CSplineLookupTable>().GetTypeId(), "{AAC13163-0B6E-4a60-A1BE-257878A0B336}");
    EXPECT_STREQ(TDeprecatedCircularLUTFunction<CSplineLookupTable>().GetTypeId(),
                 "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}");
    // The clone must be made by the deprecated reading itself. Cloning it as a plain table
    // function would lose the offset and name another class.
    const std::unique_ptr<IFunction> clone(TDeprecatedCircularLUTFunction<CSplineLookupTable>().Clone());
    EXPECT_STREQ(clone->GetTypeId(), "{C2D27847-1FD3-461e-9E92-922EAE3D07E2}");
}

// Offset 0 is the case where both readings must agree everywhere, between samples and beyond both
// ends too. The uneven values make a difference in interpolation visible.
TEST(CircularLUTFunction, WithOffsetZeroMatchesThePlainSplineFunction) {
    const auto ring = MakeCircularLUT({3.0f, -1.0f, 4.0f, 1.0f, 5.0f}, 0);
    TLUTFunction<CSplineLookupTable> plain;
    OrvikTest::FillTable(plain.GetTable(), {3.0f, -1.0f, 4.0f, 1.0f, 5.0f}, 0.0f, 4.0f);
    for (float x = -1.0f; x <= 5.0f; x += 0.125f)
        EXPECT_EQ(ring.GetValue(x), plain.GetValue(x)) << x;
}

TEST(CircularLUTFunction, ReadsTheRingFromItsOffset) {
    const auto ring = MakeCircularLUT(kLUTEight, 3);
    // With offset 3, position x reads sample (3 + x) modulo 8: x = 4 reads sample 7, which is 17,
    // and x = 5 wraps to sample 0, which is 10. The position is clamped before the offset applies,
    // so -3 acts as 0 and gives sample 3. NaN gives the same answer.
    const struct {
        float x;
        float expected;
    } cases[] = {{0.0f, 13.0f}, {4.0f, 17.0f}, {5.0f, 10.0f}, {7.0f, 12.0f}, {-3.0f, 13.0f}, {kLUTNaN, 13.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(ring.GetValue(c.x), c.expected);
    }
    // Between the last sample and the wrap the curve stays flat on the last sample.
    EXPECT_EQ(ring.GetValue(4.5f), 17.0f);
}

TEST(CircularLUTFunction, WrapsOffsetsOutsideTheRing) {
    // Offsets are reduced to 0 to 7. Since % keeps the sign of a negative number in C++, -13 % 8
    // is -5 and needs 8 added to become 3. The lowest 32-bit int is a multiple of 8 and gives 0;
    // the highest is one less than a multiple and gives 7.
    const struct {
        int offset;
        int sameAs;
    } cases[] = {
        {8, 0}, {11, 3}, {-1, 7}, {-13, 3}, {std::numeric_limits<int>::min(), 0}, {std::numeric_limits<int>::max(), 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.offset);
        const auto ring = MakeCircularLUT(kLUTEight, c.offset);
        const auto reference = MakeCircularLUT(kLUTEight, c.sameAs);
        for (float x = 0.0f; x <= 7.0f; x += 0.5f)
            EXPECT_EQ(ring.GetValue(x), reference.GetValue(x)) << x;
    }
    // A later SetCount leaves the offset beyond the new count.
    auto shrunk = MakeCircularLUT(kLUTEight, 6);
    // Offset 6 in a ring of 4 reads as 6 - 4 = 2, so position 0 must give sample 2.
    shrunk.SetCount(4);
    EXPECT_EQ(shrunk.GetCount(), 4);
    EXPECT_EQ(shrunk.GetValue(0.0f), shrunk.GetTable().GetSample(2));
    // A count of zero has to be handled before the offset is reduced, because a remainder by zero
    // is undefined.
    shrunk.SetCount(0);
    EXPECT_EQ(shrunk.GetValue(1.0f), 0.0f);
}

// Here the offset is added to the position and, above max, the span of 7 is subtracted once. The
// other ring wraps by its count of 8: with offset 2, x = 6 reads sample 0 there but position 1
// here. The two readings are therefore not interchangeable for the same offset.
TEST(DeprecatedCircularLUTFunction, WrapsDownOnceBySpanAndNeverUp) {
    TDeprecatedCircularLUTFunction<CSplineLookupTable> ring;
    OrvikTest::FillTable(ring.GetTable(), kLUTEight, 0.0f, 7.0f);
    TLUTFunction<CSplineLookupTable> plain;
    OrvikTest::FillTable(plain.GetTable(), kLUTEight, 0.0f, 7.0f);
    for (float x = -1.0f; x <= 7.0f; x += 0.25f)
        EXPECT_EQ(ring.GetValue(x), plain.GetValue(x)) << x;
    EXPECT_EQ(ring.GetValue(7.5f), plain.GetValue(0.5f)); // even offset 0 wraps above max

    ring.SetOffsetValue(2.0f);
    EXPECT_EQ(ring.GetValue(0.0f), 12.0f);
    EXPECT_EQ(ring.GetValue(6.0f), 11.0f);  // 8 wraps to 1
    EXPECT_EQ(ring.GetValue(20.0f), 17.0f); // 22 wraps once to 15, clamped to max
    // 1 - 3 = -2 lies below min and is clamped, not wrapped. The other ring would read sample 6,
    // which is 16, with the same offset.
    ring.SetOffsetValue(-3.0f);
    EXPECT_EQ(ring.GetValue(1.0f), 10.0f); // below min clamps to the first sample
}

TEST(LUTFunction, StoredFormsReadBackIntoEqualFunctions) {
    TLUTFunction<CLinearLookupTable> plain;
    OrvikTest::FillTable(plain.GetTable(), {1.0f, 4.0f, 2.0f}, -1.0f, 1.0f);
    auto ring = MakeCircularLUT(kLUTEight, 5);
    TDeprecatedCircularLUTFunction<CSplineLookupTable> deprecated;
    OrvikTest::FillTable(deprecated.GetTable(), kLUTEight, 0.0f, 7.0f);
    // A fractional offset is possible because this reading shifts by a position, not by whole
    // samples, and it must survive storage exactly.
    deprecated.SetOffsetValue(1.5f);

    const IFunction* sources[] = {&plain, &ring, &deprecated};
    for (const IFunction* source : sources) {
        SCOPED_TRACE(source->GetTypeId());
        CMemDataObject store;
        // The type serializer stores the class along with the content, which lets the reader below
        // create the right function knowing only the interface.
        ASSERT_TRUE(store.WriteObject("f", Orvik::Serialization::CTypeSerializer(source)));
        Orvik::Serialization::TRuntimeDeSerializer<IFunction> reader;
        ASSERT_TRUE(store.ReadObject("f", reader));
        // The reader hands out a plain pointer, and the test takes over ownership here.
        const std::unique_ptr<IFunction> copy(reader.object);
        ASSERT_NE(copy, nullptr);
        EXPECT_STREQ(copy->GetTypeId(), source->GetTypeId());
        // The range reaches beyond both ends because that is where the three readings differ in
        // clamping and wrapping.
        for (float x = -2.0f; x <= 8.0f; x += 0.25f)
            EXPECT_EQ(copy->GetValue(x), source->GetValue(x)) << x;
    }
}

TEST(CircularLUTFunction, ReadTakesTheTableCountAndFailsWithoutAnOffset) {
    const auto source = MakeCircularLUT(kLUTEight, 2);
    CMemDataObject store;
    ASSERT_TRUE(source.Serialize(store));
    TCircularLUTFunction<CSplineLookupTable> copy;
    ASSERT_TRUE(copy.DeSerialize(store));
    // The ring was never given a count, so the 8 comes from the stored table. Without it the
    // offset would have nothing to wrap around.
    EXPECT_EQ(copy.GetCount(), 8);
    EXPECT_EQ(copy.GetOffset(), 2);

    store.RemoveValue("offset");
    TCircularLUTFunction<CSplineLookupTable> noOffset;
    EXPECT_FALSE(noOffset.DeSerialize(store));
    // The table is taken over even though the read as a whole fails, so the caller must go by the
    // result and not by whether the ring looks filled.
    EXPECT_EQ(noOffset.GetCount(), 8);

    // The deprecated reading needs its stored offset just as much and must not quietly fall back
    // to a default.
    TDeprecatedCircularLUTFunction<CSplineLookupTable> deprecated;
    EXPECT_FALSE(deprecated.DeSerialize(store));
}

TEST(LUTFunction, RegistryRefusesALookupTableClassAsABinaryFunction) {
    // The class id is that of the plain spline function, so the class exists and the interface is
    // what does not fit. The caller would cast the untyped result to that interface, so null is
    // the only usable answer.
    EXPECT_EQ(Orvik::Runtime::CreateObject("{CBE364D9-829B-4dd4-91B0-69DE39D28923}",
                                           "{C3FE0CFA-7AAC-413b-B803-A9B885B86EE1}"),
              nullptr);
}
