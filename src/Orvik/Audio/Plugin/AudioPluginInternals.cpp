// The plug-in internals: construction and teardown, the output path and the preset document.
#include "Orvik/Audio/Plugin/AudioPluginInternals.h"

#include "Orvik/Audio/DSP/ExchangeableOutputCurves.h"
#include "Orvik/Audio/Plugin/AudioPluginConfig.h"
#include "Orvik/Core/AutoLock.h"
#include "Orvik/DataModel/Objects/EnumToText.h"
#include "Orvik/Serialization/MemDataObject.h"
#include "Orvik/Serialization/ReadProbe.h"
#include "Orvik/Serialization/ValueText.h"
#include "Orvik/Serialization/VectorSerializer.h"

#include <algorithm>
#include <cstring>

namespace Orvik::Audio::Plugin {

namespace {

using DataModel::Objects::CParamInfo;
using DataModel::Objects::IConstParamInfo;

// The item name of the settings lists in the preset document: "settingCount", "setting0" ...
constexpr const char* kSettingItemName = "setting";
// Documents carry this number as "version". DeSerialize takes a missing number as 0, so such a
// document counts as older than 2 and its automation settings are not read.
constexpr int kDocumentVersion = 2;
constexpr int kMaxUndoStates = 128;
constexpr float kBypassFadeMilliseconds = 10.0f;

// "Bypass": a boolean 0..1, default 0, whose values read "Off" and "On".
const CParamInfo& BypassInfo() {
    // Built on the first call and kept until the process ends, so the pointer that each instance's
    // m_bypassInfo takes to it stays valid and all instances share one description.
    static const CParamInfo info(DataModel::Objects::kParamTypeBoolean, 0.0f, 1.0f, 0.0f, "Bypass", "", "",
                                 new DataModel::Objects::CEnumToText("Off;On", 0));
    return info;
}

// Texts compared byte by byte; two nulls are equal, null and "" are not.
bool SameText(const char* first, const char* second) {
    // strcmp must not be given a null, so once either side is null the pointers themselves are
    // compared, which is true only when both are null.
    if (first == nullptr || second == nullptr)
        return first == second;
    return std::strcmp(first, second) == 0;
}

// Reads the object `name` into `target`; when the stream has no such object, lets the target read
// from empty data so that it resets to its defaults.
void ReadObjectOrDefaults(const Serialization::IReadDataStream& stream, const char* name,
                          Serialization::IDeSerialize& target) {
    // The probe stands between the stream and the target and records whether the stream got as far
    // as the object. The result of ReadObject is not used: an object that is there but reads badly
    // is not reset to defaults.
    Serialization::CReadProbe probe(target);
    stream.ReadObject(name, probe);
    if (!probe.WasReached()) {
        // Reading from empty data takes the target through its own handling of missing values.
        // CInputParamsSerializer, for example, then finds no "param0", "param1" and so on, and
        // sets each parameter to its default.
        const Serialization::CMemDataObject empty;
        target.DeSerialize(empty);
    }
}

bool ReadBoolOr(const Serialization::IReadDataStream& stream, const char* name, bool fallback) {
    bool value = fallback;
    // The result is dropped on purpose: `value` already holds the fallback, which stands when the
    // read finds nothing to store.
    stream.ReadBool(name, value);
    return value;
}

// A settings list that an instance either takes from the global settings (its flag true, nothing
// stored) or keeps as its own: the flag under `flagName`, then, when it is false, the list.
template <class I>
bool WriteOwnList(Serialization::IWriteDataStream& stream, bool followsGlobal, const char* flagName,
                  const char* listName, const Containers::IConstVector<I>& list) {
    bool result = stream.WriteBool(flagName, followsGlobal);
    // While the instance follows the global settings only the flag is written, so a preset loaded
    // later takes up the global list of that time and not a copy from the time of saving.
    if (!followsGlobal) {
        const Serialization::TInterfaceVectorSerializer<I> writer(list, kSettingItemName);
        result = stream.WriteObject(listName, writer) && result;
    }
    return result;
}

// The flag (true when missing) and, when it is false, the stored items over the list.
template <class I>
void ReadOwnList(const Serialization::IReadDataStream& stream, Core::TValue<bool>& followsGlobal, const char* flagName,
                 const char* listName, Containers::IVector<I>& list) {
    // With the flag true the list is left as it is. The caller therefore has to copy the global
    // settings into it first, as DeSerialize does before each call.
    followsGlobal.SetValue(ReadBoolOr(stream, flagName, true));
    if (followsGlobal.GetValue())
        return;
    Serialization::TInterfaceVectorDeSerializer<I> reader(list, kSettingItemName);
    stream.ReadObject(listName, reader);
}

} // namespace

// ---- The "inputParams" object

bool CAudioPluginInternalsBase::CInputParamsSerializer::Serialize(Serialization::IWriteDataStream& stream) const {
    // Item 0 is the bypass, which the preset document stores on its own as "bypass", so names run
    // one behind the list. With 4 items, "paramCount" is 3 and "param0" to "param2" hold items 1
    // to 3. With fewer than 2 items nothing is written and that counts as success.
    const int count = m_params.GetCount();
    if (count < 2)
        return true;
    bool result = stream.WriteInt("paramCount", count - 1);
    for (int i = 0; i + 1 < count; ++i) {
        // m_params is a reference to a non-const list even in this const method, so the cast is
        // what selects the read-only GetAt.
        const float value = static_cast<const IInputParams&>(m_params).GetAt(i + 1)->GetValue();
        result = stream.WriteFloat(Serialization::MakeIndexedName("param", i).GetText(), value) && result;
    }
    return result;
}

// Goes by the parameters the plug-in has now, not by the stored count, so presets from a plug-in
// with a different number of parameters still load. With 5 items here and only "param0" and
// "param1" stored, items 1 and 2 are read and items 3 and 4 get their defaults; stored values
// beyond the list are ignored. The stored count only decides the result, and the values are set
// even when it cannot be read.
bool CAudioPluginInternalsBase::CInputParamsSerializer::DeSerialize(const Serialization::IReadDataStream& stream) {
    const int count = m_params.GetCount();
    if (count < 2)
        return true;
    int storedCount = 0;
    const bool result = stream.ReadInt("paramCount", storedCount);
    for (int i = 0; i + 1 < count; ++i) {
        auto* param = m_params.GetAt(i + 1);
        float value = 0.0f;
        if (!stream.ReadFloat(Serialization::MakeIndexedName("param", i).GetText(), value))
            value = param->GetInfo().GetDefault();
        param->SetValue(value);
    }
    return result;
}

// ---- Construction and teardown

CAudioPluginInternalsBase::CAudioPluginInternalsBase(DSP::IFilter* filter, double refreshRate, IPluginGUI* gui,
                                                     const DataModel::Objects::IConstProductInfo* productInfo,
                                                     IStaticSettings* settings)
    : m_filter(filter), m_curvesPromise(dynamic_cast<const DSP::IExchangeableOutputCurves*>(filter)), m_gui(gui),
      m_bypassInfo(1, &BypassInfo()), m_inputParamsInfo(m_bypassInfo, filter->GetInputParamsInfo()),
      m_outputParamsInfo(&filter->GetOutputParamsInfo()),
      m_midiController(m_inputParamsInfo.GetCount(), m_outputParamsInfo->GetCount()), m_programName(), m_history(this),
      m_staticSettings(settings),
      m_curvesPublisher(filter->GetOutputCurvesInfo().GetCount(),
                        m_curvesPromise != nullptr && m_curvesPromise->MayExchangeOutputCurves()),
      m_curveFactories(filter->GetOutputCurvesInfo(), filter->GetOutputCurves(), &m_outputsLock),
      m_stringFactories(filter->GetOutputStringsInfo(), filter->GetOutputStrings(), &m_outputsLock),
      m_surfaceFactories(filter->GetOutputSurfacesInfo(), filter->GetOutputSurfaces(), &m_outputsLock),
      m_stringChanged(m_stringFactories.GetCount()) {
    // A new instance is called "User", while a loaded document without a "progName" gives
    // "Default".
    m_programName.SetText("User", true);
    std::fill_n(m_stringChanged.data, m_stringChanged.size, static_cast<unsigned char>(1));

    CAudioPluginDefaultSettings& defaults = GetDefaults();
    // The command returned for each listener is kept because the destructor needs it to release
    // that listener again.
    m_inputCCListener =
        Listen(defaults.GetInputCCSettingsChangedEvent(), &CAudioPluginInternalsBase::OnDefaultInputCCSettingsChanged);
    m_outputCCListener = Listen(defaults.GetOutputCCSettingsChangedEvent(),
                                &CAudioPluginInternalsBase::OnDefaultOutputCCSettingsChanged);
    m_automationListener = Listen(defaults.GetOutputAutomationSettingsChangedEvent(),
                                  &CAudioPluginInternalsBase::OnDefaultAutomationSettingsChanged);
    m_refreshRateListener =
        Listen(defaults.GetOutputRefreshRateChangedEvent(), &CAudioPluginInternalsBase::OnDefaultRefreshRateChanged);

    // The description is copied, so the caller keeps its own object and the destructor deletes
    // only the copy. The filter, the GUI and the presets, in contrast, are owned here and deleted
    // with the instance.
    if (productInfo != nullptr)
        m_productInfo = new DataModel::Objects::CProductInfo(*productInfo);

    m_history.SetMaxStates(kMaxUndoStates);

    // Loading the global settings restores this rate, so it has to be in place before the settings
    // are initialised.
    defaults.SetDefaultOutputRefreshRate(refreshRate);
    m_staticSettings->InitDefaults(m_inputParamsInfo, *m_outputParamsInfo);

    // Initialising and loading the global lists raise no list event, so the listeners added above
    // do not fill this instance's lists; these copies do.
    defaults.GetInputCCSettings(m_midiController.GetInputCCSettings());
    defaults.GetOutputCCSettings(m_midiController.GetOutputCCSettings());
    defaults.GetOutputAutomationSettings(m_midiController.GetOutputAutomationSettings());

    // Both counters get the rate here, the instance's own and the filter's if it has one. Later
    // changes go only to the one that GetOutputDataSync chooses.
    const double rate = defaults.GetOutputRefreshRate();
    m_defaultOutputDataSync.SetRefreshRate(rate);
    if (DSP::IOutputDataSync* own = m_filter->GetOutputDataSync())
        own->SetRefreshRate(rate);

    // The kind of presets depends on whether the factory presets file can be loaded. Both kinds
    // receive `this`, so they are created last, when the settings and lists above are filled.
    if (m_presetsData.LoadFile(m_staticSettings->GetDataPaths().GetFactoryPresetsFilePath()))
        m_presets = new CAudioPluginXMLPresets(this);
    else
        m_presets = new CAudioPluginLegacyPresets(this);
}

CAudioPluginInternalsBase::~CAudioPluginInternalsBase() {
    // The GUI and the model hold a pointer to m_connections, which in turn points to the filter's
    // process info and to the presets, so they have to let go of it before anything is deleted.
    DisconnectHost();
    delete m_gui;
    m_gui = nullptr;
    delete m_filter;
    m_filter = nullptr;
    delete m_productInfo;
    m_productInfo = nullptr;
    delete m_presets;
    m_presets = nullptr;

    // The global settings are shared by all instances and live on after this one, while the
    // listeners call back into `this`, so each one added in the constructor has to be released.
    CAudioPluginDefaultSettings& defaults = GetDefaults();
    defaults.GetInputCCSettingsChangedEvent().ReleaseListener(m_inputCCListener, true);
    defaults.GetOutputCCSettingsChangedEvent().ReleaseListener(m_outputCCListener, true);
    defaults.GetOutputAutomationSettingsChangedEvent().ReleaseListener(m_automationListener, true);
    defaults.GetOutputRefreshRateChangedEvent().ReleaseListener(m_refreshRateListener, true);
}

Core::ICommand* CAudioPluginInternalsBase::Listen(Core::IEventProvider& event, CListener::Method method) {
    return event.AddListener(new CListener(this, method));
}

// ---- Host connection

void CAudioPluginInternalsBase::ConnectHost(IInputParams* inputParams, IOutputParams* outputParams) {
    // The whole set is filled in before anyone receives it, since the model and the GUI get a
    // pointer to this one shared object. Most entries point to members of this instance; the
    // parameter lists belong to the caller. Serialize and DeSerialize also reach the input
    // parameters through it.
    m_connections.productInfo = &GetProductInfo();
    m_connections.processInfo = &m_filter->GetProcessInfo();
    m_connections.inputParams = inputParams;
    m_connections.outputParams = outputParams;
    m_connections.curveFactories = &m_curveFactories;
    m_connections.stringFactories = &m_stringFactories;
    m_connections.surfaceFactories = &m_surfaceFactories;
    m_connections.pluginModel = &m_model;
    m_connections.presetSerializable = this;
    m_connections.historyManager = &m_history;
    m_connections.midiController = &m_midiController;
    m_connections.defaultSettings = &GetDefaults();
    m_connections.useGlobalInputCCs = &m_midiInputDefault;
    m_connections.useGlobalOutputCCs = &m_midiOutputDefault;
    m_connections.useGlobalAutomation = &m_automationOutputDefault;
    m_connections.presets = m_presets;
    m_connections.dataPaths = &m_staticSettings->GetDataPaths();
    m_model.SetConnections(&m_connections);
    if (m_gui != nullptr)
        m_gui->SetConnections(&m_connections);
}

void CAudioPluginInternalsBase::DisconnectHost() {
    // The reverse order of ConnectHost: the GUI can reach the model through the connections, so it
    // is cut off first.
    if (m_gui != nullptr)
        m_gui->SetConnections(nullptr);
    m_model.SetConnections(nullptr);
}

// ---- The output path

void CAudioPluginInternalsBase::SetSamplingRate(double rate, bool& resetParams) {
    m_defaultOutputDataSync.SetSamplingRate(rate);
    m_bypassManager.SetSamplingRate(rate);
    // The same fade covers a different number of samples at each rate, 10 ms being 480 samples at
    // 48000 Hz and 441 at 44100 Hz, so the time is given again after the rate.
    m_bypassManager.SetFadeTime(kBypassFadeMilliseconds);
    m_filter->SetSamplingRate(rate, resetParams);
}

void CAudioPluginInternalsBase::AddElapsedSamples(int samplesCount) {
    // A filter with its own counter is left to count for itself; the default one would not be
    // asked in that case.
    if (m_filter->GetOutputDataSync() == nullptr)
        m_defaultOutputDataSync.AddSamples(samplesCount);
}

DSP::IOutputDataSync& CAudioPluginInternalsBase::GetOutputDataSync() {
    DSP::IOutputDataSync* own = m_filter->GetOutputDataSync();
    return own != nullptr ? *own : m_defaultOutputDataSync;
}

void CAudioPluginInternalsBase::SyncOutputData() {
    // Works in two passes under one lock: first all new values are stored, then the listeners are
    // told. A listener that reads a second output therefore finds the value of the same round. The
    // factories were given this same lock in the constructor. Listeners run while it is held, so
    // slow work in them holds up whoever else needs the outputs.
    const Core::CAutoLock lock(&m_outputsLock);
    const int surfacesCount = m_surfaceFactories.GetCount();
    const int stringsCount = m_stringFactories.GetCount();

    m_curvesPublisher.Publish(*m_filter, m_curveFactories,
                              m_curvesPromise != nullptr ? m_curvesPromise->GetOutputCurvesBindingCount() : 0);
    // A core without surfaces or strings (most) is not asked for them.
    Containers::IVector<Core::IDirty>* surfacesDirty = nullptr;
    // Without surfaces the flags pointer stays null, which is harmless because the notifying loop
    // below then runs zero times.
    if (surfacesCount > 0) {
        const auto& surfaces = m_filter->GetOutputSurfaces();
        surfacesDirty = &m_filter->GetOutputSurfacesDirtyFlags();
        for (int i = 0; i < surfacesCount; ++i)
            if (surfacesDirty->GetAt(i)->IsDirty())
                m_surfaceFactories.GetItem(i).StoreValue(surfaces.GetValue(i));
    }
    if (stringsCount > 0) {
        const auto& strings = m_filter->GetOutputStrings();
        for (int j = 0; j < stringsCount; ++j) {
            auto& item = m_stringFactories.GetItem(j);
            const char* text = strings.GetValue(j);
            // The comparison has to come before StoreValue replaces the held text. With nothing
            // held yet, an empty text counts as a change but a null one does not. The text is
            // stored either way; only the notification depends on the comparison.
            const char* held = item.HasValue() ? item.GetHeldValue() : nullptr;
            m_stringChanged.data[j] = SameText(text, held) ? 0 : 1;
            item.StoreValue(text);
        }
    }

    m_curvesPublisher.NotifyStored(m_curveFactories);
    for (int i = 0; i < surfacesCount; ++i) {
        if (!surfacesDirty->GetAt(i)->IsDirty())
            continue;
        // Until here the flag also marks which surfaces were stored in the first pass. It is
        // cleared before the listeners run, so a change flagged during the notification is kept
        // for the next round.
        surfacesDirty->GetAt(i)->ClearDirty();
        m_surfaceFactories.GetItem(i).NotifyValueChanged();
    }
    for (int j = 0; j < stringsCount; ++j) {
        if (m_stringChanged.data[j] == 0)
            continue;
        m_stringFactories.GetItem(j).NotifyValueChanged();
        m_stringChanged.data[j] = 0;
    }
}

const DataModel::Objects::IConstProductInfo& CAudioPluginInternalsBase::GetProductInfo() const {
    if (m_productInfo != nullptr)
        return *m_productInfo;
    if (m_filter != nullptr)
        return m_filter->GetProductInfo();
    // ConnectHost keeps the address of what is returned, so the last resort has to be an object
    // that outlives the call.
    static const DataModel::Objects::CProductInfo empty("", "", "", "");
    return empty;
}

// ---- Global settings listeners

void CAudioPluginInternalsBase::OnDefaultInputCCSettingsChanged() {
    // An instance that keeps its own list ignores changes to the global one; otherwise they would
    // overwrite the settings stored in its preset.
    if (m_midiInputDefault.GetValue())
        GetDefaults().GetInputCCSettings(m_midiController.GetInputCCSettings());
}

void CAudioPluginInternalsBase::OnDefaultOutputCCSettingsChanged() {
    if (m_midiOutputDefault.GetValue())
        GetDefaults().GetOutputCCSettings(m_midiController.GetOutputCCSettings());
}

void CAudioPluginInternalsBase::OnDefaultAutomationSettingsChanged() {
    if (m_automationOutputDefault.GetValue())
        GetDefaults().GetOutputAutomationSettings(m_midiController.GetOutputAutomationSettings());
}

void CAudioPluginInternalsBase::OnDefaultRefreshRateChanged() {
    // No flag is checked here, because the refresh rate is not part of the preset document and
    // every instance follows the global one.
    GetOutputDataSync().SetRefreshRate(GetDefaults().GetOutputRefreshRate());
}

// ---- The preset document

bool CAudioPluginInternalsBase::Serialize(Serialization::IWriteDataStream& stream) const {
    bool result = stream.WriteInt("version", kDocumentVersion);
    // Each write stands to the left of `&&`, so it is still carried out after an earlier one has
    // failed; the other way round, one failure would leave out the rest of the document.
    result = stream.WriteString("progName", m_programName.GetText()) && result;
    // Before ConnectHost has supplied a parameter list, the document simply has no "bypass" and no
    // "inputParams".
    if (IInputParams* params = m_connections.GetInputParams()) {
        if (params->GetCount() > 0) {
            const float bypass = static_cast<const IInputParams*>(params)->GetAt(0)->GetValue();
            result = stream.WriteFloat("bypass", bypass) && result;
        }
        const CInputParamsSerializer writer(*params);
        result = stream.WriteObject("inputParams", writer) && result;
    }
    const CMIDIController& controller = m_midiController;
    result = WriteOwnList(stream, m_midiInputDefault.GetValue(), "MIDIInputDefault", "MIDIInputSettings",
                          controller.GetInputCCSettings()) &&
             result;
    result = WriteOwnList(stream, m_midiOutputDefault.GetValue(), "MIDIOutputDefault", "MIDIOutputSettings",
                          controller.GetOutputCCSettings()) &&
             result;
    if (m_gui != nullptr)
        result = stream.WriteObject("GUI", *m_gui) && result;
    result = stream.WriteObject("model", m_model) && result;
    result = WriteOwnList(stream, m_automationOutputDefault.GetValue(), "AutomationOutputDefault",
                          "AutomationOutputSettings", controller.GetOutputAutomationSettings()) &&
             result;
    return result;
}

// Missing parts fall back to defaults or to the global settings instead of failing, so older and
// partial documents load, and the result is true whatever was found.
bool CAudioPluginInternalsBase::DeSerialize(const Serialization::IReadDataStream& stream) {
    int version = 0;
    stream.ReadInt("version", version);

    char* name = nullptr;
    if (stream.ReadString("progName", name))
        m_programName.Attach(name);
    else
        m_programName.SetText("Default", true);

    if (IInputParams* params = m_connections.GetInputParams()) {
        // A document without "bypass" gives 0, which switches the bypass off and does not leave it
        // as it was.
        float bypass = 0.0f;
        stream.ReadFloat("bypass", bypass);
        if (params->GetCount() > 0)
            params->GetAt(0)->SetValue(bypass);
        CInputParamsSerializer reader(*params);
        ReadObjectOrDefaults(stream, "inputParams", reader);
    }

    CAudioPluginDefaultSettings& defaults = GetDefaults();
    // The global list goes in first in every case: it is the final content when the flag is true
    // or missing, and the base under the stored items when the flag is false. It also clears out
    // what the previous preset left behind.
    defaults.GetInputCCSettings(m_midiController.GetInputCCSettings());
    ReadOwnList(stream, m_midiInputDefault, "MIDIInputDefault", "MIDIInputSettings",
                m_midiController.GetInputCCSettings());

    defaults.GetOutputCCSettings(m_midiController.GetOutputCCSettings());
    ReadOwnList(stream, m_midiOutputDefault, "MIDIOutputDefault", "MIDIOutputSettings",
                m_midiController.GetOutputCCSettings());

    if (m_gui != nullptr)
        ReadObjectOrDefaults(stream, "GUI", *m_gui);
    ReadObjectOrDefaults(stream, "model", m_model);

    defaults.GetOutputAutomationSettings(m_midiController.GetOutputAutomationSettings());
    // Needed for documents before version 2, which skip the read below: an instance that had its
    // own list would otherwise keep a false flag and miss later changes to the global automation
    // settings.
    m_automationOutputDefault.SetValue(true);
    // Documents before version 2 stored no automation settings of their own.
    if (version >= 2)
        ReadOwnList(stream, m_automationOutputDefault, "AutomationOutputDefault", "AutomationOutputSettings",
                    m_midiController.GetOutputAutomationSettings());
    return true;
}

// ---- The module's internals

CAudioPluginInternals::CAudioPluginInternals(DSP::IFilter* filter, double refreshRate, IPluginGUI* gui,
                                             const DataModel::Objects::IConstProductInfo* productInfo)
    : CAudioPluginInternalsBase(filter, refreshRate, gui, productInfo, &GetAudioPluginConfig()) {}

} // namespace Orvik::Audio::Plugin
