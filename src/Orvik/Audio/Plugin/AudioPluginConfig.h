// The process-wide configuration of the plug-in: its data paths and its global settings, built by
// the first instance and shared by all of them until the module unloads.
#pragma once

#include "Orvik/Audio/Plugin/AudioPluginDefaultSettings.h"
#include "Orvik/Audio/Plugin/AudioPluginDllFilePaths.h"
#include "Orvik/Audio/Plugin/StaticSettings.h"
#include "Orvik/Core/AutoLock.h"
#include "Orvik/System/CriticalSection.h"

#include <utility>

namespace Orvik::Audio::Plugin {

// DataPaths is an IAudioPluginDataPath built from the constructor's arguments; the global settings
// find "global.pref" and the default skin through it. Destroyed in reverse order: the global
// settings, then the data paths.
template <class DataPaths> class TAudioPluginConfig : public virtual IStaticSettings {
public:
    template <class... Arguments>
    explicit TAudioPluginConfig(Arguments&&... arguments)
        : m_dataPaths(std::forward<Arguments>(arguments)...), m_defaultSettings(m_dataPaths) {}
    TAudioPluginConfig(const TAudioPluginConfig&) = delete;
    TAudioPluginConfig& operator=(const TAudioPluginConfig&) = delete;

    // The check and the work are one step: an instance built at the same time as the first one
    // waits until the global settings are sized and loaded.
    void InitDefaults(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                      const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) override {
        Core::CAutoLock lock(&m_initLock);
        if (m_initialised)
            return;
        m_defaultSettings.InitDefaults(inputs, outputs);
        m_defaultSettings.LoadGlobalSettings();
        m_initialised = true;
    }

    CAudioPluginDefaultSettings& GetDefaultSettings() override { return m_defaultSettings; }
    const IAudioPluginDataPath& GetDataPaths() override { return m_dataPaths; }

private:
    System::CCriticalSection m_initLock;
    bool m_initialised = false; // guarded by m_initLock
    DataPaths m_dataPaths;
    CAudioPluginDefaultSettings m_defaultSettings;
};

// The configuration of this module, built on the first call (concurrent first calls build it
// once) and destroyed when the module unloads.
TAudioPluginConfig<CAudioPluginDllFilePaths>& GetAudioPluginConfig();

} // namespace Orvik::Audio::Plugin
