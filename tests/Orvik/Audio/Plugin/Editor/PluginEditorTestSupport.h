// What the editor's tests share: an installation data folder and "global.pref" in a temporary
// folder, real global settings over them, a counting history manager, the connection record, the
// scripted modal responder and a host window to open the editor in.
#pragma once

#include "Orvik/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvik/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvik/Audio/Plugin/PluginEditor.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/Serialization/HistoryManager.h"
#include "Orvik/Serialization/XmlDataObject.h"

#include "Orvik/GUI/GUITestWindows.h"
#include "Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace PluginEditorTest {

// A skin that loads: an empty root with a size.
inline constexpr const char* kValidSkin = R"(<SKIN width="40" height="30"></SKIN>)";
// A skin whose first pass fails: the text is no XML document.
inline constexpr const char* kBrokenSkin = "<SKIN width=";

// Counts what the editor asks of the undo history; the undo state is the test's to set.
class CCountingHistory : public virtual Orvik::Serialization::IHistoryManager {
public:
    bool CanRedo() const override { return canRedo; }
    bool CanUndo() const override { return canUndo; }
    void Redo() override { ++redos; }
    void Undo() override { ++undos; }
    void StoreState() override { ++stores; }
    void UpdateState() override { ++updates; }
    void ClearHistory() override {}
    Orvik::Core::IEventProvider& GetCanRedoChangedEvent() override { return canRedoChanged; }
    Orvik::Core::IEventProvider& GetCanUndoChangedEvent() override { return canUndoChanged; }

    bool canUndo = false;
    bool canRedo = false;
    int undos = 0;
    int redos = 0;
    int stores = 0;
    int updates = 0;
    Orvik::Core::CEventProvider canUndoChanged;
    Orvik::Core::CEventProvider canRedoChanged;
};

// A preset document that writes nothing and accepts anything.
class CAcceptingPresetDocument : public virtual Orvik::Serialization::ISerializable {
public:
    bool Serialize(Orvik::Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream&) override { return true; }
};

// The default skin in "<root>/Plugin data/Skins" and "global.pref" in the root.
class CTestDataPaths : public Orvik::Audio::Plugin::CAudioPluginFilePathsBase {
public:
    explicit CTestDataPaths(const std::string& root) {
        m_defaultSkinFilePath = (root + "/Plugin data/Skins/default.xml").c_str();
        m_globalPreferencesFilePath = (root + "/global.pref").c_str();
    }
};

class CPluginEditorTest : public GUITest::CGUIWindowTest {
protected:
    CPluginEditorTest()
        : dataFolder(folder.Path() + "/Plugin data"), paths(folder.Path()), settings(paths),
          responder(std::make_shared<Platform::Desktop::CScriptedResponder>()) {
        std::filesystem::create_directories(dataFolder + "/Skins");
        defaultSkin = Write("Plugin data/Skins/default.xml", kValidSkin);
        connections.defaultSettings = &settings;
        connections.dataPaths = &paths;
        connections.historyManager = &history;
        Platform::Desktop::SetModalResponder(responder);
        Platform::Desktop::ClearModalRequests();
        host = TopLevel(WS_OVERLAPPEDWINDOW | WS_VISIBLE, {0, 0, 400, 300});
        editor = std::make_unique<Orvik::Audio::Plugin::CAudioPluginSkinGUI>(dataFolder.c_str());
        // The skin window's own parsing report would add its boxes to every failure.
        editor->GetSkinWindow().SetShowReport(false);
    }
    ~CPluginEditorTest() override {
        editor.reset();
        Platform::Desktop::SetModalResponder(nullptr);
        Platform::Desktop::ClearModalRequests();
    }

    // Writes `content` to `name` under the temporary folder and returns the full path.
    std::string Write(const std::string& name, const std::string& content) {
        const std::string path = folder.File(name);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    void SetGlobalSkin(const std::string& path) { settings.SetSkinFile(path.c_str()); }
    std::string GlobalSkin() const {
        char* path = nullptr;
        settings.GetSkinFile(path);
        const std::string text = path != nullptr ? path : "";
        delete[] path;
        return text;
    }
    bool GlobalPreferencesWritten() const { return std::filesystem::exists(paths.GetGlobalPreferencesFilePath()); }
    // The editor's values as a preset document gives them.
    void ApplyPresetState(bool useGlobal, const std::string& path) {
        Orvik::Serialization::CXmlDataObject document("Preset");
        document.WriteBool("useDefault", useGlobal);
        document.WriteString("skinFile", path.c_str());
        editor->DeSerialize(document);
    }
    void Connect() { editor->SetConnections(&connections); }
    bool Open() { return editor->Open(host); }

    OrvikTest::CTemporaryFolder folder;
    std::string dataFolder;
    std::string defaultSkin;
    CTestDataPaths paths;
    Orvik::Audio::Plugin::CAudioPluginDefaultSettings settings;
    CCountingHistory history;
    Orvik::Audio::Plugin::CGUIConnections connections;
    std::shared_ptr<Platform::Desktop::CScriptedResponder> responder;
    HWND host = nullptr;
    std::unique_ptr<Orvik::Audio::Plugin::CAudioPluginSkinGUI> editor;
};

} // namespace PluginEditorTest
