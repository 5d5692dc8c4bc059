// Tests of the XML data object: the file layout, the number texts, the read quirks, the three
// layouts, loading and saving (atomic), and the refusal of damaged or hostile documents.
#include "Orvik/Serialization/XmlDataObject.h"

#include "Orvik/Serialization/XmlGuard.h"
#include "StreamTestSupport.h"
#include "Support/CommaDecimalLocale.h"
#include "Support/FileSizeLimit.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

using namespace Orvik::Serialization;
using OrvikTest::CAllKinds;
using OrvikTest::FileBytes;
using OrvikTest::ReadBytes;
using OrvikTest::ReadText;
using OrvikTest::WriteFileBytes;

namespace {

// The exact bytes SaveFile must give for a default CAllKinds: each line ends in CR LF and each
// level is indented by four blanks. The blob AQID is the base64 of the bytes 1, 2, 3, whose 24
// bits split into the six-bit values 0, 16, 8, 3, the letters A, Q, I, D. 0.10000000149 is the
// float nearest to 0.1 in eleven significant digits.
constexpr const char* kWorkedExample = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n"
                                       "<Root>\r\n"
                                       "    <enabled>1</enabled>\r\n"
                                       "    <count>-3</count>\r\n"
                                       "    <gain>0.10000000149</gain>\r\n"
                                       "    <rate>44100</rate>\r\n"
                                       "    <label>a&lt;b</label>\r\n"
                                       "    <blob>AQID</blob>\r\n"
                                       "    <curve>\r\n"
                                       "        <isNull>1</isNull>\r\n"
                                       "    </curve>\r\n"
                                       "</Root>\r\n";

// SaveToText hands out an array that the caller must free with delete[]; the unique_ptr does so
// after the returned string has taken its copy. A null text becomes an empty string, because a
// std::string must not be built from a null pointer.
std::string SavedText(const CXmlDataObject& store) {
    char* text = nullptr;
    EXPECT_TRUE(store.SaveToText(text));
    const std::unique_ptr<char[]> owned(text);
    return text != nullptr ? text : "";
}

// The length goes along as an int, so the text may hold any byte, but its size must fit an int.
bool LoadText(CXmlDataObject& store, const std::string& text) {
    return store.LoadFromText(text.data(), static_cast<int>(text.size()));
}

// A store loaded from a document of root "Root" with the given children.
bool LoadChildren(CXmlDataObject& store, const std::string& children) {
    return LoadText(store, "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Root>" + children + "</Root>");
}

class XmlDataObjectFiles : public ::testing::Test {
protected:
    // googletest builds a new fixture object for each test, so each test gets its own folder
    // member and tests may reuse file names.
    OrvikTest::CTemporaryFolder m_folder;
};

} // namespace

TEST_F(XmlDataObjectFiles, SavesTheLayoutExampleByteForByte) {
    CXmlDataObject store("Root");
    ASSERT_TRUE(CAllKinds().Serialize(store));
    const std::string path = m_folder.File("example.xml");
    ASSERT_TRUE(store.SaveFile(path.c_str()));
    EXPECT_EQ(FileBytes(path), kWorkedExample);
}

TEST(XmlDataObject, SavesToTextOnOneLine) {
    CXmlDataObject store("Root");
    ASSERT_TRUE(CAllKinds().Serialize(store));
    // The text form holds the same elements as the file form, but has no line breaks or
    // indentation, not even after the declaration.
    EXPECT_EQ(SavedText(store), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Root><enabled>1</enabled><count>-3</count>"
                                "<gain>0.10000000149</gain><rate>44100</rate><label>a&lt;b</label><blob>AQID</blob>"
                                "<curve><isNull>1</isNull></curve></Root>");
}

TEST_F(XmlDataObjectFiles, WritesClassicNumbersInACommaDecimalLocale) {
    OrvikTest::CCommaDecimalLocale comma;
    // Under a locale with a decimal point the comparisons below would pass without proving
    // anything, so the test stops here unless the comma is in force. The locale object then stays
    // alive through both the save and the load.
    ASSERT_TRUE(comma.IsActive());
    CXmlDataObject store("Root");
    ASSERT_TRUE(CAllKinds().Serialize(store));
    const std::string path = m_folder.File("comma.xml");
    ASSERT_TRUE(store.SaveFile(path.c_str()));
    EXPECT_EQ(FileBytes(path), kWorkedExample);
    CXmlDataObject loaded("Root");
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    CAllKinds read;
    // A default CAllKinds already holds 0.1f and 44100, as the worked example shows. Both are
    // cleared so that a read that finds the element but fails to parse the number cannot pass.
    read.gain = 0.0f;
    read.rate = 0.0;
    ASSERT_TRUE(read.DeSerialize(loaded));
    EXPECT_EQ(read.gain, 0.1f);
    EXPECT_EQ(read.rate, 44100.0);
}

TEST_F(XmlDataObjectFiles, ReadsBackEveryKindAfterSaveAndLoad) {
    CXmlDataObject store("Root");
    CAllKinds written;
    written.enabled = false;
    // The lowest int has no positive counterpart, so a reader that collects the digits as a
    // positive int and negates them afterwards would overflow on this value.
    written.count = std::numeric_limits<int>::min();
    written.gain = 1e-40f; // a denormal float
    written.rate = 0.1;
    // Blanks at the start, in the middle and at the end must survive although a text of blanks
    // only is dropped on loading, and the markup characters must come back unescaped.
    written.label = "  two  blanks  & <markup> \"quoted\" 'single' \x01\x1f\t\n end ";
    written.blob = {0, 255, 128, 7};
    ASSERT_TRUE(written.Serialize(store));
    const std::string path = m_folder.File("kinds.xml");
    ASSERT_TRUE(store.SaveFile(path.c_str()));
    // Control characters are stored as references with two upper-case hexadecimal digits, so byte
    // 31 becomes &#x1F;. Tab and line feed are written this way too, which keeps them apart from
    // the white space used for layout.
    EXPECT_NE(FileBytes(path).find("&#x01;&#x1F;&#x09;&#x0A;"), std::string::npos);

    // The store is built with another root name than the file has; the load must take the root of
    // the file, and the reads then work on that.
    CXmlDataObject loaded("Other");
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    CAllKinds read;
    ASSERT_TRUE(read.DeSerialize(loaded));
    EXPECT_EQ(read.enabled, written.enabled);
    EXPECT_EQ(read.count, written.count);
    EXPECT_EQ(read.gain, written.gain);
    EXPECT_EQ(read.rate, written.rate);
    EXPECT_EQ(read.label, written.label);
    EXPECT_EQ(read.blob, written.blob);
}

TEST(XmlDataObject, FloatsAndDoublesReadBackExactly) {
    // The table covers the edges of the range: negative zero, the smallest denormal, the largest
    // finite value and the smallest normal one, besides fractions such as 1/3 that have no finite
    // binary form.
    const float floats[] = {0.1f, -0.0f, 1e-45f, 3.4028235e38f, -1.17549435e-38f, 12345.678f, 1.0f / 3.0f};
    const double doubles[] = {0.1, -0.0, 4.9e-324, 1.7976931348623157e308, 1.0 / 3.0, 44100.0, -2.5e-300};
    CXmlDataObject store("Root");
    for (float value : floats) {
        SCOPED_TRACE(value);
        // Every round writes the same name. This works because a write replaces the earlier
        // element; if the old one stayed, the read would return it, since the first of two
        // elements wins.
        ASSERT_TRUE(store.WriteFloat("f", value));
        float read = 7.0f;
        ASSERT_TRUE(store.ReadFloat("f", read));
        // The bytes are compared because -0.0f == 0.0f is true, so a lost sign would go unnoticed
        // with an ordinary comparison.
        EXPECT_EQ(std::memcmp(&read, &value, sizeof value), 0);
    }
    for (double value : doubles) {
        SCOPED_TRACE(value);
        ASSERT_TRUE(store.WriteDouble("d", value));
        double read = 7.0;
        ASSERT_TRUE(store.ReadDouble("d", read));
        EXPECT_EQ(std::memcmp(&read, &value, sizeof value), 0);
    }
}

// A repeated write removes the old element and appends the new one instead of changing it in
// place. After x=1, y=2, x=3 the order is therefore y, x, and code that relies on the order of
// elements must expect this.
TEST(XmlDataObject, WritingANameAgainLeavesOneElementStandingLast) {
    CXmlDataObject store("Root");
    store.WriteInt("x", 1);
    store.WriteInt("y", 2);
    store.WriteInt("x", 3);
    EXPECT_EQ(SavedText(store), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Root><y>2</y><x>3</x></Root>");
}

TEST(XmlDataObject, ReadsTheFirstOfTwoElementsOfOneName) {
    CXmlDataObject store("Root");
    // Two elements of one name can only be brought in by loading here, as a second WriteInt would
    // remove the first.
    ASSERT_TRUE(LoadChildren(store, "<x>1</x><x>2</x>"));
    int value = 0;
    EXPECT_TRUE(store.ReadInt("x", value));
    EXPECT_EQ(value, 1);
}

TEST(XmlDataObject, ReadsStringsAsStoredAndLeavesTheTextWhenMissing) {
    CXmlDataObject store("Root");
    ASSERT_TRUE(LoadChildren(store, "<empty/><nested><a>1</a></nested><blanks>   </blanks>"));
    EXPECT_EQ(ReadText(store, "empty"), "");
    EXPECT_EQ(ReadText(store, "nested"), ""); // first child is no text
    EXPECT_EQ(ReadText(store, "blanks"), ""); // a text of blanks only is dropped by the reader
    // A failed read must leave the caller's pointer alone. The check on it compares addresses, so
    // even a fresh copy of the same text would be noticed.
    char sentinel[] = "kept";
    char* text = sentinel;
    EXPECT_FALSE(store.ReadString("missing", text));
    EXPECT_EQ(text, sentinel);
}

TEST(XmlDataObject, ParsesNumberTextsAsAnInputStreamDoes) {
    struct Case {
        const char* text;
        // True when the element holds some text, even if that text is no number: "abc" counts as
        // found and leaves 99. Callers therefore cannot take a true result as proof that the
        // variable was set.
        bool found;
        // A number beyond the int range leaves the variable as it was: 99999999999 gives 99, not
        // the largest int. "12abc" gives 12, as reading stops at the first character that cannot
        // belong to the number.
        int intValue;
        bool boolValue;
    };
    // The variables start at 99 and true; an unparsed text leaves them.
    const Case cases[] = {
        {"12abc", true, 12, true}, {"abc", true, 99, true},         {"  -3", true, -3, true},
        {"2", true, 2, true},      {"true", true, 99, true},        {"0", true, 0, false},
        {"1", true, 1, true},      {"99999999999", true, 99, true}, {"", false, 99, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        CXmlDataObject store("Root");
        // The last row needs an element without any text child, which is what loading <v/> gives.
        // Such an element reads as not found, unlike one whose text fails to parse.
        if (*c.text != '\0')
            store.WriteString("v", c.text);
        else
            ASSERT_TRUE(LoadChildren(store, "<v/>"));
        int intValue = 99;
        bool boolValue = true;
        EXPECT_EQ(store.ReadInt("v", intValue), c.found);
        EXPECT_EQ(store.ReadBool("v", boolValue), c.found);
        EXPECT_EQ(intValue, c.intValue);
        EXPECT_EQ(boolValue, c.boolValue);
    }
}

TEST(XmlDataObject, RefusesNonDecimalFloatTexts) {
    // The first three texts would give infinity or not-a-number if taken at face value. The reads
    // still return true, because the element has a text, but the variable keeps its 5.
    const char* texts[] = {"inf", "nan", "1e999", "0x10"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CXmlDataObject store("Root");
        store.WriteString("v", text);
        double value = 5.0;
        float single = 5.0f;
        EXPECT_TRUE(store.ReadDouble("v", value));
        EXPECT_TRUE(store.ReadFloat("v", single));
        // "0x10" reads as the 0 before the 'x', as an input stream takes it.
        EXPECT_EQ(value, std::strcmp(text, "0x10") == 0 ? 0.0 : 5.0);
    }
    CXmlDataObject store("Root");
    // 1e300 is a valid double but far above the largest float, about 3.4e38. Reading it as a float
    // must keep the old 5 instead of storing infinity.
    store.WriteDouble("big", 1e300);
    float single = 5.0f;
    EXPECT_TRUE(store.ReadFloat("big", single));
    EXPECT_EQ(single, 5.0f);
}

TEST_F(XmlDataObjectFiles, ZeroLengthDataReadsAsNoBytesBeforeAndAfterAFile) {
    CXmlDataObject store("Root");
    // A null pointer is accepted together with size 0. The element is still written, so empty data
    // stays distinct from a missing value.
    ASSERT_TRUE(store.WriteData("blob", nullptr, 0));
    EXPECT_EQ(SavedText(store), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Root><blob></blob></Root>");
    EXPECT_EQ(ReadBytes(store, "blob"), std::vector<unsigned char>());
    const std::string path = m_folder.File("empty.xml");
    ASSERT_TRUE(store.SaveFile(path.c_str()));
    CXmlDataObject loaded("Root");
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    // Both outputs start with values that cannot be the result, so the checks show that the read
    // really sets null and 0. The pointer is compared only and not followed.
    void* data = reinterpret_cast<void*>(0x1);
    int size = 5;
    EXPECT_TRUE(loaded.ReadData("blob", data, size));
    EXPECT_EQ(data, nullptr);
    EXPECT_EQ(size, 0);
}

TEST(XmlDataObject, RefusesDataTextThatIsNotBase64AndKeepsTheOutput) {
    // Each text breaks the coding in its own way: three characters do not fill a group of four,
    // '*' is not in the alphabet, a single digit before the padding carries six bits and so no
    // whole byte, and padding may not stand before further data.
    const char* texts[] = {"AQI", "AQ*D", "A===", "AQ==AQID"};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CXmlDataObject store("Root");
        store.WriteString("blob", text);
        char sentinel = 'x';
        // The address of a local variable stands in for a buffer the caller already had. A refused
        // text must change neither the pointer nor the size, even if its first characters could be
        // decoded.
        void* data = &sentinel;
        int size = 42;
        EXPECT_FALSE(store.ReadData("blob", data, size));
        EXPECT_EQ(data, &sentinel);
        EXPECT_EQ(size, 42);
    }
}

TEST(XmlDataObject, NestedObjectsReadBackAndMissingOnesFail) {
    CXmlDataObject store("Root");
    OrvikTest::CIntHolder inner(5);
    ASSERT_TRUE(store.WriteObject("inner", inner));
    OrvikTest::CIntHolder read;
    EXPECT_TRUE(store.ReadObject("inner", read));
    EXPECT_EQ(read.x, 5);
    OrvikTest::CIntHolder untouched(9);
    EXPECT_FALSE(store.ReadObject("missing", untouched));
    EXPECT_EQ(untouched.x, 9);
}

TEST_F(XmlDataObjectFiles, LoadsAnyRootAndFailsOnBadFiles) {
    const std::string other = m_folder.File("other.xml");
    WriteFileBytes(other, "<?xml version=\"1.0\"?>\n<Preset><x>4</x></Preset>\n");
    CXmlDataObject store("GlobalSettings");
    ASSERT_TRUE(store.LoadFile(other.c_str()));
    int x = 0;
    EXPECT_TRUE(store.ReadInt("x", x));
    EXPECT_EQ(x, 4);

    struct Case {
        const char* name;
        const char* content;
    };
    // The files fail for different reasons: a missing end tag, a document without an element, no
    // bytes at all, and an end tag of another name. Each must leave the store without a current
    // element, which the calls after the load depend on.
    const Case bad[] = {
        {"truncated.xml", "<?xml version=\"1.0\"?><Root><x>4</x>"},
        {"noelement.xml", "<?xml version=\"1.0\"?><!-- nothing -->"},
        {"empty.xml", ""},
        {"mismatch.xml", "<Root><x>4</y></Root>"},
    };
    for (const Case& c : bad) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder.File(c.name);
        WriteFileBytes(path, c.content);
        CXmlDataObject loaded("Root");
        EXPECT_FALSE(loaded.LoadFile(path.c_str()));
        // No current element: every read and write fails, nothing crashes.
        EXPECT_FALSE(loaded.WriteInt("x", 1));
        EXPECT_FALSE(loaded.ReadInt("x", x));
        EXPECT_FALSE(loaded.HasValue("x"));
        loaded.RemoveAllValues();
    }
    CXmlDataObject missing("Root");
    EXPECT_FALSE(missing.LoadFile(m_folder.File("none.xml").c_str()));
    // On some systems a folder can be opened like a file and fails only when it is read, so the
    // load has to notice that case as well.
    EXPECT_FALSE(missing.LoadFile(m_folder.Path().c_str()));
}

TEST_F(XmlDataObjectFiles, KeepsTheByteOrderMarkOnlyWhenTheLoadedFileHadOne) {
    // The body is laid out exactly as SaveFile writes it, so loading and saving reproduce it byte
    // for byte and the mark is the only thing that can differ.
    const std::string body = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\r\n<Root>\r\n    <x>1</x>\r\n</Root>\r\n";
    const std::string bom = "\xEF\xBB\xBF";
    const std::string withMark = m_folder.File("mark.xml");
    const std::string withoutMark = m_folder.File("plain.xml");
    WriteFileBytes(withMark, bom + body);
    WriteFileBytes(withoutMark, body);

    CXmlDataObject store("Root");
    ASSERT_TRUE(store.LoadFile(withMark.c_str()));
    ASSERT_TRUE(store.SaveFile(m_folder.File("mark-saved.xml").c_str()));
    EXPECT_EQ(FileBytes(m_folder.File("mark-saved.xml")), bom + body);
    // A later load of a file without the mark forgets it.
    ASSERT_TRUE(store.LoadFile(withoutMark.c_str()));
    ASSERT_TRUE(store.SaveFile(m_folder.File("plain-saved.xml").c_str()));
    EXPECT_EQ(FileBytes(m_folder.File("plain-saved.xml")), body);
}

TEST_F(XmlDataObjectFiles, ReadsFilesWithPlainLineFeeds) {
    const std::string path = m_folder.File("lf.xml");
    // The line break inside the text is CR LF while the others are plain LF. It reaches the reader
    // as a single line feed, and the white space around the element does not hide it.
    WriteFileBytes(path, "<Root>\n  <s>a\r\nb</s>\n</Root>\n");
    CXmlDataObject store("Root");
    ASSERT_TRUE(store.LoadFile(path.c_str()));
    EXPECT_EQ(ReadText(store, "s"), "a\nb");
}

TEST_F(XmlDataObjectFiles, FailedSaveLeavesTheOldFileUntouched) {
    const std::string path = m_folder.File("keep.xml");
    WriteFileBytes(path, "old content");
    CXmlDataObject store("Root");
    // With 4096 characters the document is far above the 64 bytes allowed below, so the save must
    // fail after it has begun to write.
    store.WriteString("text", std::string(4096, 'x').c_str());

    // The result is carried out of the block in a variable, so that the limit object is gone
    // before the checks run. It starts as true, the value the check rejects.
    bool saved = true;
    {
        const OrvikTest::CFileSizeLimit fullDisk(64);
        ASSERT_TRUE(fullDisk.IsSet());
        saved = store.SaveFile(path.c_str());
    }

    EXPECT_FALSE(saved);
    EXPECT_EQ(FileBytes(path), "old content");
    // One file means that only keep.xml is left; a temporary file abandoned by the failed save
    // would raise the count to two.
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 1);
    // Saving does not create missing parent folders; it reports failure.
    EXPECT_FALSE(store.SaveFile(m_folder.File("missing-folder/x.xml").c_str()));
}

TEST(XmlDataObject, TypedAndAttributeLayoutsStoreAndFindValues) {
    // Stores of the other layouts on the root of a fresh document.
    class CLayoutWriter : public ISerialize {
    public:
        bool Serialize(IWriteDataStream& stream) const override {
            // The name n is written at the start and again at the end, so each layout must show
            // that the second write replaces the first and moves the value to the end.
            bool ok = stream.WriteInt("n", 3);
            // The call stands before "&& ok", so it runs even after an earlier failure. With the
            // operands swapped, one failed write would skip the remaining ones.
            ok = stream.WriteString("s", "t") && ok;
            ok = stream.WriteBool("b", true) && ok;
            OrvikTest::CIntHolder inner(4);
            ok = stream.WriteObject("o", inner) && ok;
            return stream.WriteInt("n", 5) && ok;
        }
    };
    class CTyped : public CXmlDataObject {
    public:
        CTyped() : CXmlDataObject("Root") {}
        std::string Write(int mode) {
            // This second store works on the root element of the document itself, so what it
            // writes appears in the document's own SaveToText below.
            CXmlBaseDataObject store(m_element, mode);
            EXPECT_TRUE(CLayoutWriter().Serialize(store));
            int n = 0;
            EXPECT_TRUE(store.ReadInt("n", n));
            EXPECT_EQ(n, 5);
            OrvikTest::CIntHolder inner;
            EXPECT_TRUE(store.ReadObject("o", inner));
            EXPECT_EQ(inner.x, 4);
            EXPECT_EQ(ReadText(store, "s"), "t");
            char* saved = nullptr;
            EXPECT_TRUE(SaveToText(saved));
            const std::unique_ptr<char[]> owned(saved);
            return saved;
        }
    };
    // Here the tag tells the kind and the name moves into an attribute, also inside the nested
    // object.
    EXPECT_EQ(CTyped().Write(CXmlBaseDataObject::kTypedLayout),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Root><STRING name=\"s\">t</STRING><BOOL name=\"b\">1</BOOL>"
              "<OBJECT name=\"o\"><INTEGER name=\"x\">4</INTEGER></OBJECT><INTEGER name=\"n\">5</INTEGER></Root>");
    // Plain values become attributes of the element, and only objects get a child element, so n
    // stands last among the attributes but before the element o.
    EXPECT_EQ(CTyped().Write(CXmlBaseDataObject::kAttributeLayout),
              "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Root s=\"t\" b=\"1\" n=\"5\"><o x=\"4\" /></Root>");
}

TEST(XmlDataObject, AttributeLayoutRemovesAttributesAndElements) {
    class CAttributes : public CXmlDataObject {
    public:
        CAttributes() : CXmlDataObject("Root") {}
        // The store works on an element owned by the document, so the document has to outlive it.
        CXmlBaseDataObject Store() { return CXmlBaseDataObject(m_element, kAttributeLayout); }
    };
    CAttributes document;
    CXmlBaseDataObject store = document.Store();
    store.WriteInt("a", 1);
    store.WriteInt("b", 2);
    OrvikTest::CNothing nothing;
    store.WriteObject("c", nothing);
    EXPECT_TRUE(store.HasValue("a"));
    EXPECT_TRUE(store.HasValue("c"));
    EXPECT_TRUE(store.RemoveValue("a"));
    EXPECT_FALSE(store.HasValue("a"));
    // The values now sit in two places, b as an attribute and c as a child element, and one call
    // has to clear both. The root element itself stays.
    store.RemoveAllValues();
    EXPECT_FALSE(store.HasValue("b"));
    EXPECT_FALSE(store.HasValue("c"));
    EXPECT_EQ(SavedText(document), "<?xml version=\"1.0\" encoding=\"utf-8\" ?><Root />");
}

TEST(XmlDataObject, RefusesDocumentsNestedBeyondTheLimitWithoutOverflowing) {
    // The root counts as the first level, so a document exactly at the limit loads and one level
    // more is refused. A parser that calls itself for each level could use up the stack at 100000,
    // so the refusal has to come before such a descent.
    const int depths[] = {kMaximumXmlNesting, kMaximumXmlNesting + 1, 100000};
    for (int depth : depths) {
        SCOPED_TRACE(depth);
        std::string text;
        for (int i = 0; i < depth; ++i)
            text += "<a>";
        for (int i = 0; i < depth; ++i)
            text += "</a>";
        CXmlDataObject store("Root");
        EXPECT_EQ(LoadText(store, text), depth <= kMaximumXmlNesting);
    }
}

TEST(XmlDataObject, LoadFromTextNeedsAWholeDocument) {
    CXmlDataObject store("Root");
    EXPECT_FALSE(LoadText(store, "<Root><x>1</x>"));
    EXPECT_FALSE(store.LoadFromText(nullptr, 5));
    EXPECT_FALSE(LoadText(store, ""));
    // The root is named State while the store was built with Root; saving again must give State,
    // so the loaded root replaces the one from the constructor.
    const std::string text = SavedText(CXmlDataObject("State"));
    EXPECT_TRUE(LoadText(store, text));
    EXPECT_EQ(SavedText(store), text);
}

// A document whose root element is read and written in any layout.
class CLayoutDocument : public CXmlDataObject {
public:
    CLayoutDocument() : CXmlDataObject("Root") {}
    CXmlBaseDataObject Store(int layout) { return CXmlBaseDataObject(m_element, layout); }
};

TEST_F(XmlDataObjectFiles, EveryTextWrittenLoadsBackAsUtf8) {
    // Bytes that do not form UTF-8 are stored as their Windows-1252 characters, in every layout.
    const struct {
        const char* written;
        // The rule works byte by byte where no valid sequence starts. For ED A0 80, a coded
        // surrogate, each byte becomes a character of its own: ED gives C3 AD, A0 gives C2 A0, and
        // 80 gives the euro sign E2 82 AC.
        const char* read;
    } kTexts[] = {
        {"Caf\xE9", "Caf\xC3\xA9"},
        {"\x80 5", "\xE2\x82\xAC 5"},                     // the euro sign
        {"\xB5s", "\xC2\xB5s"},                           // the micro sign
        {"\x81\x8D", "\xC2\x81\xC2\x8D"},                 // undefined in Windows-1252
        {"Caf\xC3\xA9 \xE9", "Caf\xC3\xA9 \xC3\xA9"},     // UTF-8 kept beside a legacy byte
        {"\xC3(", "\xC3\x83("},                           // a broken sequence
        {"\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"}, // a UTF-8 surrogate is not UTF-8
    };
    const int layouts[] = {CXmlBaseDataObject::kElementLayout, CXmlBaseDataObject::kTypedLayout,
                           CXmlBaseDataObject::kAttributeLayout};
    const std::string path = m_folder.File("legacy.xml");
    for (int layout : layouts) {
        for (const auto& text : kTexts) {
            SCOPED_TRACE(std::to_string(layout) + ": " + text.read);
            CLayoutDocument written;
            CXmlBaseDataObject store = written.Store(layout);
            ASSERT_TRUE(store.WriteString("value", text.written));
            // Names follow the same rule as values. Depending on the layout, this name ends up as
            // a tag, as the value of a name attribute or as an attribute name, so all three places
            // must convert it.
            ASSERT_TRUE(store.WriteInt("n\xE9", 5));
            ASSERT_TRUE(written.SaveFile(path.c_str()));
            CLayoutDocument loaded;
            ASSERT_TRUE(loaded.LoadFile(path.c_str()));
            // The store is taken after the load, so that it gets the root element of the loaded
            // document.
            CXmlBaseDataObject values = loaded.Store(layout);
            EXPECT_EQ(ReadText(values, "value"), text.read);
            int number = 0;
            EXPECT_TRUE(values.ReadInt("n\xE9", number)); // looked up by the same rule
            EXPECT_EQ(number, 5);
            EXPECT_TRUE(values.ReadInt("n\xC3\xA9", number));
        }
    }
}

TEST(XmlDataObject, ReadsLegacyEightBitTextAsWindows1252) {
    CXmlDataObject store("Root");
    // The literal is split after \x93 because a hexadecimal escape takes in every hexadecimal
    // digit that follows, and C, a and f are such digits.
    ASSERT_TRUE(LoadText(store, "<?xml version=\"1.0\" encoding=\"windows-1252\" ?><Root><t>\x93"
                                "Caf\xE9\x94 "
                                "\xC3\xA9</t><n\xE9>2</n\xE9></Root>"));
    // Bytes 93 and 94 become the curly quotation marks, but the pair C3 A9 stays one character. A
    // valid UTF-8 sequence is kept even though the document declares an eight-bit encoding.
    EXPECT_EQ(ReadText(store, "t"), "\xE2\x80\x9C"
                                    "Caf\xC3\xA9\xE2\x80\x9D \xC3\xA9");
    int number = 0;
    EXPECT_TRUE(store.ReadInt("n\xC3\xA9", number));
    EXPECT_EQ(number, 2);
}

TEST(XmlDataObject, RefusesElementsWithMoreAttributesThanTheLimit) {
    for (int count : {kMaximumXmlAttributes, kMaximumXmlAttributes + 1, 40000}) {
        SCOPED_TRACE(count);
        std::string text = "<Root";
        // The numbered names keep the attributes distinct, since a repeated name is an error in
        // XML and could cause a refusal for another reason than the count.
        for (int i = 0; i < count; ++i)
            text += " a" + std::to_string(i) + "=\"1\"";
        text += "/>";
        CXmlDataObject store("Root");
        EXPECT_EQ(LoadText(store, text), count <= kMaximumXmlAttributes);
    }
}

TEST_F(XmlDataObjectFiles, RefusesFilesLargerThanTheBoundUnchanged) {
    const std::string path = m_folder.File("big.xml");
    const std::string text = "<Root><x>1</x></Root>";
    WriteFileBytes(path, text);
    CXmlDataObject store("Root");
    // The bound is inclusive: the text has 21 bytes, so it loads with a bound of 21 and is refused
    // with 20.
    EXPECT_TRUE(store.LoadFile(path.c_str(), text.size()));
    EXPECT_FALSE(store.LoadFile(path.c_str(), text.size() - 1));
    // A refused load also drops what the earlier load had brought in, so x is gone from the store.
    EXPECT_FALSE(store.HasValue("x"));
    EXPECT_EQ(FileBytes(path), text);
}
