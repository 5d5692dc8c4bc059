// What the tests of the editor's menu and commands share: factory presets that count their loads,
// a preset document that records what it reads and can refuse, data paths with a manual and a
// legal folder, and an open editor whose menu runs as the skin runs it.
#pragma once

#include "Orvik/Audio/Plugin/AudioPluginPresets.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Serialization/Serializable.h"

#include "Orvik/Audio/Plugin/Editor/PluginEditorTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace PluginEditorTest {

// A factory preset with a name that counts how often it was loaded.
class CCountingPreset : public virtual Orvik::Audio::Plugin::IPreset {
public:
    explicit CCountingPreset(std::string name) : m_name(std::move(name)) {}
    const char* GetName() override { return m_name.c_str(); }
    void Load() override { ++loads; }
    int loads = 0;

private:
    std::string m_name;
};

class CTestPresets : public virtual Orvik::Containers::IVector<Orvik::Audio::Plugin::IPreset> {
public:
    explicit CTestPresets(const std::vector<std::string>& names) {
        for (const std::string& name : names)
            presets.emplace_back(name);
    }
    int GetCount() const override { return static_cast<int>(presets.size()); }
    const Orvik::Audio::Plugin::IPreset* GetAt(int index) const override { return &presets[index]; }
    Orvik::Audio::Plugin::IPreset* GetAt(int index) override { return &presets[index]; }
    std::vector<CCountingPreset> presets;
};

// A preset document of one value, "progName": it writes what `name` holds and keeps what it read.
class CRecordingPresetDocument : public virtual Orvik::Serialization::ISerializable {
public:
    bool Serialize(Orvik::Serialization::IWriteDataStream& stream) const override {
        return stream.WriteString("progName", name.c_str()) && writes;
    }
    bool DeSerialize(const Orvik::Serialization::IReadDataStream& stream) override {
        ++reads;
        char* text = nullptr;
        if (stream.ReadString("progName", text)) {
            Orvik::Core::CCharString read;
            read.Attach(text);
            name = read.GetText();
        }
        return accepts;
    }
    std::string name = "Mine";
    bool writes = true;
    bool accepts = true;
    int reads = 0;
};

// Data paths that also name a manual and a legal folder, which exist only when a test makes them.
class CFullDataPaths : public CTestDataPaths {
public:
    explicit CFullDataPaths(const std::string& root) : CTestDataPaths(root) {
        m_manualFilePath = (root + "/Plugin data/manual.pdf").c_str();
        m_legalFolderPath = (root + "/Plugin data/Legal").c_str();
    }
};

class CEditorCommandsTest : public CPluginEditorTest {
protected:
    CEditorCommandsTest() : fullPaths(folder.Path()), presets({"Warm", "Bright"}) {
        connections.dataPaths = &fullPaths;
        connections.presets = &presets;
        connections.presetSerializable = &document;
        SetGlobalSkin(defaultSkin);
    }

    // A fresh editor on the connections as they are now, open on its skin.
    void Reopen() {
        editor = std::make_unique<Orvik::Audio::Plugin::CAudioPluginSkinGUI>(dataFolder.c_str());
        editor->GetSkinWindow().SetShowReport(false);
        Connect();
        ASSERT_TRUE(Open());
        Platform::Desktop::ClearModalRequests();
    }
    // Runs an action of the editor as a skin button does, then lets the window's thread run
    // what it queued.
    void Run(Orvik::Audio::Plugin::CAudioPluginSkinGUI::EAction action) {
        const_cast<Orvik::DataModel::Objects::IConstAction&>(editor->GetAction(action)).Execute();
        Platform::Desktop::PumpUntilIdle();
    }
    HWND SkinWindow() { return editor->GetSkinWindow().GetHandle(); }

    CFullDataPaths fullPaths;
    CTestPresets presets;
    CRecordingPresetDocument document;
};

} // namespace PluginEditorTest
