// Tests of the INI data object: case-insensitive names, one section per object, the removal rules,
// the file format, rewriting objects, and damaged values.
#include "Orvik/Serialization/IniDataObject.h"

#include "StreamTestSupport.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

using namespace Orvik::Serialization;
using OrvikTest::CAllKinds;
using OrvikTest::CIntHolder;
using OrvikTest::FileBytes;
using OrvikTest::ReadBytes;
using OrvikTest::ReadText;
using OrvikTest::WriteFileBytes;

namespace {

// The top store with access to its document, to look at the sections it made.
class CInspectableIni : public CIniDataObject {
public:
    CInspectableIni() : CIniDataObject("top") {}

    // Copies the names into strings, so the result does not depend on later changes to the
    // document, and sorts them so that the tests need not know the order of the sections.
    std::vector<std::string> Sections() const {
        CIniDocument::TNamesDepend names;
        m_held.GetAllSections(names);
        std::vector<std::string> sections;
        for (const auto& name : names)
            sections.emplace_back(name.pItem);
        std::sort(sections.begin(), sections.end());
        return sections;
    }

    // Returns the text as stored, before character references such as &#x0A; are turned back, or
    // null when the section or key is missing.
    const char* Raw(const char* section, const char* key) const { return m_held.GetValue(section, key, nullptr); }

    // The store of an object below the top one, as WriteObject and ReadObject build it.
    CIniBaseDataObject Store(const char* parentSection, const char* key) {
        // The returned store works on this object's own document through a pointer, so its writes
        // show up here at once and it must not outlive this object.
        return CIniBaseDataObject(parentSection, key, &m_held);
    }
};

// An object that writes an int "x" and a nested object "b" holding an int "y".
class CTwoLevels : public ISerializable {
public:
    bool Serialize(IWriteDataStream& stream) const override {
        // CIntHolder writes its number under "x", so both levels use the same key and only the
        // section tells them apart: 1 in the outer one, 2 in the inner one.
        const CIntHolder inner(2);
        return stream.WriteInt("x", 1) && stream.WriteObject("b", inner);
    }
    bool DeSerialize(const IReadDataStream&) override { return true; }
};

class IniDataObjectFiles : public ::testing::Test {
protected:
    // The test framework builds a new fixture for each test, so no two tests share this folder
    // object.
    OrvikTest::CTemporaryFolder m_folder;
};

} // namespace

TEST(IniDataObject, NamesDifferingInCaseAreTheSameValue) {
    CIniDataObject store("top");
    store.WriteInt("Gain", 1);
    store.WriteInt("gain", 2);
    int value = 0;
    EXPECT_TRUE(store.ReadInt("GAIN", value));
    EXPECT_EQ(value, 2);
    CIntHolder inner(3);
    store.WriteObject("Nested", inner);
    CIntHolder read;
    EXPECT_TRUE(store.ReadObject("NESTED", read));
    EXPECT_EQ(read.x, 3);
}

TEST(IniDataObject, NestedObjectsBecomeSectionsUnderTheirParent) {
    CInspectableIni store;
    const CTwoLevels object;
    ASSERT_TRUE(store.WriteObject("a", object));
    // There is no "top" section, because nothing was written directly into the top object; a
    // section appears with its first key.
    EXPECT_EQ(store.Sections(), (std::vector<std::string>{"top/a", "top/a/b"}));
    EXPECT_STREQ(store.Raw("top/a", "x"), "1");
    EXPECT_STREQ(store.Raw("top/a/b", "x"), "2");
}

TEST(IniDataObject, RemoveAllValuesTakesTheObjectAndItsNestedSectionsOnly) {
    CInspectableIni store;
    const CTwoLevels object;
    store.WriteObject("a", object);
    // "ab" begins with the same letters as "a". Removal has to match "top/a" itself and names that
    // go on with a slash; a bare prefix match would take "top/ab" too.
    store.WriteObject("ab", object);
    store.WriteInt("plain", 1);
    store.Store("top", "a").RemoveAllValues();
    EXPECT_EQ(store.Sections(), (std::vector<std::string>{"top", "top/ab", "top/ab/b"}));
    // A plain value of the parent is removed as a key.
    store.Store("top", "plain").RemoveAllValues();
    EXPECT_FALSE(store.HasValue("plain"));
}

TEST(IniDataObject, RemoveValueOfAnObjectLeavesItsNestedSections) {
    CInspectableIni store;
    const CTwoLevels object;
    store.WriteObject("a", object);
    EXPECT_TRUE(store.RemoveValue("a"));
    // RemoveValue takes the section "top/a" alone, unlike RemoveAllValues, so "top/a/b" stays
    // without its parent.
    EXPECT_EQ(store.Sections(), (std::vector<std::string>{"top/a/b"}));
    // A key and a section of one name: the key goes first, the section stays.
    store.WriteInt("b", 1);
    store.Store("top", "b").WriteInt("y", 2);
    EXPECT_TRUE(store.RemoveValue("b"));
    EXPECT_EQ(store.Raw("top", "b"), nullptr);
    // The name still counts as present because the section "top/b" remains; a second RemoveValue
    // would be needed to reach it.
    EXPECT_TRUE(store.HasValue("b"));
    EXPECT_EQ(store.Sections(), (std::vector<std::string>{"top", "top/a/b", "top/b"}));
}

TEST(IniDataObject, RewritingAnObjectLeavesNoStaleNestedSections) {
    CInspectableIni store;
    const CTwoLevels twoLevels;
    ASSERT_TRUE(store.WriteObject("a", twoLevels));
    // Adds "top/a/b/deeper" and "top/a/b/deeper/b", so the rewrite has four old sections to clear
    // over several levels.
    ASSERT_TRUE(store.Store("top/a", "b").WriteObject("deeper", twoLevels));
    // The object now writes only "x": nothing of its earlier nested objects may read back.
    const CIntHolder flat(9);
    ASSERT_TRUE(store.WriteObject("A", flat));
    // The rewrite used "A" for "a". The old sections must be found despite the case, and the new
    // one takes the spelling of the latest write.
    EXPECT_EQ(store.Sections(), (std::vector<std::string>{"top/A"}));
    CIntHolder nested(-1);
    EXPECT_FALSE(store.Store("top", "a").ReadObject("b", nested));
    EXPECT_EQ(nested.x, -1);
}

TEST(IniDataObject, AnObjectThatWritesNothingLeavesNoSection) {
    CInspectableIni store;
    OrvikTest::CNothing nothing;
    EXPECT_TRUE(store.WriteObject("empty", nothing));
    EXPECT_TRUE(store.Sections().empty());
    // An object without values leaves no trace, so reading it back fails just as for a name that
    // was never written.
    EXPECT_FALSE(store.ReadObject("empty", nothing));
}

TEST(IniDataObject, StringsKeepLineBreaksAndBlanksOnOneLine) {
    const char* texts[] = {"line\nbreak", "  lead and trail  ", "   ", "a & b <c> \"d\"", ""};
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        CInspectableIni store;
        ASSERT_TRUE(store.WriteString("s", text));
        // A raw line break would end the entry in the file and turn the rest of the text into a
        // line of its own.
        EXPECT_EQ(std::string(store.Raw("top", "s")).find('\n'), std::string::npos);
        EXPECT_EQ(ReadText(store, "s"), text);
    }
    CInspectableIni store;
    store.WriteString("s", "line\nbreak");
    EXPECT_STREQ(store.Raw("top", "s"), "line&#x0A;break");
}

TEST(IniDataObject, ParsesNumbersAsAnInputStreamDoes) {
    CIniDataObject store("top");
    store.WriteString("v", "7x");
    store.WriteString("w", "x");
    int value = 0;
    EXPECT_TRUE(store.ReadInt("v", value));
    EXPECT_EQ(value, 7);
    // For text without a leading number the read still returns true, because the key exists, and
    // the variable keeps its earlier 7. Only a missing key gives false, so true does not prove
    // that a number was parsed.
    EXPECT_TRUE(store.ReadInt("w", value));
    EXPECT_EQ(value, 7);
    EXPECT_FALSE(store.ReadInt("missing", value));
    EXPECT_EQ(value, 7);
}

TEST(IniDataObject, ReadsEmptyDataAsNoBytesAndRefusesDamagedData) {
    CIniDataObject store("top");
    store.WriteData("empty", nullptr, 0);
    EXPECT_EQ(ReadBytes(store, "empty"), std::vector<unsigned char>());
    store.WriteString("bad", "AQI");
    // The sentinel's address and the size 3 are values no successful read would give, so they show
    // that a refused read leaves both outputs alone.
    char sentinel = 'x';
    void* data = &sentinel;
    int size = 3;
    EXPECT_FALSE(store.ReadData("bad", data, size));
    EXPECT_EQ(data, &sentinel);
    EXPECT_EQ(size, 3);
    char* text = &sentinel;
    EXPECT_FALSE(store.ReadString("missing", text));
    EXPECT_EQ(text, &sentinel);
}

TEST_F(IniDataObjectFiles, WritesSectionsWithoutBlanksAndWithCrLf) {
    CIniDataObject store("top");
    CAllKinds values;
    values.label = "a\nb";
    ASSERT_TRUE(values.Serialize(store));
    const std::string path = m_folder.File("values.ini");
    ASSERT_TRUE(store.SaveFile(path.c_str()));
    // The float 0.1f is written with eleven significant digits, more than the nine that bring any
    // float back exactly, so the comparison with 0.1f below may be exact.
    EXPECT_EQ(FileBytes(path), "[top]\r\nenabled=1\r\ncount=-3\r\ngain=0.10000000149\r\nrate=44100\r\n"
                               "label=a&#x0A;b\r\nblob=AQID\r\n\r\n[top/curve]\r\nisNull=1\r\n");

    // The object name differs in case from the "[top]" in the file, so loading must match section
    // names without regard to case as well.
    CIniDataObject loaded("TOP");
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    CAllKinds read;
    // These members are changed first, so the expected values must come from the file and not from
    // the defaults of CAllKinds.
    read.count = 0;
    read.gain = 0.0f;
    read.label.clear();
    ASSERT_TRUE(read.DeSerialize(loaded));
    EXPECT_EQ(read.count, -3);
    EXPECT_EQ(read.gain, 0.1f);
    EXPECT_EQ(read.label, "a\nb");
    EXPECT_EQ(read.blob, values.blob);
}

TEST_F(IniDataObjectFiles, StringsKeepTheirBlanksThroughAFile) {
    const char* texts[] = {"  lead", "trail  ", "   ", " a b ", "\tTab\t"};
    CIniDataObject store("top");
    for (int i = 0; i < 5; ++i)
        store.WriteString(std::to_string(i).c_str(), texts[i]);
    const std::string path = m_folder.File("blanks.ini");
    ASSERT_TRUE(store.SaveFile(path.c_str()));
    // INI parsing trims blanks around a value, so those at the ends are stored as character
    // references. Without them "  lead" would come back as "lead".
    EXPECT_NE(FileBytes(path).find("0=&#x20;&#x20;lead\r\n"), std::string::npos);
    CIniDataObject loaded("top");
    ASSERT_TRUE(loaded.LoadFile(path.c_str()));
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(texts[i]);
        EXPECT_EQ(ReadText(loaded, std::to_string(i).c_str()), texts[i]);
    }
}

TEST_F(IniDataObjectFiles, SavesThroughAnOpenFileAndClosesIt) {
    CIniDataObject store("top");
    store.WriteInt("x", 1);
    const std::string path = m_folder.File("open.ini");
    // Binary mode keeps the bytes as the store writes them; text mode on Windows would turn each
    // line feed into another CR LF pair.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    // SaveFile closes the file itself, so the test must not call fclose. The bytes can be checked
    // right away because closing has flushed them.
    EXPECT_TRUE(store.SaveFile(file));
    EXPECT_EQ(FileBytes(path), "[top]\r\nx=1\r\n");
}

TEST_F(IniDataObjectFiles, LoadingReplacesTheTopObjectAndKeepsOtherSections) {
    const std::string path = m_folder.File("load.ini");
    WriteFileBytes(path, "[top]\nx=5\n[top/a]\ny=6\n");
    CInspectableIni store;
    store.WriteInt("stale", 1);
    // An empty parent gives the section the plain name "other", outside "top", so loading into the
    // top object must not touch it.
    store.Store("", "other").WriteInt("kept", 2);
    ASSERT_TRUE(store.LoadFile(path.c_str()));
    EXPECT_FALSE(store.HasValue("stale"));
    EXPECT_EQ(store.Sections(), (std::vector<std::string>{"other", "top", "top/a"}));
    EXPECT_FALSE(store.LoadFile(m_folder.File("missing.ini").c_str()));
    // A path that names a folder is refused like a missing file.
    EXPECT_FALSE(store.LoadFile(m_folder.Path().c_str()));
}

TEST_F(IniDataObjectFiles, FailedSaveLeavesTheOldFileUntouched) {
    const std::string path = m_folder.File("sub");
    CIniDataObject store("top");
    store.WriteInt("x", 1);
    EXPECT_FALSE(store.SaveFile(m_folder.File("missing/x.ini").c_str()));
    // A folder in the target's place cannot be replaced by a file.
    std::filesystem::create_directory(path);
    // The file inside keeps the folder from being empty, so it cannot be replaced in passing, and
    // its contents show whether the failed save touched it.
    WriteFileBytes(path + "/inside", "old");
    EXPECT_FALSE(store.SaveFile(path.c_str()));
    EXPECT_EQ(FileBytes(path + "/inside"), "old");
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(m_folder.Path()))
        ++entries;
    // Only "sub" may be left: neither failed save may leave a temporary file behind or create the
    // folder "missing".
    EXPECT_EQ(entries, 1);
}

TEST(IniDataObject, RefusesToFollowAnEndlessChainOfNestedSections) {
    // An object that reads itself again under "n" for as long as the store lets it.
    class CChain : public IDeSerialize {
    public:
        bool DeSerialize(const IReadDataStream& stream) override {
            ++levels;
            // Passing itself on makes each nested section one more level of real recursion on the
            // call stack, which is why the store has to set a limit.
            return stream.ReadObject("n", *this);
        }
        int levels = 0;
    };
    CInspectableIni store;
    std::string section = "top";
    // Builds "top/n", "top/n/n" and so on, 400 levels deep. Each section gets a value, since one
    // without keys would not exist and would end the chain early.
    for (int i = 0; i < 400; ++i) {
        section += "/n";
        store.Store("", section.c_str()).WriteInt("v", i);
    }
    CChain chain;
    EXPECT_FALSE(store.ReadObject("n", chain));
    // The false result alone proves little, because the read would also fail at the end of the
    // chain, where "n" is missing. The count shows the limit at work: without one, levels would
    // reach 400.
    EXPECT_LE(chain.levels, 257);
}
