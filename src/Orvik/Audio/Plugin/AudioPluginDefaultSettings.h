// The plug-in's process-wide preferences, shared by every instance and kept in "global.pref" in the
// user folder: the skin used when a preset names none, the default MIDI CC input and output
// settings, the default automation settings and the output data refresh rate.
#pragma once

#include "Orvik/Audio/Plugin/AudioPluginDataPath.h"
#include "Orvik/Audio/Plugin/AutomationSetting.h"
#include "Orvik/Audio/Plugin/MIDICCSetting.h"
#include "Orvik/Containers/Vector.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/EventProvider.h"
#include "Orvik/CoreUtilities/DynamicCollection.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/Serialization/Serializable.h"
#include "Orvik/System/CriticalSection.h"
#include "Orvik/System/MTEventProvider.h"

#include <atomic>

namespace Orvik::Audio::Plugin {

// Texts handed out are array-new copies that the caller deletes. The list copies go through the
// destination items' own setters, so every item that really changes notifies its own events.
class IAudioPluginDefaultSettings {
public:
    // Restores the defaults, then reads "global.pref" over them; notifies no list event.
    virtual void LoadGlobalSettings() = 0;
    // Replaces "global.pref" atomically; a save that fails keeps the old file and is silent.
    virtual void SaveGlobalSettings() = 0;
    // Null stores the empty text; notifies nothing.
    virtual void SetSkinFile(const char* path) = 0;
    // Each copies the given list into the stored one and then notifies the list's event.
    virtual void SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) = 0;
    virtual void SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) = 0;
    virtual void SetOutputAutomationSettings(const Containers::IConstVector<IAutomationSetting>& settings) = 0;
    // Notifies the refresh rate event when the rate changes (a NaN is never a change).
    virtual void SetOutputRefreshRate(double rate) = 0;
    virtual void GetSkinFile(char*& path) const = 0;
    // Each copies the stored list into `destination`.
    virtual void GetInputCCSettings(Containers::IVector<IMIDICCSetting>& destination) const = 0;
    virtual void GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& destination) const = 0;
    virtual void GetOutputAutomationSettings(Containers::IVector<IAutomationSetting>& destination) const = 0;
    virtual double GetOutputRefreshRate() const = 0;
    virtual void GetDefaultSkinFile(char*& path) const = 0;
    // The default assignment of controllers to the first min(count, params) items of a list
    // (below), every item switched off and spanning its parameter's range; curves are kept.
    virtual void AssignDefaultInputCCs(Containers::IVector<IMIDICCSetting>& settings) const = 0;
    virtual void AssignDefaultOutputCCs(Containers::IVector<IMIDICCSetting>& settings) const = 0;
    // Switches off the first min(count, output params) items.
    virtual void ResetOutputAutomationSettings(Containers::IVector<IAutomationSetting>& settings) const = 0;
    virtual double GetDefaultOutputRefreshRate() const = 0;
    virtual Core::IEventProvider& GetInputCCSettingsChangedEvent() = 0;
    virtual Core::IEventProvider& GetOutputCCSettingsChangedEvent() = 0;
    virtual Core::IEventProvider& GetOutputAutomationSettingsChangedEvent() = 0;
    // Provided for listeners; the settings never notify it themselves.
    virtual Core::IEventProvider& GetSkinFileChangedEvent() = 0;
    virtual Core::IEventProvider& GetOutputRefreshRateChangedEvent() = 0;
    virtual ~IAudioPluginDefaultSettings() = default;
};

// The settings' skin file as a string of its own ("" without one).
Core::CCharString GetGlobalSkinFile(const IAudioPluginDefaultSettings& settings);

// Default controller assignment. Inputs: up to 128 parameters each get "any channel" (0) and
// controller = index; more parameters run through channel 1 controllers 0 to 127, then channel 2
// and so on, back to channel 1 after 16. Outputs always start at channel 1 controller 1, so
// channel 1 carries controllers 1 to 127 and every later channel 0 to 127.
//
// Locks: one each for the input CC list, the output CC list, the automation list and the skin
// file, re-entrant, so a listener may read the list whose event it hears. The parameter
// descriptions are guarded by the lock of their list. The refresh rates are atomic.
class CAudioPluginDefaultSettings : public virtual IAudioPluginDefaultSettings,
                                    public virtual Serialization::ISerializable {
public:
    static constexpr const char* ClassId = "{E3E4C470-BBE8-4383-BC84-49C4C2313F9E}";

    virtual const char* GetClassId() const { return ClassId; }
    // The rate that loading restores and files older than version 3 get; notifies nothing.
    virtual void SetDefaultOutputRefreshRate(double rate);

    // The data paths are borrowed and must outlive the settings. The skin file starts as the
    // default skin; relative skin paths are taken against the installation data folder.
    explicit CAudioPluginDefaultSettings(const IAudioPluginDataPath& dataPaths);
    CAudioPluginDefaultSettings(const CAudioPluginDefaultSettings&) = delete;
    CAudioPluginDefaultSettings& operator=(const CAudioPluginDefaultSettings&) = delete;
    ~CAudioPluginDefaultSettings() override = default;

    // Sizes the lists for the plug-in's parameters ("Bypass" first among the inputs) and assigns
    // their defaults, automation switched off; notifies no list event.
    void InitDefaults(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
                      const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs);

    void LoadGlobalSettings() override;
    void SaveGlobalSettings() override;
    void SetSkinFile(const char* path) override;
    void SetInputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) override;
    void SetOutputCCSettings(const Containers::IConstVector<IMIDICCSetting>& settings) override;
    void SetOutputAutomationSettings(const Containers::IConstVector<IAutomationSetting>& settings) override;
    void SetOutputRefreshRate(double rate) override;
    void GetSkinFile(char*& path) const override;
    void GetInputCCSettings(Containers::IVector<IMIDICCSetting>& destination) const override;
    void GetOutputCCSettings(Containers::IVector<IMIDICCSetting>& destination) const override;
    void GetOutputAutomationSettings(Containers::IVector<IAutomationSetting>& destination) const override;
    double GetOutputRefreshRate() const override { return m_outputRefreshRate.load(); }
    void GetDefaultSkinFile(char*& path) const override;
    void AssignDefaultInputCCs(Containers::IVector<IMIDICCSetting>& settings) const override;
    void AssignDefaultOutputCCs(Containers::IVector<IMIDICCSetting>& settings) const override;
    void ResetOutputAutomationSettings(Containers::IVector<IAutomationSetting>& settings) const override;
    double GetDefaultOutputRefreshRate() const override { return m_defaultOutputRefreshRate.load(); }
    Core::IEventProvider& GetInputCCSettingsChangedEvent() override { return m_inputCCSettingsChangedEvent; }
    Core::IEventProvider& GetOutputCCSettingsChangedEvent() override { return m_outputCCSettingsChangedEvent; }
    Core::IEventProvider& GetOutputAutomationSettingsChangedEvent() override {
        return m_automationSettingsChangedEvent;
    }
    Core::IEventProvider& GetSkinFileChangedEvent() override { return m_skinFileChangedEvent; }
    Core::IEventProvider& GetOutputRefreshRateChangedEvent() override { return m_outputRefreshRateChangedEvent; }

    // The "global.pref" form, version 3: "version", "skinFile" (relative to the installation data
    // folder when inside it), "inputCCSettings", "outputCCSettings", "outputAutomationSettings"
    // (lists of "item"s) and "outputRefreshRate". The AND of all writes.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // Reads the stored items into the existing ones (never resizing); whatever is missing or
    // unreadable keeps its value. Version 1 (or none) switches the automation settings off and
    // restores the default refresh rate; version 2 restores only the refresh rate. The AND of the
    // reads that the version calls for.
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

private:
    using CParamInfos =
        CoreUtilities::TDynamicCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;

    CMIDICCSettings m_inputCCSettings;
    CMIDICCSettings m_outputCCSettings;
    CAutomationSettings m_automationSettings;
    Core::CCharString m_skinFile;
    const IAudioPluginDataPath& m_dataPaths;
    System::CMTEventProvider m_inputCCSettingsChangedEvent;
    System::CMTEventProvider m_outputCCSettingsChangedEvent;
    System::CMTEventProvider m_automationSettingsChangedEvent;
    System::CMTEventProvider m_skinFileChangedEvent;
    System::CMTEventProvider m_outputRefreshRateChangedEvent;
    CParamInfos m_inputParamInfos;  // guarded by m_inputCCLock
    CParamInfos m_outputParamInfos; // guarded by m_outputCCLock
    mutable System::CCriticalSection m_inputCCLock;
    mutable System::CCriticalSection m_outputCCLock;
    mutable System::CCriticalSection m_automationLock;
    mutable System::CCriticalSection m_skinLock;
    Core::CCharString m_baseFolder;
    std::atomic<double> m_outputRefreshRate;
    std::atomic<double> m_defaultOutputRefreshRate;
    // The number of output parameters, which the automation list follows; kept apart so that
    // the automation lock never has to take the output CC lock.
    std::atomic<int> m_outputParamsCount{0};
};

} // namespace Orvik::Audio::Plugin
