// The global settings: default assignments, the lists under their locks and "global.pref".
#include "Orvik/Audio/Plugin/AudioPluginDefaultSettings.h"

#include "Orvik/Audio/Plugin/AudioPluginDllFilePaths.h"
#include "Orvik/Core/AutoLock.h"
#include "Orvik/Core/Value.h"
#include "Orvik/Serialization/DataStream.h"
#include "Orvik/Serialization/VectorSerializer.h"
#include "Orvik/Serialization/XmlDataObject.h"

#include <algorithm>

namespace Orvik::Audio::Plugin {

namespace {

// The "global.pref" form written; version 2 added the automation settings, 3 the refresh rate.
constexpr int kGlobalSettingsVersion = 3;
// Holds the current and default controller assignments, output automation switches, skin path and
// refresh rate, and moves them to and from an XML file. InitDefaults has to come first, because it
// copies the parameter descriptions and sizes the three lists; LoadGlobalSettings then puts
// everything back to defaults and lets DeSerialize overwrite what the file holds. The skin path
// and each list have their own lock, and no method here holds two different ones together. The
// refresh rates and the output count go through load and store without a lock. Setting a list or
// the rate raises a change event, loading does not.
constexpr int kFirstVersionWithAutomation = 2;
constexpr int kFirstVersionWithRefreshRate = 3;

constexpr const char* kRootElementName = "GlobalSettings";
// The item name of the three lists ("itemCount", "item0", "item1", ...).
constexpr const char* kListItemName = "item";

// Output data refreshes per second until told otherwise.
constexpr double kInitialOutputRefreshRate = 50.0;

// Up to this many inputs share "any channel", each with its own controller.
constexpr int kInputsOnAnyChannel = 128;
// Lies outside the channels 1 to 16 that the sequence walks, so it cannot be mistaken for one of
// them.
constexpr int kAnyChannel = 0;
constexpr int kLastController = 127;
constexpr int kLastChannel = 16;

// Walks controllers 0 to 127 of a channel, then the next channel, back to channel 1 after 16.
struct SControllerSequence {
    int channel;
    int controller;

    // From channel 1, controller 127 the next step is channel 2, controller 0; from channel 16,
    // controller 127 it is channel 1, controller 0. Pairs therefore repeat after 16 * 128 = 2048
    // steps.
    void Advance() {
        if (++controller <= kLastController)
            return;
        controller = 0;
        if (++channel > kLastChannel)
            channel = 1;
    }
};

// Item index takes the channel and controller of `sequence` (advanced after each item), is
// switched off and spans the parameter's range; each item is published whole.
void AssignControllers(Containers::IVector<IMIDICCSetting>& settings,
                       const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& infos,
                       SControllerSequence sequence, bool anyChannelForAll) {
    // The shorter list sets the limit, so settings without a matching parameter keep what they
    // had.
    const int count = std::min(settings.GetCount(), infos.GetCount());
    for (int index = 0; index < count; ++index) {
        IMIDICCSetting& setting = *settings.GetAt(index);
        const DataModel::Objects::IConstParamInfo& info = *infos.GetAt(index);
        // Starts from the item's present data, so a field that is not assigned below keeps its
        // value.
        SMIDICCSettingData data = setting.GetData();
        data.channel = anyChannelForAll ? kAnyChannel : sequence.channel;
        data.enabled = false;
        // With the shared channel the index itself is the controller number, which stays within 0
        // to 127 only because the caller asks for this mode with at most 128 items.
        data.controller = anyChannelForAll ? index : sequence.controller;
        data.min = info.GetMin();
        data.max = info.GetMax();
        setting.SetData(data);
        sequence.Advance();
    }
}

// Holds a copy of `text` in a string that owns it (null counts as empty).
Core::CCharString AdoptText(char* text) {
    // Attach takes over the buffer without a copy, so the text that a getter handed out is
    // released together with the string.
    Core::CCharString string;
    string.Attach(text);
    return string;
}

} // namespace

// Spares the caller from releasing the duplicate that GetSkinFile hands out.
Core::CCharString GetGlobalSkinFile(const IAudioPluginDefaultSettings& settings) {
    char* path = nullptr;
    settings.GetSkinFile(path);
    return AdoptText(path);
}

CAudioPluginDefaultSettings::CAudioPluginDefaultSettings(const IAudioPluginDataPath& dataPaths)
    : m_skinFile(dataPaths.GetDefaultSkinFilePath()), m_dataPaths(dataPaths),
      m_outputRefreshRate(kInitialOutputRefreshRate), m_defaultOutputRefreshRate(kInitialOutputRefreshRate) {
    // The folder text becomes the property of m_baseFolder, the base against which the skin path
    // is made relative on writing and absolute on reading.
    char* dataFolder = nullptr;
    GetPluginDataFolder(dataFolder);
    m_baseFolder.Attach(dataFolder);
}

// Leaves the rate in use alone and raises no event. The new default takes effect at the next
// LoadGlobalSettings, or when DeSerialize meets data older than version 3.
void CAudioPluginDefaultSettings::SetDefaultOutputRefreshRate(double rate) { m_defaultOutputRefreshRate.store(rate); }

void CAudioPluginDefaultSettings::InitDefaults(
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
    const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) {
    {
        // AssignDefaultInputCCs takes this same lock again on the same thread, so the lock has to
        // be re-entrant. The output block below relies on the same property.
        Core::CAutoLock lock(&m_inputCCLock);
        m_inputParamInfos.CopyFrom(inputs);
        // The list is sized before the defaults are assigned, because the assignment only fills
        // items that already exist.
        m_inputCCSettings.GetItems().SetSize(m_inputParamInfos.GetCount(), false);
        AssignDefaultInputCCs(m_inputCCSettings);
    }
    {
        Core::CAutoLock lock(&m_outputCCLock);
        m_outputParamInfos.CopyFrom(outputs);
        // Storing the count separately lets ResetOutputAutomationSettings work without
        // m_outputCCLock. It has to precede the automation block, which sizes its list from it:
        // one switch per output parameter.
        m_outputParamsCount.store(m_outputParamInfos.GetCount());
        m_outputCCSettings.GetItems().SetSize(m_outputParamInfos.GetCount(), false);
        AssignDefaultOutputCCs(m_outputCCSettings);
    }
    {
        Core::CAutoLock lock(&m_automationLock);
        m_automationSettings.GetItems().SetSize(m_outputParamsCount.load(), false);
        ResetOutputAutomationSettings(m_automationSettings);
    }
}

void CAudioPluginDefaultSettings::AssignDefaultInputCCs(Containers::IVector<IMIDICCSetting>& settings) const {
    Core::CAutoLock lock(&m_inputCCLock);
    // The lock guards the parameter descriptions, not the list passed in, which may belong to the
    // caller.
    const int count = std::min(settings.GetCount(), m_inputParamInfos.GetCount());
    // With 128 inputs all share the any-channel value and get controllers 0 to 127. With 129 they
    // all go to numbered channels instead: item 0 gets channel 1, controller 0, and item 128 gets
    // channel 2, controller 0.
    AssignControllers(settings, m_inputParamInfos, {.channel = 1, .controller = 0}, count <= kInputsOnAnyChannel);
}

void CAudioPluginDefaultSettings::AssignDefaultOutputCCs(Containers::IVector<IMIDICCSetting>& settings) const {
    Core::CAutoLock lock(&m_outputCCLock);
    // Outputs start at controller 1, so item 126 gets controller 127 of channel 1 and item 127
    // gets controller 0 of channel 2.
    AssignControllers(settings, m_outputParamInfos, {.channel = 1, .controller = 1}, false);
}

// Takes no lock itself; the calls on m_automationSettings are made with m_automationLock held.
void CAudioPluginDefaultSettings::ResetOutputAutomationSettings(
    Containers::IVector<IAutomationSetting>& settings) const {
    const int count = std::min(settings.GetCount(), m_outputParamsCount.load());
    for (int index = 0; index < count; ++index)
        settings.GetAt(index)->SetEnabled(false);
}

void CAudioPluginDefaultSettings::LoadGlobalSettings() {
    const char* path = m_dataPaths.GetGlobalPreferencesFilePath();
    // Without a path the method leaves before the reset, so the present settings stay as they are.
    if (path == nullptr || *path == '\0')
        return;
    {
        char* defaultSkin = nullptr;
        // The path is fetched before the lock is taken, which is then held only for the
        // assignment.
        GetDefaultSkinFile(defaultSkin);
        const Core::CCharString skinFile = AdoptText(defaultSkin);
        Core::CAutoLock lock(&m_skinLock);
        m_skinFile = skinFile;
    }
    {
        Core::CAutoLock lock(&m_inputCCLock);
        AssignDefaultInputCCs(m_inputCCSettings);
    }
    {
        Core::CAutoLock lock(&m_outputCCLock);
        AssignDefaultOutputCCs(m_outputCCSettings);
    }
    {
        Core::CAutoLock lock(&m_automationLock);
        ResetOutputAutomationSettings(m_automationSettings);
    }
    // Has to happen before the file is read, because DeSerialize starts from this rate when it
    // reads a stored one.
    m_outputRefreshRate.store(m_defaultOutputRefreshRate.load());
    // A missing file, or one that does not parse, leaves the defaults; so does every value that a
    // readable file lacks or holds in a form that does not read.
    Serialization::CXmlDataObject document(kRootElementName);
    if (document.LoadFile(path))
        DeSerialize(document);
}

void CAudioPluginDefaultSettings::SaveGlobalSettings() {
    const char* path = m_dataPaths.GetGlobalPreferencesFilePath();
    if (path == nullptr || *path == '\0')
        return;
    Serialization::CXmlDataObject document(kRootElementName);
    Serialize(document);
    // The data object replaces the file through a temporary file and a rename; when that fails
    // the old file stays as it was, and the settings have nobody to tell.
    document.SaveFile(path);
}

void CAudioPluginDefaultSettings::SetSkinFile(const char* path) {
    Core::CAutoLock lock(&m_skinLock);
    m_skinFile.AssignText(path);
}

// Hands out a duplicate made under the lock, so the caller's text stays valid when another thread
// sets a new path. The caller owns it and has to release it.
void CAudioPluginDefaultSettings::GetSkinFile(char*& path) const {
    Core::CAutoLock lock(&m_skinLock);
    path = m_skinFile.Duplicate();
}

void CAudioPluginDefaultSettings::GetDefaultSkinFile(char*& path) const {
    path = Core::DuplicateText(m_dataPaths.GetDefaultSkinFilePath());
}

void CAudioPluginDefaultSettings::SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) {
    Core::CAutoLock lock(&m_inputCCLock);
    CopyMIDICCSettingsList(settings, m_inputCCSettings);
    // Raised before the lock is released, so no other thread can replace the list between the copy
    // and its notification. The two setters below keep the same order.
    m_inputCCSettingsChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) {
    Core::CAutoLock lock(&m_outputCCLock);
    CopyMIDICCSettingsList(settings, m_outputCCSettings);
    m_outputCCSettingsChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetOutputAutomationSettings(
    const Containers::IConstVector<IAutomationSetting>& settings) {
    Core::CAutoLock lock(&m_automationLock);
    CopyAutomationSettingsList(settings, m_automationSettings);
    m_automationSettingsChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::SetOutputRefreshRate(double rate) {
    // A rate that does not count as a change returns here, so setting the same value again does
    // not notify the listeners.
    if (!Core::IsValueChange(m_outputRefreshRate.load(), rate))
        return;
    m_outputRefreshRate.store(rate);
    m_outputRefreshRateChangedEvent.Notify();
}

void CAudioPluginDefaultSettings::GetInputCCSettings(Containers::IVector<IMIDICCSetting>& destination) const {
    Core::CAutoLock lock(&m_inputCCLock);
    CopyMIDICCSettingsList(m_inputCCSettings, destination);
}

void CAudioPluginDefaultSettings::GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& destination) const {
    Core::CAutoLock lock(&m_outputCCLock);
    CopyMIDICCSettingsList(m_outputCCSettings, destination);
}

void CAudioPluginDefaultSettings::GetOutputAutomationSettings(
    Containers::IVector<IAutomationSetting>& destination) const {
    Core::CAutoLock lock(&m_automationLock);
    CopyAutomationSettingsList(m_automationSettings, destination);
}

bool CAudioPluginDefaultSettings::Serialize(Serialization::IWriteDataStream& stream) const {
    bool result = stream.WriteInt("version", kGlobalSettingsVersion);
    Core::CCharString skinFile;
    {
        // Only the copy is made under the lock; the path is converted on the local string, and the
        // member keeps its own form.
        Core::CAutoLock lock(&m_skinLock);
        skinFile = m_skinFile;
    }
    // Normalised in any case; relative only when it lies inside the installation data folder.
    skinFile.MakeRelativePath(m_baseFolder.GetText());
    // The write stands before "&& result" so that it runs even after an earlier failure. With the
    // operands swapped, one failed item would stop all later ones from being written.
    result = stream.WriteString("skinFile", skinFile.GetText()) && result;
    {
        Core::CAutoLock lock(&m_inputCCLock);
        // The serializer is built on the member list itself, so the lock is kept until WriteObject
        // has returned.
        const Serialization::TVectorSerializer items(m_inputCCSettings.GetItems(), kListItemName);
        result = stream.WriteObject("inputCCSettings", items) && result;
    }
    {
        Core::CAutoLock lock(&m_outputCCLock);
        const Serialization::TVectorSerializer items(m_outputCCSettings.GetItems(), kListItemName);
        result = stream.WriteObject("outputCCSettings", items) && result;
    }
    {
        Core::CAutoLock lock(&m_automationLock);
        const Serialization::TVectorSerializer items(m_automationSettings.GetItems(), kListItemName);
        result = stream.WriteObject("outputAutomationSettings", items) && result;
    }
    result = stream.WriteDouble("outputRefreshRate", m_outputRefreshRate.load()) && result;
    return result;
}

bool CAudioPluginDefaultSettings::DeSerialize(const Serialization::IReadDataStream& stream) {
    // If no version can be read and this stays 0, the data is treated as older than version 2:
    // automation is reset and the refresh rate takes its default.
    int version = 0;
    bool result = stream.ReadInt("version", version);
    char* skinText = nullptr;
    if (stream.ReadString("skinFile", skinText)) {
        Core::CCharString skinFile = AdoptText(skinText);
        // Undoes the relative form that Serialize writes, using the same base folder.
        skinFile.MakeAbsolutePath(m_baseFolder.GetText());
        Core::CAutoLock lock(&m_skinLock);
        m_skinFile = skinFile;
    } else {
        result = false;
    }
    {
        Core::CAutoLock lock(&m_inputCCLock);
        Serialization::TVectorDeSerializer items(m_inputCCSettings.GetItems(), kListItemName);
        // As in Serialize, the call comes before "&& result", so a list that fails to read does
        // not keep the later ones from being read.
        result = stream.ReadObject("inputCCSettings", items) && result;
    }
    {
        Core::CAutoLock lock(&m_outputCCLock);
        Serialization::TVectorDeSerializer items(m_outputCCSettings.GetItems(), kListItemName);
        result = stream.ReadObject("outputCCSettings", items) && result;
    }
    {
        Core::CAutoLock lock(&m_automationLock);
        // Version 2 data passes this check but not the one for the refresh rate, so its automation
        // switches are read while its rate comes from the default.
        if (version >= kFirstVersionWithAutomation) {
            Serialization::TVectorDeSerializer items(m_automationSettings.GetItems(), kListItemName);
            result = stream.ReadObject("outputAutomationSettings", items) && result;
        } else {
            ResetOutputAutomationSettings(m_automationSettings);
        }
    }
    if (version >= kFirstVersionWithRefreshRate) {
        // Starting from the current rate means that a read which stores nothing puts the same
        // value back.
        double rate = m_outputRefreshRate.load();
        result = stream.ReadDouble("outputRefreshRate", rate) && result;
        m_outputRefreshRate.store(rate);
    } else {
        m_outputRefreshRate.store(m_defaultOutputRefreshRate.load());
    }
    return result;
}

} // namespace Orvik::Audio::Plugin
