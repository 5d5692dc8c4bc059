// The host-independent heart of one plug-in instance: the product core behind the "Bypass"
// parameter and its bypass manager, the MIDI controller, the undo history, the presets, the
// instance's models and the thread-safe copies of the core's outputs, joined to the editor and the
// models through one connection record.
// Its serialized state is the preset document.
#pragma once

#include "Orvik/Audio/DSP/ExchangeableOutputCurves.h"
#include "Orvik/Audio/DSP/Filter.h"
#include "Orvik/Audio/DSP/FilterBypassManager.h"
#include "Orvik/Audio/DSP/OutputDataSync.h"
#include "Orvik/Audio/Plugin/AudioPluginModel.h"
#include "Orvik/Audio/Plugin/AudioPluginPresets.h"
#include "Orvik/Audio/Plugin/CurvesPublisher.h"
#include "Orvik/Audio/Plugin/MIDIController.h"
#include "Orvik/Audio/Plugin/MTCaptureObjectFactory.h"
#include "Orvik/Audio/Plugin/PluginGUI.h"
#include "Orvik/Audio/Plugin/StaticSettings.h"
#include "Orvik/Containers/VectorMux.h"
#include "Orvik/Core/CharString.h"
#include "Orvik/Core/Command.h"
#include "Orvik/Core/Dirty.h"
#include "Orvik/Core/DynamicVector.h"
#include "Orvik/Core/Value.h"
#include "Orvik/CoreUtilities/OwningCollection.h"
#include "Orvik/DataModel/Objects/ParamInfo.h"
#include "Orvik/DataModel/Objects/ProductInfo.h"
#include "Orvik/Serialization/HistoryManager.h"
#include "Orvik/Serialization/XmlDataObject.h"
#include "Orvik/System/CriticalSection.h"

#include <cstdint>
#include <memory>

namespace Orvik::Audio::Plugin {

// Built and destroyed on the host's thread that creates and releases the filter. SyncOutputData
// runs on the streaming thread; the outputs lock is the only lock between it and the editor's
// readers. The global-settings listeners run on whichever thread changed the global settings.
class CAudioPluginInternalsBase : public virtual Serialization::ISerializable {
public:
    using IStaticSettings = Plugin::IStaticSettings;
    using CCurveFactories = TConstMTCaptureObjectFactories<const Math::IFunction&, DataModel::Objects::IConstCurveInfo>;
    using CStringFactories = TConstMTCaptureObjectFactories<const char*, DataModel::Objects::IConstStringInfo>;
    using CSurfaceFactories =
        TConstMTCaptureObjectFactories<const Math::IBinaryFunction&, DataModel::Objects::IConstSurfaceInfo>;

    // The "inputParams" object of the preset document over the host's input-param adapter
    // (param 0 is "Bypass"): "paramCount" and "param0", "param1" ... for the core's own params.
    class CInputParamsSerializer : public virtual Serialization::ISerializable {
    public:
        explicit CInputParamsSerializer(IInputParams& params) : m_params(params) {}
        // Nothing with fewer than 2 params; otherwise the AND of the writes.
        bool Serialize(Serialization::IWriteDataStream& stream) const override;
        // A param missing from the stream takes its description's default; the result is
        // whether "paramCount" was read (true with fewer than 2 params).
        bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    private:
        IInputParams& m_params;
    };

    // Takes ownership of `filter` and `gui` (which may be null) and copies `productInfo` when
    // given; `settings` is borrowed and outlives the internals. `refreshRate` is the global
    // settings' default output refresh rate (publications per second).
    CAudioPluginInternalsBase(DSP::IFilter* filter, double refreshRate, IPluginGUI* gui,
                              const DataModel::Objects::IConstProductInfo* productInfo, IStaticSettings* settings);
    CAudioPluginInternalsBase(const CAudioPluginInternalsBase&) = delete;
    CAudioPluginInternalsBase& operator=(const CAudioPluginInternalsBase&) = delete;
    ~CAudioPluginInternalsBase() override;

    // Fills the connection record with the host's parameter adapters (borrowed, valid until
    // DisconnectHost), loads the shared model and the instance model over it, then hands it to the
    // editor.
    void ConnectHost(IInputParams* inputParams, IOutputParams* outputParams);
    // Disconnects the editor first (its skin may hold proxies of the models' objects), then unloads
    // the instance model and the shared model: when it returns nothing refers to the host's
    // parameter adapters any more.
    void DisconnectHost();

    // The default output sync's period, the bypass manager's rate and 10 ms fade, then the core.
    void SetSamplingRate(double rate, bool& resetParams);

    // The output path, driven by the host binding after each block: add the samples, ask
    // GetOutputDataSync whether outputs are due, and when they are: ResetSync, the core's
    // UpdateOutputs, automation and MIDI, then SyncOutputData.
    void AddElapsedSamples(int samplesCount);
    DSP::IOutputDataSync& GetOutputDataSync();
    // Publishes the core's dirty curves and surfaces and its changed strings to the holders, all
    // under the outputs lock, and notifies each changed output once, still under it. After the
    // holders' storage has grown to the outputs' sizes it allocates nothing. The curves go through
    // the publisher, which copies each table once (see CCurvesPublisher).
    void SyncOutputData();

    // The copy given at construction, else the core's, else an empty description.
    const DataModel::Objects::IConstProductInfo& GetProductInfo() const;
    Containers::IVector<IPreset>& GetPresets() { return *m_presets; }

    // The preset document. Serialize is the AND of all writes; DeSerialize always succeeds and
    // falls back to defaults for what is missing.
    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    // What the host binding, the presets and the editor use directly.
    DSP::IFilter& GetFilter() { return *m_filter; }
    // The editor, null without one.
    IPluginGUI* GetGUI() { return m_gui; }
    DSP::CFilterBypassManager& GetBypassManager() { return m_bypassManager; }
    Containers::IVector<DataModel::Objects::IConstParamInfo>& GetInputParamsInfo() { return m_inputParamsInfo; }
    CMIDIController& GetMIDIController() { return m_midiController; }
    DSP::COutputDataSync& GetDefaultOutputDataSync() { return m_defaultOutputDataSync; }
    const IPluginGUIConnections& GetConnections() const { return m_connections; }
    CAudioPluginModel& GetPluginModel() { return m_model; }
    Serialization::CIncrementalHistoryManager& GetHistoryManager() { return m_history; }
    Core::TValue<bool>& GetMIDIInputDefault() { return m_midiInputDefault; }
    Core::TValue<bool>& GetMIDIOutputDefault() { return m_midiOutputDefault; }
    Core::TValue<bool>& GetAutomationOutputDefault() { return m_automationOutputDefault; }
    // The factory presets file as loaded at construction (root "Presets" when none loaded).
    const Serialization::CXmlDataObject& GetPresetsData() const { return m_presetsData; }
    const char* GetProgramName() const { return m_programName.GetText(); }
    void SetProgramName(const char* name) { m_programName.SetText(name, true); }
    CCurveFactories& GetCurveFactories() { return m_curveFactories; }
    CStringFactories& GetStringFactories() { return m_stringFactories; }
    CSurfaceFactories& GetSurfaceFactories() { return m_surfaceFactories; }

private:
    using CListener = Core::TCommand<CAudioPluginInternalsBase>;

    void OnDefaultInputCCSettingsChanged();
    void OnDefaultOutputCCSettingsChanged();
    void OnDefaultAutomationSettingsChanged();
    void OnDefaultRefreshRateChanged();
    // Adds a new listener command to `event` and returns it as the handle.
    Core::ICommand* Listen(Core::IEventProvider& event, CListener::Method method);
    CAudioPluginDefaultSettings& GetDefaults() const { return m_staticSettings->GetDefaultSettings(); }

    DSP::IFilter* m_filter; // owned
    // The core as one that promises about its curves, null when it promises nothing.
    const DSP::IExchangeableOutputCurves* m_curvesPromise;
    IPluginGUI* m_gui; // owned, may be null
    DSP::CFilterBypassManager m_bypassManager;
    CoreUtilities::TCollection<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo> m_bypassInfo;
    Containers::TVectorMux<DataModel::Objects::IConstParamInfo> m_inputParamsInfo; // "Bypass", then the core's
    Containers::IVector<DataModel::Objects::IConstParamInfo>* m_outputParamsInfo;  // the core's
    CGUIConnections m_connections;
    CAudioPluginModel m_model;
    DataModel::Objects::CProductInfo* m_productInfo = nullptr; // owned, may be null
    CMIDIController m_midiController;
    Core::TValue<bool> m_midiInputDefault{true};
    Core::TValue<bool> m_midiOutputDefault{true};
    Core::TValue<bool> m_automationOutputDefault{true};
    Serialization::CXmlDataObject m_presetsData{"Presets"};
    Core::CCharString m_programName;
    Serialization::CIncrementalHistoryManager m_history;
    IStaticSettings* m_staticSettings; // borrowed
    System::CCriticalSection m_outputsLock;
    CCurvesPublisher m_curvesPublisher; // before the holders, which may borrow its combine functions
    CCurveFactories m_curveFactories;
    CStringFactories m_stringFactories;
    CSurfaceFactories m_surfaceFactories;
    Core::TDynamicVector<unsigned char> m_stringChanged; // one per output string
    Core::ICommand* m_inputCCListener = nullptr;
    Core::ICommand* m_outputCCListener = nullptr;
    Core::ICommand* m_automationListener = nullptr;
    Core::ICommand* m_refreshRateListener = nullptr;
    DSP::COutputDataSync m_defaultOutputDataSync;
    Containers::IVector<IPreset>* m_presets = nullptr; // owned
};

// The internals of this module's plug-in, on the process-wide configuration.
class CAudioPluginInternals : public CAudioPluginInternalsBase {
public:
    CAudioPluginInternals(DSP::IFilter* filter, double refreshRate, IPluginGUI* gui,
                          const DataModel::Objects::IConstProductInfo* productInfo);
};

} // namespace Orvik::Audio::Plugin
