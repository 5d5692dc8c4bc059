// Tests of the data buffer: kind tags, reads without conversion, comparisons, the saved form and
// the refusal of saved forms whose bytes do not fit their kind.
#include "Orvik/Serialization/DataBuffer.h"

#include "Orvik/Runtime/ObjectsFactory.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <memory>
#include <string>

using namespace Orvik::Serialization;
using OrvikTest::CIntHolder;
using OrvikTest::ReadBytes;

TEST(DataBuffer, ScalarsReadOnlyAsTheirOwnKind) {
    CDataBuffer buffer;
    EXPECT_EQ(buffer.GetKind(), CDataBuffer::kEmpty);
    ASSERT_TRUE(buffer.WriteFloat(0.5f));
    EXPECT_EQ(buffer.GetKind(), CDataBuffer::kFloat);
    // The 7s are markers: a refused read must leave its output variable as it was, which the two
    // checks after the refused reads confirm.
    double asDouble = 7.0;
    int asInt = 7;
    bool asBool = false;
    EXPECT_FALSE(buffer.ReadDouble(asDouble));
    EXPECT_FALSE(buffer.ReadInt(asInt));
    EXPECT_FALSE(buffer.ReadBool(asBool));
    EXPECT_EQ(asDouble, 7.0);
    EXPECT_EQ(asInt, 7);
    float asFloat = 0.0f;
    EXPECT_TRUE(buffer.ReadFloat(asFloat));
    EXPECT_EQ(asFloat, 0.5f);
    EXPECT_TRUE(buffer.IsEqualFloat(0.5f));
    // 0.5 is exact in both float and double, so the inequality comes from the kind and not from
    // rounding.
    EXPECT_FALSE(buffer.IsEqualDouble(0.5));
}

TEST(DataBuffer, StringsKeepTheirNulAndNullTextsHoldNoBytes) {
    CDataBuffer buffer;
    // An empty text and a null text are different values: "" is held as its single NUL byte and
    // reads back as a real string, while null holds no bytes and reads back as null. Neither
    // compares equal to the other.
    buffer.WriteString("");
    char* text = nullptr;
    ASSERT_TRUE(buffer.ReadString(text));
    ASSERT_NE(text, nullptr);
    EXPECT_STREQ(text, "");
    // ReadString hands out an array of its own that the caller must free with delete[].
    delete[] text;
    EXPECT_TRUE(buffer.IsEqualString(""));
    EXPECT_FALSE(buffer.IsEqualString(nullptr));

    buffer.WriteString(nullptr);
    // A non-null marker, never dereferenced: finding null afterwards shows that the read wrote the
    // result and did not just leave the variable alone.
    text = reinterpret_cast<char*>(0x1);
    ASSERT_TRUE(buffer.ReadString(text));
    EXPECT_EQ(text, nullptr);
    EXPECT_TRUE(buffer.IsEqualString(nullptr));
    EXPECT_FALSE(buffer.IsEqualString(""));
}

TEST(DataBuffer, RawDataComparesByCountAndBytes) {
    const unsigned char bytes[] = {1, 2, 3};
    CDataBuffer buffer;
    EXPECT_FALSE(buffer.WriteData(nullptr, 2));
    EXPECT_FALSE(buffer.WriteData(bytes, -1));
    ASSERT_TRUE(buffer.WriteData(bytes, 3));
    EXPECT_TRUE(buffer.IsEqualData(bytes, 3));
    EXPECT_FALSE(buffer.IsEqualData(bytes, 2));
    // The buffer still holds three bytes here, so an empty block differs from it. The same call
    // succeeds further down, once zero bytes have been written.
    EXPECT_FALSE(buffer.IsEqualData(nullptr, 0));
    EXPECT_FALSE(buffer.IsEqualString("x"));
    buffer.WriteData(nullptr, 0);
    EXPECT_TRUE(buffer.IsEqualData(nullptr, 0));
    void* data = reinterpret_cast<void*>(0x1);
    int size = 9;
    EXPECT_TRUE(buffer.ReadData(data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
}

TEST(DataBuffer, ObjectsReadBackThroughTheHeldMemoryStore) {
    CDataBuffer buffer;
    // The holder is a temporary that is gone after this statement, so the later read can only work
    // from what the buffer stored, not from the source object.
    ASSERT_TRUE(buffer.WriteObject(CIntHolder(8)));
    EXPECT_EQ(buffer.GetKind(), CDataBuffer::kObject);
    CIntHolder read;
    EXPECT_TRUE(buffer.ReadObject(read));
    EXPECT_EQ(read.x, 8);
    buffer.WriteInt(1);
    CIntHolder untouched(4);
    EXPECT_FALSE(buffer.ReadObject(untouched));
    EXPECT_EQ(untouched.x, 4);
}

TEST(DataBuffer, SavesTheKindAndTheLittleEndianBytes) {
    struct Case {
        const char* name;
        void (*write)(CDataBuffer&);
        int type;
        std::vector<unsigned char> bytes;
    };
    // The expected bytes run from the lowest to the highest: 0x01020304 becomes 4, 3, 2, 1. 1.0f
    // has the bit pattern 0x3F800000 and so ends in 0x80, 0x3F, and of 2.0 only the top byte,
    // 0x40, is not zero. The text "hi" takes three bytes because its NUL is saved too.
    const Case cases[] = {
        {"empty", [](CDataBuffer&) {}, -1, {}},
        {"bool", [](CDataBuffer& b) { b.WriteBool(true); }, 1, {1}},
        {"int", [](CDataBuffer& b) { b.WriteInt(0x01020304); }, 2, {4, 3, 2, 1}},
        {"float", [](CDataBuffer& b) { b.WriteFloat(1.0f); }, 3, {0, 0, 0x80, 0x3F}},
        {"double", [](CDataBuffer& b) { b.WriteDouble(2.0); }, 4, {0, 0, 0, 0, 0, 0, 0, 0x40}},
        {"string", [](CDataBuffer& b) { b.WriteString("hi"); }, 5, {'h', 'i', 0}},
        {"data", [](CDataBuffer& b) { b.WriteData("\x07", 1); }, 6, {7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CDataBuffer buffer;
        c.write(buffer);
        CMemDataObject saved;
        ASSERT_TRUE(buffer.Serialize(saved));
        // 99 is no row's kind, so a read that left the variable untouched would fail the
        // comparison.
        int type = 99;
        EXPECT_TRUE(saved.ReadInt("type", type));
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(ReadBytes(saved, "value"), c.bytes);

        CDataBuffer loaded;
        EXPECT_TRUE(loaded.DeSerialize(saved));
        EXPECT_EQ(loaded.GetKind(), c.type);
    }
}

TEST(DataBuffer, ALoadedObjectValueReadsBack) {
    CDataBuffer buffer;
    buffer.WriteObject(CIntHolder(6));
    CMemDataObject saved;
    ASSERT_TRUE(buffer.Serialize(saved));
    CDataBuffer loaded;
    ASSERT_TRUE(loaded.DeSerialize(saved));
    CIntHolder read;
    EXPECT_TRUE(loaded.ReadObject(read));
    EXPECT_EQ(read.x, 6);
}

TEST(DataBuffer, RefusesSavedBytesThatDoNotFitTheKind) {
    struct Case {
        const char* name;
        int type;
        std::string bytes;
    };
    // Strings with zero bytes need the explicit length, since the constructor would otherwise stop
    // at the first NUL and the double row would hold nothing. The last row carries no bytes at
    // all, so it is refused for its kind alone.
    const Case cases[] = {
        {"string without NUL", 5, "abc"},
        {"int of three bytes", 2, std::string("\1\2\3", 3)},
        {"double of four bytes", 4, std::string("\0\0\0\0", 4)},
        {"empty with bytes", -1, "x"},
        {"unknown kind", 7, "x"},
        {"negative kind", -2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMemDataObject saved;
        saved.WriteInt("type", c.type);
        saved.WriteData("value", c.bytes.data(), static_cast<int>(c.bytes.size()));
        CDataBuffer loaded;
        // Gives the buffer a valid value first, so that kEmpty afterwards proves a refused load
        // discards the old content instead of keeping it.
        loaded.WriteInt(3);
        EXPECT_FALSE(loaded.DeSerialize(saved));
        EXPECT_EQ(loaded.GetKind(), CDataBuffer::kEmpty);
        char* text = nullptr;
        EXPECT_FALSE(loaded.ReadString(text));
    }
}

// A false result does not mean an unchanged buffer. With no saved "type" the load reports failure,
// yet it takes the bytes under the kind already held: the int 3 becomes 5, from the bytes 5, 0, 0,
// 0. Contrast this with a saved kind that does not fit, which empties the buffer.
TEST(DataBuffer, KeepsTheOldKindWhenTheSavedKindIsMissing) {
    CMemDataObject saved;
    saved.WriteData("value", "\5\0\0\0", 4);
    CDataBuffer loaded;
    loaded.WriteInt(3);
    EXPECT_FALSE(loaded.DeSerialize(saved));
    int value = 0;
    EXPECT_TRUE(loaded.ReadInt(value));
    EXPECT_EQ(value, 5);
}

TEST(DataBuffer, TheRegistryCreatesItOnlyUnderItsOwnPair) {
    auto& registry = Orvik::Runtime::CObjectsFactory::GetInstance();
    const std::unique_ptr<CDataBuffer> created(
        static_cast<CDataBuffer*>(registry.CreateObject(CDataBuffer::ClassId, CDataBuffer::ClassId)));
    ASSERT_NE(created, nullptr);
    EXPECT_EQ(created->GetKind(), CDataBuffer::kEmpty);
    EXPECT_STREQ(created->GetClassId(), "{E39EF26D-BED5-40a7-8E3F-F563B4FC5CCE}");
    // Creation needs both texts to match: the right class under another interface id yields
    // nothing, and neither does the class id in lower case.
    EXPECT_EQ(registry.CreateObject(CDataBuffer::ClassId, "{EC7456EE-AA8C-421c-B49E-3E5CA6519665}"), nullptr);
    EXPECT_EQ(registry.CreateObject("{e39ef26d-bed5-40a7-8e3f-f563b4fc5cce}", CDataBuffer::ClassId), nullptr);
}

TEST(DataBuffer, AnEmptyBlockEqualsZeroBytesFromAnyPointer) {
    const unsigned char bytes[] = {1};
    CDataBuffer buffer;
    ASSERT_TRUE(buffer.WriteData(bytes, 0));
    EXPECT_TRUE(buffer.IsEqualData(bytes, 0));
    EXPECT_TRUE(buffer.IsEqualData(nullptr, 0));
    EXPECT_FALSE(buffer.IsEqualData(bytes, 1));
    // A negative count never matches, even though the buffer is empty and the pointer is null.
    EXPECT_FALSE(buffer.IsEqualData(nullptr, -1));
}

// Neither plain == nor a byte comparison would pass here. Under == a NaN differs from itself, and
// byte by byte 0.0f differs from -0.0f in its sign bit, yet both pairs must count as equal.
TEST(DataBuffer, NumbersCompareNumericallyAndANaNEqualsItself) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    CDataBuffer single;
    single.WriteFloat(nan);
    EXPECT_TRUE(single.IsEqualFloat(nan));
    EXPECT_FALSE(single.IsEqualFloat(0.0f));
    single.WriteFloat(0.0f);
    EXPECT_TRUE(single.IsEqualFloat(-0.0f));
    EXPECT_FALSE(single.IsEqualFloat(nan));

    const double wideNan = std::numeric_limits<double>::quiet_NaN();
    CDataBuffer wide;
    wide.WriteDouble(wideNan);
    EXPECT_TRUE(wide.IsEqualDouble(wideNan));
    EXPECT_FALSE(wide.IsEqualDouble(1.0));
}
