// Tests of named values and the list serializers: the stored names, partial reads, and lists
// whose stored count the items do not bear out.
#include "Orvik/Serialization/SerializableNamedValue.h"
#include "Orvik/Serialization/StdContainerSerializer.h"

#include "Orvik/Serialization/MemDataObject.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <vector>

using namespace Orvik::Serialization;
using OrvikTest::ReadText;

TEST(SerializableNamedValue, StoresNameAndValueOfEachInstance) {
    CMemDataObject stream;
    ASSERT_TRUE((TSerializableNamedValue<int>("gain", 3).Serialize(stream)));
    // Checks the key "name" directly in the stream, because a round trip alone would also pass if
    // writer and reader agreed on a different key.
    EXPECT_EQ(ReadText(stream, "name"), "gain");
    TSerializableNamedValue<int> intPair;
    ASSERT_TRUE(intPair.DeSerialize(stream));
    EXPECT_STREQ(intPair.name.GetText(), "gain");
    EXPECT_EQ(intPair.value, 3);

    CMemDataObject floats;
    TSerializableNamedValue<float>("f", 0.5f).Serialize(floats);
    TSerializableNamedValue<float> floatPair;
    ASSERT_TRUE(floatPair.DeSerialize(floats));
    EXPECT_EQ(floatPair.value, 0.5f);

    CMemDataObject texts;
    // An empty name is stored as an empty text rather than left out, since a missing "name" could
    // not be read back below.
    TSerializableNamedValue<char*>("", "text").Serialize(texts);
    EXPECT_EQ(ReadText(texts, "name"), "");
    TSerializableNamedValue<char*> textPair;
    ASSERT_TRUE(textPair.DeSerialize(texts));
    EXPECT_STREQ(textPair.value.GetText(), "text");
}

TEST(SerializableNamedValue, AMissingValueStillTakesTheName) {
    CMemDataObject stream;
    stream.WriteString("name", "only");
    TSerializableNamedValue<int> pair;
    // A marker that the failed read must leave in place. The name is taken even though the value
    // is missing, so after a false result the pair may be half updated.
    pair.value = 4;
    EXPECT_FALSE(pair.DeSerialize(stream));
    EXPECT_STREQ(pair.name.GetText(), "only");
    EXPECT_EQ(pair.value, 4);
}

TEST(SerializableNamedValue, NamedPointerWritesAndReadsTheBorrowedObject) {
    // The named pointer does not own its object: held and target are locals that must outlive the
    // wrappers, and nothing here passes ownership.
    OrvikTest::CIntHolder held(3);
    CMemDataObject stream;
    ASSERT_TRUE((TSerializableNamedPointer<OrvikTest::CIntHolder>("p", &held).Serialize(stream)));
    OrvikTest::CIntHolder target;
    // Reading fills the existing target through the pointer instead of creating an object, and the
    // empty name given here is replaced by the stored "p".
    TSerializableNamedPointer<OrvikTest::CIntHolder> reader("", &target);
    ASSERT_TRUE(reader.DeSerialize(stream));
    EXPECT_EQ(target.x, 3);
    EXPECT_STREQ(reader.name.GetText(), "p");
}

namespace {

using CPairs = std::list<TSerializableNamedValue<int>>;

// Builds pairs named by their index with ten times the index as value, so a count of 3 gives v0 =
// 0, v1 = 10 and v2 = 20. The tests can tell from name and value which item they got.
CPairs MakePairs(int count) {
    CPairs pairs;
    // The temporary name string dies at the end of each pass, so this relies on the pair keeping
    // its own copy of the text.
    for (int i = 0; i < count; ++i)
        pairs.emplace_back(("v" + std::to_string(i)).c_str(), i * 10);
    return pairs;
}

} // namespace

TEST(StdContainerSerializer, UsesThePrefixForTheCountAndTheItems) {
    const CPairs pairs = MakePairs(2);
    CMemDataObject plain;
    // A null prefix leaves the bare names "Count", "0" and "1"; with "Point" the same list gives
    // "PointCount", "Point0" and "Point1". The prefix lets several lists share one stream without
    // clashing.
    ASSERT_TRUE((TStdContainerSerializer<CPairs>(pairs, nullptr).Serialize(plain)));
    EXPECT_TRUE(plain.HasValue("Count"));
    EXPECT_TRUE(plain.HasValue("0"));
    EXPECT_TRUE(plain.HasValue("1"));
    CMemDataObject prefixed;
    ASSERT_TRUE((TStdContainerSerializer<CPairs>(pairs, "Point").Serialize(prefixed)));
    EXPECT_TRUE(prefixed.HasValue("PointCount"));
    EXPECT_TRUE(prefixed.HasValue("Point1"));

    CPairs read = MakePairs(1);
    // The extra parentheses are needed: without them the preprocessor would split the macro
    // argument at the comma between the template arguments.
    ASSERT_TRUE((TStdContainerDeSerializer<TSerializableNamedValue<int>, CPairs>(read, "Point").DeSerialize(prefixed)));
    ASSERT_EQ(read.size(), 3u); // appended to what the list held
    EXPECT_STREQ(read.back().name.GetText(), "v1");
    EXPECT_EQ(read.back().value, 10);
}

TEST(StdContainerSerializer, StopsAtTheFirstItemThatFails) {
    CMemDataObject stream;
    // The temporary list lives until the end of this statement, so it is still there while
    // Serialize runs, even if the serializer merely refers to it.
    TStdContainerSerializer<CPairs>(MakePairs(3), nullptr).Serialize(stream);
    // Leaves a gap in the middle while "Count" still says 3. Item "2" is present but lies behind
    // the gap, so it is not reached and the list ends up with v0 alone.
    stream.RemoveValue("1");
    CPairs read;
    EXPECT_FALSE((TStdContainerDeSerializer<TSerializableNamedValue<int>, CPairs>(read, nullptr).DeSerialize(stream)));
    ASSERT_EQ(read.size(), 1u);
    EXPECT_STREQ(read.front().name.GetText(), "v0");
}

TEST(StdContainerSerializer, AnAbsurdCountCostsOnlyTheItemsPresent) {
    // Counts every read, so the test sees how far the reader went.
    class CCountingStream : public CMemDataObject {
    public:
        // Counts the call before passing it on, so a read that fails is counted too.
        bool ReadObject(const char* name, IDeSerialize& object) const override {
            ++reads;
            return CMemDataObject::ReadObject(name, object);
        }
        // Mutable because ReadObject is const.
        mutable int reads = 0;
    };
    CCountingStream stream;
    TStdContainerSerializer<CPairs>(MakePairs(2), nullptr).Serialize(stream);
    stream.WriteInt("Count", 2000000000);
    // A vector, so that reserving room for the stored count up front would show as a request for
    // two billion pairs.
    std::vector<TSerializableNamedValue<int>> read;
    EXPECT_FALSE((TStdContainerDeSerializer<TSerializableNamedValue<int>, std::vector<TSerializableNamedValue<int>>>(
                      read, nullptr)
                      .DeSerialize(stream)));
    EXPECT_EQ(read.size(), 2u);
    // Two reads succeed and the third, for the absent item "2", fails and ends the loop.
    EXPECT_EQ(stream.reads, 3);
}

TEST(StdContainerSerializer, WritesListsOfPointers) {
    OrvikTest::CIntHolder first(1), second(2);
    // The serializer writes the objects behind the pointers, in the same layout as a list of
    // values; the vector borrows them from the locals above.
    const std::vector<OrvikTest::CIntHolder*> pointers = {&first, &second};
    CMemDataObject stream;
    ASSERT_TRUE((TStdContainerSerializer<std::vector<OrvikTest::CIntHolder*>>(pointers, "P").Serialize(stream)));
    OrvikTest::CIntHolder read;
    ASSERT_TRUE(stream.ReadObject("P1", read));
    EXPECT_EQ(read.x, 2);
}
