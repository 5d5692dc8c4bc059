// Tests of the value cell of the incremental store: object values as nested snapshots compared
// with the base cell's, and byte values that free a held snapshot.
#include "Orvik/Serialization/IncrementalDataBuffer.h"

#include "Orvik/Serialization/IncrementalMemDataObject.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvik::Serialization;
using OrvikTest::CIntHolder;
using OrvikTest::CRefusingObject;

TEST(IncrementalDataBuffer, ComparesAnObjectWithTheBaseCellsNestedSnapshot) {
    struct Case {
        const char* name;
        bool baseHoldsObject;
        int baseValue;
        int value;
        bool unchanged;
    };
    const Case cases[] = {
        {"same value", true, 4, 4, true},
        {"other value", true, 4, 5, false},
        {"base holds an int", false, 4, 4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CIncrementalDataBuffer base;
        bool ignored = false;
        if (c.baseHoldsObject)
            ASSERT_TRUE(base.WriteObject(CIntHolder(c.baseValue), nullptr, ignored));
        else
            base.WriteInt(c.baseValue);
        CIncrementalDataBuffer buffer;
        bool unchanged = !c.unchanged;
        EXPECT_TRUE(buffer.WriteObject(CIntHolder(c.value), &base, unchanged));
        EXPECT_EQ(unchanged, c.unchanged);
        EXPECT_EQ(buffer.GetKind(), CTaggedBytes::kObject);
        // Once written, the nested snapshot no longer points at the base's, which may go first.
        ASSERT_NE(buffer.GetObject(), nullptr);
        EXPECT_EQ(buffer.GetObject()->GetBase(), nullptr);
        CIntHolder read;
        EXPECT_TRUE(buffer.ReadObject(read));
        EXPECT_EQ(read.x, c.value);
    }
}

TEST(IncrementalDataBuffer, WithoutABaseAnObjectIsChangedAndReportsItsSerializeResult) {
    CIncrementalDataBuffer buffer;
    bool unchanged = true;
    EXPECT_FALSE(buffer.WriteObject(CRefusingObject(), nullptr, unchanged));
    EXPECT_FALSE(unchanged);
    ASSERT_NE(buffer.GetObject(), nullptr);
    EXPECT_EQ(buffer.GetObject()->GetBase(), nullptr);
}

TEST(IncrementalDataBuffer, AByteWriteReplacesAnObject) {
    CIncrementalDataBuffer buffer;
    bool unchanged = false;
    buffer.WriteObject(CIntHolder(3), nullptr, unchanged);
    ASSERT_TRUE(buffer.WriteFloat(0.5f));
    EXPECT_EQ(buffer.GetObject(), nullptr);
    CIntHolder read(7);
    EXPECT_FALSE(buffer.ReadObject(read));
    EXPECT_EQ(read.x, 7);
    double asDouble = 0.0;
    EXPECT_FALSE(buffer.ReadDouble(asDouble));
    EXPECT_TRUE(buffer.IsEqualFloat(0.5f));
    EXPECT_FALSE(buffer.IsEqualDouble(0.5));
    // A refused raw-data write keeps the value held.
    EXPECT_FALSE(buffer.WriteData(nullptr, 2));
    EXPECT_TRUE(buffer.IsEqualFloat(0.5f));
}
