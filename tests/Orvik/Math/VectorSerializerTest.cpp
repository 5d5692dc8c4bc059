// Tests of the dynamic-vector serializers: float and object items, reading in place without
// resizing, and sizing from the stored count with its missing, negative and absurd forms.
#include "Orvik/Serialization/VectorSerializer.h"

#include "Support/AllocationCounter.h"

#include "Orvik/Core/DynamicVector.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/Serialization/XmlDataObject.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orvik::Serialization;
using Orvik::Core::TDynamicVector;

namespace {

using CFloats = TDynamicVector<float, Orvik::Core::CStepGrowthStrategy, Orvik::Core::TMemoryCopier>;

// An object item with one int "x".
class CItem : public ISerializable {
public:
    // The result of the single write or read is passed on, so an item without its "x" counts as
    // failed. The start value of -1 differs from every value the tests store, so an item that was
    // not read stands out.
    bool Serialize(IWriteDataStream& stream) const override { return stream.WriteInt("x", x); }
    bool DeSerialize(const IReadDataStream& stream) override { return stream.ReadInt("x", x); }
    int x = -1;
};

using CItems = TDynamicVector<CItem>;

// The vector is created at its full size and then filled by index, so it holds exactly the listed
// values.
CFloats Floats(std::initializer_list<float> values) {
    CFloats vector(static_cast<int>(values.size()));
    int index = 0;
    for (float value : values)
        vector.data[index++] = value;
    return vector;
}

} // namespace

// The keys are the prefix with "Count" and the prefix with each index from zero. Three items
// therefore take four entries: valueCount, value0, value1 and value2.
TEST(VectorSerializer, FloatItemsAreWrittenAsFloatsUnderPrefixAndIndex) {
    const CFloats values = Floats({0.5f, -2.0f, 3.25f});
    CMemDataObject store;
    ASSERT_TRUE(TVectorSerializer<CFloats>(values, "value").Serialize(store));
    EXPECT_EQ(store.GetValuesCount(), 4);
    int count = 0;
    EXPECT_TRUE(store.ReadInt("valueCount", count));
    EXPECT_EQ(count, 3);
    float second = 0.0f;
    EXPECT_TRUE(store.ReadFloat("value1", second));
    EXPECT_EQ(second, -2.0f);
}

// The values are compared exactly, so each store must keep every float to its last bit, including
// 0.1, which has no exact binary form, and the very large 1e30.
TEST(VectorSerializer, FloatsRoundTripThroughTheStores) {
    const CFloats values = Floats({0.1f, -7.0f, 1e30f});
    CXmlDataObject xml("Root");
    CMemDataObject memory;
    for (IReadWriteDataStream* store :
         {static_cast<IReadWriteDataStream*>(&xml), static_cast<IReadWriteDataStream*>(&memory)}) {
        ASSERT_TRUE(TVectorSerializer<CFloats>(values, "time").Serialize(*store));
        // A new vector for each store keeps the second read from passing on the items of the
        // first.
        CFloats read;
        ASSERT_TRUE(TDynamicVectorDeSerializer<CFloats>(read, "time").DeSerialize(*store));
        ASSERT_EQ(read.size, 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(read.data[i], values.data[i]);
    }
}

// A null prefix acts as an empty one, so the keys are just "Count", "0" and "1".
TEST(VectorSerializer, ObjectItemsRoundTripWithANullPrefix) {
    CItems items(2);
    items.data[0].x = 4;
    items.data[1].x = 9;
    CMemDataObject store;
    ASSERT_TRUE(TVectorSerializer<CItems>(items, nullptr).Serialize(store));
    EXPECT_TRUE(store.HasValue("Count"));
    EXPECT_TRUE(store.HasValue("0"));
    EXPECT_TRUE(store.HasValue("1"));
    CItems read;
    ASSERT_TRUE(TDynamicVectorDeSerializer<CItems>(read, nullptr).DeSerialize(store));
    ASSERT_EQ(read.size, 2);
    EXPECT_EQ(read.data[0].x, 4);
    EXPECT_EQ(read.data[1].x, 9);
}

// This reader goes by the size of the vector and not by the stored count. The count says 5, but
// three items are tried and value3 is left alone. One missing item makes the result false without
// stopping the rest.
TEST(VectorSerializer, VectorDeSerializerReadsEveryItemInPlaceWithoutResizing) {
    CMemDataObject store;
    store.WriteInt("valueCount", 5);
    store.WriteFloat("value0", 1.0f);
    store.WriteFloat("value2", 3.0f);
    store.WriteFloat("value3", 4.0f);
    CFloats values = Floats({-1, -1, -1});
    EXPECT_FALSE(TVectorDeSerializer<CFloats>(values, "value").DeSerialize(store));
    ASSERT_EQ(values.size, 3);
    EXPECT_EQ(values.data[0], 1.0f);
    EXPECT_EQ(values.data[1], -1.0f); // missing: left as it was
    EXPECT_EQ(values.data[2], 3.0f);  // read although an earlier item failed

    // An empty vector has no items to read, so the call succeeds even though the store holds some.
    CFloats empty;
    EXPECT_TRUE(TVectorDeSerializer<CFloats>(empty, "value").DeSerialize(store));
}

// Without a usable count the read fails before it changes size or items. The stored value0 of 8
// must not reach the vector, which keeps its 1 and 2.
TEST(VectorSerializer, AMissingOrNegativeCountLeavesTheVectorAsItWas) {
    const struct {
        const char* name;
        bool writeCount;
        int count;
    } cases[] = {{"missing", false, 0}, {"negative", true, -3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CMemDataObject store;
        if (c.writeCount)
            store.WriteInt("valueCount", c.count);
        store.WriteFloat("value0", 8.0f);
        CFloats values = Floats({1, 2});
        EXPECT_FALSE(TDynamicVectorDeSerializer<CFloats>(values, "value").DeSerialize(store));
        ASSERT_EQ(values.size, 2);
        EXPECT_EQ(values.data[0], 1.0f);
        EXPECT_EQ(values.data[1], 2.0f);
    }
}

// The vector shrinks from 5 to the stored count of 3. The second item is present but cannot be
// read, so the result is false, yet the third must still be read into its own place.
TEST(VectorSerializer, TheStoredCountSizesTheVectorAndDamagedItemsAreAllAttempted) {
    CMemDataObject store;
    store.WriteInt("itemCount", 3);
    CItem first, third;
    first.x = 1;
    third.x = 3;
    store.WriteObject("item0", first);
    CMemDataObject damaged; // an item without its "x"
    store.WriteObject("item1", damaged);
    store.WriteObject("item2", third);
    CItems items(5);
    EXPECT_FALSE(TDynamicVectorDeSerializer<CItems>(items, "item").DeSerialize(store));
    ASSERT_EQ(items.size, 3);
    EXPECT_EQ(items.data[0].x, 1);
    EXPECT_EQ(items.data[2].x, 3);
}

// The count cannot be trusted as a size: two billion floats would take about 8 GB. Storage has to
// grow with the items actually found, which the limits on allocations and capacity check.
TEST(VectorSerializer, ACountBeyondTheStoredItemsFailsWithoutAllocatingForIt) {
    CMemDataObject store;
    store.WriteInt("valueCount", 2000000000);
    store.WriteFloat("value0", 1.5f);
    store.WriteFloat("value1", 2.5f);
    CFloats values;
    // The counter is created after the store is filled, to keep the setup out of the count.
    const OrvikTest::CAllocationCounter allocations;
    EXPECT_FALSE(TDynamicVectorDeSerializer<CFloats>(values, "value").DeSerialize(store));
    EXPECT_LT(allocations.Count(), 50);
    EXPECT_LT(values.capacity, 1000);
    // The items that were stored are kept, in order.
    ASSERT_EQ(values.size, 2);
    EXPECT_EQ(values.data[0], 1.5f);
    EXPECT_EQ(values.data[1], 2.5f);
}

// One hundred items make the vector grow while it is being read. Comparing each item with its
// index shows that items read earlier are kept, in order, when the storage is enlarged.
TEST(VectorSerializer, LongListsGrowPastTheFirstChunk) {
    CFloats values(100);
    for (int i = 0; i < values.size; ++i)
        values.data[i] = static_cast<float>(i);
    CMemDataObject store;
    ASSERT_TRUE(TVectorSerializer<CFloats>(values, "v").Serialize(store));
    CFloats read;
    ASSERT_TRUE(TDynamicVectorDeSerializer<CFloats>(read, "v").DeSerialize(store));
    ASSERT_EQ(read.size, 100);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(read.data[i], static_cast<float>(i));
}
