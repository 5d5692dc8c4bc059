// Tests of the named-attribute serializer pair: the stored form, missing and absurd counts.
#include "Orvik/Serialization/NamedAttributesSerializer.h"

#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/Serialization/SerializableNamedValue.h"
#include "Orvik/Serialization/XmlDataObject.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

using namespace Orvik::Serialization;
using Orvik::Containers::CNamedAttributes;

TEST(NamedAttributesSerializer, StoresCountAndOnePairPerAttribute) {
    CNamedAttributes attributes;
    attributes.SetAttribute("width", "10");
    // Differs from the first name only in case and has an empty value, so the test covers both
    // case-sensitive names and the difference between an empty attribute and an absent one.
    attributes.SetAttribute("Width", "");
    CMemDataObject stream;
    ASSERT_TRUE(CNamedAttributesSerializer(&attributes).Serialize(stream));
    EXPECT_TRUE(stream.FindValue("count")->IsEqualInt(2));
    // Shows that the second item sits under the bare index "1" and reads as a name and value pair.
    // Which attribute it holds is not checked, so the test does not fix the order.
    TSerializableNamedValue<char*> pair;
    ASSERT_TRUE(stream.ReadObject("1", pair));

    CNamedAttributes read;
    // An attribute the stream does not contain. It must be gone afterwards, because reading
    // replaces the whole set instead of merging into it.
    read.SetAttribute("old", "x");
    ASSERT_TRUE(CNamedAttributesDeSerializer(&read).DeSerialize(stream));
    EXPECT_EQ(read.GetAttribute("old"), nullptr);
    EXPECT_STREQ(read.GetAttribute("width"), "10");
    EXPECT_STREQ(read.GetAttribute("Width"), "");
}

TEST(NamedAttributesSerializer, AnEmptySetStoresAZeroCountAndEmptiesTheTarget) {
    CNamedAttributes empty;
    CMemDataObject stream;
    ASSERT_TRUE(CNamedAttributesSerializer(&empty).Serialize(stream));
    // The zero count is the one entry stored, so a reader can tell from the stream that the set
    // was saved empty.
    EXPECT_EQ(stream.GetValuesCount(), 1);
    EXPECT_TRUE(stream.FindValue("count")->IsEqualInt(0));
    CNamedAttributes target;
    target.SetAttribute("a", "b");
    EXPECT_TRUE(CNamedAttributesDeSerializer(&target).DeSerialize(stream));
    EXPECT_EQ(target.GetAttribute("a"), nullptr);
}

TEST(NamedAttributesSerializer, WithoutCountTheTargetIsEmptiedAndTheReadSucceeds) {
    CMemDataObject stream;
    CNamedAttributes target;
    target.SetAttribute("a", "b");
    // A stream without "count" is treated like an empty set: the read succeeds and clears the
    // target, so the caller gets no sign that the key was absent.
    EXPECT_TRUE(CNamedAttributesDeSerializer(&target).DeSerialize(stream));
    EXPECT_EQ(target.GetAttribute("a"), nullptr);
}

TEST(NamedAttributesSerializer, AMissingItemSetsAnEmptyAttributeAndEndsTheRead) {
    // Both counts promise more than the one item stored. With 2, the gap is the last item; with
    // 2000000000, a reader that carried on after the gap would keep the test busy for a very long
    // time.
    const int counts[] = {2, 2000000000};
    for (int count : counts) {
        SCOPED_TRACE(count);
        CMemDataObject stream;
        stream.WriteInt("count", count);
        stream.WriteObject("0", TSerializableNamedValue<char*>("a", "1"));
        CNamedAttributes target;
        EXPECT_FALSE(CNamedAttributesDeSerializer(&target).DeSerialize(stream));
        EXPECT_STREQ(target.GetAttribute("a"), "1");
        // Item 0 sets "a" to "1". Item 1 is absent, yet an attribute with an empty name and an
        // empty value is still set before the loop ends and the read returns false.
        EXPECT_STREQ(target.GetAttribute(""), "");
    }
}

TEST(NamedAttributesSerializer, AnIncompleteItemDoesNotEndTheRead) {
    CMemDataObject stream;
    stream.WriteInt("count", 2);
    // Writes a name without a value, so the item exists in the stream but its own read fails. That
    // is the difference from the test above, where the item is absent altogether.
    class CNameOnly : public ISerialize {
    public:
        bool Serialize(IWriteDataStream& item) const override { return item.WriteString("name", "a"); }
    };
    stream.WriteObject("0", CNameOnly());
    stream.WriteObject("1", TSerializableNamedValue<char*>("b", "2"));
    CNamedAttributes target;
    // The failure of item 0 is remembered in the result but does not stop the loop: "a" is set
    // with an empty text and "b" from item 1 still arrives.
    EXPECT_FALSE(CNamedAttributesDeSerializer(&target).DeSerialize(stream));
    EXPECT_STREQ(target.GetAttribute("a"), "");
    EXPECT_STREQ(target.GetAttribute("b"), "2");
}
