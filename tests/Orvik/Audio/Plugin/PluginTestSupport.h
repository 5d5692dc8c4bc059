// Test helpers of the plug-in framework: the user's application data folder moved into a
// temporary folder, a stream that records what is written into it, data paths set by hand and
// parameter descriptions.
#pragma once

#include "Orvik/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvik/Audio/Plugin/MIDICCSetting.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/Serialization/DataStream.h"
#include "Orvik/Serialization/ValueText.h"

#include "Support/TemporaryFolder.h"

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace OrvikTest {

// The text of an array-new buffer handed out by the code under test, which it releases.
inline std::string Take(char* text) {
    const std::unique_ptr<char[]> holder(text);
    return text != nullptr ? std::string(text) : std::string("(null)");
}

// The six fields of a MIDI CC setting in one expression.
inline Orvik::Audio::Plugin::SMIDICCSettingData SettingData(int channel, int controller, bool enabled, float min,
                                                            float max, int curve) {
    Orvik::Audio::Plugin::SMIDICCSettingData data;
    data.channel = channel;
    data.controller = controller;
    data.enabled = enabled;
    data.min = min;
    data.max = max;
    data.curve = curve;
    return data;
}

// Points the platform's application data folder (ORVIK_APPDATA_DIR) at `folder` for its lifetime.
class CAppDataFolderOverride {
public:
    explicit CAppDataFolderOverride(const std::string& folder) {
        if (const char* previous = std::getenv(kVariable))
            m_previous = previous;
        setenv(kVariable, folder.c_str(), 1);
    }
    ~CAppDataFolderOverride() {
        if (m_previous)
            setenv(kVariable, m_previous->c_str(), 1);
        else
            unsetenv(kVariable);
    }
    CAppDataFolderOverride(const CAppDataFolderOverride&) = delete;
    CAppDataFolderOverride& operator=(const CAppDataFolderOverride&) = delete;

private:
    static constexpr const char* kVariable = "ORVIK_APPDATA_DIR";
    std::optional<std::string> m_previous;
};

// Records every write as "name=value" (objects as "name{" ... "}"), in order.
class CRecordingStream : public Orvik::Serialization::IWriteDataStream {
public:
    bool WriteObject(const char* name, const Orvik::Serialization::ISerialize& object) override {
        entries.push_back(std::string(name) + "{");
        const bool result = object.Serialize(*this);
        entries.push_back("}");
        return result;
    }
    bool WriteData(const char* name, const void*, int size) override {
        return Add(name, "data:" + std::to_string(size));
    }
    bool WriteString(const char* name, const char* text) override { return Add(name, "\"" + std::string(text) + "\""); }
    bool WriteDouble(const char* name, double value) override {
        return Add(name, Orvik::Serialization::FormatDoubleText(value).GetText());
    }
    bool WriteFloat(const char* name, float value) override {
        return Add(name, Orvik::Serialization::FormatFloatText(value).GetText());
    }
    bool WriteInt(const char* name, int value) override { return Add(name, std::to_string(value)); }
    bool WriteBool(const char* name, bool value) override { return Add(name, value ? "true" : "false"); }

    std::vector<std::string> entries;

private:
    bool Add(const char* name, const std::string& value) {
        entries.push_back(std::string(name) + "=" + value);
        return true;
    }
};

// Data paths set by hand: the global preferences file and the default skin.
class CTestDataPaths : public Orvik::Audio::Plugin::CAudioPluginFilePathsBase {
public:
    CTestDataPaths(const std::string& globalPreferences, const std::string& defaultSkin) {
        m_globalPreferencesFilePath = globalPreferences.c_str();
        m_defaultSkinFilePath = defaultSkin.c_str();
    }
};

using CParamInfos = Orvik::CoreUtilities::TDynamicCollection<Orvik::DataModel::Objects::CParamInfo,
                                                             Orvik::DataModel::Objects::IConstParamInfo>;

// `count` float params; param i spans -i to 10 + i.
inline CParamInfos MakeParamInfos(int count) {
    CParamInfos infos(count);
    for (int i = 0; i < count; ++i) {
        auto& info = infos.GetItems().data[i];
        info.SetMin(-static_cast<float>(i));
        info.SetMax(10.0f + static_cast<float>(i));
    }
    return infos;
}

} // namespace OrvikTest
