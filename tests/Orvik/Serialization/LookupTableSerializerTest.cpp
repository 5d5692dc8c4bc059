// Tests of the stored form of lookup tables: key order and byte layout, round trips for every
// interpolator, and the reading rules for missing keys and blocks of the wrong size.
#include "Orvik/Serialization/LookupTableSerializer.h"

#include "Orvik/Core/LookupTableTestSupport.h"
#include "Orvik/Serialization/MemDataObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

using namespace Orvik::Serialization;
using OrvikTest::CSplineTable;
using OrvikTest::MakeTable;

namespace {

// The serializer is a temporary bound to the table, so what comes back is the success flag of
// Serialize, and the tests can assert on it directly.
template <class Table> bool Write(const Table& table, CMemDataObject& store) {
    return TLookupTableSerializer<Table>(table).Serialize(store);
}

// Takes the table by non-const reference because the reader changes it in place; what the table
// held before the call therefore matters to the tests of missing keys and refused blocks.
template <class Table> bool Read(Table& table, const CMemDataObject& store) {
    return TLookupTableDeSerializer<Table>(table).DeSerialize(store);
}

// An empty fixture whose template parameter stands for the table class. The suite line below runs
// each TYPED_TEST once for every class in LookupTableKinds, so expectations there must hold for
// every interpolator.
template <class Table> class LookupTableSerializerAllKinds : public ::testing::Test {};
TYPED_TEST_SUITE(LookupTableSerializerAllKinds, OrvikTest::LookupTableKinds);

} // namespace

TEST(LookupTableSerializer, WritesBoundsCountAndLittleEndianSamples) {
    const auto table = MakeTable<CSplineTable>({1.0f, -2.5f}, 3.0f, 4.0f);
    CMemDataObject store;
    ASSERT_TRUE(Write(table, store));
    float min = 0.0f;
    float max = 0.0f;
    int count = 0;
    ASSERT_TRUE(store.ReadFloat("min", min));
    ASSERT_TRUE(store.ReadFloat("max", max));
    ASSERT_TRUE(store.ReadInt("valuesCount", count));
    EXPECT_EQ(min, 3.0f);
    EXPECT_EQ(max, 4.0f);
    EXPECT_EQ(count, 2);
    void* data = nullptr;
    int size = 0;
    ASSERT_TRUE(store.ReadData("values", data, size));
    // ReadData hands out a buffer that the caller frees with delete[]. Ownership is taken before
    // the size check, because a failing ASSERT returns from the test at once and would otherwise
    // leak the bytes.
    const std::unique_ptr<unsigned char[]> bytes(static_cast<unsigned char*>(data));
    // 1.0f is 3F800000 and -2.5f is C0200000, least significant byte first; no guards.
    const unsigned char expected[] = {0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x20, 0xC0};
    // Has to stop the test on a mismatch: the comparison below reads 8 bytes, two samples of 4
    // bytes each, and a shorter block would be read past its end.
    ASSERT_EQ(size, 8);
    EXPECT_EQ(std::memcmp(bytes.get(), expected, sizeof expected), 0);
}

TYPED_TEST(LookupTableSerializerAllKinds, ReadsBackTheSameTable) {
    const auto source = MakeTable<TypeParam>({0.5f, 3.0f, -1.0f, 2.0f, 2.0f}, -2.0f, 6.0f);
    CMemDataObject store;
    ASSERT_TRUE(Write(source, store));
    TypeParam copy;
    ASSERT_TRUE(Read(copy, store));
    EXPECT_EQ(copy.GetMin(), -2.0f);
    EXPECT_EQ(copy.GetMax(), 6.0f);
    // An ASSERT because the loop below indexes samples 0 to 4, which is valid only if all five
    // arrived.
    ASSERT_EQ(copy.GetCount(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(copy.GetSample(i), source.GetSample(i));
    // A step of 0.25 is exact in binary, so x hits -3 and 7 exactly and the loop makes 41 lookups.
    // Four lie below the minimum of -2 and four above the maximum of 6, so values outside the
    // bounds are compared as well.
    for (float x = -3.0f; x <= 7.0f; x += 0.25f)
        EXPECT_EQ(copy.GetValue(x), source.GetValue(x)) << x;
}

TYPED_TEST(LookupTableSerializerAllKinds, EmptyTablesRoundTripAsEmpty) {
    const TypeParam empty;
    CMemDataObject store;
    ASSERT_TRUE(Write(empty, store));
    // The target starts with two samples, so a count of 0 afterwards shows that a stored empty
    // table replaces the old samples instead of leaving them.
    auto table = MakeTable<TypeParam>({1.0f, 2.0f}, 0.0f, 1.0f);
    ASSERT_TRUE(Read(table, store));
    EXPECT_EQ(table.GetCount(), 0);
    EXPECT_EQ(table.GetValue(0.5f), 0.0f);
}

TYPED_TEST(LookupTableSerializerAllKinds, IgnoresABlockOfTheWrongSizeButAppliesTheBounds) {
    // A sample takes 4 bytes, so 3 samples need 12 bytes and 1 needs 4, and neither fits a block
    // of 8. The large counts match only if the product is cut to 32 bits: 1073741824 * 4 is 2^32,
    // which wraps to 0, and -1073741822 * 4 is -4294967288, which wraps to 8. The size check must
    // therefore multiply in a wider type or reject such counts first.
    const struct {
        const char* name;
        int count;
        int blockSize;
    } cases[] = {
        {"block too short", 3, 8},
        {"block too long", 1, 8},
        {"count whose byte size wraps to 0 in 32 bits", 1073741824, 0},
        {"negative count", -2, 0},
        {"negative count matching in 32 bits", -1073741822, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = MakeTable<TypeParam>({7.0f, 8.0f}, 0.0f, 1.0f);
        CMemDataObject store;
        store.WriteFloat("min", 10.0f);
        store.WriteFloat("max", 12.0f);
        store.WriteInt("valuesCount", c.count);
        // Were a block of these bytes taken as samples, they would read as about 12.08, which
        // cannot be confused with the 7 and 8 already in the table.
        const std::vector<unsigned char> block(static_cast<std::size_t>(c.blockSize), 0x41);
        store.WriteData("values", block.data(), c.blockSize);
        // A block of the wrong size does not fail the read: the bounds are applied, the samples
        // are left alone, and the result is still true.
        EXPECT_TRUE(Read(table, store));
        EXPECT_EQ(table.GetMin(), 10.0f);
        EXPECT_EQ(table.GetMax(), 12.0f);
        ASSERT_EQ(table.GetCount(), 2);
        // The old samples now span the new bounds: 7 sat at 0 and is found at 10, and 8 moved from
        // 1 to 12.
        EXPECT_EQ(table.GetValue(10.0f), 7.0f);
        EXPECT_EQ(table.GetValue(12.0f), 8.0f);
    }
}

TYPED_TEST(LookupTableSerializerAllKinds, MissingKeysFailTheReadAndKeepWhatTheyWouldSet) {
    // In each row one key is absent. The read must report failure, yet still apply the keys that
    // are there: without "min" the table keeps its minimum of 0 but takes the maximum of 2 and the
    // single sample 5.
    const struct {
        const char* name;
        bool min, max, count, values;
    } cases[] = {
        {"no min", false, true, true, true},
        {"no max", true, false, true, true},
        {"no count", true, true, false, true},
        {"no values", true, true, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto table = MakeTable<TypeParam>({7.0f, 8.0f}, 0.0f, 1.0f);
        CMemDataObject store;
        if (c.min)
            store.WriteFloat("min", -1.0f);
        if (c.max)
            store.WriteFloat("max", 2.0f);
        if (c.count)
            store.WriteInt("valuesCount", 1);
        const float sample = 5.0f;
        if (c.values)
            store.WriteData("values", &sample, 4);
        EXPECT_FALSE(Read(table, store));
        EXPECT_EQ(table.GetMin(), c.min ? -1.0f : 0.0f);
        EXPECT_EQ(table.GetMax(), c.max ? 2.0f : 1.0f);
        // Count and block are useful only together. If either is missing, both old samples stay,
        // so the count remains 2 and the first sample remains 7.
        const bool samplesRead = c.count && c.values;
        EXPECT_EQ(table.GetCount(), samplesRead ? 1 : 2);
        EXPECT_EQ(table.GetSample(0), samplesRead ? 5.0f : 7.0f);
    }
}
