// Tests of the editor's part of the preset document: what it writes, the skin path relative to the
// installation data folder and back, what reading changes and reloads, values from documents made
// elsewhere, and the result of a write that fails.
#include "Orvik/Audio/Plugin/PluginEditor.h"

#include "Orvik/Core/Command.h"
#include "Orvik/Serialization/XmlDataObject.h"

#include "Orvik/Audio/Plugin/Editor/PluginEditorTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace {

using namespace PluginEditorTest;

// Each notification raises count by one while command is registered as a listener. The command is
// bound to this object, so the tests remove it from the event before the counter goes out of
// scope.
struct SLoadCounter {
    void Count() { ++count; }
    int count = 0;
    Orvik::Core::TCommand<SLoadCounter> command{this, &SLoadCounter::Count};
};

// A document whose write of one value name fails.
class CFailingDocument : public Orvik::Serialization::CXmlDataObject {
public:
    explicit CFailingDocument(std::string failing) : CXmlDataObject("Preset"), m_failing(std::move(failing)) {}
    // The std::string comparison goes by text, not by pointer. On a match the && stops before the
    // base class is called, so the failing value is neither written nor reported as written. The
    // same test stands in each override below, because a value can be made to fail only through a
    // kind of write that has it.
    bool WriteBool(const char* name, bool value) override {
        return name != m_failing && CXmlDataObject::WriteBool(name, value);
    }
    bool WriteString(const char* name, const char* text) override {
        return name != m_failing && CXmlDataObject::WriteString(name, text);
    }
    bool WriteInt(const char* name, int value) override {
        return name != m_failing && CXmlDataObject::WriteInt(name, value);
    }
    bool WriteObject(const char* name, const Orvik::Serialization::ISerialize& object) override {
        return name != m_failing && CXmlDataObject::WriteObject(name, object);
    }

private:
    std::string m_failing;
};

// Gives nullopt for a missing value, so comparing the result with an expected string fails the
// test instead of reading through a null pointer.
std::optional<std::string> StringValue(const Orvik::Serialization::CXmlDataObject& document, const char* name) {
    char* text = nullptr;
    if (!document.ReadString(name, text))
        return std::nullopt;
    // ReadString hands over an array that the caller owns, so the text is copied before delete[]
    // frees it.
    std::string value = text;
    delete[] text;
    return value;
}

class EditorStateTest : public CPluginEditorTest {};

TEST_F(EditorStateTest, ANewEditorWritesTheGlobalSkinAndTheSkinWindowsState) {
    Orvik::Serialization::CXmlDataObject document("Preset");
    ASSERT_TRUE(editor->Serialize(document));
    // Starts as false, so the true expected below can only have come from the document.
    bool useGlobal = false;
    EXPECT_TRUE(document.ReadBool("useDefault", useGlobal));
    EXPECT_TRUE(useGlobal);
    EXPECT_FALSE(document.HasValue("skinFile"));
    EXPECT_TRUE(document.HasValue("version"));
    EXPECT_TRUE(document.HasValue("state"));
}

// Written through an XML document and read back by a second editor.
TEST_F(EditorStateTest, TheSkinPathRoundTrip) {
    // stored and readBack are kept apart because a path inside the data folder is shortened in the
    // document yet has to come back in full.
    struct SCase {
        const char* name;
        std::string skinFile; // what the first editor holds
        std::string stored;   // what the document holds
        std::string readBack; // what the second editor holds
    };
    const std::string inside = dataFolder + "/Skins/blue/blue.xml";
    const std::string elsewhere = folder.File("elsewhere/skin.xml");
    std::string otherCase = dataFolder;
    // Both spellings have 11 characters, so only the case of two letters changes. The fixture's
    // folder name has to contain "Plugin data", or find gives npos and replace throws.
    otherCase.replace(otherCase.find("Plugin data"), 11, "plugin Data");
    // The first path loses the data folder and the slash after it, leaving "Skins/blue/blue.xml".
    // The third shows that the prefix is compared with regard to case: a folder that differs only
    // in case counts as elsewhere, and the whole path is stored.
    const SCase cases[] = {
        {"inside the data folder", inside, "Skins/blue/blue.xml", inside},
        {"elsewhere", elsewhere, elsewhere, elsewhere},
        {"the data folder in another case", otherCase + "/Skins/a.xml", otherCase + "/Skins/a.xml",
         otherCase + "/Skins/a.xml"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new editor for each case, so that no skin choice is carried over from the case before.
        editor = std::make_unique<Orvik::Audio::Plugin::CAudioPluginSkinGUI>(dataFolder.c_str());
        ApplyPresetState(false, c.skinFile);
        ASSERT_EQ(std::string(editor->GetSkinFile()), c.skinFile);
        Orvik::Serialization::CXmlDataObject document("Preset");
        ASSERT_TRUE(editor->Serialize(document));
        EXPECT_EQ(StringValue(document, "skinFile"), c.stored);

        // Going through text means the second editor sees only what survives in the XML, not
        // anything held by the first document object.
        char* text = nullptr;
        ASSERT_TRUE(document.SaveToText(text));
        const std::string xml = text;
        delete[] text;
        Orvik::Serialization::CXmlDataObject reread("Preset");
        ASSERT_TRUE(reread.LoadFromText(xml.c_str(), static_cast<int>(xml.size())));
        // It gets the same data folder as the first editor, because a relative path is completed
        // with the reader's folder.
        Orvik::Audio::Plugin::CAudioPluginSkinGUI second(dataFolder.c_str());
        EXPECT_TRUE(second.DeSerialize(reread));
        EXPECT_FALSE(second.IsUsingGlobalSkin());
        EXPECT_EQ(std::string(second.GetSkinFile()), c.readBack);
    }
}

// Stored forms made elsewhere: backslashes, absolute paths, parent references, empty text.
TEST_F(EditorStateTest, StoredSkinPathsAreReadAgainstTheDataFolder) {
    struct SCase {
        const char* stored;
        std::string expected;
    };
    // Only relative paths are completed and get their backslashes turned: "Skins\blue\blue.xml"
    // becomes the data folder plus "/Skins/blue/blue.xml". A leading slash or backslash marks a
    // path as absolute and leaves its text as it is. Parent references are joined on without being
    // resolved.
    const SCase cases[] = {
        {"Skins\\blue\\blue.xml", dataFolder + "/Skins/blue/blue.xml"},
        {"Skins/blue.xml", dataFolder + "/Skins/blue.xml"},
        {"/absolute/skin.xml", "/absolute/skin.xml"},
        {"\\absolute\\skin.xml", "\\absolute\\skin.xml"},
        {"../outside.xml", dataFolder + "/../outside.xml"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.stored);
        editor = std::make_unique<Orvik::Audio::Plugin::CAudioPluginSkinGUI>(dataFolder.c_str());
        ApplyPresetState(false, c.stored);
        EXPECT_EQ(std::string(editor->GetSkinFile()), c.expected);
    }
}

// Missing values and values of another kind keep the members; the global flag takes the global
// skin file.
TEST_F(EditorStateTest, WhatIsMissingOrUnreadableKeepsTheMembers) {
    const std::string own = folder.File("own.xml");
    SetGlobalSkin("/global.xml");
    Connect();
    ApplyPresetState(false, own);
    struct SCase {
        const char* name;
        const char* xml;
        bool useGlobal;
        std::string skinFile;
    };
    // The flag decides whether anything else counts. Without a readable flag the stored "/x.xml"
    // is ignored; with flag 0 and no path the old path stays; with flag 1 the path comes from the
    // connections, here "/global.xml".
    const SCase cases[] = {
        {"nothing", "<Preset/>", false, own},
        {"no flag", R"(<Preset><skinFile type="string">/x.xml</skinFile></Preset>)", false, own},
        {"flag of another kind", R"(<Preset><useDefault type="string">maybe</useDefault></Preset>)", false, own},
        {"own skin without a path", R"(<Preset><useDefault type="bool">0</useDefault></Preset>)", false, own},
        {"global", R"(<Preset><useDefault type="bool">1</useDefault></Preset>)", true, "/global.xml"},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the members back to a known own skin, so that a case which changes them cannot
        // affect the next one.
        ApplyPresetState(false, own);
        Orvik::Serialization::CXmlDataObject document("Preset");
        ASSERT_TRUE(document.LoadFromText(c.xml, static_cast<int>(std::string(c.xml).size())));
        // Missing or unreadable values are not an error, so reading reports success in every case
        // here.
        EXPECT_TRUE(editor->DeSerialize(document));
        EXPECT_EQ(editor->IsUsingGlobalSkin(), c.useGlobal);
        EXPECT_EQ(std::string(editor->GetSkinFile()), c.skinFile);
    }
}

TEST_F(EditorStateTest, SerializeIsTheAndOfEveryWrite) {
    SetGlobalSkin(defaultSkin);
    Connect();
    // The editor needs a skin of its own here, because with the global skin no skinFile is written
    // and that round would have nothing to fail.
    ApplyPresetState(false, folder.File("own.xml"));
    for (const char* failing : {"useDefault", "skinFile", "version", "state"}) {
        SCOPED_TRACE(failing);
        CFailingDocument document(failing);
        EXPECT_FALSE(editor->Serialize(document));
    }
    // No value has this name, so every write goes through. It shows that the failures above come
    // from the chosen name and not from the class itself.
    CFailingDocument document("nothing");
    EXPECT_TRUE(editor->Serialize(document));
}

TEST_F(EditorStateTest, ReadingReloadsTheSkinOnlyWhenTheChoiceChanged) {
    const std::string other = Write("skins/other.xml", R"(<SKIN width="60" height="50"></SKIN>)");
    SetGlobalSkin(defaultSkin);
    Connect();
    ASSERT_TRUE(Open());
    // Registered after Open, so the load done by opening is not counted. Each reload then adds
    // two, and the count goes 0, 2, 2, 4 through the steps below.
    SLoadCounter loads;
    editor->GetSkinWindowEvent().AddListener(loads.command);

    // The same choice: no reload.
    ApplyPresetState(true, "");
    EXPECT_EQ(loads.count, 0);
    // Another file: one reload (unload and load), before the skin window reads its state.
    ApplyPresetState(false, other);
    EXPECT_EQ(loads.count, 2);
    EXPECT_EQ(editor->GetSkinWindow().GetSize(), Orvik::Core::C2DSize(60, 50));
    // The same file again: nothing.
    ApplyPresetState(false, other);
    EXPECT_EQ(loads.count, 2);
    // Back to the global skin.
    ApplyPresetState(true, "");
    EXPECT_EQ(loads.count, 4);
    EXPECT_EQ(editor->GetSkinWindow().GetSize(), Orvik::Core::C2DSize(40, 30));
    editor->GetSkinWindowEvent().RemoveListener(&loads.command);
}

TEST_F(EditorStateTest, WithoutAWindowReadingOnlyChangesTheMembers) {
    const std::string other = Write("skins/other.xml", R"(<SKIN width="60" height="50"></SKIN>)");
    SetGlobalSkin(defaultSkin);
    Connect();
    SLoadCounter loads;
    editor->GetSkinWindowEvent().AddListener(loads.command);
    ApplyPresetState(false, other);
    EXPECT_EQ(loads.count, 0);
    EXPECT_EQ(std::string(editor->GetSkinFile()), other);
    // The next open loads the chosen skin.
    ASSERT_TRUE(Open());
    // The default skin is 40 by 30, so 60 by 50 shows that the file read while there was no window
    // is the one loaded.
    EXPECT_EQ(editor->GetSkinWindow().GetSize(), Orvik::Core::C2DSize(60, 50));
    editor->GetSkinWindowEvent().RemoveListener(&loads.command);
}

// A preset naming a skin that does not load goes through the fallbacks rather than leaving the
// editor blank.
TEST_F(EditorStateTest, AReloadThatFailsGoesThroughTheFallbacks) {
    SetGlobalSkin(defaultSkin);
    Connect();
    ASSERT_TRUE(Open());
    // Drops requests left from opening, so the list below holds only the boxes of this reload.
    Platform::Desktop::ClearModalRequests();
    ApplyPresetState(false, folder.File("missing.xml"));
    const auto boxes = Platform::Desktop::GetMessageBoxRequests();
    // An assertion that stops the test, because the next lines index both entries. Their order
    // matters too: the failure is reported first, then the fallback is announced.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Could not load skin. Please choose a valid skin file.");
    EXPECT_EQ(boxes[1].text, "Loading global skin.");
    EXPECT_TRUE(editor->GetSkinWindow().IsSkinLoaded());
    // The fallback changes the choice itself: the flag turns to global and the missing path is
    // replaced, so it is not kept for a later open.
    EXPECT_TRUE(editor->IsUsingGlobalSkin());
    EXPECT_EQ(std::string(editor->GetSkinFile()), defaultSkin);
}

} // namespace
