// Tests of the memory data object: one buffer per name, kind checks, and its saved form in other
// stores, with damaged and absurd saved forms.
#include "Orvik/Serialization/MemDataObject.h"

#include "Orvik/Serialization/XmlDataObject.h"
#include "StreamTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

using namespace Orvik::Serialization;
using OrvikTest::CIntHolder;
using OrvikTest::ReadText;

namespace {

// A store with a value of every kind and a nested object holding a further store.
void Fill(CMemDataObject& store) {
    // ExpectSameValues repeats these literals, so a value changed or added here needs the same
    // change there.
    store.WriteBool("on", true);
    store.WriteInt("n", -7);
    store.WriteFloat("f", 0.25f);
    store.WriteDouble("d", 1e-3);
    store.WriteString("s", "text");
    // The size is passed explicitly because the first byte is 0; anything that measured this as a
    // C string would find it empty.
    store.WriteData("raw", "\x00\xff", 2);
    store.WriteObject("inner", CIntHolder(12));
}

// True when the two stores hold the same names with equal values.
void ExpectSameValues(const CMemDataObject& expected, const CMemDataObject& actual) {
    // The count is what reveals surplus names in the loaded store, since the lines below look up
    // only the names that Fill writes.
    EXPECT_EQ(actual.GetValuesCount(), expected.GetValuesCount());
    EXPECT_TRUE(actual.FindValue("on")->IsEqualBool(true));
    EXPECT_TRUE(actual.FindValue("n")->IsEqualInt(-7));
    EXPECT_TRUE(actual.FindValue("f")->IsEqualFloat(0.25f));
    EXPECT_TRUE(actual.FindValue("d")->IsEqualDouble(1e-3));
    EXPECT_TRUE(actual.FindValue("s")->IsEqualString("text"));
    EXPECT_TRUE(actual.FindValue("raw")->IsEqualData("\x00\xff", 2));
    CIntHolder inner;
    EXPECT_TRUE(actual.ReadObject("inner", inner));
    EXPECT_EQ(inner.x, 12);
}

} // namespace

TEST(MemDataObject, ReadsCheckTheWrittenKind) {
    CMemDataObject store;
    store.WriteFloat("g", 1.5f);
    double asDouble = 0.0;
    // No conversion takes place between kinds: a float does not read as a double, even though 1.5
    // fits both exactly.
    EXPECT_FALSE(store.ReadDouble("g", asDouble));
    float asFloat = 0.0f;
    EXPECT_TRUE(store.ReadFloat("g", asFloat));
    EXPECT_EQ(asFloat, 1.5f);
    EXPECT_FALSE(store.ReadFloat("missing", asFloat));
}

TEST(MemDataObject, KeepsOneEntryPerNameWithTheLastValue) {
    CMemDataObject store;
    store.WriteInt("x", 1);
    // A later write replaces the kind along with the value, so the int is gone and the count stays
    // at 1.
    store.WriteString("x", "two");
    EXPECT_EQ(store.GetValuesCount(), 1);
    EXPECT_EQ(ReadText(store, "x"), "two");
    // Names are case-sensitive, so "X" is a second entry next to "x".
    store.WriteString("X", "case");
    EXPECT_EQ(store.GetValuesCount(), 2);
    EXPECT_TRUE(store.RemoveValue("x"));
    // Removing a name that is no longer there also returns true; the result does not tell whether
    // anything was removed.
    EXPECT_TRUE(store.RemoveValue("x"));
    EXPECT_FALSE(store.HasValue("x"));
    // A failed write leaves no value of that name.
    store.WriteInt("y", 1);
    EXPECT_FALSE(store.WriteData("y", nullptr, 5));
    EXPECT_FALSE(store.HasValue("y"));
    store.RemoveAllValues();
    EXPECT_EQ(store.GetValuesCount(), 0);
}

TEST(MemDataObject, EmptyStringIsOneNulByte) {
    CMemDataObject store;
    store.WriteString("s", "");
    EXPECT_EQ(ReadText(store, "s"), "");
    CMemDataObject saved;
    // Saving one store into another turns its entries into numbered objects, so the string under
    // "s" is found as "Item0".
    store.Serialize(saved);
    // The saved buffer's raw "value", read as the stream holds it.
    class CValueBytes : public IDeSerialize {
    public:
        // Returns true whatever the read gave, so that the ASSERT on ReadObject covers the
        // presence of the item and the comparison at the end covers its bytes.
        bool DeSerialize(const IReadDataStream& stream) override {
            bytes = OrvikTest::ReadBytes(stream, "value");
            return true;
        }
        // Stays without a value if "value" cannot be read, which keeps a failed read distinct from
        // an empty block.
        std::optional<std::vector<unsigned char>> bytes;
    };
    CValueBytes item;
    ASSERT_TRUE(saved.ReadObject("Item0", item));
    // The braces make a vector with one element of value 0, not a vector of length 0. An empty
    // text thus keeps its terminator in the saved form.
    EXPECT_EQ(item.bytes, std::vector<unsigned char>{0});
}

TEST(MemDataObject, SurvivesAnXmlRoundTripWithANestedObject) {
    CMemDataObject store;
    Fill(store);
    CXmlDataObject xml("Root");
    ASSERT_TRUE(xml.WriteObject("state", store));
    char* text = nullptr;
    ASSERT_TRUE(xml.SaveToText(text));
    // Copied and freed straight away, so the checks that follow can end the test without leaking
    // the buffer from SaveToText.
    const std::string saved(text);
    delete[] text;
    // "AQ==" is base64 for the single byte 01, the stored form of the bool true written under
    // "on".
    EXPECT_NE(saved.find("<type>1</type><value>AQ==</value>"), std::string::npos);

    // Loads into a fresh document, so nothing can be left over from the one that was written.
    CXmlDataObject loadedXml("Root");
    ASSERT_TRUE(loadedXml.LoadFromText(saved.data(), static_cast<int>(saved.size())));
    CMemDataObject loaded;
    ASSERT_TRUE(loadedXml.ReadObject("state", loaded));
    ExpectSameValues(store, loaded);
}

TEST(MemDataObject, LoadsThePresentItemsOfAnOverstatedCount) {
    CMemDataObject store;
    store.WriteInt("a", 1);
    store.WriteInt("b", 2);
    CMemDataObject saved;
    ASSERT_TRUE(store.Serialize(saved));
    // Replaces the true count of 2. The loader then looks for a third item that does not exist: it
    // reports failure but keeps "a" and "b".
    saved.WriteInt("ItemsCount", 3);
    CMemDataObject loaded;
    EXPECT_FALSE(loaded.DeSerialize(saved));
    EXPECT_EQ(loaded.GetValuesCount(), 2);
}

TEST(MemDataObject, AnAbsurdCountStopsAtTheFirstMissingItem) {
    CMemDataObject saved;
    saved.WriteInt("ItemsCount", 2000000000);
    saved.WriteString("ItemName0", "a");
    CDataBuffer item;
    item.WriteInt(4);
    saved.WriteObject("Item0", item);
    // The time limit guards against work that grows with the stored count. A loader that tried all
    // two billion items would overrun five seconds, while one that stops at the absent second item
    // finishes at once.
    const auto start = std::chrono::steady_clock::now();
    CMemDataObject loaded;
    EXPECT_FALSE(loaded.DeSerialize(saved));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    int value = 0;
    // The item before the gap stays loaded although the read as a whole failed.
    EXPECT_TRUE(loaded.ReadInt("a", value));
    EXPECT_EQ(value, 4);
}

TEST(MemDataObject, SkipsItemsMissingTheirNameOrTheirBufferAndKeepsTheFirstOfTwoNames) {
    CMemDataObject saved;
    // Items 0 and 1 each lack one half, and loading goes on past them, unlike the test above where
    // name and buffer are both absent and the loop ends. Item 2 gives "y" the value 2, and item 3
    // repeats the name and is dropped, so one entry remains.
    saved.WriteInt("ItemsCount", 4);
    CDataBuffer one, two, three;
    one.WriteInt(1);
    two.WriteInt(2);
    three.WriteInt(3);
    saved.WriteObject("Item0", one);     // no name
    saved.WriteString("ItemName1", "x"); // no buffer
    saved.WriteObject("Item2", two);
    saved.WriteString("ItemName2", "y");
    saved.WriteObject("Item3", three);
    saved.WriteString("ItemName3", "y");
    CMemDataObject loaded;
    EXPECT_FALSE(loaded.DeSerialize(saved));
    EXPECT_EQ(loaded.GetValuesCount(), 1);
    // While loading, the first of two equal names wins; direct writes work the other way round,
    // where the last value replaces the earlier one.
    EXPECT_TRUE(loaded.FindValue("y")->IsEqualInt(2));
}
